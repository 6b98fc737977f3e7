/*
 * Drives a colour slider model without a window: each test builds a new LuColorSliderModel, feeds
 * it messages or direct calls, and reads back its colours, its position or a rendered QImage. The
 * picture tests set client size, colours and position before Render, because the expected pixels
 * are worked out from all three. Colours are plain integers with red in the low byte, so 0x0000FF
 * is red and 0xFF0000 is blue.
 */
#include "LuColorSliderModel.h"

#include "LuColorMessage.h"
#include "LuColorRaster.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Drops the repaint flag, so a test that checks it has to call HandleMessage itself.
intptr_t Send(LuColorSliderModel &model, unsigned message, intptr_t wParam, intptr_t lParam)
{
    bool repaint = false;
    return model.HandleMessage(message, wParam, lParam, repaint);
}

// QRgb keeps red in the high colour byte; repacking lets a pixel be compared directly with the
// values given to SetColors. Alpha is left out.
uint32_t PixelRef(const QImage &image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return LuColorRef(qRed(p), qGreen(p), qBlue(p));
}

TEST(LuColorSliderModelTest, ColourCountMessageTakesOnlyTwoToThirtyOne)
{
    struct Case
    {
        intptr_t requested;
        int expected;
    };
    // The slider starts with 5 colours in each case.
    const Case cases[] = {{-1, 5}, {0, 5},    {1, 5},
                          {2, 2},  {7, 7},    {31, 31},
                          {32, 5}, {1000, 5}, {intptr_t(1) << 40, 5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.requested);
        LuColorSliderModel model(0);
        ASSERT_TRUE(model.SetColorCount(5));
        bool repaint = false;
        model.HandleMessage(LU_COLOR_SLIDER_SET_COUNT, 0, c.requested, repaint);
        EXPECT_EQ(Send(model, LU_COLOR_SLIDER_GET_COUNT, 0, 0), c.expected);
        // A repaint is asked for exactly when the count is accepted, both limits included: 31 asks
        // for one, 32 leaves the count at 5 and asks for none.
        EXPECT_EQ(repaint, c.requested >= 2 && c.requested <= 31);
        // Whatever was asked, the picture draws the bands of the count it kept.
        model.SetClientSize(62, 10);
        EXPECT_FALSE(model.Render(false).isNull());
    }
}

TEST(LuColorSliderModelTest, ColourMessagesStayWithinTheCount)
{
    // The checks below rely on a new model having two colours, so index 1 is the end colour and
    // index 2 is already out of range.
    LuColorSliderModel model(0);
    Send(model, LU_COLOR_SLIDER_SET_START, 0, 0x112233);
    Send(model, LU_COLOR_SLIDER_SET_END, 0, 0x445566);
    EXPECT_EQ(Send(model, LU_COLOR_SLIDER_GET_START, 0, 0), 0x112233);
    EXPECT_EQ(Send(model, LU_COLOR_SLIDER_GET_END, 0, 0), 0x445566);
    EXPECT_EQ(Send(model, LU_COLOR_SLIDER_GET_COLOR, 1, 0), 0x445566);

    // Index 2 lies outside a two-colour gradient: neither read nor written.
    Send(model, LU_COLOR_SLIDER_SET_COLOR, 2, 0x778899);
    EXPECT_EQ(Send(model, LU_COLOR_SLIDER_GET_COLOR, 2, 0), 0);
    Send(model, LU_COLOR_SLIDER_SET_COLOR, -1, 0x778899);
    EXPECT_EQ(Send(model, LU_COLOR_SLIDER_GET_COLOR, -1, 0), 0);

    // Growing the gradient keeps the colours it had: the old end colour stays at index 1 and
    // becomes the middle one.
    Send(model, LU_COLOR_SLIDER_SET_COUNT, 0, 3);
    Send(model, LU_COLOR_SLIDER_SET_COLOR, 2, 0x778899);
    EXPECT_EQ(Send(model, LU_COLOR_SLIDER_GET_COLOR, 2, 0), 0x778899);
    EXPECT_EQ(model.GetColors(), (std::vector<uint32_t>{0x112233, 0x445566, 0x778899}));
}

TEST(LuColorSliderModelTest, PositionTravelsAsFloatBits)
{
    LuColorSliderModel model(0);
    // The message parameter is an integer, so the float travels as its bit pattern; converting the
    // number itself would turn 0.375 into 0.
    Send(model, LU_COLOR_SLIDER_SET_POS, 0, LuColorFloatToParam(0.375f));
    // Starts outside the valid range, so a handler that never wrote through the pointer would be
    // noticed.
    float read = -1.0f;
    Send(model, LU_COLOR_SLIDER_READ_POS, 0, reinterpret_cast<intptr_t>(&read));
    EXPECT_EQ(read, 0.375f);
    // A position outside 0 ... 1 or not a number is kept to the range.
    Send(model, LU_COLOR_SLIDER_SET_POS, 0, LuColorFloatToParam(std::nanf("")));
    // NaN fails every ordered comparison, so a clamp made only of < and > could let it through; it
    // has to end up as 0.
    EXPECT_EQ(model.GetPosition(), 0.0f);
    Send(model, LU_COLOR_SLIDER_SET_POS, 0, LuColorFloatToParam(7.0f));
    EXPECT_EQ(model.GetPosition(), 1.0f);
}

TEST(LuColorSliderModelTest, PositionFromPoint)
{
    struct Case
    {
        int orientation, width, height, x, y;
        float expected;
    };
    // Orientation 0 measures from the left, 50 / 200 = 0.25; orientation 1 measures up from the
    // bottom, 1 - 45 / 180 = 0.75. Points beyond an end give that end. The sizes of 0 leave
    // nothing to divide by: x = 0 gives 0, x = 5 gives 1, and the vertical slider gives 0 at y =
    // 0.
    const Case cases[] = {
        {0, 200, 20, 0, 5, 0.0f},   {0, 200, 20, 50, 5, 0.25f}, {0, 200, 20, 200, 5, 1.0f},
        {0, 200, 20, -30, 5, 0.0f}, {0, 200, 20, 900, 5, 1.0f}, {1, 20, 180, 5, 0, 1.0f},
        {1, 20, 180, 5, 45, 0.75f}, {1, 20, 180, 5, 180, 0.0f}, {1, 20, 180, 5, 400, 0.0f},
        {1, 20, 180, 5, -9, 1.0f},  {0, 0, 0, 0, 0, 0.0f},      {1, 0, 0, 0, 0, 0.0f},
        {0, 0, 0, 5, 0, 1.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << " " << c.width << "x" << c.height
                                        << " at " << c.x << "," << c.y);
        LuColorSliderModel model(c.orientation);
        model.SetClientSize(c.width, c.height);
        EXPECT_FLOAT_EQ(model.PositionFromPoint(c.x, c.y), c.expected);
    }
}

TEST(LuColorSliderModelTest, ArrowKeysStepWithinRange)
{
    LuColorSliderModel model(0);
    // A step is 0.05, so 0.98 would reach 1.03 and must stop at exactly 1. The next key then
    // starts from the limit, not from the overshoot, and gives 0.95.
    model.SetPosition(0.98f);
    model.Step(LuColorSliderModel::LU_KEY_RIGHT);
    EXPECT_EQ(model.GetPosition(), 1.0f);
    model.Step(LuColorSliderModel::LU_KEY_DOWN);
    EXPECT_NEAR(model.GetPosition(), 0.95f, 1e-6f);
    model.SetPosition(0.02f);
    model.Step(LuColorSliderModel::LU_KEY_LEFT);
    EXPECT_EQ(model.GetPosition(), 0.0f);
    model.Step(LuColorSliderModel::LU_KEY_UP);
    EXPECT_NEAR(model.GetPosition(), 0.05f, 1e-6f);
}

TEST(LuColorSliderModelTest, HorizontalPictureRunsLeftToRightWithThumb)
{
    LuColorSliderModel model(0);
    model.SetClientSize(100, 20);
    model.SetColors({0x0000FF, 0xFF0000}); // red to blue
    model.SetPosition(0.5f);
    const QImage image = model.Render(false);
    ASSERT_EQ(image.size(), QSize(100, 20));
    EXPECT_EQ(PixelRef(image, 0, 10), LuColorRef(254, 0, 1)); // centre of pixel 0 is at 0.5/100
    // The centre of pixel 99 is at 99.5/100, so red is 255 * 0.005 = 1.3, stored as 1, and blue is
    // 253.7, stored as 254.
    EXPECT_EQ(PixelRef(image, 99, 10), LuColorRef(1, 0, 254));
    // Thumb: x = 0.5 * (100 - 4) = 48, four pixels wide, rows 2 to 17.
    for (int x = 48; x < 52; ++x) {
        EXPECT_EQ(PixelRef(image, x, 2), 0xFFFFFFu) << x;
        EXPECT_EQ(PixelRef(image, x, 17), 0xFFFFFFu) << x;
        EXPECT_NE(PixelRef(image, x, 1), 0xFFFFFFu) << x;
        EXPECT_NE(PixelRef(image, x, 18), 0xFFFFFFu) << x;
    }
    EXPECT_NE(PixelRef(image, 47, 10), 0xFFFFFFu);
    EXPECT_NE(PixelRef(image, 52, 10), 0xFFFFFFu);
    // Rendering is deterministic.
    EXPECT_EQ(model.Render(false), image);
}

TEST(LuColorSliderModelTest, VerticalPictureRunsBottomToTopInEqualBands)
{
    LuColorSliderModel model(1);
    model.SetClientSize(20, 60);
    // Three bands of 20 rows: black -> red -> green -> blue, bottom to top.
    model.SetColors({0x000000, 0x0000FF, 0x00FF00, 0xFF0000});
    model.SetPosition(1.0f); // thumb at the top: y = 0
    const QImage image = model.Render(true);
    // The centre of row 59 is half a row above the bottom, 0.5 / 20 of band 0, so red is 255 *
    // 0.025 = 6.4, stored as 6. Row 40 is 19.5 / 20 into the band and gives 248.6, stored as 249.
    EXPECT_EQ(PixelRef(image, 9, 59), LuColorRef(6, 0, 0));   // near black
    EXPECT_EQ(PixelRef(image, 9, 40), LuColorRef(249, 0, 0)); // end of band 0: red
    EXPECT_EQ(PixelRef(image, 9, 39), LuColorRef(249, 6, 0)); // start of band 1
    EXPECT_EQ(PixelRef(image, 9, 20), LuColorRef(6, 249, 0));
    EXPECT_EQ(PixelRef(image, 9, 19), LuColorRef(0, 249, 6));
    EXPECT_EQ(PixelRef(image, 9, 3), 0xFFFFFFu); // thumb rows 0 to 3
    EXPECT_NE(PixelRef(image, 9, 4), 0xFFFFFFu);
    // The focus frame: every other pixel of the border.
    EXPECT_EQ(PixelRef(image, 0, 30), 0x000000u);
    EXPECT_EQ(PixelRef(image, 19, 30), 0x000000u);
}

} // namespace
