#include "LuShell.h"

#include "LuPath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The watching helper's part once the program runs: its error stream is read to the end (the
// last bytes kept), the program reaped, and the report written. Only async-signal-safe calls.
void ReportOutcome(pid_t program, int errors, int outcome)
{
    // Read in halves of a buffer twice the tail: when it fills, its second half moves down.
    char tail[2 * LU_SPAWN_ERROR_TAIL];
    int kept = 0;
    for (;;) {
        if (kept == 2 * LU_SPAWN_ERROR_TAIL) {
            memmove(tail, tail + LU_SPAWN_ERROR_TAIL, LU_SPAWN_ERROR_TAIL);
            kept = LU_SPAWN_ERROR_TAIL;
        }
        ssize_t got =
            read(errors, tail + kept, static_cast<size_t>(2 * LU_SPAWN_ERROR_TAIL - kept));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        kept += static_cast<int>(got);
    }
    close(errors);
    const int length = kept < LU_SPAWN_ERROR_TAIL ? kept : LU_SPAWN_ERROR_TAIL;
    int status = 0;
    while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    LuSpawnOutcome record;
    record.exitCode = WIFEXITED(status)     ? WEXITSTATUS(status)
                      : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                            : 255;
    record.length = length;
    ssize_t ignored = write(outcome, &record, sizeof(record));
    ignored = write(outcome, tail + kept - length, static_cast<size_t>(length));
    (void)ignored;
}

// Starts argv detached; with outcome, a helper watches the program (LuSpawnDetachedWatched).
bool Spawn(const std::vector<std::string> &argv, int *outcome)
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
    int watch[2] = {-1, -1};
    int errors[2] = {-1, -1};
    if (outcome && (pipe2(watch, O_CLOEXEC) != 0 || pipe2(errors, O_CLOEXEC) != 0)) {
        for (int fd : {report[0], report[1], watch[0], watch[1]}) {
            if (fd >= 0) {
                close(fd);
            }
        }
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        for (int fd : {report[0], report[1], watch[0], watch[1], errors[0], errors[1]}) {
            if (fd >= 0) {
                close(fd);
            }
        }
        return false;
    }
    if (child == 0) {
        // The intermediate child starts the program (or its watching helper) and exits at
        // once, so they are adopted by init and the caller only has to reap this child.
        close(report[0]);
        if (outcome) {
            close(watch[0]);
        }
        pid_t grandchild = fork();
        if (grandchild == 0) {
            setsid();
            pid_t program = outcome ? fork() : 0;
            if (program == 0) {
                if (outcome) {
                    dup2(errors[1], 2);
                }
                execvp(args[0], args.data());
                int error = errno;
                ssize_t ignored = write(report[1], &error, sizeof(error));
                (void)ignored;
                _exit(127);
            }
            close(report[1]);
            close(errors[1]);
            if (program > 0) {
                ReportOutcome(program, errors[0], watch[1]);
            }
            _exit(0);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    close(report[1]);
    if (outcome) {
        close(watch[1]);
        close(errors[0]);
        close(errors[1]);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof(error))) < 0 && errno == EINTR) {
    }
    close(report[0]);
    const bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
    if (outcome) {
        if (started) {
            *outcome = watch[0];
        } else {
            close(watch[0]);
        }
    }
    return started;
}

} // namespace

bool LuSpawnDetached(const std::vector<std::string> &argv)
{
    return Spawn(argv, nullptr);
}

bool LuSpawnDetachedWatched(const std::vector<std::string> &argv, int *outcome)
{
    return outcome && Spawn(argv, outcome);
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
