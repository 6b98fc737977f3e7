// The state and behaviour of one colour slider, apart from its window: orientation, position,
// the gradient colours, the answers to the slider's numbered messages, the position that a mouse
// point or an arrow key gives, and the slider's picture.
#pragma once

#include "LuUtilAPI.h"

#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

class LU_UTIL_API LuColorSliderModel
{
public:
    static constexpr int kMaxColors = 31;
    static constexpr int kMinColors = 2;

    // 0 horizontal, 1 vertical (any non-zero value is vertical).
    explicit LuColorSliderModel(int orientation = 0);

    bool IsVertical() const { return m_vertical; }

    // The position lies in 0 ... 1: larger values become 1, smaller ones and a value that is
    // not a number become 0.
    float GetPosition() const { return m_position; }
    void SetPosition(float position);

    void SetClientSize(int width, int height);
    int GetClientWidth() const { return m_width; }
    int GetClientHeight() const { return m_height; }

    int GetColorCount() const { return m_count; }
    // 2 ... 31 colours; any other count is refused (false) and the slider keeps its colours.
    bool SetColorCount(int count);
    // Colour index (0x00BBGGRR); 0 for an index outside the current count.
    uint32_t GetColor(int index) const;
    // False (and nothing changed) for an index outside the current count.
    bool SetColor(int index, uint32_t color);
    // Count and colours at once: the first 2 ... 31 entries.
    void SetColors(const std::vector<uint32_t> &colors);
    std::vector<uint32_t> GetColors() const;

    // The position that a mouse point in client coordinates gives: x / width for a horizontal
    // slider, 1 - y / height for a vertical one, limited to 0 ... 1.
    float PositionFromPoint(int x, int y) const;

    enum KeyType { LU_KEY_LEFT, LU_KEY_RIGHT, LU_KEY_UP, LU_KEY_DOWN };
    // Left and Down lower the position by 0.05, Right and Up raise it, within 0 ... 1.
    void Step(KeyType key);

    // Answers the slider messages 7000 to 7010 except 7006 (which the slider sends). repaint is
    // set when the slider's picture changed. Unlisted messages give 0.
    intptr_t HandleMessage(unsigned message, intptr_t wParam, intptr_t lParam, bool &repaint);

    // The slider's client picture: gradient bands and the white 4-pixel thumb, and the dotted
    // focus frame when focused. The image has the client size (RGB32); null for an empty size.
    QImage Render(bool focused) const;
    // Where the thumb's 4-pixel bar starts: x for a horizontal slider, y for a vertical one.
    int ThumbOffset() const;

private:
    bool m_vertical = false;
    float m_position = 0.0f;
    int m_width = 0;
    int m_height = 0;
    int m_count = kMinColors;
    std::array<uint32_t, kMaxColors> m_colors{};
};
