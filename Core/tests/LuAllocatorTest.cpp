#include "LuAllocator.h"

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
