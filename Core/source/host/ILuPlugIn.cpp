/*
 * Supplies the non-pure part of the plug-in interfaces: an empty descriptor, default answers for
 * optional operations, and constructors and destructors. Defining the destructors out of line
 * keeps each interface's vtable in the core library.
 */
#include "ILuPlugIn.h"

#include <cstring>

// Versions start at 0.0, not the required 1.6, so a descriptor left unfilled is not accepted.
LuPlugInInfo::LuPlugInInfo()
    : plugInType(LU_PLUGIN_TYPE_GENERIC)
    , plugInID()
    , numNodeTypes(0)
    , majorVersion(0)
    , minorVersion(0)
{
    // Clears all 128 characters, so a shorter text copied in later stays terminated.
    std::memset(api, 0, sizeof(api));
    std::memset(name, 0, sizeof(name));
}

ILuPlugIn::ILuPlugIn() = default;

ILuPlugIn::~ILuPlugIn() = default;

// A plug-in with a settings page overrides this together with AddPropertyDlg, whose default
// creates nothing.
bool ILuPlugIn::HasPropertyDlg()
{
    return false;
}

QWidget *ILuPlugIn::AddPropertyDlg(QWidget *)
{
    return nullptr;
}

ILuEditorPlugIn::ILuEditorPlugIn() = default;

ILuEditorPlugIn::~ILuEditorPlugIn() = default;

ILuWorkspaceEditorPlugIn::ILuWorkspaceEditorPlugIn() = default;

ILuWorkspaceEditorPlugIn::~ILuWorkspaceEditorPlugIn() = default;

ILuEffectViewerPlugIn::ILuEffectViewerPlugIn() = default;

ILuEffectViewerPlugIn::~ILuEffectViewerPlugIn() = default;

ILuImporterPlugIn::ILuImporterPlugIn() = default;

ILuImporterPlugIn::~ILuImporterPlugIn() = default;

ILuExporterPlugIn::ILuExporterPlugIn() = default;

ILuExporterPlugIn::~ILuExporterPlugIn() = default;

ILuGeneratorPlugIn::ILuGeneratorPlugIn() = default;

ILuGeneratorPlugIn::~ILuGeneratorPlugIn() = default;

ILuGeometryLoaderPlugIn::ILuGeometryLoaderPlugIn() = default;

ILuGeometryLoaderPlugIn::~ILuGeometryLoaderPlugIn() = default;

LuString<LuWChar> ILuGeometryLoaderPlugIn::GetLoadError(const LuWChar *)
{
    return LuString<LuWChar>();
}

ILuTextureLoaderPlugIn::ILuTextureLoaderPlugIn() = default;

ILuTextureLoaderPlugIn::~ILuTextureLoaderPlugIn() = default;

// Not pure, so loaders without a reason to give need no override.
LuString<LuWChar> ILuTextureLoaderPlugIn::GetLoadError(LuTextureType, const LuWChar *)
{
    return LuString<LuWChar>();
}

ILuGeometryProcessorPlugIn::ILuGeometryProcessorPlugIn() = default;

ILuGeometryProcessorPlugIn::~ILuGeometryProcessorPlugIn() = default;
