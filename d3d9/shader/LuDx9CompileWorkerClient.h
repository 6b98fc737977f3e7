// The program's side of the compile worker: starts the worker process, sends it one compile at a
// time, answers its include requests from the caller's include handler, and watches it. When the
// worker dies, overruns the time limit or the memory limit, it is stopped and the compile fails
// with an "internal compiler error" naming the shader; the next compile starts a new worker.
// Internal to the shader library; one instance serves the process (see LuDx9CompileWorker.h).
#pragma once

#include "LuDx9CompileWorker.h"

#include <string>
#include <sys/types.h>

class LuDx9CompileWorkerClient
{
public:
    LuDx9CompileWorkerClient() = default;
    ~LuDx9CompileWorkerClient() { Stop(); }
    LuDx9CompileWorkerClient(const LuDx9CompileWorkerClient &) = delete;
    LuDx9CompileWorkerClient &operator=(const LuDx9CompileWorkerClient &) = delete;

    // The executable to start; a running worker of another path is stopped.
    void SetPath(const std::string &path);
    const std::string &Path() const { return m_path; }
    void SetLimits(const LuDx9CompileWorkerLimits &limits) { m_limits = limits; }

    // Starts the worker when none runs and waits until it is ready. False with the reason.
    bool Start(std::string *error);
    void Stop();

    // Compiles through the worker. A failure of the worker itself becomes a failed result whose
    // message names shaderName.
    void Compile(const LuDx9CompileRequest &request, ILuDx9Include *include,
                 const std::string &shaderName, LuDx9CompileResult *result);

    pid_t Pid() const { return m_pid; }
    unsigned Starts() const { return m_starts; }

private:
    enum WaitType { LU_WAIT_OK, LU_WAIT_GONE, LU_WAIT_TIME, LU_WAIT_MEMORY, LU_WAIT_BROKEN };
    WaitType ReadExact(uint8_t *data, size_t size, long long deadlineMs);
    WaitType ReadFrame(uint32_t &kind, std::vector<uint8_t> &data, long long deadlineMs);
    bool OverMemory() const;
    // Stops the worker after a failure and says why it failed, for the message.
    std::string EndWorker(WaitType why);
    bool AnswerInclude(const std::vector<uint8_t> &data, ILuDx9Include *include,
                       std::vector<const void *> &opened);

    std::string m_path;
    LuDx9CompileWorkerLimits m_limits;
    int m_fd = -1;
    pid_t m_pid = 0;
    unsigned m_starts = 0;
};

// The process's worker compiles request (see LuDx9CompileWorker.h); false when it failed.
bool LuDx9CompileInWorker(const LuDx9CompileRequest &request, ILuDx9Include *include,
                          const std::string &shaderName, LuDx9CompileResult *result);
