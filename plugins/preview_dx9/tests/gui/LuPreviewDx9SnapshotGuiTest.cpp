// The snapshot key (I) with every back-buffer format the preferences page offers: the user
// chooses the format on the "DirectX 9.0 Viewer" page, presses I in the preview, and the bitmap
// written beside the workspace holds the picture the preview shows.
#include "LuPreviewDx9ProgramTest.h"
#include "LuProgramDriver.h"

#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <string>

namespace {

const char kBackBufferList[] = "@modal > 1010";

// Chooses the entry of the page's back-buffer list with the keyboard (Home, then Down), as a
// user does, and closes the sheet with OK.
bool ChooseBackBuffer(LuProgramDriver &p, int entry)
{
    if (!p.ChooseMenu({"Edit", "Preferences..."}) || !p.WaitForDialog("Lumora Preferences") ||
        !p.ClickTab("@modal > QTabBar", "DirectX 9.0 Viewer") || !p.Click(kBackBufferList) ||
        !p.Key("Escape") || !p.Key("Home"))
        return false;
    for (int i = 0; i < entry; ++i)
        if (!p.Key("Down"))
            return false;
    return p.PressDialogButton("OK") && p.WaitFor([&] { return p.Windows().isEmpty(); });
}

// The bitmap the last successful snapshot wrote, as the Output pane names it.
std::string LastSnapshot(LuProgramDriver &p)
{
    const QString output = QString::fromStdString(p.OutputText());
    QRegularExpressionMatchIterator it =
        QRegularExpression(
            QStringLiteral("Successfully written contents of the preview window "
                           "for effect 'Textured_HLSL' into a bitmap named '([^']*)'"))
            .globalMatch(output);
    std::string file;
    while (it.hasNext())
        file = it.next().captured(1).toStdString();
    return file;
}

TEST(LuPreviewDx9SnapshotGuiTest, TheBitmapHoldsThePictureInEveryBackBufferFormat)
{
    LuProgramDriver p("Textured.luw");
    ASSERT_TRUE(p.Start()) << p.Error();
    ASSERT_TRUE(p.WaitFor([&] { return LuPreviewOpen(p); }));
    // The page's entries in order, and how the Output pane names the format the device took.
    const struct
    {
        const char *format, *selected;
    } formats[] = {{"D3DFMT_A8R8G8B8", "with alpha, using 8 bits per channel, as"},
                   {"D3DFMT_X8R8G8B8", "8 bits are reserved for each color, as"},
                   {"D3DFMT_R5G6B5", "5 bits for red, 6 bits for green, and 5 bits for blue, as"},
                   {"D3DFMT_X1R5G5B5", "5 bits are reserved for each color, as"},
                   {"D3DFMT_A1R5G5B5", "1 bit is reserved for alpha, as"},
                   {"D3DFMT_A2R10G10B10", "10 bits each for red, green, and blue, and 2 bits for "
                                          "alpha, as"}};
    auto lastSelected = [&] {
        const std::string output = p.OutputText();
        const size_t end = output.rfind(" back buffer format.");
        const size_t start = output.rfind("Selected ", end);
        return end == std::string::npos || start == std::string::npos
                   ? std::string()
                   : output.substr(start, end - start);
    };
    std::string previous;
    for (int entry = 0; entry < 6; ++entry) {
        const char *format = formats[entry].format;
        SCOPED_TRACE(format);
        ASSERT_TRUE(ChooseBackBuffer(p, entry)) << p.Error();
        ASSERT_TRUE(p.WaitFor([&] {
            return lastSelected().find(formats[entry].selected) != std::string::npos;
        })) << lastSelected();
        ASSERT_GT(LuPreviewLit(LuPreviewSteadyPicture(p)), 400) << "the cube is drawn";
        // The picture as the screen shows it (a grab of the widget would blend the back
        // buffer's alpha with the window behind it, which the screen does not).
        const QImage screen(QString::fromStdString(
            p.ScreenshotScreen(std::string("LuPreviewDx9_snapshot_screen_") + format)));
        const QImage shown = screen.copy(p.WidgetRect(kLuPreviewView));
        ASSERT_TRUE(p.Click(kLuPreviewView, QPoint(5, 5)) && p.Key("i"));
        std::string file;
        ASSERT_TRUE(p.WaitFor([&] { return (file = LastSnapshot(p)) != previous; }))
            << p.OutputText();
        previous = file;
        const QImage written(QString::fromStdString(file));
        ASSERT_FALSE(written.isNull()) << file;
        ASSERT_EQ(shown.size(), written.size());
        written.save(QString::fromStdString(
            (LuScreenshotDirectory() / (std::string("LuPreviewDx9_snapshot_") + format + ".png"))
                .string()));
        EXPECT_EQ("", LuCompareImages(written.convertToFormat(QImage::Format_RGB32),
                                      shown.convertToFormat(QImage::Format_RGB32), QRect(), 8));
    }
    EXPECT_EQ("", p.Close());
}

} // namespace
