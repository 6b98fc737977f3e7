#include "LuString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

typedef LuString<char16_t> LuStringW;
typedef LuString<char> LuStringA;

std::string Narrow(const LuStringW &s)
{
    std::string out;
    for (int i = 0; i < s.GetLength(); ++i)
        out += static_cast<char>(s[i]);
    return out;
}

} // namespace

TEST(LuString, EmptyStringsHoldCapacityOne)
{
    LuStringW byDefault;
    LuStringW fromNull(static_cast<const char16_t *>(nullptr));
    LuStringW fromZero(0);
    for (const LuStringW *s : {&byDefault, &fromNull, &fromZero}) {
        EXPECT_EQ(s->GetLength(), 0);
        EXPECT_EQ(s->GetCapacity(), 1);
        EXPECT_EQ(s->GetBuffer()[0], 0);
    }
    LuStringW text(u"abc");
    EXPECT_EQ(text.GetCapacity(), 4);
    text.Empty();
    EXPECT_EQ(text.GetLength(), 0);
    EXPECT_EQ(text.GetCapacity(), 1);
}

TEST(LuString, AppendGrowsToExactFitAndFormatFills)
{
    LuStringW s;
    s += u"abc";
    EXPECT_EQ(s.GetCapacity(), 4);
    s += u'd';
    EXPECT_EQ(s.GetCapacity(), 5);
    EXPECT_EQ(Narrow(s), "abcd");
    s.Format(u"%s-%d", u"x", 42);
    EXPECT_EQ(Narrow(s), "x-42");
    EXPECT_EQ(s.GetCapacity(), 5);
}
