/*
 * Turns an open command on a workspace node into an editor window: it settles on an editor
 * plug-in, then hands node and plug-in to the application, which does the opening. The choice per
 * node type is read and stored through the workspace properties. The texture preview goes its own
 * way: it looks for one particular plug-in and leaves the stored choice alone.
 */
#include "LuWorkspaceOpenEditor.h"

#include "ILuApplication.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuVariable.h"
#include "LuWorkspaceMenus.h"
#include "LuWorkspaceProperties.h"

#include <cstring>

namespace {

bool SameID(const LuPlugInID &a, const LuPlugInID &b)
{
    return std::memcmp(&a, &b, sizeof(LuPlugInID)) == 0;
}

bool IsPredefined(LuNode *node)
{
    // The kind test has to come first, since the cast itself checks nothing.
    return node->IsKindOf(u"LuVariable") && static_cast<LuVariable *>(node)->IsPredefinedVariable();
}

} // namespace

QWidget *LuOpenNodeEditor(LuNode *node, unsigned command)
{
    ILuApplication *app = getLuApp();
    if (!app || !node)
        return nullptr;
    if (IsPredefined(node)) {
        // Its value comes from the previews at each frame; the status bar says so, as it says
        // why other nodes open no editor.
        app->SetStatusText((u"No editor: " + std::u16string(node->GetName().GetBuffer()) +
                            u" is a predefined variable; the previews set its value.")
                               .c_str());
        return nullptr;
    }
    ILuEditorPlugIn *chosen = nullptr;
    if (command == LuMenuID::kOpenPreferred) {
        // The result can be ignored: on failure chosen stays null, and the host is asked to open
        // the node without a particular editor.
        FindPreferredEditor(node, &chosen);
    } else {
        LuLinkedList<ILuPlugIn *> editors = app->GetEditorsForNode(node);
        unsigned index = command - LuMenuID::kEditWithFirst;
        // The subtraction is unsigned, so a command below the first one wraps to a huge index and
        // fails this bound. Command 5456 gives index 2, the third editor in the list. With a
        // single editor listed, chosen stays null and nothing is remembered.
        if (editors.GetCount() > 1 && index < static_cast<unsigned>(editors.GetCount())) {
            LuLinkedList<ILuPlugIn *>::iterator it = editors.Begin();
            for (unsigned i = 0; i < index; ++i)
                ++it;
            chosen = static_cast<ILuEditorPlugIn *>(*it);
            const LuPlugInID &id = chosen->GetPlugInInfo()->plugInID;
            // The viewers for one look are never the type's editor.
            if (!SameID(id, LU_PLUGIN_ID_TEXTURE_VIEWER) &&
                !SameID(id, LU_PLUGIN_ID_EXTERNAL_FILE_EDITOR))
                SetPreferredEditor(node, id);
        }
    }
    return app->OpenEditor(node, chosen);
}

QWidget *LuOpenTexturePreview(LuNode *node)
{
    ILuApplication *app = getLuApp();
    if (!app || !node || node->IsKindOf(u"LuRenderableTexture"))
        return nullptr;
    LuLinkedList<ILuPlugIn *> editors = app->GetEditorsForNode(node);
    for (LuLinkedList<ILuPlugIn *>::iterator it = editors.Begin(); it != editors.End(); ++it)
        if (SameID((*it)->GetPlugInInfo()->plugInID, LU_PLUGIN_ID_EXTERNAL_FILE_EDITOR))
            return app->OpenEditor(node, static_cast<ILuEditorPlugIn *>(*it));
    return nullptr;
}
