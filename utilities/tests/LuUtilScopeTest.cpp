#include "ILuApplication.h"
#include "LuPath.h"
#include "LuTestHost.h"
#include "LuUtilMessageBlock.h"
#include "LuUtilSaveCurrentDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(LuUtilMessageBlockTest, NestedBlocksSendBeginAndEndOnce)
{
    LuTestHost host;
    {
        LuUtilMessageBlock outer;
        EXPECT_EQ(host.messageBlockCount, 1);
        {
            LuUtilMessageBlock inner;
            EXPECT_EQ(host.messageBlockCount, 2);
        }
        EXPECT_EQ(host.messageBlockCount, 1);
    }
    EXPECT_EQ(host.messageBlockCount, 0);
    EXPECT_EQ(host.BroadcastsOf(LU_MSG_BEGIN_MESSAGE_BLOCK).size(), 1u);
    EXPECT_EQ(host.BroadcastsOf(LU_MSG_END_MESSAGE_BLOCK).size(), 1u);
}

TEST(LuUtilMessageBlockTest, WithoutHostOrAfterItNothingIsCalled)
{
    {
        LuUtilMessageBlock noHost;
        EXPECT_EQ(getLuApp(), nullptr);
    }
    // The block's host is destroyed before the block: the block's end calls nobody (a call
    // through the dead host is a use after free, which the sanitizer build reports).
    auto *host = new LuTestHost;
    auto *block = new LuUtilMessageBlock;
    EXPECT_EQ(host->messageBlockCount, 1);
    delete host;
    ASSERT_EQ(getLuApp(), nullptr);
    delete block;
    EXPECT_EQ(getLuApp(), nullptr);
}

TEST(LuUtilMessageBlockTest, TheEndGoesOnlyToTheHostThatSawTheBeginning)
{
    auto *first = new LuTestHost;
    auto *block = new LuUtilMessageBlock;
    {
        // Another host has taken over while the first is still alive (so their addresses
        // differ): neither is told of the end.
        LuTestHost second;
        ASSERT_EQ(getLuApp(), &second);
        delete block;
        EXPECT_EQ(second.messageBlockCount, 0);
        EXPECT_TRUE(second.BroadcastsOf(LU_MSG_END_MESSAGE_BLOCK).empty());
        EXPECT_EQ(first->messageBlockCount, 1);
        EXPECT_TRUE(first->BroadcastsOf(LU_MSG_END_MESSAGE_BLOCK).empty());
    }
    delete first;
}

TEST(LuUtilSaveCurrentDirectoryTest, RestoresTheDirectory)
{
    std::string temp = (std::filesystem::temp_directory_path() / "lusavedir-XXXXXX").string();
    ASSERT_NE(mkdtemp(&temp[0]), nullptr);
    std::u16string before = LuPathGetCurrentDirectory();
    {
        LuUtilSaveCurrentDirectory saved;
        EXPECT_EQ(saved.GetDirectory(), before);
        ASSERT_EQ(chdir(temp.c_str()), 0);
        EXPECT_NE(LuPathGetCurrentDirectory(), before);
    }
    EXPECT_EQ(LuPathGetCurrentDirectory(), before);
    std::filesystem::remove(temp);
}
