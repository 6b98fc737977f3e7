/*
 * Exercises the string template LuString, mostly in its 16-bit form, checking contents, reported
 * capacity and termination after each kind of operation. Many tests run a table of cases through
 * one operation, turn the result into a std::string with Text and compare it with a literal.
 * ExpectSound then checks that length, capacity and terminator still agree. Capacity counts the
 * terminator, so n characters in an exactly fitting block report n + 1. Pointers from GetBuffer
 * are compared to see whether the characters moved, and are also passed back in as source text to
 * provoke overlaps.
 */
#include "LuString.h"

#include "LuUnicode.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

typedef LuString<char16_t> LuStringW;
typedef LuString<char> LuStringA;

// The text as UTF-8, for readable comparisons and failure messages.
std::string Text(const LuStringW &s)
{
    return LuUtf16ToUtf8(s.GetBuffer(), s.GetLength());
}

std::string Text(const LuStringA &s)
{
    // Copies exactly GetLength() bytes, even past a zero byte, so a wrong stored length shows up
    // in the comparison. The length must not be negative, because the cast would turn it into a
    // huge size.
    return std::string(s.GetBuffer(), static_cast<size_t>(s.GetLength()));
}

// The header invariants every operation must keep.
template <typename T> void ExpectSound(const LuString<T> &s)
{
    // The ASSERT forms leave this helper before the buffer is indexed with a length that may lie
    // outside the block. They return only from the helper, so the calling test continues.
    ASSERT_GE(s.GetCapacity(), 1);
    // One slot stays free for the terminator: "abc" in an exact block has length 3 and capacity 4.
    ASSERT_LE(s.GetLength(), s.GetCapacity() - 1);
    EXPECT_EQ(s.GetBuffer()[s.GetLength()], 0);
    // Counting up to the first zero also catches a stray zero inside the text, which the
    // terminator check above would miss.
    EXPECT_EQ(LuString<T>::StrLen(s.GetBuffer()), s.GetLength());
}

} // namespace

TEST(LuString, ConstructionSizesBlocksExactly)
{
    struct Case
    {
        const char *name;
        LuStringW string;
        const char *text;
        int capacity;
    };
    // Five characters and the terminator give the capacity of 6 expected of the copy.
    LuStringW source(u"hello");
    // An int argument is a capacity, not text: 10 gives an empty string in a block of ten slots,
    // while 0 and -5 are raised to 1 so that the terminator has a place.
    Case cases[] = {
        {"default", LuStringW(), "", 1},
        {"null text", LuStringW(static_cast<const char16_t *>(nullptr)), "", 1},
        {"empty text", LuStringW(u""), "", 1},
        {"text", LuStringW(u"abc"), "abc", 4},
        {"copy", LuStringW(source), "hello", 6},
        {"capacity 10", LuStringW(10), "", 10},
        {"capacity 0", LuStringW(0), "", 1},
        {"capacity -5", LuStringW(-5), "", 1},
    };
    // Rows are taken by reference, since a copied row would hold the copy constructor's string
    // instead of the one under test.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSound(c.string);
        EXPECT_EQ(Text(c.string), c.text);
        EXPECT_EQ(c.string.GetCapacity(), c.capacity);
    }
}

TEST(LuString, GrowthIsExactFitAndAssignKeepsCapacity)
{
    LuStringW s;
    s.Append(u"abc");
    EXPECT_EQ(s.GetCapacity(), 4);
    s.Append(u'd');
    EXPECT_EQ(s.GetCapacity(), 5);
    s.Append(u'e');
    EXPECT_EQ(s.GetCapacity(), 6);
    // Five characters plus two in front plus the terminator make 8.
    s.Prepend(u"xy");
    EXPECT_EQ(s.GetCapacity(), 8);
    EXPECT_EQ(Text(s), "xyabcde");

    // Shorter contents never shrink the block.
    s = u"q";
    EXPECT_EQ(s.GetCapacity(), 8);
    // The cast gives the null pointer a character type, so it is taken as text. Null text empties
    // the string but leaves its block at 8.
    s = static_cast<const char16_t *>(nullptr);
    EXPECT_EQ(Text(s), "");
    EXPECT_EQ(s.GetCapacity(), 8);
    ExpectSound(s);

    // Reserved room is used without reallocating.
    LuStringW reserved;
    reserved.Reserve(10);
    // Read after Reserve, so that the comparison below concerns the appends alone.
    const char16_t *block = reserved.GetBuffer();
    // Ten slots hold nine characters and the terminator. The tenth character, appended after the
    // loop, is the first that needs more room and raises the capacity to 11.
    for (int i = 0; i < 9; ++i)
        reserved += u'x';
    EXPECT_EQ(reserved.GetBuffer(), block);
    EXPECT_EQ(reserved.GetCapacity(), 10);
    reserved += u'y';
    EXPECT_EQ(reserved.GetCapacity(), 11);
    ExpectSound(reserved);
}

// Building a text piece by piece reports the exact-fit capacity after every step, yet the
// characters move only a logarithmic number of times: growth reuses the block's spare room.
TEST(LuString, AppendsReportExactCapacityButRarelyReallocate)
{
    struct Case
    {
        const char *what;
        std::function<void(LuStringW &, int)> append;
    };
    // Each row adds a fixed amount per step: one character, or two in the other rows, where the
    // format writes one digit and a semicolon. The insert aims at the middle, so it has to shift
    // the tail as well as grow.
    const Case cases[] = {
        {"character", [](LuStringW &s, int i) { s += static_cast<char16_t>(u'a' + i % 26); }},
        {"text", [](LuStringW &s, int) { s.Append(u"ab"); }},
        {"format", [](LuStringW &s, int i) { s.AppendFormat(u"%d;", i % 10); }},
        {"insert", [](LuStringW &s, int) { s.Insert(s.GetLength() / 2, u"xy"); }},
    };
    const int steps = 4000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LuStringW s;
        int moves = 0;
        for (int i = 0; i < steps; ++i) {
            // The old address is only compared afterwards, never read through, because the append
            // may have given that block up.
            const char16_t *before = s.GetBuffer();
            c.append(s, i);
            if (s.GetBuffer() != before)
                ++moves;
            // ASSERT ends the test at the first wrong capacity instead of reporting thousands of
            // them.
            ASSERT_EQ(s.GetCapacity(), s.GetLength() + 1) << "after step " << i;
        }
        ExpectSound(s);
        // The longest rows reach 8000 characters. Doubling the block gets there in about 13 moves,
        // so 20 leaves room for a somewhat smaller growth factor.
        EXPECT_LE(moves, 20); // exact-fit reallocation would move it on every step
    }

    // Reserved room and text that shrank leave the capacity where it was; growth beyond it
    // reports the exact fit again.
    LuStringW s(u"abcdefgh");
    // Eight characters gave a capacity of 9. "ab" and then "abcdef" fit into it, so 9 stays;
    // "abcdefghij" has ten characters and reports 11.
    s = u"ab";
    s.Append(u"cdef");
    EXPECT_EQ(s.GetCapacity(), 9);
    s.Append(u"ghij");
    EXPECT_EQ(s.GetCapacity(), 11);
    EXPECT_EQ(Text(s), "abcdefghij");
}

// Text that lies inside the string as the source of an append, an insert or a format, at every
// starting length: some steps grow into the block's spare room (the source stays where it is
// and must not be overwritten before it is read), others move to a new block.
TEST(LuString, OwnTextAsSourceWhileGrowing)
{
    // Three is the shortest start that holds the three characters the first append takes.
    for (int start = 3; start <= 48; ++start) {
        SCOPED_TRACE(start);
        LuStringW s;
        // The model receives the same edits, but each piece is first copied out with substr, so
        // overlap cannot disturb it.
        std::u16string model;
        for (int i = 0; i < start; ++i) {
            char16_t c = static_cast<char16_t>(u'a' + i % 26);
            s += c;
            model += c;
        }
        // With a start of 3 the text goes from "abc" to "abcabc", then "ababcabc" after the
        // insert, "ababcabc[abc]" after the format and "c]ababcabc[abc]" after the prepend.
        s.Append(s, 0, 3);
        model += model.substr(0, 3);
        // The source, characters 0 and 1, ends exactly where the insertion begins, so an error of
        // one in shifting the tail would show.
        s.Insert(2, s.GetBuffer(), 0, 2);
        model.insert(2, model.substr(0, 2));
        s.AppendFormat(u"[%s]", s.GetBuffer() + s.GetLength() - 3);
        model += u"[" + model.substr(model.size() - 3) + u"]";
        // A count of 0 means everything from the start index to the end, here the last two
        // characters.
        s.Prepend(s, s.GetLength() - 2, 0);
        model = model.substr(model.size() - 2) + model;
        EXPECT_EQ(LuStdString(s), model);
        ExpectSound(s);
    }
}

TEST(LuString, SetCapacityKeepsWhatFitsAndStaysTerminated)
{
    struct Case
    {
        int capacity;
        bool keep;
        const char *text;
        int expectedCapacity;
    };
    // The requested capacity includes the terminator, so 4 keeps three characters. Requests of 0
    // and -3 are raised to 1, which leaves room for the terminator only.
    const Case cases[] = {
        {20, true, "abcdef", 20}, // room to spare: text kept
        {7, true, "abcdef", 7},   // exactly the text plus terminator
        {4, true, "abc", 4},      // smaller than the text: length clamped to capacity - 1
        {1, true, "", 1},         {10, false, "", 10}, // contents dropped
        {0, true, "", 1},         {-3, false, "", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "SetCapacity(" << c.capacity << ", " << c.keep << ")");
        LuStringW s(u"abcdef");
        s.SetCapacity(c.capacity, c.keep);
        ExpectSound(s);
        EXPECT_EQ(Text(s), c.text);
        EXPECT_EQ(s.GetCapacity(), c.expectedCapacity);
        // This works only if length and block were updated together: after a capacity of 1 the
        // append starts from an empty text, and after 7 it starts from a full block.
        s += u"!"; // the string stays usable
        ExpectSound(s);
    }
    LuStringW reserved(u"abcdef");
    // Reserve can also cut the text: three slots keep two characters and the terminator.
    reserved.Reserve(3);
    ExpectSound(reserved);
    EXPECT_EQ(Text(reserved), "ab");
}

TEST(LuString, RangesOfTextsAndStrings)
{
    struct Case
    {
        const char16_t *text;
        // A count of 0 takes the rest of the text: from "abcdef", start 2 with count 0 gives
        // "cdef", and with count 3 it gives "cde".
        int start, count;
        const char *assigned;
    };
    const Case cases[] = {
        {u"abcdef", 2, 0, "cdef"}, {u"abcdef", 2, 3, "cde"}, {u"abcdef", 0, 0, "abcdef"},
        {u"abcdef", 5, 1, "f"},    {u"", 0, 0, ""},          {nullptr, 0, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.assigned);
        LuStringW fromText(u"old contents");
        fromText.Assign(c.text, c.start, c.count);
        ExpectSound(fromText);
        EXPECT_EQ(Text(fromText), c.assigned);

        // A null text becomes an empty string here, so the overloads that take a string see the
        // null row as an empty source.
        LuStringW source(c.text);
        LuStringW fromString(u"old");
        fromString.Assign(source, c.start, c.count);
        EXPECT_EQ(Text(fromString), c.assigned);

        LuStringW appended(u"<");
        // Starting from "<" shows that existing text is kept. The range is appended twice, once
        // from the raw text and once from the string, so start 5 with count 1 gives "<ff".
        appended.Append(c.text, c.start, c.count);
        appended.Append(source, c.start, c.count);
        EXPECT_EQ(Text(appended), std::string("<") + c.assigned + c.assigned);

        LuStringW prepended(u">");
        prepended.Prepend(c.text, c.start, c.count);
        EXPECT_EQ(Text(prepended), std::string(c.assigned) + ">");

        // Index 1 lies between the brackets, so both the part before the insertion and the part
        // after it are checked.
        LuStringW inserted(u"[]");
        inserted.Insert(1, source, c.start, c.count);
        EXPECT_EQ(Text(inserted), std::string("[") + c.assigned + "]");
    }
}

TEST(LuString, EditingInPlace)
{
    LuStringW s(u"abcdef");
    s.Insert(0, u'<');
    s.Insert(s.GetLength(), u'>');
    // In "<abcdef>" index 4 is the 'd', and the inserted text goes in front of it.
    s.Insert(4, u"--");
    EXPECT_EQ(Text(s), "<abc--def>");
    s.RemoveLeft(4);
    EXPECT_EQ(Text(s), "--def>");
    s.RemoveLeft(0);
    EXPECT_EQ(Text(s), "--def>");
    int capacity = s.GetCapacity();
    // The argument is the index of the last character kept, not a length: 2 keeps three
    // characters, "--d".
    s.TruncateAfter(2);
    EXPECT_EQ(Text(s), "--d");
    EXPECT_EQ(s.GetCapacity(), capacity);
    s.RemoveLeft(3);
    EXPECT_EQ(Text(s), "");
    ExpectSound(s);

    LuStringW cases(u"Mixed Case \u00e9\u00c9 123 z");
    cases.MakeUpper();
    EXPECT_EQ(Text(cases), "MIXED CASE \u00e9\u00c9 123 Z"); // only ASCII letters change
    cases.MakeLower();
    EXPECT_EQ(Text(cases), "mixed case \u00e9\u00c9 123 z");

    // The byte 0xE9 is negative where char is signed, and it must pass through the case change
    // untouched.
    LuStringA bytes("Ab\xe9");
    bytes.MakeUpper();
    EXPECT_EQ(Text(bytes), "AB\xe9");
}

TEST(LuString, OwnTextAsSource)
{
    // Growth path: the old block must survive until it has been copied.
    LuStringW doubled(u"abc");
    // The result needs 7 slots and the block has 4, so this append has to change blocks while
    // reading from the old one.
    doubled += doubled;
    EXPECT_EQ(Text(doubled), "abcabc");
    ExpectSound(doubled);

    // In-place path: enough room, the source would move under the insertion.
    LuStringW roomy(u"abc");
    // The longest text below has 12 characters and needs 13 slots, so every step up to the
    // capacity check stays within these 20.
    roomy.Reserve(20);
    roomy.Append(roomy);
    EXPECT_EQ(Text(roomy), "abcabc");
    // The source "abc" straddles the insertion point: its 'a' stays at index 0 while "bc" is
    // shifted by three. Copying after the shift without allowing for that would insert wrong
    // characters.
    roomy.Insert(1, roomy.GetBuffer(), 0, 3);
    EXPECT_EQ(Text(roomy), "aabcbcabc");
    // The source starts at index 6 and runs to the end, "abc". All of it moves when room is made
    // at the front.
    roomy.Prepend(roomy, 6, 0);
    EXPECT_EQ(Text(roomy), "abcaabcbcabc");
    EXPECT_EQ(roomy.GetCapacity(), 20);
    ExpectSound(roomy);

    LuStringW assigned(u"abcdef");
    assigned = assigned;
    EXPECT_EQ(Text(assigned), "abcdef");
    // The kept range starts at index 2 of the same buffer and must move down to index 0 without
    // losing characters.
    assigned.Assign(assigned, 2, 3);
    EXPECT_EQ(Text(assigned), "cde");
    // A pointer into the string's own buffer is a valid source: skipping one character of "cde"
    // leaves "de".
    assigned = assigned.GetBuffer() + 1;
    EXPECT_EQ(Text(assigned), "de");
    ExpectSound(assigned);

    LuStringW formatted(u"abc");
    // Both arguments point to the text that the result replaces, so the old characters must stay
    // readable until formatting is finished.
    formatted.Format(u"[%s|%s]", formatted.GetBuffer(), formatted.GetBuffer());
    EXPECT_EQ(Text(formatted), "[abc|abc]");
    formatted.AppendFormat(u"%s", formatted.GetBuffer());
    EXPECT_EQ(Text(formatted), "[abc|abc][abc|abc]");

    LuStringW replaced(u"a-b-c");
    // Both the pattern and the replacement are tails of the string being edited. They have to be
    // read in full before the edit writes over them.
    replaced.Replace(replaced.GetBuffer() + 1, replaced.GetBuffer() + 2); // "-b-c" -> "b-c"
    EXPECT_EQ(Text(replaced), "ab-c");
}

TEST(LuString, ConcatenationLeavesOperandsAlone)
{
    LuStringW left(u"ab");
    LuStringW right(u"cd");
    EXPECT_EQ(Text(left + right), "abcd");
    EXPECT_EQ(Text(left + u"xy"), "abxy");
    EXPECT_EQ(Text(left + u'!'), "ab!");
    EXPECT_EQ(Text(u"<" + right), "<cd");
    // The cast lets the compiler choose the operator for text; a null operand counts as empty on
    // either side.
    EXPECT_EQ(Text(static_cast<const char16_t *>(nullptr) + right), "cd");
    EXPECT_EQ(Text(left + static_cast<const char16_t *>(nullptr)), "ab");
    // Four characters and the terminator: the sum gets an exactly fitting block.
    EXPECT_EQ((left + right).GetCapacity(), 5);
    EXPECT_EQ(Text(left), "ab");
    EXPECT_EQ(Text(right), "cd");
}

TEST(LuString, CompareHasReversedSign)
{
    struct Case
    {
        const char16_t *string;
        const char16_t *text;
        bool caseSensitive;
        int expected;
    };
    // The sign is the opposite of strcmp's: "b" against "a" gives -1. The results are exactly -1,
    // 0 or 1, so callers can compare them directly.
    const Case cases[] = {
        {u"b", u"a", true, -1},    // string sorts after the text
        {u"a", u"b", true, 1},     // string sorts before
        {u"abc", u"ab", true, -1}, // string longer
        {u"ab", u"abc", true, 1},  // string shorter
        {u"abc", u"abc", true, 0},
        {u"abc", u"ABC", false, 0},
        {u"abc", u"ABC", true, -1},        // 'a' > 'A'
        {u"a[", u"A{", false, 1},          // only letters fold: '[' < '{'
        {u"\u00e9", u"\u00c9", false, -1}, // U+00E9 and U+00C9 are not folded
        {u"\u00e9", u"z", true, -1},       // units compare unsigned
        {u"", u"", true, 0},
        {u"", nullptr, true, 1},   // null text against an empty string
        {u"x", nullptr, true, -1}, // null text counts as empty
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuUtf16ToUtf8(c.string) + " vs " + LuUtf16ToUtf8(c.text));
        LuStringW s(c.string);
        EXPECT_EQ(s.Compare(c.text, c.caseSensitive), c.expected);
        // A string built from null is simply empty, so the string overload cannot reproduce the
        // null rows: "" against null gives 1, but "" against an empty string gives 0.
        if (c.text) {
            EXPECT_EQ(s.Compare(LuStringW(c.text), c.caseSensitive), c.expected);
        }
        // The operators take no case flag, so only case-sensitive rows apply. An empty string and
        // a null text are unequal here, as Compare gives 1 for them.
        if (c.caseSensitive) {
            EXPECT_EQ(s == c.text, c.expected == 0);
            EXPECT_EQ(s != c.text, c.expected != 0);
        }
    }
    // 8-bit strings compare their bytes unsigned as well.
    EXPECT_EQ(LuStringA("\xe9").Compare("z", true), -1);
    EXPECT_TRUE(LuStringA("abc") == LuStringA("abc"));
    EXPECT_TRUE(LuStringA("abc") != LuStringA("abd"));
}

TEST(LuString, Searches)
{
    enum Kind { FIND, REVERSE, ONE_OF, REVERSE_ONE_OF };
    struct Case
    {
        Kind kind;
        const char16_t *string;
        const char16_t *pattern;
        // Forward searches begin at this index. Backward searches accept no match that begins
        // after it, and -1 means from the end: "bc" in "abcabc" is found at 4 from -1, but at 1
        // from 3.
        int start;
        bool caseSensitive;
        int expected;
    };
    // The ONE_OF kinds treat the pattern as a set of characters. In "path/to\\file" the separators
    // sit at 4 and 7, so a forward search from 5 gives 7 and a backward one from 6 gives 4.
    const Case cases[] = {
        {FIND, u"xxab", u"ab", 0, true, 2},
        {FIND, u"xxa", u"ab", 0, true, -1}, // partial match at the end
        {FIND, u"abab", u"ab", 1, true, 2},
        {FIND, u"abab", u"ab", 3, true, -1},
        {FIND, u"xAB", u"ab", 0, false, 1},
        {FIND, u"xAB", u"ab", 0, true, -1},
        {FIND, u"", u"a", 0, true, -1},
        {FIND, u"abc", u"", 0, true, -1},
        {FIND, u"abc", nullptr, 0, true, -1},
        {REVERSE, u"abca", u"a", -1, true, 3},
        {REVERSE, u"abca", u"a", 2, true, 0},
        {REVERSE, u"abcabc", u"bc", -1, true, 4},
        {REVERSE, u"abcabc", u"bc", 3, true, 1},
        {REVERSE, u"abcABC", u"bc", -1, false, 4},
        {REVERSE, u"abc", u"x", -1, true, -1},
        {REVERSE, u"", u"x", -1, true, -1},
        {ONE_OF, u"path/to\\file", u"\\/", 0, true, 4},
        {ONE_OF, u"path/to\\file", u"\\/", 5, true, 7},
        {ONE_OF, u"abc", u"XC", 0, false, 2},
        {ONE_OF, u"abc", u"XC", 0, true, -1},
        {ONE_OF, u"abc", u"a", 3, true, -1},
        {REVERSE_ONE_OF, u"path/to\\file", u"\\/", -1, true, 7},
        {REVERSE_ONE_OF, u"path/to\\file", u"\\/", 6, true, 4},
        {REVERSE_ONE_OF, u"abc", u"", -1, true, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << " in " << LuUtf16ToUtf8(c.string) << " of "
                     << LuUtf16ToUtf8(c.pattern) << " from " << c.start);
        LuStringW s(c.string);
        // No row expects -2, so a kind that the switch does not handle fails instead of passing as
        // "not found".
        int found = -2;
        switch (c.kind) {
        case FIND:
            found = s.Find(c.pattern, c.start, c.caseSensitive);
            break;
        case REVERSE:
            found = s.ReverseFind(c.pattern, c.start, c.caseSensitive);
            break;
        case ONE_OF:
            found = s.FindOneOf(c.pattern, c.start, c.caseSensitive);
            break;
        case REVERSE_ONE_OF:
            found = s.ReverseFindOneOf(c.pattern, c.start, c.caseSensitive);
            break;
        }
        EXPECT_EQ(found, c.expected);
    }
    LuStringW s(u"abcb");
    EXPECT_EQ(s.Find(u'b'), 1);
    EXPECT_EQ(s.ReverseFind(u'b'), 3);
    EXPECT_EQ(s.Find(LuStringW(u"cb")), 2);
}

TEST(LuString, WordDelimitersDependOnWidth)
{
    struct Case
    {
        int code;
        bool wide;   // expected for char16_t
        bool narrow; // expected for char (bytes are signed)
    };
    // Digits count as delimiters, while '_', '`' and '~' do not. The byte 0xE9 is -23 as a signed
    // char and delimits, but as a 16-bit unit it is 233 and does not.
    const Case cases[] = {
        {0, true, true},       {' ', true, true},      {'0', true, true},   {'9', true, true},
        {'.', true, true},     {'A', false, false},    {'Z', false, false}, {'[', true, true},
        {'^', true, true},     {'_', false, false},    {'`', false, false}, {'a', false, false},
        {'z', false, false},   {'~', false, false},    {0xE9, false, true}, {0xFF, false, true},
        {0x100, false, false}, {0x4E2D, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(LuStringW::IsWordDelimiter(static_cast<char16_t>(c.code)), c.wide);
        // Larger codes do not fit in a char: 0x100 would be cut to 0, which is a delimiter, and
        // the row would test another character.
        if (c.code < 256) {
            EXPECT_EQ(LuStringA::IsWordDelimiter(static_cast<char>(c.code)), c.narrow);
        }
    }
}

TEST(LuString, FindWholeWord)
{
    struct Case
    {
        const char16_t *string;
        const char16_t *word;
        int start;
        bool caseSensitive;
        int expected;
    };
    // A hit counts only when both neighbours are delimiters or the ends of the string. In "concat
    // cat" the hit at 3 follows an 'n' and is passed over for the one at 7; in "a.." the dot at 1
    // follows an 'a', so the answer is 2.
    const Case cases[] = {
        {u"concat cat", u"cat", 0, true, 7}, {u"cat1", u"cat", 0, true, 0}, // digits are delimiters
        {u"cat_", u"cat", 0, true, -1}, // '_' is a word character
        {u"cats cat", u"cat", 0, true, 5},   {u"cat", u"cat", 0, true, 0},
        {u"(cat)", u"cat", 0, true, 1},      {u"cat cat", u"cat", 1, true, 4},
        {u"CAT", u"cat", 0, false, 0},       {u"CAT", u"cat", 0, true, -1},
        {u"\u00e9cat", u"cat", 0, true, -1}, // U+00E9 is a word character in UTF-16
        {u"a..", u".", 0, true, 2},          // found after non-word hits too
        {u"cat", u"", 0, true, -1},          {u"cat", nullptr, 0, true, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuUtf16ToUtf8(c.string));
        EXPECT_EQ(LuStringW(c.string).FindWholeWord(c.word, c.start, c.caseSensitive), c.expected);
    }
    // The literal is split because 'c' and 'a' are hex digits and would otherwise be read as part
    // of the escape.
    EXPECT_EQ(LuStringA("\xe9"
                        "cat")
                  .FindWholeWord("cat", 0, true),
              1); // a delimiter in 8 bits
}

TEST(LuString, Replace)
{
    struct Case
    {
        const char *name;
        const char16_t *string;
        const char16_t *find;
        const char16_t *with;
        // An end of 0 means no limit; otherwise it is the last index at which a match may begin.
        // The dashes of "a-b-c-d" are at 1, 3 and 5, so an end of 2 replaces one of them and an
        // end of 3 replaces two.
        int start, end;
        bool caseSensitive, wholeWord;
        const char *expected;
    };
    // The range refers to positions in the original text. In "longer with range" the dots at 3 and
    // 5 are replaced, although the first replacement has already pushed the second dot to 6,
    // beyond the end of 5.
    const Case cases[] = {
        {"shorter", u"a--b--c", u"--", u"+", 0, 0, true, false, "a+b+c"},
        {"longer", u"a-b-c", u"-", u"<=>", 0, 0, true, false, "a<=>b<=>c"},
        {"equal", u"a-b-c", u"-", u"+", 0, 0, true, false, "a+b+c"},
        {"removed", u"a-b-c", u"-", u"", 0, 0, true, false, "abc"},
        {"null with removes", u"a-b-c", u"-", nullptr, 0, 0, true, false, "abc"},
        {"at both ends", u"xaxbx", u"x", u"yy", 0, 0, true, false, "yyayybyy"},
        {"whole string", u"abc", u"abc", u"z", 0, 0, true, false, "z"},
        {"no match", u"abc", u"x", u"y", 0, 0, true, false, "abc"},
        {"empty find", u"abc", u"", u"y", 0, 0, true, false, "abc"},
        {"case-insensitive", u"aXbxc", u"x", u"-", 0, 0, false, false, "a-b-c"},
        {"case-sensitive", u"aXbxc", u"x", u"-", 0, 0, true, false, "aXb-c"},
        {"whole word", u"cat concat cat_ cat", u"cat", u"dog", 0, 0, true, true,
         "dog concat cat_ dog"},
        {"start skips", u"a-b-c-d", u"-", u"+", 2, 0, true, false, "a-b+c+d"},
        {"end stops", u"a-b-c-d", u"-", u"+", 0, 2, true, false, "a+b-c-d"},
        {"occurrence at end counts", u"a-b-c-d", u"-", u"+", 0, 3, true, false, "a+b+c-d"},
        {"non-overlapping", u"aaaa", u"aa", u"b", 0, 0, true, false, "bb"},
        {"longer with range", u"x.x.x.x", u".", u"::", 2, 5, true, false, "x.x::x::x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LuStringW s(c.string);
        s.Replace(c.find, c.with, c.start, c.end, c.caseSensitive, c.wholeWord);
        ExpectSound(s);
        EXPECT_EQ(Text(s), c.expected);
    }

    // Growth is exact fit, and only when the block is too small.
    LuStringW grown(u"a-b");
    // "a---b" has five characters and needs 6 slots, while the block had 4.
    grown.Replace(u"-", u"---");
    EXPECT_EQ(grown.GetCapacity(), 6);
    LuStringW roomy(u"a-b");
    roomy.Reserve(32);
    roomy.Replace(u"-", u"---");
    EXPECT_EQ(roomy.GetCapacity(), 32);
    roomy.Replace(u"---", u"");
    EXPECT_EQ(Text(roomy), "ab");
    EXPECT_EQ(roomy.GetCapacity(), 32);
}

TEST(LuString, PathPieces)
{
    struct Case
    {
        const char16_t *path;
        const char *path_, *fileName, *baseName, *extension;
    };
    // The last backslash, slash or colon ends the path and is left out of it. The extension
    // follows the last dot of the file name, but a dot at the name's start, as in ".profile",
    // leaves both base name and extension empty.
    const Case cases[] = {
        {u"dir\\sub\\file.txt", "dir\\sub", "file.txt", "file", "txt"},
        {u"dir/sub/file.tar.gz", "dir/sub", "file.tar.gz", "file.tar", "gz"},
        {u"c:file.txt", "c", "file.txt", "file", "txt"},
        {u"file.txt", "", "file.txt", "file", "txt"},
        {u"file", "", "file", "file", ""},
        {u".profile", "", ".profile", "", ""},
        {u"dir.d\\file", "dir.d", "file", "file", ""},  // the dot before the separator is not
        {u"\\file.txt", "", "file.txt", "file", "txt"}, // separator at index 0: no path
        {u"dir\\", "dir", "", "", ""},
        {u"", "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuUtf16ToUtf8(c.path));
        LuStringW s(c.path);
        EXPECT_EQ(Text(s.GetPath()), c.path_);
        EXPECT_EQ(Text(s.GetFileName(true)), c.fileName);
        // Without the extension only the part from the last dot goes, so "file.tar.gz" becomes
        // "file.tar".
        EXPECT_EQ(Text(s.GetFileName(false)), c.baseName);
        EXPECT_EQ(Text(s.GetExtension()), c.extension);
    }
}

TEST(LuString, FormatReallocatesToTheResult)
{
    LuStringW s(u"a long text that used to be here");
    s.Format(u"%d-%s", 7, u"x");
    EXPECT_EQ(Text(s), "7-x");
    EXPECT_EQ(s.GetCapacity(), 4); // shrunk to the formatted length + 1
    ExpectSound(s);

    // "%04.1f" pads 2.3 to four places, "02.3". "%S" takes text of the other width, here UTF-8
    // bytes, and the two bytes C3 A9 become the single unit U+00E9.
    s.AppendFormat(u"/%04.1f/%S", 2.3, "\xc3\xa9");
    EXPECT_EQ(Text(s), "7-x/02.3/\u00e9");
    EXPECT_EQ(s.GetCapacity(), s.GetLength() + 1);

    s.AppendFormat(u"");
    EXPECT_EQ(Text(s), "7-x/02.3/\u00e9");
    ExpectSound(s);

    s.Format(u"");
    EXPECT_EQ(s.GetCapacity(), 1);
    s.Format(static_cast<const char16_t *>(nullptr));
    EXPECT_EQ(Text(s), "");
    ExpectSound(s);

    // A zero character ends the text where it lands.
    s.Format(u"ab%cde", 0);
    // The zero lands at index 2, so "de" after it is cut off and the stored length must be 2, not
    // 5.
    EXPECT_EQ(Text(s), "ab");
    ExpectSound(s);

    LuStringA narrow("old");
    // In a narrow string "%S" takes 16-bit text and writes it as UTF-8, so U+00E9 becomes two
    // bytes.
    narrow.Format("%s(%d): %S", "file.fx", 12, u"\u00e9rror");
    EXPECT_EQ(Text(narrow), "file.fx(12): \xc3\xa9rror");
    ExpectSound(narrow);
}

TEST(LuString, WidthConversionsKeepBytes)
{
    LuStringA bytes("A\xe9");
    LuStringW wide(u"old");
    EXPECT_TRUE(LuStringAtoW(bytes, wide));
    // ASSERT guards the two index reads that follow.
    ASSERT_EQ(wide.GetLength(), 2);
    EXPECT_EQ(wide[0], u'A');
    EXPECT_EQ(wide[1], 0xFFE9); // signed widening
    ExpectSound(wide);

    LuStringA back("previous");
    // Narrowing keeps the low byte of each unit, so 0xFFE9 becomes 0xE9 again and the round trip
    // restores the bytes. Neither direction decodes a character set.
    EXPECT_TRUE(LuStringWtoA(wide, back));
    EXPECT_EQ(Text(back), "A\xe9");
    ExpectSound(back);

    LuStringW cut(u"\u4e2dB");
    EXPECT_TRUE(LuStringWtoA(cut, back));
    // The literal is split because 'B' is a hex digit and would extend the escape.
    EXPECT_EQ(Text(back), "\x2d"
                          "B"); // the low byte of U+4E2D

    LuStringA emptyNarrow;
    // An empty source is a success, not a failure, and it must clear what the target held before.
    EXPECT_TRUE(LuStringAtoW(emptyNarrow, wide));
    EXPECT_EQ(wide.GetLength(), 0);
    ExpectSound(wide);
}

TEST(LuString, StandardStringsOfBothWidths)
{
    const LuString<LuWChar> wide(u"caf\u00E9");
    EXPECT_EQ(LuStdString(wide), std::u16string(u"caf\u00E9"));
    EXPECT_EQ(LuStdString(LuString<LuWChar>()), std::u16string());
    EXPECT_EQ(LuStdString(LuString<char>("ab")), std::string("ab"));
    // Null has to be caught by the conversion itself, since constructing a std::u16string from a
    // null pointer is undefined.
    EXPECT_EQ(LuStdString(static_cast<const LuWChar *>(nullptr)), std::u16string());
    EXPECT_EQ(LuStdString(u"x"), std::u16string(u"x"));
}
