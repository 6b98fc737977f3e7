// The messages between the program and its compile worker on a Unix stream socket. Each frame
// is a kind, a byte count and that many bytes (LuDx9ByteWriter encoding). Internal to the shader
// library.
//
// program -> worker: LU_FRAME_COMPILE, then LU_FRAME_INCLUDE_REPLY for each include request.
// worker -> program: LU_FRAME_READY once; per compile LU_FRAME_INCLUDE_OPEN while compiling, then LU_FRAME_RESULT.
#pragma once

#include "LuDx9ByteStream.h"
#include "LuDx9CompileWorker.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sched.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

enum LuDx9WorkerFrameType : uint32_t {
    LU_FRAME_COMPILE = 1,       // source, entry point, profile, flags, has-include
    LU_FRAME_INCLUDE_OPEN = 2,  // type, name, id of the including file (0: the source)
    LU_FRAME_INCLUDE_REPLY = 3, // ok, bytes or reason, id (ok only)
    LU_FRAME_RESULT = 4,        // ok, code, messages, restart
    LU_FRAME_READY = 5,         // the worker is set up (empty), sent once at its start
    LU_FRAME_CRASH_NOTE = 6,    // the line a crashing compile was at (LuDx9CompileCrashNote.h)
};

// No frame of a compile comes near this; a larger count is a broken peer.
constexpr uint32_t LU_DX9_WORKER_MAX_FRAME = 256u << 20;

struct LuDx9WorkerFrame
{
    uint32_t kind = 0;
    std::vector<uint8_t> data;
};

// Writes all bytes; false when the peer is gone (never raises SIGPIPE).
inline bool LuDx9WorkerSendAll(int fd, const uint8_t *data, size_t size)
{
    while (size > 0) {
        const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// One write per frame, so the reader wakes once for it.
inline bool LuDx9WorkerSendFrame(int fd, uint32_t kind, const std::vector<uint8_t> &payload)
{
    LuDx9ByteWriter head;
    head.U32(kind);
    head.U32(static_cast<uint32_t>(payload.size()));
    std::vector<uint8_t> bytes = head.Take();
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return LuDx9WorkerSendAll(fd, bytes.data(), bytes.size());
}

// A side that sleeps until a frame arrives pays for being woken on every frame, tens of
// microseconds on a virtual machine. The program sleeps while the worker compiles: its waiting
// thread is the user interface's, and spinning would take a core from the compile itself. The
// worker, which has nothing else to do, polls the connection without sleeping for a short while after answering
// (the pixel stage of a pass follows its vertex stage) and while it waits for an include file.
constexpr long long LU_DX9_WORKER_SPIN_US = 1000;

inline long long LuDx9WorkerNowUs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// Reads what has arrived without waiting: the byte count read, 0 when the peer closed the
// connection, -1 when nothing has arrived yet, -2 on another error.
inline ssize_t LuDx9WorkerReceiveNow(int fd, uint8_t *data, size_t size)
{
    for (;;) {
        const ssize_t got = recv(fd, data, size, MSG_DONTWAIT);
        if (got >= 0)
            return got;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? -1 : -2;
    }
}

// A short pause between two looks at the connection that lets another thread of the core run.
inline void LuDx9WorkerSpinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    for (int i = 0; i < 16; ++i)
        __builtin_ia32_pause();
#else
    sched_yield();
#endif
}

inline std::vector<uint8_t> LuDx9EncodeRequest(const LuDx9CompileRequest &request)
{
    LuDx9ByteWriter w;
    w.Str(request.source);
    w.Str(request.entryPoint);
    w.Str(request.profile);
    w.U32(request.flags);
    w.U32(request.hasInclude ? 1 : 0);
    return w.Take();
}

inline bool LuDx9DecodeRequest(const std::vector<uint8_t> &data, LuDx9CompileRequest &request)
{
    LuDx9ByteReader r(data.data(), data.size());
    uint32_t hasInclude = 0;
    if (!r.Str(request.source) || !r.Str(request.entryPoint) || !r.Str(request.profile) ||
        !r.U32(request.flags) || !r.U32(hasInclude))
        return false;
    request.hasInclude = hasInclude != 0;
    return true;
}

inline std::vector<uint8_t> LuDx9EncodeResult(const LuDx9CompileResult &result, bool restart)
{
    LuDx9ByteWriter w;
    w.U32(result.ok ? 1 : 0);
    w.Bytes(result.code);
    w.Str(result.messages);
    w.U32(restart ? 1 : 0);
    return w.Take();
}

inline bool LuDx9DecodeResult(const std::vector<uint8_t> &data, LuDx9CompileResult &result,
                              bool &restart)
{
    LuDx9ByteReader r(data.data(), data.size());
    uint32_t ok = 0, again = 0;
    if (!r.U32(ok) || !r.Bytes(result.code) || !r.Str(result.messages) || !r.U32(again))
        return false;
    result.ok = ok != 0;
    restart = again != 0;
    return true;
}
