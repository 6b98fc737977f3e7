/*
 * Checks that GUID text and bytes convert both ways, that malformed text is refused, and that
 * created GUIDs are well formed and differ, even across a fork. One fixed byte pattern serves both
 * the formatting and the parsing checks. The loops use SCOPED_TRACE so that a failure names the
 * text being tried.
 */
#include "LuGuidText.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The first three fields are stored low byte first: 33 22 11 00 prints as 00112233 and 55 44 as
// 4455. The last eight bytes print in stored order.
const unsigned char kPattern[16] = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                    0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};

TEST(LuGuid, TextFollowsTheWindowsFieldOrder)
{
    EXPECT_EQ(LuUtf16ToUtf8(LuGuidToString(kPattern)), "00112233-4455-6677-8899-aabbccddeeff");

    const char16_t *accepted[] = {
        u"00112233-4455-6677-8899-aabbccddeeff",
        u"00112233-4455-6677-8899-AABBCCDDEEFF",
        u"{00112233-4455-6677-8899-aAbBcCdDeEfF}",
    };
    for (const char16_t *text : accepted) {
        SCOPED_TRACE(LuUtf16ToUtf8(text));
        unsigned char parsed[16] = {};
        ASSERT_TRUE(LuGuidFromString(text, parsed));
        EXPECT_EQ(memcmp(parsed, kPattern, 16), 0);
    }
}

TEST(LuGuid, MalformedTextIsRefusedAndChangesNothing)
{
    const char16_t *refused[] = {
        u"",
        u"00112233-4455-6677-8899-aabbccddeef",   // short
        u"00112233-4455-6677-8899-aabbccddeeff0", // trailing digit
        u"00112233-4455-6677-8899-aabbccddeeff ", // trailing space
        u"00112233-4455-6677-8899aabbccddeeff0",  // missing '-'
        u"0011223-34455-6677-8899-aabbccddeeff",  // misplaced '-'
        u"00112233-4455-6677-8899-aabbccddeefg",  // not hexadecimal
        u"0x112233-4455-6677-8899-aabbccddeeff",
        u"{00112233-4455-6677-8899-aabbccddeeff", // one brace
        u"00112233-4455-6677-8899-aabbccddeeff}",
        u"(00112233-4455-6677-8899-aabbccddeeff)",
        u"+0112233-4455-6677-8899-aabbccddeeff",
    };
    for (const char16_t *text : refused) {
        SCOPED_TRACE(LuUtf16ToUtf8(text));
        unsigned char parsed[16];
        // A known fill exposes partial writes. The text ending in 'g' goes wrong at its last
        // digit, so a parser that stored bytes as it went would be caught here.
        memset(parsed, 0x5A, sizeof(parsed));
        EXPECT_FALSE(LuGuidFromString(text, parsed));
        for (unsigned char byte : parsed) {
            EXPECT_EQ(byte, 0x5A);
        }
    }
    unsigned char parsed[16];
    EXPECT_FALSE(LuGuidFromString(nullptr, parsed));
}

TEST(LuGuid, CreatedGuidsAreVersion4AndDistinct)
{
    // Enough to use up several pages of the random bytes fetched at once.
    std::set<std::u16string> seen;
    for (int i = 0; i < 1000; ++i) {
        unsigned char guid[16];
        LuCreateGuid(guid);
        std::u16string text = LuGuidToString(guid);
        SCOPED_TRACE(LuUtf16ToUtf8(text));
        // Index 14 is the first digit of the third group, the version. Index 19 starts the fourth
        // group, where the variant's top bits 10 leave 8, 9, a or b.
        EXPECT_EQ(text[14], u'4');
        EXPECT_NE(std::u16string(u"89ab").find(text[19]), std::u16string::npos);
        unsigned char back[16];
        // An assertion, because back is uninitialised and comparing it after a refused parse would
        // mean nothing.
        ASSERT_TRUE(LuGuidFromString(text.c_str(), back));
        EXPECT_EQ(memcmp(back, guid, 16), 0);
        EXPECT_TRUE(seen.insert(text).second);
    }
}

// A child made by fork draws other identities than the parent, although both start from the
// same memory.
TEST(LuGuid, AForkedChildDrawsOtherGuids)
{
    unsigned char warm[16];
    LuCreateGuid(warm); // the parent's pool holds bytes now
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        unsigned char guid[16];
        LuCreateGuid(guid);
        ssize_t written = write(channel[1], guid, 16);
        // _exit ends the child without running the exit handlers and stream flushes inherited from
        // the test process. The status tells the parent whether all 16 bytes were written.
        _exit(written == 16 ? 0 : 1);
    }
    // With the parent's write end closed, a child that dies before writing gives end of file below
    // instead of a read that blocks forever.
    close(channel[1]);
    unsigned char fromChild[16];
    ASSERT_EQ(read(channel[0], fromChild, 16), 16);
    close(channel[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0);
    unsigned char mine[16];
    // Drawn after the fork, so both processes started from the same pool contents; a pool reused
    // unchanged in the child would give equal bytes here.
    LuCreateGuid(mine);
    EXPECT_NE(memcmp(mine, fromChild, 16), 0);
}

} // namespace
