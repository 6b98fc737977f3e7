/*
 * Hands out two state editor plug-ins and keeps them until they are freed. Init fills the places
 * that GetPlugIn reads and FreePlugIn empties.
 */
#include "CLuStateEditorKernel.h"

#include "CLuStateEditorPlugIn.h"

#include <new>

CLuStateEditorKernel &CLuStateEditorKernel::Get()
{
    static CLuStateEditorKernel kernel;
    return kernel;
}

CLuStateEditorKernel::CLuStateEditorKernel() = default;

// The host frees the objects before the library goes; the kernel never deletes them itself.
CLuStateEditorKernel::~CLuStateEditorKernel() = default;

bool CLuStateEditorKernel::Init()
{
    initialized = true;
    // Objects that exist survive a repeated Init; empty places get a new try.
    if (!plugIns[0])
        plugIns[0] = new (std::nothrow)
            CLuStateEditorPlugIn(u"LuRenderStateBlock", LU_PLUGIN_ID_RENDER_STATE_EDITOR);
    if (!plugIns[1])
        plugIns[1] = new (std::nothrow)
            CLuStateEditorPlugIn(u"LuTextureObject", LU_PLUGIN_ID_TEXTURE_STATE_EDITOR);
    return true;
}

void CLuStateEditorKernel::GetPlugIn(int index, ILuPlugIn **out) const
{
    if (out && index >= 0 && index < kNumPlugIns)
        *out = plugIns[index];
}

void CLuStateEditorKernel::FreePlugIn(ILuPlugIn *plugIn)
{
    if (!plugIn)
        return;
    for (CLuStateEditorPlugIn *&place : plugIns) {
        if (static_cast<ILuPlugIn *>(place) != plugIn)
            continue;
        place->Uninitialize();
        delete place;
        // With the place emptied, GetPlugIn yields null instead of the deleted object, and a later
        // Init can create a new one.
        place = nullptr;
        return;
    }
}
