// The commands of the workspace tree: what each context-menu and Edit command does to the
// workspace, with its undo record and broadcasts, and the tree's keyboard. The handlers act on
// the tree model's selection and read target names back from the context menu, so they run
// without a window; the tree control only routes commands and keys here.
#pragma once

#include <functional>
#include <string>

class CLuWorkspaceEditorMenu;
class LuNode;
class LuWorkspaceTreeModel;

// What a key of the tree does.
enum LuTreeKeyAction {
    LU_KEY_DEFAULT,         // the view's own handling
    LU_KEY_EDIT,            // toggle the caret item, then open its editor
    LU_KEY_MOVE_UP,         // reorder the caret node above its previous sibling
    LU_KEY_MOVE_DOWN,       // reorder below its next sibling
    LU_KEY_SELECT_PREVIOUS, // select the previous sibling item
    LU_KEY_SELECT_NEXT,     // select the next sibling item
    LU_KEY_COPY,
    LU_KEY_EXPAND_SELECTED,
    LU_KEY_CONTEXT_MENU,
    LU_KEY_UPDATE_ALL,
    LU_KEY_PASTE,
    LU_KEY_CUT,
    LU_KEY_RENAME,
    LU_KEY_ACTIVATE_EFFECT,
    LU_KEY_DELETE,
};

// Qt key codes; ctrl is whether Control is held; selected the number of selected items.
LuTreeKeyAction LuTreeKeyActionFor(int key, bool ctrl, int selected, int viewMode);

class LuWorkspaceCommands
{
public:
    LuWorkspaceCommands(LuWorkspaceTreeModel *tree, CLuWorkspaceEditorMenu *menu);

    // Runs a command; false when the id is not one of the tree's commands.
    bool OnCommand(unsigned id);
    // Runs a key's action; false when the view's own handling should follow.
    bool OnKey(LuTreeKeyAction action);

    // Shows a message with an OK button (the tree's window in the program, a recorder in tests).
    std::function<void(const char16_t *)> messageBox;
    // Opens the node's editor (Enter and the edit command).
    std::function<void(LuNode *, unsigned)> openEditor;
    // Renames through the label editor; prints shaders.
    std::function<void()> rename;
    std::function<void(LuNode *)> printShaders;

private:
    LuNode *Single() const;
    void Send(int message, LuNode *node) const;
    // The add step: names, inserts and records a new node; false when refused (node deleted).
    // keep runs right after the template has filled the node, before anyone hears of it, and
    // puts back what the command itself gave the node.
    bool AddNode(LuNode *owner, LuNode *node, bool updateOwner,
                 const std::function<bool()> &insert = nullptr,
                 const std::function<void()> &keep = nullptr);
    // The target name the chosen menu item carries, else the fallback.
    std::u16string TargetName(unsigned id, const char16_t *fallback) const;
    void AddPassReference(unsigned id);
    void AddShader(unsigned id);
    void AddObjectReference(unsigned id);
    void AddMediaFile(unsigned id);
    void AddListedVariable(unsigned id);
    void SetSemantic(unsigned id);
    void SelectAll();
    void AddEffectGroup(unsigned id);
    void AddEffect(unsigned id);
    void Activate(LuNode *effect);
    void AddVariable(unsigned id);
    void Toggle(LuNode *node);
    void PlugIn(unsigned id);
    void UpdateAll();

    LuWorkspaceTreeModel *tree;
    CLuWorkspaceEditorMenu *menu;
};
