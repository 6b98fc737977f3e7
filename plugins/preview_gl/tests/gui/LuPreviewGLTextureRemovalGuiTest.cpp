// A texture the OpenGL viewer draws with, deleted in the workspace tree and brought back with
// Undo: the viewer lets go of it (its pass has nothing to sample) and, with the texture back,
// draws the torus textured as before.
#include "LuPreviewGLProgram.h"
#include "LuProgramCommandTable.h"

#include <QImage>
#include <gtest/gtest.h>
#include <string>

TEST(LuPreviewGLTextureRemovalGuiTest, ADeletedTextureGoesAndComesBackWithUndo)
{
    LuProgramDriver program("Textured.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    std::string why;
    ASSERT_TRUE(LuOpenOpenGLViewer(program, &why)) << why;
    program.Settle(300);
    const QImage textured = LuGLViewPicture(program);
    const char tree[] = "@pane:1000 > CLuWorkspaceEditorTreeCtrl";
    ASSERT_TRUE(program.ClickItem(tree, "Textured/Textured/Textured_GLSL") && program.Key("Right"));
    ASSERT_TRUE(program.ClickItem(tree, "Textured/Textured/Textured_GLSL/baseMap"))
        << program.Error();
    ASSERT_TRUE(program.Key("Delete"));
    ASSERT_TRUE(program.WaitFor([&] {
        return !program.NodeExists("Textured/Textured_GLSL/baseMap");
    })) << program.WorkspaceTree();
    const QImage without = LuGLWaitForChange(program, textured);
    program.Screenshot("LuPreviewGL_texture_deleted", kLuGLView);
    EXPECT_GT(LuGLCountDifferent(without, textured), 200) << "the deleted texture is still drawn";

    ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"})) << program.Error();
    ASSERT_TRUE(
        program.WaitFor([&] { return program.NodeExists("Textured/Textured_GLSL/baseMap"); }));
    QImage back;
    EXPECT_TRUE(program.WaitFor([&] {
        back = LuGLViewPicture(program);
        return LuGLCountDifferent(back, textured, 12) < 100;
    })) << "the torus is not textured again";
    program.Screenshot("LuPreviewGL_texture_undone", kLuGLView);
    EXPECT_TRUE(program.IsRunning());
    EXPECT_EQ(LuCloseProgram(program, "No"), "");
}
