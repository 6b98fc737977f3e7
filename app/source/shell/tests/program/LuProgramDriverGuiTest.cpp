// The program driver itself, on the real program: it starts build/bin/Lumora with an example,
// reads what the user sees, sends real clicks and keys, photographs the window and closes the
// program as a user does.
#include "LuProgramDriver.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

const char kTree[] = "@pane:1000 > CLuWorkspaceEditorTreeCtrl";

TEST(LuProgramDriverGuiTest, StartsWithAnExampleClicksTheTreeAndClosesCleanly)
{
    LuProgramDriver program("Textured.luw");
    ASSERT_TRUE(program.Start()) << program.Error();

    // The workspace is loaded and shown: the title names it, the tree pane and the Output pane
    // are up, the Output pane tells what was loaded.
    EXPECT_NE(program.Title().find("Textured.luw"), std::string::npos) << program.Title();
    EXPECT_NE(program.WorkspaceTree().find("Textured_HLSL (LuDirectXEffect)"), std::string::npos)
        << program.WorkspaceTree();
    EXPECT_EQ("LuDirectXEffect", program.NodeClass("Textured/Textured_HLSL"));
    EXPECT_EQ("Pass 0", program.NodeAttribute("Textured/Textured_HLSL/Pass 0", "NAME"))
        << program.NodeXml("Textured/Textured_HLSL/Pass 0").substr(0, 300);
    EXPECT_TRUE(program.PaneVisible(1000));
    EXPECT_TRUE(program.PaneVisible(1002));
    EXPECT_FALSE(program.CanUndo());

    // A click on a row of the tree puts the focus into the tree and selects that row.
    QJsonArray rows = program.ViewRows(kTree);
    ASSERT_GE(rows.size(), 2) << program.Error();
    std::string second = rows[1][QStringLiteral("path")].toString().toStdString();
    ASSERT_TRUE(program.ClickItem(kTree, second)) << program.Error();
    EXPECT_EQ("CLuWorkspaceEditorTreeCtrl", program.FocusClass()) << program.FocusPath();
    EXPECT_EQ(std::vector<std::string>{second}, program.SelectedItems(kTree));

    // A key reaches the focused tree: Down moves the selection to the next sibling row, if
    // any; Up comes back.
    ASSERT_TRUE(program.Key("Down"));
    ASSERT_TRUE(program.Key("Up"));
    EXPECT_EQ(std::vector<std::string>{second}, program.SelectedItems(kTree));

    // The picture of the main window shows the tree pane (not one flat colour).
    std::string file = program.Screenshot("LuProgramDriver_main_window");
    ASSERT_FALSE(file.empty()) << program.Error();
    QImage picture(QString::fromStdString(file));
    ASSERT_FALSE(picture.isNull());
    QRect pane = program.WidgetRect("@pane:1000");
    QRect main = program.WidgetRect("@main");
    ASSERT_TRUE(pane.isValid() && main.isValid());
    QRect inPicture = pane.translated(-main.topLeft());
    EXPECT_FALSE(LuCompareImages(picture, picture, inPicture, 0) != "");
    QImage flat(picture.size(), QImage::Format_ARGB32);
    flat.fill(picture.pixel(inPicture.center()));
    EXPECT_NE("", LuCompareImages(picture, flat, inPicture, 8));

    EXPECT_EQ("", program.Close());
}

TEST(LuProgramDriverGuiTest, ComparingPicturesTellsTheFirstDifferenceWithinATolerance)
{
    QImage a(8, 8, QImage::Format_ARGB32);
    a.fill(qRgb(100, 100, 100));
    QImage b = a;
    b.setPixel(3, 4, qRgb(104, 100, 100));
    EXPECT_EQ("", LuCompareImages(a, b, QRect(), 4));
    EXPECT_NE(LuCompareImages(a, b, QRect(), 3).find("pixel (3, 4)"), std::string::npos);
    EXPECT_EQ("", LuCompareImages(a, b, QRect(0, 0, 3, 8), 0));
    EXPECT_NE("", LuCompareImages(a, QImage(4, 4, QImage::Format_ARGB32), QRect(), 0));
}

} // namespace
