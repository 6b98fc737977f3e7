/*
 * Keeps one float and converts it to and from text. Values enter through SetValue or, as typed
 * text, through SetText and Parse; both ways pass Clamp before storing, and a refused input leaves
 * the old value in place. Format works in the other direction and picks whole-number, exponent or
 * fixed notation from the settings without touching the stored value, so the text may show fewer
 * digits than the value has.
 */
#include "LuNumericEditModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

const size_t kMaxTextLength = 64;

// Widens character by character, which is right only for ASCII such as the output of to_chars.
std::u16string Widen(const char *first, const char *last)
{
    return std::u16string(first, last);
}

// Removes zeros after the decimal mark, keeping one digit after it.
void TrimFraction(std::string &text)
{
    const size_t point = text.find('.');
    if (point == std::string::npos)
        return;
    size_t end = text.size();
    // "2.500" ends as "2.5" and "2.000" as "2.0", because the digit right after the mark is not
    // removed.
    while (end > point + 2 && text[end - 1] == '0')
        --end;
    text.erase(end);
}

} // namespace

void LuNumericEditModel::Init(float value, int digits, bool scientific)
{
    SetDigits(digits);
    m_scientific = scientific;
    m_integer = false;
    // The clamp goes off before SetValue so that a range set earlier cannot alter the new value;
    // the zero stored next remains if value is not finite.
    m_clamp = false;
    m_value = 0.0f;
    SetValue(value);
}

void LuNumericEditModel::SetDigits(int digits)
{
    m_digits = std::clamp(digits, 0, 9);
}

void LuNumericEditModel::SetRange(float min, float max, bool clamp)
{
    if (std::isfinite(min))
        m_min = min;
    if (std::isfinite(max))
        m_max = max;
    m_clamp = clamp;
    // The stored value must obey the new range at once; turning the clamp off later does not bring
    // the earlier value back.
    m_value = Clamp(m_value);
}

float LuNumericEditModel::Clamp(float value) const
{
    if (!m_clamp)
        return value;
    if (value < m_min)
        return m_min;
    if (value > m_max)
        return m_max;
    return value;
}

bool LuNumericEditModel::SetValue(float value)
{
    if (!std::isfinite(value))
        return false;
    m_value = Clamp(value);
    return true;
}

std::u16string LuNumericEditModel::Format(float value) const
{
    if (!std::isfinite(value))
        return u"0";
    char buffer[96];
    if (m_integer) {
        // Whole numbers beyond 64 bits are shown at the limit rather than overflowing.
        const double rounded = std::round(static_cast<double>(value));
        // Lies just below the long long maximum of about 9.22e18, so the cast cannot overflow.
        const double limit = 9.2e18;
        const long long whole = static_cast<long long>(std::clamp(rounded, -limit, limit));
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, whole);
        return Widen(buffer, result.ptr);
    }
    const double magnitude = std::fabs(static_cast<double>(value));
    // With 3 digits this is 0.001. A smaller magnitude would lose its digits in fixed notation, so
    // 0.00025 is shown as "2.5e-04" when exponents are allowed.
    const double smallest = std::pow(10.0, -m_digits);
    if (m_scientific && (magnitude >= 1e7 || (magnitude > 0.0 && magnitude < smallest))) {
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                          std::chars_format::scientific, std::max(m_digits, 1));
        std::string text(buffer, result.ptr);
        // The mantissa is trimmed apart from the exponent, whose zeros count: 2e10 gives
        // "2.000e+10" and then "2.0e+10".
        const size_t e = text.find('e');
        std::string mantissa = text.substr(0, e);
        TrimFraction(mantissa);
        text = mantissa + text.substr(e);
        return Widen(text.data(), text.data() + text.size());
    }
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, m_digits);
    std::string text(buffer, result.ptr);
    TrimFraction(text);
    // A small negative number rounds to zero; it reads as zero, not "-0".
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return Widen(text.data(), text.data() + text.size());
}

bool LuNumericEditModel::SetText(const std::u16string &text)
{
    float value = 0.0f;
    if (!Parse(text, value))
        return false;
    m_value = Clamp(value);
    return true;
}

bool LuNumericEditModel::Parse(const std::u16string &text, float &out)
{
    if (text.size() > kMaxTextLength)
        return false;
    size_t first = 0;
    size_t last = text.size();
    while (first < last && (text[first] == u' ' || text[first] == u'\t'))
        ++first;
    while (last > first && (text[last - 1] == u' ' || text[last - 1] == u'\t'))
        --last;
    if (first == last)
        return false;

    // Check the shape first: from_chars also reads "inf", "nan" and hexadecimal forms.
    std::string narrow;
    size_t i = first;
    if (text[i] == u'+' || text[i] == u'-') {
        // A leading plus is dropped because from_chars accepts only a minus there; it does read a
        // plus in the exponent.
        if (text[i] == u'-')
            narrow += '-';
        ++i;
    }
    int digits = 0;
    bool point = false;
    for (; i < last; ++i) {
        const char16_t c = text[i];
        if (c >= u'0' && c <= u'9') {
            ++digits;
            narrow += static_cast<char>(c);
        } else if (c == u'.' && !point) {
            point = true;
            narrow += '.';
        } else {
            break;
        }
    }
    // A sign or a point alone ends here, while ".5" and "5." go on.
    if (digits == 0)
        return false;
    if (i < last && (text[i] == u'e' || text[i] == u'E')) {
        narrow += 'e';
        ++i;
        if (i < last && (text[i] == u'+' || text[i] == u'-'))
            narrow += static_cast<char>(text[i++]);
        int exponentDigits = 0;
        for (; i < last && text[i] >= u'0' && text[i] <= u'9'; ++i, ++exponentDigits)
            narrow += static_cast<char>(text[i]);
        if (exponentDigits == 0)
            return false;
    }
    if (i != last)
        return false;

    double value = 0.0;
    const auto result = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    if (result.ec != std::errc() || result.ptr != narrow.data() + narrow.size())
        return false;
    // The limit is tested in double, before the cast: 1e39 fits a double but not a float.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(value);
    return true;
}
