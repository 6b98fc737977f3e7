// A compile worker for the tests of the worker's supervision: a source that contains one of the
// words below makes it fail that way; any other source is compiled as the real worker does.
//   lu_fault_segv    a segmentation fault
//   lu_fault_logged_segv  a segmentation fault after the compiler logged an error at line 2
//   lu_fault_abort   abort()
//   lu_fault_hang    never answers
//   lu_fault_memory  allocates and touches memory without end
//   lu_fault_throw   throws out of the compile
//   lu_fault_exit    ends with exit code 7
#include "LuDx9CompileCrashNote.h"
#include "LuDx9CompileWorker.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char *__asan_default_options()
{
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:"
           "allocator_may_return_null=1";
}
#endif

namespace {

bool FaultCompile(const LuDx9CompileRequest &request, ILuDx9Include *include,
                  LuDx9CompileResult *result)
{
    const std::string &s = request.source;
    if (s.find("lu_fault_logged_segv") != std::string::npos) {
        LuDx9NoteCompileLog(
            [](const void *) { return "ERROR: 0:2: 'x' : undeclared identifier\n"; }, &s);
        raise(SIGSEGV);
    }
    if (s.find("lu_fault_segv") != std::string::npos)
        raise(SIGSEGV);
    if (s.find("lu_fault_abort") != std::string::npos)
        abort();
    if (s.find("lu_fault_hang") != std::string::npos)
        for (;;)
            pause();
    if (s.find("lu_fault_memory") != std::string::npos) {
        std::vector<char *> blocks;
        for (;;) {
            char *block = static_cast<char *>(malloc(16u << 20));
            if (!block)
                throw std::bad_alloc();
            memset(block, 1, 16u << 20);
            blocks.push_back(block);
        }
    }
    if (s.find("lu_fault_throw") != std::string::npos)
        throw std::runtime_error("thrown out of the compile");
    if (s.find("lu_fault_exit") != std::string::npos)
        _exit(7);
    return LuDx9WorkerCompile(request, include, result);
}

} // namespace

int main(int argc, char **argv)
{
    uint64_t memoryLimit = 0;
    for (int i = 1; i + 1 < argc; i += 2)
        if (strcmp(argv[i], "--memory-limit") == 0)
            memoryLimit = strtoull(argv[i + 1], nullptr, 10);
    LuDx9PrepareCompileWorker(memoryLimit);
    return LuDx9RunCompileWorker(3, FaultCompile);
}
