// LuDx9CompileWorker: the process the program's HLSL compiles run in (LuDx9CompileWorker.h).
// The program starts it with the connection on fd 3:
//   LuDx9CompileWorker --memory-limit <bytes> --parent <pid>
#include "LuDx9CompileWorker.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// A fault of the compilers ends the worker with its signal, which the program reports as the
// shader's compile error, instead of a sanitizer report of a library the project does not own.
// The sanitizer's own findings still end the worker.
extern "C" const char *__asan_default_options()
{
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
}
#endif

int main(int argc, char **argv)
{
    uint64_t memoryLimit = 0;
    pid_t parent = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "--memory-limit") == 0)
            memoryLimit = strtoull(argv[i + 1], nullptr, 10);
        else if (strcmp(argv[i], "--parent") == 0)
            parent = static_cast<pid_t>(atol(argv[i + 1]));
    }
    LuDx9PrepareCompileWorker(memoryLimit);
    // The program may have ended before the worker was prepared to end with it.
    if (parent > 0 && getppid() != parent)
        return 0;
    return LuDx9RunCompileWorker(3, LuDx9WorkerCompile);
}
