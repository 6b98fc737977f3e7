/*
 * Drops nodes and files on a test workspace and compares the whole tree before the drop, after it
 * and after undo. The first test runs a table of node and target pairs through LinkDroppedNode;
 * the second hands a list of paths to AddDroppedFiles. Both record Snapshot() and the number of
 * undo entries first, then act, look at the result, undo and expect the first snapshot again. The
 * fixture adds further droppable nodes to the inherited workspace and rebuilds the tree model
 * before a test starts. Because undo puts copies of nodes back, the table test finds its targets
 * again by name chain.
 */
#include "LuWorkspaceDragDrop.h"

#include "LuCameraReference.h"
#include "LuLightObject.h"
#include "LuLightReference.h"
#include "LuLightVariable.h"
#include "LuMaterialObject.h"
#include "LuMaterialReference.h"
#include "LuMaterialVariable.h"
#include "LuModelData.h"
#include "LuRenderableTexture.h"
#include "LuSampler.h"
#include "LuShaderConstant.h"
#include "LuStreamMap.h"
#include "LuStreamMapReference.h"
#include "LuTestLoaders.h"
#include "LuWorkspaceEditFixture.h"
#include "LuWorkspaceFileDrop.h"

#include <functional>

namespace {

// An LuString may have no buffer; it reads as empty text here, so a comparison fails with a
// message instead of converting a null pointer.
std::string Text(const LuString<LuWChar> &text)
{
    return LuTestUtf8(text.GetBuffer() ? text.GetBuffer() : u"");
}

} // namespace

// Adds the sources and targets that the inherited workspace lacks. The field model is a model data
// node here and hides the base's tree model of the same name, so the tests reach the tree through
// Tree().
class LuWorkspaceDragDropTest : public LuWorkspaceEditTest
{
protected:
    void SetUp() override
    {
        LuWorkspaceEditTest::SetUp();
        LuEffect *effect = ws.effect;
        // Once AddChild accepts the child, the tree owns it. A refused child is deleted here and
        // null is returned, so the field holds no dangling pointer. A null name keeps the one the
        // constructor gave.
        auto add = [this](LuNode *parent, LuNode *child, const char16_t *name) {
            if (name)
                child->SetName(name);
            bool added = parent->AddChild(child);
            EXPECT_TRUE(added) << LuTestUtf8(child->GetType().GetBuffer());
            if (!added)
                delete child;
            return added ? child : nullptr;
        };
        otherTexture = add(effect, new Lu2DTextureVariable(u"detailTex", u""), nullptr);
        model = add(effect, new LuModelData(u"teapot", u"teapot.x"), nullptr);
        streamMap = add(effect, new LuStreamMap(u"Stream Map", true), nullptr);
        light = add(effect, new LuLightVariable, u"sun");
        material = add(effect, new LuMaterialVariable, u"metal");
        renderable = add(effect, new LuRenderableTexture, u"mirrorTex");
        lightObject = add(ws.pass, new LuLightObject(0, u"D3D"), nullptr);
        materialObject = add(ws.pass, new LuMaterialObject(0, u"D3D"), nullptr);
        // The base SetUp built the tree model before these nodes existed; this second build starts
        // the tests from a tree that includes them.
        host->workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, nullptr);
        Rebuild();
    }
    LuWorkspaceTreeModel *Tree() { return LuWorkspaceEditTest::model; }

    // Borrowed pointers: the nodes belong to the tree. They are kept as LuNode because that is
    // what a drop takes; a check that needs more casts.
    LuNode *otherTexture = nullptr;
    LuNode *model = nullptr;
    LuNode *streamMap = nullptr;
    LuNode *light = nullptr;
    LuNode *material = nullptr;
    LuNode *renderable = nullptr;
    LuNode *lightObject = nullptr;
    LuNode *materialObject = nullptr;
};

// Every binding case: the result, what it changed, and that one undo step gives back the exact
// tree (the sampler of a texture object and the declaration it writes included).
TEST_F(LuWorkspaceDragDropTest, EveryBindingCaseUndoesExactly)
{
    struct Case
    {
        const char *name;
        // Source and target are functions, not pointers, so that a case reads the current node
        // just before its own drop, after earlier cases were undone.
        std::function<LuNode *()> node;
        std::function<LuNode *()> target;
        bool result;
        // Runs after the drop and before the undo, and is skipped when result is false.
        std::function<void()> check;
    };
    LuHLSLShader *ps = ws.pixelShader;
    // Copied into strings of their own, so the names stay usable for the lookups below after undo
    // has replaced the objects.
    const std::u16string objectName = ws.textureObject->GetName().GetBuffer();
    const std::u16string lightObjectName = lightObject->GetName().GetBuffer();
    const std::u16string materialObjectName = materialObject->GetName().GetBuffer();
    std::vector<Case> cases = {
        {"variable on an HLSL shader adds a constant and its declaration",
         [&] { return ws.plainFloat; }, [&] { return ps; }, true,
         [&] {
             LuShaderConstant *constant = ps->GetConstant(u"time");
             // A failed ASSERT leaves just this lambda, before the null pointer would be used; the
             // loop then still undoes the drop.
             ASSERT_NE(constant, nullptr);
             EXPECT_EQ(constant->GetParameterNode(), ws.plainFloat);
             EXPECT_NE(Text(ps->GetShaderCode()).find("time"), std::string::npos);
             // Dropped again, it finds the declaration and the constant and adds nothing.
             std::string code = Text(ps->GetShaderCode());
             // The repeated drop still returns true, so the result does not tell whether something
             // was added. Constant count and code text are compared separately, as either could
             // grow alone.
             int constants = ps->GetNumConstants();
             EXPECT_TRUE(LinkDroppedNode(Tree(), ws.plainFloat, ps));
             EXPECT_EQ(ps->GetNumConstants(), constants);
             EXPECT_EQ(Text(ps->GetShaderCode()), code);
         }},
        {"variable on a GLSL shader adds the constant to the GL pass", [&] { return ws.colour; },
         [&] { return ws.glShader; }, true,
         [&] { EXPECT_NE(ws.glPass->GetConstant(u"tint"), nullptr); }},
        {"texture object on an HLSL shader adds a sampler and its declaration",
         [&] { return ws.textureObject; }, [&] { return ps; }, true,
         [&] {
             EXPECT_NE(ps->GetSampler(objectName.c_str()), nullptr);
             EXPECT_NE(Text(ps->GetShaderCode()).find(LuTestUtf8(objectName)), std::string::npos);
         }},
        {"texture on a texture object renames its reference", [&] { return otherTexture; },
         [&] { return ws.textureObject; }, true,
         [&] { EXPECT_EQ(Text(ws.textureObject->GetTextureReference()->GetName()), "detailTex"); }},
        {"model on a pass renames its model reference", [&] { return model; },
         [&] { return ws.pass; }, true,
         [&] { EXPECT_EQ(Text(ws.pass->GetModelReference()->GetName()), "teapot"); }},
        {"stream map on a pass adds a stream map reference", [&] { return streamMap; },
         [&] { return ws.emptyPass; }, true,
         [&] {
             ASSERT_NE(ws.emptyPass->GetStreamMapReference(), nullptr);
             EXPECT_EQ(Text(ws.emptyPass->GetStreamMapReference()->GetName()), "Stream Map");
         }},
        {"camera on a pass binds it by name", [&] { return ws.otherCamera; },
         [&] { return ws.pass; }, true,
         [&] {
             ASSERT_NE(ws.pass->GetCameraReference(), nullptr);
             EXPECT_EQ(Text(ws.pass->GetCameraReference()->GetName()), "Side Camera");
         }},
        {"light on a light object adds a light reference", [&] { return light; },
         [&] { return lightObject; }, true,
         [&] {
             LuLightReference *ref = static_cast<LuLightObject *>(lightObject)->LightReference();
             ASSERT_NE(ref, nullptr);
             EXPECT_EQ(Text(ref->GetName()), "sun");
         }},
        {"material on a material object adds a material reference", [&] { return material; },
         [&] { return materialObject; }, true,
         [&] {
             LuMaterialReference *ref =
                 static_cast<LuMaterialObject *>(materialObject)->MaterialReference();
             ASSERT_NE(ref, nullptr);
             EXPECT_EQ(Text(ref->GetName()), "metal");
         }},
        {"renderable texture on a render target renames the target", [&] { return renderable; },
         [&] { return ws.textureTarget; }, true,
         [&] { EXPECT_EQ(Text(ws.textureTarget->GetName()), "mirrorTex"); }},
        {"renderable texture on a texture object binds it once, as texture and as renderable "
         "texture",
         [&] { return renderable; }, [&] { return ws.textureObject; }, true,
         [&] { EXPECT_EQ(Text(ws.textureObject->GetTextureReference()->GetName()), "mirrorTex"); }},
        {"a pass on a shader binds nothing", [&] { return ws.emptyPass; }, [&] { return ps; },
         false, [] {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Taken afresh for each case, so a case is measured against the state it started from.
        std::string before = Snapshot();
        int entries = host->GetNumUndoOps();
        LuNode *node = c.node();
        LuNode *target = c.target();
        ASSERT_TRUE(node && target);
        EXPECT_EQ(LinkDroppedNode(Tree(), node, target), c.result);
        EXPECT_FALSE(host->IsUndoOpOpen());
        // A refused drop must leave both the tree and the undo history as they were; there is
        // nothing to check or undo.
        if (!c.result) {
            EXPECT_EQ(Snapshot(), before);
            EXPECT_EQ(host->GetNumUndoOps(), entries);
            continue;
        }
        c.check();
        // Without a real change the comparison after the undo would hold trivially.
        ASSERT_NE(Snapshot(), before);
        ASSERT_GT(host->GetNumUndoOps(), entries);
        // Goes back to the recorded count instead of undoing a fixed number of times, since a
        // check may drop a node itself, as the first case does.
        while (host->GetNumUndoOps() > entries)
            host->Undo();
        EXPECT_EQ(Snapshot(), before);
        // Undo puts copies back: the roles are looked up again for the next case.
        ws.pixelShader = static_cast<LuHLSLShader *>(N(u"Group.Shiny.Pass 1.ps"));
        // The table's lambdas hold ps by reference, so this assignment redirects the later cases
        // to the node now in the tree.
        ps = ws.pixelShader;
        ws.pass = static_cast<LuPass *>(N(u"Group.Shiny.Pass 1"));
        ws.emptyPass = static_cast<LuPass *>(N(u"Group.Shiny.Pass 3"));
        ws.glPass = static_cast<LuGLPass *>(N(u"Group.Matte.GL Pass"));
        ws.glShader = static_cast<LuGLShader *>(N(u"Group.Matte.GL Pass.glvs"));
        ws.textureObject = static_cast<LuTextureObject *>(N(u"Group.Shiny.Pass 1." + objectName));
        ws.textureTarget = static_cast<LuRenderTarget *>(N(u"Group.Shiny.Pass 1.Offscreen"));
        lightObject = N(u"Group.Shiny.Pass 1." + lightObjectName);
        materialObject = N(u"Group.Shiny.Pass 1." + materialObjectName);
    }
}

// Dropped files become texture and model nodes under the nearest owner that takes them, in one
// undo step; files no loader takes are skipped; workspace files are recognised in any case.
TEST_F(LuWorkspaceDragDropTest, DroppedFilesBecomeNodesInOneUndoStep)
{
    // Each fake takes one extension. Both live on the stack while the host holds pointers to them,
    // hence the erase at the end of the test.
    LuFakeTextureLoader textures(u"tga");
    LuFakeGeometryLoader models(u"x");
    host->AddPlugIn(&textures);
    host->AddPlugIn(&models);
    std::string before = Snapshot();
    int entries = host->GetNumUndoOps();
    std::vector<std::u16string> files = {u"/media/stone.tga", u"/media/Wood.TGA",
                                         u"/media/notes.txt", u"/media/ship.x",
                                         u"/media/grass.tga"};
    // Five paths, four nodes: notes.txt has no loader, while Wood.TGA is taken although its
    // extension is in capitals.
    EXPECT_EQ(AddDroppedFiles(Tree(), files, ws.pass), 4);
    EXPECT_EQ(host->GetNumUndoOps(), entries + 1);
    EXPECT_FALSE(host->IsUndoOpOpen());
    for (const char16_t *name : {u"stone", u"Wood", u"grass"}) {
        SCOPED_TRACE(LuTestUtf8(name));
        // Placed at the pass or the first ancestor that may own a texture.
        LuNode *owner = ws.pass;
        LuNode *found = nullptr;
        // Climbs from the pass towards the root and stops after the first level that has a match,
        // so the test does not fix which ancestor owns the texture.
        for (; owner && !found; owner = owner->GetParent())
            for (LuNode::iterator it = owner->BeginChildren(); it != owner->EndChildren(); ++it)
                if ((*it)->GetName() == LuString<LuWChar>(name) &&
                    (*it)->IsKindOf(u"Lu2DTextureVariable"))
                    found = *it;
        ASSERT_NE(found, nullptr);
        EXPECT_NE(Tree()->FindTreeItem(found), nullptr);
    }
    std::vector<LuNode *> shipNodes;
    // A std::function, because the lambda has to call itself. It walks the whole workspace and
    // collects matches, so a model added twice would show as a size of 2.
    std::function<void(LuNode *)> find = [&](LuNode *node) {
        if (node->IsKindOf(u"LuModelData") && node->GetName() == LuString<LuWChar>(u"ship"))
            shipNodes.push_back(node);
        for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
            find(*it);
    };
    find(host->workspace);
    ASSERT_EQ(shipNodes.size(), 1u);
    // A single undo has to remove all four nodes, matching the one entry counted above.
    host->Undo();
    EXPECT_EQ(Snapshot(), before);

    // The extension needs its dot and must end the path: "c.luwx" and a bare "luw" are refused.
    EXPECT_TRUE(IsWorkspaceFilePath(u"/a/B.LUW"));
    EXPECT_TRUE(IsWorkspaceFilePath(u"c.luw"));
    EXPECT_FALSE(IsWorkspaceFilePath(u"c.luwx"));
    EXPECT_FALSE(IsWorkspaceFilePath(u"luw"));
    // Over-long paths are skipped; without a workspace nothing happens.
    EXPECT_EQ(AddDroppedFiles(Tree(), {std::u16string(5000, u'a') + u".tga"}, nullptr), 0);
    // With a workspace, a list that adds nothing gives 0; with none the result is -1. The pointer
    // is set aside for that one call and then put back.
    LuEffectWorkspace *workspace = host->workspace;
    host->workspace = nullptr;
    EXPECT_EQ(AddDroppedFiles(Tree(), files, nullptr), -1);
    host->workspace = workspace;
    // Takes out the two loaders, which were added last, before they go out of scope; TearDown runs
    // later and would otherwise find pointers to dead objects in the list.
    host->plugIns.erase(host->plugIns.end() - 2, host->plugIns.end());
}
