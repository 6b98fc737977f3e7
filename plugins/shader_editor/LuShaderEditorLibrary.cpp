// The library's five entry points around its kernel, which makes and owns the one plug-in
// object and holds what every editor shares.
#include "CLuShaderEditorKernel.h"
#include "CLuShaderEditorPlugIn.h"

LU_PLUGIN_EXPORT bool LuInitPlugInDLL()
{
    return CLuShaderEditorKernel::Get().Init(nullptr);
}

LU_PLUGIN_EXPORT int LuGetNumPlugIns()
{
    return 1;
}

LU_PLUGIN_EXPORT void LuGetPlugIn(int, ILuPlugIn **plugIn)
{
    if (plugIn)
        *plugIn = CLuShaderEditorKernel::Get().GetPlugIn();
}

LU_PLUGIN_EXPORT void LuFreePlugIn(ILuPlugIn *)
{
    CLuShaderEditorKernel::Get().FreePlugIn();
}

LU_PLUGIN_EXPORT void LuUninitializePlugInDLL()
{
    CLuShaderEditorKernel::Get().Uninitialize();
}
