// Copy, cut and paste of workspace nodes. The copied nodes travel as clones inside one
// "LuClipboardNode" XML document (the workspace file's vocabulary) on the clipboard under the
// format "LuClipboardNode", together with the absolute folder of the workspace they came from,
// so that relative media paths can be re-based in the workspace they are pasted into. Pasting
// places them with the checks and the insertion of the node edits, or binds a single node to
// its target when the link rules allow it.
//
// The payload stays in memory from the clipboard to the parser and back. What is read from the
// clipboard comes from outside the program: it is parsed with no network access and without
// entities, every element must be a node class the host knows, and the folder it names is only
// ever used to re-base the relative media paths of the nodes it carries.
#pragma once

#include "LuString.h"

#include <functional>
#include <string>
#include <vector>

class LuNode;
class LuWorkspaceTreeModel;

// The clipboard format of copied nodes.
extern const char16_t *const kLuClipboardNodeFormat;

class LuWorkspaceClipboard
{
public:
    // Binds a pasted node to its target (a variable becoming a shader constant, a texture
    // bound to a texture object ...); true when it bound something, and the node is then not
    // inserted. The drop code provides it; without one nothing is bound.
    typedef std::function<bool(LuNode *node, LuNode *target)> NodeLinker;

    explicit LuWorkspaceClipboard(LuWorkspaceTreeModel *tree, NodeLinker linker = nullptr);

    // The Copy command: the selected top nodes, unless the first is the workspace.
    void CopySelectedNodes();
    // The Paste command: onto the last selected item in tree order; nothing in the Art view.
    void PasteSelectedNodes();

    // Puts clones of the nodes on the clipboard; data of other formats stay. Nothing without a
    // list or without the host's XML manager, or when the document cannot be made.
    void CopySelectionToClipboard(const std::vector<LuNode *> *nodes);
    // Appends to nodes clones of what the clipboard holds, with their media paths re-based;
    // the caller owns them (they have no parent and are not registered). True also when the
    // clipboard holds nothing in the format (nothing appended); false, with the reason and
    // nothing appended, when its data are not a readable clipboard document.
    bool ReadClipboardNodes(std::vector<LuNode *> *nodes, LuString<LuWChar> *reason);
    // The model and texture file names of the node's subtree that are relative are re-based
    // from sourceDirectory to the active workspace when the file exists there; a missing file
    // is looked for by name in the default model or texture folder (the user is told of a
    // substitution). sourceDirectory is used only when it is a plain absolute folder name.
    static void RebaseMediaPaths(LuNode *node, const LuWChar *sourceDirectory);
    // Pastes onto target: the nodes given (owned by this call: what is not inserted is
    // deleted), or, for null, what the clipboard holds. One undo entry, which also selects the
    // target again on undo and the pasted nodes on redo.
    void PasteFromClipboard(LuNode *target, std::vector<LuNode *> *nodes);

private:
    LuWorkspaceTreeModel *tree;
    NodeLinker linker;
};
