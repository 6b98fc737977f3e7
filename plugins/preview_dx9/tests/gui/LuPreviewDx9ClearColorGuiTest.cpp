// The preview's "DirectX Preview Clear Color" window has no buttons: Escape closes it, and the
// colour chosen in it stays the preview's clear colour.
#include "LuPreviewDx9ProgramTest.h"
#include "LuProgramDriver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <string>

namespace {

bool PickerOpen(LuProgramDriver &p)
{
    for (const QJsonValue &window : p.Windows())
        if (window.toObject()[QStringLiteral("title")].toString() ==
            QStringLiteral("DirectX Preview Clear Color"))
            return true;
    return false;
}

// Samples near the view's corner, where the background rather than the cube shows. The bounds
// leave room for small colour differences: (255, 0, 0) passes, while a red of exactly 230 fails.
bool RedCorner(LuProgramDriver &p)
{
    const QRgb corner = p.Grab(kLuPreviewView).pixel(3, 3);
    return qRed(corner) > 230 && qGreen(corner) < 25 && qBlue(corner) < 25;
}

TEST(LuPreviewDx9ClearColorGuiTest, EscapeClosesThePickerAndTheColourStays)
{
    LuProgramDriver p("Textured.luw");
    ASSERT_TRUE(p.Start()) << p.Error();
    ASSERT_TRUE(p.WaitFor([&] { return LuPreviewOpen(p); }));
    ASSERT_TRUE(p.RightClick(kLuPreviewView, QPoint(20, 20)) && p.ChoosePopupItem({"Clear Color"}))
        << p.Error();
    ASSERT_TRUE(p.WaitFor([&] { return PickerOpen(p); }));
    const std::string red = std::string(kLuPreviewView) + " > QLineEdit";
    // Ctrl+a selects the old number so that 255 replaces it. Only this one field is edited, so
    // RedCorner also relies on green and blue starting below 25.
    ASSERT_TRUE(p.Click(red) && p.Key("Ctrl+a") && p.Type("255") && p.Key("Return"));
    ASSERT_TRUE(p.WaitFor([&] { return RedCorner(p); }));
    ASSERT_TRUE(p.Key("Escape"));
    EXPECT_TRUE(p.WaitFor([&] { return !PickerOpen(p); })) << "Escape left the window open";
    // The corner was already red before Escape, so polling would succeed at once; the pause gives
    // a reverted colour time to show.
    p.Settle(200);
    EXPECT_TRUE(RedCorner(p)) << "the colour chosen went with the window";
    p.ScreenshotScreen("LuPreviewDx9_clear_color_escaped");
    EXPECT_EQ("", p.Close());
}

} // namespace
