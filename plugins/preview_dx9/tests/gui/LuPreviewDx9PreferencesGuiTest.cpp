// The "DirectX 9.0 Viewer" page of the preferences as a user works it: the rendering font's
// dialog confirmed unchanged leaves the preview's text as it was, its colour list colours the
// text, and a stencil clear value the depth-stencil format cannot hold is limited with a
// message, never stored or applied as typed.
#include "LuPreviewDx9ProgramTest.h"
#include "LuProgramDriver.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <string>

namespace {

const QRect kStatistics(0, 0, 260, 48);

bool OpenPage(LuProgramDriver &p)
{
    return p.ChooseMenu({"Edit", "Preferences..."}) && p.WaitForDialog("Lumora Preferences") &&
           p.ClickTab("@modal > QTabBar", "DirectX 9.0 Viewer");
}

bool CloseSheet(LuProgramDriver &p, const std::string &button)
{
    return p.PressDialogButton(button) && p.WaitFor([&] { return p.Windows().isEmpty(); });
}

bool FontDialogOpen(LuProgramDriver &p)
{
    for (const QJsonValue &window : p.Windows())
        if (window.toObject()[QStringLiteral("title")].toString() == QStringLiteral("Font"))
            return true;
    return false;
}

// Clicks a button of the font dialog, which opens over the preferences sheet.
bool PressFontDialogButton(LuProgramDriver &p, const QString &text)
{
    for (const QJsonValue &window : p.Windows()) {
        if (window.toObject()[QStringLiteral("title")].toString() != QStringLiteral("Font"))
            continue;
        for (const QJsonValue &button : window.toObject()[QStringLiteral("buttons")].toArray()) {
            if (button[QStringLiteral("text")].toString().remove(QLatin1Char('&')) != text)
                continue;
            const QJsonArray r = button[QStringLiteral("rect")].toArray();
            return r.size() == 4 &&
                   p.ClickAt(
                       QPoint(r[0].toInt() + r[2].toInt() / 2, r[1].toInt() + r[3].toInt() / 2)) &&
                   p.WaitFor([&] { return !FontDialogOpen(p); });
        }
    }
    return false;
}

// Opens the page's font dialog; its colour list is then "@modal > Color".
bool OpenFontDialog(LuProgramDriver &p)
{
    return OpenPage(p) && p.Click("@modal > 1007") && p.WaitFor([&] { return FontDialogOpen(p); });
}

// The statistics corner as the screen shows it.
QImage Corner(LuProgramDriver &p, const std::string &name)
{
    const QImage screen(QString::fromStdString(p.ScreenshotScreen(name)));
    return screen.copy(p.WidgetRect(kLuPreviewView).topLeft().x(),
                       p.WidgetRect(kLuPreviewView).topLeft().y(), kStatistics.width(),
                       kStatistics.height());
}

// The smallest rectangle of the text pixels of one colour (red or green as the font colour).
QRect TextBounds(const QImage &image, bool green)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            const int main = green ? qGreen(c) : qRed(c);
            const int other = green ? std::max(qRed(c), qBlue(c)) : std::max(qGreen(c), qBlue(c));
            if (main > 120 && other < main / 2)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

TEST(LuPreviewDx9PreferencesGuiTest, TheFontKeepsItsSizeTakesItsColourAndStencilValuesFit)
{
    LuProgramDriver p("Textured.luw");
    ASSERT_TRUE(p.Start()) << p.Error();
    ASSERT_TRUE(p.WaitFor([&] { return LuPreviewOpen(p); }));
    // The statistics in the rendering font's colour (red unless chosen otherwise).
    ASSERT_TRUE(p.Click(kLuPreviewView, QPoint(5, 5)) && p.Key("s"));
    QRect before;
    ASSERT_TRUE(p.WaitFor([&] {
        before = TextBounds(Corner(p, "LuPreviewDx9_font_before"), false);
        return before.height() > 10;
    }));

    // The font dialog confirmed as it opened changes nothing.
    ASSERT_TRUE(OpenFontDialog(p)) << p.Error();
    p.ScreenshotScreen("LuPreviewDx9_font_dialog");
    EXPECT_EQ("Red", p.WidgetText("@modal > Color"));
    ASSERT_TRUE(PressFontDialogButton(p, QStringLiteral("OK"))) << p.Error();
    ASSERT_TRUE(CloseSheet(p, "OK")) << p.Error();
    p.Settle(300);
    QRect after;
    ASSERT_TRUE(p.WaitFor([&] {
        after = TextBounds(Corner(p, "LuPreviewDx9_font_after"), false);
        return after.height() > 0;
    }));
    EXPECT_EQ(before.height(), after.height()) << "the text's size changed";
    EXPECT_NEAR(before.width(), after.width(), 3);

    // Lime from the colour list: the text turns green.
    ASSERT_TRUE(OpenFontDialog(p)) << p.Error();
    ASSERT_TRUE(p.Click("@modal > Color") && p.Key("Escape") && p.Key("Home"));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(p.Key("Down"));
    EXPECT_EQ("Lime", p.WidgetText("@modal > Color"));
    ASSERT_TRUE(PressFontDialogButton(p, QStringLiteral("OK"))) << p.Error();
    ASSERT_TRUE(CloseSheet(p, "OK")) << p.Error();
    QRect green;
    EXPECT_TRUE(p.WaitFor([&] {
        green = TextBounds(Corner(p, "LuPreviewDx9_font_lime"), true);
        return green.height() == before.height();
    })) << "no green text of the same size";
    EXPECT_TRUE(TextBounds(Corner(p, "LuPreviewDx9_font_lime"), false).isEmpty())
        << "red text is left";

    // 999 in the stencil value, for the 8 stencil bits of D24S8: limited to 255, with a
    // message; 255 is what the preview is given and what the page shows again.
    ASSERT_TRUE(OpenPage(p)) << p.Error();
    ASSERT_EQ("D3DFMT_D24S8", p.WidgetText("@modal > 1005"));
    ASSERT_TRUE(p.Click("@modal > 1011") && p.Key("Ctrl+a") && p.Type("999") && p.Key("Tab"));
    ASSERT_TRUE(p.WaitForDialog("999")) << p.Error();
    const std::string message = p.DialogText();
    EXPECT_NE(std::string::npos, message.find("0 to 255")) << message;
    EXPECT_NE(std::string::npos, message.find("255 is used instead")) << message;
    ASSERT_TRUE(p.PressDialogButton("OK"));
    EXPECT_TRUE(p.WaitFor([&] { return p.WidgetText("@modal > 1011") == "255"; }))
        << p.WidgetText("@modal > 1011");
    ASSERT_TRUE(CloseSheet(p, "OK")) << p.Error();
    const std::string output = p.OutputText();
    EXPECT_NE(std::string::npos, output.find("stencil clear value to 255")) << output;
    EXPECT_EQ(std::string::npos, output.find("999")) << output;
    ASSERT_TRUE(OpenPage(p)) << p.Error();
    EXPECT_EQ("255", p.WidgetText("@modal > 1011"));
    ASSERT_TRUE(CloseSheet(p, "Cancel")) << p.Error();
    EXPECT_EQ("", p.Close());
}

} // namespace
