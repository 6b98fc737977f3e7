/*
 * Checks how a DirectX version is packed into a number, written as text and accepted or refused.
 * FakeQuery stands in for the system query and answers from the global g_fake, so a test sets
 * g_fake first and then passes the function on. Message boxes are recorded by m_ui, which the
 * fixture installs before each test and withdraws afterwards.
 */
#include "LuGfxVersionCheck.h"

#include "LuScriptedUiServices.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// What the fake version query reports.
struct FakeVersion
{
    int major;
    int minor;
    char16_t letter;
    bool fails;
};
// Shared by the tests and not reset between them, so each test that queries sets it first.
FakeVersion g_fake = {9, 0, u'c', false};

LuHResult FakeQuery(int *major, int *minor, char16_t *letter)
{
    // A failing query leaves all three outputs unwritten.
    if (g_fake.fails) {
        return LU_E_FAIL;
    }
    *major = g_fake.major;
    *minor = g_fake.minor;
    *letter = g_fake.letter;
    return LU_D3D_OK;
}

const char16_t kMessage[] =
    u"Lumora Requires DirectX 9.0c to run. Your computer does not have matching DirectX version "
    u"installed.\nPlease install DirectX 9.0c in order to run Lumora. The application will now "
    u"quit.\n";

class LuGfxVersionCheck : public ::testing::Test
{
protected:
    void SetUp() override { LuSetUiServices(&m_ui); }
    // Runs before m_ui is destroyed, so no pointer to it stays installed.
    void TearDown() override { LuSetUiServices(nullptr); }
    LuScriptedUiServices m_ui;
};

} // namespace

TEST(LuGfxVersionPacking, PacksMajorMinorAndLetter)
{
    struct Case
    {
        int major, minor;
        char16_t letter;
        uint32_t packed;
    };
    // Major is shifted by 16 bits, minor by 8, and the letter counts from a = 1 in either case:
    // 9.0c gives 0x90003 and z gives 0x1A. A space or digit counts as 0.
    const Case cases[] = {
        {9, 0, u'b', 0x90002}, {9, 0, u'c', 0x90003},  {9, 0, u'C', 0x90003}, {9, 0, u' ', 0x90000},
        {9, 0, u'1', 0x90000}, {10, 0, u' ', 0xA0000}, {9, 0, u'z', 0x9001A}, {8, 1, u'a', 0x80101},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.packed);
        EXPECT_EQ(LuGfxPackDirectXVersion(c.major, c.minor, c.letter), c.packed);
    }
}

TEST_F(LuGfxVersionCheck, AcceptsNineCAndLaterRefusesOlder)
{
    struct Case
    {
        FakeVersion version;
        bool accepted;
        const char16_t *text;
    };
    // The limit is 9.0c: 9.0 without a letter is refused, while 10.0 passes without one.
    const Case cases[] = {
        {{9, 0, u'b', false}, false, u"9.0b"}, {{9, 0, u'c', false}, true, u"9.0c"},
        {{9, 0, u'C', false}, true, u"9.0c"},  {{9, 0, u'd', false}, true, u"9.0d"},
        {{10, 0, u' ', false}, true, u"10.0"}, {{9, 0, u' ', false}, false, u"9.0"},
        {{8, 1, u'a', false}, false, u"8.1a"}, {{0, 0, u' ', true}, false, u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::u16string(c.text).size());
        g_fake = c.version;
        // Drops the previous row's boxes, so the count below belongs to this row alone.
        m_ui.ClearCalls();
        // The text and the number start with junk, so a failed query must clear both to pass.
        char16_t text[10] = {u'x', 0};
        uint32_t packed = 1;
        const LuHResult result = LuGfxGetInstalledDirectXVersion(&packed, text, 10, &FakeQuery);
        EXPECT_EQ(LuSucceeded(result), !c.version.fails);
        EXPECT_EQ(std::u16string(text), std::u16string(c.text));
        if (c.version.fails) {
            EXPECT_EQ(packed, 0u);
        }

        EXPECT_EQ(LuGfxCheckDirectXVersion(&FakeQuery), c.accepted);
        const std::vector<LuUiCall> boxes = m_ui.GetMessageBoxes();
        if (c.accepted) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, std::u16string(kMessage));
            EXPECT_EQ(boxes[0].caption, u"Lumora");
            EXPECT_EQ(boxes[0].flags & LU_MB_ICONMASK, LU_MB_ICONERROR);
        }
    }
}

TEST_F(LuGfxVersionCheck, VersionTextIsCutToItsBuffer)
{
    g_fake = {10, 12, u'e', false};
    // Filled without a terminator, so the function has to write its own.
    char16_t text[4] = {u'x', u'x', u'x', u'x'};
    uint32_t packed = 0;
    ASSERT_TRUE(LuSucceeded(LuGfxGetInstalledDirectXVersion(&packed, text, 4, &FakeQuery)));
    // The full text 10.12e needs six characters; four units hold three and the terminator.
    EXPECT_EQ(std::u16string(text), u"10.");
    // The number is not cut with the text: 10, 12 and e = 5 give 0xA0C05.
    EXPECT_EQ(packed, 0xA0C05u);
}
