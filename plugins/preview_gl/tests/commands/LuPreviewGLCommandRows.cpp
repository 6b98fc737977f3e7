// The OpenGL viewer's rows of the program's table of commands (LuProgramCommandTable.h): F3 on
// an OpenGL effect, every key of the viewer with the focus in its view, and the main window's
// commands that reach the viewer (View > Preview, compiling, the camera tool buttons), each
// pressed as a user presses it in a freshly started program, with what the user then sees.
#include "LuPreviewGLProgram.h"
#include "LuProgramCommandTable.h"

#include <QJsonArray>
#include <QJsonObject>
#include <memory>

namespace {

bool Contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// Counts occurrences, for rows where a message must appear a set number of times and not just
// once.
size_t Count(const std::string &text, const std::string &part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The picture a row compares with, taken once the viewer shows the torus.
typedef std::shared_ptr<QImage> Picture;

// Opens the viewer on the Textured example's OpenGL effect (the focus then in its view) and
// keeps its first picture.
LuCommandRow::Step OpenViewer(Picture picture = Picture())
{
    // The step runs after this function has returned, so it holds its own share of the picture.
    // Its result is false when the viewer does not open or the focus does not arrive.
    return [picture](LuProgramDriver &program) {
        std::string why;
        if (!LuOpenOpenGLViewer(program, &why)) {
            ADD_FAILURE() << why;
            return false;
        }
        // Keys go to whatever has the focus; without this wait a row's key could be pressed while
        // another widget still has it.
        if (!program.WaitFor([&] { return program.FocusName() == kLuGLView; }))
            return false;
        // Rows that compare no pictures pass none, and the pointer is then empty.
        if (picture)
            *picture = LuGLViewPicture(program);
        return true;
    };
}

// Waits until the middle of the view differs from the clear color. A null picture counts as not
// drawn yet, so the wait goes on instead of failing at once.
bool TorusShows(LuProgramDriver &program)
{
    return program.WaitFor([&] {
        const QImage now = LuGLViewPicture(program);
        return !now.isNull() && !LuGLIsClear(now, now.rect().center());
    });
}

// A row whose key, with the focus in the view, changes the picture.
LuCommandRow PictureKey(const std::string &name, const std::string &key)
{
    // Shared by the step that fills it and the check that reads it, both of which run long after
    // this function has returned.
    Picture before = std::make_shared<QImage>();
    return LuCommandRow(name)
        .Prepare(OpenViewer(before))
        .Keys(key)
        .Expect([before, key](LuProgramDriver &program, const LuCommandRowBefore &) {
            // The 20 is used twice: the wait looks for a change of that size, and the count then
            // makes the row fail if the wait ended without one.
            EXPECT_GT(LuGLCountDifferent(LuGLWaitForChange(program, *before, 20), *before), 20);
            program.Screenshot("LuPreviewGL_row_key_" + key, kLuGLView);
        });
}

// A row whose key, with the focus in the view, keeps the effect drawn and writes no error.
LuCommandRow DrawnKey(const std::string &name, const std::string &key)
{
    // For keys that may leave the picture as it was. Such a row shows that the key breaks nothing,
    // not that it changed something.
    return LuCommandRow(name)
        .Prepare(OpenViewer())
        .Keys(key)
        .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
            EXPECT_TRUE(TorusShows(program));
            EXPECT_FALSE(Contains(program.OutputText(), "ERROR")) << program.OutputText();
            // The key must also leave the focus in the view, or the next key would go elsewhere.
            EXPECT_EQ(kLuGLView, program.FocusName()) << program.FocusPath();
        });
}

} // namespace

LU_PROGRAM_COMMAND_ROWS(PreviewGLRows)
{
    // Each row is put together here but runs later: its Prepare steps, then the key, menu or
    // button, then the check. What a check needs has to be captured by value for that reason.
    std::vector<LuCommandRow> rows;
    rows.push_back(
        LuCommandRow("PreviewGL_F3_OnAnOpenGLEffectOpensItsViewer")
            .FocusTree(kLuGLEffectRow)
            .Keys("F3")
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists(kLuGLView); }));
                // The viewer need not be the first or only child window, so one matching title
                // among them is enough.
                bool titled = false;
                for (const auto &child : program.MdiChildren())
                    titled |= child.toObject()[QStringLiteral("title")].toString() ==
                              QStringLiteral("OpenGL Preview: Textured_GLSL effect");
                EXPECT_TRUE(titled);
                EXPECT_TRUE(TorusShows(program));
                // Opening the viewer also has to move the focus from the tree to the view, which
                // the key rows below build on.
                EXPECT_TRUE(program.WaitFor([&] { return program.FocusName() == kLuGLView; }))
                    << program.FocusPath();
            }));

    // The viewer's keys.
    rows.push_back(PictureKey("PreviewGL_KeyA_ShowsTheAxesTriad", "a"));
    rows.push_back(PictureKey("PreviewGL_KeyB_ShowsTheBoundingBox", "b"));
    rows.push_back(PictureKey("PreviewGL_KeyS_ShowsTheStatistics", "s"));
    // These five use DrawnKey because the example need not look different afterwards: it has one
    // pass and no render targets, and reloading or redrawing gives the same image.
    rows.push_back(DrawnKey("PreviewGL_KeyP_ShowsThePassGridOfOnePass", "p"));
    rows.push_back(DrawnKey("PreviewGL_KeyR_ShowsNoTargetThumbnailsWithoutTargets", "r"));
    rows.push_back(DrawnKey("PreviewGL_KeyM_ReloadsTheModels", "m"));
    rows.push_back(DrawnKey("PreviewGL_KeyT_ReloadsTheTextures", "t"));
    rows.push_back(DrawnKey("PreviewGL_Space_DrawsAFrame", "space"));
    // The list goes to the output window, not into the view, so the text is checked and not the
    // picture. One of its lines stands for the whole list.
    rows.push_back(LuCommandRow("PreviewGL_KeyH_ListsTheKeys")
                       .Prepare(OpenViewer())
                       .Keys("h")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(program.WaitFor([&] {
                               return Contains(program.OutputText(),
                                               "   'u'  : update all rendering resources for "
                                               "the current effect");
                           })) << program.OutputText();
                       }));
    rows.push_back(LuCommandRow("PreviewGL_KeyU_RebuildsEveryResource")
                       .Prepare(OpenViewer())
                       .Keys("u")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(program.WaitFor([&] {
                               // The first success comes from opening the viewer and the second
                               // from this key. The count must be exactly 2, so finding the
                               // message once does not pass.
                               return Count(program.OutputText(), "Linking program ... success") ==
                                      2;
                           })) << program.OutputText();
                           EXPECT_TRUE(TorusShows(program));
                       }));

    // The main window's commands that reach the viewer.
    rows.push_back(LuCommandRow("PreviewGL_ViewPreview_ClosesTheViewer")
                       .Prepare(OpenViewer())
                       .Menu({"View", "Preview"})
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(
                               program.WaitFor([&] { return !program.WidgetExists(kLuGLView); }));
                       }));
    rows.push_back(LuCommandRow("PreviewGL_F6_CompilesTheEffectInTheViewer")
                       .Prepare(OpenViewer())
                       .Keys("F6")
                       .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                           EXPECT_TRUE(program.WaitFor([&] {
                               // One copy of the text serves all the conditions, so they are
                               // judged on the same state of the output. Opening the viewer
                               // already reported a successful link, so that line alone proves
                               // nothing; the absence of "Loading Model" shows that the text is
                               // the one F6 started afresh.
                               const std::string text = program.OutputText();
                               return !Contains(text, "Loading Model") &&
                                      Contains(text, "Compiling vertex shader API(OpenGL) "
                                                     "/Textured/Textured_GLSL/Pass 0/Vertex "
                                                     "Shader/ ... success") &&
                                      Contains(text, "Linking program ... success");
                           })) << program.OutputText();
                       }));
    {
        // The block gives this row a picture of its own, so rows cannot overwrite each other's.
        Picture before = std::make_shared<QImage>();
        rows.push_back(LuCommandRow("PreviewGL_ToolZoomCamera_MakesADragZoom")
                           .Prepare(OpenViewer(before))
                           .ToolButton("Zoom Camera")
                           .Expect([before](LuProgramDriver &program, const LuCommandRowBefore &) {
                               // A vertical drag that would tip the torus over in the rotate mode.
                               ASSERT_TRUE(program.Drag(LuGLViewPoint(program, 0.5, 0.5),
                                                        LuGLViewPoint(program, 0.5, 0.85)));
                               const QImage after = LuGLWaitForChange(program, *before);
                               // More than 200 changed pixels show that the drag did something,
                               // and the covered middle tells a zoom from a rotation.
                               EXPECT_GT(LuGLCountDifferent(after, *before), 200);
                               EXPECT_FALSE(LuGLIsClear(after, after.rect().center()))
                                   << "the torus was turned, not zoomed";
                           }));
    }
    {
        Picture before = std::make_shared<QImage>();
        rows.push_back(LuCommandRow("PreviewGL_ToolMouseInputMode_LeavesTheCameraStill")
                           .Prepare(OpenViewer(before))
                           .ToolButton("Mouse Input Mode")
                           .Expect([before](LuProgramDriver &program, const LuCommandRowBefore &) {
                               // The same drag as in the zoom row, where it has to change the
                               // picture; here the mode must keep it from moving the camera.
                               ASSERT_TRUE(program.Drag(LuGLViewPoint(program, 0.5, 0.5),
                                                        LuGLViewPoint(program, 0.5, 0.85)));
                               // There is no change to wait for, so the row gives a wrong one time
                               // to appear before it compares. Fewer than 50 differing pixels are
                               // let pass.
                               program.Settle(200);
                               EXPECT_LT(LuGLCountDifferent(LuGLViewPicture(program), *before), 50);
                           }));
    }
    {
        Picture before = std::make_shared<QImage>();
        rows.push_back(LuCommandRow("PreviewGL_ToolCameraHome_PutsTheCameraHome")
                           .Prepare(OpenViewer(before))
                           .Prepare([](LuProgramDriver &program) {
                               return program.Drag(LuGLViewPoint(program, 0.5, 0.5),
                                                   LuGLViewPoint(program, 0.5, 0.85));
                           })
                           .ToolButton("Camera Home")
                           .Expect([before](LuProgramDriver &program, const LuCommandRowBefore &) {
                               // Home is 200 units away on the z axis: far smaller than the workspace's
                               // camera 60 units away showed it.
                               EXPECT_TRUE(program.WaitFor([&] {
                                   // The apparent width shrinks to about 60 / 200 = 0.3 and the
                                   // area to about 0.09, so a quarter leaves room to spare. If the
                                   // first picture covered 20000 pixels, this one must cover
                                   // between 51 and 4999; the lower bound keeps an empty view from
                                   // passing.
                                   const int covered = LuGLCoveredPixels(LuGLViewPicture(program));
                                   return covered > 50 && covered * 4 < LuGLCoveredPixels(*before);
                               }));
                           }));
    }
    return rows;
}
