// The colour picker apart from its window: the colour being edited (the caller's four floats
// or the picker's own), its hue, saturation and value, the layout of the wheel, rows and
// brightness slider for a client size, what a click on the wheel, a slider move or a typed field
// does to the colour, what every slider and field shows, and the picture of the wheel.
#pragma once

#include "LuUtilAPI.h"

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

// The picker's sliders and fields. R, G, B, A and H, S, V have a label, a field and a slider;
// the brightness slider stands alone beside the wheel.
enum LuColorPickerPart {
    LU_COLOR_PART_RED,
    LU_COLOR_PART_GREEN,
    LU_COLOR_PART_BLUE,
    LU_COLOR_PART_ALPHA,
    LU_COLOR_PART_HUE,
    LU_COLOR_PART_SATURATION,
    LU_COLOR_PART_VALUE,
    LU_COLOR_PART_BRIGHTNESS,
    LU_COLOR_PART_COUNT
};
// The parts with a label and a field: every part but the brightness slider.
constexpr int kLuColorRowParts = LU_COLOR_PART_BRIGHTNESS;

struct LuColorRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct LuColorPickerLayout
{
    int radius = 0;
    int centerX = 125;
    int centerY = 125;
    LuColorRect label[kLuColorRowParts];
    LuColorRect field[kLuColorRowParts];
    LuColorRect slider[LU_COLOR_PART_COUNT]; // the brightness slider too
    LuColorRect modeBox;
};

// What one slider shows: its position and its gradient colours (0x00BBGGRR).
struct LuColorSliderView
{
    float position = 0.0f;
    std::vector<uint32_t> colors;
};

class LU_UTIL_API LuColorPickerModel
{
public:
    // Edits the four floats at color, or its own four (all 0) when color is null.
    explicit LuColorPickerModel(float *color = nullptr);
    LuColorPickerModel(const LuColorPickerModel &) = delete;
    LuColorPickerModel &operator=(const LuColorPickerModel &) = delete;

    // The four floats being edited (red, green, blue, alpha).
    float *GetColor() const { return m_color; }
    // Edits color from now on (null: the picker's own floats); hue, saturation and value follow.
    void SetTarget(float *color);
    // Copies four floats into the colour / out of it. Null does nothing.
    void SetColor(const float *rgba);
    void CopyColor(float *rgba) const;
    // 0xAABBGGRR, each channel times 255 cut to an integer and limited to a byte.
    uint32_t GetPacked() const;
    // Red, green, blue and alpha from bytes 0 to 3, each divided by 255.
    void SetPacked(uint32_t packed);

    // Hue as a fraction of a full turn, saturation and value, 0 ... 1.
    float GetHue() const { return m_hue; }
    float GetSaturation() const { return m_saturation; }
    float GetValue() const { return m_value; }

    // 0 RGB (initial), 1 HSV.
    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode != 0 ? 1 : 0; }
    // Whether a part's row is shown in the current mode (A and the brightness slider always).
    bool IsPartVisible(LuColorPickerPart part) const;

    bool GetSwatch() const { return m_swatch; }
    void SetSwatch(bool swatch) { m_swatch = swatch; }

    // Lays the picker out for a client size; the layout holds until the next resize.
    void Resize(int width, int height);
    const LuColorPickerLayout &GetLayout() const { return m_layout; }
    int GetClientWidth() const { return m_width; }
    int GetClientHeight() const { return m_height; }
    static LuColorPickerLayout ComputeLayout(int width, int height);

    // True when a press at the client point starts picking on the wheel: inside the square of
    // side 2 x radius around the centre, its edges included (so both side corners count).
    bool WheelContains(int x, int y) const;
    // Picks the colour at the client point: hue and saturation of the wheel's colour there, at
    // the colour's previous brightness; alpha stays.
    void PickAt(int x, int y);
    // The wheel's colour at the client point at brightness 1 (saturation limited to 1): the
    // colour that the wheel shows there.
    void ColorAt(int x, int y, float &r, float &g, float &b) const;
    // Where the marker cross of the current colour stands, in client pixels (the centre for a
    // colour without brightness).
    void MarkerPosition(int &x, int &y) const;

    // A slider moved to position p: the colour follows.
    void SliderMoved(LuColorPickerPart part, float p);
    // A field lost the focus with this text: the colour follows. Numbers outside a field's
    // range are limited to it (0 ... 255, or 0 ... 1 for hue, saturation and value); text that
    // is no number reads as 0.
    void FieldCommitted(LuColorPickerPart part, const std::u16string &text);

    // What a slider and a field show for the current colour.
    LuColorSliderView GetSliderView(LuColorPickerPart part) const;
    std::u16string GetFieldText(LuColorPickerPart part) const;

    // The client picture: the background colour (0x00BBGGRR), the hexagon at the colour's
    // brightness, the swatch when it is on and the marker cross. Children (sliders, fields,
    // labels) are drawn by their own windows.
    QImage Render(uint32_t background) const;
    // The hexagon alone, drawn into an RGB32 image.
    void PaintHexagon(QImage &image) const;

private:
    void RecomputeHsv();
    void RgbFromHsv();

    float *m_color;
    float m_own[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_hue = 0.0f;
    float m_saturation = 0.0f;
    float m_value = 0.0f;
    int m_mode = 0;
    bool m_swatch = true;
    int m_width = 0;
    int m_height = 0;
    LuColorPickerLayout m_layout;
};
