/*
 * Describes the plug-in to the host and routes its messages. A request to restore this plug-in's
 * pane goes through CreateEditorPane, which finds or makes the host and lets the window object
 * fill it; other messages go to the window object, which passes them on to the tree model.
 */
#include "CLuWorkspacePlugIn.h"

#include "CLuWorkspaceEditorPropertiesDlg.h"
#include "ILuApplication.h"
#include "LuBuiltInPlugInIDs.h"

#include <QApplication>

namespace {

// Copies at most LU_PLUGIN_MAX_TEXT - 1 characters and then ends the text, so a longer one is cut
// and an empty one gives just the terminator.
void CopyText(LuWChar *to, const LuWChar *from)
{
    int i = 0;
    for (; from[i] && i < LU_PLUGIN_MAX_TEXT - 1; ++i)
        to[i] = from[i];
    to[i] = 0;
}

} // namespace

CLuWorkspacePlugIn::CLuWorkspacePlugIn()
{
    info.plugInType = LU_PLUGIN_TYPE_WORKSPACE_EDITOR;
    info.plugInID = LU_PLUGIN_ID_WORKSPACE;
    info.nodeTypes[0] = u"LuEffectWorkspace";
    info.numNodeTypes = 1;
    info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    CopyText(info.api, u"");
    CopyText(info.name, u"Workspace Editor");
}

CLuWorkspacePlugIn::~CLuWorkspacePlugIn() = default;

bool CLuWorkspacePlugIn::Initialize()
{
    return true;
}

void CLuWorkspacePlugIn::Uninitialize()
{}

LuPlugInInfo *CLuWorkspacePlugIn::GetPlugInInfo()
{
    return &info;
}

int CLuWorkspacePlugIn::MessageHandler(int message, intptr_t param1, intptr_t param2,
                                       const LuPlugInID *sender)
{
    // Both the message and the pane ID must match; a restore for another pane falls through to the
    // window. The answer is 1 even when no pane could be made.
    if (message == LU_MSG_RESTORE_PANE && param1 == CLuWorkspaceEditorWnd::kPaneID) {
        ILuApplication *app = getLuApp();
        CreateEditorPane(app ? reinterpret_cast<LuNode *>(app->GetWorkspace()) : nullptr);
        return 1;
    }
    return window.OnNodeEvent(message, param1, param2, sender);
}

bool CLuWorkspacePlugIn::HasPropertyDlg()
{
    return true;
}

QWidget *CLuWorkspacePlugIn::AddPropertyDlg(QWidget *parent)
{
    return new CLuWorkspaceEditorPropertiesDlg(this, parent);
}

QWidget *CLuWorkspacePlugIn::OpenEditor(QWidget *, LuNode *)
{
    if (QWidget *pane = window.Widget())
        return pane;
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    return nullptr;
}

// An existing host is reused and only its content replaced. The result is the host, whereas
// OpenEditor returns the widget inside it.
QWidget *CLuWorkspacePlugIn::CreateEditorPane(LuNode *)
{
    ILuApplication *app = getLuApp();
    if (!app)
        return nullptr;
    QWidget *host = app->FindPane(CLuWorkspaceEditorWnd::kPaneID);
    if (!host)
        host = app->CreatePane(CLuWorkspaceEditorWnd::kPaneID, u"Workspace", 1, nullptr);
    if (!host || !window.Create(host))
        return nullptr;
    return host;
}
