// The slider edit's slider against its number: positions for values, values for positions,
// backwards and empty ranges.
#include "LuSliderMapping.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct MapCase
{
    float first;
    float second;
    int steps;
    float value;
    int position;
};

TEST(LuSliderMappingTest, PositionOfAValue)
{
    const MapCase cases[] = {
        {0.0f, 1.0f, 300, 0.0f, 0},
        {0.0f, 1.0f, 300, 1.0f, 300},
        {0.0f, 1.0f, 300, 0.5f, 150},
        {0.0f, 1.0f, 300, 0.0049f, 1}, // nearest position
        {0.0f, 1.0f, 300, 0.0016f, 0},
        {-100.0f, 100.0f, 300, 0.0f, 150},
        {-100.0f, 100.0f, 300, -50.0f, 75},
        // Outside the range: the ends.
        {0.0f, 1.0f, 300, 7.0f, 300},
        {0.0f, 1.0f, 300, -7.0f, 0},
        // A backwards range still runs from its first bound.
        {10.0f, 0.0f, 100, 10.0f, 0},
        {10.0f, 0.0f, 100, 2.5f, 75},
        {10.0f, 0.0f, 100, -1.0f, 100},
        // An empty range has one position.
        {3.0f, 3.0f, 300, 3.0f, 0},
        {3.0f, 3.0f, 300, 9.0f, 0},
        // The whole float range does not overflow.
        {-3e38f, 3e38f, 300, 0.0f, 150},
    };
    for (const MapCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " .. " << c.second << " value " << c.value);
        LuSliderMapping mapping;
        mapping.SetRange(c.first, c.second);
        mapping.SetSteps(c.steps);
        EXPECT_EQ(c.position, mapping.PositionFromValue(c.value));
    }
}

TEST(LuSliderMappingTest, ValueOfAPosition)
{
    LuSliderMapping mapping;
    mapping.SetRange(-1.0f, 1.0f);
    mapping.SetSteps(300);
    EXPECT_EQ(-1.0f, mapping.ValueFromPosition(0));
    EXPECT_EQ(1.0f, mapping.ValueFromPosition(300));
    EXPECT_FLOAT_EQ(0.0f, mapping.ValueFromPosition(150));
    EXPECT_EQ(-1.0f, mapping.ValueFromPosition(-20));
    EXPECT_EQ(1.0f, mapping.ValueFromPosition(1000));

    // Every position maps to a value that maps back to it.
    mapping.SetRange(0.1f, 7.3f);
    for (int position = 0; position <= 300; ++position)
        ASSERT_EQ(position, mapping.PositionFromValue(mapping.ValueFromPosition(position)))
            << position;
    mapping.SetRange(5.0f, -5.0f);
    EXPECT_EQ(5.0f, mapping.ValueFromPosition(0));
    EXPECT_EQ(-5.0f, mapping.ValueFromPosition(300));
}

TEST(LuSliderMappingTest, BadSettingsAreRefused)
{
    LuSliderMapping mapping;
    mapping.SetRange(0.0f, 2.0f);
    mapping.SetSteps(0);
    EXPECT_EQ(1, mapping.GetSteps());
    mapping.SetSteps(-5);
    EXPECT_EQ(1, mapping.GetSteps());
    mapping.SetRange(std::numeric_limits<float>::quiet_NaN(),
                     std::numeric_limits<float>::infinity());
    EXPECT_EQ(0.0f, mapping.GetFirst());
    EXPECT_EQ(2.0f, mapping.GetSecond());
    EXPECT_EQ(0, mapping.PositionFromValue(std::numeric_limits<float>::quiet_NaN()));
}

} // namespace
