/*
 * Ties the state editor's windows to the host for one node type. Opening a node goes through the
 * base class, which gets new modules from CreateModule; an editor that was already open is then
 * moved to the node. A save state message instead walks the open modules, stores each window's
 * placement and rewrites the list of shown containers.
 */
#include "CLuStateEditorPlugIn.h"

#include "CLuStateEditorModule.h"
#include "CLuStateEditorTabCtrl.h"
#include "CLuStateEditorWnd.h"
#include "ILuApplication.h"
#include "LuEditorSettings.h"
#include "LuMessageType.h"
#include "LuNode.h"
#include "LuRegistryBranch.h"
#include "LuStr.h"

namespace {

void Announce(int message, LuNode *node)
{
    if (ILuApplication *app = getLuApp())
        app->Broadcast(message, reinterpret_cast<intptr_t>(node), 0, nullptr);
}

} // namespace

const LuWChar *CLuStateEditorPlugIn::SectionOf(const LuWChar *type)
{
    // Any type other than LuTextureObject falls through to the render state section.
    if (LuStrCmpW(type, u"LuTextureObject", -1) == 0)
        return u"LuTextureObjectEditor";
    return u"LuRenderStateBlockEditor";
}

CLuStateEditorPlugIn::CLuStateEditorPlugIn(const LuWChar *type, const LuPlugInID &id)
    : LuFloatingEditorPlugIn(id, {type}, u"State Editor", SectionOf(type))
    , nodeType(type)
{}

CLuStateEditorPlugIn::~CLuStateEditorPlugIn() = default;

LuEditorModule *CLuStateEditorPlugIn::CreateModule(LuNode *node)
{
    return new CLuStateEditorModule(&host, node, GetSection());
}

QWidget *CLuStateEditorPlugIn::OpenEditor(QWidget *parent, LuNode *node)
{
    // Looked up before the base call, which may create the module: only an editor that existed
    // before needs SelectNode, as a new window has built its tabs for the node in Create.
    CLuStateEditorModule *open = static_cast<CLuStateEditorModule *>(host.FindModule(node));
    QWidget *window = LuFloatingEditorPlugIn::OpenEditor(parent, node);
    // An editor that was open already shows the node's pass and container.
    if (open && window)
        if (CLuStateEditorWnd *editor = open->GetStateWindow())
            editor->SelectNode(node);
    return window;
}

void CLuStateEditorPlugIn::HandleOwnMessage(int message, intptr_t param1, intptr_t param2)
{
    if (message == LU_MSG_SAVE_STATE)
        SaveOpenEditorList();
    else
        LuFloatingEditorPlugIn::HandleOwnMessage(message, param1, param2);
}

bool CLuStateEditorPlugIn::SaveOpenEditorList()
{
    LuRegistryBranch *repository =
        LuFindOrAddRegistryBranch(LuEditorEnsureSection(GetSection(), nullptr),
                                  u"EditNodeRepository", LU_REGISTRY_ADD_ANNOUNCED);
    if (!repository)
        return false;
    // The old entries go first, so that an editor closed since the last save doesn't stay listed.
    repository->DeleteAllChildren();
    Announce(LU_MSG_NODE_UPDATED, repository);
    LuModuleManager &modules = host.GetModules();
    for (LuModuleManager::iterator it = modules.BeginModule(); it != modules.EndModule(); ++it) {
        CLuStateEditorWnd *window = static_cast<CLuStateEditorModule *>(*it)->GetStateWindow();
        // A closing window has stored its placement in BeginClose already.
        if (!window || window->IsClosing())
            continue;
        // Stored before the container is tested, so a window that shows no container keeps its
        // place but gets no entry.
        window->SavePlacement();
        LuNode *container = window->TabCtrl() ? window->TabCtrl()->GetShownContainer() : nullptr;
        if (!container)
            continue;
        LuRegistryBranch *entry = new LuRegistryBranch;
        entry->SetName(container->GetNameChain().GetBuffer());
        // A refused entry still belongs to this method; the entries added before it stay in the
        // list.
        if (!repository->AddChild(entry)) {
            delete entry;
            return false;
        }
        Announce(LU_MSG_NODE_ADDED, entry);
    }
    return true;
}
