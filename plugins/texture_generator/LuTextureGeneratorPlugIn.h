// The procedural texture generator (plug-in type 8, "Procedural Texture Generator"): it fills
// 2D, volume and cube-map texture variables from an HLSL texture function.
//
// From the tree's generator menu the host calls Generate (texture, false) and the generator
// window opens for the texture; the user writes the function, picks format, size and mip maps
// and generates. The settings are kept in the texture's generator data (LuTextureGeneratorData)
// and the texture has no file: after a workspace is loaded the core calls Generate (texture,
// true) and the texture is made again silently from its settings.
//
// The workspace's settings keep, in the section "LuTextureGenerator", the generator windows open
// when it was saved ("EditNodeRepository", reopened when it is loaded) and each texture's window
// placement ("NodeRepository"), both keyed by the texture's name chain.
#pragma once

#include "ILuPlugIn.h"
#include "LuEditorModuleHost.h"

#include <functional>

class ILuTextureGeneratorWindow;
class LuTextureGeneratorModule;
class LuTextureVariable;
struct LuGotoShaderLineData;

class LuTextureGeneratorPlugIn : public ILuGeneratorPlugIn
{
public:
    // Makes the window of a module under parent; null when none could be made.
    typedef std::function<ILuTextureGeneratorWindow *(LuTextureGeneratorModule *, QWidget *)>
        WindowFactory;

    LuTextureGeneratorPlugIn();
    ~LuTextureGeneratorPlugIn() override;

    bool Initialize() override;
    // Closes every window and deletes every module.
    void Uninitialize() override;
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    // Every module first, then the plug-in's own codes: node removed (3) purges and node renamed
    // (5) renames the settings entries, workspace loaded (33) reopens the recorded windows,
    // close editors (36) closes them, save state (40) records the open ones, go to shader line
    // (61) shows the line in the texture's window. Returns 0.
    int MessageHandler(int message, intptr_t param1, intptr_t param2,
                       const LuPlugInID *sender) override;
    // The generator entry: a texture variable of one of the three classes (exactly; a
    // renderable texture is refused). silent false opens (or activates) the texture's window;
    // silent true regenerates a texture without a file from its stored settings.
    bool Generate(LuNode *node, bool silent) override;

    LuEditorModuleHost &Modules() { return host; }
    // The program's windows are LuTextureGeneratorWindow; tests put in their own.
    void SetWindowFactory(WindowFactory factory) { windowFactory = std::move(factory); }
    ILuTextureGeneratorWindow *MakeWindow(LuTextureGeneratorModule *module, QWidget *parent);

    // --- the settings records ---
    bool SaveOpenEditorList();
    bool RestoreOpenEditorList();
    bool PurgeEditorEntries();
    bool RenameEditorEntries(LuNode *node, const LuString<LuWChar> *oldName);
    void OnGotoLine(const LuGotoShaderLineData *record);
    void CloseAllEditors() { host.CloseAllEditors(); }

private:
    // The descriptor: the first data member, as the host expects of plug-in objects.
    LuPlugInInfo info;
    LuEditorModuleHost host;
    WindowFactory windowFactory;
};

// The program's window factory (LuTextureGeneratorWindow).
ILuTextureGeneratorWindow *LuCreateTextureGeneratorWindow(LuTextureGeneratorModule *module,
                                                          QWidget *parent);
