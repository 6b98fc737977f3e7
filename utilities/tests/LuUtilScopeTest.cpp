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
    }
    auto *host = new LuTestHost;
    auto *block = new LuUtilMessageBlock;
    EXPECT_EQ(host->messageBlockCount, 1);
    delete host;
    // The host is gone: the block must not call it.
    delete block;
    SUCCEED();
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
