#include "LuAllocator.h"

#include "LuStr.h"

#include <gtest/gtest.h>

TEST(LuAllocator, BlocksAreWritableAndNullReleaseIsHarmless)
{
    unsigned char *block = LuAllocateBuffer(64);
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i)
        block[i] = static_cast<unsigned char>(i);
    EXPECT_EQ(block[63], 63);
    LuDeallocateBuffer(block);
    LuDeallocateBuffer(nullptr);

    unsigned char *empty = LuAllocateBuffer(0);
    EXPECT_NE(empty, nullptr);
    LuDeallocateBuffer(empty);
}

// Strings grow into the room the heap really gave a block, so that room must be real and at
// least what was asked for; copies made by the text functions release through either family.
TEST(LuAllocator, BufferSizeCoversTheRequestAndTextCopiesShareTheHeap)
{
    for (int size : {0, 1, 7, 24, 100, 4096}) {
        SCOPED_TRACE(size);
        unsigned char *block = LuAllocateBuffer(size);
        int room = LuGetBufferSize(block);
        EXPECT_GE(room, size);
        for (int i = 0; i < room; ++i)
            block[i] = static_cast<unsigned char>(i);
        EXPECT_EQ(block[room - 1], static_cast<unsigned char>(room - 1));
        LuDeallocateBuffer(block);
    }
    EXPECT_EQ(LuGetBufferSize(nullptr), 0);

    LuDeallocateBuffer(reinterpret_cast<unsigned char *>(LuStrDupW(u"released as a block")));
    LuStrFreeA(reinterpret_cast<char *>(LuAllocateBuffer(8)));
}
