/*
 * Checks the saving of shader text, from the file kind's filter and default extension, through the
 * file dialog, to the bytes on disk. LuScriptedUiServices answers the dialog with names queued by
 * the test and records the calls and message boxes, so no window opens. LuSaveShaderTextAs asks
 * for a name first and for the text second, then writes the file and shows a message if that
 * fails. Each test works in a temporary directory of its own, removed afterwards.
 */
#include "LuShaderFileSave.h"

#include "LuPath.h"
#include "LuScriptedUiServices.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path &file)
{
    // Opened as binary so the bytes are compared exactly as written. A file that cannot be opened
    // reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class LuShaderFileSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the six X characters in place; the finished
        // name is then taken from it.
        char pattern[] = "/tmp/lu-shader-save-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir = pattern;
        LuSetUiServices(&ui);
    }
    void TearDown() override
    {
        // The services are held by pointer, so they are unset before the ui member is destroyed
        // with the fixture.
        LuSetUiServices(nullptr);
        fs::remove_all(dir);
    }
    std::u16string Path(const std::string &name) { return (dir / name).u16string(); }

    fs::path dir;
    LuScriptedUiServices ui;
};

TEST_F(LuShaderFileSaveTest, KindsAndDefaultExtensions)
{
    // With the first flag set, the second chooses between glsl and hlsl. With it clear, the third
    // chooses between psh and vsh. A filter is a row of label and pattern pairs separated by bars
    // and closed by two of them.
    EXPECT_EQ(u"glsl", std::u16string(LuShaderSaveKindOf(true, true, false).extension));
    EXPECT_EQ(u"GLSL File (*.glsl)|*.glsl|AllFiles(*.*)|*.*||",
              std::u16string(LuShaderSaveKindOf(true, true, true).filter));
    EXPECT_EQ(u"hlsl", std::u16string(LuShaderSaveKindOf(true, false, false).extension));
    EXPECT_EQ(u"psh", std::u16string(LuShaderSaveKindOf(false, false, true).extension));
    EXPECT_EQ(u"VertexShader File (*.vsh)|*.vsh|AllFiles(*.*)|*.*||",
              std::u16string(LuShaderSaveKindOf(false, false, false).filter));

    // A dot counts as the start of an extension only after the last slash or backslash, so
    // /a.b/shader still gets .glsl while shader.frag keeps its own.
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"/a/shader", u"/a/shader.glsl"},
        {u"/a/shader.frag", u"/a/shader.frag"},
        {u"/a.b/shader", u"/a.b/shader.glsl"},
        {u"shader", u"shader.glsl"},
        {u"C:\\dir.x\\shader", u"C:\\dir.x\\shader.glsl"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(std::u16string(c.second), LuWithDefaultExtension(c.first, u"glsl"));
}

TEST_F(LuShaderFileSaveTest, TextIsWrittenAsUtf8InFull)
{
    // Holds characters that take one, two, three and four bytes in UTF-8; the last is a surrogate
    // pair in UTF-16 and must come out as one character. The whole file is compared, so a byte
    // order mark would fail the test.
    const std::u16string text = u"// \u00e9t\u00e9 \u65e5\u672c \U0001F600\nvoid main() {}\n";
    ASSERT_EQ(LU_SAVE_DONE, LuWriteShaderText(Path("a.glsl"), text));
    EXPECT_EQ(std::string("// \xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80\n"
                          "void main() {}\n"),
              Read(dir / "a.glsl"));
    // Empty text is refused before the file is opened, so no empty file is left behind.
    EXPECT_EQ(LU_SAVE_NO_CODE, LuWriteShaderText(Path("b.glsl"), u""));
    EXPECT_FALSE(fs::exists(dir / "b.glsl"));
    // A missing directory is not created; the write fails.
    EXPECT_EQ(LU_SAVE_FAILED, LuWriteShaderText(Path("missing/c.glsl"), u"x"));
}

TEST_F(LuShaderFileSaveTest, TheDialogsAnswerAndTheMessages)
{
    // The text is passed as a callback, and this flag shows whether it was called. After a
    // cancelled dialog it must still be false.
    bool asked = false;
    auto text = [&] {
        asked = true;
        return std::u16string(u"code");
    };
    // Cancel: nothing is read or written.
    ui.QueueSaveFileName(u"", false);
    EXPECT_EQ(LU_SAVE_CANCELLED, LuSaveShaderTextAs(LuShaderSaveKindOf(true, true, false), text));
    EXPECT_FALSE(asked);

    // A name without an extension gets the kind's.
    ui.QueueSaveFileName(Path("fragment"));
    EXPECT_EQ(LU_SAVE_DONE, LuSaveShaderTextAs(LuShaderSaveKindOf(true, true, true), text));
    EXPECT_TRUE(asked);
    EXPECT_EQ("code", Read(dir / "fragment.glsl"));
    EXPECT_EQ(u"GLSL File (*.glsl)|*.glsl|AllFiles(*.*)|*.*||", ui.GetCalls().back().filter);
    EXPECT_TRUE(ui.GetMessageBoxes().empty());

    // An empty text and an unwritable path each return their own code and show their own message.
    // The cancelled and the successful save before them showed none, so exactly two boxes are
    // expected, in this order.
    ui.QueueSaveFileName(Path("empty.vsh"));
    EXPECT_EQ(LU_SAVE_NO_CODE, LuSaveShaderTextAs(LuShaderSaveKindOf(false, false, false),
                                                  [] { return std::u16string(); }));
    ui.QueueSaveFileName(Path("no/such/dir.psh"));
    EXPECT_EQ(LU_SAVE_FAILED, LuSaveShaderTextAs(LuShaderSaveKindOf(false, false, true), text));
    std::vector<LuUiCall> boxes = ui.GetMessageBoxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(u"Shader does not contain any code", boxes[0].text);
    EXPECT_EQ(u"Error saving file", boxes[0].caption);
    EXPECT_EQ(u"Can not save this file", boxes[1].text);
    EXPECT_EQ(u"Error saving file", boxes[1].caption);
}

} // namespace
