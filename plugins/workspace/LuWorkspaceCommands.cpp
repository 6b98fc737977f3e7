/*
 * Carries out the commands of the workspace tree: a key press is first mapped to an action, OnKey
 * turns the action into a move, an expansion or a command ID, and OnCommand sends the ID to the
 * method or branch that does the work. The commands act mainly on the single selected node and
 * quietly do nothing when it is missing or of the wrong kind. Additions largely go through
 * AddNode, which inserts, initializes, broadcasts and records for undo in that order. Ranges of
 * IDs carry an index into a table, a file list or a plug-in list, so the numbering of LuMenuID and
 * the lookups here must stay in step.
 */
#include "LuWorkspaceCommands.h"

#include "ILuApplication.h"
#include "ILuVariableManager.h"
#include "LuBooleanVariable.h"
#include "LuBranchUndoOp.h"
#include "LuCalculateRelativePath.h"
#include "LuCamera.h"
#include "LuCameraReference.h"
#include "LuChangeActiveEffectUndoOp.h"
#include "LuCommandIDs.h"
#include "LuDynamicVariable.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuGLPass.h"
#include "LuGLShader.h"
#include "LuGeneralPreferenceData.h"
#include "LuHLSLShader.h"
#include "LuLightObject.h"
#include "LuLightReference.h"
#include "LuMaterialObject.h"
#include "LuMaterialReference.h"
#include "LuMessageType.h"
#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuOrientationUndoOp.h"
#include "LuPass.h"
#include "LuPath.h"
#include "LuRenderStateBlock.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuSemanticChangeUndoOp.h"
#include "LuSnapshotUndoOp.h"
#include "LuStreamMap.h"
#include "LuStreamMapReference.h"
#include "LuStringVariable.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuTextureVariable.h"
#include "LuUnicode.h"
#include "LuUtilWaitCursor.h"
#include "LuVariableEntry.h"
#include "LuWorkspaceClipboard.h"
#include "LuWorkspaceDragDrop.h"
#include "LuWorkspaceMenus.h"
#include "LuWorkspaceNodeEdits.h"
#include "LuWorkspaceOpenEditor.h"
#include "LuWorkspaceProperties.h"
#include "LuWorkspaceTreeModel.h"

#include <Qt>
#include <string>
#include <vector>

namespace {

// Callers test the result for null, so a command that comes without an application ends quietly.
ILuApplication *App()
{
    return getLuApp();
}

void Modified()
{
    if (ILuApplication *app = App())
        app->SetModified(true);
}

// Takes ownership of op, which is deleted when there is no application to hand it to. A true
// result of AddUndoOp is taken to mean that this call opened the undo entry and must close it;
// after false, the entry is left to whoever opened it.
void AddAndClose(LuUndoOp *op)
{
    ILuApplication *app = App();
    if (!app) {
        delete op;
        return;
    }
    if (app->AddUndoOp(op))
        app->EndUndoOp();
}

// Accepts null and answers false, which lets the commands pass the result of Single straight in
// and static_cast after a true answer.
bool Is(LuNode *node, const char16_t *type)
{
    return node && node->IsKindOf(type);
}

// The path as the workspace stores it: relative to the workspace folder when such a path exists,
// else the path itself.
std::u16string RelativeToWorkspace(const std::u16string &path)
{
    return LuStoredMediaPath(path);
}

// A new texture's or model's default file: the file in the preferences' default folder, stored
// relative to the workspace folder; without a workspace a relative folder means nothing and
// the file name stays alone.
std::u16string DefaultMediaFile(bool model, const char16_t *file)
{
    const std::u16string folder = LuDefaultMediaFolder(model);
    return folder.empty() ? std::u16string(file) : LuStoredMediaPath(LuPathCombine(folder, file));
}

} // namespace

// Maps a key to an action without touching the tree, from the number of selected nodes and the
// view mode. Up and Down move the node when Ctrl is held, exactly one node is selected and the
// view mode is not 1; otherwise they move the selection. Ctrl+Up with two nodes selected therefore
// gives LU_KEY_SELECT_PREVIOUS.
LuTreeKeyAction LuTreeKeyActionFor(int key, bool ctrl, int selected, int viewMode)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // An empty selection passes this test too, as it does for F2 and F3; the command itself
        // then finds no suitable node.
        return selected <= 1 ? LU_KEY_EDIT : LU_KEY_DEFAULT;
    case Qt::Key_Up:
        return ctrl && viewMode != 1 && selected == 1 ? LU_KEY_MOVE_UP : LU_KEY_SELECT_PREVIOUS;
    case Qt::Key_Down:
        return ctrl && viewMode != 1 && selected == 1 ? LU_KEY_MOVE_DOWN : LU_KEY_SELECT_NEXT;
    case Qt::Key_C:
        return ctrl ? LU_KEY_COPY : LU_KEY_DEFAULT;
    case Qt::Key_E:
        return ctrl ? LU_KEY_EXPAND_SELECTED : LU_KEY_DEFAULT;
    case Qt::Key_M:
        return ctrl ? LU_KEY_CONTEXT_MENU : LU_KEY_DEFAULT;
    // U works with or without Ctrl, like Delete below, while C, E, M, V and X need Ctrl and
    // otherwise fall back to the default handling.
    case Qt::Key_U:
        return LU_KEY_UPDATE_ALL;
    case Qt::Key_V:
        return ctrl ? LU_KEY_PASTE : LU_KEY_DEFAULT;
    case Qt::Key_X:
        return ctrl ? LU_KEY_CUT : LU_KEY_DEFAULT;
    case Qt::Key_F2:
        return selected <= 1 ? LU_KEY_RENAME : LU_KEY_DEFAULT;
    case Qt::Key_F3:
        return selected <= 1 ? LU_KEY_ACTIVATE_EFFECT : LU_KEY_DEFAULT;
    case Qt::Key_Delete:
        return LU_KEY_DELETE;
    default:
        return LU_KEY_DEFAULT;
    }
}

// The menu may be null, since the lookups of item data test it first. The tree is used without a
// test, so it must be valid for as long as commands arrive.
LuWorkspaceCommands::LuWorkspaceCommands(LuWorkspaceTreeModel *model,
                                         CLuWorkspaceEditorMenu *contextMenu)
    : tree(model)
    , menu(contextMenu)
{}

// Asks the node edits anew on each call, so a command sees the selection as it is at that moment.
// The result can be null and has to be tested, directly or through Is.
LuNode *LuWorkspaceCommands::Single() const
{
    return LuWorkspaceNodeEdits(tree).GetSingleSelectedNode();
}

// Inserts node below owner and takes ownership of it: on a refusal it is deleted and the result is
// false, so a caller must not touch the pointer after false. The insert callback replaces the
// plain AddChild for nodes that a pass takes through a method of its own. The keep callback sets
// values that the initialization would overwrite.
bool LuWorkspaceCommands::AddNode(LuNode *owner, LuNode *node, bool updateOwner,
                                  const std::function<bool()> &insert,
                                  const std::function<void()> &keep)
{
    // The order of the tests matters: a null owner or node ends here before either way of
    // inserting is tried, and deleting a null node is harmless.
    if (!owner || !node || !(insert ? insert() : owner->AddChild(node))) {
        delete node;
        return false;
    }
    node->AutoInitializeNode();
    // Runs after the initialization, so its values win, and before the broadcast, so that
    // listeners already see them.
    if (keep)
        keep();
    // The flag is set again after each broadcast, so it stands whatever the listeners did to it.
    Modified();
    Send(LU_MSG_NODE_ADDED, node);
    Modified();
    if (updateOwner) {
        Send(LU_MSG_NODE_UPDATED, owner);
        Modified();
    }
    // An addition is recorded once the node is in the tree and filled. The value changes further
    // down are recorded before the change instead, while the node still holds its old value.
    AddAndClose(new LuAddNodeUndoOp(node, nullptr));
    return true;
}

// Makes effect the active one of the current workspace, with undo. Callers that have just added an
// effect call this while their own undo entry is open, so that adding and activating are undone
// together.
void LuWorkspaceCommands::Activate(LuNode *effect)
{
    ILuApplication *app = App();
    LuEffectWorkspace *ws = app ? app->GetWorkspace() : nullptr;
    if (!ws || !Is(effect, u"LuEffect"))
        return;
    // The effect that was active so far is read here for the undo record, so this must come before
    // SetActiveEffect.
    bool opened = app->AddUndoOp(
        new LuChangeActiveEffectUndoOp(ws->GetActiveEffect(), static_cast<LuEffect *>(effect)));
    ws->SetActiveEffect(static_cast<LuEffect *>(effect));
    Send(LU_MSG_NODE_UPDATED, ws);
    Modified();
    // The entry is closed after the broadcast, so what listeners record meanwhile falls into the
    // same entry.
    if (opened)
        app->EndUndoOp();
}

// Adds a group to the selected workspace: an empty one for kEmptyGroup, otherwise one with a first
// effect of the chosen API, which also becomes active.
void LuWorkspaceCommands::AddEffectGroup(unsigned id)
{
    ILuApplication *app = App();
    LuNode *node = Single();
    if (!app || !Is(node, u"LuEffectWorkspace"))
        return;
    auto *ws = static_cast<LuEffectWorkspace *>(node);
    LuEffectGroup *added = nullptr;
    {
        // The inner block ends the guard and the undo group before the new group is expanded at
        // the end.
        LuWorkspaceTreeModel::UpdateGuard guard(tree);
        bool group = app->BeginUndoGroup(u"Effect Group Add Undo");
        // Numbers from one: in a workspace with two groups the new one becomes "Effect Group 3".
        std::u16string name = u"Effect Group " + LuIntToUtf16(ws->GetNumEffectGroups() + 1);
        added = ws->AddEffectGroup(name.c_str());
        if (added) {
            LuEffect *effect = nullptr;
            // An empty group is initialized itself. A group that gets an effect is not; there the
            // effect is initialized once it has been added.
            if (id == LuMenuID::kEmptyGroup) {
                added->AutoInitializeNode();
            } else {
                // The cast gives both branches of the choice one pointer type.
                effect = id == LuMenuID::kGroupDirectX
                             ? static_cast<LuEffect *>(new LuDirectXEffect)
                             : new LuOpenGLEffect;
                effect->SetName(u"Effect1");
                if (added->AddEffect(effect))
                    effect->AutoInitializeNode();
                else {
                    // A refused effect still belongs to this method. Setting the pointer to null
                    // keeps Activate from being called on the deleted object; the group stays,
                    // without an effect.
                    delete effect;
                    effect = nullptr;
                }
            }
            Modified();
            Send(LU_MSG_NODE_ADDED, added);
            Modified();
            // The entry stays open until the effect has been activated, so one undo takes back
            // both.
            bool opened = app->AddUndoOp(new LuAddNodeUndoOp(added, nullptr));
            if (effect)
                Activate(effect);
            if (opened)
                app->EndUndoOp();
        }
        if (group)
            app->EndUndoOp();
    }
    // The new group opens once its item exists.
    if (added)
        tree->SetNodeListItemState({added}, LU_TREE_EXPANDED, LU_TREE_EXPANDED, false);
}

// Adds an effect to a group, or a default effect to the workspace. The ID selects the API and, in
// the template ranges, the effect of the default workspace whose content is copied. One undo group
// holds both the addition and the activation.
void LuWorkspaceCommands::AddEffect(unsigned id)
{
    ILuApplication *app = App();
    LuNode *node = Single();
    if (!app || !(Is(node, u"LuEffectGroup") || Is(node, u"LuEffectWorkspace")))
        return;
    // An ID that is neither the default DirectX entry nor in the DirectX template range counts as
    // OpenGL.
    bool directX = id == LuMenuID::kDefaultDirectX ||
                   (id >= LuMenuID::kDirectXTemplateFirst && id <= LuMenuID::kDirectXTemplateLast);
    bool inGroup = Is(node, u"LuEffectGroup");
    auto *ws = static_cast<LuEffectWorkspace *>(inGroup ? nullptr : node);
    // The workspace keeps one default effect per API for the plain entries, so these end here when
    // it already has one. Template IDs lie above kEmptyEffectEntry and go on; for them
    // AddDefaultEffect decides.
    if (ws && ws->GetDefaultEffect(directX ? u"D3D" : u"OpenGL") &&
        id < LuMenuID::kEmptyEffectEntry)
        return;
    LuWorkspaceTreeModel::UpdateGuard guard(tree);
    bool group = app->BeginUndoGroup(inGroup || id > LuMenuID::kEmptyEffectEntry
                                         ? u"Effect Add Undo"
                                         : u"Default Effect Add Undo");
    LuEffect *effect = directX ? static_cast<LuEffect *>(new LuDirectXEffect) : new LuOpenGLEffect;
    effect->SetName(directX ? u"Default_DirectX_Effect" : u"Default_OpenGL_Effect");
    // Inside a group the name counts from one: with two effects present the new one is "Effect3".
    // It replaces the default name set just before.
    if (inGroup)
        effect->SetName(
            (u"Effect" + LuIntToUtf16(static_cast<LuEffectGroup *>(node)->GetNumEffects() + 1))
                .c_str());
    // A template effect of the default workspace: the n-th effect of its API's group.
    LuNode *source = nullptr;
    // The OpenGL templates pass this test as well, because their IDs follow the DirectX ones. The
    // index is counted from the first ID of the matching range: kOpenGLTemplateFirst + 2 gives 2,
    // the third OpenGL effect.
    if (id >= LuMenuID::kDirectXTemplateFirst) {
        unsigned index =
            id - (directX ? LuMenuID::kDirectXTemplateFirst : LuMenuID::kOpenGLTemplateFirst);
        LuEffectWorkspace *defaults = app->GetDefaultWorkspaceCopy();
        std::u16string groupName = directX ? u"LuEffectGroup_D3D" : u"LuEffectGroup_OpenGL";
        // Without a default workspace, without the group or with an index past its end, source
        // stays null and the effect is added as an ordinary one.
        LuNode *templates =
            defaults ? defaults->GetFirstChildOfTypeNamed(u"LuEffectGroup", groupName.c_str())
                     : nullptr;
        if (templates) {
            LuLinkedList<LuNode *> list =
                templates->GetChildListByType(directX ? u"LuDirectXEffect" : u"LuOpenGLEffect");
            unsigned i = 0;
            for (LuLinkedList<LuNode *>::iterator it = list.Begin(); it != list.End(); ++it, ++i)
                if (i == index)
                    source = *it;
        }
        if (source)
            effect->SetName(source->GetName().GetBuffer());
    }
    // Until one of these calls accepts the effect it belongs to this method, which is why a
    // refusal deletes it.
    bool accepted = inGroup ? static_cast<LuEffectGroup *>(node)->AddEffect(effect)
                            : ws->AddDefaultEffect(effect);
    if (!accepted) {
        delete effect;
    } else {
        // The content comes either from the template or from the initialization, not from both,
        // and is in place before the tree hears of the effect.
        if (source)
            source->TransferNode(effect);
        else
            effect->AutoInitializeNode();
        Modified();
        Send(LU_MSG_NODE_ADDED, effect);
        Modified();
        bool opened = app->AddUndoOp(new LuAddNodeUndoOp(effect, nullptr));
        Activate(effect);
        if (opened)
            app->EndUndoOp();
    }
    // Reached after a refusal too, so a group opened above is closed on both paths.
    if (group)
        app->EndUndoOp();
}

// Adds a variable of the kind the ID stands for, with a default name and size from the table
// below. It does its own insertion rather than using AddNode, because the owner is first asked
// whether it accepts the type and API, and because the undo entry stays open across the
// broadcasts.
void LuWorkspaceCommands::AddVariable(unsigned id)
{
    // One row per menu ID. A type of -1 marks a class that needs no further set-up; the other
    // types are for LuDynamicVariable and go with the rows, the columns and whether the size is
    // fixed.
    struct Spec
    {
        const char16_t *name, *cls;
        int type, rows, columns;
        bool fixed;
    };
    // The order is that of the IDs from kVariableFirst on, so a new row needs an ID at the same
    // position. For example, kVariableFirst + 6 is n2MyInteger: a dynamic variable of type 1 with
    // two rows and one column, of fixed size.
    static const Spec specs[] = {
        {u"b1MyBool", u"LuBooleanVariable", -1, 0, 0, false},
        {u"b2MyBool", u"LuDynamicVariable", 2, 2, 1, true},
        {u"b3MyBool", u"LuDynamicVariable", 2, 3, 1, true},
        {u"b4MyBool", u"LuDynamicVariable", 2, 4, 1, true},
        {u"bNxMMyBool", u"LuDynamicVariable", 2, 2, 3, false},
        {u"n1MyInteger", u"LuDynamicVariable", 1, 1, 1, true},
        {u"n2MyInteger", u"LuDynamicVariable", 1, 2, 1, true},
        {u"n3MyInteger", u"LuDynamicVariable", 1, 3, 1, true},
        {u"n4MyInteger", u"LuDynamicVariable", 1, 4, 1, true},
        {u"nNxMMyInteger", u"LuDynamicVariable", 1, 2, 3, false},
        {u"f1MyFloat", u"LuFloatVariable", -1, 0, 0, false},
        {u"f2MyFloat", u"LuDynamicVariable", 0, 2, 1, true},
        {u"f3MyFloat", u"LuDynamicVariable", 0, 3, 1, true},
        {u"f4MyFloat", u"LuVectorVariable", -1, 0, 0, false},
        {u"fNxMMyFloat", u"LuDynamicVariable", 0, 2, 3, false},
        {u"f2x2MyMatrix", u"LuDynamicVariable", 0, 2, 2, true},
        {u"f3x3MyMatrix", u"LuDynamicVariable", 0, 3, 3, true},
        {u"f4x4MyMatrix", u"LuMatrixVariable", -1, 0, 0, false},
        {u"myColor", u"LuColorVariable", -1, 0, 0, false},
        {u"my2DTexture", u"Lu2DTextureVariable", -1, 0, 0, false},
        {u"myCubemap", u"LuCubemapVariable", -1, 0, 0, false},
        {u"my3DTexture", u"Lu3DTextureVariable", -1, 0, 0, false},
        {u"myLight", u"LuLightVariable", -1, 0, 0, false},
        {u"myMaterial", u"LuMaterialVariable", -1, 0, 0, false},
    };
    ILuApplication *app = App();
    LuNode *owner = Single();
    if (!app || !owner)
        return;
    // There is no range check here: OnCommand lets through the IDs from kVariableFirst to
    // kVariableLast, and the table must cover that whole range.
    const Spec &spec = specs[id - LuMenuID::kVariableFirst];
    LuNode *node = app->CreateNode(spec.cls);
    // The class is checked before the casts to LuVariable below, and a node of another kind is
    // deleted, since it has no owner yet.
    if (!node || !node->IsKindOf(u"LuVariable")) {
        delete node;
        return;
    }
    LuWorkspaceTreeModel::UpdateGuard guard(tree);
    // The cast is valid because the rows with a type of zero or more name LuDynamicVariable as
    // their class.
    if (spec.type >= 0) {
        auto *dynamic = static_cast<LuDynamicVariable *>(node);
        dynamic->SetNumRows(spec.rows);
        dynamic->SetNumColumns(spec.columns);
        dynamic->SetIsFixedSize(spec.fixed);
        dynamic->SetDynamicVariableType(
            static_cast<LuDynamicVariable::DynamicVariableType>(spec.type));
        // Type 1 is the integer rows of the table; they start with a range from -100 to 100.
        if (spec.type == 1)
            dynamic->SetIntegerMinMax(-100, 100);
    }
    node->SetName(spec.name);
    auto *variable = static_cast<LuVariable *>(node);
    if (id == LuMenuID::kColor)
        variable->SetIsArtistEditable(true);
    if (node->IsKindOf(u"LuTextureVariable")) {
        // The choice goes by the ID, while the class test above decides whether a file is set at
        // all; a texture class without a case here gets the last name.
        const char16_t *file = id == LuMenuID::kAdd2DTexture   ? u"base.tga"
                               : id == LuMenuID::kAdd3DTexture ? u"Volume.dds"
                               : id == LuMenuID::kAddCubemap   ? u"Cube.dds"
                                                               : u"texture.bmp";
        static_cast<LuTextureVariable *>(node)->SetFileName(DefaultMediaFile(false, file).c_str(),
                                                            true);
    }
    // This comes after the colour case and so wins over it: a variable the predefined manager
    // lists is not artist editable, even when it is a colour.
    if (ILuVariableManager *manager = app->GetPredefinedVariableManager())
        if (manager->IsListed(node))
            variable->SetIsArtistEditable(false);
    // AddChild is tried once IsValidOwner has agreed; when either refuses, the node is still
    // without an owner and is deleted.
    if (!owner->IsValidOwner(node->GetTypeChain().GetBuffer(), node->GetAPI().GetBuffer(),
                             nullptr) ||
        !owner->AddChild(node)) {
        delete node;
        return;
    }
    node->AutoInitializeNode();
    Modified();
    // The record is made before the broadcasts and its entry closed after them, so changes that
    // listeners record are undone with the addition.
    bool opened = app->AddUndoOp(new LuAddNodeUndoOp(node, nullptr));
    Send(LU_MSG_NODE_ADDED, node);
    Modified();
    Send(LU_MSG_NODE_UPDATED, owner);
    Modified();
    if (opened)
        app->EndUndoOp();
}

// Flips the state of a pass, a boolean variable or a render target; other nodes are left alone.
void LuWorkspaceCommands::Toggle(LuNode *node)
{
    ILuApplication *app = App();
    if (!app || !node)
        return;
    LuWorkspaceTreeModel::UpdateGuard guard(tree);
    if (Is(node, u"LuPass")) {
        // Recorded before the flip, while the pass still has the state that undo must bring back.
        // The boolean variable below follows the same order.
        AddAndClose(new LuNodeValueChangeUndoOp(node, nullptr));
        Modified();
        auto *pass = static_cast<LuPass *>(node);
        pass->Enable(!pass->IsEnabled());
        Send(LU_MSG_NODE_VALUE_CHANGED, node);
        Modified();
    } else if (Is(node, u"LuBooleanVariable")) {
        AddAndClose(new LuNodeValueChangeUndoOp(node, nullptr));
        Modified();
        auto *flag = static_cast<LuBooleanVariable *>(node);
        flag->SetValue(!flag->GetValue());
        Send(LU_MSG_NODE_VALUE_CHANGED, node);
        Modified();
    } else if (Is(node, u"LuRenderTarget")) {
        auto *target = static_cast<LuRenderTarget *>(node);
        LuNode *pass = Is(node->GetParent(), u"LuPass") ? node->GetParent() : nullptr;
        // The target flips alone when it has no pass, when the pass has fewer than two targets, or
        // when it is on screen and is being switched off. Otherwise it takes the screen over from
        // its siblings.
        if (!pass || static_cast<LuPass *>(pass)->GetNumRenderTargets() < 2 ||
            target->IsRenderToScreen()) {
            AddAndClose(new LuNodeValueChangeUndoOp(node, nullptr));
            Modified();
            target->SetRenderToScreen(!target->IsRenderToScreen());
            Send(LU_MSG_NODE_UPDATED, node);
            Modified();
        } else {
            // The record is for the whole pass, because several of its targets can change. With A
            // on screen and B toggled, the loop sets A to false and B to true, and one undo
            // restores both.
            bool opened = app->AddUndoOp(new LuUpdateNodeUndoOp(pass, nullptr));
            for (LuNode::iterator it = pass->BeginChildren(); it != pass->EndChildren(); ++it)
                if ((*it)->IsKindOf(u"LuRenderTarget"))
                    static_cast<LuRenderTarget *>(*it)->SetRenderToScreen(*it == node);
            if (opened)
                app->EndUndoOp();
            Send(LU_MSG_NODE_UPDATED, pass);
            Modified();
        }
    }
}

// Gives the name the context menu stored with its item, or the fallback when there is no menu or
// the item has no data.
std::u16string LuWorkspaceCommands::TargetName(unsigned id, const char16_t *fallback) const
{
    std::u16string name;
    if (!menu || !menu->GetItemData(id, &name))
        name = fallback;
    return name;
}

// Adds a reference or a render target to the selected pass. The tests look at the upper ends of
// the ranges alone, so they rely on the IDs being ordered as stream maps, models, cameras and
// render targets, and on OnCommand to pass nothing outside.
void LuWorkspaceCommands::AddPassReference(unsigned id)
{
    LuNode *node = Single();
    if (!Is(node, u"LuPass"))
        return;
    auto *pass = static_cast<LuPass *>(node);
    LuWorkspaceTreeModel::UpdateGuard guard(tree);
    if (id <= LuMenuID::kAddStreamMapRefLast) {
        // A pass holds one stream map reference; when it has one the command ends before anything
        // is allocated. The model and camera branches keep the same rule.
        if (pass->GetStreamMapReference())
            return;
        auto *reference = new LuStreamMapReference;
        // The first ID of a range is the plain entry and gives the default name; the later ones
        // stand for menu items that carry the name of a target.
        reference->SetName((id == LuMenuID::kAddStreamMapRef ? u"Stream Map Ref"
                                                             : TargetName(id, u"Stream Map Ref"))
                               .c_str());
        // The pass takes this reference through its own method instead of AddChild. Capturing the
        // local pointers is fine, as AddNode calls the function before it returns.
        AddNode(node, reference, true,
                [pass, reference] { return pass->AddStreamMappingReference(reference); });
    } else if (id <= LuMenuID::kAddModelRefLast) {
        if (pass->GetModelReference())
            return;
        auto *reference = new LuModelReference;
        reference->SetName(
            (id == LuMenuID::kAddModelRef ? u"model" : TargetName(id, u"model")).c_str());
        AddNode(node, reference, true);
    } else if (id <= LuMenuID::kAddCameraRefLast) {
        if (pass->GetCameraReference())
            return;
        auto *reference = new LuCameraReference;
        reference->SetName(
            (id == LuMenuID::kAddCameraRef ? u"Camera" : TargetName(id, u"Camera")).c_str());
        AddNode(node, reference, true);
    } else {
        // The present count serves as the next slot: a pass with two targets gets slot 2 and the
        // name "RenderTarget2".
        int index = pass->GetNumRenderTargets();
        std::u16string fallback = u"RenderTarget" + LuIntToUtf16(index);
        auto *target = new LuRenderTarget;
        target->SetSlotIndex(index);
        target->SetName(
            (id == LuMenuID::kAddRenderTarget ? fallback : TargetName(id, fallback.c_str()))
                .c_str());
        AddNode(node, target, false);
    }
}

// Adds a vertex or pixel shader to the selected pass. The kind is the offset of the ID modulo
// three, so the IDs must stay in groups of three in the order assembly, HLSL, GLSL, with the
// vertex group first.
void LuWorkspaceCommands::AddShader(unsigned id)
{
    LuNode *node = Single();
    if (!Is(node, u"LuPass"))
        return;
    auto *pass = static_cast<LuPass *>(node);
    bool pixel = id >= LuMenuID::kPixelAsm;
    // For example, an offset of 4 gives kind 1, an HLSL shader; when it also lies at or above
    // kPixelAsm it is a pixel shader with the target ps_2_0 and the entry point ps_main.
    unsigned kind = (id - LuMenuID::kVertexAsm) % 3;
    const char16_t *name = pixel ? u"Pixel Shader" : u"Vertex Shader";
    LuShader *shader = nullptr;
    if (kind == 0) {
        shader = new LuShader;
        shader->SetName(name);
        shader->SetIsPixelShader(pixel);
    } else if (kind == 1) {
        auto *hlsl = new LuHLSLShader(name, pixel);
        hlsl->SetTarget(pixel ? u"ps_2_0" : u"vs_1_1");
        hlsl->SetEntryPoint(pixel ? u"ps_main" : u"vs_main");
        shader = hlsl;
    } else {
        shader = new LuGLShader(name, pixel);
    }
    LuWorkspaceTreeModel::UpdateGuard guard(tree);
    // The pass keeps vertex and pixel shaders apart, so the insertion goes through the method that
    // fits; AddNode deletes the shader when that method refuses it.
    AddNode(node, shader, true, [pass, shader, pixel] {
        return pixel ? pass->AddPixelShader(shader) : pass->AddVertexShader(shader);
    });
}

// Adds a reference below the selected texture, light or material object; the kind of the object
// decides the class of the reference.
void LuWorkspaceCommands::AddObjectReference(unsigned id)
{
    LuNode *node = Single();
    LuNode *reference = nullptr;
    const char16_t *fallback = u"reference";
    if (Is(node, u"LuTextureObject")) {
        reference = new LuTextureReference;
        // The specific name is for the plain entry. A menu item that turns out to have no data
        // falls back to "reference".
        if (id == LuMenuID::kAddObjectReference)
            fallback = u"baseMap";
    } else if (Is(node, u"LuLightObject")) {
        reference = new LuLightReference;
        if (id == LuMenuID::kAddObjectReference)
            fallback = u"light";
    } else if (Is(node, u"LuMaterialObject")) {
        reference = new LuMaterialReference;
        if (id == LuMenuID::kAddObjectReference)
            fallback = u"material";
    } else {
        return;
    }
    reference->SetName(
        (id == LuMenuID::kAddObjectReference ? std::u16string(fallback) : TargetName(id, fallback))
            .c_str());
    LuWorkspaceTreeModel::UpdateGuard guard(tree);
    AddNode(node, reference, true);
}

// Uses a file from the model or texture lists: a selected node of the matching class gets the new
// file, any other gets a new child that uses it.
void LuWorkspaceCommands::AddMediaFile(unsigned id)
{
    ILuApplication *app = App();
    LuNode *node = Single();
    if (!app || !node)
        return;
    // The IDs form blocks of kFileListSize, one per list. An offset of kFileListSize + 3 gives
    // list 1 and index 3, the fourth file among the 2D textures.
    int list = static_cast<int>((id - LuMenuID::kModelFileFirst) / LuMenuID::kFileListSize);
    unsigned index = (id - LuMenuID::kModelFileFirst) % LuMenuID::kFileListSize;
    static const char16_t *const classes[] = {u"LuModelData", u"Lu2DTextureVariable",
                                              u"Lu3DTextureVariable", u"LuCubemapVariable"};
    // List 0 is the models; lists 1 to 3 become the texture types 0 to 2, so the order of the
    // classes above must match that of LuTextureType.
    LuLinkedList<LuString<LuWChar>> files =
        list == 0 ? app->GetModelFileList()
                  : app->GetMediaFileList(static_cast<LuTextureType>(list - 1));
    // The list is fetched again for the command, so an ID beyond its current length ends here
    // instead of running past the end.
    if (index >= static_cast<unsigned>(files.GetCount()))
        return;
    LuLinkedList<LuString<LuWChar>>::iterator it = files.Begin();
    for (unsigned i = 0; i < index; ++i)
        ++it;
    std::u16string path = it->GetBuffer() ? it->GetBuffer() : u"";
    // The node's name is the file name without folder and last extension: "C:\media\Cube.dds"
    // gives "Cube". The colon counts as a separator for a path such as "C:Cube.dds", and a name
    // that begins with its one dot is kept whole.
    size_t slash = path.find_last_of(u"\\/:");
    std::u16string base = slash == std::u16string::npos ? path : path.substr(slash + 1);
    size_t dot = base.rfind(u'.');
    if (dot != std::u16string::npos && dot > 0)
        base = base.substr(0, dot);
    std::u16string name = RelativeToWorkspace(path);
    LuWorkspaceTreeModel::UpdateGuard guard(tree);
    // A renderable texture is excluded from the in-place change for 2D files, so it is treated as
    // an owner and AddNode is asked to put the new texture below it.
    if (node->IsKindOf(classes[list]) && !(list == 1 && Is(node, u"LuRenderableTexture"))) {
        LuString<LuWChar> current, full;
        node->GetMediaFileName(&current, &full);
        // Choosing the file the node already has leaves neither an undo entry nor a modified flag.
        if (name == (current.GetBuffer() ? current.GetBuffer() : u""))
            return;
        // The record comes before SetMediaFileName, while the node still has its former file.
        AddAndClose(new LuUpdateNodeUndoOp(node, nullptr));
        Modified();
        node->SetMediaFileName(name.c_str());
        Send(LU_MSG_NODE_UPDATED, node);
        Modified();
        return;
    }
    LuNode *added = nullptr;
    if (list == 0) {
        added = new LuModelData(base.c_str(), name.c_str());
    } else {
        added = app->CreateNode(classes[list]);
        if (!added)
            return;
        added->SetName(base.c_str());
        added->SetMediaFileName(name.c_str());
    }
    AddNode(node, added, true);
}

namespace {

// A copy of the manager's entry at index; false when there is none.
bool EntryAt(ILuVariableManager *manager, unsigned index, LuVariableEntry *entry)
{
    if (!manager)
        return false;
    // The index counts over the entries the manager returns for a null type, in list order.
    LuLinkedList<LuVariableEntry *> *list = manager->GetEntriesOfType(nullptr);
    if (!list)
        return false;
    bool found = false;
    unsigned i = 0;
    for (LuLinkedList<LuVariableEntry *>::iterator it = list->Begin(); it != list->End(); ++it, ++i)
        if (i == index) {
            *entry = **it;
            found = true;
            break;
        }
    // The list goes back to the manager whether or not the entry was found. The copy made in the
    // loop lets the caller use the entry after that.
    manager->FreeEntryList(list);
    return found;
}

} // namespace

// Adds a variable from the predefined or the prelinked list under the name and semantic of its
// entry. The prelinked IDs must lie above the predefined ones, since one comparison tells the two
// apart.
void LuWorkspaceCommands::AddListedVariable(unsigned id)
{
    ILuApplication *app = App();
    LuNode *owner = Single();
    if (!app || !owner)
        return;
    bool prelinked = id >= LuMenuID::kPrelinkedFirst;
    LuVariableEntry entry;
    if (!EntryAt(prelinked ? app->GetPrelinkedVariableManager()
                           : app->GetPredefinedVariableManager(),
                 id - (prelinked ? LuMenuID::kPrelinkedFirst : LuMenuID::kPredefinedFirst), &entry))
        return;
    LuNode *node = nullptr;
    std::u16string type = entry.typeName.GetBuffer() ? entry.typeName.GetBuffer() : u"";
    // The predefined types of two and three floats are built as dynamic variables of fixed size,
    // with two or three rows and one column; other types are created by their class name.
    if (!prelinked && (type == u"LuFloat2Variable" || type == u"LuFloat3Variable")) {
        auto *table = new LuDynamicVariable;
        table->SetNumRows(type == u"LuFloat2Variable" ? 2 : 3);
        table->SetNumColumns(1);
        table->SetIsFixedSize(true);
        node = table;
    } else {
        node = app->CreateNode(type.c_str());
    }
    // This check must come before the cast to LuVariable; the type name is a string from the entry
    // and may create nothing or some other node.
    if (!node || !node->IsKindOf(u"LuVariable")) {
        delete node;
        return;
    }
    node->SetName(entry.name.GetBuffer());
    auto *variable = static_cast<LuVariable *>(node);
    const std::u16string semantic = entry.semantic.GetBuffer() ? entry.semantic.GetBuffer() : u"";
    // The class's template fills the rest of the variable and would take the semantic with it:
    // the viewers find the variable by its semantic and write its value themselves, so a
    // predefined variable is no artist's either.
    auto keep = [variable, semantic, prelinked] {
        variable->SetVariableSemantic(semantic.c_str());
        if (!prelinked)
            variable->SetIsArtistEditable(false);
    };
    // Called here so that the owner sees the semantic while the node is inserted, and again by
    // AddNode after the initialization.
    keep();
    LuWorkspaceTreeModel::UpdateGuard guard(tree);
    AddNode(owner, node, true, nullptr, keep);
}

// Gives the selected variable the semantic of a predefined entry. A missing manager or an index
// past the list ends the command through EntryAt.
void LuWorkspaceCommands::SetSemantic(unsigned id)
{
    ILuApplication *app = App();
    LuNode *node = Single();
    if (!app || !Is(node, u"LuVariable"))
        return;
    LuVariableEntry entry;
    if (!EntryAt(app->GetPredefinedVariableManager(), id - LuMenuID::kSemanticFirst, &entry))
        return;
    auto *variable = static_cast<LuVariable *>(node);
    const LuWChar *current = variable->GetVariableSemantic();
    std::u16string semantic = entry.semantic.GetBuffer() ? entry.semantic.GetBuffer() : u"";
    // The same semantic again makes no undo entry and sends no message.
    if (current && semantic == current)
        return;
    LuWorkspaceTreeModel::UpdateGuard guard(tree);
    // The record gets the new semantic and is made while the variable still has the old one.
    AddAndClose(new LuSemanticChangeUndoOp(variable, semantic.c_str()));
    variable->SetVariableSemantic(semantic.c_str());
    Modified();
    Send(LU_MSG_SEMANTIC_CHANGED, node);
}

// Extends the selection to the siblings of the selected nodes and everything below them, not to
// the whole tree. The selected nodes are collected first, so the marks set in the loop do not add
// to what it walks.
void LuWorkspaceCommands::SelectAll()
{
    std::vector<LuNode *> nodes;
    tree->CollectItemsByState(&nodes, false, nullptr, LU_TREE_SELECTED, LU_TREE_SELECTED);
    for (LuNode *node : nodes) {
        LuWorkspaceTreeItem *item = tree->FindTreeItem(node);
        if (!item)
            continue;
        // An item without a parent stands for itself, so what gets selected is its own subtree.
        LuWorkspaceTreeItem *top = item->parent ? item->parent : item;
        // Everything below the parent; the parent keeps its own mark.
        tree->SetItemStateRecursive(top, top, LU_TREE_SELECTED, LU_TREE_SELECTED);
    }
}

// Refreshes the workspace without setting the modified flag; PlugIn, which may have changed
// content, sets it separately.
void LuWorkspaceCommands::UpdateAll()
{
    ILuApplication *app = App();
    LuEffectWorkspace *ws = app ? app->GetWorkspace() : nullptr;
    if (!ws)
        return;
    LuWorkspaceTreeModel::UpdateGuard guard(tree);
    ws->UpdateAll(LU_NODE_UPDATE_GENERAL, ws);
    Send(LU_MSG_NODE_UPDATED, ws);
}

// Runs the generator, importer or exporter the ID stands for on the selected node. The range gives
// the kind of plug-in and the offset gives its place in the list the application makes for that
// node.
void LuWorkspaceCommands::PlugIn(unsigned id)
{
    ILuApplication *app = App();
    LuNode *node = Single();
    if (!app || !node)
        return;
    LuLinkedList<ILuPlugIn *> list;
    unsigned first;
    const char16_t *failure;
    if (id <= LuMenuID::kGeneratorLast) {
        list = app->GetGeneratorsForNode(node);
        first = LuMenuID::kGeneratorFirst;
        failure = u"Generate Failed...";
    } else if (id <= LuMenuID::kImporterLast) {
        list = app->GetImportersForNode(node);
        first = LuMenuID::kImporterFirst;
        failure = u"Import Failed...";
    } else {
        list = app->GetExportersForNode(node);
        first = LuMenuID::kExporterFirst;
        failure = u"Export Failed...";
    }
    unsigned index = id - first;
    // An index past the current list ends the command before a plug-in is run and without a
    // message.
    if (index >= static_cast<unsigned>(list.GetCount()))
        return;
    LuLinkedList<ILuPlugIn *>::iterator it = list.Begin();
    for (unsigned i = 0; i < index; ++i)
        ++it;
    bool ok;
    if (first == LuMenuID::kGeneratorFirst) {
        // A generator changes the node in place: the update record around it lets undo take
        // the generated content back.
        bool opened = app->AddUndoOp(new LuUpdateNodeUndoOp(node, nullptr));
        // The cast relies on the list having come from GetGeneratorsForNode; first remembers which
        // list was taken and so picks the right interface here and in the branches below.
        ok = static_cast<ILuGeneratorPlugIn *>(*it)->Generate(node, false);
        if (opened)
            app->EndUndoOp();
    } else if (first == LuMenuID::kImporterFirst) {
        ok = static_cast<ILuImporterPlugIn *>(*it)->Import(node);
    } else {
        ok = static_cast<ILuExporterPlugIn *>(*it)->Export(node);
    }
    if (!ok && messageBox)
        messageBox(failure);
    // Done whatever the result, so the views are refreshed after a failure as well, once the
    // message has been shown.
    UpdateAll();
    Modified();
}

// Answers true when the key has been dealt with. Actions without a case, such as selecting the
// previous or next row and opening the context menu, give false and are left to the caller.
bool LuWorkspaceCommands::OnKey(LuTreeKeyAction action)
{
    LuWorkspaceNodeEdits edits(tree);
    switch (action) {
    case LU_KEY_EDIT: {
        // Return does two things: it flips the expansion of the caret's row and then sends the
        // edit command. A state of 0 under the mask LU_TREE_EXPANDED collapses the row.
        if (LuWorkspaceTreeItem *caret = tree->CaretItem()) {
            // Through the item states, so that the view expands or collapses the row too.
            if (LuNode *node = tree->GetNodeFromItem(caret))
                tree->SetNodeListItemState({node}, caret->IsExpanded() ? 0 : LU_TREE_EXPANDED,
                                           LU_TREE_EXPANDED, false);
            tree->UpdateTreeItem(caret, LU_TREE_UPDATE_IMAGE);
        }
        OnCommand(LuMenuID::kEdit);
        return true;
    }
    // The key counts as handled even when the node cannot move any further, so Ctrl+Up does not go
    // on to move the selection.
    case LU_KEY_MOVE_UP:
        edits.MoveCaretNode(true);
        return true;
    case LU_KEY_MOVE_DOWN:
        edits.MoveCaretNode(false);
        return true;
    case LU_KEY_COPY:
        return OnCommand(LuMenuID::kCopy);
    case LU_KEY_PASTE:
        return OnCommand(LuMenuID::kPaste);
    case LU_KEY_CUT:
        return OnCommand(LuMenuID::kCut);
    case LU_KEY_DELETE:
        return OnCommand(LuMenuID::kDelete);
    case LU_KEY_EXPAND_SELECTED: {
        std::vector<LuNode *> nodes = edits.SelectedNodes(false);
        tree->SetNodeListItemState(nodes, LU_TREE_EXPANDED, LU_TREE_EXPANDED, false);
        return true;
    }
    case LU_KEY_UPDATE_ALL: {
        // Refreshes everything but changes nothing the user saved: no modified flag.
        LuUtilWaitCursor wait;
        UpdateAll();
        return true;
    }
    case LU_KEY_RENAME:
        return OnCommand(LuMenuID::kRename);
    case LU_KEY_ACTIVATE_EFFECT:
        return OnCommand(LuMenuID::kSetActiveEffect);
    default:
        return false;
    }
}

// Every broadcast of a command keeps the tree's focus rule: an editor that takes the focus
// while a node is added or updated gives it back to the tree.
void LuWorkspaceCommands::Send(int message, LuNode *node) const
{
    LuWorkspaceNodeEdits(tree).Broadcast(message, node);
}

// Answers true when the ID belongs to the tree, even if the selected node does not suit it and
// nothing happens. False means an unknown ID or no application. The tests run from top to bottom,
// mostly over ranges, so a new ID must not fall into a range that is tested earlier.
bool LuWorkspaceCommands::OnCommand(unsigned id)
{
    ILuApplication *app = App();
    if (!app)
        return false;
    // May be null. The branches test it themselves, while the methods they call ask for the
    // selection again.
    LuNode *node = Single();
    using namespace LuMenuID;
    if (id >= kEmptyGroup && id <= kGroupOpenGL) {
        AddEffectGroup(id);
    } else if (id >= kDefaultDirectX && id <= kOpenGLTemplateEnd) {
        if (id == kDirectXTemplateEnd || id == kOpenGLTemplateEnd)
            return false; // outside the template lists the menu makes
        if (id == kEmptyEffectEntry) {
            // Between the default effects and the templates: an empty entry, as the command does.
            if (app->BeginUndoGroup(u"Effect Add Undo"))
                app->EndUndoOp();
        } else {
            AddEffect(id);
        }
    } else if (id == kSetActiveEffect) {
        if (Is(node, u"LuEffect")) {
            WorkspaceViewFlags flags;
            GetWorkspaceProperties(&flags);
            if (flags.expandActiveEffect)
                tree->SetNodeListItemState({node}, LU_TREE_EXPANDED, LU_TREE_EXPANDED, false);
            LuWorkspaceTreeModel::UpdateGuard guard(tree);
            Activate(node);
        }
    } else if (id == kAddCamera) {
        if (!Is(node, u"LuEffect"))
            return true;
        auto *effect = static_cast<LuEffect *>(node);
        // Read before the addition: the new camera becomes the active one when the effect had
        // none, and an existing choice is kept.
        bool first = !effect->GetActiveCamera();
        auto *camera = new LuCamera;
        camera->SetName(u"Camera");
        LuWorkspaceTreeModel::UpdateGuard guard(tree);
        // The result has to be tested first, because after false AddNode has already deleted the
        // camera.
        if (AddNode(node, camera, true) && first)
            effect->SetActiveCamera(camera);
    } else if (id == kAddPass) {
        if (!Is(node, u"LuEffect"))
            return true;
        auto *effect = static_cast<LuEffect *>(node);
        // Passes count from zero: an effect with two passes gets "Pass 2" at index 2.
        int index = effect->GetNumPasses();
        std::u16string name = u"Pass " + LuIntToUtf16(index);
        LuPass *pass = node->GetAPI() == u"OpenGL" ? new LuGLPass(name.c_str(), index)
                                                   : new LuPass(name.c_str(), index);
        LuWorkspaceTreeModel::UpdateGuard guard(tree);
        // The group is open during the initialization and the broadcasts, so records made there
        // join that of the added pass in one undo step.
        bool group = app->BeginUndoGroup(u"Pass Add Undo");
        if (!effect->AddPass(pass)) {
            delete pass;
        } else {
            pass->AutoInitializeNode();
            Modified();
            Send(LU_MSG_NODE_ADDED, pass);
            Modified();
            Send(LU_MSG_NODE_UPDATED, node);
            Modified();
            AddAndClose(new LuAddNodeUndoOp(pass, nullptr));
        }
        if (group)
            app->EndUndoOp();
    } else if (id == kAddRenderState) {
        // A pass holds one render state block, so a second request ends here.
        if (!Is(node, u"LuPass") || static_cast<LuPass *>(node)->GetRenderStateBlock())
            return true;
        auto *block = new LuRenderStateBlock;
        block->SetName(u"Render State");
        LuWorkspaceTreeModel::UpdateGuard guard(tree);
        AddNode(node, block, false);
    } else if (id == kAddVertexTextureObject || id == kAddTextureObject) {
        if (!Is(node, u"LuPass"))
            return true;
        auto *pass = static_cast<LuPass *>(node);
        bool vertex = id == kAddVertexTextureObject;
        // Vertex textures and ordinary textures are counted apart. A pass with one texture and no
        // vertex texture names the next ones "Texture1" and "VertexTexture0".
        int stage = vertex ? pass->GetNumVertexTextureObjects() : pass->GetNumTextureObjects();
        auto *object = new LuTextureObject(vertex, stage, node->GetAPI().GetBuffer());
        object->SetName(((vertex ? u"VertexTexture" : u"Texture") + LuIntToUtf16(stage)).c_str());
        LuWorkspaceTreeModel::UpdateGuard guard(tree);
        AddNode(node, object, false);
    } else if (id == kAddLightObject || id == kAddMaterialObject) {
        if (!Is(node, u"LuPass"))
            return true;
        auto *pass = static_cast<LuPass *>(node);
        bool light = id == kAddLightObject;
        // Lights and materials have separate counts in the same way, and the count serves as both
        // the index and the end of the name.
        int index = light ? pass->GetNumLightObjects() : pass->GetNumMaterialObjects();
        LuNode *object =
            light ? static_cast<LuNode *>(new LuLightObject(index, node->GetAPI().GetBuffer()))
                  : new LuMaterialObject(index, node->GetAPI().GetBuffer());
        object->SetName(((light ? u"Light" : u"Material") + LuIntToUtf16(index)).c_str());
        LuWorkspaceTreeModel::UpdateGuard guard(tree);
        AddNode(node, object, false);
    } else if (id >= kAddStreamMapRef && id <= kAddRenderTargetLast) {
        AddPassReference(id);
    } else if (id >= kVertexAsm && id <= kPixelGLSL) {
        AddShader(id);
    } else if (id >= kAddObjectReference && id <= kAddObjectReferenceLast) {
        AddObjectReference(id);
    } else if (id >= kModelFileFirst && id <= kMediaFileLast) {
        AddMediaFile(id);
    } else if (id == kArtistVariable) {
        if (!Is(node, u"LuVariable"))
            return true;
        LuWorkspaceTreeModel::UpdateGuard guard(tree);
        auto *variable = static_cast<LuVariable *>(node);
        Modified();
        variable->SetIsArtistEditable(!variable->IsArtistEditable());
        Send(LU_MSG_NODE_UPDATED, node);
        Modified();
    } else if (id == kSetActiveCamera) {
        if (!Is(node, u"LuCamera"))
            return true;
        // The camera may lie deeper than directly below the effect, so the effect is looked up
        // among its ancestors; a camera outside an effect cannot be made active.
        auto *effect = static_cast<LuEffect *>(node->GetNodeParent(u"LuEffect"));
        if (!effect)
            return true;
        LuWorkspaceTreeModel::UpdateGuard guard(tree);
        // The command works as a switch: given for the camera that is already active, it leaves
        // the effect without an active camera.
        effect->SetActiveCamera(effect->GetActiveCamera() == node ? nullptr
                                                                  : static_cast<LuCamera *>(node));
        Send(LU_MSG_NODE_UPDATED, effect);
        Modified();
    } else if (id == kUseActiveCamera) {
        if (!Is(node, u"LuCameraReference"))
            return true;
        LuWorkspaceTreeModel::UpdateGuard guard(tree);
        auto *reference = static_cast<LuCameraReference *>(node);
        Modified();
        reference->SetUseActiveCamera(!reference->IsUseActiveCamera());
        Send(LU_MSG_NODE_UPDATED, node);
        Modified();
    } else if (id == kToggle) {
        Toggle(node);
    } else if (id == kRename) {
        // The callback may be unset; the command then does nothing but still counts as handled.
        if (rename)
            rename();
    } else if (id == kCut) {
        LuWorkspaceNodeEdits(tree).CutSelectedNodes();
    } else if (id == kCopy) {
        LuWorkspaceClipboard(tree).CopySelectedNodes();
    } else if (id == kPaste) {
        // A single pasted node onto a node it can bind to binds as a dropped node would.
        LuWorkspaceClipboard(tree, [this](LuNode *pasted, LuNode *onto) {
            return LinkDroppedNode(tree, pasted, onto);
        }).PasteSelectedNodes();
    } else if (id == kDelete) {
        LuWorkspaceNodeEdits(tree).DeleteSelectedNodes();
    } else if (id == kEdit || id == kOpenPreferred ||
               (id >= kEditWithFirst && id <= kEditWithLast)) {
        // The plain edit command is passed on as kOpenPreferred; the other IDs go through
        // unchanged, so that openEditor can tell which editor was picked.
        if (node && openEditor)
            openEditor(node, id == kEdit ? kOpenPreferred : id);
    } else if (id == kAddRenderableTexture) {
        if (!node)
            return true;
        // The first one is called "renderTexture" and the next "renderTexture1", counted among the
        // children of the selected node.
        int count = node->GetChildListByType(u"LuRenderableTexture").GetCount();
        std::u16string name =
            count ? u"renderTexture" + LuIntToUtf16(count) : std::u16string(u"renderTexture");
        LuWorkspaceTreeModel::UpdateGuard guard(tree);
        AddNode(node, new LuRenderableTexture(name.c_str(), 512, 512, 21, false, true), true);
    } else if (id == kAddStreamMapping) {
        if (node)
            AddNode(node, new LuStreamMap(u"Stream Mapping", true), true);
    } else if (id == kAddModel) {
        if (!node)
            return true;
        LuEffectWorkspace *ws = app->GetWorkspace();
        // Models are counted through the whole workspace, unlike the render textures above, so the
        // numbers run on across effects; without a workspace the name is plain "myModel".
        int count = ws ? ws->GetDescendantListByType(u"LuModelData").GetCount() : 0;
        std::u16string name = count ? u"myModel" + LuIntToUtf16(count) : std::u16string(u"myModel");
        // The default model is one the program's own loaders read.
        std::u16string file = DefaultMediaFile(true, u"Torus.x");
        LuWorkspaceTreeModel::UpdateGuard guard(tree);
        AddNode(node, new LuModelData(name.c_str(), file.c_str()), true);
    } else if (id == kAddNote) {
        if (!node)
            return true;
        auto *note = new LuStringVariable;
        note->SetName((std::u16string(node->GetName().GetBuffer()) + u" Notes").c_str());
        LuWorkspaceTreeModel::UpdateGuard guard(tree);
        AddNode(node, note, true);
    } else if (id >= kVariableFirst && id <= kVariableLast) {
        AddVariable(id);
    } else if (id == kPrintShaders) {
        // Works on the caret's node rather than the single selected one, so it is also available
        // while several nodes are selected.
        LuWorkspaceTreeItem *caret = tree->CaretItem();
        LuNode *target = caret ? tree->GetNodeFromItem(caret) : nullptr;
        if (target && printShaders)
            printShaders(target);
    } else if (id == kLeftHanded || id == kRightHanded) {
        if (!Is(node, u"LuModelData"))
            return true;
        auto *model = static_cast<LuModelData *>(node);
        auto value = id == kLeftHanded ? LU_MODEL_ORIENTATION_LHS : LU_MODEL_ORIENTATION_RHS;
        // Setting the orientation the model already has makes no undo entry; the texture origin
        // below follows the same rule.
        if (model->GetOrientation() == value)
            return true;
        LuWorkspaceTreeModel::UpdateGuard guard(tree);
        // The record is made before SetOrientation, while the model still has its former
        // orientation.
        AddAndClose(new LuModelOrientationChangeUndoOp(model, value));
        model->SetOrientation(value);
        Modified();
        Send(LU_MSG_MODEL_ORIENTATION_CHANGED, node);
    } else if (id == kTopLeft || id == kBottomLeft) {
        if (!Is(node, u"LuTextureVariable"))
            return true;
        auto *texture = static_cast<LuTextureVariable *>(node);
        auto value = id == kTopLeft ? LU_TEXTURE_ORIGIN_TOP_LEFT : LU_TEXTURE_ORIGIN_BOTTOM_LEFT;
        if (texture->GetOrigin() == value)
            return true;
        LuWorkspaceTreeModel::UpdateGuard guard(tree);
        AddAndClose(new LuTextureOriginChangeUndoOp(texture, value));
        texture->SetOrigin(value);
        Modified();
        Send(LU_MSG_TEXTURE_ORIGIN_CHANGED, node);
    } else if ((id >= kPredefinedFirst && id <= kPredefinedLast) ||
               (id >= kPrelinkedFirst && id <= kPrelinkedLast)) {
        AddListedVariable(id);
    } else if (id >= kSemanticFirst && id <= kSemanticLast) {
        SetSemantic(id);
    } else if (id == kClearSemantic) {
        if (!Is(node, u"LuVariable") || !app->GetPredefinedVariableManager())
            return true;
        auto *variable = static_cast<LuVariable *>(node);
        const LuWChar *semantic = variable->GetVariableSemantic();
        // A variable without a semantic has nothing to clear, so no undo entry is made.
        if (!semantic || !*semantic)
            return true;
        LuWorkspaceTreeModel::UpdateGuard guard(tree);
        AddAndClose(new LuSemanticChangeUndoOp(variable, u""));
        variable->SetVariableSemantic(u"");
        Modified();
        Send(LU_MSG_SEMANTIC_CHANGED, node);
    } else if (id >= kReferenceTargetFirst && id <= kReferenceTargetLast) {
        // The data of the menu item are the name of the chosen target, and the reference is bound
        // to it by taking that name.
        std::u16string name;
        if (!node || !menu || !menu->GetItemData(id, &name))
            return true;
        // The name is checked against the node's parent before anything changes, so a refused
        // choice leaves neither an undo record nor a modified flag.
        if (!node->IsNodeNameValid(node->GetParent(), name.c_str(), nullptr)) {
            if (messageBox) {
                std::u16string text = u"Node name (\"" + name +
                                      u"\") is invalid, or already defined.\nPlease enter a new "
                                      u"name.";
                messageBox(text.c_str());
            }
            // The box took the focus: the tree gets it back, showing the node it left unchanged.
            tree->FocusView();
            if (LuWorkspaceTreeItem *item = tree->FindTreeItem(node))
                tree->SelectTreeItem(item, true);
            return true;
        }
        // Picking the target the reference already names changes nothing and does not mark the
        // workspace as modified.
        if (name != node->GetName().GetBuffer()) {
            LuWorkspaceTreeModel::UpdateGuard guard(tree);
            LuWorkspaceNodeEdits(tree).RenameNode(node, name.c_str());
            Modified();
            Send(LU_MSG_NODE_UPDATED, node);
            Modified();
        }
    } else if ((id >= kGeneratorFirst && id <= kGeneratorLast) ||
               (id >= kImporterFirst && id <= kImporterLast) ||
               (id >= kExporterFirst && id <= kExporterLast)) {
        PlugIn(id);
    } else if (id == LU_CMD_SELECT_ALL) {
        SelectAll();
    } else if (id == kTexturePreview) {
        if (node)
            LuOpenTexturePreview(node);
    } else if (id == LU_CMD_DELETE) {
        // The general edit commands of the application run through the tree's own IDs, so both
        // routes behave alike.
        return OnCommand(kDelete);
    } else if (id == LU_CMD_COPY) {
        return OnCommand(kCopy);
    } else if (id == LU_CMD_CUT) {
        return OnCommand(kCut);
    } else if (id == LU_CMD_PASTE) {
        return OnCommand(kPaste);
    } else {
        // Tells the caller that the ID is not one of the tree's, so that it can be handled
        // elsewhere.
        return false;
    }
    return true;
}
