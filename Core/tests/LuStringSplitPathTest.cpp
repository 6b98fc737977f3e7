/*
 * Checks SplitPath, which cuts a path at slashes, backslashes and colons into its non-empty
 * pieces. A table drives the 16-bit version, and one narrow string with two kinds of separator
 * confirms the 8-bit one.
 */
#include "LuString.h"
#include "LuUnicode.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Converts to UTF-8 so that the pieces compare as plain strings and print readably when a case
// fails.
std::vector<std::string> Pieces(const LuLinkedList<LuString<char16_t>> &list)
{
    std::vector<std::string> out;
    for (auto it = list.Begin(); it != list.End(); ++it)
        out.push_back(LuUtf16ToUtf8((*it).GetBuffer(), (*it).GetLength()));
    return out;
}

} // namespace

TEST(LuString, SplitPath)
{
    typedef std::vector<std::string> Strings;
    struct Case
    {
        const char16_t *path;
        // The text after the last separator is returned only when this is set, so "abc" gives one
        // piece with it and none without.
        bool includeLast;
        Strings expected;
    };
    const Case cases[] = {
        {u"a/b/c", false, {"a", "b"}},
        {u"a/b/c", true, {"a", "b", "c"}},
        {u"a/b/", true, {"a", "b"}}, // a trailing separator gives no final piece
        {u"abc", true, {"abc"}},
        {u"abc", false, {}},
        {u"C:\\dir\\sub\\file.fx", true, {"C", "dir", "sub", "file.fx"}},
        {u"\\\\server\\share\\", true, {"server", "share"}}, // empty pieces are skipped
        {u"a//b", true, {"a", "b"}},
        {u"/", true, {}},
        {u"", true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << LuUtf16ToUtf8(c.path) << " includeLast " << c.includeLast);
        LuLinkedList<LuString<char16_t>> pieces =
            LuString<char16_t>(c.path).SplitPath(c.includeLast);
        EXPECT_EQ(pieces.GetCount(), static_cast<int>(c.expected.size()));
        EXPECT_EQ(Pieces(pieces), c.expected);
    }
    LuLinkedList<LuString<char>> narrow = LuString<char>("x:y\\z").SplitPath(true);
    EXPECT_EQ(narrow.GetCount(), 3);
}
