// The artist editor in the running program: the Environment example with its pixel shader's
// constants bound to the artist-editable colour and float, the pane opened from the View menu,
// and the colour and the float tuned from their panels with real clicks and keys.
#include "LuEditorProgramTest.h"
#include "LuPreviewDx9ProgramTest.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

const char kPane[] = "@pane:1001";

LuProgramOptions Environment(const LuBroadcastLog *log = nullptr)
{
    LuProgramOptions options;
    options.workspace = "Environment.luw";
    options.prepare = [](const std::filesystem::path &folder) {
        LuBindArtistConstants(folder);
        LuBroadcastLog::Prepare(folder);
    };
    if (log)
        options.environment.push_back({"LU_BROADCAST_LOG", log->Path()});
    return options;
}

TEST(LuArtistEditorGuiTest, ShowsTheArtistVariablesOfTheActiveEffect)
{
    LuProgramDriver program(Environment());
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(program.ChooseMenu({"View", "Artist Editor"})) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.PaneVisible(1001); }));
    EXPECT_TRUE(program.WidgetExists(std::string(kPane) + " > artistPanel_tint"));
    EXPECT_TRUE(program.WidgetExists(std::string(kPane) + " > artistPanel_fresnelPower"));
    program.Screenshot("LuArtistEditor_pane", kPane);
    program.Screenshot("LuArtistEditor_main");
    EXPECT_EQ("", program.Close());
}

TEST(LuArtistEditorGuiTest, TuningAFloatAndAColourReachesTheNodesAndTheRestOfTheProgram)
{
    LuBroadcastLog log;
    LuProgramDriver program(Environment(&log));
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(program.ChooseMenu({"View", "Artist Editor"})) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.PaneVisible(1001); }));
    const std::string effect = "Environment/Reflection_HLSL/";
    const std::string chain = "Environment.Environment.Reflection_HLSL.";

    // The float: a click into its value field, the number typed, Enter.
    const std::string floatField = std::string(kPane) + " > artistPanel_fresnelPower > QLineEdit";
    ASSERT_TRUE(program.Click(floatField)) << program.Error();
    EXPECT_NE(program.FocusPath().find(
                  "artistPanel_fresnelPower > QWidget#artistEditControl > QLineEdit"),
              std::string::npos)
        << program.FocusPath();
    program.Key("Ctrl+A");
    program.Type("5.5");
    program.Key("Return");
    EXPECT_TRUE(program.WaitFor([&] {
        return program.NodeAttribute(effect + "fresnelPower", "VALUE") == "5.500000";
    })) << program.NodeAttribute(effect + "fresnelPower", "VALUE");
    EXPECT_TRUE(program.WaitFor([&] { return log.Has(6, chain + "fresnelPower", "artist"); }))
        << log.Text();
    // Enter leaves the field for the window; the value stays.
    EXPECT_EQ("CLuArtistEditorWnd", program.FocusClass()) << program.FocusPath();
    EXPECT_TRUE(program.State()[QStringLiteral("modified")].toBool());

    // The colour: the red field of the picker set to 51 (0.2).
    const std::string red = std::string(kPane) + " > artistPanel_tint > QLineEdit{229}";
    ASSERT_TRUE(program.Click(red)) << program.Error();
    program.Key("Ctrl+A");
    program.Type("51");
    program.Key("Return");
    EXPECT_TRUE(program.WaitFor([&] {
        return program.NodeAttribute(effect + "tint", "VALUE_0") == "0.200000";
    })) << program.NodeXml(effect + "tint");
    EXPECT_TRUE(program.WaitFor([&] { return log.Has(6, chain + "tint", "artist"); }))
        << log.Text();
    // The name button's first swatch shows the new colour.
    QImage button = program.Grab(std::string(kPane) + " > artistPanel_tint > artistNameButton");
    ASSERT_FALSE(button.isNull()) << program.Error();
    QColor swatch = button.pixelColor(button.width() - 34 + 8, 10);
    EXPECT_NEAR(swatch.red(), 51, 2);
    EXPECT_NEAR(swatch.green(), 204, 2);
    EXPECT_NEAR(swatch.blue(), 153, 2);
    program.Screenshot("LuArtistEditor_tuned", kPane);

    EXPECT_EQ("", LuCloseWithoutSaving(program));
}

// The Direct3D preview draws the reflective sphere with the values tuned in the panels: the
// shader darkens the reflection by the tint where the surface faces the camera and shows it
// untinted towards the rim, with fresnelPower setting how fast. A higher power leaves less of
// the rim untinted, so the picture darkens there; a tint with less red takes red out of the
// middle of the sphere and nothing else.
TEST(LuArtistEditorGuiTest, TuningFromThePanelsRedrawsTheDirect3DPreview)
{
    LuProgramDriver program(Environment());
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists(kLuPreviewView); }))
        << "no Direct3D preview: " << program.Error();
    ASSERT_TRUE(program.ChooseMenu({"View", "Artist Editor"})) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.PaneVisible(1001); }));
    ASSERT_TRUE(program.WaitFor([&] { return LuPreviewLit(program.Grab(kLuPreviewView)) > 400; }))
        << "the preview stays empty";
    const QImage before = LuPreviewSteadyPicture(program);
    program.Screenshot("LuArtistEditor_preview_before", kLuPreviewView);
    const QPoint middle = LuPreviewLitBounds(before).center();
    ASSERT_FALSE(LuPreviewDark(before.pixel(middle))) << "the sphere is not in the middle";
    auto brightness = [](const QImage &image) {
        long long sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                QRgb p = image.pixel(x, y);
                sum += qRed(p) + qGreen(p) + qBlue(p);
            }
        return sum;
    };

    // A value typed into a panel's field as a user replaces it: click, select all, type, Enter.
    auto enter = [&](const std::string &field, const char *text) {
        return program.Click(field) && program.Key("Ctrl+A") && program.Type(text) &&
               program.Key("Return");
    };
    ASSERT_TRUE(enter(std::string(kPane) + " > artistPanel_fresnelPower > QLineEdit", "8"))
        << program.Error();
    const QImage stronger = LuPreviewChangedPicture(program, before);
    program.Screenshot("LuArtistEditor_preview_fresnel", kLuPreviewView);
    EXPECT_GT(LuPreviewDiffering(stronger, before), 50) << "the power did not reach the preview";
    EXPECT_LT(brightness(stronger), brightness(before)) << "a higher power tints more of the rim";
    // The middle faces the camera: the power hardly changes it.
    EXPECT_EQ(0, LuPreviewDiffering(stronger.copy(QRect(middle - QPoint(2, 2), QSize(5, 5))),
                                    before.copy(QRect(middle - QPoint(2, 2), QSize(5, 5))), 6));

    ASSERT_TRUE(enter(std::string(kPane) + " > artistPanel_tint > QLineEdit{229}", "51"))
        << program.Error();
    const QImage tinted = LuPreviewChangedPicture(program, stronger);
    program.Screenshot("LuArtistEditor_preview_tint", kLuPreviewView);
    // tint.r went from 0.9 to 0.2: the middle keeps its green and blue and about 2/9 of its red.
    QRgb was = stronger.pixel(middle), now = tinted.pixel(middle);
    EXPECT_NEAR(qRed(now), qRed(was) * 0.2 / 0.9, 6) << qRed(was) << " -> " << qRed(now);
    EXPECT_NEAR(qGreen(now), qGreen(was), 4);
    EXPECT_NEAR(qBlue(now), qBlue(was), 4);
    program.Screenshot("LuArtistEditor_preview_tuned_main");

    EXPECT_EQ("", LuCloseWithoutSaving(program));
}

// The artist editor's buttons, its menu items and its selection shared with the workspace tree
// (its keys are rows of the program's table of commands).
TEST(LuArtistEditorGuiTest, ButtonsMenuItemsAndSelection)
{
    LuProgramDriver program(Environment());
    ASSERT_TRUE(program.Start()) << program.Error();
    const std::string tint = std::string(kPane) + " > artistPanel_tint";
    const std::string fresnel = std::string(kPane) + " > artistPanel_fresnelPower";
    const std::string tree = "@pane:1000 > CLuWorkspaceEditorTreeCtrl";

    // View > Artist Editor shows the pane; the Window menu lists it.
    ASSERT_TRUE(program.ChooseMenu({"View", "Artist Editor"})) << program.Error();
    ASSERT_TRUE(program.WaitFor([&] { return program.PaneVisible(1001); }));
    ASSERT_TRUE(program.ChooseMenu({"Window", "Artist Editor"})) << program.Error();
    EXPECT_TRUE(program.PaneVisible(1001));

    // A click on a panel's name selects its variable in the workspace tree.
    ASSERT_TRUE(program.Click(fresnel + " > artistNameButton", QPoint(60, 8)));
    EXPECT_TRUE(program.WaitFor([&] {
        return program.CurrentItem(tree) == "Environment/Environment/Reflection_HLSL/fresnelPower";
    })) << program.CurrentItem(tree);
    // A click on the icon collapses the panel; a second one expands it again.
    QRect expanded = program.WidgetRect(tint);
    ASSERT_TRUE(program.Click(tint + " > artistNameButton", QPoint(9, 9)));
    EXPECT_TRUE(program.WaitFor([&] { return program.WidgetRect(tint).height() < 40; }))
        << program.WidgetRect(tint).height();
    program.Screenshot("LuArtistEditor_collapsed", kPane);
    ASSERT_TRUE(program.Click(tint + " > artistNameButton", QPoint(9, 9)));
    EXPECT_TRUE(
        program.WaitFor([&] { return program.WidgetRect(tint).height() == expanded.height(); }));
    // Selecting a variable in the tree marks its panel (its label drawn in the selection's
    // colour); the mark leaves the panel selected before.
    auto marked = [&](const std::string &panel) {
        QImage button = program.Grab(panel + " > artistNameButton");
        QColor label = button.pixelColor(button.width() / 2 - 10, button.height() - 3);
        return label.blue() > label.red() + 40;
    };
    // Expanding scrolled the tint panel into view: the wheel brings the first panel back.
    ASSERT_TRUE(program.Wheel(kPane, 10));
    ASSERT_TRUE(program.Click(fresnel + " > artistNameButton", QPoint(60, 8)));
    EXPECT_TRUE(program.WaitFor([&] { return marked(fresnel) && !marked(tint); }));
    ASSERT_TRUE(program.ClickItem(tree, "Environment/Environment/Reflection_HLSL/tint"));
    EXPECT_TRUE(program.WaitFor([&] { return marked(tint) && !marked(fresnel); }));
    program.Screenshot("LuArtistEditor_selected_from_tree", kPane);

    // View > Artist Editor again hides the pane.
    ASSERT_TRUE(program.ChooseMenu({"View", "Artist Editor"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return !program.PaneVisible(1001); }));
    EXPECT_EQ("", program.Close());
}

// A variable's note: its button in the panel opens the note's text, which the user edits.
TEST(LuArtistEditorGuiTest, TheNoteOfAVariableIsEditedInItsPanel)
{
    LuBroadcastLog log;
    LuProgramDriver program(Environment(&log));
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(program.ChooseMenu({"View", "Artist Editor"})) << program.Error();
    const std::string tint = std::string(kPane) + " > artistPanel_tint";
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists(tint); }));
    ASSERT_TRUE(program.Widget(tint + " > artistNotesButton")[QStringLiteral("visible")].toBool());
    EXPECT_FALSE(program.Widget(tint + " > artistNoteEdit")[QStringLiteral("visible")].toBool());

    // The notes button's icon opens the note; its text is the note's. The notes lie below the
    // colour picker: the wheel brings them into view.
    ASSERT_TRUE(program.Wheel(kPane, -20));
    ASSERT_TRUE(program.Click(tint + " > artistNotesButton", QPoint(9, 9)));
    ASSERT_TRUE(program.WaitFor([&] {
        return program.Widget(tint + " > artistNoteEdit")[QStringLiteral("visible")].toBool();
    }));
    EXPECT_EQ("warm light", program.WidgetText(tint + " > artistNoteEdit"));
    ASSERT_TRUE(program.Wheel(kPane, -20));
    program.Screenshot("LuArtistEditor_note_open", kPane);

    ASSERT_TRUE(program.Click(tint + " > artistNoteEdit"));
    program.Key("Ctrl+End");
    program.Type(" at dusk");
    const std::string note = "Environment/Reflection_HLSL/tint/Tint Note";
    EXPECT_TRUE(program.WaitFor([&] {
        return program.NodeXml(note).find("warm light at dusk") != std::string::npos;
    })) << program.NodeXml(note);
    EXPECT_TRUE(program.WaitFor([&] {
        return log.Has(6, "Environment.Environment.Reflection_HLSL.tint.Tint Note", "artist");
    })) << log.Text();
    EXPECT_EQ("", LuCloseWithoutSaving(program));
}

// An expanded panel's bottom border drags within the limits of its colour picker: dragged far up
// it stops where the picker has its smallest height, dragged down it grows with the cursor.
TEST(LuArtistEditorGuiTest, APanelsBottomBorderResizesItsEditor)
{
    LuProgramDriver program(Environment());
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(program.ChooseMenu({"View", "Artist Editor"})) << program.Error();
    const std::string tint = std::string(kPane) + " > artistPanel_tint";
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists(tint); }));
    // The bottom of the tint panel brought into view.
    ASSERT_TRUE(program.Wheel(kPane, -20));
    QRect before = program.WidgetRect(tint);
    QRect picker = program.WidgetRect(tint + " > artistEditControl");
    QRect pane = program.WidgetRect(kPane);
    ASSERT_LT(before.bottom(), pane.bottom()) << "the panel's bottom is not in view";
    QPoint grip(before.center().x(), before.bottom() - 2);
    ASSERT_TRUE(program.Drag(grip, grip + QPoint(0, -200)));
    ASSERT_TRUE(program.WaitFor([&] {
        return program.WidgetRect(tint).height() < before.height();
    })) << "the border did not move";
    QRect shrunk = program.WidgetRect(tint);
    int smallest = program.WidgetRect(tint + " > artistEditControl").height();
    EXPECT_GE(smallest, 300) << "the picker's smallest height";
    EXPECT_LT(smallest, picker.height());
    EXPECT_GT(shrunk.height(), before.height() - 200);
    // Down again: the bottom edge follows the cursor, and the picker grows by as much.
    grip = QPoint(shrunk.center().x(), shrunk.bottom() - 2);
    ASSERT_TRUE(program.Drag(grip, grip + QPoint(0, 30)));
    int grown = grip.y() + 30 - shrunk.top();
    EXPECT_TRUE(program.WaitFor([&] { return program.WidgetRect(tint).height() == grown; }))
        << program.WidgetRect(tint).height() << " instead of " << grown;
    EXPECT_EQ(program.WidgetRect(tint + " > artistEditControl").height(),
              smallest + grown - shrunk.height());
    program.Screenshot("LuArtistEditor_resized", kPane);
    EXPECT_EQ("", program.Close());
}

// The panels follow the tree: a variable deleted there loses its panel, and Undo brings both
// back; Delete with the focus on a panel deletes nothing.
TEST(LuArtistEditorGuiTest, PanelsFollowDeletionsAndUndo)
{
    LuProgramDriver program(Environment());
    ASSERT_TRUE(program.Start()) << program.Error();
    ASSERT_TRUE(program.ChooseMenu({"View", "Artist Editor"})) << program.Error();
    const std::string tint = std::string(kPane) + " > artistPanel_tint";
    const std::string tree = "@pane:1000 > CLuWorkspaceEditorTreeCtrl";
    ASSERT_TRUE(program.WaitFor([&] { return program.WidgetExists(tint); }));

    ASSERT_TRUE(program.Click(tint + " > artistNameButton", QPoint(40, 8)));
    program.Key("Delete");
    program.Settle(100);
    EXPECT_TRUE(program.IsRunning()) << program.ExitDescription();
    EXPECT_TRUE(program.NodeExists("Environment/Reflection_HLSL/tint"));

    ASSERT_TRUE(program.ClickItem(tree, "Environment/Environment/Reflection_HLSL/tint"));
    program.Key("Delete");
    ASSERT_TRUE(
        program.WaitFor([&] { return !program.NodeExists("Environment/Reflection_HLSL/tint"); }));
    EXPECT_TRUE(program.WaitFor([&] { return !program.WidgetExists(tint); }));
    ASSERT_TRUE(program.ChooseMenu({"Edit", "Undo"})) << program.Error();
    EXPECT_TRUE(program.WaitFor([&] { return program.WidgetExists(tint); }));
    program.Screenshot("LuArtistEditor_after_undo", kPane);

    EXPECT_EQ("", LuCloseWithoutSaving(program));
}

} // namespace
