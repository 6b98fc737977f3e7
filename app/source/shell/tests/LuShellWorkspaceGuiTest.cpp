// The workspace file commands end to end: a copy of the program's folder holds the driver of the
// application object; one run writes a workspace through the program, the next starts with
// /NOLOGO /OPEN on it, saves it under a new name through the Save As command, closes it, opens
// the saved file and reports both trees.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program's folder with the driver in the program's place.
fs::path MakeProgramFolder()
{
    fs::path bin = LU_BIN_DIR;
    char pattern[] = "/tmp/lumora-workspace-XXXXXX";
    fs::path dir = mkdtemp(pattern);
    fs::copy_file(LU_WORKSPACE_DRIVER, dir / "LuShellWorkspaceDriver");
    for (const auto &entry : fs::directory_iterator(bin))
        if (entry.path().extension() == ".so")
            fs::create_symlink(entry.path(), dir / entry.path().filename());
    for (const char *data : {"data", "UserData", "plugins"})
        if (fs::exists(bin / data))
            fs::copy(bin / data, dir / data, fs::copy_options::recursive);
    fs::create_directories(dir / "plugins");
    fs::copy_file(LU_PROBE_PLUGIN, dir / "plugins" / "LuShellProbe.so");
    // In the sanitizer build: the one D-Bus buffer Qt keeps to the end is not ours.
    std::ofstream(dir / "lsan.supp") << "leak:libdbus-1.so\n";
    return dir;
}

int RunDriver(const fs::path &dir, const std::vector<std::string> &arguments)
{
    pid_t pid = fork();
    if (pid == 0) {
        std::string program = (dir / "LuShellWorkspaceDriver").string();
        std::vector<char *> argv;
        argv.push_back(program.data());
        std::vector<std::string> copies = arguments;
        for (std::string &argument : copies)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::string lsan = "suppressions=" + (dir / "lsan.supp").string();
        if (const char *options = std::getenv("LSAN_OPTIONS"))
            lsan = std::string(options) + ":" + lsan;
        setenv("LSAN_OPTIONS", lsan.c_str(), 1);
        // Settings stay inside the copy even if its data folder could not be written.
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        // Started from elsewhere, as a user would: the program finds its folder itself.
        if (chdir("/tmp") != 0)
            _exit(3);
        execv(program.c_str(), argv.data());
        _exit(4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The messages the probe plug-in received between two marks of the driver.
std::vector<std::string> MessagesBetween(const std::string &log, const std::string &from,
                                         const std::string &to)
{
    std::vector<std::string> messages;
    std::istringstream in(log);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "Mark " + from)
            inside = true;
        else if (line == "Mark " + to)
            inside = false;
        else if (inside && line.rfind("Message ", 0) == 0)
            messages.push_back(line.substr(8));
    }
    return messages;
}

std::string Line(const std::string &report, const std::string &key)
{
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + ": ", 0) == 0)
            return line.substr(key.size() + 2);
    return "<missing " + key + ">";
}

} // namespace

TEST(LuShellWorkspaceGuiTest, OpenedWorkspaceSavedUnderANewNameReopensWithTheSameTree)
{
    fs::path dir = MakeProgramFolder();
    fs::path work = dir / "work";
    fs::create_directories(work / "saved");
    fs::path original = work / "Original.luw";
    fs::path copy = work / "saved" / "Copy.luw";
    fs::path report = work / "report.txt";
    fs::create_directories(LU_SCREENSHOT_DIR);
    fs::path screenshot = fs::path(LU_SCREENSHOT_DIR) / "shell_workspace_reopened.png";

    fs::path probeLog = work / "probe.log";
    setenv("LU_SHELL_PROBE_LOG", probeLog.c_str(), 1);
    ASSERT_EQ(RunDriver(dir, {"write", original.string()}), 0);
    ASSERT_TRUE(fs::exists(original));

    int code = RunDriver(
        dir, {"roundtrip", original.string(), copy.string(), report.string(), screenshot.string()});
    std::string text = ReadFile(report);
    EXPECT_EQ(code, 0) << text;
    EXPECT_EQ(Line(text, "title-opened"), "Korvan Lumora 1.6 : Original.luw");
    // Copies of the default-workspace template (written by the first run) are separate objects
    // and the first survives the second (a freed one would trip the sanitizer build).
    EXPECT_EQ(Line(text, "template-copies"), "1 same: 1 has-group: 1");
    EXPECT_EQ(Line(text, "saved"), "1");
    EXPECT_EQ(Line(text, "title-saved"), "Korvan Lumora 1.6 : Copy.luw");
    // Texture refresh every 2.5 s runs timer 1000 at 2500 ms; a model period of 0 stops 1001.
    EXPECT_EQ(Line(text, "timers"), "2500 1");
    EXPECT_EQ(Line(text, "preferences-page"), "2");
    // Closing leaves no workspace: Save As is disabled and the caption has no file name.
    EXPECT_EQ(Line(text, "closed"), "1 workspace: 0 save-as-enabled: 0 title: Korvan Lumora 1.6");
    EXPECT_EQ(Line(text, "reopened"), "1");
    EXPECT_EQ(Line(text, "title-reopened"), "Korvan Lumora 1.6 : Copy.luw");
    EXPECT_EQ(Line(text, "same-tree"), "1") << text;
    EXPECT_EQ(Line(text, "recent-third"), "0 unchanged: 1");
    EXPECT_EQ(Line(text, "recent-second"), "1 title: Korvan Lumora 1.6 : Original.luw");
    // The tree carries what the first run wrote.
    EXPECT_NE(text.find("'Round Trip'"), std::string::npos) << text;
    EXPECT_NE(text.find("= kept \xc3\xa9 across saves"), std::string::npos) << text;
    EXPECT_NE(text.find("code float4 main() : COLOR { return 1; }"), std::string::npos) << text;
    // No message box came up on the way (no failed read, no validation warning).
    EXPECT_EQ(text.substr(text.find("--- messages\n") + 13), "") << text;
    // Closing the saved (unmodified) workspace still tells the plug-ins: closing, close
    // editors, reset, closed; no new workspace follows.
    std::string log = ReadFile(probeLog);
    EXPECT_EQ(MessagesBetween(log, "close", "closed"),
              (std::vector<std::string>{"37", "36", "32", "38"}))
        << log;
    // Opening: opening, the close step, loaded and opened, opened, then the updated workspace.
    EXPECT_EQ(MessagesBetween(log, "open", "opened"),
              (std::vector<std::string>{"34", "37", "36", "32", "38", "33", "35", "35", "1"}))
        << log;
    unsetenv("LU_SHELL_PROBE_LOG");
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(screenshot));
    fs::remove_all(dir);
}
