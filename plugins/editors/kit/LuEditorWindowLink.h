// The window's side of the bond between an editor window and its module: the module (until it
// lets go), the plug-in that owns both, and the edited node. Every editor window holds one.
#pragma once

class LuEditorModule;
class LuEditorModuleHost;
class LuNode;

class LuEditorWindowLink
{
public:
    // module may be null (a window made without one); the owner is taken from it.
    LuEditorWindowLink(LuEditorModule *module, LuNode *node);

    LuEditorModule *GetModule() const { return module; }
    // The plug-in's module host; kept after the module let go, for the window's broadcasts.
    LuEditorModuleHost *GetOwner() const { return owner; }
    // The edited node; not owned.
    LuNode *GetNode() const { return node; }

    // The module lets go (its CloseWindow): the window's destruction releases nothing.
    void DetachModule() { module = nullptr; }
    // The window is being destroyed. A module still attached (the user closed the editor, so
    // no CloseWindow ran) goes back to the plug-in, which deletes it. Runs once; later calls
    // do nothing.
    void ReleaseModule();
    // True when node is the edited node or one of its ancestors (walking up from the edited
    // node); false for null.
    bool IsEditedNodeOrAncestor(const LuNode *candidate) const;

private:
    LuEditorModule *module;
    LuEditorModuleHost *owner;
    LuNode *node;
};
