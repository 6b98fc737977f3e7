// The state editor in the running program: opened from the workspace tree of the Textured
// example, states added, changed and cleared through the value menu, the edit field and the
// keys, and each change taken back with the program's Undo and brought again with Redo.
#include "LuEditorProgramTest.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const char kTree[] = "@pane:1000 > CLuWorkspaceEditorTreeCtrl";
const char kList[] = "@mdi > CLuStateEditorListCtrl";
const char kPass[] = "Textured/Textured/Textured_HLSL/Pass 0";
const char kStates[] = "Textured/Textured_HLSL/Pass 0/Render States/";
const char kSamplers[] = "Textured/Textured_HLSL/Pass 0/baseMap/";
const char kRenderTitle[] = "Render State Editor: Textured_HLSL";
const char kTextureTitle[] = "Texture State Editor: Textured_HLSL";

// Opens the editor of a child of a pass (Pass 0 of the Direct3D effect unless named) as a user
// does: the pass expanded in the tree and the child double-clicked.
bool OpenFromTree(LuProgramDriver &program, const std::string &child,
                  const std::string &pass = kPass)
{
    if (!program.ClickItem(kTree, pass.substr(0, pass.rfind('/'))))
        return false;
    program.Key("Right");
    if (!program.ClickItem(kTree, pass))
        return false;
    program.Key("Right");
    if (!program.DoubleClickItem(kTree, pass + "/" + child))
        return false;
    return program.WaitFor([&] { return program.WidgetExists(kList); });
}

// The state list's row of a state, made the current row with the keys (the list then shows it
// whole): its rectangle on the screen (the "State" cell), empty when there is no such row.
QRect ShowRow(LuProgramDriver &program, const std::string &name)
{
    auto find = [&]() -> QJsonObject {
        for (const auto &row : program.ViewRows(kList))
            if (row.toObject()[QStringLiteral("text")].toString().toStdString() == name)
                return row.toObject();
        return QJsonObject();
    };
    if (find().isEmpty())
        return QRect();
    if (program.CurrentItem(kList) != name) {
        for (const auto &any : program.ViewRows(kList)) {
            QJsonArray rect = any.toObject()[QStringLiteral("rect")].toArray();
            if (rect.size() == 4) {
                program.ClickAt(QPoint(rect[0].toInt() + 5, rect[1].toInt() + 3));
                break;
            }
        }
        program.Key("Ctrl+Home");
        for (int step = 0; step < 300 && program.CurrentItem(kList) != name; ++step)
            program.Key("Down");
    }
    QJsonArray rect = find()[QStringLiteral("rect")].toArray();
    if (rect.size() != 4)
        return QRect();
    return QRect(rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt());
}

// Clicks a row's "Value" cell, which opens its value menu or its edit field.
bool ClickValue(LuProgramDriver &program, const std::string &name)
{
    QRect state = ShowRow(program, name);
    if (state.isEmpty())
        return false;
    return program.ClickAt(QPoint(state.right() + 12, state.center().y()));
}

std::string Value(LuProgramDriver &program, const std::string &path)
{
    return program.NodeAttribute(path, "VALUE");
}

TEST(LuStateEditorGuiTest, EditsRenderStatesWithUndoAndRedo)
{
    LuProgramDriver program("Textured.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(OpenFromTree(program, "Render States")) << program.Error();
    // The editor just opened is the active window, in front of the preview.
    ASSERT_TRUE(program.WaitForMdiChild(kRenderTitle)) << program.Error();
    EXPECT_EQ(std::vector<std::string>{kRenderTitle}, program.MdiTitlesBesidePreviews());
    const std::string alpharef = std::string(kStates) + "D3DRS_ALPHAREF";
    const std::string zenable = std::string(kStates) + "D3DRS_ZENABLE";
    const std::string cullmode = std::string(kStates) + "D3DRS_CULLMODE";
    ASSERT_FALSE(program.NodeExists(alpharef));
    program.Screenshot("LuStateEditor_render_states", "@mdi");

    // An integer through the edit field: the state is added with the number.
    ASSERT_TRUE(ClickValue(program, "D3DRS_ALPHAREF")) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.FocusClass() == "CLuStateEditCtrl"; }))
        << program.FocusPath();
    program.Type("12a8");
    program.Key("Return");
    ASSERT_TRUE(program.WaitFor([&] { return Value(program, alpharef) == "128"; }))
        << program.NodeXml(alpharef);
    EXPECT_TRUE(program.WaitFor([&] { return program.UndoName() == "Add State"; }))
        << program.UndoName();
    EXPECT_TRUE(program.State()[QStringLiteral("modified")].toBool());
    program.Screenshot("LuStateEditor_after_add", "@mdi");

    // Undo takes the added state out, Redo brings it back with its value.
    program.Settle(300);
    ASSERT_TRUE(program.IsRunning()) << program.ExitDescription() << program.StandardError();
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return !program.NodeExists(alpharef); }));
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Redo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return Value(program, alpharef) == "128"; }));

    // Text that is no number changes nothing and says so.
    ASSERT_TRUE(ClickValue(program, "D3DRS_ALPHAREF"));
    ASSERT_TRUE(program.WaitFor([&] { return program.FocusClass() == "CLuStateEditCtrl"; }));
    program.Key("Ctrl+A");
    program.Type("-");
    program.Key("Return");
    EXPECT_TRUE(program.WaitFor([&] {
        return program.State()[QStringLiteral("status")].toString().contains(
            QStringLiteral("is not an integer"));
    })) << program.State()[QStringLiteral("status")].toString().toStdString();
    EXPECT_EQ("128", Value(program, alpharef));

    // Escape leaves the value as it was.
    ASSERT_TRUE(ClickValue(program, "D3DRS_ALPHAREF"));
    ASSERT_TRUE(program.WaitFor([&] { return program.FocusClass() == "CLuStateEditCtrl"; }));
    program.Key("Ctrl+A");
    program.Type("7");
    program.Key("Escape");
    EXPECT_TRUE(program.WaitFor([&] { return !program.WidgetExists("CLuStateEditCtrl"); }));
    EXPECT_EQ("128", Value(program, alpharef));

    // A named value from the menu of a state the pass holds: one undo step.
    ASSERT_EQ("1", Value(program, zenable));
    ASSERT_TRUE(ClickValue(program, "D3DRS_ZENABLE"));
    ASSERT_TRUE(program.WaitFor([&] { return LuMenuOpen(program); })) << program.Error();
    program.ScreenshotScreen("LuStateEditor_value_menu");
    ASSERT_TRUE(program.ChoosePopupItem({"D3DZB_USEW"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return Value(program, zenable) == "2"; }));
    EXPECT_TRUE(program.WaitFor([&] { return program.UndoName() == "State Change"; }));
    program.Key("Ctrl+Z");
    EXPECT_TRUE(program.WaitFor([&] { return Value(program, zenable) == "1"; }))
        << Value(program, zenable);

    // "Clear" takes the state out; Undo puts it back with its value.
    ASSERT_EQ("3", Value(program, cullmode));
    ASSERT_TRUE(ClickValue(program, "D3DRS_CULLMODE"));
    ASSERT_TRUE(program.WaitFor([&] { return LuMenuOpen(program); }));
    ASSERT_TRUE(program.ChoosePopupItem({"Clear"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return !program.NodeExists(cullmode); }));
    EXPECT_TRUE(program.WaitFor([&] { return program.UndoName() == "Clear State"; }));
    program.Key("Ctrl+Z");
    EXPECT_TRUE(program.WaitFor([&] { return Value(program, cullmode) == "3"; }));

    // "Close" of a flag menu adds no state.
    const std::string wrap0 = std::string(kStates) + "D3DRS_WRAP0";
    ASSERT_TRUE(ClickValue(program, "D3DRS_WRAP0"));
    ASSERT_TRUE(program.WaitFor([&] { return LuMenuOpen(program); }));
    ASSERT_TRUE(program.ChoosePopupItem({"Close"})) << program.Error();
    program.Settle(100);
    EXPECT_FALSE(program.NodeExists(wrap0));
    // A flag toggled reopens the menu with its check; Close then keeps the state.
    ASSERT_TRUE(ClickValue(program, "D3DRS_WRAP0"));
    ASSERT_TRUE(program.WaitFor([&] { return LuMenuOpen(program); }));
    ASSERT_TRUE(program.ChoosePopupItem({"D3DWRAPCOORD_2"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return Value(program, wrap0) == "4"; }));
    ASSERT_TRUE(program.WaitFor([&] { return LuMenuOpen(program); }));
    ASSERT_TRUE(program.ChoosePopupItem({"D3DWRAPCOORD_0"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return Value(program, wrap0) == "5"; }));
    ASSERT_TRUE(program.WaitFor([&] { return LuMenuOpen(program); }));
    ASSERT_TRUE(program.ChoosePopupItem({"Close"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return !LuMenuOpen(program); }));
    EXPECT_EQ("5", Value(program, wrap0));
    program.Screenshot("LuStateEditor_after_edits", "@mdi");

    // The keys of the list: Delete clears the current row's state.
    QRect zrow = ShowRow(program, "D3DRS_ZENABLE");
    ASSERT_FALSE(zrow.isEmpty());
    program.ClickAt(zrow.center());
    program.Key("Delete");
    EXPECT_TRUE(program.WaitFor([&] { return !program.NodeExists(zenable); }));
    EXPECT_TRUE(program.WaitFor([&] { return program.UndoName() == "Clear State"; }));
    program.Key("Ctrl+Z");
    EXPECT_TRUE(program.WaitFor([&] { return Value(program, zenable) == "1"; }));

    EXPECT_EQ("", LuCloseWithoutSaving(program));
}

TEST(LuStateEditorGuiTest, EditsTextureAndSamplerStatesOfATextureObject)
{
    LuProgramDriver program("Textured.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(OpenFromTree(program, "baseMap")) << program.Error();
    ASSERT_TRUE(program.WaitForMdiChild(kTextureTitle)) << program.Error();
    EXPECT_EQ(std::vector<std::string>{kTextureTitle}, program.MdiTitlesBesidePreviews());
    // The strip lists the pass's texture object; the header names it and its texture.
    QJsonArray strip = program.ViewRows("@mdi > StateEditorThumbnails");
    ASSERT_EQ(strip.size(), 1);
    EXPECT_EQ("baseMap:\nbaseMap",
              strip[0].toObject()[QStringLiteral("text")].toString().toStdString());
    EXPECT_TRUE(strip[0].toObject()[QStringLiteral("selected")].toBool());
    EXPECT_EQ("Current Texture Object: baseMap (Stage0): baseMap [Lu2DTextureVariable]",
              program.WidgetText("@mdi > StateEditorHeader"));
    program.Screenshot("LuStateEditor_texture_states", "@mdi");

    // A sampler state the object holds, changed from its menu, and undone.
    const std::string addressu = std::string(kSamplers) + "D3DSAMP_ADDRESSU";
    ASSERT_EQ("1", Value(program, addressu));
    ASSERT_TRUE(ClickValue(program, "D3DSAMP_ADDRESSU")) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return LuMenuOpen(program); }));
    ASSERT_TRUE(program.ChoosePopupItem({"D3DTADDRESS_CLAMP"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return Value(program, addressu) == "3"; }));
    // The main frame enables Undo a moment after the change.
    ASSERT_TRUE(program.WaitFor([&] { return program.UndoName() == "State Change"; }))
        << program.UndoName();
    program.Key("Ctrl+Z");
    EXPECT_TRUE(program.WaitFor([&] { return Value(program, addressu) == "1"; }));

    // A texture-stage argument: its source from the choices, a modifier toggled in the menu
    // that opens again, the source changed again keeping the modifier.
    const std::string arg = std::string(kSamplers) + "D3DTSS_COLORARG1";
    ASSERT_TRUE(ClickValue(program, "D3DTSS_COLORARG1")) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return LuMenuOpen(program); }));
    program.ScreenshotScreen("LuStateEditor_argument_menu");
    ASSERT_TRUE(program.ChoosePopupItem({"D3DTA_TEXTURE"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return Value(program, arg) == "2"; }));
    ASSERT_TRUE(program.WaitFor([&] { return LuMenuOpen(program); }));
    ASSERT_TRUE(program.ChoosePopupItem({"D3DTA_COMPLEMENT"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return Value(program, arg) == "18"; }));
    ASSERT_TRUE(program.WaitFor([&] { return LuMenuOpen(program); }));
    ASSERT_TRUE(program.ChoosePopupItem({"D3DTA_TFACTOR"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return Value(program, arg) == "19"; }));
    ASSERT_TRUE(program.WaitFor([&] { return LuMenuOpen(program); }));
    program.Key("Escape");
    EXPECT_TRUE(program.WaitFor([&] { return !LuMenuOpen(program); }));
    program.Screenshot("LuStateEditor_texture_after_edits", "@mdi");

    EXPECT_EQ("", LuCloseWithoutSaving(program));
}

// The editors follow the tree: a block of the effect selects its pass; deleting the effect
// closes both of its editors, and undoing the deletion leaves the program working.
TEST(LuStateEditorGuiTest, EditorsFollowTheWorkspaceAndCloseWithTheirEffect)
{
    LuProgramDriver program("Textured.luw");
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(OpenFromTree(program, "Render States")) << program.Error();
    ASSERT_TRUE(program.DoubleClickItem(kTree, std::string(kPass) + "/baseMap"));
    ASSERT_TRUE(program.WaitForMdiChild(kTextureTitle)) << program.Error();
    // Opening the block again activates its editor: no third window.
    ASSERT_TRUE(program.DoubleClickItem(kTree, std::string(kPass) + "/Render States"));
    EXPECT_TRUE(program.WaitForMdiChild(kRenderTitle)) << program.Error();
    const std::vector<std::string> both = {kRenderTitle, kTextureTitle};
    EXPECT_EQ(both, program.MdiTitlesBesidePreviews());

    // Deleting the effect in the tree (its Delete key) closes both.
    const std::string effect = "Textured/Textured/Textured_HLSL";
    ASSERT_TRUE(program.ClickItem(kTree, effect));
    program.Key("Delete");
    if (!program.DialogText().empty())
        program.PressDialogButton("Yes");
    ASSERT_TRUE(program.WaitFor([&] { return !program.NodeExists("Textured/Textured_HLSL"); }))
        << program.DialogText();
    EXPECT_TRUE(program.WaitFor([&] { return program.MdiTitlesBesidePreviews().empty(); }))
        << program.MdiTitlesBesidePreviews().front();
    ASSERT_TRUE(program.IsRunning()) << program.ExitDescription() << program.StandardError();
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return program.NodeExists("Textured/Textured_HLSL"); }));
    // The restored block opens a working editor again.
    ASSERT_TRUE(OpenFromTree(program, "Render States")) << program.Error();
    ASSERT_TRUE(ClickValue(program, "D3DRS_ZENABLE"));
    ASSERT_TRUE(program.WaitFor([&] { return LuMenuOpen(program); }));
    ASSERT_TRUE(program.ChoosePopupItem({"D3DZB_FALSE"}));
    EXPECT_TRUE(program.WaitFor(
        [&] { return Value(program, std::string(kStates) + "D3DRS_ZENABLE") == "0"; }));
    program.Screenshot("LuStateEditor_after_undo_of_delete");

    EXPECT_EQ("", LuCloseWithoutSaving(program));
}

QRect Rect(const QJsonValue &value)
{
    QJsonArray rect = value.toArray();
    if (rect.size() != 4)
        return QRect();
    return QRect(rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt());
}

// A preview's view as the screen shows it, read from the X server: reading it draws no frame.
QImage PreviewOnScreen(LuProgramDriver &program, const char *view)
{
    return QImage(QString::fromStdString(program.ScreenshotScreen("LuStateEditor_preview")))
        .copy(program.WidgetRect(view));
}

int LitPixels(const QImage &image)
{
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            lit += qRed(pixel) > 24 || qGreen(pixel) > 24 || qBlue(pixel) > 24;
        }
    return lit;
}

int DifferingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            count += std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                     std::abs(qBlue(p) - qBlue(q)) > 8;
        }
    return count;
}

// The editor's frame dragged by its caption to stand right of the preview's view.
bool MoveBeside(LuProgramDriver &program, const std::string &editor, const char *view)
{
    const QRect frame = Rect(program.MdiChild(editor)[QStringLiteral("rect")]);
    const QRect area = program.WidgetRect(view);
    if (!frame.isValid() || !area.isValid())
        return false;
    if (frame.left() > area.right())
        return true;
    const QPoint grip(frame.left() + 60, frame.top() + 10);
    return program.Drag(grip, grip + QPoint(area.right() + 8 - frame.left(), 0)) &&
           Rect(program.MdiChild(editor)[QStringLiteral("rect")]).left() > area.right();
}

// Cancels File > Open: the dialog's end stops the previews' frame after frame drawing in the
// program as built, as a user's day does, and the edits after it must bring their own frame.
bool CancelADialog(LuProgramDriver &program)
{
    return program.ChooseMenu({"File", "Open"}) &&
           program.WaitFor([&] { return !program.DialogTitle().empty(); }) &&
           program.PressDialogButton("Cancel") &&
           program.WaitFor([&] { return program.DialogTitle().empty(); });
}

// One state edit in the open editor beside the preview, after a dialog was cancelled: the
// state's row brought into view, the preview as the screen showed it before, then the value
// chosen from the row's menu (the mouse only) until the state node holds it. The picture
// before the edit.
QImage EditAfterADialog(LuProgramDriver &program, const char *view, const std::string &state,
                        const std::string &item, const std::string &node, const std::string &value)
{
    const QRect row = ShowRow(program, state);
    EXPECT_FALSE(row.isEmpty()) << state;
    EXPECT_TRUE(CancelADialog(program)) << program.Error();
    program.Settle(300);
    const QImage before = PreviewOnScreen(program, view);
    EXPECT_TRUE(program.ClickAt(QPoint(row.right() + 12, row.center().y())));
    EXPECT_TRUE(program.WaitFor([&] { return LuMenuOpen(program); }));
    EXPECT_TRUE(program.ChoosePopupItem({item})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return Value(program, node) == value; }))
        << program.NodeXml(node);
    return before;
}

// Both previews show a state edit, and its undo, in the frame after it, whether or not they
// are drawing frame after frame. The picture is read from the screen, so no frame is drawn for
// the test's sake.
TEST(LuStateEditorGuiTest, StateEditsReachBothPreviewsInTheNextFrame)
{
    LuProgramDriver program("Textured.luw");
    ASSERT_TRUE(program.Start()) << program.Error();

    // Direct3D: the fill mode of the pass and its undo, then the sampler's minification filter.
    const char dx9View[] = "DirectX 9.0 Preview Window";
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists(dx9View); }));
    ASSERT_TRUE(OpenFromTree(program, "Render States")) << program.Error();
    ASSERT_TRUE(MoveBeside(program, kRenderTitle, dx9View)) << program.Error();
    const QImage solid = EditAfterADialog(program, dx9View, "D3DRS_FILLMODE", "D3DFILL_WIREFRAME",
                                          std::string(kStates) + "D3DRS_FILLMODE", "2");
    ASSERT_GT(LitPixels(solid), 4000) << "the quad shows";
    EXPECT_TRUE(program.WaitFor([&] {
        return LitPixels(PreviewOnScreen(program, dx9View)) < LitPixels(solid) / 4;
    })) << "still solid: "
        << LitPixels(PreviewOnScreen(program, dx9View));
    ASSERT_TRUE(CancelADialog(program)) << program.Error();
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] {
        return LitPixels(PreviewOnScreen(program, dx9View)) > LitPixels(solid) * 3 / 4;
    })) << "the undone fill mode still shows";
    ASSERT_TRUE(OpenFromTree(program, "baseMap")) << program.Error();
    ASSERT_TRUE(program.WaitForMdiChild(kTextureTitle)) << program.Error();
    ASSERT_TRUE(MoveBeside(program, kTextureTitle, dx9View)) << program.Error();
    const QImage linear = EditAfterADialog(program, dx9View, "D3DSAMP_MINFILTER", "D3DTEXF_POINT",
                                           std::string(kSamplers) + "D3DSAMP_MINFILTER", "1");
    EXPECT_TRUE(program.WaitFor([&] {
        return DifferingPixels(PreviewOnScreen(program, dx9View), linear) > 200;
    })) << "the texture is filtered as before";

    // OpenGL: the effect made active shows its torus in the other preview; its sampler's
    // minification filter, then a render state in a block the pass gets from the tree.
    const char glView[] = "OpenGL Preview Window";
    const std::string glPass = "Textured/Textured/Textured_GLSL/Pass 0";
    const std::string glNodes = "Textured/Textured_GLSL/Pass 0/";
    ASSERT_TRUE(program.ClickItem(kTree, "Textured/Textured/Textured_HLSL")) << program.Error();
    ASSERT_TRUE(program.Key("Left"));
    ASSERT_TRUE(program.ClickItem(kTree, "Textured/Textured/Textured_GLSL")) << program.Error();
    ASSERT_TRUE(program.Key("F3"));
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists(glView); }));
    const std::string glTextureTitle = "Texture State Editor: Textured_GLSL";
    ASSERT_TRUE(OpenFromTree(program, "baseMap", glPass)) << program.Error();
    ASSERT_TRUE(program.WaitForMdiChild(glTextureTitle)) << program.Error();
    ASSERT_TRUE(MoveBeside(program, glTextureTitle, glView)) << program.Error();
    const QImage mipmapped =
        EditAfterADialog(program, glView, "GL_TEXTURE_MIN_FILTER", "GL_NEAREST",
                         glNodes + "baseMap/GL_TEXTURE_MIN_FILTER", "0");
    ASSERT_GT(LitPixels(mipmapped), 4000) << "the torus shows";
    EXPECT_TRUE(program.WaitFor([&] {
        return DifferingPixels(PreviewOnScreen(program, glView), mipmapped) > 200;
    })) << "the texture is filtered as before";
    ASSERT_TRUE(program.ClickItem(kTree, glPass, 3)) << program.Error();
    ASSERT_TRUE(program.ChoosePopupItem({"Add Render State Block"})) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.NodeExists(glNodes + "Render State"); }))
        << program.WorkspaceTree();
    const std::string glRenderTitle = "Render State Editor: Textured_GLSL";
    ASSERT_TRUE(program.DoubleClickItem(kTree, glPass + "/Render State")) << program.Error();
    ASSERT_TRUE(program.WaitForMdiChild(glRenderTitle)) << program.Error();
    ASSERT_TRUE(MoveBeside(program, glRenderTitle, glView)) << program.Error();
    const QImage drawn = EditAfterADialog(program, glView, "GL_CULL_FACE", "GL_FRONT_AND_BACK",
                                          glNodes + "Render State/GL_CULL_FACE", "4");
    ASSERT_GT(LitPixels(drawn), 4000) << "the torus shows";
    EXPECT_TRUE(program.WaitFor([&] { return LitPixels(PreviewOnScreen(program, glView)) < 100; }))
        << "the torus still shows";

    EXPECT_EQ("", LuCloseWithoutSaving(program));
}

TEST(LuStateEditorGuiTest, OpenEditorsComeBackWhereTheyStoodWhenTheWorkspaceIsOpenedAgain)
{
    QRect moved;
    std::filesystem::path folder;
    {
        LuProgramDriver program("Textured.luw");
        ASSERT_TRUE(program.Start()) << program.Error();
        program.KeepFolder();
        folder = program.Folder();
        ASSERT_TRUE(OpenFromTree(program, "Render States")) << program.Error();
        ASSERT_TRUE(program.WaitForMdiChild(kRenderTitle)) << program.Error();
        QRect before = Rect(program.MdiChild(kRenderTitle)[QStringLiteral("rect")]);
        ASSERT_FALSE(before.isEmpty());
        // The frame dragged by its caption.
        QPoint grip(before.left() + 120, before.top() + 10);
        ASSERT_TRUE(program.Drag(grip, grip + QPoint(60, 40)));
        moved = Rect(program.MdiChild(kRenderTitle)[QStringLiteral("rect")]);
        ASSERT_EQ(moved.topLeft(), before.topLeft() + QPoint(60, 40));
        ASSERT_TRUE(program.ChooseMenu({"File", "Save"})) << program.Error();
        ASSERT_TRUE(
            program.WaitFor([&] { return !program.State()[QStringLiteral("modified")].toBool(); }));
        EXPECT_EQ("", program.Close());
    }
    LuProgramOptions options;
    options.folder = folder;
    options.workspace = "Textured.luw";
    LuProgramDriver again(options);
    ASSERT_TRUE(again.Start()) << again.Error();
    ASSERT_TRUE(again.WaitForMdiChild(kRenderTitle, false)) << again.Error();
    EXPECT_EQ(std::vector<std::string>{kRenderTitle}, again.MdiTitlesBesidePreviews());
    EXPECT_EQ(Rect(again.MdiChild(kRenderTitle)[QStringLiteral("rect")]), moved);
    again.Screenshot("LuStateEditor_reopened");
    EXPECT_EQ("", again.Close());
    std::filesystem::remove_all(folder);
}

} // namespace
