// The numeric edit's number apart from its window: reading typed text, showing numbers with
// decimals, exponents and whole numbers, and the clamp.
#include "LuNumericEditModel.h"

#include "LuTestHost.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// One typed text; value counts only where ok is true.
struct ParseCase
{
    const char16_t *text;
    bool ok;
    float value;
};

// The whole text must be one decimal number, with blanks allowed around it and a point allowed at
// either end of the digits. Forms that the C library's strtof takes, such as inf, nan and 0x10,
// are refused, and so is 1e39, as the largest float is about 3.4e38.
TEST(LuNumericEditModelTest, ParsesWholeDecimalNumbersOnly)
{
    const ParseCase cases[] = {
        {u"0", true, 0.0f},
        {u"1.5", true, 1.5f},
        {u"-2.25", true, -2.25f},
        {u"+3", true, 3.0f},
        {u".5", true, 0.5f},
        {u"5.", true, 5.0f},
        {u"  7.25\t", true, 7.25f},
        {u"1e3", true, 1000.0f},
        {u"2.5E-2", true, 0.025f},
        {u"-1e+2", true, -100.0f},
        // Not (or not yet) a number: the edit keeps its value.
        {u"", false, 0.0f},
        {u"   ", false, 0.0f},
        {u"-", false, 0.0f},
        {u".", false, 0.0f},
        {u"1e", false, 0.0f},
        {u"1e+", false, 0.0f},
        {u"1.2.3", false, 0.0f},
        {u"1,5", false, 0.0f},
        {u"abc", false, 0.0f},
        {u"12abc", false, 0.0f},
        {u"inf", false, 0.0f},
        {u"nan", false, 0.0f},
        {u"0x10", false, 0.0f},
        {u"--1", false, 0.0f},
        // Beyond a float, and over-long text.
        {u"1e39", false, 0.0f},
        {u"-1e400", false, 0.0f},
        {u"1111111111111111111111111111111111111111111111111111111111111111111", false, 0.0f},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(c.text)));
        // -99 marks an untouched output. Parse must leave it alone on failure, so that a caller
        // can pass in its current number and keep it.
        float value = -99.0f;
        EXPECT_EQ(c.ok, LuNumericEditModel::Parse(c.text, value));
        if (c.ok)
            EXPECT_FLOAT_EQ(c.value, value);
        else
            EXPECT_EQ(-99.0f, value);
    }
}

// digits is an upper limit on the places after the point. Trailing zeros go but one place stays,
// so 0.5 with 3 digits gives 0.5 and 1 gives 1.0; with 0 digits the point goes too, and 7 gives 7.
struct FormatCase
{
    float value;
    int digits;
    bool scientific;
    bool integer;
    const char16_t *text;
};

// The sign goes when rounding leaves nothing: -0.0001 at 3 digits shows as 0.0. Whole-number
// display overrides the other two settings, so 256 with 2 digits and exponents allowed is still
// 256. 3e20 does not fit a 64-bit integer and shows as the limit of 9200000000000000000.
TEST(LuNumericEditModelTest, FormatsByDigitsExponentAndWholeNumbers)
{
    const FormatCase cases[] = {
        {0.0f, 3, false, false, u"0.0"},
        {0.5f, 3, false, false, u"0.5"},
        {1.0f, 3, false, false, u"1.0"},
        {1.0f / 3.0f, 3, false, false, u"0.333"},
        {2.0f / 3.0f, 3, false, false, u"0.667"},
        {-1.25f, 5, false, false, u"-1.25"},
        {12345.678f, 2, false, false, u"12345.68"},
        {7.0f, 0, false, false, u"7"},
        {-0.0001f, 3, false, false, u"0.0"},
        {-0.0f, 3, false, false, u"0.0"},
        // Exponent notation only where allowed and needed.
        {1.5e8f, 3, true, false, u"1.5e+08"},
        {1.5e8f, 3, false, false, u"150000000.0"},
        {0.00002f, 3, true, false, u"2.0e-05"},
        {0.5f, 3, true, false, u"0.5"},
        {0.0f, 3, true, false, u"0.0"},
        // Whole numbers round halves away from zero.
        {2.5f, 3, false, true, u"3"},
        {-2.5f, 3, false, true, u"-3"},
        {2.4f, 3, false, true, u"2"},
        {256.0f, 2, true, true, u"256"},
        {3e20f, 2, false, true, u"9200000000000000000"},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " digits " << c.digits);
        LuNumericEditModel model;
        model.Init(c.value, c.digits, c.scientific);
        model.SetIntegerDisplay(c.integer);
        EXPECT_EQ(LuTestText(std::u16string(c.text)), LuTestText(model.GetText()));
    }
}

// The tolerance is relative, so one rule fits all magnitudes: 3.5e9 may be off by 35000, 1e-20 by
// 1e-25, and 0 must come back exactly. Tiny values pass only because exponents are allowed here;
// five plain decimals would turn 1e-20 into 0.
TEST(LuNumericEditModelTest, FormattedTextReadsBackAsTheShownNumber)
{
    LuNumericEditModel model;
    model.Init(0.0f, 5, true);
    for (float value : {0.0f, 1.0f, -0.125f, 1e-6f, 3.5e9f, 1e-20f, -2e30f}) {
        SCOPED_TRACE(value);
        float back = 0.0f;
        ASSERT_TRUE(LuNumericEditModel::Parse(model.Format(value), back));
        EXPECT_NEAR(value, back, std::fabs(value) * 1e-5f);
    }
}

TEST(LuNumericEditModelTest, TypedTextSetsTheValueOrKeepsIt)
{
    LuNumericEditModel model;
    model.Init(4.0f, 3, false);
    EXPECT_TRUE(model.SetText(u"2.5"));
    EXPECT_EQ(2.5f, model.GetValue());
    // 2.5e starts with the number already held, so for it only the false result tells a refusal
    // from a partial read.
    for (const char16_t *partial : {u"", u"-", u"2.5e", u"x"}) {
        SCOPED_TRACE(LuTestText(std::u16string(partial)));
        EXPECT_FALSE(model.SetText(partial));
        EXPECT_EQ(2.5f, model.GetValue());
    }
    // NaN compares false with every bound, so a clamp made of comparisons could not be relied on
    // to catch it; SetValue has to refuse it.
    EXPECT_FALSE(model.SetValue(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(model.SetValue(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(2.5f, model.GetValue());
}

struct ClampCase
{
    float min;
    float max;
    float typed;
    float kept;
};

// The minimum is tested first and ends the choice. With 5 as minimum and 1 as maximum, 3 is below
// 5 and becomes 5 without then being lowered to 1, while 7 passes the minimum and is cut to 1.
TEST(LuNumericEditModelTest, ClampKeepsTypedNumbersInTheRange)
{
    const ClampCase cases[] = {
        {0.0f, 1.0f, 0.5f, 0.5f},
        {0.0f, 1.0f, 1.5f, 1.0f},
        {0.0f, 1.0f, -3.0f, 0.0f},
        {-10.0f, -5.0f, 0.0f, -5.0f},
        // A minimum above the maximum: below the minimum gives the minimum, else above the
        // maximum gives the maximum.
        {5.0f, 1.0f, 0.0f, 5.0f},
        {5.0f, 1.0f, 3.0f, 5.0f},
        {5.0f, 1.0f, 7.0f, 1.0f},
    };
    for (const ClampCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max << " typed " << c.typed);
        LuNumericEditModel model;
        model.Init(0.0f, 3, false);
        model.SetRange(c.min, c.max, true);
        // The text has six decimals, such as 1.500000, and is plain ASCII, so widening it
        // character by character is enough.
        const std::string typed = std::to_string(c.typed);
        // SetText reports that the text was a number, even when the clamp then changes it.
        ASSERT_TRUE(model.SetText(std::u16string(typed.begin(), typed.end())));
        EXPECT_EQ(c.kept, model.GetValue());
    }
}

// SetRange without the clamp leaves 8 as it is. With the clamp it corrects the held value at once,
// to 1, with no new SetValue needed.
TEST(LuNumericEditModelTest, SwitchingTheClampOnPullsTheValueIn)
{
    LuNumericEditModel model;
    model.Init(8.0f, 3, false);
    model.SetRange(0.0f, 1.0f, false);
    EXPECT_EQ(8.0f, model.GetValue());
    model.SetRange(0.0f, 1.0f, true);
    EXPECT_EQ(1.0f, model.GetValue());
    model.SetValue(-4.0f);
    EXPECT_EQ(0.0f, model.GetValue());
    // Init drops the clamp again.
    model.Init(8.0f, 3, false);
    // Had the clamp stayed on, the 8 given to Init would have come out as 1.
    EXPECT_FALSE(model.IsClamped());
    EXPECT_EQ(8.0f, model.GetValue());
}

} // namespace
