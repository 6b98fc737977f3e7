// The stream mapping editor in the running program, on the example's stream map: a row added
// after NORMAL is COLOR, moved up, OK writing the rows into the map, Undo taking them back, and
// Cancel leaving the map alone.
#include "LuEditorProgramTest.h"

#include <gtest/gtest.h>

namespace {

const char kTreePath[] = "Environment/Environment/Reflection_HLSL/Stream Mapping";
const char kDialog[] = "CLuStreamEditorWindow";

// The names of the map's channels, in order, from its saved form (streams and channels are
// hidden nodes, which the tree does not list).
std::string Channels(LuProgramDriver &program)
{
    const std::string xml = program.NodeXml("Environment/Reflection_HLSL/Stream Mapping");
    const std::string element = "<LuStreamChannel NAME=\"";
    std::string channels;
    for (size_t at = xml.find(element); at != std::string::npos; at = xml.find(element, at + 1)) {
        const size_t start = at + element.size();
        channels += xml.substr(start, xml.find('"', start) - start) + " ";
    }
    return channels;
}

TEST(LuStreamEditorGuiTest, AddMoveOKUndoAndCancel)
{
    LuProgramDriver program("Environment.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    const std::string before = Channels(program);
    ASSERT_EQ("Position_0 Normal_0 ", before);
    ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kTreePath)) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists(kDialog); }));
    EXPECT_TRUE(program.WidgetExists(std::string(kDialog) + " > row1"));
    EXPECT_FALSE(program.WidgetExists(std::string(kDialog) + " > row2"));
    EXPECT_FALSE(
        program.Widget(std::string(kDialog) + " > reset")[QStringLiteral("enabled")].toBool());

    // Add after NORMAL: COLOR 0 COLOR; then Up moves it above NORMAL.
    ASSERT_TRUE(program.Click(std::string(kDialog) + " > add"));
    ASSERT_TRUE(
        program.WaitFor([&] { return program.WidgetExists(std::string(kDialog) + " > row2"); }));
    EXPECT_EQ("COLOR", program.WidgetText(std::string(kDialog) + " > row2 > usage"));
    EXPECT_EQ("COLOR", program.WidgetText(std::string(kDialog) + " > row2 > dataType"));
    EXPECT_TRUE(
        program.Widget(std::string(kDialog) + " > reset")[QStringLiteral("enabled")].toBool());
    ASSERT_TRUE(program.Click(std::string(kDialog) + " > row2 > up"));
    EXPECT_TRUE(program.WaitFor(
        [&] { return program.WidgetText(std::string(kDialog) + " > row1 > usage") == "COLOR"; }));
    EXPECT_EQ(before, Channels(program)); // nothing reaches the map before OK
    program.Screenshot("LuStreamEditor_dialog", kDialog);

    ASSERT_TRUE(program.Click(std::string(kDialog) + " > QPushButton{OK}"));
    EXPECT_TRUE(program.WaitFor([&] { return !program.WidgetExists(kDialog); }));
    EXPECT_TRUE(program.WaitFor([&] {
        return Channels(program).find("Color_0") != std::string::npos;
    })) << Channels(program);
    const std::string after = Channels(program);
    EXPECT_LT(after.find("Color_0"), after.find("Normal_0"));

    ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return Channels(program) == before; })) << Channels(program);

    // Opened again, a row removed, Cancel: the map keeps its channels.
    ASSERT_TRUE(program.DoubleClickItem(kEditorTestTree, kTreePath)) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists(kDialog); }));
    ASSERT_TRUE(program.Click(std::string(kDialog) + " > row0 > remove"));
    EXPECT_TRUE(
        program.WaitFor([&] { return !program.WidgetExists(std::string(kDialog) + " > row1"); }));
    ASSERT_TRUE(program.Click(std::string(kDialog) + " > QPushButton{Cancel}"));
    EXPECT_TRUE(program.WaitFor([&] { return !program.WidgetExists(kDialog); }));
    EXPECT_EQ(before, Channels(program));
    program.Screenshot("LuStreamEditor_main", "@main");
    EXPECT_EQ("", LuEditorCloseWithoutSaving(program));
}

} // namespace
