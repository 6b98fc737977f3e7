// A plug-in library for the program's end-to-end test: one generic plug-in that appends every
// call it receives (library start, messages, freeing, library end) as one line to the file
// named by LU_SHELL_PROBE_LOG, so the test sees what the running program did with its plug-ins.
#include "ILuPlugIn.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Record(const std::string &event)
{
    const char *path = std::getenv("LU_SHELL_PROBE_LOG");
    if (!path)
        return;
    if (FILE *file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", event.c_str());
        std::fclose(file);
    }
}

class LuShellProbePlugIn : public ILuPlugIn
{
public:
    LuShellProbePlugIn()
    {
        info.plugInType = LU_PLUGIN_TYPE_GENERIC;
        info.plugInID = {0x70726f62, 0x6520, 0x5368, {0x65, 0x6c, 0x6c, 0, 0, 0, 0, 1}};
        info.nodeTypes[0] = u"LuNode";
        info.numNodeTypes = 1;
        info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
        info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    }
    bool Initialize() override
    {
        Record("Initialize");
        return true;
    }
    void Uninitialize() override { Record("Uninitialize"); }
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int message, intptr_t, intptr_t, const LuPlugInID *) override
    {
        Record("Message " + std::to_string(message));
        return 0;
    }

    LuPlugInInfo info;
};

LuShellProbePlugIn *probe = nullptr;

} // namespace

LU_PLUGIN_EXPORT bool LuInitPlugInDLL()
{
    Record("LuInitPlugInDLL");
    probe = new LuShellProbePlugIn;
    return true;
}

LU_PLUGIN_EXPORT int LuGetNumPlugIns()
{
    return 1;
}

LU_PLUGIN_EXPORT void LuGetPlugIn(int, ILuPlugIn **plugIn)
{
    *plugIn = probe;
}

LU_PLUGIN_EXPORT void LuFreePlugIn(ILuPlugIn *plugIn)
{
    if (plugIn && plugIn == probe) {
        Record("LuFreePlugIn");
        probe->Uninitialize();
        delete probe;
        probe = nullptr;
    }
}

LU_PLUGIN_EXPORT void LuUninitializePlugInDLL()
{
    Record("LuUninitializePlugInDLL");
    delete probe;
    probe = nullptr;
}
