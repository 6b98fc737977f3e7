/*
 * Connects the generator to the editor: requests and broadcasts come in here and are passed to one
 * module per texture, which the host keeps registered. Generate finds or makes that module and
 * then lets it open its window or regenerate the texture. The list of open editors is kept in the
 * registry under the textures' name chains, written when the state is saved and read when a
 * workspace is loaded. Removing or renaming a node updates these entries, since the name is their
 * only link to a texture.
 */
#include "LuTextureGeneratorPlugIn.h"

#include "ILuApplication.h"
#include "ILuTextureGeneratorWindow.h"
#include "LuEditorPlugIn.h"
#include "LuEditorSettings.h"
#include "LuEffectWorkspace.h"
#include "LuGotoShaderLineData.h"
#include "LuMessageType.h"
#include "LuRegistryBranch.h"
#include "LuTextureGeneratorIDs.h"
#include "LuTextureGeneratorModule.h"
#include "LuTextureVariable.h"

#include <new>
#include <string>
#include <vector>

namespace {

// Used both for the descriptor and for the check in Generate, so the types offered and the types
// accepted stay the same.
const LuWChar *const kTextureTypes[] = {u"Lu2DTextureVariable", u"Lu3DTextureVariable",
                                        u"LuCubemapVariable"};

// Sends under the plug-in's own id, which its modules recognise and answer without acting on the
// message.
void Announce(int message, LuNode *node)
{
    if (ILuApplication *app = getLuApp())
        app->Broadcast(message, reinterpret_cast<intptr_t>(node), 0,
                       &LU_PLUGIN_ID_TEXTURE_GENERATOR);
}

} // namespace

LuTextureGeneratorPlugIn::LuTextureGeneratorPlugIn()
    : host(LU_PLUGIN_ID_TEXTURE_GENERATOR, false)
    , windowFactory(LuCreateTextureGeneratorWindow)
{
    LuEditorSetDescriptor(&info, LU_PLUGIN_TYPE_GENERATOR, LU_PLUGIN_ID_TEXTURE_GENERATOR,
                          {kTextureTypes[0], kTextureTypes[1], kTextureTypes[2]},
                          LU_TEXTURE_GENERATOR_NAME);
}

LuTextureGeneratorPlugIn::~LuTextureGeneratorPlugIn() = default;

bool LuTextureGeneratorPlugIn::Initialize()
{
    host.Init();
    return true;
}

void LuTextureGeneratorPlugIn::Uninitialize()
{
    // Editors are closed while the host is still initialized, since their modules are registered
    // with it.
    host.CloseAllEditors();
    host.Uninitialize();
}

ILuTextureGeneratorWindow *LuTextureGeneratorPlugIn::MakeWindow(LuTextureGeneratorModule *module,
                                                                QWidget *parent)
{
    return windowFactory ? windowFactory(module, parent) : nullptr;
}

int LuTextureGeneratorPlugIn::MessageHandler(int message, intptr_t param1, intptr_t param2,
                                             const LuPlugInID *sender)
{
    // The host goes first, so the plug-in's registry work sees the state after the modules have
    // dealt with the message.
    host.Dispatch(message, param1, param2, sender);
    switch (message) {
    case LU_MSG_NODE_REMOVED:
        PurgeEditorEntries();
        break;
    case LU_MSG_NODE_RENAMED:
        RenameEditorEntries(reinterpret_cast<LuNode *>(param1),
                            reinterpret_cast<const LuString<LuWChar> *>(param2));
        break;
    case LU_MSG_WORKSPACE_LOADED:
        RestoreOpenEditorList();
        break;
    case LU_MSG_CLOSE_EDITORS:
        CloseAllEditors();
        break;
    case LU_MSG_SAVE_STATE:
        SaveOpenEditorList();
        break;
    case LU_MSG_GOTO_SHADER_LINE:
        OnGotoLine(reinterpret_cast<const LuGotoShaderLineData *>(param1));
        break;
    default:
        break;
    }
    return 0;
}

bool LuTextureGeneratorPlugIn::Generate(LuNode *node, bool silent)
{
    if (!node)
        return false;
    bool handled = false;
    // The type name must match exactly, so a node of some other texture type is turned down even
    // if it derives from LuTextureVariable.
    for (const LuWChar *type : kTextureTypes)
        handled = handled || node->GetType() == type;
    auto *texture = dynamic_cast<LuTextureVariable *>(node);
    if (!handled || !texture)
        return false;
    // A texture that has a file is never regenerated behind the user's back.
    if (silent && texture->GetFileName().GetLength() != 0)
        return false;
    // One module serves a texture for both kinds of call: a module left by a silent regeneration
    // is found again here and opens its window later.
    auto *module = static_cast<LuTextureGeneratorModule *>(host.FindModule(node));
    if (!module) {
        module = new (std::nothrow) LuTextureGeneratorModule(this, texture);
        if (!module)
            return false;
        if (!silent) {
            ILuApplication *app = getLuApp();
            // The window is opened before the module is registered, so a failure needs only the
            // delete and no removal from the host.
            if (!module->OpenEditorWindow(app ? app->GetMainWindow() : nullptr)) {
                // Kept without a window, the module would stand for an editor nobody can see.
                delete module;
                return false;
            }
        }
        host.RegisterModule(module);
    }
    // For a module made just now with a window, this only activates it. A silent call generates
    // from the stored data, even if an open window shows other settings.
    return module->RegenerateFromPlugInData(silent);
}

bool LuTextureGeneratorPlugIn::SaveOpenEditorList()
{
    if (!LuEditorRegistry() || !LuEditorLocalPlugInBranch())
        return false;
    LuRegistryBranch *section =
        LuEditorEnsureSection(LU_TEXTURE_GENERATOR_SECTION, &LU_PLUGIN_ID_TEXTURE_GENERATOR);
    LuRegistryBranch *open =
        LuFindOrAddRegistryBranch(section, LU_TEXTURE_GENERATOR_OPEN_EDITORS,
                                  LU_REGISTRY_ADD_ANNOUNCED, &LU_PLUGIN_ID_TEXTURE_GENERATOR);
    if (!open)
        return false;
    // The list is rebuilt from nothing, so editors closed since the last save drop out of it.
    open->DeleteAllChildren();
    Announce(LU_MSG_NODE_UPDATED, open);
    LuModuleManager &modules = host.GetModules();
    for (LuModuleManager::iterator it = modules.BeginModule(); it != modules.EndModule(); ++it) {
        auto *module = static_cast<LuTextureGeneratorModule *>(*it);
        ILuTextureGeneratorWindow *window = module->GetGeneratorWindow();
        // Modules from silent regenerations have no window and must not be listed, or the next
        // load would open editors the user never had.
        if (!window || !module->GetTexture())
            continue;
        window->SaveWindowPlacement();
        LuRegistryBranch *entry = new (std::nothrow) LuRegistryBranch;
        if (!entry)
            continue;
        // The full name chain is stored because RestoreOpenEditorList looks the texture up in the
        // workspace by it.
        entry->SetName(module->GetTexture()->GetNameChain().GetBuffer());
        // A refused entry has no parent to own it and is deleted here.
        if (!open->AddChild(entry)) {
            delete entry;
            continue;
        }
        Announce(LU_MSG_NODE_ADDED, entry);
    }
    return true;
}

bool LuTextureGeneratorPlugIn::RestoreOpenEditorList()
{
    ILuApplication *app = getLuApp();
    LuRegistryBranch *section = LuEditorFindSection(LU_TEXTURE_GENERATOR_SECTION);
    LuEffectWorkspace *workspace = app ? app->GetWorkspace() : nullptr;
    if (!LuEditorRegistry() || !section || !workspace)
        return false;
    bool deleted = false;
    // Names are taken first: reopening a window writes the settings.
    std::vector<std::u16string> open;
    if (LuRegistryBranch *editors =
            LuFindRegistryBranch(section, LU_TEXTURE_GENERATOR_OPEN_EDITORS)) {
        for (LuNode *entry : editors->GetChildListByType(u"LuRegistryBranch"))
            open.push_back(LuStdString(entry->GetName()));
        for (const std::u16string &chain : open) {
            // Looked up again by name on each pass, because opening an earlier editor may have
            // changed the entries.
            LuNode *entry = editors->GetFirstChildNamed(chain.c_str());
            LuNode *node = workspace->GetDescendant(chain.c_str(), true);
            // An entry whose window fails to open stays in the list; only one whose texture is
            // gone from the workspace is deleted.
            if (node) {
                Generate(node, false);
            } else if (entry) {
                editors->DeleteChild(entry);
                deleted = true;
            }
        }
    }
    if (LuRegistryBranch *placements =
            LuFindRegistryBranch(section, LU_TEXTURE_GENERATOR_PLACEMENTS)) {
        for (LuNode *entry : placements->GetChildListByType(u"LuRegistryBranch")) {
            // A texture whose editor is closed keeps its placement, so the entry goes only when
            // the workspace has no such node.
            if (!workspace->GetDescendant(entry->GetName().GetBuffer(), true)) {
                placements->DeleteChild(entry);
                deleted = true;
            }
        }
    }
    // One announcement covers all deletions from both lists.
    if (deleted)
        Announce(LU_MSG_NODE_UPDATED, section);
    return true;
}

bool LuTextureGeneratorPlugIn::PurgeEditorEntries()
{
    return LuEditorPurgeEntries(
        LU_TEXTURE_GENERATOR_SECTION,
        {LU_TEXTURE_GENERATOR_OPEN_EDITORS, LU_TEXTURE_GENERATOR_PLACEMENTS},
        &LU_PLUGIN_ID_TEXTURE_GENERATOR);
}

bool LuTextureGeneratorPlugIn::RenameEditorEntries(LuNode *node, const LuString<LuWChar> *oldName)
{
    // Both lists are matched by name. An entry left under the old name would find no node at the
    // next load and be deleted.
    return LuEditorRenameEntries(
        LU_TEXTURE_GENERATOR_SECTION,
        {LU_TEXTURE_GENERATOR_PLACEMENTS, LU_TEXTURE_GENERATOR_OPEN_EDITORS}, node, oldName);
}

void LuTextureGeneratorPlugIn::OnGotoLine(const LuGotoShaderLineData *record)
{
    if (!record || !dynamic_cast<LuTextureVariable *>(record->node))
        return;
    auto *module = static_cast<LuTextureGeneratorModule *>(host.FindModule(record->node));
    // Only a window that is already open is led to the line; the message does not open one.
    if (module && module->GetTexture() == record->node)
        if (ILuTextureGeneratorWindow *window = module->GetGeneratorWindow())
            window->HighlightErrorLine(record);
}
