/*
 * Keeps unowned pointers to module, owner and node, and hands a still attached module back once.
 */
#include "LuEditorWindowLink.h"

#include "LuEditorModule.h"
#include "LuEditorModuleHost.h"
#include "LuNode.h"

LuEditorWindowLink::LuEditorWindowLink(LuEditorModule *editorModule, LuNode *editedNode)
    : module(editorModule)
    , owner(editorModule ? editorModule->GetOwner() : nullptr)
    , node(editedNode)
{}

void LuEditorWindowLink::ReleaseModule()
{
    // Cleared before the owner is called, so that a call coming back during the release finds null
    // and does nothing.
    LuEditorModule *releasing = module;
    module = nullptr;
    if (releasing && owner)
        owner->ReleaseModule(releasing);
}

bool LuEditorWindowLink::IsEditedNodeOrAncestor(const LuNode *candidate) const
{
    if (!candidate)
        return false;
    for (const LuNode *walk = node; walk; walk = walk->GetParent())
        if (walk == candidate)
            return true;
    return false;
}
