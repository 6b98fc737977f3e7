#include "LuColorPickerModel.h"

#include "LuColorConvert.h"
#include "LuColorRaster.h"
#include "LuFormat.h"
#include "LuStr.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSin60 = 0.86602540378443864676;
constexpr float kDegreesToTurn = 0.0027777778f;

// A float cut toward zero to an int, saturating at the ends of the range; not a number gives 0.
int CutToInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

// A channel 0 ... 1 as the byte the windows draw: times 255, cut, limited to 0 ... 255.
int ChannelByte(float channel)
{
    return std::clamp(CutToInt(channel * 255.0f), 0, 255);
}

uint32_t ColorRefOf(float r, float g, float b)
{
    return LuColorRef(ChannelByte(r), ChannelByte(g), ChannelByte(b));
}

uint32_t HsvColorRef(float hueDegrees, float s, float v)
{
    float r = 0, g = 0, b = 0;
    HSVtoRGB(&r, &g, &b, hueDegrees, s, v);
    return ColorRefOf(r, g, b);
}

// The wheel's corner k (0 ... 5) as a direction with y upwards, and its colour at brightness 1.
void Corner(int k, double &x, double &y)
{
    const double angle = (k % 6) * 60.0 * kPi / 180.0;
    x = std::cos(angle);
    y = std::sin(angle);
}
const float kCornerRgb[6][3] = {
    {1, 0, 0}, // red at 0 degrees
    {1, 1, 0}, // yellow at 60
    {0, 1, 0}, // green at 120
    {0, 1, 1}, // cyan at 180
    {0, 0, 1}, // blue at 240
    {1, 0, 1}, // magenta at 300
};

// Hue in degrees and saturation of the wheel at offset (dx, dy) from the centre (y upwards) on a
// wheel of the given radius. The hexagon is painted as six triangles whose colours are
// interpolated linearly from the grey centre to the two outer corners, so the hue of a point is
// its share of the way from one corner to the next, not its angle: this keeps the picked
// colour equal to the colour painted under the cursor.
void WheelHueSaturation(double dx, double dy, double radius, float &hueDegrees, float &saturation)
{
    hueDegrees = 0.0f;
    saturation = 0.0f;
    if (!(radius > 0.0))
        return;
    // Saturation: the hexagonal distance from the centre, 1 on the hexagon's edges.
    const double distance = std::max(
        {std::fabs(kSin60 * dx + dy / 2.0), std::fabs(dy), std::fabs(dy / 2.0 - kSin60 * dx)});
    saturation = static_cast<float>(std::min(1.0, distance / (kSin60 * radius)));

    double angle = std::atan2(dy, dx) * 180.0 / kPi;
    if (angle < 0.0)
        angle += 360.0;
    const int sector = std::clamp(static_cast<int>(angle / 60.0), 0, 5);
    double ax = 0, ay = 0, bx = 0, by = 0;
    Corner(sector, ax, ay);
    Corner(sector + 1, bx, by);
    // (dx, dy) = alpha * A + beta * B; the determinant of (A, B) is sin 60.
    const double alpha = std::max(0.0, (dx * by - dy * bx) / kSin60);
    const double beta = std::max(0.0, (ax * dy - ay * dx) / kSin60);
    if (alpha + beta > 0.0)
        hueDegrees = static_cast<float>(60.0 * sector + 60.0 * beta / (alpha + beta));
}

float LimitUnit(double value)
{
    if (!(value > 0.0))
        return 0.0f;
    return value > 1.0 ? 1.0f : static_cast<float>(value);
}

} // namespace

LuColorPickerModel::LuColorPickerModel(float *color)
    : m_color(color ? color : m_own)
{
    RecomputeHsv();
}

void LuColorPickerModel::SetTarget(float *color)
{
    m_color = color ? color : m_own;
    RecomputeHsv();
}

void LuColorPickerModel::SetColor(const float *rgba)
{
    if (!rgba)
        return;
    std::copy(rgba, rgba + 4, m_color);
    RecomputeHsv();
}

void LuColorPickerModel::CopyColor(float *rgba) const
{
    if (rgba)
        std::copy(m_color, m_color + 4, rgba);
}

uint32_t LuColorPickerModel::GetPacked() const
{
    return (static_cast<uint32_t>(ChannelByte(m_color[3])) << 24) |
           (static_cast<uint32_t>(ChannelByte(m_color[2])) << 16) |
           (static_cast<uint32_t>(ChannelByte(m_color[1])) << 8) |
           static_cast<uint32_t>(ChannelByte(m_color[0]));
}

void LuColorPickerModel::SetPacked(uint32_t packed)
{
    for (int i = 0; i < 4; ++i)
        m_color[i] = static_cast<float>((packed >> (8 * i)) & 0xFF) / 255.0f;
    RecomputeHsv();
}

bool LuColorPickerModel::IsPartVisible(LuColorPickerPart part) const
{
    switch (part) {
    case LU_COLOR_PART_RED:
    case LU_COLOR_PART_GREEN:
    case LU_COLOR_PART_BLUE:
        return m_mode == 0;
    case LU_COLOR_PART_HUE:
    case LU_COLOR_PART_SATURATION:
    case LU_COLOR_PART_VALUE:
        return m_mode == 1;
    default:
        return true;
    }
}

LuColorPickerLayout LuColorPickerModel::ComputeLayout(int width, int height)
{
    LuColorPickerLayout layout;
    const int smaller = std::min(width - 15, height - 100);
    layout.radius = std::clamp(CutToInt(0.4 * smaller), 50, 200);
    const int r = layout.radius;
    layout.centerX = (width - 15) / 2;
    layout.centerY = CutToInt(1.1 * r);
    const int cx = layout.centerX;
    const int y0 = CutToInt(layout.centerY + 1.1 * r);

    // H, S and V take the rows of R, G and B, which are hidden while they show.
    const int rowOf[kLuColorRowParts] = {0, 1, 2, 3, 0, 1, 2};
    for (int part = 0; part < kLuColorRowParts; ++part) {
        const int y = y0 + 25 * rowOf[part];
        layout.label[part] = {cx - r - 20, y + 3, 18, 20};
        layout.field[part] = {cx - r, y, 30, 20};
        layout.slider[part] = {cx - r + 35, y, std::min(2 * r - 35, 200), 20};
    }
    layout.modeBox = {cx - r, y0 + 100, 50, 200};
    layout.slider[LU_COLOR_PART_BRIGHTNESS] = {CutToInt(cx + 1.05 * r),
                                               CutToInt(layout.centerY - 0.9 * r), 20,
                                               std::min(CutToInt(1.8 * r), 200)};
    return layout;
}

void LuColorPickerModel::Resize(int width, int height)
{
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    m_layout = ComputeLayout(width, height);
}

bool LuColorPickerModel::WheelContains(int x, int y) const
{
    const int r = m_layout.radius;
    return r > 0 && std::abs(x - m_layout.centerX) <= r && std::abs(y - m_layout.centerY) <= r;
}

void LuColorPickerModel::ColorAt(int x, int y, float &r, float &g, float &b) const
{
    float hue = 0.0f, saturation = 0.0f;
    WheelHueSaturation(x - m_layout.centerX, m_layout.centerY - y, m_layout.radius, hue,
                       saturation);
    HSVtoRGB(&r, &g, &b, hue, saturation, 1.0f);
}

void LuColorPickerModel::PickAt(int x, int y)
{
    // The wheel changes hue and saturation only: the brightness the colour had stays.
    const float brightness = std::max({m_color[0], m_color[1], m_color[2]});
    float r = 0, g = 0, b = 0;
    ColorAt(x, y, r, g, b);
    m_color[0] = r * brightness;
    m_color[1] = g * brightness;
    m_color[2] = b * brightness;
    RecomputeHsv();
}

void LuColorPickerModel::MarkerPosition(int &x, int &y) const
{
    const int rb = ChannelByte(m_color[0]);
    const int gb = ChannelByte(m_color[1]);
    const int bb = ChannelByte(m_color[2]);
    x = m_layout.centerX;
    y = m_layout.centerY;
    // Without brightness the colour has no hue to place; the marker stays at the centre, where
    // the wheel shows the same black.
    if (rb == 0 && gb == 0 && bb == 0)
        return;
    const double R = rb / 255.0, G = gb / 255.0, B = bb / 255.0;
    const double sin60 = kSin60, sin300 = -kSin60, cos60 = 0.5, cos300 = 0.5;
    double dx = 0.0, dy = 0.0;
    if (rb >= gb && rb >= bb) {
        dx = 0.5 * (1.0 - G / R) + 0.5 * (1.0 - B / R);
        dy = sin60 * (1.0 - G / R) + sin300 * (1.0 - B / R);
    } else if (gb >= bb) {
        dx = cos300 * (1.0 - B / G) - (1.0 - R / G);
        dy = sin300 * (1.0 - B / G);
    } else {
        dx = cos60 * (1.0 - G / B) - (1.0 - R / B);
        dy = sin60 * (1.0 - G / B);
    }
    x = m_layout.centerX + CutToInt(m_layout.radius * dx);
    y = m_layout.centerY + CutToInt(m_layout.radius * dy);
}

void LuColorPickerModel::RecomputeHsv()
{
    float h = 0, s = 0, v = 0;
    RGBtoHSV(m_color[0], m_color[1], m_color[2], &h, &s, &v);
    m_hue = h * kDegreesToTurn;
    m_saturation = s;
    m_value = v;
}

void LuColorPickerModel::RgbFromHsv()
{
    HSVtoRGB(&m_color[0], &m_color[1], &m_color[2], m_hue * 360.0f, m_saturation, m_value);
}

void LuColorPickerModel::SliderMoved(LuColorPickerPart part, float p)
{
    switch (part) {
    case LU_COLOR_PART_RED:
    case LU_COLOR_PART_GREEN:
    case LU_COLOR_PART_BLUE:
        m_color[part] = p;
        RecomputeHsv();
        break;
    case LU_COLOR_PART_ALPHA:
        m_color[3] = p;
        break;
    case LU_COLOR_PART_BRIGHTNESS: {
        const float largest = std::max({m_color[0], m_color[1], m_color[2]});
        if (CutToInt(largest * 255.0f) != 0) {
            const float scale = p / largest;
            for (int i = 0; i < 3; ++i)
                m_color[i] *= scale;
        } else {
            m_color[0] = m_color[1] = m_color[2] = p;
        }
        m_value = p;
        break;
    }
    case LU_COLOR_PART_HUE:
        m_hue = p;
        RgbFromHsv();
        break;
    case LU_COLOR_PART_SATURATION:
        m_saturation = p;
        RgbFromHsv();
        break;
    case LU_COLOR_PART_VALUE:
        m_value = p;
        RgbFromHsv();
        break;
    default:
        break;
    }
}

void LuColorPickerModel::FieldCommitted(LuColorPickerPart part, const std::u16string &text)
{
    switch (part) {
    case LU_COLOR_PART_RED:
    case LU_COLOR_PART_GREEN:
    case LU_COLOR_PART_BLUE:
    case LU_COLOR_PART_ALPHA: {
        // A three-digit field can hold up to 999; a channel is a byte.
        const long number = LuStrToLongW(text.c_str(), nullptr, 10);
        m_color[part] = static_cast<float>(std::clamp(number, 0L, 255L)) / 255.0f;
        RecomputeHsv();
        break;
    }
    case LU_COLOR_PART_HUE:
    case LU_COLOR_PART_SATURATION:
    case LU_COLOR_PART_VALUE: {
        // Fractions beyond 1 would give channels outside 0 ... 1 (negative for a saturation
        // above 1), so each component is kept to its range.
        const float number = LimitUnit(LuStrToDoubleW(text.c_str(), nullptr));
        if (part == LU_COLOR_PART_HUE)
            m_hue = number;
        else if (part == LU_COLOR_PART_SATURATION)
            m_saturation = number;
        else
            m_value = number;
        RgbFromHsv();
        break;
    }
    default:
        break;
    }
}

LuColorSliderView LuColorPickerModel::GetSliderView(LuColorPickerPart part) const
{
    LuColorSliderView view;
    const float r = m_color[0], g = m_color[1], b = m_color[2];
    const float hueDegrees = m_hue * 360.0f;
    switch (part) {
    case LU_COLOR_PART_RED:
        view.position = r;
        view.colors = {ColorRefOf(0, g, b), ColorRefOf(1, g, b)};
        break;
    case LU_COLOR_PART_GREEN:
        view.position = g;
        view.colors = {ColorRefOf(r, 0, b), ColorRefOf(r, 1, b)};
        break;
    case LU_COLOR_PART_BLUE:
        view.position = b;
        view.colors = {ColorRefOf(r, g, 0), ColorRefOf(r, g, 1)};
        break;
    case LU_COLOR_PART_ALPHA:
        view.position = m_color[3];
        view.colors = {0xFFFFFF, ColorRefOf(r, g, b)};
        break;
    case LU_COLOR_PART_HUE:
        view.position = m_hue;
        for (int k = 0; k <= 6; ++k)
            view.colors.push_back(HsvColorRef(k * 60.0f, m_saturation, m_value));
        break;
    case LU_COLOR_PART_SATURATION:
        view.position = m_saturation;
        view.colors = {HsvColorRef(hueDegrees, 0, m_value), HsvColorRef(hueDegrees, 1, m_value)};
        break;
    case LU_COLOR_PART_VALUE:
        view.position = m_value;
        view.colors = {HsvColorRef(hueDegrees, m_saturation, 0),
                       HsvColorRef(hueDegrees, m_saturation, 1)};
        break;
    case LU_COLOR_PART_BRIGHTNESS: {
        const float largest = std::max({r, g, b});
        view.position = largest;
        const uint32_t top = CutToInt(largest * 255.0f) != 0
                                 ? ColorRefOf(r / largest, g / largest, b / largest)
                                 : 0xFFFFFF;
        view.colors = {0x000000, top};
        break;
    }
    default:
        break;
    }
    return view;
}

std::u16string LuColorPickerModel::GetFieldText(LuColorPickerPart part) const
{
    char16_t text[64] = {};
    switch (part) {
    case LU_COLOR_PART_RED:
    case LU_COLOR_PART_GREEN:
    case LU_COLOR_PART_BLUE:
    case LU_COLOR_PART_ALPHA:
        LuFormat(text, 64, u"%u", static_cast<unsigned>(CutToInt(m_color[part] * 255.0f) & 0xFF));
        break;
    case LU_COLOR_PART_HUE:
        LuFormat(text, 64, u"%f", static_cast<double>(m_hue));
        break;
    case LU_COLOR_PART_SATURATION:
        LuFormat(text, 64, u"%f", static_cast<double>(m_saturation));
        break;
    case LU_COLOR_PART_VALUE:
        LuFormat(text, 64, u"%f", static_cast<double>(m_value));
        break;
    default:
        break;
    }
    return text;
}

void LuColorPickerModel::PaintHexagon(QImage &image) const
{
    const int r = m_layout.radius;
    if (r <= 0)
        return;
    const int v = ChannelByte(std::max({m_color[0], m_color[1], m_color[2]}));
    // The geometry's origin is the centre of the centre pixel, so that pixel shows the grey
    // exactly and a click on pixel (x, y) means the offset (x - centre x, centre y - y).
    const double ox = m_layout.centerX + 0.5;
    const double oy = m_layout.centerY + 0.5;
    const LuColorVertex center{ox, oy, LuColorRef(v, v, v)};
    for (int k = 0; k < 6; ++k) {
        LuColorVertex corner[2];
        for (int j = 0; j < 2; ++j) {
            const int index = (k + j) % 6;
            double dx = 0, dy = 0;
            Corner(index, dx, dy);
            const float *rgb = kCornerRgb[index];
            corner[j] = {ox + r * dx, oy - r * dy,
                         LuColorRef(rgb[0] > 0 ? v : 0, rgb[1] > 0 ? v : 0, rgb[2] > 0 ? v : 0)};
        }
        LuColorRaster::FillTriangle(image, center, corner[0], corner[1]);
    }
}

QImage LuColorPickerModel::Render(uint32_t background) const
{
    if (m_width <= 0 || m_height <= 0)
        return QImage();
    QImage image(m_width, m_height, QImage::Format_RGB32);
    image.fill(LuColorRefToRgb(background));
    PaintHexagon(image);
    const int r = m_layout.radius;
    if (m_swatch)
        LuColorRaster::FillRect(image, m_layout.centerX - r, 5, r / 3, r / 3,
                                ColorRefOf(m_color[0], m_color[1], m_color[2]));
    int x = 0, y = 0;
    MarkerPosition(x, y);
    LuColorRaster::HorizontalLine(image, x - 5, x + 6, y, 0x000000);
    LuColorRaster::VerticalLine(image, x, y - 5, y + 6, 0x000000);
    return image;
}
