/*
 * Holds both ends of compiling in a separate process. On the program's side, one shared state with
 * a client sits behind a mutex; the public calls lock it, bring the client's path and limits up to
 * date where needed and hand over the work. On the worker's side, a loop sends a ready frame, then
 * reads a request, compiles it and answers, one at a time on a single connection. An include met
 * during a compile goes back over that same connection as a question, which the program must
 * answer before the result can follow.
 */
#include "LuDx9CompileWorker.h"

#include "LuDx9CompileCrashNote.h"
#include "LuDx9CompileWorkerClient.h"
#include "LuDx9CompileWorkerProtocol.h"
#include "LuDx9HlslCompiler.h"
#include "LuDx9ShaderMessages.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <limits.h>
#include <memory>
#include <mutex>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// ---- the program's side ----------------------------------------------------------------------

std::atomic<int> g_mode{LU_DX9_COMPILE_IN_WORKER};

struct WorkerState
{
    std::mutex mutex;
    LuDx9CompileWorkerClient client;
    std::string overridePath;
    LuDx9CompileWorkerLimits limits;
};

WorkerState &State()
{
    static WorkerState state;
    return state;
}

std::string DefaultWorkerPath()
{
    const char *fromEnvironment = getenv("LU_DX9_COMPILE_WORKER");
    if (fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    char exe[PATH_MAX];
    // readlink writes no terminating zero, so the length it returns marks the end of the path.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n <= 0)
        return std::string();
    std::string dir(exe, static_cast<size_t>(n));
    // Keeps the slash: /opt/app/tool gives /opt/app/, to which the worker's name is added.
    dir = dir.substr(0, dir.rfind('/') + 1);
    return dir + "LuDx9CompileWorker";
}

// Called with the state's mutex held.
void PrepareClient(WorkerState &state)
{
    // Without an override the search runs again on each call, so a changed environment variable
    // can give another path, on which the client stops the worker it has.
    state.client.SetPath(state.overridePath.empty() ? DefaultWorkerPath() : state.overridePath);
    state.client.SetLimits(state.limits);
}

// ---- the worker's side -----------------------------------------------------------------------

// Reads size bytes; spins until spinUntilUs (LuDx9WorkerNowUs), then sleeps. False when the
// program closed the connection.
bool ReadExact(int fd, uint8_t *data, size_t size, long long spinUntilUs = 0)
{
    while (size > 0) {
        ssize_t got = -1;
        if (spinUntilUs > 0) {
            got = LuDx9WorkerReceiveNow(fd, data, size);
            if (got == -1 && LuDx9WorkerNowUs() < spinUntilUs) {
                LuDx9WorkerSpinPause();
                continue;
            }
            // Spinning stops for good at the first bytes, a closed connection or the end of the
            // time; what is still to come is waited for in blocking reads.
            spinUntilUs = 0;
        }
        if (got == -1)
            got = read(fd, data, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

bool ReadFrame(int fd, uint32_t &kind, std::vector<uint8_t> &data, long long spinUntilUs = 0)
{
    uint8_t head[8];
    if (!ReadExact(fd, head, sizeof(head), spinUntilUs))
        return false;
    LuDx9ByteReader r(head, sizeof(head));
    uint32_t size = 0;
    r.U32(kind);
    r.U32(size);
    // Checked before the resize, so a wrong length cannot ask for a huge buffer. The spin time
    // covers the head alone; the body is read without it.
    if (size > LU_DX9_WORKER_MAX_FRAME)
        return false;
    data.resize(size);
    return size == 0 || ReadExact(fd, data.data(), size);
}

// The include handler inside the worker: each file is asked of the program, which calls its own
// handler. The bytes stay here until the compile ends; the program closes its files then.
class IncludeProxy : public ILuDx9Include
{
public:
    explicit IncludeProxy(int fd)
        : m_fd(fd)
    {}
    bool Open(LuDx9IncludeType type, const char *fileName, const void *parentData,
              const void **data, unsigned *bytes, std::string *failureReason) override
    {
        // Files are numbered from 1 in the order they were opened, and the program's list grows at
        // the same successes, so both sides mean the same file. A parent that was received second
        // is sent as 2; 0 stands for no parent or one not found here.
        uint32_t parentId = 0;
        for (size_t i = 0; i < m_files.size(); ++i)
            if (parentData && m_files[i].data() == parentData)
                parentId = static_cast<uint32_t>(i + 1);
        LuDx9ByteWriter w;
        w.U32(static_cast<uint32_t>(type));
        w.Str(fileName ? fileName : "");
        w.U32(parentId);
        uint32_t kind = 0;
        std::vector<uint8_t> reply;
        if (!LuDx9WorkerSendFrame(m_fd, LU_FRAME_INCLUDE_OPEN, w.Take()) ||
            !ReadFrame(m_fd, kind, reply, LuDx9WorkerNowUs() + LU_DX9_WORKER_SPIN_US) ||
            kind != LU_FRAME_INCLUDE_REPLY) {
            // After a failed exchange the position in the byte stream is no longer known. The
            // compile itself sees just a failed include, so this flag is what makes the loop end
            // the worker.
            m_broken = true;
            if (failureReason)
                *failureReason = "the program did not answer";
            return false;
        }
        LuDx9ByteReader r(reply.data(), reply.size());
        uint32_t ok = 0;
        if (!r.U32(ok)) {
            m_broken = true;
            return false;
        }
        if (!ok) {
            std::string reason;
            r.Str(reason);
            if (failureReason)
                *failureReason = reason;
            return false;
        }
        std::vector<uint8_t> content;
        if (!r.Bytes(content)) {
            m_broken = true;
            return false;
        }
        // The deque leaves its strings in place as it grows. Short strings may keep their
        // characters inside the object, so a container that moved them could change pointers
        // already handed out.
        m_files.emplace_back(content.begin(), content.end());
        *data = m_files.back().data();
        *bytes = static_cast<unsigned>(m_files.back().size());
        return true;
    }
    void Close(const void *) override {}
    bool Broken() const { return m_broken; }

private:
    int m_fd;
    std::deque<std::string> m_files; // stable addresses for the parent lookups
    bool m_broken = false;
};

} // namespace

void LuDx9SetCompileMode(LuDx9CompileModeType mode)
{
    g_mode = mode;
}

LuDx9CompileModeType LuDx9GetCompileMode()
{
    return static_cast<LuDx9CompileModeType>(g_mode.load());
}

void LuDx9SetCompileWorkerPath(const char *path)
{
    WorkerState &state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.overridePath = path ? path : "";
    PrepareClient(state);
}

void LuDx9SetCompileWorkerLimits(const LuDx9CompileWorkerLimits &limits)
{
    WorkerState &state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // The memory limit is also given to the worker when it starts.
    if (limits.memoryLimitBytes != state.limits.memoryLimitBytes)
        state.client.Stop();
    // The client applies the time limit itself, so a change of that alone keeps the running
    // worker.
    state.limits = limits;
    PrepareClient(state);
}

LuDx9CompileWorkerStatus LuDx9GetCompileWorkerStatus()
{
    WorkerState &state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    LuDx9CompileWorkerStatus status;
    status.pid = state.client.Pid();
    status.starts = state.client.Starts();
    return status;
}

bool LuDx9StartCompileWorker(std::string *error)
{
    WorkerState &state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    PrepareClient(state);
    return state.client.Start(error);
}

void LuDx9StopCompileWorker()
{
    WorkerState &state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.client.Stop();
}

bool LuDx9CompileInWorker(const LuDx9CompileRequest &request, ILuDx9Include *include,
                          const std::string &shaderName, LuDx9CompileResult *result)
{
    WorkerState &state = State();
    // Held for the whole compile, so compiles from several threads run one after another. The
    // include handler is called on this thread meanwhile and must not call functions that take
    // this lock, such as LuDx9StopCompileWorker; the mutex is not recursive.
    std::lock_guard<std::mutex> lock(state.mutex);
    PrepareClient(state);
    state.client.Compile(request, include, shaderName, result);
    return result->ok;
}

void LuDx9PrepareCompileWorker(uint64_t memoryLimitBytes)
{
    // The worker ends with the program, even in the middle of a compile.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#if !defined(__SANITIZE_ADDRESS__)
    // An allocation past the limit fails at once instead of growing until the program's watch
    // sees it; the address space holds the libraries too, hence the margin. (AddressSanitizer
    // reserves its shadow memory as address space, so the program's watch alone applies there.)
    if (memoryLimitBytes > 0) {
        // The default limit of 2048 MB becomes 2560 MB of address space.
        const rlim_t limit = static_cast<rlim_t>(memoryLimitBytes + (512ull << 20));
        rlimit r = {limit, limit};
        setrlimit(RLIMIT_AS, &r);
    }
#else
    (void)memoryLimitBytes;
#endif
}

int LuDx9RunCompileWorker(int fd, LuDx9WorkerCompileFunction compile)
{
    // The program's Start accepts nothing but this frame first; the fault handlers are set after
    // it, so no crash note can come before it.
    if (!LuDx9WorkerSendFrame(fd, LU_FRAME_READY, std::vector<uint8_t>()))
        return 1;
    LuDx9SendCrashNotesOn(fd);
    long long spinUntilUs = 0; // after an answer, the next compile is looked for a while
    for (;;) {
        uint32_t kind = 0;
        std::vector<uint8_t> data;
        if (!ReadFrame(fd, kind, data, spinUntilUs))
            return 0; // the program closed the connection
        LuDx9CompileRequest request;
        if (kind != LU_FRAME_COMPILE || !LuDx9DecodeRequest(data, request))
            return 2;
        IncludeProxy proxy(fd);
        LuDx9CompileResult result;
        try {
            compile(request, request.hasInclude ? &proxy : nullptr, &result);
        } catch (const std::bad_alloc &) {
            // The compile may have filled part of the result before it threw, so the answer starts
            // from an empty one. With the restart flag the worker still answers, then leaves the
            // loop.
            result = LuDx9CompileResult();
            result.messages = LuDx9FormatShaderMessage(
                "", 0, true, 0, "internal compiler error: the compiler ran out of memory");
            result.restart = true;
        } catch (const std::exception &e) {
            result = LuDx9CompileResult();
            result.messages = LuDx9FormatShaderMessage(
                "", 0, true, 0, std::string("internal compiler error: ") + e.what());
            result.restart = true;
        } catch (...) {
            result = LuDx9CompileResult();
            result.messages =
                LuDx9FormatShaderMessage("", 0, true, 0, "internal compiler error: unknown fault");
            result.restart = true;
        }
        // A broken include exchange gets no result frame; the exit closes the connection, and the
        // program reports the failure from that.
        if (proxy.Broken())
            return 3;
        if (!LuDx9WorkerSendFrame(fd, LU_FRAME_RESULT, LuDx9EncodeResult(result, result.restart)))
            return 0;
        if (result.restart)
            return 0;
        spinUntilUs = LuDx9WorkerNowUs() + LU_DX9_WORKER_SPIN_US;
    }
}

bool LuDx9WorkerCompile(const LuDx9CompileRequest &request, ILuDx9Include *include,
                        LuDx9CompileResult *result)
{
    bool faulted = false;
    result->ok = LuDx9CompileShaderInProcessChecked(
        request.source.data(), request.source.size(), include, request.entryPoint.c_str(),
        request.profile.c_str(), request.flags, &result->code, &result->messages, nullptr,
        &faulted);
    // Only the fault flag asks for a new worker. A compile that returns false without it leaves
    // this one running for the next request.
    result->restart = faulted;
    return result->ok;
}
