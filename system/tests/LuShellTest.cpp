#include "LuShell.h"

#include "LuPath.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class LuShellFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/lushell.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }

    void TearDown() override
    {
        std::string command = "rm -rf '" + m_dir + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }

    // Waits (bounded) for a file the detached program writes and returns its content.
    std::string WaitForFile(const std::string &path)
    {
        for (int i = 0; i < 500; ++i) {
            FILE *file = fopen(path.c_str(), "rb");
            if (file) {
                std::string content;
                char buffer[512];
                size_t got;
                while ((got = fread(buffer, 1, sizeof(buffer), file)) > 0) {
                    content.append(buffer, got);
                }
                fclose(file);
                if (!content.empty()) {
                    return content;
                }
            }
            usleep(10000);
        }
        return "<none>";
    }

    std::string m_dir;
};

TEST_F(LuShellFiles, ArgumentsArriveLiterally)
{
    const std::string arguments[] = {
        "plain",
        "two words",
        "$(touch injected); `touch injected`; rm -rf * | & > < '\" \\ ",
        "-n",
        "caf\xC3\xA9 \xE2\x82\xAC",
    };
    int index = 0;
    for (const std::string &argument : arguments) {
        SCOPED_TRACE(argument);
        std::string out = m_dir + "/out" + std::to_string(index++);
        ASSERT_TRUE(
            LuSpawnDetached({"/bin/sh", "-c", "printf %s \"$1\" > \"$2.tmp\"; mv \"$2.tmp\" \"$2\"",
                             "sh", argument, out}));
        EXPECT_EQ(WaitForFile(out), argument);
    }
    EXPECT_FALSE(LuPathFileExists(LuPathFromNative(m_dir + "/injected")));
    EXPECT_FALSE(LuPathFileExists(u"injected"));
}

TEST_F(LuShellFiles, FailuresAndNoZombies)
{
    EXPECT_TRUE(LuSpawnDetached({"true"}));
    EXPECT_TRUE(LuSpawnDetached({"/bin/true"}));
    EXPECT_FALSE(LuSpawnDetached({}));
    EXPECT_FALSE(LuSpawnDetached({""}));
    EXPECT_FALSE(LuSpawnDetached({"/no/such/program"}));
    EXPECT_FALSE(LuSpawnDetached({"lumora-no-such-program"}));
    // Every child of this process was reaped: none is left to wait for.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

TEST_F(LuShellFiles, ShellOpenPassesTheAbsoluteNativePath)
{
    // A stand-in "xdg-open" first on PATH records its arguments.
    std::string opener = m_dir + "/xdg-open";
    FILE *script = fopen(opener.c_str(), "w");
    ASSERT_NE(script, nullptr);
    fprintf(script,
            "#!/bin/sh\nprintf '%%s|' \"$@\" > \"%s/args.tmp\"\nmv \"%s/args.tmp\" "
            "\"%s/args\"\n",
            m_dir.c_str(), m_dir.c_str(), m_dir.c_str());
    fclose(script);
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((m_dir + "/Logs").c_str(), 0777), 0);
    FILE *log = fopen((m_dir + "/Logs/-Error.txt").c_str(), "w");
    ASSERT_NE(log, nullptr);
    fclose(log);

    const char *savedPath = getenv("PATH");
    std::string saved = savedPath ? savedPath : "";
    setenv("PATH", (m_dir + ":" + saved).c_str(), 1);
    char *cwd = getcwd(nullptr, 0);
    ASSERT_EQ(chdir((m_dir + "/Logs").c_str()), 0);

    // A relative name that looks like an option reaches the opener as an absolute path.
    bool opened = LuShellOpen(u"-error.TXT");
    std::string args = WaitForFile(m_dir + "/args");
    unlink((m_dir + "/args").c_str());
    bool openedAbsolute = LuShellOpen(LuPathFromNative(m_dir) + u"\\logs\\-Error.txt");
    std::string argsAbsolute = WaitForFile(m_dir + "/args");

    EXPECT_EQ(chdir(cwd), 0);
    free(cwd);
    setenv("PATH", saved.c_str(), 1);

    EXPECT_TRUE(opened);
    EXPECT_TRUE(openedAbsolute);
    EXPECT_EQ(args, m_dir + "/Logs/-Error.txt|");
    EXPECT_EQ(argsAbsolute, m_dir + "/Logs/-Error.txt|");
    EXPECT_FALSE(LuShellOpen(u""));
}

} // namespace
