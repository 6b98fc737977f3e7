// The library's five entry points around its two plug-in objects.
#include "CLuStateEditorKernel.h"

// The entry points hold no state of their own: each forwards to the object that
// CLuStateEditorKernel::Get() returns, so start-up, plug-in lookup, release and shutdown are all
// decided there.
LU_PLUGIN_EXPORT bool LuInitPlugInDLL()
{
    return CLuStateEditorKernel::Get().Init();
}

LU_PLUGIN_EXPORT int LuGetNumPlugIns()
{
    return CLuStateEditorKernel::Get().GetNumPlugIns();
}

LU_PLUGIN_EXPORT void LuGetPlugIn(int index, ILuPlugIn **plugIn)
{
    CLuStateEditorKernel::Get().GetPlugIn(index, plugIn);
}

LU_PLUGIN_EXPORT void LuFreePlugIn(ILuPlugIn *plugIn)
{
    CLuStateEditorKernel::Get().FreePlugIn(plugIn);
}

LU_PLUGIN_EXPORT void LuUninitializePlugInDLL()
{
    CLuStateEditorKernel::Get().Uninitialize();
}
