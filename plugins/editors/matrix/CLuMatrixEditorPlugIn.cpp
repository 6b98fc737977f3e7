/*
 * Creates a module only for nodes that are matrix variables, and closes an editor by parting
 * module and window before the window cancels.
 */
#include "CLuMatrixEditorPlugIn.h"

#include "CLuMatrixEditorWindow.h"
#include "LuEditorPlugInIDs.h"

#include <new>

void CLuMatrixEditorModule::CloseWindow()
{
    auto *editor = static_cast<CLuMatrixEditorWindow *>(GetWindow());
    // The pointer is fetched before ClearWindow and detached before the cancel, so the window
    // closes with its module already gone.
    ClearWindow();
    if (!editor)
        return;
    editor->DetachModule();
    editor->OnCloseRequest();
}

CLuMatrixEditorPlugIn::CLuMatrixEditorPlugIn()
    : LuDockPaneEditorPlugIn(LU_PLUGIN_ID_MATRIX_EDITOR, {u"LuMatrixVariable"}, u"Matrix Editor",
                             false, u"LuMatrixEditor", false)
{}

CLuMatrixEditorPlugIn::~CLuMatrixEditorPlugIn() = default;

LuEditorModule *CLuMatrixEditorPlugIn::CreateModule(LuNode *node)
{
    if (!dynamic_cast<LuMatrixVariable *>(node))
        return nullptr;
    return new (std::nothrow) CLuMatrixEditorModule(&host, node);
}
