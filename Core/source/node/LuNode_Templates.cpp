// Filling nodes from the templates of the default workspace: a template branch is copied into
// an existing node, which keeps its identity, name and slot index.
#include "ILuApplication.h"
#include "LuEffectWorkspace.h"
#include "LuMediaRelocation.h"
#include "LuNode.h"
#include "LuNodeText.h"
#include "LuPath.h"

using namespace LuNodeText;

namespace {

// Model and texture files below target that are missing on disk are looked for, by their last
// name component, under the effect directory. The new name is set with notification, so the
// node database must be open.
void RelocateMissingMedia(ILuApplication *app, LuNode *target)
{
    LuWChar searchFolder[2048] = {0};
    app->GetEffectDirectory(searchFolder, 2047);
    searchFolder[2047] = 0;
    const LuWChar *mediaTypes[] = {u"LuModelData", u"LuTextureVariable"};
    for (const LuWChar *mediaType : mediaTypes) {
        LuLinkedList<LuNode *> nodes = target->GetDescendantListByType(mediaType);
        for (LuLinkedList<LuNode *>::iterator it = nodes.Begin(); it != nodes.End(); ++it) {
            LuString<LuWChar> fileName, fullFileName;
            if (!(*it)->GetMediaFileName(&fileName, &fullFileName) ||
                LuPathFileExists(std::u16string(View(fullFileName))))
                continue;
            LuWChar path[2048] = {0};
            std::u16string lastName = LuPathGetFileName(std::u16string(View(fileName)));
            lastName.copy(path, std::min<size_t>(lastName.size(), 2047));
            if (LuCalculateNewPath(path, 2048, searchFolder, false))
                (*it)->SetMediaFileName(path);
        }
    }
}

// The classes whose slot a transfer leaves as it was: passes, texture objects and light and
// material objects. A render target takes the template's index with the rest of its data.
bool KeepsSlotOnTransfer(const LuNode *target)
{
    return target->IsKindOf(u"LuPass") || target->IsKindOf(u"LuTextureObject") ||
           target->IsKindOf(u"LuLightObject") || target->IsKindOf(u"LuMaterialObject");
}

} // namespace

void LuNode::TransferNode(LuNode *target)
{
    ILuApplication *app = getLuApp();
    if (!app || !target || View(target->GetType()) != View(GetType()))
        return;

    app->LockNodeDatabase();
    LuNode *backup = target->Clone(true);
    if (!backup) {
        app->UnlockNodeDatabase();
        return;
    }
    // The copy below deletes the target's former children while the database is locked,
    // which would leave their entries pointing at freed nodes: they leave it first.
    app->UnlockNodeDatabase();
    for (iterator it = target->children.Begin(); it != target->children.End(); ++it)
        app->UnregisterNode(*it, true);
    app->LockNodeDatabase();

    CopyBranch(target, true, false);
    app->RenewNodeIDs(target, true);
    int slot = 0;
    if (KeepsSlotOnTransfer(target) && backup->GetSlotIndex(&slot))
        target->SetSlotIndex(slot);
    LuNodeID identity = backup->GetNodeID();
    LuString<LuWChar> targetName = backup->GetName();
    // The backup carries the target's identities: it goes while the database is locked.
    delete backup;
    app->UnlockNodeDatabase();

    // The target takes its own identity back and enters the database with its new subtree.
    target->SetNodeID(identity);
    app->UnregisterNode(target, false);
    app->RegisterNode(target, true);
    target->SetName(targetName.GetBuffer());

    // Media and the closing notice with the database open: a file name change that drops a
    // generator's data, or a generator that rebuilds children on the notice, must have the
    // nodes it deletes leave the database and the nodes it makes enter it.
    RelocateMissingMedia(app, target);
    LuNode *notified = target->parent ? target->parent : target;
    notified->UpdateAllChildren(LU_NODE_UPDATE_GENERAL, target);
    notified->Update(LU_NODE_UPDATE_GENERAL, target);
}

LuString<LuWChar> LuNode::GetTemplateKey() const
{
    std::u16string key(View(GetType()));
    if (IsKindOf(u"LuShader"))
        key += IsVertexStageNode() ? u"_Vertex" : u"_Pixel";
    else if (IsKindOf(u"LuTextureObject") && IsVertexStageNode())
        key += u"_Vertex";
    return LuString<LuWChar>(key.c_str());
}

void LuNode::AutoInitializeNode()
{
    ILuApplication *app = getLuApp();
    if (!app)
        return;
    LuNode *templateRoot = app->GetDefaultWorkspaceCopy();
    if (!templateRoot)
        return;
    LuNode *group = api.GetLength() == 0
                        ? templateRoot
                        : templateRoot->GetFirstChildOfTypeNamed(u"LuEffectGroup", api.GetBuffer());
    if (!group)
        return;
    LuString<LuWChar> key = GetTemplateKey();
    LuNode *variable = group->GetFirstChildOfTypeNamed(u"LuStringVariable", key.GetBuffer());
    LuString<LuWChar> sourceChain;
    if (!variable || !variable->GetStringValue(&sourceChain))
        return;
    if (LuNode *source = templateRoot->GetDescendant(sourceChain.GetBuffer(), true))
        source->TransferNode(this);
}

// --- what node classes tell the template operations ---

bool LuNode::IsVertexStageNode() const
{
    return false;
}

bool LuNode::GetSlotIndex(int *) const
{
    return false;
}

void LuNode::SetSlotIndex(int)
{}

bool LuNode::GetMediaFileName(LuString<LuWChar> *, LuString<LuWChar> *)
{
    return false;
}

void LuNode::SetMediaFileName(const LuWChar *)
{}

bool LuNode::GetStringValue(LuString<LuWChar> *) const
{
    return false;
}
