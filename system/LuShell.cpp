#include "LuShell.h"

#include "LuPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

bool LuSpawnDetached(const std::vector<std::string> &argv)
{
    if (argv.empty() || argv[0].empty()) {
        return false;
    }
    // Everything the children need is prepared before fork: after it only async-signal-safe
    // calls are made.
    std::vector<char *> args;
    for (const std::string &arg : argv) {
        args.push_back(const_cast<char *>(arg.c_str()));
    }
    args.push_back(nullptr);

    // The program's exec failure travels back through a close-on-exec pipe: end of file means
    // the exec succeeded, an errno value means it failed.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        // The intermediate child starts the program and exits at once, so the program is
        // adopted by init and the caller only has to reap this child.
        close(report[0]);
        pid_t grandchild = fork();
        if (grandchild == 0) {
            setsid();
            execvp(args[0], args.data());
            int error = errno;
            ssize_t ignored = write(report[1], &error, sizeof(error));
            (void)ignored;
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof(error))) < 0 && errno == EINTR) {
    }
    close(report[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

bool LuShellOpen(const std::u16string &path)
{
    if (path.empty()) {
        return false;
    }
    std::string native = LuPathToNative(path);
    if (native.empty() || native[0] != '/') {
        std::string cwd = LuUtf16ToUtf8(LuPathGetCurrentDirectory());
        if (cwd.empty()) {
            return false;
        }
        native = cwd + native;
    }
    return LuSpawnDetached({"xdg-open", native});
}
