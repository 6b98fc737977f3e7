// HLSL compiles in a separate worker process (LuDx9CompileWorker beside the program). glslang
// and SPIRV-Cross fault on some mistakes a shader author makes while typing; in the worker such a
// fault, an abort, a compile that does not end (time limit) or one that eats memory (memory
// limit) ends only the worker: the compile fails with an "internal compiler error" naming the
// shader, and the next compile starts a new worker. The worker stays alive between compiles.
//
// LuDx9CompileShader uses the worker unless the process switches to compiling in process
// (LuDx9SetCompileMode), which tests and tools may do. The worker is looked for, in this order,
// at the path given to LuDx9SetCompileWorkerPath, at $LU_DX9_COMPILE_WORKER, and beside the
// calling program's executable.
#pragma once

#include "LuDx9ShaderTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

enum LuDx9CompileModeType {
    LU_DX9_COMPILE_IN_WORKER = 0,  // the default: glslang and SPIRV-Cross run in the worker
    LU_DX9_COMPILE_IN_PROCESS = 1, // the compilers run in the calling process
};

LU_DX9_SHADER_API void LuDx9SetCompileMode(LuDx9CompileModeType mode);
LU_DX9_SHADER_API LuDx9CompileModeType LuDx9GetCompileMode();

// The worker executable; null or empty returns to the default search. A running worker of
// another path is stopped.
LU_DX9_SHADER_API void LuDx9SetCompileWorkerPath(const char *path);

// Limits of one compile in the worker.
struct LuDx9CompileWorkerLimits
{
    unsigned timeLimitMs = 20000;           // wall time from request to result
    uint64_t memoryLimitBytes = 2ull << 30; // resident memory of the worker
};
LU_DX9_SHADER_API void LuDx9SetCompileWorkerLimits(const LuDx9CompileWorkerLimits &limits);

// The running worker's process id (0 when none runs) and how many workers were started.
struct LuDx9CompileWorkerStatus
{
    pid_t pid = 0;
    unsigned starts = 0;
};
LU_DX9_SHADER_API LuDx9CompileWorkerStatus LuDx9GetCompileWorkerStatus();

// Starts the worker now (it is otherwise started by the first compile). False with the reason
// when it cannot be started.
LU_DX9_SHADER_API bool LuDx9StartCompileWorker(std::string *error);

// Stops the worker; the next compile starts a new one.
LU_DX9_SHADER_API void LuDx9StopCompileWorker();

// One compile as the worker receives it.
struct LuDx9CompileRequest
{
    std::string source;
    std::string entryPoint;
    std::string profile;
    unsigned flags = 0;
    bool hasInclude = false; // whether #include may ask the caller's include handler
};

// What the worker answers.
struct LuDx9CompileResult
{
    bool ok = false;
    std::vector<uint8_t> code;
    std::string messages;
    // The compilers may have been left in a bad state (an exception ran through them): the
    // worker ends after answering and the next compile starts a new one.
    bool restart = false;
};

// The compile a worker runs for each request; the include handler asks the calling process.
typedef bool (*LuDx9WorkerCompileFunction)(const LuDx9CompileRequest &request,
                                           ILuDx9Include *include, LuDx9CompileResult *result);

// The worker's loop on the connection fd: reads requests, compiles each with compile, answers.
// Returns the process exit code when the caller closes the connection. Every exception of a
// compile becomes a failed compile.
LU_DX9_SHADER_API int LuDx9RunCompileWorker(int fd, LuDx9WorkerCompileFunction compile);

// The worker's own set-up before its loop: the memory limit (bytes, from the command line) as
// an address-space limit where the build allows one, and the end of the worker with its caller.
LU_DX9_SHADER_API void LuDx9PrepareCompileWorker(uint64_t memoryLimitBytes);

// The compile the real worker runs: LuDx9CompileShaderInProcess on the request.
LU_DX9_SHADER_API bool LuDx9WorkerCompile(const LuDx9CompileRequest &request,
                                          ILuDx9Include *include, LuDx9CompileResult *result);
