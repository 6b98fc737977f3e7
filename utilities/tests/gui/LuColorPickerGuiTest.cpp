/*
 * Drives the colour picker window with real Qt mouse and key events and with its numbered
 * messages. The fixture hands the picker a float array that it edits in place, so the tests read
 * the array directly and compare it with the fields, the sliders and the painted pixels. The owner
 * window records the messages it receives. Clicks on the wheel and input on the sliders notify it,
 * while committing a field or setting a colour by message does not.
 */
#include "LuColorPicker.h"
#include "LuColorSlider.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The parameters are intptr_t because they carry pointers: the picker in wParam and the colour
// array in lParam.
struct Message
{
    unsigned message;
    intptr_t wParam;
    intptr_t lParam;
};

// The window that owns the picker, recording what it is told.
class Owner : public QWidget, public ILuColorMessageReceiver
{
public:
    intptr_t ReceiveColorMessage(unsigned message, intptr_t wParam, intptr_t lParam) override
    {
        received.push_back({message, wParam, lParam});
        return 0;
    }
    std::vector<Message> received;
};

void SaveScreenshot(QWidget *widget, const char *name)
{
    // Creates missing parent directories too, and succeeds if the directory is already there.
    QDir().mkpath(QStringLiteral(LU_SCREENSHOT_DIR));
    const QString path = QStringLiteral(LU_SCREENSHOT_DIR "/") + QString::fromUtf8(name);
    EXPECT_TRUE(widget->grab().save(path)) << path.toStdString();
}

class LuColorPickerGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner = std::make_unique<Owner>();
        owner->resize(100, 100);
        LuColorWheelInit();
        // The second call is the one checked: by then initialisation has been done, whichever test
        // runs first.
        EXPECT_EQ(LuColorWheelInit(), 0);
        // The picker keeps working on this array after the call, so the array has to outlive it.
        QWidget *window = LuColorWheelCreate(owner.get(), LU_COLOR_WS_VISIBLE, color);
        picker = dynamic_cast<LuColorPicker *>(window);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use picker
        // without checking it.
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
        // Fields commit as they lose the focus, which only happens in the active window.
        picker->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(picker));
    }
    // Destroys the owner while the colour array, a member of the fixture, still exists.
    void TearDown() override { owner.reset(); }

    intptr_t Send(unsigned message, intptr_t wParam, intptr_t lParam)
    {
        return LuColorSendMessage(picker, message, wParam, lParam);
    }
    // Offsets are in pixels from the wheel's centre, with y growing downwards.
    QPoint WheelPoint(int dx, int dy) const
    {
        const LuColorPickerLayout &l = picker->Model().GetLayout();
        return QPoint(l.centerX + dx, l.centerY + dy);
    }

    float color[4] = {0.8f, 0.4f, 0.2f, 1.0f};
    std::unique_ptr<Owner> owner;
    LuColorPicker *picker = nullptr;
};

TEST_F(LuColorPickerGuiTest, ShowsTheColourAndTellsTheOwnerAboutWheelAndSliders)
{
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Color Picker"));
    EXPECT_TRUE(picker->isWindow());
    EXPECT_EQ(picker->size(), QSize(275, 350));
    EXPECT_EQ(picker->Model().GetLayout().radius, 100);
    // The fields show channels on a 0 to 255 scale: 0.8 * 255 = 204 and 0.4 * 255 = 102.
    EXPECT_EQ(picker->Field(LU_COLOR_PART_RED)->text(), QStringLiteral("204"));
    EXPECT_EQ(picker->Field(LU_COLOR_PART_GREEN)->text(), QStringLiteral("102"));
    EXPECT_EQ(picker->Label(LU_COLOR_PART_ALPHA)->text(), QStringLiteral("A"));
    EXPECT_FLOAT_EQ(LuColorSliderGetPos(picker->Slider(LU_COLOR_PART_RED)), 0.8f);
    // Brightness is the largest channel, here red with 0.8.
    EXPECT_FLOAT_EQ(LuColorSliderGetPos(picker->Slider(LU_COLOR_PART_BRIGHTNESS)), 0.8f);
    EXPECT_TRUE(picker->Field(LU_COLOR_PART_RED)->isVisible());
    // The picker opens in RGB mode, so the hue row is hidden.
    EXPECT_FALSE(picker->Field(LU_COLOR_PART_HUE)->isVisible());

    // What the window shows: the grey of the colour's brightness at the wheel's centre.
    const QImage shot = picker->grab().toImage();
    const QPoint centre = WheelPoint(0, 0);
    // 0.8 * 255 = 204 = 0xCC in all three channels. The mask removes the pixel's alpha byte.
    EXPECT_EQ(shot.pixel(centre) & 0xFFFFFF, 0xCCCCCCu);
    SaveScreenshot(picker, "color_picker_rgb.png");

    // A click at the red corner: pure red at the brightness, and the owner hears of it.
    QTest::mouseClick(picker, Qt::LeftButton, {}, WheelPoint(99, 0));
    // Press and release together make one message. The assertion is fatal because received[0] is
    // read next.
    ASSERT_EQ(owner->received.size(), 1u);
    EXPECT_EQ(owner->received[0].message, LU_COLOR_PICKER_CHANGED);
    // The cast to QWidget comes first because the pointer to a base class can have a different
    // address from the pointer to the whole object.
    EXPECT_EQ(owner->received[0].wParam,
              reinterpret_cast<intptr_t>(static_cast<QWidget *>(picker)));
    EXPECT_EQ(owner->received[0].lParam, reinterpret_cast<intptr_t>(color));
    EXPECT_NEAR(color[0], 0.8f, 1e-6f);
    EXPECT_NEAR(color[1], 0.0f, 0.02f);
    EXPECT_NEAR(color[2], 0.0f, 0.02f);
    // The field shows the scaled value cut off, not rounded.
    EXPECT_EQ(picker->Field(LU_COLOR_PART_GREEN)->text().toInt(), static_cast<int>(color[1] * 255));

    // A click on the green slider's middle: green follows, the brightness slider shows the
    // largest channel, the owner hears of it.
    QWidget *green = picker->Slider(LU_COLOR_PART_GREEN);
    QTest::mouseClick(green, Qt::LeftButton, {}, QPoint(green->width() / 2, 10));
    ASSERT_EQ(owner->received.size(), 2u);
    EXPECT_NEAR(color[1], 0.5f, 0.01f);
    // Red, still near 0.8, remains above the new green of 0.5, so brightness follows red.
    EXPECT_FLOAT_EQ(LuColorSliderGetPos(picker->Slider(LU_COLOR_PART_BRIGHTNESS)), color[0]);

    // An arrow key on the focused alpha slider.
    QWidget *alpha = picker->Slider(LU_COLOR_PART_ALPHA);
    alpha->setFocus();
    QTest::keyClick(alpha, Qt::Key_Left);
    // One key press moves the slider by 0.05, from 1.0 to 0.95.
    EXPECT_NEAR(color[3], 0.95f, 1e-5f);
    EXPECT_EQ(owner->received.size(), 3u);
}

TEST_F(LuColorPickerGuiTest, FieldsClampAndDoNotNotify)
{
    QLineEdit *red = picker->Field(LU_COLOR_PART_RED);
    red->setFocus();
    // With the old "204" selected, the first digit typed replaces it. Otherwise the three-digit
    // limit would leave no room.
    red->selectAll();
    QTest::keyClicks(red, QStringLiteral("9x99"));
    EXPECT_EQ(red->text(), QStringLiteral("999")); // the letter is refused, three digits fit
    QTest::keyClick(red, Qt::Key_Return);
    // Return commits the field: 999 is clamped to 255, which is stored as exactly 1.0 and written
    // back to the text.
    EXPECT_EQ(color[0], 1.0f);
    EXPECT_EQ(red->text(), QStringLiteral("255"));
    EXPECT_FLOAT_EQ(LuColorSliderGetPos(picker->Slider(LU_COLOR_PART_RED)), 1.0f);
    EXPECT_TRUE(owner->received.empty());

    // HSV mode: the H, S, V rows take the places of R, G, B.
    picker->ModeBox()->setCurrentIndex(1);
    EXPECT_FALSE(red->isVisible());
    QLineEdit *saturation = picker->Field(LU_COLOR_PART_SATURATION);
    EXPECT_TRUE(saturation->isVisible());
    EXPECT_EQ(saturation->geometry(), picker->Field(LU_COLOR_PART_GREEN)->geometry());
    saturation->setFocus();
    saturation->selectAll();
    QTest::keyClicks(saturation, QStringLiteral("0.5.5"));
    EXPECT_EQ(saturation->text(), QStringLiteral("0.55")); // one decimal point only
    // Tab moves the focus away, and that commits the field just as Return does.
    QTest::keyClick(saturation, Qt::Key_Tab);
    EXPECT_FALSE(saturation->hasFocus());
    // Saturation is entered on a 0 to 1 scale, unlike the RGB fields, and is shown again with six
    // decimals after the commit.
    EXPECT_NEAR(picker->Model().GetSaturation(), 0.55f, 1e-6f);
    EXPECT_EQ(saturation->text(), QStringLiteral("0.550000"));
    EXPECT_TRUE(owner->received.empty());
    SaveScreenshot(picker, "color_picker_hsv.png");
}

TEST_F(LuColorPickerGuiTest, NumberedMessages)
{
    float other[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    // The bytes from the top are alpha, blue, green and red, so this is full blue with alpha 0x80
    // = 128. The unsigned literal keeps the top bit from being extended as a sign when it is
    // widened to 64 bits.
    Send(LU_COLOR_PICKER_SET_PACKED, 0, static_cast<intptr_t>(0x80FF0000u));
    EXPECT_EQ(Send(LU_COLOR_PICKER_GET_PACKED, 0, 0), 0x80FF0000);
    EXPECT_EQ(color[2], 1.0f);
    EXPECT_EQ(picker->Field(LU_COLOR_PART_ALPHA)->text(), QStringLiteral("128"));

    Send(LU_COLOR_PICKER_SET_TARGET, 0, reinterpret_cast<intptr_t>(other));
    // 0.3 * 255 = 76.5 is cut to 76. Switching the target also refreshes the fields from the new
    // array.
    EXPECT_EQ(picker->Field(LU_COLOR_PART_BLUE)->text(), QStringLiteral("76"));
    float copy[4] = {};
    Send(LU_COLOR_PICKER_GET, 0, reinterpret_cast<intptr_t>(copy));
    EXPECT_EQ(copy[3], 0.4f);
    // Blue is 0 here but 1 in the first array, so a write to the wrong array would show up in
    // color[2].
    const float set[4] = {1, 1, 0, 1};
    Send(LU_COLOR_PICKER_SET, 0, reinterpret_cast<intptr_t>(set));
    EXPECT_EQ(other[1], 1.0f);
    EXPECT_EQ(color[2], 1.0f); // the first array is no longer edited
    EXPECT_TRUE(owner->received.empty());

    // The swatch goes and comes back.
    const QPoint swatch(picker->Model().GetLayout().centerX - 100 + 10, 15);
    EXPECT_EQ(picker->grab().toImage().pixel(swatch) & 0xFFFFFF, 0xFFFF00u);
    Send(LU_COLOR_PICKER_SET_SWATCH, 0, 0);
    EXPECT_NE(picker->grab().toImage().pixel(swatch) & 0xFFFFFF, 0xFFFF00u);
    Send(LU_COLOR_PICKER_SET_SWATCH, 0, 1);
    EXPECT_EQ(picker->grab().toImage().pixel(swatch) & 0xFFFFFF, 0xFFFF00u);

    // A slider on its own answers its messages; 7008 keeps its count outside 2 ... 31.
    QWidget *slider = LuColorSliderCreate(0, LU_COLOR_WS_VISIBLE, LU_COLOR_WS_EX_CLIENTEDGE, 5, 5,
                                          100, 20, owner.get());
    EXPECT_EQ(LuColorSendMessage(slider, LU_COLOR_SLIDER_GET_COUNT, 0, 0), 2);
    LuColorSendMessage(slider, LU_COLOR_SLIDER_SET_COUNT, 0, 32);
    LuColorSendMessage(slider, LU_COLOR_SLIDER_SET_COUNT, 0, 1);
    EXPECT_EQ(LuColorSendMessage(slider, LU_COLOR_SLIDER_GET_COUNT, 0, 0), 2);
    // 31 is the largest count accepted. The 32 and 1 sent before left the initial count of 2 in
    // place.
    LuColorSendMessage(slider, LU_COLOR_SLIDER_SET_COUNT, 0, 31);
    EXPECT_EQ(LuColorSendMessage(slider, LU_COLOR_SLIDER_GET_COUNT, 0, 0), 31);
    LuColorSliderSetPos(slider, 0.25f);
    EXPECT_EQ(LuColorSliderGetPos(slider), 0.25f);
    EXPECT_EQ(LuColorSliderGetPos(owner.get()), 0.0f); // not a slider
    // Moving the slider from code sends nothing, although the owner is this slider's parent.
    EXPECT_TRUE(owner->received.empty());
}

} // namespace
