// The layout text without a display: what it carries, that it survives the settings text
// block, and that anything malformed is refused whole.
#include "LuDockingLayout.h"

#include "LuEffectWorkspace.h"
#include "LuRegistryBranch.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// Covers the edges of the format: the lowest and highest pane IDs accepted, a title with blanks, a
// slash and non-ASCII letters, and an empty title.
LuDockingLayoutData Sample()
{
    LuDockingLayoutData data;
    data.panes = {{1000, u"Workspace"},
                  {1002, u"Output"},
                  {1100, u"\u00c9diteur / \u2018x\u2019"},
                  {1999, u""}};
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end: 2 bytes, 11 of text and 1 more make 14.
    data.state = QByteArray("\x00\x01state bytes\xff", 14);
    return data;
}

std::string Ascii(const std::u16string &text)
{
    return QString::fromStdU16String(text).toStdString();
}

} // namespace

TEST(LuDockingLayoutTest, TextCarriesPanesTitlesAndStateThroughATextBlock)
{
    LuDockingLayoutData data = Sample();
    std::u16string text = LuDockingLayout::Encode(data);
    // One line of plain characters, so the settings file keeps it as it is.
    for (char16_t c : text)
        ASSERT_TRUE(c >= 0x20 && c < 0x7f) << Ascii(text);

    ASSERT_TRUE(LuEffectInit());
    {
        // The inner block ends the branch before LuEffectUninitialize runs.
        LuRegistryBranch branch;
        branch.SetTextDataBlock(text.c_str());
        LuDockingLayoutData read;
        ASSERT_TRUE(LuDockingLayout::Decode(branch.GetTextDataBlock(), &read));
        ASSERT_EQ(read.panes.size(), data.panes.size());
        for (size_t i = 0; i < data.panes.size(); ++i) {
            EXPECT_EQ(read.panes[i].paneID, data.panes[i].paneID);
            EXPECT_EQ(read.panes[i].title, data.panes[i].title);
        }
        EXPECT_EQ(read.state, data.state);
    }
    LuEffectUninitialize();
}

TEST(LuDockingLayoutTest, MalformedTextsAreRefusedAndChangeNothing)
{
    std::string good = Ascii(LuDockingLayout::Encode(Sample()));
    // Keeps its leading blank, so it can follow a header or pane directly. The "doubled blank" row
    // adds one more, and the "line break inside" row cuts it off to put the break in its place.
    // Being valid itself, it leaves the fault to the rest of the row.
    std::string state = good.substr(good.find(" state:"));
    struct Case
    {
        const char *what;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"other header", "OTHER_LAYOUT 1" + state},
        {"other version", "LUMORA_DOCKING_LAYOUT 2" + state},
        {"no state", "LUMORA_DOCKING_LAYOUT 1 pane:1000:"},
        {"empty state", "LUMORA_DOCKING_LAYOUT 1 state:"},
        {"state not Base64", "LUMORA_DOCKING_LAYOUT 1 state:@@@@"},
        {"pane below the range", "LUMORA_DOCKING_LAYOUT 1 pane:999:" + state},
        {"pane above the range", "LUMORA_DOCKING_LAYOUT 1 pane:2000:" + state},
        {"pane id with a sign", "LUMORA_DOCKING_LAYOUT 1 pane:+1000:" + state},
        {"pane id too long", "LUMORA_DOCKING_LAYOUT 1 pane:0000001000:" + state},
        {"pane without title part", "LUMORA_DOCKING_LAYOUT 1 pane:1000" + state},
        {"title not Base64", "LUMORA_DOCKING_LAYOUT 1 pane:1000:%%" + state},
        {"same pane twice", "LUMORA_DOCKING_LAYOUT 1 pane:1000: pane:1000:" + state},
        {"state before a pane", "LUMORA_DOCKING_LAYOUT 1" + state + " pane:1000:"},
        {"unknown token", "LUMORA_DOCKING_LAYOUT 1 extra" + state},
        {"doubled blank", "LUMORA_DOCKING_LAYOUT 1 " + state},
        {"trailing blank", good + " "},
        {"line break inside", "LUMORA_DOCKING_LAYOUT 1\n" + state.substr(1)},
        {"over-long",
         "LUMORA_DOCKING_LAYOUT 1 state:" + std::string(LuDockingLayout::kMaxTextChars, 'A')},
    };
    // Filled beforehand and shared by all rows, so a refused text that wrote even part of its
    // panes or state would show up.
    LuDockingLayoutData kept = Sample();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string text(c.text.begin(), c.text.end());
        EXPECT_FALSE(LuDockingLayout::Decode(text, &kept));
        EXPECT_EQ(kept.panes.size(), 4u);
        EXPECT_EQ(kept.state, Sample().state);
    }
    // A valid text with one non-ASCII character at its end is refused as well.
    std::u16string wide = LuDockingLayout::Encode(Sample()) + u"\u00e9";
    EXPECT_FALSE(LuDockingLayout::Decode(wide, &kept));
    // The counter-check: the unchanged text is accepted, so the refusals above come from the
    // faults put in.
    EXPECT_TRUE(LuDockingLayout::Decode(std::u16string(good.begin(), good.end()), &kept));
}

TEST(LuDockingLayoutTest, PaneNamesHaveOneSpellingPerId)
{
    struct Case
    {
        const char *name;
        int id;
    };
    // Only 1000 to 1999 in plain digits are accepted. "pane_01000" has the value 1000 but is
    // refused with -1, otherwise two names would lead to one pane.
    const Case cases[] = {
        {"pane_1000", 1000}, {"pane_1002", 1002}, {"pane_1999", 1999}, {"pane_999", -1},
        {"pane_2000", -1},   {"pane_01000", -1},  {"pane_", -1},       {"Pane_1000", -1},
        {"pane_1000x", -1},  {"dock", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LuDockingLayout::PaneIDFromName(QString::fromLatin1(c.name)), c.id);
    }
    EXPECT_EQ(LuDockingLayout::PaneName(1002), QStringLiteral("pane_1002"));
}
