/*
 * Registers the scalar editor for LuFloatVariable nodes through the base constructor, and builds a
 * module on the plug-in's host for each node opened.
 */
#include "CLuScalarEditorPlugIn.h"

#include "LuEditorPlugInIDs.h"

CLuScalarEditorPlugIn::CLuScalarEditorPlugIn()
    : LuDockPaneEditorPlugIn(LU_PLUGIN_ID_SCALAR_EDITOR, {u"LuFloatVariable"}, u"Scalar Editor",
                             true, u"LuScalarEditor", true)
{}

CLuScalarEditorPlugIn::~CLuScalarEditorPlugIn() = default;

LuEditorModule *CLuScalarEditorPlugIn::CreateModule(LuNode *node)
{
    return CLuScalarEditorModule::MakeFor(&host, node);
}
