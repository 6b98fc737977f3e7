#include "CLuScalarEditorPlugIn.h"

#include "CLuScalarEditorWindow.h"
#include "LuEditorPlugInIDs.h"

CLuScalarEditorModule::CLuScalarEditorModule(LuEditorModuleHost *plugIn, LuNode *node)
    : LuEditorModule(plugIn, node)
{}

bool CLuScalarEditorModule::CreateEditorWindow(QWidget *, LuNode *node)
{
    auto *editor = new CLuScalarEditorWindow(this, dynamic_cast<LuFloatVariable *>(node));
    SetWindow(editor);
    return editor->Create();
}

CLuScalarEditorPlugIn::CLuScalarEditorPlugIn()
    : LuDockPaneEditorPlugIn(LU_PLUGIN_ID_SCALAR_EDITOR, {u"LuFloatVariable"}, u"Scalar Editor",
                             true, u"LuScalarEditor", true)
{}

CLuScalarEditorPlugIn::~CLuScalarEditorPlugIn() = default;

LuEditorModule *CLuScalarEditorPlugIn::CreateModule(LuNode *node)
{
    if (!dynamic_cast<LuFloatVariable *>(node))
        return nullptr;
    return new CLuScalarEditorModule(&host, node);
}
