/*
 * Copies nodes to the clipboard as an XML document and pastes them back into the tree. Copying
 * puts clones under a clipboard node together with the workspace folder; reading parses that
 * document, clones the children again and adjusts their media file names. Pasting then links or
 * inserts each node and wraps the changes in two selection records, one for undo and one for redo.
 * The node database stays locked while copies are made or read, and pasted nodes are registered
 * only after that.
 */
#include "LuWorkspaceClipboard.h"

#include "CLuWorkspaceSelectionUndoOp.h"
#include "ILuApplication.h"
#include "LuCalculateRelativePath.h"
#include "LuClipboardNode.h"
#include "LuGeneralPreferenceData.h"
#include "LuMediaRelocation.h"
#include "LuModelData.h"
#include "LuPath.h"
#include "LuTextureVariable.h"
#include "LuUiServices.h"
#include "LuUnicode.h"
#include "LuUtilWaitCursor.h"
#include "LuWorkspaceNodeEdits.h"
#include "LuWorkspaceTreeModel.h"
#include "TreeEditScope.h"

#include <algorithm>
#include <new>

const char16_t *const kLuClipboardNodeFormat = u"LuClipboardNode";

namespace {

// Paths are cut to what the path buffers of the media nodes hold.
const size_t kMaxPath = 2047;

const LuWChar *Text(const LuString<LuWChar> &text)
{
    return text.GetBuffer() ? text.GetBuffer() : u"";
}

void ShowPasteFailure(const LuString<LuWChar> &reason)
{
    LuString<LuWChar> text;
    text.Format(u"Workspace Editor: Node Paste operation failed for the following reason:\n\n%s",
                Text(reason));
    LuGetUiServices()->MessageBox(Text(text), u"Lumora", LU_MB_ICONINFORMATION);
}

// The clipboard document names the folder the nodes came from; it is only trusted as a plain
// absolute folder name of a sensible length, and only as the base of relative media names.
std::u16string UsableSourceFolder(const LuWChar *text)
{
    if (!text)
        return std::u16string();
    std::u16string folder = text;
    if (folder.empty() || folder.size() > kMaxPath || !LuPathIsAbsolute(folder))
        return std::u16string();
    // One control character rejects the whole folder. The empty result leaves relative media names
    // without a base, so they are looked for in the default folder.
    for (char16_t c : folder)
        if (c < 0x20 || c == 0x7F)
            return std::u16string();
    return LuPathAddSeparator(LuPathCanonicalize(folder));
}

std::u16string Cut(std::u16string text)
{
    if (text.size() > kMaxPath)
        text.resize(kMaxPath);
    return text;
}

// Tries the file's source location first, then its bare name in the default folder; if neither
// finds it, the node keeps the name it had. isModel selects the cast, so it must match the node's
// real type.
void RebaseOne(LuNode *node, bool isModel, const std::u16string &sourceFolder)
{
    std::u16string name = Text(isModel ? static_cast<LuModelData *>(node)->GetFileName()
                                       : static_cast<LuTextureVariable *>(node)->GetFileName());
    if (name.empty())
        return;
    auto set = [node, isModel](const LuWChar *fileName) {
        if (isModel)
            static_cast<LuModelData *>(node)->SetFileName(fileName, true);
        else
            static_cast<LuTextureVariable *>(node)->SetFileName(fileName, true);
    };
    // Stays empty for a relative name without a source folder, which skips the first search. With
    // a source folder D:/Scene/ and the name tex/a.png, the file tested is D:/Scene/tex/a.png.
    std::u16string full;
    if (!LuPathIsRelative(name))
        full = Cut(name);
    else if (!sourceFolder.empty())
        full = Cut(LuPathCombine(sourceFolder, name));
    if (!full.empty() && LuPathFileExists(full)) {
        LuWChar relative[kMaxPath + 2] = {};
        LuCalculateRelativePath(relative, full.c_str(), static_cast<int>(kMaxPath + 1));
        set(relative);
        return;
    }
    // Not where the source workspace had it: looked for by name in the default folder.
    ILuApplication *app = getLuApp();
    if (!app)
        return;
    // The record's constructor sets nothing: the folders start empty in case the host fills
    // nothing.
    LuGeneralPreferenceData preferences;
    preferences.defaultTextureDirectory[0] = 0;
    preferences.defaultModelDirectory[0] = 0;
    app->GetGeneralPreferences(&preferences);
    const LuWChar *folder =
        isModel ? preferences.defaultModelDirectory : preferences.defaultTextureDirectory;
    if (!folder[0])
        return;
    std::u16string file = LuPathGetFileName(full.empty() ? name : full);
    LuWChar buffer[kMaxPath + 1] = {};
    // Copies at most 2047 characters into a zeroed buffer of 2048, so the text stays terminated.
    std::copy(file.begin(), file.begin() + std::min(file.size(), kMaxPath), buffer);
    // The buffer carries the file name in and the path found out.
    if (LuCalculateNewPath(buffer, static_cast<int>(kMaxPath), folder, true))
        set(buffer);
}

// Reads the clipboard document into the clipboard node; false with the reason on any failure.
bool LoadClipboardNode(LuClipboardNode *clipboard, const std::string &bytes,
                       LuString<LuWChar> *reason)
{
    ILuApplication *app = getLuApp();
    ILuXMLManager *xml = app ? app->GetXMLManager() : nullptr;
    LuXMLDocHandle doc = xml ? xml->CreateDocument() : 0;
    if (!doc) {
        *reason = u"The clipboard data cannot be read without the XML manager.";
        return false;
    }
    xml->SetValidateOnParse(doc, true);
    LuString<LuWChar> error;
    LuString<LuWChar> version;
    bool ok = false;
    // The failures below set a reason and fall through, so the document is released on every path.
    // The version attribute serves twice: its absence marks a foreign document, and its value is
    // passed to the node's loader.
    if (!xml->LoadFromMemory(doc, bytes, &error)) {
        reason->Format(u"The clipboard data are not valid XML: %s", Text(error));
    } else if (!xml->GetAttribute(doc, u"/LUMORA/LuClipboardNode", u"XML_VERSION", &version)) {
        *reason = u"The clipboard data are not a Lumora clipboard document.";
    } else {
        app->SetBusy(true);
        ok = clipboard->LoadXMLNode(doc, u"/LUMORA/LuClipboardNode", Text(version));
        app->SetBusy(false);
        if (!ok)
            *reason = u"The clipboard data hold something that is not a workspace node.";
    }
    xml->ReleaseDocument(doc);
    return ok;
}

// A finished record: a child of the open one.
void AddAndClose(ILuApplication *app, LuUndoOp *op)
{
    // Ends the record only if it was added; otherwise the call would close the enclosing one.
    if (app->AddUndoOp(op))
        app->EndUndoOp();
}

} // namespace

LuWorkspaceClipboard::LuWorkspaceClipboard(LuWorkspaceTreeModel *treeModel, NodeLinker nodeLinker)
    : tree(treeModel)
    , linker(std::move(nodeLinker))
{}

void LuWorkspaceClipboard::CopySelectedNodes()
{
    LuWorkspaceNodeEdits edits(tree);
    std::vector<LuNode *> nodes = edits.SelectedNodes(true);
    // Nothing is copied when the first selected node is the workspace itself.
    if (!nodes.empty() && !nodes.front()->IsKindOf(u"LuEffectWorkspace"))
        CopySelectionToClipboard(&nodes);
}

void LuWorkspaceClipboard::PasteSelectedNodes()
{
    if (!tree || tree->GetViewMode() == LU_VIEW_ART)
        return;
    std::vector<LuNode *> nodes = LuWorkspaceNodeEdits(tree).SelectedNodes(false);
    if (nodes.empty())
        return;
    // The last selected node is the target, and the null list means that the nodes are read from
    // the clipboard.
    PasteFromClipboard(nodes.back(), nullptr);
    tree->FocusView();
}

void LuWorkspaceClipboard::CopySelectionToClipboard(const std::vector<LuNode *> *nodes)
{
    ILuApplication *app = getLuApp();
    ILuXMLManager *xml = app ? app->GetXMLManager() : nullptr;
    if (!nodes || !xml)
        return;
    LuUtilWaitCursor wait;
    // Nothing made below enters the node database: the clones carry the live identities.
    app->LockNodeDatabase();
    LuClipboardNode *clipboard = new (std::nothrow) LuClipboardNode;
    if (!clipboard) {
        app->UnlockNodeDatabase();
        return;
    }
    app->BlockBroadcast(true);
    const LuWChar *workspacePath = app->GetWorkspacePath();
    std::u16string source = LuPathAddSeparator(workspacePath ? workspacePath : u"");
    // A relative workspace path is put under the current directory, because the reading side
    // accepts only an absolute folder.
    if (LuPathIsRelative(source))
        source = LuPathAddSeparator(
                     LuPathCanonicalize(LuPathAddSeparator(Cut(LuPathGetCurrentDirectory())))) +
                 source;
    clipboard->SetTextDataBlock(source.c_str());
    for (LuNode *node : *nodes)
        if (LuNode *clone = node ? node->Clone(false) : nullptr)
            if (!clipboard->AddChild(clone, nullptr))
                delete clone;

    std::string bytes;
    bool saved = false;
    if (LuXMLDocHandle doc = xml->CreateDocument()) {
        // The first step that fails stops the chain and leaves saved false, and the document is
        // released either way.
        saved = xml->InitDocument(doc, u"LUMORA", nullptr) &&
                clipboard->SaveXMLNode(doc, u"/LUMORA") &&
                xml->AddTextNode(doc, u"/LUMORA", u"\n") && xml->SaveToMemory(doc, &bytes);
        xml->ReleaseDocument(doc);
    }
    // The clones are destroyed while broadcasts are blocked and the database is locked, since they
    // share identities with live nodes.
    delete clipboard;
    app->BlockBroadcast(false);
    // Only a complete document replaces what the clipboard holds.
    if (saved)
        LuGetUiServices()->SetClipboardData(kLuClipboardNodeFormat, bytes);
    app->UnlockNodeDatabase();
}

// True with no nodes added means that there was nothing to read; false means that the data could
// not be read, with the reason filled in. The caller owns the nodes added.
bool LuWorkspaceClipboard::ReadClipboardNodes(std::vector<LuNode *> *nodes,
                                              LuString<LuWChar> *reason)
{
    LuString<LuWChar> ownReason;
    if (!reason)
        reason = &ownReason;
    ILuApplication *app = getLuApp();
    std::string bytes;
    if (!nodes || !app || !LuGetUiServices()->GetClipboardData(kLuClipboardNodeFormat, bytes))
        return true;
    app->LockNodeDatabase();
    bool ok = false;
    {
        // The inner block destroys the clipboard node and its children before the database is
        // unlocked.
        LuClipboardNode clipboard;
        ok = LoadClipboardNode(&clipboard, bytes, reason);
        if (ok) {
            std::u16string source = UsableSourceFolder(clipboard.GetTextDataBlock().GetBuffer());
            for (LuNode::iterator it = clipboard.BeginChildren(); it != clipboard.EndChildren();
                 ++it) {
                app->SetBusy(true);
                // The parsed children go with the clipboard node at the end of the block, so the
                // caller gets clones of them.
                LuNode *clone = (*it)->Clone(false);
                app->SetBusy(false);
                if (!clone)
                    continue;
                RebaseMediaPaths(clone, source.c_str());
                nodes->push_back(clone);
            }
        }
    }
    app->UnlockNodeDatabase();
    return ok;
}

void LuWorkspaceClipboard::RebaseMediaPaths(LuNode *node, const LuWChar *sourceDirectory)
{
    if (!node)
        return;
    std::u16string source = UsableSourceFolder(sourceDirectory);
    const struct
    {
        const LuWChar *type;
        bool isModel;
    } kinds[] = {{u"LuModelData", true}, {u"LuTextureVariable", false}};
    for (const auto &kind : kinds) {
        // The node itself is tested first, then its descendants, so a pasted texture or model is
        // handled as well as one deep in a subtree.
        if (node->IsKindOf(kind.type))
            RebaseOne(node, kind.isModel, source);
        LuLinkedList<LuNode *> found = node->GetDescendantListByType(kind.type);
        for (LuLinkedList<LuNode *>::iterator it = found.Begin(); it != found.End(); ++it)
            RebaseOne(*it, kind.isModel, source);
    }
}

void LuWorkspaceClipboard::PasteFromClipboard(LuNode *target, std::vector<LuNode *> *given)
{
    ILuApplication *app = getLuApp();
    if (!app)
        return;
    std::vector<LuNode *> read;
    std::vector<LuNode *> *nodes = given;
    bool fromClipboard = given == nullptr;
    LuString<LuWChar> reason;
    if (fromClipboard) {
        // Unreadable data are refused whole, and an empty clipboard pastes nothing: neither
        // leaves an undo entry behind.
        if (!ReadClipboardNodes(&read, &reason)) {
            ShowPasteFailure(reason);
            return;
        }
        if (read.empty())
            return;
        nodes = &read;
    }
    LuWorkspaceNodeEdits edits(tree);
    // The paste is refused only if the nodes can be neither dropped on the target nor linked to
    // it. Given nodes are then deleted as well and the caller's list is emptied.
    if (!edits.CanDropNodeList(nodes, target, &reason, fromClipboard) &&
        !LuWorkspaceTreeModel::CanLinkSelection(*nodes, target)) {
        ShowPasteFailure(reason);
        for (LuNode *node : *nodes)
            delete node;
        nodes->clear();
        return;
    }
    std::vector<LuNode *> targetList{target};
    // This record stays open so that the changes below become part of it; undoing them selects the
    // target again.
    bool opened = app->AddUndoOp(new CLuWorkspaceSelectionUndoOp(tree, &targetList, true));
    std::vector<LuNode *> newSelection;
    LuNode *current = target;
    {
        // The scope ends before the selection is set below, because the rebuild at a batch's end
        // puts back the selection it saved.
        TreeEditScope scope(tree);
        for (LuNode *node : *nodes) {
            if (fromClipboard) {
                // A pasted subtree gets identities of its own and enters the node database.
                app->RenewNodeIDs(node, true);
                app->RegisterNode(node, true);
            }
            // A linked node is used up: it is deleted, the node it was linked to is selected in
            // its place, and current does not move.
            if (linker && linker(node, current)) {
                delete node;
                newSelection.push_back(current);
                continue;
            }
            bool beside = false;
            // Checked again for each node because current moves. With target T, if A is linked and
            // B inserted, C is tested against B and the new selection starts as T, B. A node that
            // fails is deleted and reported, and the rest go on.
            if (!edits.CanDropNodes(node, current, &reason, &beside, fromClipboard)) {
                delete node;
                app->OutputText(u"Workspace Editor Node Paste Error:\n\t%s\n", Text(reason));
                continue;
            }
            if (edits.InsertPastedNode(current, fromClipboard, node)) {
                newSelection.push_back(node);
                current = node;
            } else {
                delete node;
            }
        }
        // Each node has been inserted or deleted by now, so the list is emptied to leave no
        // pointers to deleted nodes.
        nodes->clear();
    }
    if (tree && !newSelection.empty()) {
        tree->SetItemStateRecursive(nullptr, nullptr, 0, LU_TREE_SELECTED);
        tree->SelectTreeItem(tree->FindTreeItem(newSelection.front()), true);
        tree->SetNodeListItemState(newSelection, LU_TREE_SELECTED, LU_TREE_SELECTED, false);
    }
    // Added inside the open record, this one acts on redo and selects the pasted nodes.
    AddAndClose(app, new CLuWorkspaceSelectionUndoOp(tree, &newSelection, false));
    // Closes the outer record, but only if it was opened above.
    if (opened)
        app->EndUndoOp();
}
