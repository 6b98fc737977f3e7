// The probe plug-in a program test puts into the copied program's plugins folder: a generic
// plug-in that, while the program runs, answers the test's questions on the socket named by
// LU_PROGRAM_PROBE_SOCKET (LuProgramProbeServer). It handles no node type and no message, so
// the program behaves as it does without it.
#include "ILuPlugIn.h"
#include "LuPlugInKernel.h"
#include "LuProgramProbeServer.h"

#include <QString>
#include <cstdlib>
#include <memory>

namespace {

class LuProgramProbePlugIn final : public ILuPlugIn
{
public:
    LuProgramProbePlugIn()
    {
        info.plugInType = LU_PLUGIN_TYPE_GENERIC;
        info.plugInID = {0x70726f62, 0x6550, 0x726f, {0x67, 0x72, 0x61, 0x6d, 0, 0, 0, 1}};
        info.numNodeTypes = 0;
        info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
        info.minorVersion = LU_PLUGIN_MINOR_VERSION;
        const char16_t name[] = u"Program Probe";
        for (size_t i = 0; i < sizeof(name) / sizeof(name[0]); ++i)
            info.name[i] = name[i];
    }
    bool Initialize() override
    {
        // Plug-ins are initialised on the user-interface thread once the framework exists.
        if (const char *path = std::getenv("LU_PROGRAM_PROBE_SOCKET"))
            server = std::make_unique<LuProgramProbeServer>(QString::fromLocal8Bit(path));
        return true;
    }
    // The server's objects must go before the library is unloaded.
    void Uninitialize() override { server.reset(); }
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    // Broadcasts are recorded for the test; the probe answers none.
    int MessageHandler(int message, intptr_t param1, intptr_t param2, const LuPlugInID *) override
    {
        if (server)
            server->RecordMessage(message, param1, param2);
        return 0;
    }

    LuPlugInInfo info;
    std::unique_ptr<LuProgramProbeServer> server;
};

} // namespace

LU_DEFINE_PLUGIN_LIBRARY(LuProgramProbePlugIn)
