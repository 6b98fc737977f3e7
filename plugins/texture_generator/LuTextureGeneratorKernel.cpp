// The five entry points of LuTextureGenerator. The library keeps its one plug-in object in a
// library-wide pointer: LuFreePlugIn frees only that object, whatever else it is handed.
#include "LuTextureGeneratorPlugIn.h"

#include <new>

namespace {

LuTextureGeneratorPlugIn *g_plugIn = nullptr;

} // namespace

LU_PLUGIN_EXPORT bool LuInitPlugInDLL()
{
    if (!g_plugIn)
        g_plugIn = new (std::nothrow) LuTextureGeneratorPlugIn;
    return g_plugIn != nullptr;
}

LU_PLUGIN_EXPORT int LuGetNumPlugIns()
{
    return 1;
}

LU_PLUGIN_EXPORT void LuGetPlugIn(int, ILuPlugIn **plugIn)
{
    if (plugIn)
        *plugIn = g_plugIn;
}

LU_PLUGIN_EXPORT void LuFreePlugIn(ILuPlugIn *plugIn)
{
    if (!plugIn || plugIn != g_plugIn)
        return;
    g_plugIn->Uninitialize();
    delete g_plugIn;
    g_plugIn = nullptr;
}

LU_PLUGIN_EXPORT void LuUninitializePlugInDLL()
{}
