/*
 * Starts real programs through the shell functions and checks what reached them and what came
 * back. Detached programs cannot be waited for, so they leave their result in a file of the
 * temporary folder, and WaitForFile polls for it. Watched programs report through a pipe, which
 * ReadOutcome drains and splits into a fixed record and the error text. Two tests also check that
 * no child process is left behind, which holds only while nothing else in the test process keeps a
 * child.
 */
#include "LuShell.h"

#include "LuPath.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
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
        // At most 500 rounds of 10 ms, about five seconds. An empty file counts as not ready, so a
        // program that writes nothing cannot be told from one that never ran.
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
    // A shell that parsed one of these would split it, expand it or run the touch commands; "-n"
    // would be lost if it were taken as an option.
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
        // After the script, "sh" fills $0, so the argument is $1 and the output path $2. The text
        // goes to a ".tmp" file first and is then renamed, so the polling side cannot read half of
        // it.
        ASSERT_TRUE(
            LuSpawnDetached({"/bin/sh", "-c", "printf %s \"$1\" > \"$2.tmp\"; mv \"$2.tmp\" \"$2\"",
                             "sh", argument, out}));
        EXPECT_EQ(WaitForFile(out), argument);
    }
    EXPECT_FALSE(LuPathFileExists(LuPathFromNative(m_dir + "/injected")));
    // The touch commands use a relative name, so the file could also turn up in the working
    // folder.
    EXPECT_FALSE(LuPathFileExists(u"injected"));
}

TEST_F(LuShellFiles, FailuresAndNoZombies)
{
    // The first form is found through PATH, the second by its full path. A program that cannot be
    // started has to be reported to the caller although it would run detached.
    EXPECT_TRUE(LuSpawnDetached({"true"}));
    EXPECT_TRUE(LuSpawnDetached({"/bin/true"}));
    EXPECT_FALSE(LuSpawnDetached({}));
    EXPECT_FALSE(LuSpawnDetached({""}));
    EXPECT_FALSE(LuSpawnDetached({"/no/such/program"}));
    EXPECT_FALSE(LuSpawnDetached({"lumora-no-such-program"}));
    // Every child of this process was reaped: none is left to wait for.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

// The report of a watched program's end, read from its pipe to the end.
std::string ReadOutcome(int fd, LuSpawnOutcome *record)
{
    std::string bytes;
    char buffer[4096];
    // The loop ends when read returns 0, which happens once the last write end of the pipe is
    // closed. An interrupted read is repeated; other errors end it with what has arrived so far.
    for (ssize_t got; (got = read(fd, buffer, sizeof(buffer))) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    // A short report leaves the record untouched, so the caller's starting values of -1 make the
    // later checks fail visibly.
    if (bytes.size() < sizeof(LuSpawnOutcome))
        return "<short report>";
    // Copied instead of cast, since the bytes of a string need not be aligned for the struct.
    std::memcpy(record, bytes.data(), sizeof(LuSpawnOutcome));
    return bytes.substr(sizeof(LuSpawnOutcome));
}

TEST_F(LuShellFiles, AWatchedProgramReportsItsEndAndItsErrors)
{
    // Death by a signal is reported the way shells do it: signal 9 gives 128 + 9 = 137. The last
    // script writes 300 lines, 10 of 21 bytes, 90 of 22 and 200 of 23, together 6790 bytes, which
    // must stay above LU_SPAWN_ERROR_TAIL for the cut to happen.
    const struct
    {
        const char *script;
        int exitCode;
        std::string errors;
    } cases[] = {
        {"exit 0", 0, ""},
        {"echo 'opener: no method available' >&2; exit 3", 3, "opener: no method available\n"},
        {"kill -9 $$", 128 + 9, ""},
        // Only the end of a long error stream is kept.
        {"i=0; while [ $i -lt 300 ]; do echo \"line $i of the errors\" >&2; i=$((i+1)); done; "
         "exit 1",
         1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        int fd = -1;
        ASSERT_TRUE(LuSpawnDetachedWatched({"/bin/sh", "-c", c.script}, &fd));
        LuSpawnOutcome record{-1, -1};
        const std::string errors = ReadOutcome(fd, &record);
        EXPECT_EQ(c.exitCode, record.exitCode);
        EXPECT_EQ(static_cast<int>(errors.size()), record.length);
        // Exit code 1 marks the long case, whose errors field is not compared. Another row with
        // that code would be checked as a cut stream too.
        if (c.exitCode == 1) {
            EXPECT_EQ(static_cast<size_t>(LU_SPAWN_ERROR_TAIL), errors.size());
            EXPECT_EQ("line 299 of the errors\n",
                      errors.substr(errors.size() - std::strlen("line 299 of the errors\n")));
        } else {
            EXPECT_EQ(c.errors, errors);
        }
    }
    int fd = -1;
    EXPECT_FALSE(LuSpawnDetachedWatched({"/no/such/program"}, &fd));
    // A failed start leaves the descriptor as it was, so the caller has nothing to close.
    EXPECT_EQ(-1, fd);
    EXPECT_FALSE(LuSpawnDetachedWatched({"true"}, nullptr));
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

TEST_F(LuShellFiles, ShellOpenPassesTheAbsoluteNativePath)
{
    // A stand-in "xdg-open" first on PATH records its arguments.
    std::string opener = m_dir + "/xdg-open";
    FILE *script = fopen(opener.c_str(), "w");
    ASSERT_NE(script, nullptr);
    // The doubled percent signs become single ones in the script. It ends each argument with '|',
    // so the expected "path|" also proves that exactly one argument was passed.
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
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    std::string saved = savedPath ? savedPath : "";
    setenv("PATH", (m_dir + ":" + saved).c_str(), 1);
    char *cwd = getcwd(nullptr, 0);
    ASSERT_EQ(chdir((m_dir + "/Logs").c_str()), 0);

    // A relative name that looks like an option reaches the opener as an absolute path.
    bool opened = LuShellOpen(u"-error.TXT");
    std::string args = WaitForFile(m_dir + "/args");
    // Without this the second wait would find the first recording and return at once.
    unlink((m_dir + "/args").c_str());
    bool openedAbsolute = LuShellOpen(LuPathFromNative(m_dir) + u"\\logs\\-Error.txt");
    std::string argsAbsolute = WaitForFile(m_dir + "/args");

    // The working folder and PATH belong to the whole process, so both are restored before the
    // results are checked.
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
