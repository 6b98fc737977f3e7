// What a numeric edit holds and shows, apart from its window: one float, the text that shows
// it (a number of decimals, exponent notation for very large or small magnitudes when allowed,
// or whole numbers), the reading of what the user typed, and an optional clamp to a range.
// Parsing and formatting never depend on the process locale: the decimal mark is always '.'.
#pragma once

#include <string>

class LuNumericEditModel
{
public:
    // value, the number of decimals shown (limited to 0 ... 9) and whether exponent notation
    // may be used; whole-number display and the clamp are switched off.
    void Init(float value, int digits, bool scientific);

    int GetDigits() const { return m_digits; }
    void SetDigits(int digits);
    bool IsScientific() const { return m_scientific; }
    void SetScientific(bool scientific) { m_scientific = scientific; }
    // True: the number is shown rounded to a whole number (halves away from zero).
    bool IsIntegerDisplay() const { return m_integer; }
    void SetIntegerDisplay(bool integer) { m_integer = integer; }

    // The clamp: while on, the value is kept in the range. A value below min becomes min;
    // otherwise a value above max becomes max (so with min above max, min wins below it).
    void SetRange(float min, float max, bool clamp);
    float GetMin() const { return m_min; }
    float GetMax() const { return m_max; }
    bool IsClamped() const { return m_clamp; }
    float Clamp(float value) const;

    // The value (clamped while the clamp is on).
    float GetValue() const { return m_value; }
    // Stores the value (clamped while the clamp is on); a value that is no finite number
    // leaves the stored one as it is and answers false.
    bool SetValue(float value);

    // The text that shows the value / any number with the current settings.
    std::u16string GetText() const { return Format(m_value); }
    std::u16string Format(float value) const;

    // The user typed text: when it reads as a number that number becomes the value (clamped)
    // and the answer is true. Text that is not (or not yet) a number, such as "", "-" or "1e",
    // leaves the value as it is and answers false.
    bool SetText(const std::u16string &text);
    // Reads a whole decimal number: optional blanks, sign, digits with at most one '.',
    // optional exponent, optional blanks; at most 64 characters; the result must be a finite
    // float.
    static bool Parse(const std::u16string &text, float &out);

private:
    float m_value = 0.0f;
    int m_digits = 3;
    bool m_scientific = false;
    bool m_integer = false;
    float m_min = 0.0f;
    float m_max = 0.0f;
    bool m_clamp = false;
};
