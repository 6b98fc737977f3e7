// Continuous rendering in the running program, for both previews: a preview whose colour pulses
// with time (LuProgramExamples.h) keeps drawing new frames by itself, with nobody touching it,
// after each thing a user does to its window and after each dialog opened over it and
// cancelled, with a window manager and without one. Frames are counted as the view's paints and
// seen on the screen (the X server's picture): grabbing the view would draw a frame itself.
#include "LuProgramCommandTable.h"
#include "LuProgramDriver.h"
#include "LuProgramExamples.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

const char kTree[] = "@pane:1000 > CLuWorkspaceEditorTreeCtrl";

struct Preview
{
    const char *name;
    const char *view;
    const char *title;
    // What makes its effect the shown one (empty: the example opens on it).
    const char *effectRow;
};

const Preview kPreviews[] = {
    {"Direct3D", "DirectX 9.0 Preview Window", "DirectX 9.0 Preview: Textured_HLSL effect", ""},
    {"OpenGL", "OpenGL Preview Window", "OpenGL Preview: Textured_GLSL effect",
     "Textured/Textured/Textured_GLSL"},
};

QImage ScreenPicture(LuProgramDriver &program, const QRect &rect)
{
    const std::string file = program.ScreenshotScreen("LuPreviewContinuity_screen");
    return file.empty() ? QImage() : QImage(QString::fromStdString(file)).copy(rect);
}

// The pulse is in the red channel of the whole view.
int RedDifference(const QImage &a, const QImage &b)
{
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return 0;
    const QPoint centre = a.rect().center();
    return std::abs(qRed(a.pixel(centre)) - qRed(b.pixel(centre)));
}

// "" when the view draws frames by itself and its picture on the screen changes within a few
// seconds; otherwise what it does instead.
std::string Animation(LuProgramDriver &program, const Preview &preview)
{
    const QRect rect = program.WidgetRect(preview.view);
    if (rect.isEmpty())
        return "the view is not shown";
    const long long paints = program.Paints(preview.view);
    const QImage first = ScreenPicture(program, rect);
    int most = 0;
    program.WaitFor(
        [&] {
            most = std::max(most, RedDifference(ScreenPicture(program, rect), first));
            return most > 20;
        },
        5);
    program.Settle(300);
    const long long frames = program.Paints(preview.view) - paints;
    if (most > 20 && frames >= 10)
        return std::string();
    return "the picture changed by " + std::to_string(most) + " and " + std::to_string(frames) +
           " frames were drawn";
}

QJsonObject Frame(LuProgramDriver &program, const Preview &preview)
{
    return program.MdiChild(preview.title);
}

QRect FrameRect(LuProgramDriver &program, const Preview &preview)
{
    const QJsonArray rect = Frame(program, preview)[QStringLiteral("rect")].toArray();
    return rect.size() == 4
               ? QRect(rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt())
               : QRect();
}

bool Maximized(LuProgramDriver &program, const Preview &preview)
{
    return Frame(program, preview)[QStringLiteral("maximized")].toBool();
}

// What a user does to the preview's window or over it, and a check that it was done.
struct Step
{
    const char *what;
    std::function<bool(LuProgramDriver &, const Preview &)> act;
};

const Step kSteps[] = {
    {"moved by its title bar",
     [](LuProgramDriver &p, const Preview &preview) {
         const QRect before = FrameRect(p, preview);
         const QPoint grip = before.topLeft() + QPoint(before.width() / 3, 10);
         return p.Drag(grip, grip + QPoint(60, 40)) &&
                p.WaitFor([&] { return FrameRect(p, preview).topLeft() != before.topLeft(); });
     }},
    {"resized by its corner",
     [](LuProgramDriver &p, const Preview &preview) {
         const QRect before = FrameRect(p, preview);
         const QPoint corner = before.bottomRight() - QPoint(2, 2);
         return p.Drag(corner, corner + QPoint(80, 50)) &&
                p.WaitFor([&] { return FrameRect(p, preview).size() != before.size(); });
     }},
    {"maximised by a double-click on its title bar",
     [](LuProgramDriver &p, const Preview &preview) {
         const QRect frame = FrameRect(p, preview);
         return p.DoubleClickAt(frame.topLeft() + QPoint(frame.width() / 3, 10)) &&
                p.WaitFor([&] { return Maximized(p, preview); });
     }},
    {"restored",
     [](LuProgramDriver &p, const Preview &preview) {
         return p.ChooseMenu({"Window", "Cascade"}) &&
                p.WaitFor([&] { return !Maximized(p, preview); });
     }},
    {"minimised by its title bar's button and restored by a double-click on its title",
     [](LuProgramDriver &p, const Preview &preview) {
         const QRect frame = FrameRect(p, preview);
         if (!p.ClickAt(QPoint(frame.right() - 54, frame.top() + 10)) ||
             !p.WaitFor([&] { return Frame(p, preview)[QStringLiteral("minimized")].toBool(); }))
             return false;
         const QRect icon = FrameRect(p, preview);
         return p.DoubleClickAt(QPoint(icon.left() + icon.width() / 3, icon.center().y())) &&
                p.WaitFor([&] { return !Frame(p, preview)[QStringLiteral("minimized")].toBool(); });
     }},
    {"covered by the preferences sheet, which is cancelled",
     [](LuProgramDriver &p, const Preview &) {
         return p.ChooseMenu({"Edit", "Preferences..."}) && p.WaitForDialog("Preferences") &&
                p.PressDialogButton("Cancel") && p.WaitFor([&] { return p.DialogTitle().empty(); });
     }},
    {"after File > Open was cancelled",
     [](LuProgramDriver &p, const Preview &) {
         return p.ChooseMenu({"File", "Open..."}) && p.WaitForDialog("Open") &&
                p.PressDialogButton("Cancel") && p.WaitFor([&] { return p.DialogTitle().empty(); });
     }},
    {"after File > Save As was cancelled",
     [](LuProgramDriver &p, const Preview &) {
         return p.ChooseMenu({"File", "Save As..."}) && p.WaitForDialog("Save") &&
                p.PressDialogButton("Cancel") && p.WaitFor([&] { return p.DialogTitle().empty(); });
     }},
};

TEST(LuPreviewContinuityGuiTest, APulsingPreviewKeepsDrawingAfterItsWindowIsHandledAndDialogsClose)
{
    // With a window manager, which activates windows itself, and without one, where the program
    // has to.
    for (const bool windowManager : {false, true})
        for (const Preview &preview : kPreviews) {
            SCOPED_TRACE(windowManager ? "with a window manager" : "without a window manager");
            SCOPED_TRACE(preview.name);
            LuProgramOptions options;
            options.windowManager = windowManager;
            options.workspace = LuPulsingExample("Examples").filename().string();
            options.prepare = [](const fs::path &folder) {
                std::string error;
                ASSERT_TRUE(LuWritePulsingExample(folder / "Examples", &error)) << error;
            };
            LuProgramDriver program(options);
            ASSERT_TRUE(program.Start()) << program.Error();
            if (*preview.effectRow) {
                ASSERT_TRUE(program.ClickItem(kTree, preview.effectRow) && program.Key("F3"))
                    << program.Error();
            }
            ASSERT_TRUE(program.WaitForMdiChild(preview.title)) << program.Error();
            EXPECT_EQ("", Animation(program, preview)) << "when it opened";
            for (const Step &step : kSteps) {
                SCOPED_TRACE(step.what);
                ASSERT_TRUE(step.act(program, preview)) << program.Error();
                EXPECT_EQ("", Animation(program, preview));
            }
            program.ScreenshotScreen(std::string("LuPreviewContinuity_") + preview.name +
                                     (windowManager ? "_window_manager" : ""));
            EXPECT_EQ("", LuCloseProgram(program));
        }
}

} // namespace
