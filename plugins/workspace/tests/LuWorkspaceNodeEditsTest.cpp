#include "LuWorkspaceNodeEdits.h"

#include "LuEffectGroup.h"
#include "LuLightObject.h"
#include "LuShaderConstant.h"
#include "LuWorkspaceClipboard.h"
#include "LuWorkspaceEditFixture.h"

#include <functional>

namespace {

// An effect group that refuses every child once told to: the rules allow what it then refuses,
// as a class with rules of its own can.
class LuRefusingGroup : public LuEffectGroup
{
public:
    LuRefusingGroup()
        : LuEffectGroup(u"Refusing")
    {}
    bool AddChild(LuNode *child, LuNode *before = nullptr) override
    {
        return !refuse && LuEffectGroup::AddChild(child, before);
    }
    bool refuse = false;
};

std::string Names(LuNode *parent)
{
    std::string text;
    for (LuNode::iterator it = parent->BeginChildren(); it != parent->EndChildren(); ++it)
        text += (text.empty() ? "" : ",") + LuTestUtf8((*it)->GetName().GetBuffer());
    return text;
}

std::string Text(const LuString<LuWChar> &text)
{
    return LuTestUtf8(text.GetBuffer() ? text.GetBuffer() : u"");
}

} // namespace

class LuWorkspaceNodeEditsTest : public LuWorkspaceEditTest
{
protected:
    LuWorkspaceNodeEdits Edits() { return LuWorkspaceNodeEdits(model); }

    // Runs the edit and checks that it made exactly one undo entry of that name, that undo
    // brings back the exact tree of before and redo the exact tree of after, and again.
    void ExpectUndoRedo(const char *entry, const std::function<void()> &edit)
    {
        std::string before = Snapshot();
        int entries = host->GetNumUndoOps();
        edit();
        std::string after = Snapshot();
        ASSERT_NE(after, before) << "the edit changed nothing";
        ASSERT_EQ(host->GetNumUndoOps(), entries + 1);
        EXPECT_EQ(host->messageBlockCount, 0);
        EXPECT_FALSE(host->IsUndoOpOpen());
        EXPECT_EQ(Text(LastEntryName()), entry);
        for (int round = 0; round < 2; ++round) {
            host->Undo();
            EXPECT_EQ(Snapshot(), before) << "undo, round " << round;
            host->Redo();
            EXPECT_EQ(Snapshot(), after) << "redo, round " << round;
        }
        EXPECT_EQ(host->messageBlockCount, 0);
        // The tree shows what the workspace holds.
        EXPECT_EQ(model->ItemCount(), [this] {
            LuWorkspaceTreeModel fresh;
            fresh.OnNodeEvent(LU_MSG_WORKSPACE_RESET, 0, 0, nullptr);
            fresh.RunPendingRequests();
            return fresh.ItemCount();
        }());
    }
    LuString<LuWChar> LastEntryName()
    {
        // The entry is undone and redone once to read its name from the status texts.
        host->statusLog.clear();
        host->Undo();
        host->Redo();
        for (const std::u16string &status : host->statusLog)
            if (status.rfind(u"Executing redo: ", 0) == 0) {
                std::u16string name = status.substr(16);
                return name.substr(0, name.size() - 3).c_str();
            }
        return LuString<LuWChar>();
    }
};

// Every edit is one undo entry; undo gives back the saved XML, the child order, the indices
// and the active effect exactly, and redo the edited ones.
TEST_F(LuWorkspaceNodeEditsTest, EachEditUndoesAndRedoesExactly)
{
    struct Case
    {
        const char *what;
        const char *entry;
        std::function<void()> edit;
        std::function<void()> check; // after the edit
    };
    LuWorkspaceNodeEdits edits = Edits();
    const std::u16string effect = u"Group.Shiny";
    auto n = [this, effect](const char16_t *name) { return N(effect + u"." + name); };
    const Case cases[] = {
        {"delete one node", "Node Delete Undo", [&] { edits.DeleteNode(n(u"time"), false); },
         [&] { EXPECT_EQ(n(u"time"), nullptr); }},
        {"delete the selection", "CLuWorkspaceSelectionUndoOp",
         [&] {
             Select({n(u"baseTex"), n(u"Pass 3"), n(u"Pass 2.gloss")});
             edits.DeleteSelectedNodes();
         },
         [&] {
             EXPECT_EQ(n(u"Pass 3"), nullptr);
             EXPECT_EQ(n(u"baseTex"), nullptr);
             EXPECT_NE(n(u"Pass 2"), nullptr);
         }},
        {"delete the active effect's group", "CLuWorkspaceSelectionUndoOp",
         [&] {
             Select({N(u"Group")});
             edits.DeleteSelectedNodes();
         },
         [&] { EXPECT_EQ(host->workspace->GetActiveEffect(), nullptr); }},
        {"rename", "Renaming a node", [&] { EXPECT_TRUE(edits.RenameNode(n(u"time"), u"clock")); },
         [&] { EXPECT_NE(n(u"clock"), nullptr); }},
        {"move into a pass", "Node Drag and Drop Undo",
         [&] { edits.MoveNodeByDrag(n(u"time"), n(u"Pass 1")); },
         [&] { EXPECT_NE(n(u"Pass 1.time"), nullptr); }},
        {"move beside a variable", "Node Drag and Drop Undo",
         [&] { edits.MoveNodeByDrag(n(u"useFog"), n(u"Pass 2.gloss")); },
         [&] { EXPECT_NE(n(u"Pass 2.useFog"), nullptr); }},
        {"move the active effect", "Node Drag and Drop Undo",
         [&] { edits.MoveNodeByDrag(N(effect), N(u"Other")); },
         [&] {
             ASSERT_NE(N(u"Other.Shiny"), nullptr);
             EXPECT_EQ(host->workspace->GetActiveEffect(), N(u"Other.Shiny"));
         }},
        {"reorder down", "Node Move Down Undo",
         [&] {
             Select({n(u"Pass 1")});
             EXPECT_TRUE(edits.MoveCaretNode(false));
         },
         [&] {
             EXPECT_EQ(static_cast<LuPass *>(n(u"Pass 1"))->GetPassIndex(), 1);
             EXPECT_EQ(static_cast<LuPass *>(n(u"Pass 2"))->GetPassIndex(), 0);
         }},
        {"cut", "CLuWorkspaceSelectionUndoOp",
         [&] {
             Select({n(u"tint"), n(u"world")});
             edits.CutSelectedNodes();
         },
         [&] {
             std::string bytes;
             EXPECT_TRUE(ui.GetClipboardData(kLuClipboardNodeFormat, bytes));
             EXPECT_NE(bytes.find("NAME=\"tint\""), std::string::npos);
             EXPECT_EQ(n(u"tint"), nullptr);
         }},
    };
    // A second group for the effect to move to; made before the first snapshot.
    ASSERT_NE(host->workspace->AddEffectGroup(u"Other"), nullptr);
    Rebuild();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ExpectUndoRedo(c.entry, c.edit);
        c.check();
        // Back to the workspace as built, for the next case.
        host->Undo();
        host->undo.ClearAll();
    }
    EXPECT_TRUE(ui.GetMessageBoxes().empty());
}

// Inserting places a node into the target when it may hold it, else beside it, numbered for
// the place, and an effect becomes active when there was none.
TEST_F(LuWorkspaceNodeEditsTest, InsertIntoOrBesideWithNumbering)
{
    LuWorkspaceNodeEdits edits = Edits();
    struct Case
    {
        const char *what;
        std::function<LuNode *()> make;
        LuNode *target;
        LuNode *parent;   // where it ends up
        int slot;         // its index afterwards (-1: none)
        const char *next; // the sibling after it ("" at the end)
    } cases[] = {
        {"float into the pass", [] { return new LuFloatVariable(1.0f); }, ws.pass, ws.pass, -1, ""},
        {"pass onto a pass", [] { return new LuPass(u"Extra", 7); }, ws.pass, ws.effect, 1,
         "Pass 2"},
        {"pass into the effect", [] { return new LuPass(u"Extra", 7); }, ws.effect, ws.effect, 3,
         ""},
        {"texture object onto the vertex texture object",
         [] {
             LuTextureObject *object = new LuTextureObject(false, 5, u"D3D");
             object->SetName(u"extraTexture");
             return object;
         },
         ws.vertexTextureObject, ws.pass, 1, ""},
        {"texture object onto a texture object",
         [] {
             LuTextureObject *object = new LuTextureObject(false, 5, u"D3D");
             object->SetName(u"extraTexture");
             return object;
         },
         ws.textureObject, ws.pass, 1, "Texture1"},
        {"light object into the pass",
         [] {
             LuLightObject *light = new LuLightObject;
             light->SetName(u"sun");
             return light;
         },
         ws.pass, ws.pass, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string before = Snapshot();
        LuNode *node = c.make();
        ASSERT_TRUE(host->BeginUndoGroup(u"Insert"));
        ASSERT_TRUE(edits.InsertPastedNode(c.target, false, node));
        host->EndUndoOp();
        EXPECT_EQ(node->GetParent(), c.parent);
        int slot = -1;
        node->GetSlotIndex(&slot);
        EXPECT_EQ(slot, c.slot);
        LuNode *next = c.parent->GetChild(c.parent->GetChildNodeIndex(node) + 1);
        EXPECT_EQ(next ? Text(next->GetName()) : "", c.next) << Names(c.parent);
        EXPECT_TRUE(host->IsRegistered(node));
        std::string after = Snapshot();
        host->Undo();
        EXPECT_EQ(Snapshot(), before);
        host->Redo();
        EXPECT_EQ(Snapshot(), after);
        host->Undo();
    }

    // With no active effect, an inserted effect group's first effect becomes active, in the
    // same undo entry.
    host->workspace->SetActiveEffect(nullptr);
    LuEffectGroup *group = new LuEffectGroup(u"Fresh");
    LuDirectXEffect *effect = new LuDirectXEffect(u"New");
    ASSERT_TRUE(group->AddChild(effect));
    ASSERT_TRUE(host->BeginUndoGroup(u"Insert"));
    ASSERT_TRUE(edits.InsertPastedNode(host->workspace, false, group));
    host->EndUndoOp();
    EXPECT_EQ(host->workspace->GetActiveEffect(), effect);
    host->Undo();
    EXPECT_EQ(host->workspace->GetActiveEffect(), nullptr);
    EXPECT_EQ(host->workspace->GetChild(u"Fresh"), nullptr);
}

// The reasons of refused drops, word for word.
TEST_F(LuWorkspaceNodeEditsTest, DropChecksGiveTheirReasons)
{
    LuWorkspaceNodeEdits edits = Edits();
    LuGLShader *vertex = new LuGLShader(u"vs2", false);
    roots.push_back(vertex);
    LuHLSLShader *hlsl = new LuHLSLShader(u"vs3", false);
    roots.push_back(hlsl);
    LuPass *glPass = new LuGLPass(u"Stray", 0);
    roots.push_back(glPass);
    LuFloatVariable *gloss = new LuFloatVariable(0.0f);
    gloss->SetName(u"gloss");
    roots.push_back(gloss);
    struct Case
    {
        const char *what;
        LuNode *source;
        LuNode *target;
        bool ok;
        bool beside;
        const char *reason; // on refusal
    } cases[] = {
        {"no target", ws.plainFloat, nullptr, false, false, "Invalid Drop Node"},
        {"no source", nullptr, ws.pass, false, false, "Invalid Drag Node"},
        {"same node", ws.pass, ws.pass, false, false, "Drag Node is the same as the Drop Node"},
        {"ancestor", ws.effect, ws.pass, false, false, "Drag Node is an ancestor of the Drop Node"},
        {"workspace onto a node outside it", ws.workspace, gloss, false, false,
         "Cannot drag the Effect Workspace Node"},
        {"into a pass", ws.plainFloat, ws.pass, true, false, ""},
        {"beside a variable", ws.plainFloat, ws.artistFloat, true, true, ""},
        {"pass at workspace level", ws.pass, ws.settings, false, false,
         "LuPass:Pass 1 is not allowed as a child"},
        {"name conflict into", gloss, ws.disabledPass, false, false,
         "LuFloatVariable:gloss name conflicts with another node"},
        {"name conflict beside", gloss, ws.artistFloat, false, false,
         "LuFloatVariable:gloss name conflicts with another node"},
        {"pass full of shaders", hlsl, ws.pass, false, false,
         "LuHLSLShader:vs3 exceeds number of allowed children of this type"},
        {"second vertex shader", vertex, ws.glPass, false, false,
         "LuGLShader:vs2 shader type conflicts with another node"},
        {"second vertex shader onto a node of the pass", vertex, ws.glShader, false, false,
         "LuGLShader:vs2 shader type conflicts with another node"},
        {"OpenGL pass onto a DirectX pass", glPass, ws.pass, false, false,
         "LuGLPass:Stray has a conflicting API"},
        {"OpenGL pass into a DirectX effect", glPass, ws.effect, false, false,
         "LuGLPass:Stray is not allowed as a child"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LuString<LuWChar> reason = u"stale";
        bool beside = !c.beside;
        EXPECT_EQ(edits.CanDropNodes(c.source, c.target, &reason, &beside, false), c.ok);
        if (c.ok)
            EXPECT_EQ(beside, c.beside);
        else
            EXPECT_EQ(Text(reason), c.reason);
    }
    // Name conflicts may be ignored (a paste makes the names unique).
    LuString<LuWChar> reason;
    bool beside = false;
    EXPECT_TRUE(edits.CanDropNodes(gloss, ws.disabledPass, &reason, &beside, true));
    // A list fails with its first refusal; a missing list or target has its own reason.
    std::vector<LuNode *> list{ws.plainFloat, ws.pass};
    EXPECT_FALSE(edits.CanDropNodeList(&list, ws.settings, &reason, false));
    EXPECT_EQ(Text(reason), "LuPass:Pass 1 is not allowed as a child");
    EXPECT_FALSE(edits.CanDropNodeList(nullptr, ws.pass, &reason, false));
    EXPECT_EQ(Text(reason), "Invalid Drag and Drop nodes");
    list = {ws.plainFloat, ws.flag};
    EXPECT_TRUE(edits.CanDropNodeList(&list, ws.pass, &reason, false));
    EXPECT_EQ(Text(reason), "");
}

// A move the checks refuse changes nothing; a move whose insertion is refused after all puts
// the node back where it was, registered, and its undo entry keeps the tree as it is.
TEST_F(LuWorkspaceNodeEditsTest, RefusedMovesLeaveTheNodeInPlace)
{
    LuWorkspaceNodeEdits edits = Edits();
    std::string before = Snapshot();
    int entries = host->GetNumUndoOps();
    edits.MoveNodeByDrag(ws.pass, ws.settings);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(host->GetNumUndoOps(), entries);

    LuRefusingGroup *refusing = new LuRefusingGroup;
    ASSERT_TRUE(host->workspace->AddChild(refusing));
    refusing->refuse = true;
    Rebuild();
    before = Snapshot();
    int index = ws.group->GetChildNodeIndex(ws.glEffect);
    LuString<LuWChar> reason;
    bool beside = true;
    ASSERT_TRUE(edits.CanDropNodes(ws.glEffect, refusing, &reason, &beside, false));
    EXPECT_FALSE(beside);
    edits.MoveNodeByDrag(ws.glEffect, refusing);
    EXPECT_EQ(ws.glEffect->GetParent(), ws.group);
    EXPECT_EQ(ws.group->GetChildNodeIndex(ws.glEffect), index);
    EXPECT_TRUE(host->IsRegistered(ws.glEffect));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(host->messageBlockCount, 0);
    EXPECT_FALSE(host->IsUndoOpOpen());
    ASSERT_EQ(host->GetNumUndoOps(), entries + 1);
    LuNodeID id = ws.glEffect->GetNodeID();
    host->Undo();
    EXPECT_EQ(Snapshot(), before);
    host->Redo();
    EXPECT_EQ(Snapshot(), before);
    // Undo and redo re-create nodes under their identities: the effect is found again.
    EXPECT_NE(host->FindNode(&id), nullptr);
    EXPECT_NE(model->FindTreeItem(host->FindNode(&id)), nullptr);
}

// Ctrl+Up and Ctrl+Down exchange a node with its sibling and never change its parent; at the
// first or last sibling they do nothing at all.
TEST_F(LuWorkspaceNodeEditsTest, ReorderStaysAmongSiblings)
{
    LuWorkspaceNodeEdits edits = Edits();
    // A visible note just before a float variable: a float variable may hold a note, but a
    // reorder never puts it there.
    LuStringVariable *remark = new LuStringVariable;
    remark->SetName(u"remark");
    ASSERT_TRUE(ws.effect->AddChild(remark, ws.plainFloat));
    Rebuild();
    LuWorkspaceTreeItem *timeItem = model->FindTreeItem(ws.plainFloat);
    ASSERT_NE(timeItem, nullptr);
    ASSERT_EQ(timeItem->parent->children[static_cast<size_t>(timeItem->Row() - 1)]->node,
              static_cast<LuNode *>(remark));

    Select({ws.plainFloat});
    std::string before = Snapshot();
    ASSERT_TRUE(edits.MoveCaretNode(true));
    EXPECT_EQ(remark->GetParent(), ws.effect);
    EXPECT_EQ(ws.plainFloat->GetParent(), ws.effect);
    EXPECT_EQ(ws.effect->GetChildNodeIndex(remark),
              ws.effect->GetChildNodeIndex(ws.plainFloat) + 1);
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"time"});
    host->Undo();
    EXPECT_EQ(Snapshot(), before);

    // The first and the last sibling: nothing moves and no undo entry is made.
    LuWorkspaceTreeItem *effectItem = model->FindTreeItem(ws.effect);
    ASSERT_NE(effectItem, nullptr);
    struct Case
    {
        const char *what;
        size_t row; // of the caret among the effect's items
        bool up;
    } cases[] = {
        {"up at the first", 0, true},
        {"down at the last", effectItem->children.size() - 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Select({model->GetNodeFromItem(effectItem->children[c.row].get())});
        before = Snapshot();
        int entries = host->GetNumUndoOps();
        EXPECT_FALSE(edits.MoveCaretNode(c.up));
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(host->GetNumUndoOps(), entries);
        EXPECT_EQ(SelectedNames().size(), 1u);
    }

    // Passes exchange their indices as well, so the order shown follows; two items selected,
    // or the Art view, do nothing.
    Select({ws.disabledPass});
    ASSERT_TRUE(edits.MoveCaretNode(false));
    EXPECT_EQ(ws.disabledPass->GetPassIndex(), 2);
    EXPECT_EQ(ws.emptyPass->GetPassIndex(), 1);
    EXPECT_LT(ws.effect->GetChildNodeIndex(ws.emptyPass),
              ws.effect->GetChildNodeIndex(ws.disabledPass));
    Select({ws.pass, ws.emptyPass});
    EXPECT_FALSE(edits.MoveCaretNode(false));
    Select({ws.pass});
    model->SetViewMode(LU_VIEW_ART);
    EXPECT_FALSE(edits.MoveCaretNode(false));
}

// Cutting the last child selects the previous sibling, undo selects the cut nodes again and
// redo the sibling; a subtree selected with its descendant is cut once.
TEST_F(LuWorkspaceNodeEditsTest, CutAndDeleteKeepTheSelection)
{
    LuWorkspaceNodeEdits edits = Edits();
    LuWorkspaceTreeItem *passItem = model->FindTreeItem(ws.pass);
    ASSERT_NE(passItem, nullptr);
    LuNode *last = model->GetNodeFromItem(passItem->children.back().get());
    LuNode *previous =
        model->GetNodeFromItem(passItem->children[passItem->children.size() - 2].get());
    std::string lastName = Text(last->GetName());
    Select({last});
    edits.CutSelectedNodes();
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{Text(previous->GetName())});
    host->Undo();
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{lastName});
    host->Redo();
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{Text(previous->GetName())});
    host->Undo();

    // The pass and its render state block: the pass is deleted once, with what is below.
    int broadcastsBefore = static_cast<int>(host->BroadcastsOf(LU_MSG_NODE_REMOVED).size());
    Select({ws.emptyPass});
    edits.DeleteSelectedNodes();
    EXPECT_EQ(static_cast<int>(host->BroadcastsOf(LU_MSG_NODE_REMOVED).size()),
              broadcastsBefore + 1);
    Select({ws.disabledPass, ws.artistFloat, ws.texture, ws.matrix});
    int rebuilds = model->RebuildCount();
    edits.DeleteSelectedNodes();
    EXPECT_EQ(model->RebuildCount(), rebuilds + 1);
    EXPECT_EQ(ws.effect->GetChild(u"Pass 2"), nullptr);
    EXPECT_EQ(static_cast<int>(host->BroadcastsOf(LU_MSG_NODE_REMOVED).size()),
              broadcastsBefore + 4);
    // The view got the focus back.
    EXPECT_TRUE(view.focused);
    // Undoing is batched the same way: one rebuild.
    rebuilds = model->RebuildCount();
    host->Undo();
    EXPECT_EQ(model->RebuildCount(), rebuilds + 1);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"world", "baseTex", "Pass 2"}));
    host->Redo();

    // Nothing in the Art view, and never the workspace.
    int entries = host->GetNumUndoOps();
    Select({ws.workspace});
    edits.DeleteSelectedNodes();
    model->SetViewMode(LU_VIEW_ART);
    Select({ws.group});
    edits.DeleteSelectedNodes();
    EXPECT_EQ(host->GetNumUndoOps(), entries);
}

// Deleting a selection that holds the active effect picks the first effect left beside it,
// else the first effect left in the workspace; undo brings the old one back.
TEST_F(LuWorkspaceNodeEditsTest, DeletingTheActiveEffectChoosesAnother)
{
    LuWorkspaceNodeEdits edits = Edits();
    LuEffectGroup *later = host->workspace->AddEffectGroup(u"Later");
    ASSERT_NE(later, nullptr);
    ASSERT_TRUE(later->AddChild(new LuDirectXEffect(u"Elsewhere")));
    Rebuild();

    auto active = [this] { return static_cast<LuNode *>(host->workspace->GetActiveEffect()); };
    edits.DeleteNodes({N(u"Group.Shiny")}, false);
    EXPECT_EQ(active(), N(u"Group.Matte")) << "the sibling in its group";
    host->Undo();
    EXPECT_EQ(active(), N(u"Group.Shiny"));
    edits.DeleteNodes({N(u"Group")}, false);
    EXPECT_EQ(active(), N(u"Later.Elsewhere")) << "the first effect left";
    host->Undo();
    EXPECT_EQ(active(), N(u"Group.Shiny"));
    // A node listed with one of its ancestors goes with the ancestor.
    std::string before = Snapshot();
    edits.DeleteNodes({N(u"Group"), N(u"Group.Shiny.Pass 1"), N(u"Later")}, false);
    EXPECT_EQ(active(), nullptr);
    EXPECT_EQ(host->workspace->GetChild(u"Group"), nullptr);
    host->Undo();
    EXPECT_EQ(Snapshot(), before);
    edits.DeleteNodes({N(u"Group"), N(u"Later")}, false);
    EXPECT_EQ(active(), nullptr);
    host->Undo();
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active(), N(u"Group.Shiny"));
}

// Renaming a variable that shaders bind writes the warning every time and shows its box only
// the first time; an invalid name changes nothing.
TEST_F(LuWorkspaceNodeEditsTest, RenameWarnsAboutBoundShaders)
{
    LuWorkspaceNodeEdits edits = Edits();
    ASSERT_TRUE(ws.vertexShader->AddChild(new LuShaderConstant(ws.plainFloat, 0)));
    ASSERT_TRUE(ws.pixelShader->AddChild(new LuShaderConstant(ws.plainFloat, 1)));
    Rebuild();

    const std::string warning =
        "Workspace: Renaming this node from \"time\" to \"clock\"\nmay require changes in the "
        "following shaders that reference it: \n\tEffect Workspace.Group.Shiny.Pass 1.vs\n"
        "\tEffect Workspace.Group.Shiny.Pass 1.ps\n\n";
    EXPECT_TRUE(edits.RenameNode(ws.plainFloat, u"clock"));
    EXPECT_EQ(LuTestUtf8(host->output), warning);
    ASSERT_EQ(ui.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(ui.GetMessageBoxes()[0].flags & LU_MB_ICONMASK, LU_MB_ICONINFORMATION);
    host->Undo();

    host->output.clear();
    EXPECT_FALSE(edits.RenameNode(ws.plainFloat, u"tint")) << "a sibling's name";
    EXPECT_EQ(Text(ws.plainFloat->GetName()), "time");
    EXPECT_NE(LuTestUtf8(host->output).find("to \"tint\""), std::string::npos);
    EXPECT_EQ(ui.GetMessageBoxes().size(), 1u) << "the box only the first time";
    int entries = host->GetNumUndoOps();
    EXPECT_FALSE(edits.RenameNode(ws.plainFloat, u"not valid"));
    EXPECT_EQ(host->GetNumUndoOps(), entries);
}
