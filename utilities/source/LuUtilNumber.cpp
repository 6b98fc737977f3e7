/*
 * Converts digit text to numbers, accumulating integers digit by digit and using std::from_chars
 * for doubles, and ends at the first character that does not fit.
 */
#include "LuUtilNumber.h"

#include <charconv>
#include <climits>
#include <limits>
#include <string>

int LuUtilDecimalToInt(const LuWChar *digits, int count)
{
    long long value = 0;
    for (int i = 0; i < count; ++i) {
        const LuWChar c = digits[i];
        if (c < u'0' || c > u'9')
            break;
        // The check after each digit keeps value within INT_MAX before the next step, so the
        // product fits a long long. 2147483648 returns INT_MAX, and 12a gives 12.
        value = value * 10 + (c - u'0');
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

double LuUtilDecimalToDouble(const LuWChar *text, int count)
{
    std::string ascii;
    ascii.reserve(static_cast<size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
        const LuWChar c = text[i];
        if ((c < u'0' || c > u'9') && c != u'.')
            break;
        ascii.push_back(static_cast<char>(c));
    }
    // "1." is a valid number of value 1; std::from_chars wants a digit after the point.
    if (!ascii.empty() && ascii.back() == '.')
        ascii.pop_back();
    if (!ascii.empty() && ascii.front() == '.')
        ascii.insert(ascii.begin(), '0');
    if (ascii.empty())
        return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // On a range error from_chars leaves value at 0, so the digits have to tell which limit was
    // passed: a 1 with 400 zeros gives infinity.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large when a non-zero digit stands before the point, else too small.
        for (char c : ascii) {
            if (c == '.')
                break;
            if (c != '0')
                return std::numeric_limits<double>::infinity();
        }
        return 0.0;
    }
    return value;
}
