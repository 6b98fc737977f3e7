/*
 * Remembers where a compile stands and, once given a descriptor, turns a fatal signal into one
 * last frame holding a line number. Callers store a position in atomics and clear it afterwards;
 * the fault handler reads it back with the same lookup that other code can call. A line found in
 * the log wins over a noted one.
 */
#include "LuDx9CompileCrashNote.h"

#include "LuDx9CompileWorkerProtocol.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace {

std::atomic<const char *(*)(const void *)> g_read{nullptr};
std::atomic<const void *> g_object{nullptr};
std::atomic<int> g_line{0};
int g_fd = -1;

// The number after "ERROR: 0:" of the last such line of log (glslang's main source is string
// 0); 0 when there is none.
int LastErrorLine(const char *log)
{
    static const char prefix[] = "ERROR: 0:";
    const size_t n = sizeof(prefix) - 1;
    int line = 0;
    for (const char *p = log; p && *p;) {
        if (strncmp(p, prefix, n) == 0) {
            int value = 0;
            const char *d = p + n;
            // The bound keeps the int from overflowing: 9999999 still takes one more digit, so the
            // value ends at 99999999 at most.
            while (*d >= '0' && *d <= '9' && value < 10000000)
                value = value * 10 + (*d++ - '0');
            if (*d == ':' && value > 0)
                line = value;
        }
        const char *next = strchr(p, '\n');
        p = next ? next + 1 : nullptr;
    }
    return line;
}

void OnFault(int sig)
{
    const int line = LuDx9CompileNoteLine();
    if (line > 0 && g_fd >= 0) {
        uint8_t frame[12];
        const uint32_t words[3] = {LU_FRAME_CRASH_NOTE, 4, static_cast<uint32_t>(line)};
        for (int w = 0; w < 3; ++w)
            for (int b = 0; b < 4; ++b)
                frame[w * 4 + b] = static_cast<uint8_t>(words[w] >> (8 * b));
        ssize_t ignored = write(g_fd, frame, sizeof(frame));
        (void)ignored;
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

} // namespace

void LuDx9NoteCompileLog(const char *(*read)(const void *object), const void *object)
{
    // Stored before the function: from a cleared note, a fault between the two stores finds no
    // function and uses the noted line.
    g_object = object;
    g_read = read;
}

void LuDx9NoteCompileLine(int line)
{
    g_line = line;
}

void LuDx9ClearCompileNote()
{
    g_read = nullptr;
    g_object = nullptr;
    g_line = 0;
}

int LuDx9CompileNoteLine()
{
    const char *(*read)(const void *) = g_read;
    const void *object = g_object;
    const int logged = read && object ? LastErrorLine(read(object)) : 0;
    return logged > 0 ? logged : g_line.load();
}

void LuDx9SendCrashNotesOn(int fd)
{
    g_fd = fd;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        signal(sig, OnFault);
}
