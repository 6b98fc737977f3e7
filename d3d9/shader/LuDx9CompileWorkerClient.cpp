/*
 * Starts a worker process on one end of a socket pair and runs compiles through it as an exchange
 * of frames. Start spawns the process and waits for its ready frame; Compile sends a request, then
 * answers include questions and keeps crash lines until a result arrives. Reads go through one
 * wait that watches the deadline and the worker's memory, and when it fails EndWorker clears the
 * process away and words the reason. These methods share the descriptor and process id without a
 * lock of their own, so callers must take turns.
 */
#include "LuDx9CompileWorkerClient.h"

#include "LuDx9CompileWorkerProtocol.h"
#include "LuDx9ShaderMessages.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

long long NowMs()
{
    // Setting the system time does not move this clock, so deadlines hold.
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// How often a waiting compile looks at the worker's memory.
constexpr int kWatchIntervalMs = 10;

std::string SignalName(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGABRT:
        return "SIGABRT";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGKILL:
        return "SIGKILL";
    case SIGTERM:
        return "SIGTERM";
    default:
        return "signal " + std::to_string(sig);
    }
}

std::string Quoted(const std::string &name)
{
    return name.empty() ? std::string("the shader") : "shader '" + name + "'";
}

} // namespace

void LuDx9CompileWorkerClient::SetPath(const std::string &path)
{
    if (path != m_path)
        Stop();
    m_path = path;
}

bool LuDx9CompileWorkerClient::Start(std::string *error)
{
    // A stored process id alone counts as running: a worker that died unnoticed is found later,
    // when a send to it fails.
    if (m_pid > 0)
        return true;
    auto fail = [&](const std::string &why) {
        if (error)
            *error = why;
        return false;
    };
    if (m_path.empty() || access(m_path.c_str(), X_OK) != 0)
        return fail("the compile worker '" + m_path + "' was not found");
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return fail(std::string("no connection to the compile worker: ") + strerror(errno));
    // The worker talks on fd 3; its standard input is empty, its messages go where ours do.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pair is close-on-exec, but a copy made by dup2 is not, so the worker keeps its end on 3
    // alone.
    posix_spawn_file_actions_adddup2(&actions, sockets[1], 3);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Nothing else of the program's stays open in the worker.
    posix_spawn_file_actions_addclosefrom_np(&actions, 4);
    const std::string memory = std::to_string(m_limits.memoryLimitBytes);
    const std::string parent = std::to_string(getpid());
    char *argv[] = {const_cast<char *>(m_path.c_str()), const_cast<char *>("--memory-limit"),
                    const_cast<char *>(memory.c_str()), const_cast<char *>("--parent"),
                    const_cast<char *>(parent.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, m_path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the worker's end has to go: while it is open, the worker's death would not show
    // as the end of the stream.
    close(sockets[1]);
    if (spawned != 0) {
        close(sockets[0]);
        return fail("the compile worker '" + m_path + "' cannot be started: " + strerror(spawned));
    }
    // Set before the ready frame is read, since the read uses the descriptor and EndWorker needs
    // both to clean up after a failure.
    m_fd = sockets[0];
    m_pid = pid;
    ++m_starts;
    uint32_t kind = 0;
    std::vector<uint8_t> data;
    const WaitType ready = ReadFrame(kind, data, NowMs() + m_limits.timeLimitMs);
    if (ready != LU_WAIT_OK || kind != LU_FRAME_READY) {
        const std::string why = EndWorker(ready == LU_WAIT_OK ? LU_WAIT_BROKEN : ready);
        return fail("the compile worker '" + m_path + "' did not start: " + why);
    }
    return true;
}

void LuDx9CompileWorkerClient::Stop()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (m_pid <= 0)
        return;
    // A worker between compiles ends on the closed connection at once; one stuck in a compile
    // is killed.
    int status = 0;
    const long long until = NowMs() + 500;
    // waitpid gives 0 while the worker still runs; once it has ended, the same call collects it,
    // so no zombie process is left.
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (NowMs() > until) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            break;
        }
        usleep(1000);
    }
    m_pid = 0;
}

bool LuDx9CompileWorkerClient::OverMemory() const
{
    // statm counts in pages, total size first and resident second. With 4096-byte pages and a
    // limit of 2 GB, 524288 pages are just allowed and 524289 are over. If the file cannot be read
    // the answer is no, and an ended worker is noticed by the closed connection instead.
    std::ifstream statm("/proc/" + std::to_string(m_pid) + "/statm");
    unsigned long long size = 0, resident = 0;
    if (!(statm >> size >> resident))
        return false;
    const long page = sysconf(_SC_PAGESIZE);
    return resident * static_cast<unsigned long long>(page > 0 ? page : 4096) >
           m_limits.memoryLimitBytes;
}

LuDx9CompileWorkerClient::WaitType LuDx9CompileWorkerClient::ReadExact(uint8_t *data, size_t size,
                                                                       long long deadlineMs)
{
    while (size > 0) {
        // Data that is already there is taken before the deadline is looked at, so an answer that
        // arrived in time is not thrown away.
        const ssize_t got = LuDx9WorkerReceiveNow(m_fd, data, size);
        if (got == 0 || got == -2)
            return LU_WAIT_GONE;
        if (got > 0) {
            data += got;
            size -= static_cast<size_t>(got);
            continue;
        }
        // Nothing yet: sleep until data arrives, the deadline passes or it is time to look at
        // the worker's memory again.
        const long long left = deadlineMs - NowMs();
        if (left <= 0)
            return LU_WAIT_TIME;
        // With 20000 ms left the sleep is at most 10 ms, with 4 ms left at most 4. Memory is
        // checked only when a sleep passes without data.
        pollfd p = {m_fd, POLLIN, 0};
        const int ready =
            poll(&p, 1, static_cast<int>(std::min<long long>(left, kWatchIntervalMs)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return LU_WAIT_BROKEN;
        if (ready == 0 && OverMemory())
            return LU_WAIT_MEMORY;
    }
    return LU_WAIT_OK;
}

LuDx9CompileWorkerClient::WaitType LuDx9CompileWorkerClient::ReadFrame(uint32_t &kind,
                                                                       std::vector<uint8_t> &data,
                                                                       long long deadlineMs)
{
    // Head and body share one deadline, so a frame that comes in slowly gets no extra time.
    uint8_t head[8];
    WaitType w = ReadExact(head, sizeof(head), deadlineMs);
    if (w != LU_WAIT_OK)
        return w;
    LuDx9ByteReader r(head, sizeof(head));
    uint32_t size = 0;
    r.U32(kind);
    r.U32(size);
    if (size > LU_DX9_WORKER_MAX_FRAME)
        return LU_WAIT_BROKEN;
    data.resize(size);
    return size ? ReadExact(data.data(), size, deadlineMs) : LU_WAIT_OK;
}

std::string LuDx9CompileWorkerClient::EndWorker(WaitType why)
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (m_pid <= 0)
        return "the compiler is not running";
    int status = 0;
    // True only when the worker ended by itself and its status was collected. After the kill below
    // it stays false, so our own SIGKILL is not reported as a crash of the compiler.
    bool reaped = false;
    if (why == LU_WAIT_GONE) {
        // The connection closed: the worker is ending by itself.
        const long long until = NowMs() + 2000;
        while (!reaped && NowMs() < until) {
            reaped = waitpid(m_pid, &status, WNOHANG) == m_pid;
            if (!reaped)
                usleep(1000);
        }
    }
    if (!reaped) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
    }
    m_pid = 0;
    switch (why) {
    case LU_WAIT_TIME:
        return "it ran longer than the limit of " + std::to_string(m_limits.timeLimitMs / 1000.0) +
               " s and was stopped";
    case LU_WAIT_MEMORY:
        return "it needed more than the limit of " +
               std::to_string(m_limits.memoryLimitBytes >> 20) + " MB of memory and was stopped";
    case LU_WAIT_BROKEN:
        return "the compiler answered with data it cannot have sent and was stopped";
    default:
        break;
    }
    if (reaped && WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        return std::string(sig == SIGABRT ? "the compiler aborted" : "the compiler crashed") +
               " (" + SignalName(sig) + ")";
    }
    if (reaped && WIFEXITED(status))
        return "the compiler ended unexpectedly (exit code " + std::to_string(WEXITSTATUS(status)) +
               ")";
    return "the compiler stopped answering";
}

bool LuDx9CompileWorkerClient::AnswerInclude(const std::vector<uint8_t> &data,
                                             ILuDx9Include *include,
                                             std::vector<const void *> &opened)
{
    LuDx9ByteReader r(data.data(), data.size());
    uint32_t type = 0, parentId = 0;
    std::string name;
    if (!r.U32(type) || !r.Str(name) || !r.U32(parentId) || type > LU_DX9_INCLUDE_SYSTEM ||
        parentId > opened.size())
        return false;
    // Ids count from 1, so id 2 means opened[1]; the check above has already turned away an id
    // past the end.
    const void *parent = parentId == 0 ? nullptr : opened[parentId - 1];
    const void *bytes = nullptr;
    unsigned count = 0;
    std::string reason;
    LuDx9ByteWriter w;
    // A refusal is still a proper reply, and the exchange goes on; false is returned just for a
    // malformed request or a reply that cannot be sent. A null pointer passes as an empty file,
    // but with a count above 0 it is answered as a refusal.
    if (include &&
        include->Open(static_cast<LuDx9IncludeType>(type), name.c_str(), parent, &bytes, &count,
                      &reason) &&
        (bytes || count == 0)) {
        opened.push_back(bytes);
        w.U32(1);
        w.Bytes(std::vector<uint8_t>(static_cast<const uint8_t *>(bytes),
                                     static_cast<const uint8_t *>(bytes) + (bytes ? count : 0)));
        w.U32(static_cast<uint32_t>(opened.size()));
    } else {
        w.U32(0);
        w.Str(include ? reason : std::string("no include handler was given"));
        w.U32(0);
    }
    return LuDx9WorkerSendFrame(m_fd, LU_FRAME_INCLUDE_REPLY, w.Take());
}

void LuDx9CompileWorkerClient::Compile(const LuDx9CompileRequest &request, ILuDx9Include *include,
                                       const std::string &shaderName, LuDx9CompileResult *result)
{
    *result = LuDx9CompileResult();
    int crashLine = 0; // the line a crashing worker said it was at (LU_FRAME_CRASH_NOTE)
    // Reads crashLine when called, so a note that came in meanwhile reaches the message: after a
    // note and a SIGSEGV the text ends in "failed at this line: the compiler crashed (SIGSEGV)".
    // The code is cleared in case a result was partly decoded.
    auto internalError = [&](const std::string &why) {
        result->ok = false;
        result->code.clear();
        result->messages = LuDx9FormatShaderMessage(
            "", crashLine, true, 0,
            "internal compiler error: compiling " + Quoted(shaderName) + " failed" +
                (crashLine > 0 ? " at this line: " : ": ") + why);
    };
    const std::vector<uint8_t> payload = LuDx9EncodeRequest(request);
    // A worker that ended between compiles (killed from outside) is replaced once.
    bool sent = false;
    // The first send is where a dead worker shows; EndWorker then clears the process id, and the
    // second round starts a new one. Once a request has been sent, a later failure is not tried
    // again.
    for (int attempt = 0; attempt < 2 && !sent; ++attempt) {
        std::string error;
        if (!Start(&error)) {
            internalError(error);
            return;
        }
        sent = LuDx9WorkerSendFrame(m_fd, LU_FRAME_COMPILE, payload);
        if (!sent)
            EndWorker(LU_WAIT_GONE);
    }
    if (!sent) {
        internalError("the compiler does not take requests");
        return;
    }
    // Counted from the sent request, so starting a worker is not charged to the compile. It stays
    // fixed for all frames, and time spent in the caller's include handler counts too.
    const long long deadline = NowMs() + m_limits.timeLimitMs;
    std::vector<const void *> opened;
    auto closeIncludes = [&] {
        // The handler's data has to stay open until here, since AnswerInclude passes an earlier
        // file's pointer back as the parent of a later one.
        if (include)
            for (const void *data : opened)
                include->Close(data);
        opened.clear();
    };
    for (;;) {
        uint32_t kind = 0;
        std::vector<uint8_t> data;
        const WaitType w = ReadFrame(kind, data, deadline);
        if (w != LU_WAIT_OK) {
            closeIncludes();
            internalError(EndWorker(w));
            return;
        }
        if (kind == LU_FRAME_CRASH_NOTE) {
            LuDx9ByteReader r(data.data(), data.size());
            uint32_t line = 0;
            if (r.U32(line) && line < 10000000)
                crashLine = static_cast<int>(line);
            // The note is not the end of the exchange: the worker's death shows up in a following
            // read, and the message is made there.
            continue;
        }
        if (kind == LU_FRAME_INCLUDE_OPEN) {
            if (!AnswerInclude(data, include, opened)) {
                closeIncludes();
                internalError(EndWorker(LU_WAIT_BROKEN));
                return;
            }
            continue;
        }
        bool restart = false;
        if (kind != LU_FRAME_RESULT || !LuDx9DecodeResult(data, *result, restart)) {
            closeIncludes();
            internalError(EndWorker(LU_WAIT_BROKEN));
            return;
        }
        closeIncludes();
        // The worker leaves its loop after such an answer. Stop collects the process and clears
        // the id, so the next Start spawns a new one.
        if (restart)
            Stop();
        return;
    }
}
