// Which changes concern the effect a viewer shows: a small workspace with one pass that samples
// a texture, draws into a renderable texture, reads a constant and draws a model through a
// stream map, beside nodes the pass does not use and a second effect.
#include "LuViewerUsage.h"

#include "Lu2DTextureVariable.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuFloatVariable.h"
#include "LuHLSLShader.h"
#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuPass.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuShaderConstant.h"
#include "LuStream.h"
#include "LuStreamChannel.h"
#include "LuStreamMap.h"
#include "LuStreamMapReference.h"
#include "LuTestHost.h"
#include "LuTestHostEffectClasses.h"
#include "LuTestHostMediaClasses.h"
#include "LuTestHostShaderClasses.h"
#include "LuTestHostVariables.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds a workspace tree by hand and asks the LuViewer functions about its nodes, so each answer
// follows from how the tree is wired. SetUp fills two effects in one group, adds a pass to the
// first and then updates the workspace, after which the pass's named references point at real
// nodes. For most used nodes there is an unused twin, so a function that accepted too much would
// fail as surely as one that missed something. The second effect has no pass, which makes it the
// negative case. Tests may change the tree, since GoogleTest makes a new fixture for each.
class LuViewerUsageTest : public LuHostTest
{
protected:
    // A failed ASSERT ends SetUp at that point; GoogleTest then skips the test body but still runs
    // TearDown, which therefore has to cope with a half-built tree.
    void SetUp() override
    {
        LuHostTest::SetUp();
        LuAddEffectNodeClasses(host);
        LuAddVariableNodeClasses(*host);
        LuAddShaderNodeClasses(*host);
        LuAddMediaNodeClasses(*host);
        host->DeclareChildRules(LuTestHost::StandardChildRules());

        workspace.reset(new LuEffectWorkspace(u"Workspace"));
        // The host gets a plain pointer while the fixture keeps ownership, so TearDown has to
        // clear it before the workspace goes.
        host->workspace = workspace.get();
        group = workspace->AddEffectGroup(u"Group");
        ASSERT_NE(nullptr, group);
        effect = AddEffect(u"Shown");
        other = AddEffect(u"Other");
        ASSERT_TRUE(effect && other);
        // The pass finds these by name in the effect and, for the model, in the group around it.
        sampled = Add(effect, Texture(u"Sampled"));
        idle = Add(effect, Texture(u"Idle"));
        vertexSampled = Add(effect, Texture(u"Heights"));
        target = Add(effect, new LuRenderableTexture(u"Target", 64, 64, 0, false, false));
        spareTarget = Add(effect, new LuRenderableTexture(u"Spare", 64, 64, 0, false, false));
        constant = Add(effect, Float(u"Scale"));
        loose = Add(effect, Float(u"Loose"));
        map = Add(effect, StreamMap(u"Positions"));
        spareMap = Add(effect, StreamMap(u"Unused"));
        model = Add(group, new LuModelData(u"Quad", u""));
        // Carries the same name as the constant in the shown effect, so a lookup by name alone,
        // without regard to the effect, would wrongly accept it.
        foreign = Add(other, Float(u"Scale"));

        pass = new LuPass(u"Pass", 0);
        ASSERT_TRUE(effect->AddChild(pass));
        shader = new LuHLSLShader(u"Vertex Shader", false);
        ASSERT_TRUE(pass->AddChild(shader));
        ASSERT_TRUE(shader->AddConstant(new LuShaderConstant(u"Scale", u"LuFloatVariable", 0)));
        // Added out of stage order: a vertex stage, a pixel stage without a texture, then the
        // pixel stage that samples.
        vertexObject = AddTextureObject(true, 0, u"Heights");
        // With a null texture name no reference is added, which gives the pass a texture object
        // that has nothing to list.
        emptyObject = AddTextureObject(false, 1, nullptr);
        pixelObject = AddTextureObject(false, 0, u"Sampled");
        ASSERT_TRUE(pass->AddChild(new LuRenderTarget(u"Target", 0, 0xFF000000u, true, true, 1.0f,
                                                      static_cast<LuRenderableTexture *>(target))));
        ASSERT_TRUE(pass->AddChild(new LuModelReference(u"Quad")));
        LuStreamMapReference *mapReference = new LuStreamMapReference;
        mapReference->SetName(u"Positions");
        ASSERT_TRUE(pass->AddChild(mapReference));
        // The update runs once the tree is complete; the three asserts after it prove that map,
        // model and shader are bound, so a later false answer cannot come from a reference that
        // never resolved.
        workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace.get());
        ASSERT_EQ(map, pass->GetStreamMap()) << "the fixture's references bind";
        ASSERT_EQ(model, pass->GetModel());
        ASSERT_EQ(shader, pass->GetActiveVertexShader());
    }
    void TearDown() override
    {
        // The host's pointer is cleared before the workspace is destroyed, so it never points at a
        // deleted workspace, and the base class is torn down last.
        host->workspace = nullptr;
        workspace.reset();
        LuHostTest::TearDown();
    }
    // The object's name comes from the stage alone: any pixel stage other than 0 is called
    // EmptyObject, even when a texture is passed, as with stage 2 in the last test. Use the
    // returned pointer, not the name, to tell objects apart.
    LuTextureObject *AddTextureObject(bool vertex, int stage, const LuWChar *texture)
    {
        LuTextureObject *object = new LuTextureObject(vertex, stage, u"D3D");
        object->SetName(vertex ? u"VertexObject" : stage ? u"EmptyObject" : u"PixelObject");
        if (texture)
            object->AddTextureReference(new LuTextureReference(texture));
        EXPECT_TRUE(pass->AddChild(object));
        return object;
    }
    // Returns null when the group refuses the effect; SetUp asserts on both results before
    // anything is added to them.
    LuEffect *AddEffect(const LuWChar *name)
    {
        LuEffect *added = new LuDirectXEffect;
        added->SetName(name);
        return group->AddEffect(added) ? added : nullptr;
    }
    // Returns the node with its own type, so the result fits both LuNode fields and typed ones. A
    // refused child is reported with its name but does not stop SetUp, because a fatal ASSERT
    // cannot be used in a function that returns a value.
    template <class T> T *Add(LuNode *owner, T *node)
    {
        EXPECT_TRUE(owner->AddChild(node)) << LuTestText(LuStdString(node->GetName()));
        return node;
    }
    static LuNode *Texture(const LuWChar *name)
    {
        Lu2DTextureVariable *texture = new Lu2DTextureVariable;
        texture->SetName(name);
        return texture;
    }
    static LuNode *Float(const LuWChar *name)
    {
        LuFloatVariable *variable = new LuFloatVariable;
        variable->SetName(name);
        return variable;
    }
    // The map gets one stream with one position channel, so tests can reach two levels below it
    // through GetChild(0).
    static LuStreamMap *StreamMap(const LuWChar *name)
    {
        LuStreamMap *streamMap = new LuStreamMap(name, false);
        LuStream *stream = new LuStream(u"Stream0", false);
        stream->AddChannel(new LuStreamChannel(LU_USAGE_POSITION, 0, 0, LU_DATA_TYPE_FLOAT3));
        streamMap->AddStream(stream);
        return streamMap;
    }

    // The only owner in the fixture: the raw pointers below lead into this workspace's tree and
    // must not be used once it is reset.
    std::unique_ptr<LuEffectWorkspace> workspace;
    LuEffectGroup *group = nullptr;
    LuEffect *effect = nullptr, *other = nullptr;
    LuNode *sampled = nullptr, *idle = nullptr, *vertexSampled = nullptr, *target = nullptr,
           *spareTarget = nullptr;
    LuNode *constant = nullptr, *loose = nullptr, *foreign = nullptr;
    LuStreamMap *map = nullptr, *spareMap = nullptr;
    LuModelData *model = nullptr;
    LuPass *pass = nullptr;
    LuTextureObject *vertexObject = nullptr, *emptyObject = nullptr, *pixelObject = nullptr;
    LuHLSLShader *shader = nullptr;
};

// The answer for a node below a stream map has to follow its map: the stream and channel of the
// used map matter, the stream of the unused one does not.
TEST_F(LuViewerUsageTest, OnlyNodesThePassesUseMatter)
{
    LuNode *stream = map->GetChild(0);
    ASSERT_NE(nullptr, stream);
    LuNode *channel = stream->GetChild(0);
    ASSERT_NE(nullptr, channel);
    struct Case
    {
        const char *what;
        LuNode *node;
        bool matters;
    };
    const Case cases[] = {
        {"a sampled texture", sampled, true},
        {"a texture a vertex stage samples", vertexSampled, true},
        {"a texture no pass samples", idle, false},
        {"a renderable texture a pass draws into", target, true},
        {"a renderable texture nobody draws into", spareTarget, false},
        {"a variable named by a shader constant", constant, true},
        {"a variable no shader reads", loose, false},
        {"the stream map a pass draws with", map, true},
        {"a stream of that map", stream, true},
        {"a channel of that map", channel, true},
        {"a stream map no pass uses", spareMap, false},
        {"a stream of it", spareMap->GetChild(0), false},
        {"the pass", pass, true},
        {"its shader", shader, true},
        {"the effect itself", effect, true},
        {"a model in the group around it", model, true},
        {"the group holding the effect", group, true},
        {"a variable of the same name in another effect", foreign, false},
        // A sibling of the effect is in scope, as a child of an ancestor.
        {"another effect", other, true},
        {"nothing", nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.matters, LuViewerNodeMatters(effect, c.node));
    }
    // The same texture matters when the effect is given, so the false here is due to the missing
    // effect alone.
    EXPECT_FALSE(LuViewerNodeMatters(nullptr, sampled));
}

// Map and model must match in the same pass. Each false case changes one argument of the true
// call, so it shows which part was decisive.
TEST_F(LuViewerUsageTest, AModelResourceIsNeededWhileAPassDrawsItsPair)
{
    EXPECT_TRUE(LuViewerDrawsModel(effect, map, model));
    EXPECT_FALSE(LuViewerDrawsModel(effect, spareMap, model)) << "same model, other map";
    EXPECT_FALSE(LuViewerDrawsModel(effect, map, nullptr)) << "same map, no model";
    EXPECT_FALSE(LuViewerDrawsModel(other, map, model)) << "another effect's passes";
    EXPECT_FALSE(LuViewerDrawsModel(nullptr, map, model));
    // Once the pass lets go of the map, the pair is no longer drawn.
    pass->DeleteChild(pass->GetStreamMapReference());
    // The model reference is still in the pass, so losing the map half alone is enough. No
    // workspace update runs in between: the answer must reflect the deletion at once.
    EXPECT_FALSE(LuViewerDrawsModel(effect, map, model));
}

// The fixture adds vertex stage 0, pixel stage 1, pixel stage 0; the expected list is pixel 0,
// pixel 1, vertex 0, the exact reverse. A list in the order added would fail.
TEST_F(LuViewerUsageTest, TextureObjectsListPixelStagesBeforeVertexStages)
{
    const std::vector<LuTextureObject *> objects = LuViewerTextureObjects(pass);
    const std::vector<LuTextureObject *> expected = {pixelObject, emptyObject, vertexObject};
    EXPECT_EQ(expected, objects);
    // The object without a texture has no reference to list.
    const std::vector<LuTextureReference *> references = {pixelObject->GetTextureReference(),
                                                          vertexObject->GetTextureReference()};
    EXPECT_EQ(references, LuViewerTextureReferences(pass));
    // The effect holds a single pass, so its list equals that pass's list, in the same order.
    EXPECT_EQ(references, LuViewerTextureReferences(effect));
    EXPECT_TRUE(LuViewerTextureReferences(other).empty());
    EXPECT_TRUE(LuViewerTextureObjects(nullptr).empty());
    // The cast selects the form that takes an effect; a bare nullptr would not say whether a pass
    // or an effect is meant.
    EXPECT_TRUE(LuViewerTextureReferences(static_cast<LuEffect *>(nullptr)).empty());
}

// A texture a reference lets go of stays in use while a pass draws into it or another reference
// samples it; the reference itself does not count.
TEST_F(LuViewerUsageTest, ATextureStaysInUseWhileAnotherReferenceOrATargetHoldsIt)
{
    LuTextureReference *own = pixelObject->GetTextureReference();
    EXPECT_FALSE(LuViewerTextureStillUsed(effect, own, sampled)) << "only the leaving reference";
    // With null as the leaving reference nothing is left out of the count, so the pixel object's
    // own reference keeps the texture in use.
    EXPECT_TRUE(LuViewerTextureStillUsed(effect, nullptr, sampled));
    EXPECT_TRUE(LuViewerTextureStillUsed(effect, own, target)) << "a pass draws into it";
    EXPECT_FALSE(LuViewerTextureStillUsed(effect, nullptr, spareTarget));
    EXPECT_FALSE(LuViewerTextureStillUsed(other, nullptr, sampled)) << "another effect";
    EXPECT_FALSE(LuViewerTextureStillUsed(nullptr, nullptr, sampled));
    // A second reference to the same texture keeps it when the first goes.
    emptyObject->AddTextureReference(new LuTextureReference(u"Sampled"));
    // No workspace update follows the addition, so the new reference has to count straight away.
    EXPECT_TRUE(LuViewerTextureStillUsed(effect, own, sampled));
}

// A reference that leaves: the viewer releases the texture's resource only when it holds one and
// nothing else in the effect uses the texture; a renderable texture is told apart by its kind.
TEST_F(LuViewerUsageTest, AReferenceThatLeavesReleasesItsTextureOnlyWhenNothingElseUsesIt)
{
    LuTextureReference *second = new LuTextureReference(u"Sampled");
    struct Case
    {
        const char *what;
        LuTextureReference *reference;
        // What the first callback replies when asked whether the viewer holds a resource for the
        // texture.
        bool held;
        // The expected return value. It is not the same as a release: the texture that is also
        // drawn into gives true with nothing released.
        bool answer;
        // The texture the second callback should receive, or null when that callback must not run.
        LuNode *released;
        bool renderable;
    };
    LuTextureReference *own = pixelObject->GetTextureReference();
    // Samples the texture the pass also draws into, so the render target still uses it when this
    // reference leaves.
    LuTextureObject *targetObject = AddTextureObject(false, 2, u"Target");
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace.get());
    ASSERT_EQ(target, targetObject->GetTextureReference()->GetReference());
    const Case cases[] = {
        {"the only reference to a texture", own, true, true, sampled, false},
        {"a texture the viewer holds nothing for", own, false, false, nullptr, false},
        {"a renderable texture a pass draws into", targetObject->GetTextureReference(), true, true,
         nullptr, true},
        {"a reference to nothing", new LuTextureReference(u"Nothing"), true, false, nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LuNode *released = nullptr;
        bool releasedRenderable = false;
        // Starts as the opposite of the expected kind, so the later comparison passes only if the
        // callback ran and was given the right kind.
        bool askedRenderable = !c.renderable;
        const bool answer = LuViewerLeaveTextureReference(
            effect, c.reference,
            [&](LuNode *, bool renderable) {
                askedRenderable = renderable;
                return c.held;
            },
            [&](LuNode *texture, bool renderable) {
                released = texture;
                releasedRenderable = renderable;
            });
        EXPECT_EQ(c.answer, answer);
        EXPECT_EQ(c.released, released);
        // A reference bound to no texture has no kind to ask about, so the check is left out for
        // that case.
        if (c.reference->GetReference()) {
            EXPECT_EQ(c.renderable, askedRenderable);
        }
        if (released) {
            EXPECT_EQ(c.renderable, releasedRenderable);
        }
    }
    // This reference was never added to a texture object, so the test frees it itself; the others
    // in the table belong to the tree. The index depends on the order of the cases and must move
    // with them.
    delete cases[3].reference;
    // With a second reference sampling it, the texture stays.
    emptyObject->AddTextureReference(second);
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace.get());
    bool released = false;
    // The same call as the first case, which released the texture; now the second reference holds
    // it, so the answer stays true but the release callback must not run.
    EXPECT_TRUE(LuViewerLeaveTextureReference(
        effect, own, [](LuNode *, bool) { return true; },
        [&](LuNode *, bool) { released = true; }));
    EXPECT_FALSE(released);
    EXPECT_TRUE(LuViewerIsRenderableTexture(target));
    EXPECT_FALSE(LuViewerIsRenderableTexture(sampled));
    EXPECT_FALSE(LuViewerIsRenderableTexture(nullptr));
}

} // namespace
