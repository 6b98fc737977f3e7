/*
 * Links the host's plug-in interface to one editor window. Broadcasts arrive in MessageHandler,
 * which settles the plug-in's own messages and the restoring of the pane itself and passes the
 * rest to the window. CreateEditorPane makes that window, and until it has run other messages
 * return 0. The window is held by a QPointer, which turns null when Qt destroys the window
 * elsewhere.
 */
#include "CLuArtistEditorPlugIn.h"

#include "ILuApplication.h"
#include "LuMessageType.h"
#include "LuStr.h"

#include <QApplication>
#include <cstring>

namespace {

// Compares all bytes of the id; a null sender counts as foreign.
bool IsOwnID(const LuPlugInID *sender)
{
    return sender && std::memcmp(sender, &LU_PLUGIN_ID_ARTIST_EDITOR,
                                 sizeof(LU_PLUGIN_ID_ARTIST_EDITOR)) == 0;
}

} // namespace

CLuArtistEditorPlugIn::CLuArtistEditorPlugIn()
{
    info.plugInType = LU_PLUGIN_TYPE_WORKSPACE_EDITOR;
    info.plugInID = LU_PLUGIN_ID_ARTIST_EDITOR;
    info.nodeTypes[0] = u"LuEffectWorkspace";
    info.numNodeTypes = 1;
    info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    info.api[0] = 0;
    LuStrCopyW(info.name, u"ArtistEditor ArtistEditor", LU_PLUGIN_MAX_TEXT);
}

CLuArtistEditorPlugIn::~CLuArtistEditorPlugIn()
{
    delete window.data();
}

bool CLuArtistEditorPlugIn::Initialize()
{
    return true;
}

void CLuArtistEditorPlugIn::Uninitialize()
{}

int CLuArtistEditorPlugIn::MessageHandler(int message, intptr_t param1, intptr_t param2,
                                          const LuPlugInID *sender)
{
    if (IsOwnID(sender)) {
        // The panels' edits come back here: they change the workspace.
        if (message == LU_MSG_NODE_VALUE_CHANGED)
            if (ILuApplication *app = getLuApp())
                app->SetModified(true);
        // Own broadcasts stop here, so a panel's edit does not come back to reload the panels.
        return 0;
    }
    // Tested before the window check, since a pane is restored just when there may be no window.
    if (message == LU_MSG_RESTORE_PANE && param1 == CLuArtistEditorWnd::kPaneID) {
        ILuApplication *app = getLuApp();
        CreateEditorPane(app ? reinterpret_cast<LuNode *>(app->GetWorkspace()) : nullptr);
        return 1;
    }
    if (!window)
        return 0;
    return window->MessageHandler(message, param1, param2, sender);
}

QWidget *CLuArtistEditorPlugIn::OpenEditor(QWidget *, LuNode *)
{
    if (window)
        return window.data();
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    return nullptr;
}

QWidget *CLuArtistEditorPlugIn::CreateEditorPane(LuNode *)
{
    ILuApplication *app = getLuApp();
    if (!app)
        return nullptr;
    QWidget *host = app->FindPane(CLuArtistEditorWnd::kPaneID);
    if (!host)
        host = app->CreatePane(CLuArtistEditorWnd::kPaneID, u"Artist Editor", 2, nullptr);
    if (!host)
        return nullptr;
    // A window left from an earlier pane goes first: the pane shows one.
    delete window.data();
    // The old window's destructor unregisters the pane's host, so it has to run before
    // AttachToPane registers that host again.
    window = new CLuArtistEditorWnd(LU_PLUGIN_ID_ARTIST_EDITOR);
    if (!window->AttachToPane(host)) {
        delete window.data();
        return nullptr;
    }
    return host;
}
