// The program end to end under Xvfb: build/bin/Lumora started with /NOLOGO from a copy of its
// folder whose plugins/ holds the built plug-ins and a probe plug-in, its main window found on
// the display, photographed, and closed the way a window manager closes it.
#include <QImage>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Xlib's macros (None, Bool, Status ...) clash with names in the headers above: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;

namespace {

const char kTitle[] = "Korvan Lumora 1.6";

std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The copy of the program's folder: the program itself is copied (it finds its folder through
// /proc/self/exe, which resolves links), its libraries are linked, its data folders copied so
// that the settings it saves at exit stay in the copy.
fs::path MakeProgramFolder()
{
    fs::path bin = LU_BIN_DIR;
    char pattern[] = "/tmp/lumora-shell-XXXXXX";
    fs::path dir = mkdtemp(pattern);
    fs::copy_file(bin / "Lumora", dir / "Lumora");
    for (const auto &entry : fs::directory_iterator(bin))
        if (entry.path().extension() == ".so")
            fs::create_symlink(entry.path(), dir / entry.path().filename());
    for (const char *data : {"data", "UserData"})
        if (fs::exists(bin / data))
            fs::copy(bin / data, dir / data, fs::copy_options::recursive);
    fs::create_directory(dir / "plugins");
    if (fs::exists(bin / "plugins"))
        for (const auto &entry : fs::directory_iterator(bin / "plugins"))
            if (entry.path().extension() == ".so")
                fs::create_symlink(entry.path(), dir / "plugins" / entry.path().filename());
    fs::copy_file(LU_PROBE_PLUGIN, dir / "plugins" / "LuShellProbe.so");
    return dir;
}

std::string WindowName(Display *display, Window window)
{
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        name.assign(reinterpret_cast<char *>(data), count);
        XFree(data);
    }
    return name;
}

Window FindMappedWindow(Display *display, const std::string &title)
{
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (WindowName(display, children[i]) == title &&
            XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

QImage Grab(Display *display, Window window)
{
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    XImage *image =
        XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return QImage();
    QImage copy(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            copy.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xff000000u);
    XDestroyImage(image);
    return copy;
}

void Close(Display *display, Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Waits for the child to end; false when it is still running after the timeout.
bool WaitForExit(pid_t pid, int seconds, int &status)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace

TEST(LuShellProgramTest, StartsWithNoLogoLoadsThePlugInsAndClosesCleanly)
{
    Display *display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display: run under xvfb-run";
    fs::path dir = MakeProgramFolder();
    fs::path log = dir / "probe.log";
    fs::path elsewhere = dir / "elsewhere";
    fs::create_directory(elsewhere);
    // For the sanitizer build: the D-Bus library that Qt's platform integration opens keeps one
    // buffer until the process ends. Only that library is named.
    fs::path suppressions = dir / "lsan.supp";
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    std::string lsan = "suppressions=" + suppressions.string();
    if (const char *options = std::getenv("LSAN_OPTIONS"))
        lsan = std::string(options) + ":" + lsan;

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Started from a folder without plugins/: the program must find its own folder.
        if (chdir(elsewhere.c_str()) != 0)
            _exit(120);
        setenv("LU_SHELL_PROBE_LOG", log.c_str(), 1);
        setenv("LSAN_OPTIONS", lsan.c_str(), 1);
        std::string program = (dir / "Lumora").string();
        execl(program.c_str(), program.c_str(), "/NOLOGO", static_cast<char *>(nullptr));
        _exit(121);
    }

    Window window = 0;
    int status = 0;
    bool exited = false;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!window && std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        window = FindMappedWindow(display, kTitle);
        if (!window)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!window && !exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_FALSE(exited) << "the program ended before its window came up, status " << status;
    ASSERT_NE(window, 0u) << "no window titled \"" << kTitle << "\"";

    // The plug-ins beside the program were enumerated, loaded and initialised before the window
    // came up.
    std::vector<std::string> started = Lines(ReadFile(log));
    ASSERT_GE(started.size(), 2u);
    EXPECT_EQ(started[0], "LuInitPlugInDLL");
    EXPECT_EQ(started[1], "Initialize");

    // Let the window paint, then keep a picture of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    QImage picture = Grab(display, window);
    ASSERT_FALSE(picture.isNull());
    fs::create_directories(LU_SCREENSHOT_DIR);
    picture.save(
        QString::fromStdString(std::string(LU_SCREENSHOT_DIR) + "/Lumora_main_window.png"));
    // A painted frame: the menu bar's colour differs from the MDI area's, and the status bar
    // shows its text (dark pixels) at the bottom left.
    EXPECT_NE(picture.pixel(picture.width() / 2, 2),
              picture.pixel(picture.width() / 2, picture.height() / 2));
    bool statusText = false;
    for (int y = picture.height() - 20; y < picture.height() && !statusText; ++y)
        for (int x = 0; x < 60 && !statusText; ++x)
            statusText = qGray(picture.pixel(x, y)) < 96;
    EXPECT_TRUE(statusText);

    Close(display, window);
    bool ended = WaitForExit(pid, 120, status);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    XCloseDisplay(display);
    ASSERT_TRUE(ended) << "the program did not end after its window was closed";
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // Shut-down told the plug-ins first, freed them, then ended their library.
    std::vector<std::string> events = Lines(ReadFile(log));
    std::vector<std::string> tail(events.end() - std::min<size_t>(events.size(), 4), events.end());
    std::vector<std::string> expected = {"Message 31", "LuFreePlugIn", "Uninitialize",
                                         "LuUninitializePlugInDLL"};
    EXPECT_EQ(tail, expected);
    // The settings were saved beside the program, and the error log was started in the program's
    // folder, which became the current directory.
    EXPECT_TRUE(fs::exists(dir / "data" / "lu_registry.luw"));
    EXPECT_TRUE(fs::exists(dir / "Error.txt"));
    EXPECT_FALSE(fs::exists(elsewhere / "Error.txt"));
    fs::remove_all(dir);
}

TEST(LuShellProgramTest, WithoutNoLogoTheSplashScreenShowsWhileItStarts)
{
    Display *display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display: run under xvfb-run";
    fs::path dir = MakeProgramFolder();
    fs::path suppressions = dir / "lsan.supp";
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    std::string lsan = "suppressions=" + suppressions.string();
    if (const char *options = std::getenv("LSAN_OPTIONS"))
        lsan = std::string(options) + ":" + lsan;

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("LU_SHELL_PROBE_LOG", (dir / "probe.log").c_str(), 1);
        setenv("LSAN_OPTIONS", lsan.c_str(), 1);
        std::string program = (dir / "Lumora").string();
        execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        _exit(121);
    }

    // The splash window comes first, then the main window; start-up takes it away.
    Window splash = 0, window = 0;
    int status = 0;
    bool exited = false;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!window && std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        if (!splash)
            splash = FindMappedWindow(display, "SplashScreen");
        window = FindMappedWindow(display, kTitle);
        if (!window)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!window && !exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_FALSE(exited) << "the program ended before its window came up, status " << status;
    ASSERT_NE(window, 0u);
    EXPECT_NE(splash, 0u) << "no splash window was seen";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(FindMappedWindow(display, "SplashScreen"), 0u);

    Close(display, window);
    bool ended = WaitForExit(pid, 120, status);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    XCloseDisplay(display);
    ASSERT_TRUE(ended);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    fs::remove_all(dir);
}
