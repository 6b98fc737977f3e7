// Rows of the program's table of commands (LuProgramCommandTable.h) that act on the Direct3D
// preview: its keys with the focus in the view, the items of its context menu, the camera
// buttons of the tool bar followed by a drag in the view, and the compile keys, which now reach
// a viewer that compiles. Each row starts the program with Examples/Textured.luw, whose
// Direct3D effect the preview shows.
#include "LuPreviewDx9ProgramTest.h"
#include "LuProgramCommandTable.h"

#include <QFile>
#include <QRegularExpression>
#include <memory>
#include <string>
#include <vector>

namespace {

// In view coordinates, 120 by 36 pixels from the top-left. The row for key S wants a lit count
// under 20 in here before the key and over 40 after it.
const QRect kCorner(0, 0, 120, 36); // where the statistics and the error text are drawn

bool Contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// The picture before the action, kept by a step of the row for its check.
using Picture = std::shared_ptr<QImage>;

// The step and the row's check hold the same shared pointer, so the image written here when the
// row runs is the one the check reads later. It also outlives the function that built the row.
LuCommandRow::Step Remember(Picture picture)
{
    // The step fails, and leaves the picture null, if the lit count of the view does not pass 400.
    // This keeps an empty view from becoming the reference.
    return [picture](LuProgramDriver &program) {
        if (!program.WaitFor([&] { return LuPreviewLit(program.Grab(kLuPreviewView)) > 400; }))
            return false;
        *picture = LuPreviewSteadyPicture(program);
        return true;
    };
}

// A click into the view's corner gives it the focus (a click without a drag moves nothing).
bool FocusView(LuProgramDriver &program)
{
    // The click comes first, as the focus is asked for only if it succeeded. The name is compared
    // as a std::string, by content and not by pointer.
    return program.Click(kLuPreviewView, QPoint(5, 5)) &&
           program.FocusName() == std::string(kLuPreviewView);
}

// The step keeps the pointer and not a copy of the text, so the item must outlive the rows. The
// callers pass string literals, which do.
LuCommandRow::Step ChooseFromContextMenu(const char *item)
{
    return [item](LuProgramDriver &program) {
        return program.RightClick(kLuPreviewView, QPoint(20, 20)) &&
               program.ChoosePopupItem({item});
    };
}

// The offset is in pixels from the centre of the view, with y growing downwards: QPoint(0, -50)
// drags up and QPoint(40, 0) drags to the right.
LuCommandRow::Step DragInView(QPoint by)
{
    return [by](LuProgramDriver &program) {
        QPoint centre = program.WidgetRect(kLuPreviewView).center();
        return program.Drag(centre, centre + by);
    };
}

// The picture is read only when the check runs, so a Remember step with the same pointer has to
// come earlier in the row. More than 50 differing pixels count as a change, which leaves room for
// small differences between two frames.
LuCommandRow::Check PictureChanges(Picture before, const std::string &name)
{
    return [before, name](LuProgramDriver &program, const LuCommandRowBefore &) {
        QImage after = LuPreviewChangedPicture(program, *before);
        program.Screenshot("LuPreviewDx9_" + name, kLuPreviewView);
        EXPECT_GT(LuPreviewDiffering(after, *before), 50) << "the preview did not change";
    };
}

// Waits for an open preview first and then for a lit count over 400, so a failure tells a missing
// view from an empty one. It compares with no earlier picture and so needs no Remember step.
LuCommandRow::Check CubeStillDrawn(const std::string &name)
{
    return [name](LuProgramDriver &program, const LuCommandRowBefore &) {
        EXPECT_TRUE(program.WaitFor([&] { return LuPreviewOpen(program); }, 10))
            << "no preview frame";
        EXPECT_TRUE(
            program.WaitFor([&] { return LuPreviewLit(program.Grab(kLuPreviewView)) > 400; }, 10))
            << "the cube is gone";
        program.Screenshot("LuPreviewDx9_" + name, kLuPreviewView);
    };
}

// The text may stand anywhere in the pane and has to match exactly, spaces included. On a failure
// the whole pane is printed, which shows what was written instead.
LuCommandRow::Check OutputShows(const std::string &text)
{
    return [text](LuProgramDriver &program, const LuCommandRowBefore &) {
        EXPECT_TRUE(program.WaitFor([&] { return Contains(program.OutputText(), text); }, 10))
            << "the Output pane lacks \"" << text << "\":\n"
            << program.OutputText();
    };
}

// The slashes separate workspace, effect, pass and shader, so renaming one of these nodes in the
// example breaks the match.
const char kPixelSuccess[] =
    "Compiling pixel shader API(D3D) /Textured/Textured_HLSL/Pass 0/Pixel Shader/ ...success";
const char kVertexSuccess[] =
    "Compiling vertex shader API(D3D) /Textured/Textured_HLSL/Pass 0/Vertex Shader/ ...success";

} // namespace

// Nothing runs here: the function only collects steps and checks, and the pictures they share are
// still null when it returns.
LU_PROGRAM_COMMAND_ROWS(PreviewDx9Rows)
{
    std::vector<LuCommandRow> rows;
    // Use the returned reference within the same statement. The next push_back may move the rows
    // to new storage and leave it dangling.
    auto keyRow = [&](const std::string &name, const char *key) -> LuCommandRow & {
        // FocusView goes in before the steps a caller adds, so a picture taken by Remember already
        // shows the view with the focus in it.
        rows.push_back(LuCommandRow("PreviewDx9_Key" + name).Prepare(FocusView).Keys(key));
        return rows.back();
    };

    // --- keys in the view ---
    {
        Picture before = std::make_shared<QImage>();
        keyRow("S_ShowsTheStatistics", "s")
            .Prepare(Remember(before))
            .Expect([before](LuProgramDriver &program, const LuCommandRowBefore &) {
                // The corner has to be nearly dark beforehand, or the lit pixels found after the
                // key would not prove that the text was drawn.
                EXPECT_LT(LuPreviewLit(*before, kCorner), 20);
                EXPECT_TRUE(program.WaitFor([&] {
                    return LuPreviewLit(program.Grab(kLuPreviewView), kCorner) > 40;
                })) << "no statistics text in the corner";
                program.Screenshot("LuPreviewDx9_key_S", kLuPreviewView);
            });
    }
    keyRow("H_WritesTheHelp", "h")
        .Expect(OutputShows("D i r e c t X   P r e v i e w     w i n d o w    s h o r t c u t s:"))
        .Expect(OutputShows("'b'  : display bounding box for the geometry of current effect"));
    // Each turn makes its own picture, so the two rows cannot overwrite each other's reference.
    // The first string ends up in the row name, as in PreviewDx9_KeyA_ShowsTheTriad, and in the
    // screenshot name.
    for (const auto &key : std::vector<std::pair<std::string, const char *>>{
             {"A_ShowsTheTriad", "a"}, {"B_ShowsTheBoundingBox", "b"}}) {
        Picture before = std::make_shared<QImage>();
        keyRow(key.first, key.second)
            .Prepare(Remember(before))
            .Expect(PictureChanges(before, "key_" + key.first));
    }
    // The order of the two checks matters: the first waits for the message, the second reads the
    // file name from the pane without waiting.
    keyRow("I_WritesASnapshotOfThePreview", "i")
        .Expect(OutputShows("Successfully written contents of the preview window for effect "
                            "'Textured_HLSL' into a bitmap named"))
        .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
            // The file is a picture of the view's size.
            QRegularExpression named(QStringLiteral("into a bitmap named '([^']+)'"));
            // The group takes what stands between the quotes after "named". Without a match it is
            // empty, the image stays null and the size comparison fails.
            QString file = named.match(QString::fromStdString(program.OutputText())).captured(1);
            // Backslashes become forward slashes, which Qt accepts as separators on every
            // platform.
            file.replace(QLatin1Char('\\'), QLatin1Char('/'));
            QImage saved(file);
            EXPECT_EQ(program.WidgetRect(kLuPreviewView).size(), saved.size())
                << file.toStdString();
        });
    keyRow("P_ShowsThePassArray", "p").Expect(CubeStillDrawn("key_P"));
    keyRow("R_ShowsTheTargetThumbnails", "r").Expect(CubeStillDrawn("key_R"));
    keyRow("M_ReloadsTheModels", "m").Expect(CubeStillDrawn("key_M"));
    keyRow("T_ReloadsTheTextures", "t").Expect(CubeStillDrawn("key_T"));
    // Rebuilding has to compile the shaders again, so this row also looks for the compile report.
    keyRow("U_RebuildsEverything", "u")
        .Expect(CubeStillDrawn("key_U"))
        .Expect(OutputShows(kPixelSuccess));
    keyRow("Space_DrawsAFrame", "space").Expect(CubeStillDrawn("key_space"));

    // --- the context menu ---
    // The right face is lit as the front face the example shows: Right View starts from the
    // left.
    for (const char *item : {"Show Triad", "Show Bounding Box", "Fit Model to Screen", "Back View",
                             "Left View", "Right View", "Top View", "Bottom View"}) {
        Picture before = std::make_shared<QImage>();
        std::string name = item;
        // Only the copy used for the row and the screenshot is changed: "Top View" becomes
        // Top_View there, while the menu is still searched for the text with spaces.
        for (char &c : name)
            if (c == ' ')
                c = '_';
        LuCommandRow row("PreviewDx9_Menu_" + name);
        // Added ahead of Remember, so the reference picture is the left view and the change
        // measured is from left to right.
        if (name == "Right_View")
            row.Prepare(ChooseFromContextMenu("Left View"));
        rows.push_back(row.Prepare(Remember(before))
                           .Prepare(ChooseFromContextMenu(item))
                           .Expect(PictureChanges(before, "menu_" + name)));
    }
    {
        // Original View after a drag: the home view again.
        Picture home = std::make_shared<QImage>();
        // The item is chosen twice: first to get a reference of the home view, then to come back
        // to it after the drag has moved the camera.
        rows.push_back(LuCommandRow("PreviewDx9_Menu_Original_View")
                           .Prepare(ChooseFromContextMenu("Original View"))
                           .Prepare(Remember(home))
                           .Prepare(DragInView(QPoint(50, 30)))
                           .Prepare(ChooseFromContextMenu("Original View"))
                           .Expect([home](LuProgramDriver &program, const LuCommandRowBefore &) {
                               EXPECT_TRUE(program.WaitFor([&] {
                                   // Grabs anew on each try until fewer than 20 pixels differ,
                                   // since the view may need some time to redraw.
                                   return LuPreviewDiffering(program.Grab(kLuPreviewView), *home) <
                                          20;
                               })) << "not the home view";
                           }));
    }
    // REF and HAL name the Direct3D device types. Either one has to leave the cube drawn.
    for (const char *device : {"REF", "HAL"})
        rows.push_back(LuCommandRow(std::string("PreviewDx9_Menu_") + device)
                           .Prepare(ChooseFromContextMenu(device))
                           .Expect(CubeStillDrawn(std::string("menu_") + device)));

    // --- the camera buttons, then a drag in the view ---
    {
        Picture before = std::make_shared<QImage>();
        rows.push_back(LuCommandRow("PreviewDx9_ToolZoomCamera_ThenADragZooms")
                           .Prepare(Remember(before))
                           .ToolButton("Zoom Camera")
                           .Expect([before](LuProgramDriver &program, const LuCommandRowBefore &) {
                               // The drag is part of the check because it has to follow the tool
                               // button, and the Prepare steps run before that. DragInView only
                               // returns a step, so it is called here with the program.
                               ASSERT_TRUE(DragInView(QPoint(0, -50))(program));
                               QImage after = LuPreviewChangedPicture(program, *before);
                               // Only a different size of the lit area is asked for, so zooming in
                               // and zooming out both pass.
                               EXPECT_NE(LuPreviewLitBounds(after).size(),
                                         LuPreviewLitBounds(*before).size());
                           }));
    }
    {
        Picture before = std::make_shared<QImage>();
        rows.push_back(LuCommandRow("PreviewDx9_ToolMoveCamera_ThenADragMovesTheCube")
                           .Prepare(Remember(before))
                           .ToolButton("Move Camera")
                           .Expect([before](LuProgramDriver &program, const LuCommandRowBefore &) {
                               ASSERT_TRUE(DragInView(QPoint(40, 0))(program));
                               QImage after = LuPreviewChangedPicture(program, *before);
                               // A drag of 40 pixels to the right has to move the centre by more
                               // than 10: from x = 100 it must reach at least 111.
                               EXPECT_GT(LuPreviewLitBounds(after).center().x(),
                                         LuPreviewLitBounds(*before).center().x() + 10);
                               // An unchanged size tells a move from a zoom.
                               EXPECT_EQ(LuPreviewLitBounds(after).size(),
                                         LuPreviewLitBounds(*before).size());
                           }));
    }
    {
        Picture before = std::make_shared<QImage>();
        rows.push_back(
            LuCommandRow("PreviewDx9_ToolRotateCamera_ThenADragTurnsTheCube")
                .Prepare(Remember(before))
                .ToolButton("Rotate Camera")
                .Expect([before](LuProgramDriver &program, const LuCommandRowBefore &) {
                    ASSERT_TRUE(DragInView(QPoint(0, 40))(program));
                    EXPECT_GT(
                        LuPreviewDiffering(LuPreviewChangedPicture(program, *before), *before), 50);
                }));
    }
    {
        Picture before = std::make_shared<QImage>();
        rows.push_back(
            LuCommandRow("PreviewDx9_ToolMouseInputMode_ThenADragMovesNothing")
                .Prepare(Remember(before))
                .ToolButton("Mouse Input Mode")
                .Expect([before](LuProgramDriver &program, const LuCommandRowBefore &) {
                    ASSERT_TRUE(DragInView(QPoint(40, 40))(program));
                    // No change is expected, so this takes a steady picture and not a changed one,
                    // and tolerates fewer than 20 differing pixels.
                    EXPECT_LT(LuPreviewDiffering(LuPreviewSteadyPicture(program), *before), 20);
                }));
    }
    {
        Picture before = std::make_shared<QImage>();
        // No drag comes first, so the row relies on the example opening with a view that differs
        // from the home view.
        rows.push_back(LuCommandRow("PreviewDx9_ToolCameraHome_GoesToTheHomeView")
                           .Prepare(Remember(before))
                           .ToolButton("Camera Home")
                           .Expect(PictureChanges(before, "tool_Camera_Home")));
    }

    // --- compiling: the viewer writes its reports ---
    rows.push_back(LuCommandRow("PreviewDx9_F6_InTree_CompilesTheEffectsShaders")
                       .FocusTree("Textured/Textured/Textured_HLSL/Pass 0")
                       .Keys("F6")
                       .Expect(OutputShows(kPixelSuccess))
                       .Expect(OutputShows(kVertexSuccess)));
    // Expects the same two reports as the F6 row, but with the focus in the Output pane, where no
    // pass is selected by the row.
    rows.push_back(LuCommandRow("PreviewDx9_F7_InOutput_CompilesEveryDirect3DShader")
                       .FocusOutput()
                       .Keys("F7")
                       .Expect(OutputShows(kPixelSuccess))
                       .Expect(OutputShows(kVertexSuccess)));
    // Opening a workspace again, the one shown or after another, brings the preview back with
    // the cube drawn in it.
    rows.push_back(LuCommandRow("PreviewDx9_FileRecent_TheOpenWorkspace_ShowsThePreviewAgain")
                       .Menu({"File", "Recent Workspaces", "*/Textured.luw"})
                       .Expect(CubeStillDrawn("recent_same")));
    rows.push_back(LuCommandRow("PreviewDx9_FileRecent_AfterANewWorkspace_ShowsThePreviewAgain")
                       .Prepare([](LuProgramDriver &program) {
                           // Waits until the preview has closed. Otherwise the old view, still
                           // open with its cube, could satisfy the check before the workspace is
                           // opened again.
                           return program.Key("Ctrl+N") &&
                                  program.WaitFor([&] { return !LuPreviewOpen(program); });
                       })
                       .Menu({"File", "Recent Workspaces", "*/Textured.luw"})
                       .Expect(CubeStillDrawn("recent_after_new")));
    // No plug-in edits cameras yet: the item says so on the status bar.
    rows.push_back(
        LuCommandRow("PreviewDx9_Menu_Camera_Settings_SaysNoEditorEditsCameras")
            .Prepare(ChooseFromContextMenu("Camera Settings"))
            .Expect([](LuProgramDriver &program, const LuCommandRowBefore &) {
                // Declared outside the wait so that the last text read is still there to be
                // printed when the wait fails.
                std::string status;
                EXPECT_TRUE(program.WaitFor([&] {
                    status = program.State()[QStringLiteral("status")].toString().toStdString();
                    return status == "No editor: no editor plug-in edits LuCamera nodes.";
                })) << status;
            }));
    return rows;
}
