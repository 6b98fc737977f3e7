/*
 * Runs the real program in a folder of its own and drives it as a user would, with X input for
 * actions and JSON questions over a Unix socket to a probe plug-in for observations. Start builds
 * the folder, forks the program, connects to the probe and waits for a usable main window. After
 * that, most actions ask the probe for a rectangle, send input to that place and call Settle so
 * that the effect is visible on return. Questions pass through Ask and Send, one line out and one
 * line back. Failures leave their reason in `error`, and the destructor ends what still runs.
 */
#include "LuProgramDriver.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Xlib's macros (None, Bool, Status ...) clash with Qt's names: it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;

namespace {

const char kProbeName[] = "LuProgramProbe.so";
// Qt's messages carry their type, so that a warning is told from the program's own output.
const char kMessagePattern[] = "qt-%{type}: %{if-category}%{category}: %{endif}%{message}";

using Clock = std::chrono::steady_clock;

// With LU_PROGRAM_DRIVER_TRACE set, the driver's steps are written to standard error with the
// time since the driver was made (to see where a slow test spends its time).
void Trace(const Clock::time_point &since, const std::string &step)
{
    // Read once, at the first call. Changing the variable later in the same test process has no
    // effect.
    static const bool enabled = std::getenv("LU_PROGRAM_DRIVER_TRACE") != nullptr;
    if (enabled)
        std::fprintf(stderr, "[driver %6lld ms] %s\n",
                     static_cast<long long>(
                         std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since)
                             .count()),
                     step.c_str());
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Str(const QString &text)
{
    return text.toStdString();
}

// Q and Str are the two directions between the driver's UTF-8 std::string and Qt's UTF-16 QString.
QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

// Menu and button texts compared as a user reads them: no trailing "..." and no blanks around.
QString Normal(QString text)
{
    // The second trim is needed for texts such as "Open ...", which would keep a trailing blank
    // once the dots are gone. Only three plain dots are removed, not the single ellipsis
    // character.
    text = text.trimmed();
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return text.trimmed();
}

// A menu text against a wanted one; "*end" matches every text that ends so (recent files show
// their whole path).
bool TextMatches(const QString &text, const std::string &wanted)
{
    // "*Textured.luw" matches "1 /tmp/a/Textured.luw". The part after the star is compared as
    // given, so it must not end in "...", which has already been cut from the menu's text.
    if (!wanted.empty() && wanted[0] == '*')
        return Normal(text).endsWith(Q(wanted.substr(1)));
    return Normal(text) == Normal(Q(wanted));
}

// The probe sends [x, y, width, height]. Anything else gives an invalid QRect, which callers take
// to mean that the thing has no place on the screen.
QRect RectOf(const QJsonValue &value)
{
    QJsonArray array = value.toArray();
    if (array.size() != 4)
        return QRect();
    return QRect(array[0].toInt(), array[1].toInt(), array[2].toInt(), array[3].toInt());
}

// "Ctrl+Shift" gives "Ctrl" and "Shift". Empty parts are dropped, so an empty string means no
// modifiers.
std::vector<std::string> SplitModifiers(const std::string &modifiers)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : modifiers) {
        if (c == '+') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

// The folder the program is copied from: the program itself is copied (it finds its folder
// through /proc/self/exe, which resolves links), the libraries and helper programs are linked,
// and the data folders are copied so that what the program saves stays in the copy.
bool MakeProgramFolder(fs::path &folder, bool testEditor, std::string &error)
{
    fs::path bin = LU_BIN_DIR;
    // mkdtemp writes the generated name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/lumora-program-XXXXXX";
    if (!mkdtemp(pattern)) {
        error = "mkdtemp failed";
        return false;
    }
    folder = pattern;
    std::error_code failure;
    for (const auto &entry : fs::directory_iterator(bin)) {
        const fs::path &from = entry.path();
        const fs::path to = folder / from.filename();
        if (from.filename() == "Lumora")
            fs::copy_file(from, to, failure);
        else if (entry.is_regular_file())
            fs::create_symlink(from, to, failure);
        else if (entry.is_directory() && from.filename() != "plugins")
            fs::copy(from, to, fs::copy_options::recursive, failure);
        if (failure) {
            error = "copying " + from.string() + ": " + failure.message();
            return false;
        }
    }
    // The plugins folder is created fresh and filled with links, not linked as a whole. The test
    // plug-ins added below therefore land in the copy and not in the build's own folder.
    fs::create_directory(folder / "plugins");
    if (fs::exists(bin / "plugins"))
        for (const auto &entry : fs::directory_iterator(bin / "plugins"))
            if (entry.path().extension() == ".so")
                fs::create_symlink(entry.path(), folder / "plugins" / entry.path().filename());
    fs::copy_file(LU_PROGRAM_PROBE, folder / "plugins" / kProbeName, failure);
    if (!failure && testEditor)
        fs::copy_file(LU_PROGRAM_TEST_EDITOR, folder / "plugins" / "LuProgramTestEditor.so",
                      failure);
    if (failure) {
        error = std::string("copying the test plug-ins: ") + failure.message();
        return false;
    }
    fs::create_directory(folder / "runtime");
    // XDG_RUNTIME_DIR has to be accessible to its owner alone. Qt warns about wider permissions,
    // and StandardErrorProblems would count that warning against the program.
    chmod((folder / "runtime").c_str(), 0700);
    fs::create_directory(folder / "config");
    // For the sanitizer build: the D-Bus library that Qt's platform integration opens keeps one
    // buffer until the process ends. Only that library is named.
    std::ofstream(folder / "lsan.supp") << "leak:libdbus-1.so\n";
    return true;
}

} // namespace

// Searching backwards from position 0 can match only at the very start, so rfind acts as a prefix
// test here.
bool LuIsPreviewTitle(const std::string &title)
{
    // The frames are titled "DirectX 9.0 Preview: <effect> effect" and "OpenGL Preview ...",
    // and "... Preview Window" until their first effect is shown.
    return title.rfind("DirectX 9.0 Preview", 0) == 0 || title.rfind("OpenGL Preview", 0) == 0;
}

fs::path LuScreenshotDirectory()
{
    return LU_SCREENSHOT_DIR;
}

LuProgramDriver::LuProgramDriver(LuProgramOptions programOptions)
    : options(std::move(programOptions))
{}

LuProgramDriver::LuProgramDriver(const std::string &workspace)
{
    options.workspace = workspace;
}

// The processes go first and the folder last, because they may still be using files in it. SIGKILL
// gives the program no chance to ask or save anything, and waitpid collects the ended child so
// that no zombie stays behind.
LuProgramDriver::~LuProgramDriver()
{
    if (socketFd >= 0)
        close(socketFd);
    if (pid > 0 && !exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    if (windowManagerPid > 0) {
        kill(windowManagerPid, SIGTERM);
        waitpid(windowManagerPid, nullptr, 0);
    }
    // A folder handed in through the options belongs to the caller and is left alone, as is one
    // marked to be kept.
    if (!folder.empty() && !keepFolder && !reused) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
}

bool LuProgramDriver::StartWindowManager()
{
    // The loop below takes any window manager as proof that the new one is ready, so one that is
    // already there would end the wait at once.
    if (input.HasWindowManager())
        return Fail("another window manager already runs on the display");
    std::string log = (folder / "windowmanager.txt").string();
    windowManagerPid = fork();
    if (windowManagerPid < 0)
        return Fail("fork failed");
    // The child leaves through _exit, which skips exit handlers and does not flush stdio buffers
    // inherited from the test process. It must not return into the test's code.
    if (windowManagerPid == 0) {
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0)
            _exit(120);
        execlp("openbox", "openbox", static_cast<char *>(nullptr));
        _exit(122);
    }
    auto end = Clock::now() + std::chrono::seconds(20);
    while (!input.HasWindowManager()) {
        // A failed exec shows up here as a child that ended early. The pid is reset because the
        // child has been collected and the destructor must not signal that number again.
        if (waitpid(windowManagerPid, nullptr, WNOHANG) == windowManagerPid) {
            windowManagerPid = -1;
            return Fail("the window manager (openbox) did not start: is it installed "
                        "(scripts/install-deps)?");
        }
        if (Clock::now() > end)
            return Fail("the window manager (openbox) never took the display");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Returns false so that a failing bool method can store its reason and leave in one statement.
bool LuProgramDriver::Fail(const std::string &why)
{
    error = why;
    return false;
}

// Once collected, a child must not be waited for again, since its pid may be given to another
// process. `status` keeps the result for ExitDescription.
void LuProgramDriver::ReapIfExited()
{
    if (pid > 0 && !exited && waitpid(pid, &status, WNOHANG) == pid)
        exited = true;
}

bool LuProgramDriver::IsRunning()
{
    ReapIfExited();
    return pid > 0 && !exited;
}

// A false result can leave the program or the window manager running, for instance when a wait
// timed out. The destructor cleans up in that case too.
bool LuProgramDriver::Start()
{
    if (!input.IsOpen())
        return Fail("no X display with the XTEST extension: run under xvfb-run");
    // A given folder is used as it stands, with the settings an earlier run saved there.
    // MakeProgramFolder is skipped, so options.testEditor has no effect on this path.
    if (!options.folder.empty()) {
        folder = options.folder;
        reused = true;
    } else if (!MakeProgramFolder(folder, options.testEditor, error)) {
        return false;
    }
    Trace(created, "folder " + folder.string());
    // Runs before the fork, so that changed settings and files are in place when the program first
    // reads them.
    if (options.prepare)
        options.prepare(folder);
    if (options.windowManager && windowManagerPid < 0 && !StartWindowManager())
        return false;

    fs::path socketPath = folder / "probe.sock";
    // A reused folder can still hold the socket of an earlier run. Connect takes the file's
    // existence as its first sign of life, so the old one has to go.
    fs::remove(socketPath);
    std::vector<std::string> arguments = {(folder / "Lumora").string()};
    if (!options.splash)
        arguments.push_back("/NOLOGO");
    std::string workspaceName;
    if (!options.workspace.empty()) {
        fs::path workspace = options.workspace;
        // "Textured.luw" is looked up in the examples folder, while an absolute path is used
        // unchanged. Only the file name is kept for the title check below.
        if (workspace.is_relative())
            workspace = ExamplesFolder() / workspace;
        workspaceName = workspace.filename().string();
        arguments.push_back("/OPEN");
        arguments.push_back(workspace.string());
    }
    for (const std::string &argument : options.arguments)
        arguments.push_back(argument);

    std::string lsan = "suppressions=" + (folder / "lsan.supp").string();
    // Options are separated by colons, so the caller's own settings stay in force and the
    // suppression file is appended to them.
    if (const char *existing = std::getenv("LSAN_OPTIONS"))
        lsan = std::string(existing) + ":" + lsan;

    pid = fork();
    if (pid < 0)
        return Fail("fork failed");
    // From here to execv this is the child. The distinct exit codes tell the failures apart: 120
    // for redirecting the output, 121 for the working directory and 122 for the exec.
    if (pid == 0) {
        int out = open((folder / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open((folder / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(120);
        if (chdir(folder.c_str()) != 0)
            _exit(121);
        setenv("LU_PROGRAM_PROBE_SOCKET", socketPath.c_str(), 1);
        setenv("QT_MESSAGE_PATTERN", kMessagePattern, 1);
        setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("LSAN_OPTIONS", lsan.c_str(), 1);
        // Set last, so a test can override any of the driver's own variables above.
        for (const auto &variable : options.environment)
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
        // The pointers refer into the strings of `arguments`, which must stay unchanged until
        // execv. The closing null pointer is how execv finds the end of the list.
        std::vector<char *> argv;
        for (std::string &argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(122);
    }
    exited = false;
    Trace(created, "started");

    // One deadline covers both connecting and waiting for the main window, so a slow connection
    // leaves less time for the rest.
    auto end = Clock::now() + std::chrono::seconds(options.startSeconds);
    while (!Connect()) {
        // Checked between attempts, so that a crash at start-up is reported with its standard
        // error straight away and not as a timeout.
        if (!IsRunning())
            return Fail("the program ended before the probe answered: " + ExitDescription() + "\n" +
                        StandardError());
        if (Clock::now() > end)
            return Fail("the probe never answered");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Trace(created, "connected");
    // The main window up and active, the workspace loaded.
    auto focusAfter = Clock::now();
    while (true) {
        // Asked once per round, so that all the conditions below judge the same moment.
        QJsonObject state = State();
        // For starts that are expected to stop early, for instance at a dialog: a visible main
        // window or an open modal window is enough.
        if (!options.waitForWorkspace && (state[QStringLiteral("mainVisible")].toBool() ||
                                          state[QStringLiteral("modal")].isObject()))
            break;
        bool running = state[QStringLiteral("loopLevel")].toInt() >= 1;
        bool loaded = workspaceName.empty() ||
                      state[QStringLiteral("title")].toString().contains(Q(workspaceName));
        // All five must hold together. A window that is visible but busy, inactive or still
        // without the workspace's name in its title would take input too early.
        if (state[QStringLiteral("mainVisible")].toBool() &&
            !state[QStringLiteral("busy")].toBool() && loaded && running &&
            state[QStringLiteral("mainActive")].toBool())
            break;
        if (!IsRunning())
            return Fail("the program ended while starting: " + ExitDescription() + "\n" +
                        StandardError());
        if (Clock::now() > end)
            return Fail("the main window did not come up with the workspace; state: " +
                        QJsonDocument(state).toJson().toStdString());
        // The window manager's part: the new main window gets the keyboard.
        if (state[QStringLiteral("mainVisible")].toBool() &&
            !state[QStringLiteral("mainActive")].toBool() && Clock::now() > focusAfter) {
            // Repeated at most every half second, which gives the window manager time to act on
            // one request before the next.
            FocusKeyboardWindow();
            focusAfter = Clock::now() + std::chrono::milliseconds(500);
        }
        // Nobody will answer this window, so waiting on would only use up the time. Failing now
        // puts its text into the report.
        if (state[QStringLiteral("modal")].isObject() && !loaded)
            return Fail(
                "a window is open while starting: " +
                Str(state[QStringLiteral("modal")].toObject()[QStringLiteral("text")].toString()));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The pointer rests in a corner of the main window, away from every control.
    QRect main = RectOf(State()[QStringLiteral("mainRect")]);
    // right() is the last column inside the rectangle. A window at x 0 and 1000 wide has right()
    // 999, so the pointer goes to 997.
    if (main.isValid())
        input.MoveTo(main.right() - 2, main.bottom() - 2);
    Settle();
    Trace(created, "ready");
    return true;
}

// Stricter than Start: the loop level must be exactly 1 and no modal window may be open. It serves
// tests that started with waitForWorkspace off and have since dealt with whatever was showing.
bool LuProgramDriver::WaitUntilStarted(int seconds)
{
    bool started = WaitFor(
        [&] {
            QJsonObject state = State();
            return state[QStringLiteral("loopLevel")].toInt() == 1 &&
                   !state[QStringLiteral("modal")].isObject();
        },
        seconds);
    return started || Fail("start-up did not finish (a dialog open, or the program busy)");
}

// Makes a single attempt and fails without setting `error`, because Start repeats it. The socket
// file can exist shortly before the probe listens on it, and connect then fails until a later
// attempt.
bool LuProgramDriver::Connect()
{
    fs::path socketPath = folder / "probe.sock";
    if (!fs::exists(socketPath))
        return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The structure was zeroed and one byte is left over, so the path stays terminated.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        close(fd);
        return false;
    }
    socketFd = fd;
    return true;
}

bool LuProgramDriver::Send(const QJsonObject &request, QJsonObject *reply)
{
    if (socketFd < 0)
        return Fail("not connected to the program");
    // A program that left one question unanswered for a minute hangs: every later question
    // fails at once, so that the test ends instead of waiting a minute for each.
    if (hung)
        return Fail("the program hangs (a question went unanswered for a minute)");
    // The newline marks the end of a request. Compact JSON escapes newlines inside strings, so
    // none can appear earlier in the line.
    QByteArray bytes = QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n';
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // MSG_NOSIGNAL turns a write to a dead program into an error return. Without it, SIGPIPE
        // would end the whole test process. A partial send is continued by the loop.
        ssize_t sent = send(socketFd, data, static_cast<size_t>(left), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return Fail("the program's probe is gone");
        data += sent;
        left -= sent;
    }
    QByteArray line;
    auto end = Clock::now() + std::chrono::seconds(60);
    while (true) {
        pollfd wait = {socketFd, POLLIN, 0};
        // Waits in slices of 200 ms, so that the end of the program or the deadline is noticed
        // soon after it happens.
        int ready = poll(&wait, 1, 200);
        if (ready > 0) {
            char buffer[65536];
            ssize_t count = recv(socketFd, buffer, sizeof(buffer), 0);
            if (count <= 0)
                return Fail("the program's probe closed the connection");
            line.append(buffer, static_cast<int>(count));
            // A long reply can arrive in several pieces, which are collected until the newline.
            // Bytes after it are dropped, which fits a protocol with one reply to one request.
            int newline = line.indexOf('\n');
            if (newline >= 0) {
                *reply = QJsonDocument::fromJson(line.left(newline)).object();
                return true;
            }
            continue;
        }
        // Reached only when nothing was waiting to be read, so a reply sent just before the
        // program ended is still delivered.
        if (!IsRunning())
            return Fail("the program ended: " + ExitDescription());
        if (Clock::now() > end) {
            hung = true;
            return Fail("the program did not answer within a minute (is it hanging?)");
        }
    }
}

QJsonObject LuProgramDriver::Ask(const QJsonObject &request)
{
    Trace(created, "ask " + request[QStringLiteral("cmd")].toString().toStdString());
    QJsonObject reply;
    // A broken connection is turned into the same shape as a refusal by the probe, with "ok" false
    // and an "error" text. Callers can index the result without checking, since missing fields
    // read as empty or false.
    if (!Send(request, &reply)) {
        reply = QJsonObject();
        reply[QStringLiteral("ok")] = false;
        reply[QStringLiteral("error")] = Q(error);
        return reply;
    }
    // A successful reply leaves the previous text in place, so `error` is meaningful only after a
    // call that failed.
    if (!reply[QStringLiteral("ok")].toBool())
        error = Str(reply[QStringLiteral("error")].toString());
    return reply;
}

QJsonObject LuProgramDriver::Ask(const char *cmd, const QString &selector)
{
    QJsonObject request;
    request[QStringLiteral("cmd")] = QString::fromLatin1(cmd);
    if (!selector.isEmpty())
        request[QStringLiteral("sel")] = selector;
    return Ask(request);
}

// X input is synchronised first and the program asked second. The other way round, the program
// could report itself idle before the input had reached it. The reply is not looked at, so a lost
// program shows up at the next question.
void LuProgramDriver::Settle(int ms)
{
    input.Sync();
    QJsonObject request;
    request[QStringLiteral("cmd")] = QStringLiteral("sync");
    request[QStringLiteral("ms")] = ms;
    Ask(request);
}

// The condition is tested before the clock, so it is tried at least once even with 0 seconds. The
// wait also ends early when the program does, and it does not set `error` itself.
bool LuProgramDriver::WaitFor(const std::function<bool()> &condition, int seconds)
{
    auto end = Clock::now() + std::chrono::seconds(seconds);
    while (true) {
        if (condition())
            return true;
        if (Clock::now() > end || !IsRunning())
            return false;
        Settle(20);
    }
}

// --- closing ---

void LuProgramDriver::RequestClose()
{
    bool ok = false;
    // The window's id travels as decimal text. If the question fails, the text is empty, nothing
    // is closed, and the caller's wait for the end runs out.
    unsigned long window = State()[QStringLiteral("mainWinId")].toString().toULong(&ok);
    if (ok && window)
        input.CloseWindow(window);
    Trace(created, "close requested");
}

// With 0 seconds this serves as a quick poll, as LuCloseProgram uses it.
bool LuProgramDriver::WaitForExit(int seconds)
{
    auto end = Clock::now() + std::chrono::seconds(seconds);
    while (IsRunning()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // With the connection gone, later questions fail at once with "not connected".
    if (socketFd >= 0) {
        close(socketFd);
        socketFd = -1;
    }
    Trace(created, "ended " + ExitDescription());
    return true;
}

// An empty string stands for exit code 0, so callers can join it with other problems. Being const,
// it does not check the process itself: until IsRunning has noticed the end, the answer is "still
// running".
std::string LuProgramDriver::ExitDescription() const
{
    if (!exited)
        return "still running";
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 0 ? std::string()
                                        : "exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) +
               ")";
    return "status " + std::to_string(status);
}

// Answers no questions on the way, so a modified workspace that asks about saving will use up the
// time. LuCloseProgram is the variant that presses a button.
std::string LuProgramDriver::Close(int seconds)
{
    RequestClose();
    if (!WaitForExit(seconds)) {
        // Collected before the kill, because only a living program can list its windows.
        std::string state = QJsonDocument(Windows()).toJson().toStdString();
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        exited = true;
        return "the program did not end after its main window was closed; windows: " + state;
    }
    std::string problems = ExitDescription();
    for (const std::string &line : StandardErrorProblems())
        problems += (problems.empty() ? "" : "\n") + line;
    return problems;
}

std::string LuProgramDriver::StandardError() const
{
    return folder.empty() ? std::string() : ReadFile(folder / "stderr.txt");
}

std::string LuProgramDriver::StandardOutput() const
{
    return folder.empty() ? std::string() : ReadFile(folder / "stdout.txt");
}

// The prefixes match lines written in the form of kMessagePattern and must start the line. The
// marks may stand anywhere, since sanitizer reports put a process number or a source position
// first. A line that matches several is listed once.
std::vector<std::string> LuProgramDriver::StandardErrorProblems() const
{
    static const char *const prefixes[] = {"qt-warning:", "qt-critical:", "qt-fatal:"};
    static const char *const marks[] = {"No such method", "AddressSanitizer", "LeakSanitizer",
                                        "UndefinedBehaviorSanitizer", "runtime error:"};
    std::vector<std::string> problems;
    std::istringstream lines(StandardError());
    for (std::string line; std::getline(lines, line);) {
        bool bad = false;
        for (const char *prefix : prefixes)
            bad = bad || line.rfind(prefix, 0) == 0;
        for (const char *mark : marks)
            bad = bad || line.find(mark) != std::string::npos;
        if (bad)
            problems.push_back(line);
    }
    return problems;
}

// --- input ---

bool LuProgramDriver::HoldModifiers(const std::string &modifiers, bool down)
{
    std::vector<std::string> parts = SplitModifiers(modifiers);
    // "Ctrl+Shift" goes down as Ctrl, Shift and comes up as Shift, Ctrl.
    if (!down)
        std::reverse(parts.begin(), parts.end());
    for (const std::string &part : parts)
        if (!(down ? input.KeyDown(part) : input.KeyUp(part)))
            return Fail("no key " + part);
    return true;
}

void LuProgramDriver::FocusKeyboardWindow()
{
    QJsonObject state = State();
    QString id;
    // An open modal window takes the keyboard before the active window, and the main window is the
    // last resort. This order lets Key and Type reach a dialog without the test naming it.
    for (const char *window : {"modal", "activeWindow"})
        if (state[QString::fromLatin1(window)].isObject()) {
            id = state[QString::fromLatin1(window)]
                     .toObject()[QStringLiteral("windowId")]
                     .toString();
            break;
        }
    if (id.isEmpty() || id == QStringLiteral("0"))
        id = state[QStringLiteral("mainWinId")].toString();
    unsigned long window = id.toULong();
    // Returns early when nothing needs to change, which saves the Settle for a run of key presses
    // in one window.
    if (!window || input.FocusedWindow() == window)
        return;
    input.Focus(window);
    Trace(created, "keyboard to window " + id.toStdString());
    Settle();
}

// X delivers key presses to the focused window, so the right one has to hold the focus before the
// keys are sent.
bool LuProgramDriver::Key(const std::string &keys)
{
    FocusKeyboardWindow();
    if (!input.Key(keys))
        return Fail("no key " + keys);
    Settle();
    return true;
}

bool LuProgramDriver::Type(const std::string &utf8)
{
    FocusKeyboardWindow();
    if (!input.Type(utf8))
        return Fail("cannot type " + utf8);
    Settle();
    return true;
}

// The common end of the click methods. An offset of (-1, -1) means the centre, and any other
// counts from the top left corner. For a rectangle at (100, 200) of 80 x 20, the centre is (139,
// 209) and an offset of (40, 8) gives (140, 208). An invalid rectangle returns false without a
// reason in `error`.
bool LuProgramDriver::ClickRect(const QRect &rect, QPoint offset, int button,
                                const std::string &modifiers, bool twice)
{
    if (!rect.isValid())
        return false;
    QPoint point = offset == QPoint(-1, -1) ? rect.center() : rect.topLeft() + offset;
    if (!HoldModifiers(modifiers, true))
        return false;
    if (twice)
        input.DoubleClick(point.x(), point.y(), button);
    else
        input.Click(point.x(), point.y(), button);
    HoldModifiers(modifiers, false);
    Settle();
    return true;
}

bool LuProgramDriver::Click(const std::string &selector, QPoint offset, int button,
                            const std::string &modifiers)
{
    QRect rect = WidgetRect(selector);
    // The message is put together before Fail overwrites `error`, so the reason Widget left there
    // for a missing widget is carried along.
    if (!rect.isValid())
        return Fail("no widget " + selector + ": " + error);
    return ClickRect(rect, offset, button, modifiers, false);
}

bool LuProgramDriver::DoubleClick(const std::string &selector, QPoint offset)
{
    QRect rect = WidgetRect(selector);
    if (!rect.isValid())
        return Fail("no widget " + selector + ": " + error);
    return ClickRect(rect, offset, 1, std::string(), true);
}

bool LuProgramDriver::RightClick(const std::string &selector, QPoint offset)
{
    return Click(selector, offset, 3);
}

bool LuProgramDriver::ClickAt(QPoint global, int button, const std::string &modifiers)
{
    // A rectangle of one pixel with offset (0, 0) makes ClickRect hit exactly the given screen
    // point.
    return ClickRect(QRect(global, QSize(1, 1)), QPoint(0, 0), button, modifiers, false);
}

bool LuProgramDriver::DoubleClickAt(QPoint global)
{
    return ClickRect(QRect(global, QSize(1, 1)), QPoint(0, 0), 1, std::string(), true);
}

bool LuProgramDriver::Drag(QPoint from, QPoint to, int button, const std::string &modifiers)
{
    // Modifiers go down before the button and come up after the drop, so they hold for the whole
    // drag.
    if (!HoldModifiers(modifiers, true))
        return false;
    input.Drag(from.x(), from.y(), to.x(), to.y(), button);
    HoldModifiers(modifiers, false);
    Settle();
    return true;
}

bool LuProgramDriver::Wheel(const std::string &selector, int steps, QPoint offset)
{
    QRect rect = WidgetRect(selector);
    if (!rect.isValid())
        return Fail("no widget " + selector + ": " + error);
    QPoint point = offset == QPoint(-1, -1) ? rect.center() : rect.topLeft() + offset;
    input.Wheel(point.x(), point.y(), steps);
    Settle();
    return true;
}

// For {"File", "Exit"}, the bar item "File" is clicked and {"Exit"} is left for ChoosePopupItem. A
// path of one entry just opens that menu and succeeds.
bool LuProgramDriver::ChooseMenu(const std::vector<std::string> &path)
{
    if (path.empty())
        return Fail("empty menu path");
    QRect barItem;
    for (const QJsonValue &item : Menus()[QStringLiteral("bar")].toArray())
        if (TextMatches(item[QStringLiteral("text")].toString(), path[0]))
            barItem = RectOf(item[QStringLiteral("rect")]);
    if (!barItem.isValid())
        return Fail("no menu " + path[0]);
    if (!ClickRect(barItem, QPoint(-1, -1), 1, std::string(), false))
        return false;
    std::vector<std::string> rest(path.begin() + 1, path.end());
    if (rest.empty())
        return true;
    return ChoosePopupItem(rest);
}

// Works on whatever popup is already open, so it also serves context menus. A click on one level
// opens the next, and the item on each level gets up to five seconds to appear.
bool LuProgramDriver::ChoosePopupItem(const std::vector<std::string> &path)
{
    for (size_t level = 0; level < path.size(); ++level) {
        QJsonObject found;
        bool menuOpen = WaitFor(
            [&] {
                // The newest open menu that has the item (the active popup first).
                QJsonArray open = Menus()[QStringLiteral("open")].toArray();
                // The first pass looks only at active menus and the second at all open ones, in
                // case the item is in a menu that is not active. Nothing stops a pass early, so
                // the last match in it is used.
                for (int pass = 0; pass < 2 && found.isEmpty(); ++pass)
                    for (const QJsonValue &menu : open) {
                        if (pass == 0 && !menu[QStringLiteral("active")].toBool())
                            continue;
                        for (const QJsonValue &item : menu[QStringLiteral("items")].toArray())
                            if (!item[QStringLiteral("separator")].toBool() &&
                                item[QStringLiteral("visible")].toBool() &&
                                TextMatches(item[QStringLiteral("text")].toString(), path[level]))
                                found = item.toObject();
                    }
                return !found.isEmpty();
            },
            5);
        if (!menuOpen) {
            std::string shown = QJsonDocument(Menus()[QStringLiteral("open")].toArray())
                                    .toJson(QJsonDocument::Compact)
                                    .toStdString();
            // An open menu holds on to the keyboard and the mouse and would swallow the next
            // input, so the menus are closed before returning. One Esc closes one level. The list
            // for the message was read beforehand, while they were still open.
            input.Key("Esc");
            input.Key("Esc");
            input.Key("Esc");
            Settle();
            return Fail("no open menu has the item " + path[level] + "; open: " + shown);
        }
        if (!found[QStringLiteral("enabled")].toBool()) {
            input.Key("Esc");
            input.Key("Esc");
            input.Key("Esc");
            Settle();
            // LuCommandRow::Run searches this text for "disabled" to recognise an item that was
            // found but not enabled, so the word has to stay.
            return Fail("the menu item " + path[level] + " is disabled");
        }
        if (!ClickRect(RectOf(found[QStringLiteral("rect")]), QPoint(-1, -1), 1, std::string(),
                       false))
            return Fail("the menu item " + path[level] + " has no place on the screen");
    }
    return true;
}

// Matches the tool tip or the button's text, with trailing dots ignored on both sides. The first
// match decides, even when it turns out to have no place on the screen.
bool LuProgramDriver::ClickToolButton(const std::string &tip)
{
    for (const QJsonValue &item : ToolBarItems())
        if (Normal(item[QStringLiteral("tip")].toString()) == Normal(Q(tip)) ||
            Normal(item[QStringLiteral("text")].toString()) == Normal(Q(tip)))
            return ClickRect(RectOf(item[QStringLiteral("rect")]), QPoint(-1, -1), 1, std::string(),
                             false) ||
                   Fail("the tool button " + tip + " is not on the screen");
    return Fail("no tool button " + tip);
}

QRect LuProgramDriver::RowRect(const std::string &viewSelector, const std::string &path)
{
    for (const QJsonValue &row : ViewRows(viewSelector))
        if (row[QStringLiteral("path")].toString() == Q(path)) {
            // A row listed without a rectangle ends up with width 0, which is still invalid, so
            // callers report it as not visible. A row at x 10 and 300 wide is cut to 60, which
            // puts a click on its centre at x 39.
            QRect rect = RectOf(row[QStringLiteral("rect")]);
            // Near the start of the row, where the icon and the label are.
            return QRect(rect.left(), rect.top(), std::min(rect.width(), 60), rect.height());
        }
    return QRect();
}

// Lists the rows that have a rectangle. The click methods add it to their error, so a failed test
// shows what could have been clicked.
std::string LuProgramDriver::VisibleRows(const std::string &viewSelector)
{
    std::string rows;
    for (const QJsonValue &row : ViewRows(viewSelector))
        if (row[QStringLiteral("rect")].isArray())
            rows += (rows.empty() ? "" : " | ") + Str(row[QStringLiteral("path")].toString());
    return rows;
}

bool LuProgramDriver::ClickItem(const std::string &viewSelector, const std::string &path,
                                int button, const std::string &modifiers)
{
    QRect rect = RowRect(viewSelector, path);
    if (!rect.isValid())
        return Fail("no visible row " + path + " in " + viewSelector +
                    "; visible rows: " + VisibleRows(viewSelector));
    return ClickRect(rect, QPoint(-1, -1), button, modifiers, false);
}

bool LuProgramDriver::DoubleClickItem(const std::string &viewSelector, const std::string &path)
{
    QRect rect = RowRect(viewSelector, path);
    if (!rect.isValid())
        return Fail("no visible row " + path + " in " + viewSelector +
                    "; visible rows: " + VisibleRows(viewSelector));
    return ClickRect(rect, QPoint(-1, -1), 1, std::string(), true);
}

bool LuProgramDriver::ClickTab(const std::string &selector, const std::string &text)
{
    QJsonObject bar = Widget(selector);
    // The selector may name the tab bar itself or a widget that contains one.
    if (!bar.contains(QStringLiteral("tabs")))
        bar = Widget(selector + " > QTabBar");
    for (const QJsonValue &tab : bar[QStringLiteral("tabs")].toArray())
        if (Normal(tab[QStringLiteral("text")].toString()) == Normal(Q(text)))
            return ClickRect(RectOf(tab[QStringLiteral("rect")]), QPoint(-1, -1), 1, std::string(),
                             false);
    return Fail("no tab " + text + " in " + selector);
}

// Windows without the button are passed over, so the button may be in a window behind the first.
// LuCloseProgram relies on false to learn that an open window does not offer the answer it wants.
bool LuProgramDriver::PressDialogButton(const std::string &text)
{
    QJsonArray windows = Windows();
    // The modal window first, then the newest.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = windows.size() - 1; i >= 0; --i) {
            QJsonObject window = windows[i].toObject();
            if (pass == 0 && !window[QStringLiteral("modal")].toBool())
                continue;
            for (const QJsonValue &button : window[QStringLiteral("buttons")].toArray())
                if (Normal(button[QStringLiteral("text")].toString()) == Normal(Q(text)))
                    return ClickRect(RectOf(button[QStringLiteral("rect")]), QPoint(-1, -1), 1,
                                     std::string(), false);
        }
    return Fail("no dialog button " + text);
}

bool LuProgramDriver::WaitForDialog(const std::string &words, int seconds)
{
    bool found = WaitFor(
        [&] {
            for (const QJsonValue &window : Windows()) {
                // The three texts are joined by newlines, so a phrase cannot match by accident
                // across the end of one and the start of the next. The comparison is
                // case-sensitive.
                QString all = window[QStringLiteral("title")].toString() + QLatin1Char('\n') +
                              window[QStringLiteral("text")].toString() + QLatin1Char('\n') +
                              window[QStringLiteral("labels")].toString();
                if (all.contains(Q(words)))
                    return true;
            }
            return false;
        },
        seconds);
    return found || Fail("no window with \"" + words + "\"; open: " +
                         QJsonDocument(Windows()).toJson(QJsonDocument::Compact).toStdString());
}

bool LuProgramDriver::AnswerFileDialog(const std::string &path)
{
    if (!WaitFor([&] { return WidgetExists("QFileDialog > fileNameEdit"); }))
        return Fail("no file dialog came");
    if (!Click("QFileDialog > fileNameEdit"))
        return false;
    // The name field may hold a proposed name: it is replaced. While the dialog still reads the
    // folders of the typed path, a file the path passes through ("name" on the way to
    // "name/file") can stay selected in its list, and Return would accept that file: the name is
    // typed again until the dialog would hand back what was typed.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!Key("Ctrl+A") || !Type(path))
            return false;
        QJsonObject request;
        request[QStringLiteral("cmd")] = QStringLiteral("files");
        request[QStringLiteral("sel")] = QStringLiteral("QFileDialog");
        const QJsonArray selected = Ask(request)[QStringLiteral("selected")].toArray();
        // Compared as plain text, so the path must be written in the form the dialog reports.
        // Without a match the path is typed three times in all, and Return is pressed after that
        // anyway.
        if (selected.size() == 1 && selected[0].toString() == Q(path))
            break;
    }
    return Key("Return");
}

// --- questions ---

QJsonObject LuProgramDriver::State()
{
    return Ask("state");
}

// This and the similar accessors below each send a new question. Two of them in a row can describe
// different moments, so values that must belong together should come from one State() object.
std::string LuProgramDriver::Title()
{
    return Str(State()[QStringLiteral("title")].toString());
}

std::string LuProgramDriver::FocusClass()
{
    return Str(State()[QStringLiteral("focus")].toObject()[QStringLiteral("class")].toString());
}

std::string LuProgramDriver::FocusName()
{
    return Str(State()[QStringLiteral("focus")].toObject()[QStringLiteral("name")].toString());
}

std::string LuProgramDriver::FocusPath()
{
    return Str(State()[QStringLiteral("focus")].toObject()[QStringLiteral("path")].toString());
}

bool LuProgramDriver::CanUndo()
{
    return State()[QStringLiteral("canUndo")].toBool();
}

bool LuProgramDriver::CanRedo()
{
    return State()[QStringLiteral("canRedo")].toBool();
}

std::string LuProgramDriver::UndoName()
{
    return Str(State()[QStringLiteral("undoName")].toString());
}

std::string LuProgramDriver::RedoName()
{
    return Str(State()[QStringLiteral("redoName")].toString());
}

std::string LuProgramDriver::WorkspaceTree()
{
    return Str(Ask("workspace")[QStringLiteral("text")].toString());
}

bool LuProgramDriver::NodeExists(const std::string &path)
{
    QJsonObject request;
    request[QStringLiteral("cmd")] = QStringLiteral("node");
    request[QStringLiteral("path")] = Q(path);
    return Ask(request)[QStringLiteral("found")].toBool();
}

std::string LuProgramDriver::NodeClass(const std::string &path)
{
    QJsonObject request;
    request[QStringLiteral("cmd")] = QStringLiteral("node");
    request[QStringLiteral("path")] = Q(path);
    return Str(Ask(request)[QStringLiteral("class")].toString());
}

// A missing node and a missing attribute both read as an empty string. NodeExists tells whether
// the node is there.
std::string LuProgramDriver::NodeAttribute(const std::string &path, const std::string &attribute)
{
    QJsonObject request;
    request[QStringLiteral("cmd")] = QStringLiteral("node");
    request[QStringLiteral("path")] = Q(path);
    request[QStringLiteral("attribute")] = Q(attribute);
    return Str(Ask(request)[QStringLiteral("value")].toString());
}

std::string LuProgramDriver::NodeXml(const std::string &path)
{
    QJsonObject request;
    request[QStringLiteral("cmd")] = QStringLiteral("node");
    request[QStringLiteral("path")] = Q(path);
    return Str(Ask(request)[QStringLiteral("xml")].toString());
}

QJsonArray LuProgramDriver::WindowsShown()
{
    return Ask("shown")[QStringLiteral("windows")].toArray();
}

std::vector<int> LuProgramDriver::BroadcastMessages()
{
    std::vector<int> messages;
    for (const QJsonValue &entry : Ask("messages")[QStringLiteral("messages")].toArray())
        messages.push_back(entry[QStringLiteral("message")].toInt());
    return messages;
}

std::vector<std::string> LuProgramDriver::ClipboardFormats()
{
    std::vector<std::string> formats;
    for (const QJsonValue &format : Ask("clipboard")[QStringLiteral("formats")].toArray())
        formats.push_back(Str(format.toString()));
    return formats;
}

std::string LuProgramDriver::ClipboardText()
{
    return Str(Ask("clipboard")[QStringLiteral("text")].toString());
}

std::string LuProgramDriver::OutputText()
{
    return Str(Ask("output")[QStringLiteral("text")].toString());
}

QJsonArray LuProgramDriver::ViewRows(const std::string &viewSelector, bool all)
{
    QJsonObject request;
    request[QStringLiteral("cmd")] = QStringLiteral("view");
    request[QStringLiteral("sel")] = Q(viewSelector);
    // Tells the probe whether to list all rows. SelectedItems and CurrentItem pass true, so that a
    // selected row outside the visible part is found too.
    request[QStringLiteral("all")] = all;
    return Ask(request)[QStringLiteral("rows")].toArray();
}

std::vector<std::string> LuProgramDriver::SelectedItems(const std::string &viewSelector)
{
    std::vector<std::string> selected;
    for (const QJsonValue &row : ViewRows(viewSelector, true))
        if (row[QStringLiteral("selected")].toBool())
            selected.push_back(Str(row[QStringLiteral("path")].toString()));
    return selected;
}

std::string LuProgramDriver::CurrentItem(const std::string &viewSelector)
{
    for (const QJsonValue &row : ViewRows(viewSelector, true))
        if (row[QStringLiteral("current")].toBool())
            return Str(row[QStringLiteral("path")].toString());
    return std::string();
}

QJsonArray LuProgramDriver::Panes()
{
    return Ask("panes")[QStringLiteral("panes")].toArray();
}

QJsonObject LuProgramDriver::Pane(int paneID)
{
    // Panes are found by object name, so id 1003 looks for "pane_1003". An unknown id gives an
    // empty object, and PaneVisible then answers false just as for a hidden pane.
    QString name = QStringLiteral("pane_") + QString::number(paneID);
    for (const QJsonValue &pane : Panes())
        if (pane[QStringLiteral("name")].toString() == name)
            return pane.toObject();
    return QJsonObject();
}

bool LuProgramDriver::PaneVisible(int paneID)
{
    return Pane(paneID)[QStringLiteral("visible")].toBool();
}

QJsonArray LuProgramDriver::MdiChildren()
{
    return Ask("mdi")[QStringLiteral("children")].toArray();
}

QJsonObject LuProgramDriver::MdiChild(const std::string &title)
{
    // The title has to match exactly, without the trimming used for menus and buttons. With equal
    // titles the first child is returned.
    for (const QJsonValue &child : MdiChildren())
        if (child[QStringLiteral("title")].toString() == Q(title))
            return child.toObject();
    return QJsonObject();
}

bool LuProgramDriver::WaitForMdiChild(const std::string &title, bool active, int seconds)
{
    // Kept outside the condition, so that the failure message lists the children of the last look
    // and not those of a later question.
    QJsonArray children;
    bool found = WaitFor(
        [&] {
            children = MdiChildren();
            for (const QJsonValue &child : children)
                if (child[QStringLiteral("title")].toString() == Q(title) &&
                    child[QStringLiteral("visible")].toBool() &&
                    (!active || child[QStringLiteral("active")].toBool()))
                    return true;
            return false;
        },
        seconds);
    if (found)
        return true;
    std::string there;
    for (const QJsonValue &child : children)
        there += "\n  \"" + Str(child[QStringLiteral("title")].toString()) + "\"" +
                 (child[QStringLiteral("active")].toBool() ? " (active)" : "");
    return Fail("no " + std::string(active ? "active " : "") + "MDI child \"" + title +
                "\"; there are:" + (there.empty() ? std::string(" none") : there));
}

// Leaves out the preview frames, so a test can compare the remaining titles without depending on
// which previews are open.
std::vector<std::string> LuProgramDriver::MdiTitlesBesidePreviews()
{
    std::vector<std::string> titles;
    for (const QJsonValue &child : MdiChildren()) {
        std::string title = Str(child[QStringLiteral("title")].toString());
        if (!LuIsPreviewTitle(title))
            titles.push_back(title);
    }
    return titles;
}

QJsonArray LuProgramDriver::Windows()
{
    return Ask("windows")[QStringLiteral("windows")].toArray();
}

// Picks one window, a modal one if there is any and otherwise the last in the list, and returns
// its text. Windows further back are not searched, even when the chosen one has no text.
// LuCloseProgram treats an empty result as nothing to answer.
std::string LuProgramDriver::DialogText()
{
    QJsonArray windows = Windows();
    for (int pass = 0; pass < 2; ++pass)
        for (int i = windows.size() - 1; i >= 0; --i) {
            QJsonObject window = windows[i].toObject();
            if (pass == 0 && !window[QStringLiteral("modal")].toBool())
                continue;
            QString text = window[QStringLiteral("text")].toString();
            if (text.isEmpty())
                text = window[QStringLiteral("labels")].toString();
            return Str(text);
        }
    return std::string();
}

// Chooses the window by the same rule as DialogText, so both describe the same one as long as none
// opens or closes between the calls.
std::string LuProgramDriver::DialogTitle()
{
    QJsonArray windows = Windows();
    for (int pass = 0; pass < 2; ++pass)
        for (int i = windows.size() - 1; i >= 0; --i) {
            QJsonObject window = windows[i].toObject();
            if (pass == 0 && !window[QStringLiteral("modal")].toBool())
                continue;
            return Str(window[QStringLiteral("title")].toString());
        }
    return std::string();
}

QJsonObject LuProgramDriver::Menus()
{
    return Ask("menus");
}

QJsonArray LuProgramDriver::ToolBarItems(const std::string &selector)
{
    return Ask("toolbar", Q(selector))[QStringLiteral("items")].toArray();
}

QJsonArray LuProgramDriver::Actions()
{
    return Ask("actions")[QStringLiteral("actions")].toArray();
}

QJsonObject LuProgramDriver::Widget(const std::string &selector)
{
    QJsonObject reply = Ask("widget", Q(selector));
    if (!reply[QStringLiteral("found")].toBool()) {
        // The probe can answer properly and still have found nothing. In that case its explanation
        // is in "why" and has to be copied into `error` here, because Ask stores only refusals.
        error = Str(reply[QStringLiteral("why")].toString());
        return QJsonObject();
    }
    return reply[QStringLiteral("widget")].toObject();
}

bool LuProgramDriver::WidgetExists(const std::string &selector)
{
    return !Widget(selector).isEmpty();
}

std::string LuProgramDriver::WidgetText(const std::string &selector)
{
    return Str(Widget(selector)[QStringLiteral("text")].toString());
}

QRect LuProgramDriver::WidgetRect(const std::string &selector)
{
    QJsonObject widget = Widget(selector);
    // A hidden widget counts as having no place. Otherwise a click would land on whatever is shown
    // there instead.
    if (widget.isEmpty() || !widget[QStringLiteral("visible")].toBool())
        return QRect();
    return RectOf(widget[QStringLiteral("rect")]);
}

// --- pictures ---

std::string LuProgramDriver::Screenshot(const std::string &name, const std::string &selector)
{
    fs::create_directories(LuScreenshotDirectory());
    fs::path file = LuScreenshotDirectory() / (name + ".png");
    QJsonObject request;
    request[QStringLiteral("cmd")] = QStringLiteral("grab");
    request[QStringLiteral("sel")] = Q(selector);
    // The program writes the picture, not the test. Its working directory is the copied folder, so
    // a relative path would end up in there.
    request[QStringLiteral("path")] = Q(file.string());
    if (!Ask(request)[QStringLiteral("ok")].toBool())
        return std::string();
    return file.string();
}

QImage LuProgramDriver::Grab(const std::string &selector)
{
    fs::path file = folder / "grab.png";
    QJsonObject request;
    request[QStringLiteral("cmd")] = QStringLiteral("grab");
    request[QStringLiteral("sel")] = Q(selector);
    request[QStringLiteral("path")] = Q(file.string());
    if (!Ask(request)[QStringLiteral("ok")].toBool())
        return QImage();
    // The picture is read completely into memory, so the file can be removed right after. On
    // failure the image is null, which LuCompareImages reports as a missing picture.
    QImage image(Q(file.string()));
    fs::remove(file);
    return image;
}

// -1 means that the question failed, which keeps it apart from a widget that has painted 0 times.
long long LuProgramDriver::Paints(const std::string &selector)
{
    QJsonObject reply = Ask("paints", Q(selector));
    if (!reply[QStringLiteral("ok")].toBool())
        return -1;
    return static_cast<long long>(reply[QStringLiteral("paints")].toDouble());
}

// Reads the pixels of the whole display straight from the X server. The probe is not involved, so
// this also works while the program hangs.
std::string LuProgramDriver::ScreenshotScreen(const std::string &name)
{
    Display *display = input.Display();
    if (!display)
        return std::string();
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage *image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return std::string();
    QImage copy(attributes.width, attributes.height, QImage::Format_RGB32);
    // X pixels are taken as red, green and blue in the low 24 bits, and the top byte is forced to
    // opaque: 0x123456 becomes 0xff123456.
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            copy.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xff000000u);
    // Frees the pixel data as well. `copy` has its own, so it can still be saved below.
    XDestroyImage(image);
    fs::create_directories(LuScreenshotDirectory());
    fs::path file = LuScreenshotDirectory() / (name + ".png");
    if (!copy.save(Q(file.string())))
        return std::string();
    return file.string();
}

// An empty result means that the pictures match. Otherwise the text names the first differing
// pixel, row by row from the top, and the number of them.
std::string LuCompareImages(const QImage &actualImage, const QImage &expectedImage, QRect region,
                            int tolerance)
{
    if (actualImage.isNull() || expectedImage.isNull())
        return "a picture is missing";
    QImage actual = actualImage.convertToFormat(QImage::Format_ARGB32);
    QImage expected = expectedImage.convertToFormat(QImage::Format_ARGB32);
    // Without a region the whole pictures are compared and must be equal in size. With one, the
    // sizes may differ as long as both pictures contain the region.
    if (region.isEmpty()) {
        if (actual.size() != expected.size())
            return "sizes differ: " + std::to_string(actual.width()) + "x" +
                   std::to_string(actual.height()) + " and " + std::to_string(expected.width()) +
                   "x" + std::to_string(expected.height());
        region = actual.rect();
    }
    if (!actual.rect().contains(region) || !expected.rect().contains(region))
        return "the region lies outside a picture";
    long differing = 0;
    std::string first;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
            // The largest difference in a single channel decides, not the sum. With a tolerance of
            // 3, #ff102030 against #ff142030 differs by 4 in red and counts, while a difference of
            // 3 in all four channels does not.
            int worst = std::max({std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)),
                                  std::abs(qBlue(a) - qBlue(e)), std::abs(qAlpha(a) - qAlpha(e))});
            if (worst <= tolerance)
                continue;
            // True only while the count is still 0, so the text describes the first difference and
            // the count goes on rising for the rest.
            if (!differing++) {
                char text[160];
                std::snprintf(text, sizeof(text), "pixel (%d, %d) is #%08x where #%08x is expected",
                              x, y, a, e);
                first = text;
            }
        }
    if (!differing)
        return std::string();
    return first + "; " + std::to_string(differing) + " pixels differ by more than " +
           std::to_string(tolerance);
}
