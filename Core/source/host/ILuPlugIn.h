// The plug-in contract: the descriptor every plug-in object carries, the base interface through
// which the host talks to plug-ins, one kind interface per plug-in type, and the five entry
// points a plug-in library exports.
#pragma once

#include "LuCoreAPI.h"
#include "LuGUID.h"
#include "LuLinkedList.h"
#include "LuPixelFormat.h"
#include "LuString.h"

#include <cstdint>

class QWidget;
class LuNode;
class LuMeshModelContainer;
class LuTexture;

// Identifies one plug-in; compared byte by byte. Each plug-in has a fixed value of its own and
// passes it as the sender of its broadcasts; a plug-in ignores messages it sent itself.
typedef LuGUID LuPlugInID;

// The kind of a plug-in (LuPlugInInfo::plugInType); the host frees objects of any other value.
enum LuPlugInType {
    LU_PLUGIN_TYPE_GENERIC = 0,          // ILuPlugIn only
    LU_PLUGIN_TYPE_EDITOR = 1,           // ILuEditorPlugIn
    LU_PLUGIN_TYPE_WORKSPACE_EDITOR = 2, // ILuWorkspaceEditorPlugIn
    LU_PLUGIN_TYPE_IMPORTER = 3,         // ILuImporterPlugIn
    LU_PLUGIN_TYPE_EXPORTER = 4,         // ILuExporterPlugIn
    LU_PLUGIN_TYPE_EFFECT_VIEWER = 5,    // ILuEffectViewerPlugIn
    LU_PLUGIN_TYPE_GEOMETRY_LOADER = 6,  // ILuGeometryLoaderPlugIn
    LU_PLUGIN_TYPE_TEXTURE_LOADER = 7,   // ILuTextureLoaderPlugIn
    LU_PLUGIN_TYPE_GENERATOR = 8         // ILuGeneratorPlugIn
};

// Refresh modes of an effect viewer (ILuEffectViewerPlugIn::SetRefreshMode).
enum LuRefreshModeType { LU_REFRESH_FASTEST = 0, LU_REFRESH_VSYNC = 1 };

// The contract version a plug-in must report to be accepted.
const int LU_PLUGIN_MAJOR_VERSION = 1;
const int LU_PLUGIN_MINOR_VERSION = 6;
const int LU_PLUGIN_MAX_NODE_TYPES = 256;
const int LU_PLUGIN_MAX_TEXT = 128;

// The descriptor: the first data member of every plug-in class, so that GetPlugInInfo can hand
// out its address. The host keeps its own copy once it accepts the plug-in.
struct LU_CORE_API LuPlugInInfo
{
    int plugInType; // an LuPlugInType value
    LuPlugInID plugInID;
    LuString<LuWChar>
        nodeTypes[LU_PLUGIN_MAX_NODE_TYPES]; // node classes handled (matched with IsKindOf)
    int numNodeTypes;                        // used entries of nodeTypes, 0 to 256
    int majorVersion;                        // LU_PLUGIN_MAJOR_VERSION
    int minorVersion;                        // LU_PLUGIN_MINOR_VERSION
    LuWChar api[LU_PLUGIN_MAX_TEXT];         // "D3D", "OpenGL" or empty; zero-terminated
    LuWChar name[LU_PLUGIN_MAX_TEXT];        // display name: menu text and preferences page title

    // Every number zero, every text empty.
    LuPlugInInfo();
};

// Base interface of every plug-in object.
class LU_CORE_API ILuPlugIn
{
public:
    ILuPlugIn();
    // The plug-in library deletes its objects through it.
    virtual ~ILuPlugIn();

    // Called once by the host right after it obtains the object, before it checks the
    // descriptor; the result is not used.
    virtual bool Initialize() = 0;
    // Called by the plug-in library just before it deletes the object.
    virtual void Uninitialize() = 0;
    // The object's own descriptor.
    virtual LuPlugInInfo *GetPlugInInfo() = 0;
    // Every broadcast of the host (LuMessageType codes); the host ignores the result.
    virtual int MessageHandler(int message, intptr_t param1, intptr_t param2,
                               const LuPlugInID *sender) = 0;
    // True makes the host add a preferences page for the plug-in. Default: false.
    virtual bool HasPropertyDlg();
    // Creates the plug-in's settings page as a child of parent and returns it. Default: null.
    virtual QWidget *AddPropertyDlg(QWidget *parent);
};

class LU_CORE_API ILuEditorPlugIn : public ILuPlugIn
{
public:
    ILuEditorPlugIn();
    ~ILuEditorPlugIn() override;
    // Opens or activates the editor for the node under the host's MDI area; returns the editor's
    // window, null when none.
    virtual QWidget *OpenEditor(QWidget *parent, LuNode *node) = 0;
};

class LU_CORE_API ILuWorkspaceEditorPlugIn : public ILuEditorPlugIn
{
public:
    ILuWorkspaceEditorPlugIn();
    ~ILuWorkspaceEditorPlugIn() override;
    // Finds or creates the plug-in's docking pane, builds its editor for the workspace in it and
    // returns the pane's window.
    virtual QWidget *CreateEditorPane(LuNode *workspace) = 0;
};

class LU_CORE_API ILuEffectViewerPlugIn : public ILuPlugIn
{
public:
    ILuEffectViewerPlugIn();
    ~ILuEffectViewerPlugIn() override;
    // LU_REFRESH_FASTEST or LU_REFRESH_VSYNC.
    virtual void SetRefreshMode(int mode) = 0;
    // The current mode; 0 without a viewer window.
    virtual int GetRefreshMode() = 0;
    // Holds its place in the interface; never called.
    virtual void Reserved() = 0;
    // Creates the preview window for the effect as an MDI child of parent; returns its frame.
    virtual QWidget *CreateViewer(QWidget *parent, LuNode *effect) = 0;
    // The preview's frame window or null.
    virtual QWidget *GetViewerFrame() = 0;
};

class LU_CORE_API ILuImporterPlugIn : public ILuPlugIn
{
public:
    ILuImporterPlugIn();
    ~ILuImporterPlugIn() override;
    // Imports into the node; false makes the host report a failed import.
    virtual bool Import(LuNode *node) = 0;
};

class LU_CORE_API ILuExporterPlugIn : public ILuPlugIn
{
public:
    ILuExporterPlugIn();
    ~ILuExporterPlugIn() override;
    // Exports the node; false makes the host report a failed export.
    virtual bool Export(LuNode *node) = 0;
    // 0: listed under the tree's export commands; 1: under its save commands.
    virtual int GetExportType() = 0;
};

class LU_CORE_API ILuGeneratorPlugIn : public ILuPlugIn
{
public:
    ILuGeneratorPlugIn();
    ~ILuGeneratorPlugIn() override;
    // silent false: interactive, opens the generator's editor; silent true: regenerate from the
    // stored plug-in data.
    virtual bool Generate(LuNode *node, bool silent) = 0;
};

class LU_CORE_API ILuGeometryLoaderPlugIn : public ILuPlugIn
{
public:
    ILuGeometryLoaderPlugIn();
    ~ILuGeometryLoaderPlugIn() override;
    // Appends one description and one wildcard pattern per format.
    virtual void GetFileTypes(LuLinkedList<LuString<LuWChar>> *descriptions,
                              LuLinkedList<LuString<LuWChar>> *patterns) = 0;
    virtual bool CanLoadFile(const LuWChar *fileName) = 0;
    virtual bool LoadGeometry(const LuWChar *fileName, LuMeshModelContainer *models) = 0;
    // Why the file does not load, in words the user reads after "FAILED: " (no final full
    // stop); empty when it loads or the loader cannot tell. Empty here.
    virtual LuString<LuWChar> GetLoadError(const LuWChar *fileName);
};

class LU_CORE_API ILuTextureLoaderPlugIn : public ILuPlugIn
{
public:
    ILuTextureLoaderPlugIn();
    ~ILuTextureLoaderPlugIn() override;
    virtual void GetFileTypes(LuTextureType textureType,
                              LuLinkedList<LuString<LuWChar>> *descriptions,
                              LuLinkedList<LuString<LuWChar>> *patterns) = 0;
    virtual bool CanLoadFile(LuTextureType textureType, const LuWChar *fileName) = 0;
    // The host passes format 0: keep the file's own format.
    virtual bool LoadTexture(const LuWChar *fileName, LuTexture *texture,
                             LuPixelFormatType pixelFormat) = 0;
    // Why the file does not load as a texture of the type, in words the user reads after
    // "FAILED: " (no final full stop); empty when it loads or the loader cannot tell. Empty here.
    virtual LuString<LuWChar> GetLoadError(LuTextureType textureType, const LuWChar *fileName);
};

// Declared for completeness of the contract; no plug-in implements it and nothing calls it.
class LU_CORE_API ILuGeometryProcessorPlugIn : public ILuPlugIn
{
public:
    ILuGeometryProcessorPlugIn();
    ~ILuGeometryProcessorPlugIn() override;
    virtual bool ProcessGeometry(LuNode *node) = 0;
};

// The five entry points of a plug-in library, exported unmangled and looked up by these names.
// LuGetPlugIn leaves *plugIn untouched for an unknown index, so callers set it to null first.
typedef bool (*LuInitPlugInDLLProc)();
typedef int (*LuGetNumPlugInsProc)();
typedef void (*LuGetPlugInProc)(int index, ILuPlugIn **plugIn);
typedef void (*LuFreePlugInProc)(ILuPlugIn *plugIn);
typedef void (*LuUninitializePlugInDLLProc)();

#define LU_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
