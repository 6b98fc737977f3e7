/*
 * Holds the slider's state without any widget: a position from 0 to 1, a colour table with the
 * number of entries in use, and the client size. Setters and HandleMessage change that state, and
 * HandleMessage reports through a flag whether the picture is out of date. Render draws the
 * gradient, thumb and focus frame from the same state, so the client size must be set before it
 * gives an image. Positions are stored through LimitPosition, which keeps them in range.
 */
#include "LuColorSliderModel.h"

#include "LuColorMessage.h"
#include "LuColorRaster.h"

#include <algorithm>

namespace {

float LimitPosition(float value)
{
    if (!(value > 0.0f)) // also a value that is not a number
        return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

} // namespace

LuColorSliderModel::LuColorSliderModel(int orientation)
    : m_vertical(orientation != 0)
{
    // A new slider runs from black to white until its owner gives it other colours.
    m_colors[0] = kBlack;
    m_colors[1] = kWhite;
}

void LuColorSliderModel::SetPosition(float position)
{
    m_position = LimitPosition(position);
}

void LuColorSliderModel::SetClientSize(int width, int height)
{
    // A widget smaller than its border gives a negative size, which becomes 0 and makes Render
    // return a null image.
    m_width = std::max(0, width);
    m_height = std::max(0, height);
}

bool LuColorSliderModel::SetColorCount(int count)
{
    if (count < kMinColors || count > kMaxColors)
        return false;
    // The table itself is untouched: raising the count brings back whatever the added slots last
    // held.
    m_count = count;
    return true;
}

uint32_t LuColorSliderModel::GetColor(int index) const
{
    // The 0 returned for a bad index is also the value of black, so the result alone does not
    // reveal the error.
    if (index < 0 || index >= m_count)
        return 0;
    return m_colors[static_cast<size_t>(index)];
}

bool LuColorSliderModel::SetColor(int index, uint32_t color)
{
    if (index < 0 || index >= m_count)
        return false;
    m_colors[static_cast<size_t>(index)] = color;
    return true;
}

void LuColorSliderModel::SetColors(const std::vector<uint32_t> &colors)
{
    // The size is limited before the cast, so a huge list cannot wrap; entries past kMaxColors are
    // dropped. A list below kMinColors changes nothing.
    const int count = static_cast<int>(std::min<size_t>(colors.size(), kMaxColors));
    if (!SetColorCount(count))
        return;
    std::copy(colors.begin(), colors.begin() + count, m_colors.begin());
}

std::vector<uint32_t> LuColorSliderModel::GetColors() const
{
    return std::vector<uint32_t>(m_colors.begin(), m_colors.begin() + m_count);
}

// Vertical sliders have 1 at the top: with height 200, y = 50 gives 1 - 0.25 = 0.75. Points
// outside the area end at 0 or 1.
float LuColorSliderModel::PositionFromPoint(int x, int y) const
{
    if (m_vertical)
        return LimitPosition(1.0f - static_cast<float>(y) / static_cast<float>(m_height));
    return LimitPosition(static_cast<float>(x) / static_cast<float>(m_width));
}

void LuColorSliderModel::Step(KeyType key)
{
    const bool lower = key == LU_KEY_LEFT || key == LU_KEY_DOWN;
    // One step is a twentieth of the range, and the setter stops it at the ends: 0.98 and a right
    // key give 1.0, not 1.03.
    SetPosition(m_position + (lower ? -0.05f : 0.05f));
}

intptr_t LuColorSliderModel::HandleMessage(unsigned message, intptr_t wParam, intptr_t lParam,
                                           bool &repaint)
{
    // Cleared first, so queries, rejected values and unknown messages ask for no repaint.
    repaint = false;
    const uint32_t color = static_cast<uint32_t>(lParam);
    switch (message) {
    // Start and end are slots 0 and 1 whatever the count, so with three colours the end message
    // reads the middle one.
    case LU_COLOR_SLIDER_GET_START:
        return static_cast<intptr_t>(m_colors[0]);
    case LU_COLOR_SLIDER_GET_END:
        return static_cast<intptr_t>(m_colors[1]);
    // The result is an integer, so the float goes out through lParam, which must hold the address
    // of a float or be null.
    case LU_COLOR_SLIDER_READ_POS:
        if (lParam)
            *reinterpret_cast<float *>(lParam) = m_position;
        return 0;
    case LU_COLOR_SLIDER_SET_START:
        m_colors[0] = color;
        repaint = true;
        return 0;
    case LU_COLOR_SLIDER_SET_END:
        m_colors[1] = color;
        repaint = true;
        return 0;
    case LU_COLOR_SLIDER_SET_POS:
        SetPosition(LuColorParamToFloat(lParam));
        repaint = true;
        return 0;
    case LU_COLOR_SLIDER_GET_COUNT:
        return m_count;
    case LU_COLOR_SLIDER_SET_COUNT:
        // The count decides how many bands are drawn and which colours are read, so only the
        // range the colour table holds is taken.
        if (lParam >= kMinColors && lParam <= kMaxColors) {
            // The test above ran on the full width of lParam, so this cast cannot wrap a large
            // value into the range.
            SetColorCount(static_cast<int>(lParam));
            repaint = true;
        }
        return 0;
    case LU_COLOR_SLIDER_GET_COLOR:
        if (wParam >= 0 && wParam < m_count)
            return static_cast<intptr_t>(m_colors[static_cast<size_t>(wParam)]);
        return 0;
    case LU_COLOR_SLIDER_SET_COLOR:
        if (wParam >= 0 && wParam < m_count) {
            m_colors[static_cast<size_t>(wParam)] = color;
            repaint = true;
        }
        return 0;
    default:
        return 0;
    }
}

// The thumb is 4 pixels thick, so it travels length - 4: at width 104 and position 0.25 it starts
// at 25 and covers 25 to 28. A vertical slider is reversed to match PositionFromPoint, putting
// position 1 at offset 0.
int LuColorSliderModel::ThumbOffset() const
{
    const int length = m_vertical ? m_height : m_width;
    const float along = m_vertical ? 1.0f - m_position : m_position;
    return static_cast<int>(along * static_cast<float>(length - 4));
}

QImage LuColorSliderModel::Render(bool focused) const
{
    if (m_width <= 0 || m_height <= 0)
        return QImage();
    QImage image(m_width, m_height, QImage::Format_RGB32);
    image.fill(Qt::black);
    LuColorRaster::GradientBands(image, m_vertical, GetColors());
    const int thumb = ThumbOffset();
    if (m_vertical)
        LuColorRaster::FillRect(image, 2, thumb, m_width - 4, 4, kWhite);
    else
        LuColorRaster::FillRect(image, thumb, 2, 4, m_height - 4, kWhite);
    // Drawn last so that the frame lies over both gradient and thumb.
    if (focused)
        LuColorRaster::FocusFrame(image, kBlack);
    return image;
}
