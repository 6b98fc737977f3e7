// Constant expressions of literals folded as array sizes: ints stay ints, a float operand makes
// a float, the size truncates toward zero; anything else is no constant.
#include "LuDx9HlslConstantExpression.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// The tokens of text split at blanks; the tokenizers hand operators over as single characters,
// so "<<" is written "< <" here.
std::vector<std::string> Tokens(const std::string &text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string token;
    while (in >> token)
        out.push_back(token);
    return out;
}

} // namespace

TEST(LuDx9HlslConstantExpression, FoldsLiteralsAsDirect3D9Does)
{
    const struct
    {
        const char *expression;
        double value;
        long long size;
        bool integerOnly; // glslang would fold it itself
    } cases[] = {
        {"4.1", 4.1, 4, false},
        {"true", 1, 1, false},
        {"false", 0, 0, false},
        {"7 / 2", 3, 3, true},
        {"7 / 2.0", 3.5, 3, false},
        {"2.5 * 2", 5, 5, false},
        {"( int ) 2.9 + 7 / 2", 5, 5, false},
        {"int ( 4.5 ) * 2", 8, 8, false},
        {"1 < < 3", 8, 8, true},
        {"2 > 1 ? 5 : 6", 5, 5, false},
        {"0x10 + 010", 24, 24, true},
        {"1.5e1", 15, 15, false},
        {"1.5e-1 * 20", 3, 3, false},
        {"2.5f + 1h + 0.5lf", 4, 4, false},
        {"3u", 3, 3, true},
        {"- 1.5", -1.5, -1, false},
        {"! 0 + ~ 0", 0, 0, false},
        {"1e30", 1e30, 9200000000000000000ll, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        LuDx9HlslConstantValue v;
        ASSERT_TRUE(LuDx9EvaluateHlslConstant(Tokens(c.expression), &v));
        EXPECT_DOUBLE_EQ(v.number, c.value);
        EXPECT_EQ(LuDx9HlslArraySize(v), c.size);
        EXPECT_EQ(v.integerOnly, c.integerOnly);
    }
}

TEST(LuDx9HlslConstantExpression, AnythingButLiteralsIsNoConstant)
{
    for (const char *expression :
         {"", "(", ")", "1 +", "1 2", "N", "N * 2", "f ( 1 )", "1 / 0", "5 % 0", "1.5 < < 2",
          "~ 1.5", "( 1", "1 ? 2", "0x", "1.2.3", "unroll", "1 : 2"}) {
        SCOPED_TRACE(expression);
        EXPECT_FALSE(LuDx9EvaluateHlslConstant(Tokens(expression), nullptr));
    }
}
