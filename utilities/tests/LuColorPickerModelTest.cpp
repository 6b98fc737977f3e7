/*
 * Exercises the colour picker's model without a window, from layout and packed colours to sliders,
 * text fields and the painted wheel. The model edits the fixture's float array in place, so a test
 * sets a colour, performs an action and reads the array or a getter. Wheel tests call Layout
 * first, because the centre and radius come from the client size. Painting, picking and marker
 * placement are also checked against one another, since they must agree on which colour belongs to
 * which pixel.
 */
#include "LuColorPickerModel.h"

#include "LuColorConvert.h"
#include "LuColorRaster.h"
#include "LuUnicode.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The three channels are equal, so checking any one of them against 0xC0 recognises the background
// here.
constexpr uint32_t kBackground = 0x00C0C0C0 & 0x00FFFFFF;

struct Rgb
{
    int r, g, b;
};

Rgb PixelAt(const QImage &image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
}

// A picker editing its own colour array, laid out for a client size.
class LuColorPickerModelTest : public ::testing::Test
{
protected:
    void Layout(int width, int height) { model.Resize(width, height); }
    void SetColor(float r, float g, float b, float a = 1.0f)
    {
        const float c[4] = {r, g, b, a};
        // The array ends with this call, so the model has to copy the values into its target.
        model.SetColor(c);
    }
    int Cx() const { return model.GetLayout().centerX; }
    int Cy() const { return model.GetLayout().centerY; }
    int Radius() const { return model.GetLayout().radius; }

    // Declared before the model, so the floats are initialised by the time the model receives
    // their address.
    float color[4] = {0, 0, 0, 0};
    LuColorPickerModel model{color};
};

TEST_F(LuColorPickerModelTest, LayoutFollowsTheClientSize)
{
    struct Case
    {
        int width, height, radius, centerX, centerY;
    };
    // In these rows centerX is (width - 15) / 2 cut to a whole number and centerY is 1.1 times the
    // radius: a width of 300 gives 142 and a radius of 80 gives 88. The last row is limited by its
    // height, as the narrower 275 by 350 window has a larger radius.
    const Case cases[] = {
        {275, 350, 100, 130, 110}, // the window's initial size
        {100, 100, 50, 42, 55},    // too small: the radius keeps its minimum
        {800, 900, 200, 392, 220}, // too large: the radius keeps its maximum
        {515, 700, 200, 250, 220}, {300, 300, 80, 142, 88},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const LuColorPickerLayout layout = LuColorPickerModel::ComputeLayout(c.width, c.height);
        EXPECT_EQ(layout.radius, c.radius);
        EXPECT_EQ(layout.centerX, c.centerX);
        EXPECT_EQ(layout.centerY, c.centerY);
    }

    const LuColorPickerLayout l = LuColorPickerModel::ComputeLayout(275, 350);
    // Rows start at 110 + 110 = 220 and are 25 pixels apart; H, S, V share R, G, B's rows.
    EXPECT_EQ(l.field[LU_COLOR_PART_RED].y, 220);
    // Alpha is the fourth row, 220 + 3 * 25, and the mode box follows one row below at 320.
    EXPECT_EQ(l.field[LU_COLOR_PART_ALPHA].y, 295);
    EXPECT_EQ(l.field[LU_COLOR_PART_SATURATION].y, 245);
    EXPECT_EQ(l.label[LU_COLOR_PART_GREEN].x, 10);
    // Labels sit 3 pixels below the top of their row, 245 + 3.
    EXPECT_EQ(l.label[LU_COLOR_PART_GREEN].y, 248);
    EXPECT_EQ(l.field[LU_COLOR_PART_BLUE].x, 30);
    EXPECT_EQ(l.slider[LU_COLOR_PART_BLUE].x, 65);
    // The slider ends at 65 + 165 = 230, level with the wheel's right corner at 130 + 100; the
    // brightness slider starts 5 pixels further right.
    EXPECT_EQ(l.slider[LU_COLOR_PART_BLUE].width, 165);
    EXPECT_EQ(l.modeBox.x, 30);
    EXPECT_EQ(l.modeBox.y, 320);
    const LuColorRect &bright = l.slider[LU_COLOR_PART_BRIGHTNESS];
    EXPECT_EQ(bright.x, 235);
    EXPECT_EQ(bright.y, 20);
    EXPECT_EQ(bright.width, 20);
    EXPECT_EQ(bright.height, 180);
    // Reaching the wheel's corner would take 392 + 200 - 65 = 527 pixels, so 200 is an upper
    // limit.
    EXPECT_EQ(LuColorPickerModel::ComputeLayout(800, 900).slider[LU_COLOR_PART_RED].width, 200);
}

TEST_F(LuColorPickerModelTest, PackedColourBothWays)
{
    // Red is the lowest byte, then green, blue and alpha, so 0xFF in the third byte is pure blue
    // and 0x80 on top is an alpha of 128 / 255.
    model.SetPacked(0x80FF0000u);
    EXPECT_EQ(color[0], 0.0f);
    EXPECT_EQ(color[1], 0.0f);
    EXPECT_EQ(color[2], 1.0f);
    EXPECT_FLOAT_EQ(color[3], 128.0f / 255.0f);
    EXPECT_EQ(model.GetPacked(), 0x80FF0000u);
    // The model keeps hue as a fraction of a full turn, unlike the conversion functions, which use
    // degrees.
    EXPECT_NEAR(model.GetHue(), 240.0f / 360.0f, 1e-6f);

    // Dividing a byte by 255 and packing it again must give the same byte, even where the float
    // falls slightly below the exact fraction.
    for (uint32_t packed : {0u, 0xFFFFFFFFu, 0x12345678u, 0x00FF7F01u}) {
        model.SetPacked(packed);
        EXPECT_EQ(model.GetPacked(), packed) << std::hex << packed;
    }
    // Channels outside 0 ... 1 (set by a caller) pack as the nearest byte, not as overflow.
    SetColor(2.0f, -1.0f, 0.5f, 1.0f);
    // Red 2.0 is limited to 0xFF, green -1.0 to 0, and blue 0.5 gives 127.5, which packs as 0x7F.
    EXPECT_EQ(model.GetPacked(), 0xFF7F00FFu);
}

TEST_F(LuColorPickerModelTest, SlidersChangeTheColour)
{
    struct Case
    {
        const char *name;
        float start[4];
        LuColorPickerPart part;
        float position;
        float expected[4];
    };
    // The first row is hue 30 at full saturation and value, so halving the value halves the
    // channels. Hue 1/3 is 120 degrees, which is green. Saturation 0 at value 1 gives white,
    // because the value is kept.
    const Case cases[] = {
        {"brightness halves", {1, 0.5f, 0, 1}, LU_COLOR_PART_BRIGHTNESS, 0.5f, {0.5f, 0.25f, 0, 1}},
        {"brightness lifts black to grey",
         {0, 0, 0, 1},
         LU_COLOR_PART_BRIGHTNESS,
         0.4f,
         {0.4f, 0.4f, 0.4f, 1}},
        {"red", {0.2f, 0.3f, 0.4f, 1}, LU_COLOR_PART_RED, 0.9f, {0.9f, 0.3f, 0.4f, 1}},
        {"blue", {0.2f, 0.3f, 0.4f, 1}, LU_COLOR_PART_BLUE, 0.0f, {0.2f, 0.3f, 0, 1}},
        {"alpha", {0.2f, 0.3f, 0.4f, 1}, LU_COLOR_PART_ALPHA, 0.25f, {0.2f, 0.3f, 0.4f, 0.25f}},
        {"hue to green", {1, 0, 0, 1}, LU_COLOR_PART_HUE, 1.0f / 3.0f, {0, 1, 0, 1}},
        {"saturation to grey", {1, 0.5f, 0, 1}, LU_COLOR_PART_SATURATION, 0.0f, {1, 1, 1, 1}},
        {"value", {1, 0.5f, 0, 1}, LU_COLOR_PART_VALUE, 0.5f, {0.5f, 0.25f, 0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Setting all four channels again keeps a case from depending on the one before it.
        model.SetColor(c.start);
        model.SliderMoved(c.part, c.position);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(color[i], c.expected[i], 1e-5f) << i;
    }
    // The brightness slider sets the value and keeps the hue of a grey it lifts.
    SetColor(1, 0, 0);
    model.SliderMoved(LU_COLOR_PART_BRIGHTNESS, 0.0f);
    EXPECT_EQ(model.GetValue(), 0.0f);
    // At black the bright end of the slider is white, in line with black being lifted to grey
    // above.
    EXPECT_EQ(model.GetSliderView(LU_COLOR_PART_BRIGHTNESS).colors.back(), 0xFFFFFFu);
}

TEST_F(LuColorPickerModelTest, FieldsAreLimitedToTheirRange)
{
    struct Case
    {
        LuColorPickerPart part;
        const char16_t *text;
        int channel;           // which of the four floats to check, or -1
        float expected;        // its value
        const char16_t *shown; // the field's text afterwards
    };
    // R, G, B and alpha are typed as bytes up to 255, H, S and V as fractions up to 1. Text that
    // does not start with a number, such as "x7" or an empty field, counts as 0. Hue "99." is
    // limited to 1, which is red again, so the red channel equals the value of 0.5.
    const Case cases[] = {
        {LU_COLOR_PART_RED, u"999", 0, 1.0f, u"255"},
        {LU_COLOR_PART_RED, u"256", 0, 1.0f, u"255"},
        {LU_COLOR_PART_GREEN, u"128", 1, 128.0f / 255.0f, u"128"},
        {LU_COLOR_PART_BLUE, u"", 2, 0.0f, u"0"},
        {LU_COLOR_PART_BLUE, u"x7", 2, 0.0f, u"0"},
        {LU_COLOR_PART_ALPHA, u"300", 3, 1.0f, u"255"},
        {LU_COLOR_PART_ALPHA, u"0", 3, 0.0f, u"0"},
        {LU_COLOR_PART_VALUE, u"5", -1, 0.0f, u"1.000000"},
        {LU_COLOR_PART_SATURATION, u"2.5", -1, 0.0f, u"1.000000"},
        {LU_COLOR_PART_SATURATION, u".25", -1, 0.0f, u"0.250000"},
        {LU_COLOR_PART_HUE, u"99.", 0, 0.5f, u"1.000000"}, // a full turn: red
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.part << " " << LuUtf16ToUtf8(c.text));
        SetColor(0.5f, 0.2f, 0.1f, 0.5f);
        model.FieldCommitted(c.part, c.text);
        // Rows with channel -1 check just the shown text and the range test below.
        if (c.channel >= 0) {
            EXPECT_FLOAT_EQ(color[c.channel], c.expected);
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_GE(color[i], 0.0f) << i;
            EXPECT_LE(color[i], 1.0f) << i;
        }
        // The field has to show the limited value, not the text that was typed.
        EXPECT_EQ(model.GetFieldText(c.part), std::u16string(c.shown));
    }
    // A saturation of 1 typed into the field gives a fully saturated colour at the value.
    SetColor(0.5f, 0.25f, 0.25f);
    // The start colour has hue 0, saturation 0.5 and value 0.5; raising the saturation to 1 takes
    // green and blue to 0 and leaves red alone.
    model.FieldCommitted(LU_COLOR_PART_SATURATION, u"1");
    EXPECT_NEAR(color[0], 0.5f, 1e-6f);
    EXPECT_NEAR(color[1], 0.0f, 1e-6f);
    EXPECT_NEAR(color[2], 0.0f, 1e-6f);
}

TEST_F(LuColorPickerModelTest, FieldTextsShowBytesAndFractions)
{
    SetColor(1.0f, 0.5f, 0.0f, 0.25f);
    EXPECT_EQ(model.GetFieldText(LU_COLOR_PART_RED), u"255");
    // 0.5 * 255 is 127.5 and 0.25 * 255 is 63.75: byte fields cut the fraction instead of
    // rounding, giving 127 and 63.
    EXPECT_EQ(model.GetFieldText(LU_COLOR_PART_GREEN), u"127");
    EXPECT_EQ(model.GetFieldText(LU_COLOR_PART_BLUE), u"0");
    EXPECT_EQ(model.GetFieldText(LU_COLOR_PART_ALPHA), u"63");
    // Orange has a hue of 30 degrees, and 30 / 360 is shown with six decimals.
    EXPECT_EQ(model.GetFieldText(LU_COLOR_PART_HUE), u"0.083333");
    EXPECT_EQ(model.GetFieldText(LU_COLOR_PART_SATURATION), u"1.000000");
    EXPECT_EQ(model.GetFieldText(LU_COLOR_PART_VALUE), u"1.000000");
}

TEST_F(LuColorPickerModelTest, SliderViewsFollowTheColour)
{
    SetColor(0.5f, 0.25f, 0.0f, 0.75f);
    const LuColorSliderView red = model.GetSliderView(LU_COLOR_PART_RED);
    EXPECT_FLOAT_EQ(red.position, 0.5f);
    // The gradient shows what the slider would do: red runs from 0 to 255 while green stays at 63
    // and blue at 0.
    EXPECT_EQ(red.colors, (std::vector<uint32_t>{LuColorRef(0, 63, 0), LuColorRef(255, 63, 0)}));
    const LuColorSliderView alpha = model.GetSliderView(LU_COLOR_PART_ALPHA);
    EXPECT_FLOAT_EQ(alpha.position, 0.75f);
    // Alpha fades from white to the colour itself.
    EXPECT_EQ(alpha.colors, (std::vector<uint32_t>{0xFFFFFF, LuColorRef(127, 63, 0)}));
    const LuColorSliderView hue = model.GetSliderView(LU_COLOR_PART_HUE);
    // Seven stops lie 60 degrees apart, so stop 2 is green and the last one closes the circle on
    // the first. They are drawn at the colour's own value, hence 127 and not 255.
    ASSERT_EQ(hue.colors.size(), 7u);
    EXPECT_EQ(hue.colors[0], LuColorRef(127, 0, 0));
    EXPECT_EQ(hue.colors[2], LuColorRef(0, 127, 0));
    EXPECT_EQ(hue.colors[6], hue.colors[0]);
    const LuColorSliderView bright = model.GetSliderView(LU_COLOR_PART_BRIGHTNESS);
    EXPECT_FLOAT_EQ(bright.position, 0.5f);
    // The bright end is the colour raised to value 1: 0.5, 0.25, 0 becomes 1, 0.5, 0.
    EXPECT_EQ(bright.colors, (std::vector<uint32_t>{0x000000, LuColorRef(255, 127, 0)}));
}

TEST_F(LuColorPickerModelTest, WheelPixelsAtCentreAndCorners)
{
    Layout(275, 350);
    SetColor(0.8f, 0.4f, 0.2f);
    const QImage image = model.Render(kBackground);
    // The picture covers the whole client area, so the layout's coordinates index it directly.
    ASSERT_EQ(image.size(), QSize(275, 350));
    const int v = 204; // 0.8 * 255
    const int r = Radius();
    // The centre pixel is the grey at the colour's brightness (the marker sits elsewhere).
    const Rgb centre = PixelAt(image, Cx(), Cy());
    EXPECT_EQ(centre.r, v);
    EXPECT_EQ(centre.g, v);
    EXPECT_EQ(centre.b, v);
    // Corners red, yellow, green, cyan, blue, magenta counter-clockwise from the right, each
    // sampled one pixel inside along its ray.
    const Rgb corners[6] = {{v, 0, 0}, {v, v, 0}, {0, v, 0}, {0, v, v}, {0, 0, v}, {v, 0, v}};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const double angle = k * 60.0 * M_PI / 180.0;
        const int x = Cx() + static_cast<int>(std::lround((r - 1) * std::cos(angle)));
        // Image rows grow downwards, so the sine is subtracted to go counter-clockwise.
        const int y = Cy() - static_cast<int>(std::lround((r - 1) * std::sin(angle)));
        const Rgb p = PixelAt(image, x, y);
        // One pixel inside a radius of 100 shifts a channel by about 204 / 100 = 2 levels;
        // rounding to whole pixels accounts for the rest of the tolerance.
        EXPECT_NEAR(p.r, corners[k].r, 4);
        EXPECT_NEAR(p.g, corners[k].g, 4);
        EXPECT_NEAR(p.b, corners[k].b, 4);
    }
    // The pixels whose centres are the left and right corners show them exactly.
    const Rgb right = PixelAt(image, Cx() + r, Cy());
    EXPECT_EQ(right.r, v);
    EXPECT_EQ(right.g, 0);
    EXPECT_EQ(right.b, 0);
    const Rgb left = PixelAt(image, Cx() - r, Cy());
    EXPECT_EQ(left.r, 0);
    EXPECT_EQ(left.g, v);
    EXPECT_EQ(left.b, v);
    // Outside the hexagon: the background.
    const Rgb outside = PixelAt(image, Cx() + r + 2, Cy());
    EXPECT_EQ(outside.r, 0xC0);
    // The flat edge lies 86.6 pixels above the centre and this pixel 95, so it is within the
    // radius but outside the hexagon.
    const Rgb above = PixelAt(image, Cx(), Cy() - r + 5); // above the flat top edge at 0.866 r
    EXPECT_EQ(above.g, 0xC0);
}

TEST_F(LuColorPickerModelTest, EveryWheelPixelShowsTheColourAClickThereWouldPick)
{
    Layout(275, 350);
    SetColor(0.6f, 0.3f, 0.9f);
    const int v = 229; // 0.9 * 255 cut
    QImage image(275, 350, QImage::Format_RGB32);
    image.fill(Qt::black);
    // Painting just the hexagon keeps the marker from covering pixels that are compared.
    model.PaintHexagon(image);
    int checked = 0;
    for (int y = Cy() - Radius(); y <= Cy() + Radius(); ++y) {
        for (int x = Cx() - Radius(); x <= Cx() + Radius(); ++x) {
            const double dx = x - Cx(), dy = Cy() - y;
            // The largest of the three projections onto the edge normals tells how far out a pixel
            // lies; at the edges it equals 0.8660254 times the radius, half the square root of 3.
            const double hexDistance = std::max({std::fabs(0.8660254 * dx + dy / 2), std::fabs(dy),
                                                 std::fabs(dy / 2 - 0.8660254 * dx)});
            if (hexDistance > 0.8660254 * Radius() - 1.0)
                continue; // edge pixels may belong to the background
            float r = 0, g = 0, b = 0;
            model.ColorAt(x, y, r, g, b);
            const Rgb p = PixelAt(image, x, y);
            // ColorAt gives the colour at full brightness, so it is scaled by v first. One level
            // of tolerance covers the cut to bytes.
            ASSERT_NEAR(p.r, r * v, 1.0) << x << "," << y;
            ASSERT_NEAR(p.g, g * v, 1.0) << x << "," << y;
            ASSERT_NEAR(p.b, b * v, 1.0) << x << "," << y;
            ++checked;
        }
    }
    // Guards against a loop that skips nearly everything: a hexagon of radius 100 covers about
    // 25,980 pixels.
    EXPECT_GT(checked, 20000);
}

TEST_F(LuColorPickerModelTest, PickingKeepsBrightnessAndAlpha)
{
    Layout(275, 350);
    struct Case
    {
        const char *name;
        float start[4];
        int dx, dy; // click offset from the centre, y downwards
        float expected[4];
    };
    // A click 99 pixels below the centre points at 270 degrees, halfway from blue to magenta: 0.5,
    // 0, 1 at brightness 0.5 gives 0.25, 0, 0.5. The offset 75, -43 is the middle of the edge
    // between the red and yellow corners, so its hue is 30.
    const Case cases[] = {
        {"centre gives grey", {0.6f, 0.2f, 0.1f, 0.5f}, 0, 0, {0.6f, 0.6f, 0.6f, 0.5f}},
        {"red corner", {0.1f, 0.3f, 0.7f, 1}, 100, 0, {0.7f, 0, 0, 1}},
        {"cyan corner", {1, 1, 1, 0.2f}, -100, 0, {0, 1, 1, 0.2f}},
        {"black stays black", {0, 0, 0, 1}, 60, -30, {0, 0, 0, 1}},
        {"beyond the edge is saturated", {0.5f, 0.5f, 0.5f, 1}, 0, 99, {0.25f, 0, 0.5f, 1}},
        {"between red and yellow", {1, 1, 1, 1}, 75, -43, {1, 0.5f, 0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model.SetColor(c.start);
        // The click at 99 is past the flat edge at 86.6 and must still count as on the wheel.
        ASSERT_TRUE(model.WheelContains(Cx() + c.dx, Cy() + c.dy));
        model.PickAt(Cx() + c.dx, Cy() + c.dy);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(color[i], c.expected[i], 0.01f) << i;
    }
    EXPECT_FALSE(model.WheelContains(Cx() + 101, Cy()));
    EXPECT_FALSE(model.WheelContains(Cx() - 101, Cy()));
    EXPECT_FALSE(model.WheelContains(Cx(), Cy() - 101));
}

TEST_F(LuColorPickerModelTest, ColourAndWheelPositionRoundTrip)
{
    // At the largest radius the hue of a point must follow the painted gradient, not the angle:
    // taking the angle as the hue would put the marker up to four pixels away from the click.
    Layout(515, 700);
    ASSERT_EQ(Radius(), 200);
    for (int dy = -170; dy <= 170; dy += 17) {
        for (int dx = -195; dx <= 195; dx += 13) {
            // White restores full brightness and removes the colour left by the previous pick.
            SetColor(1, 1, 1);
            const int x = Cx() + dx, y = Cy() + dy;
            // dy points downwards here, but the hexagon is symmetric, so the distance is the same.
            const double hexDistance =
                std::max({std::fabs(0.8660254 * dx - dy / 2.0), std::fabs(double(dy)),
                          std::fabs(-dy / 2.0 - 0.8660254 * dx)});
            if (hexDistance > 0.8660254 * Radius())
                continue;
            model.PickAt(x, y);
            int mx = 0, my = 0;
            model.MarkerPosition(mx, my);
            // Two pixels leave room for rounding, yet are tight enough to expose the four-pixel
            // error described above.
            ASSERT_LE(std::abs(mx - x), 2) << dx << "," << dy;
            ASSERT_LE(std::abs(my - y), 2) << dx << "," << dy;
        }
    }
    // Colour -> marker -> click gives the colour back, at its brightness.
    for (int h = 0; h < 360; h += 15) {
        // Saturation 0 is tried with each hue, and all of these must lead to the centre and back
        // to the same grey.
        for (float s : {0.0f, 0.3f, 0.7f, 1.0f}) {
            float r = 0, g = 0, b = 0;
            HSVtoRGB(&r, &g, &b, static_cast<float>(h), s, 0.8f);
            SetColor(r, g, b);
            int mx = 0, my = 0;
            model.MarkerPosition(mx, my);
            model.PickAt(mx, my);
            SCOPED_TRACE(testing::Message() << "h=" << h << " s=" << s);
            // At radius 200 and brightness 0.8 one pixel changes a channel by about 0.004, so 0.02
            // allows for the marker being rounded to a whole pixel.
            EXPECT_NEAR(color[0], r, 0.02f);
            EXPECT_NEAR(color[1], g, 0.02f);
            EXPECT_NEAR(color[2], b, 0.02f);
        }
    }
}

TEST_F(LuColorPickerModelTest, MarkerOfBlackAndGreysSitsAtTheCentre)
{
    Layout(275, 350);
    // Greys have saturation 0, and for black the maximum channel is 0 as well, so the position
    // must come out without dividing by it.
    for (float grey : {0.0f, 0.001f, 0.5f, 1.0f}) {
        SCOPED_TRACE(grey);
        SetColor(grey, grey, grey);
        int x = -1, y = -1;
        model.MarkerPosition(x, y);
        EXPECT_EQ(x, Cx());
        EXPECT_EQ(y, Cy());
    }
    // The marker of black is drawn at the centre: its cross is there.
    SetColor(0, 0, 0);
    const QImage image = model.Render(kBackground);
    const Rgb arm = PixelAt(image, Cx() + 5, Cy());
    EXPECT_EQ(arm.r + arm.g + arm.b, 0);
}

TEST_F(LuColorPickerModelTest, PictureIsDeterministicWithSwatchAndMarker)
{
    Layout(275, 350);
    SetColor(0.1f, 0.7f, 0.4f);
    const QImage first = model.Render(kBackground);
    // With a null target the model edits floats of its own. Equal pictures show that the result
    // depends on size and colour, not on where the colour is stored.
    LuColorPickerModel other(nullptr);
    other.Resize(275, 350);
    const float same[4] = {0.1f, 0.7f, 0.4f, 1.0f};
    other.SetColor(same);
    EXPECT_EQ(other.Render(kBackground), first);

    // The swatch: a square of side radius / 3 at (centre x - radius, 5) in the colour.
    const Rgb swatch = PixelAt(first, Cx() - Radius() + 10, 15);
    // 0.1 * 255 = 25.5 and 0.7 * 255 = 178.5 are cut to 25 and 178, while 0.4 * 255 is 102.
    EXPECT_EQ(swatch.r, 25);
    EXPECT_EQ(swatch.g, 178);
    EXPECT_EQ(swatch.b, 102);
    model.SetSwatch(false);
    const Rgb noSwatch = PixelAt(model.Render(kBackground), Cx() - Radius() + 10, 15);
    // With the swatch off, the same pixel falls back to the background.
    EXPECT_EQ(noSwatch.r, 0xC0);

    // The cross: 11 pixels each way around the marker.
    int x = 0, y = 0;
    model.MarkerPosition(x, y);
    for (int d = -5; d <= 5; ++d) {
        const Rgb h = PixelAt(first, x + d, y);
        const Rgb v = PixelAt(first, x, y + d);
        // A sum of 0 means that all three channels are black.
        EXPECT_EQ(h.r + h.g + h.b, 0) << d;
        EXPECT_EQ(v.r + v.g + v.b, 0) << d;
    }
}

TEST_F(LuColorPickerModelTest, TargetsAndModes)
{
    float other[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    model.SetTarget(other);
    // Comparing addresses shows that the model works on the caller's array itself, not on a copy.
    EXPECT_EQ(model.GetColor(), other);
    // Setting a target also derives hue, saturation and value from the floats already in it.
    EXPECT_NEAR(model.GetValue(), 0.75f, 1e-6f);
    model.SliderMoved(LU_COLOR_PART_RED, 1.0f);
    EXPECT_EQ(other[0], 1.0f);
    // The array edited before the switch is left alone from then on.
    EXPECT_EQ(color[0], 0.0f);
    model.SetTarget(nullptr); // the picker's own floats, all 0
    EXPECT_NE(model.GetColor(), other);
    // Alpha is 0 as well, so the whole packed word is 0.
    EXPECT_EQ(model.GetPacked(), 0u);

    EXPECT_TRUE(model.IsPartVisible(LU_COLOR_PART_RED));
    EXPECT_FALSE(model.IsPartVisible(LU_COLOR_PART_HUE));
    // Mode 1 replaces the R, G, B rows with H, S, V, which share their places; alpha and
    // brightness remain visible.
    model.SetMode(1);
    EXPECT_FALSE(model.IsPartVisible(LU_COLOR_PART_RED));
    EXPECT_TRUE(model.IsPartVisible(LU_COLOR_PART_VALUE));
    EXPECT_TRUE(model.IsPartVisible(LU_COLOR_PART_ALPHA));
    EXPECT_TRUE(model.IsPartVisible(LU_COLOR_PART_BRIGHTNESS));
}

} // namespace
