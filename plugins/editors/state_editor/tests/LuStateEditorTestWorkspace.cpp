/*
 * Builds the tree of effects, passes, blocks and texture objects that the state editor's tests
 * work on, and frees it again. SetUp loads the state tables, adds nodes from the top down, runs
 * one general update and then drops the broadcasts this caused. Set and IdOf serve the tests
 * afterwards: one puts states into containers, the other finds ids by name so that tests need not
 * carry numbers.
 */
#include "LuStateEditorTestWorkspace.h"

#include "LuStateTable.h"
#include "LuWorkspaceTestWorkspace.h"

namespace {

// The name is set before the node joins its parent. A refused child fails the test but is still
// returned, so building goes on.
template <class T> T *Add(LuNode *parent, T *child, const char16_t *name = nullptr)
{
    if (name)
        child->SetName(name);
    EXPECT_TRUE(parent->AddChild(child));
    return child;
}

LuTextureObject *Texture(LuNode *pass, bool vertex, int stage, LuNode *target)
{
    LuTextureObject *object = Add(pass, new LuTextureObject(vertex, stage, u"D3D"));
    // Without a target the object is left without a filled reference. With one, the reference gets
    // both the target's name and its pointer.
    if (target) {
        object->Initialize();
        object->GetTextureReference()->SetName(target->GetName().GetBuffer());
        object->GetTextureReference()->SetReference(target);
    }
    return object;
}

} // namespace

void LuStateEditorTest::SetUp()
{
    LuHostTest::SetUp();
    LuPrepareWorkspaceHost(host);

    states = new CLuStateManager;
    // The empty u"" literal joins with the path macro and makes the whole text UTF-16.
    states->LoadStateTables(u"" LU_TEST_DATA_DIR);
    // A fatal failure here skips the test body but not TearDown, which then deletes a null
    // workspace without harm.
    ASSERT_FALSE(states->AreTablesEmpty());

    workspace = new LuEffectWorkspace(u"Effect Workspace");
    host->workspace = workspace;
    group = workspace->AddEffectGroup(u"Group");
    ASSERT_NE(group, nullptr);
    effect = Add(group, new LuDirectXEffect(u"Shiny"));
    base = Add(effect, new Lu2DTextureVariable(u"base", u""));
    cube = Add(effect, new LuCubemapVariable(u"sky", u""));
    renderable = Add(effect, new LuRenderableTexture, u"target");
    pass0 = Add(effect, new LuPass(u"Pass 0", 0));
    pass1 = Add(effect, new LuPass(u"Pass 1", 1));
    pass2 = Add(effect, new LuPass(u"Pass 2", 2));
    pass3 = Add(effect, new LuPass(u"Pass 3", 3));
    pass1->Enable(false);
    block0 = Add(pass0, new LuRenderStateBlock);
    block1 = Add(pass1, new LuRenderStateBlock);
    block2 = Add(pass2, new LuRenderStateBlock);
    texture0 = Texture(pass0, false, 0, base);
    // This has the same pass and stage number as the texture object before it, so a search that
    // ignores the vertex flag could be caught.
    vertexTexture0 = Texture(pass0, true, 0, nullptr);
    texture1 = Texture(pass1, false, 0, nullptr);
    texture2 = Texture(pass2, false, 0, cube);
    texture2b = Texture(pass2, false, 1, renderable);

    glEffect = Add(group, new LuOpenGLEffect(u"Matte"));
    LuGLPass *glPass = Add(glEffect, new LuGLPass(u"GL Pass", 0));
    glBlock = Add(glPass, new LuRenderStateBlock);
    glTexture = Add(glPass, new LuTextureObject(false, 0, u"OpenGL"));

    defaults = new LuDirectXEffect(u"Default");
    ASSERT_TRUE(workspace->AddDefaultEffect(defaults));
    LuPass *defaultPass0 = Add(defaults, new LuPass(u"Pass 0", 0));
    LuPass *defaultPass1 = Add(defaults, new LuPass(u"Pass 1", 1));
    defaultBlock0 = Add(defaultPass0, new LuRenderStateBlock);
    defaultBlock1 = Add(defaultPass1, new LuRenderStateBlock);

    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, nullptr);
    ASSERT_EQ(workspace->GetDefaultEffect(u"D3D"), defaults);
    // Tests start with an empty record, without the messages of building the tree.
    host->broadcasts.clear();
}

void LuStateEditorTest::TearDown()
{
    // The host lets go of the workspace first, so it holds no dangling pointer while the nodes are
    // destroyed.
    host->workspace = nullptr;
    delete workspace;
    delete states;
    LuHostTest::TearDown();
}

// A block takes the state whatever its usage says. In a texture object "TEXTURE_STATE" selects the
// texture stage states and any other usage the sampler states. A container that is not a block
// must be a texture object, because the cast is not checked.
LuState *LuStateEditorTest::Set(LuNode *container, uint32_t id, uint32_t value,
                                const char16_t *usage)
{
    LuState *state = new LuState(id, value, usage);
    bool added = false;
    if (container->IsKindOf(u"LuRenderStateBlock"))
        added = static_cast<LuRenderStateBlock *>(container)->AddRenderState(state);
    else if (std::u16string(usage) == u"TEXTURE_STATE")
        added = static_cast<LuTextureObject *>(container)->AddTextureStageState(state);
    else
        added = static_cast<LuTextureObject *>(container)->AddSamplerState(state);
    EXPECT_TRUE(added);
    // A refused state has no owner, so it is freed here and the caller gets null.
    if (!added) {
        delete state;
        return nullptr;
    }
    return state;
}

uint32_t LuStateEditorTest::IdOf(const char16_t *api, int table, const char16_t *name)
{
    // The table number is cast without a check, so it must be one of the table kinds. Entries
    // without a record are skipped and the first match by name wins.
    LuStateTable view(states, api, static_cast<LuStateTableKind>(table));
    for (int i = 0; i < view.GetNumStates(); ++i)
        if (view.GetInfo(i) && std::u16string(view.GetInfo(i)->name) == name)
            return view.GetID(i);
    ADD_FAILURE() << "no state " << LuStateTestText(name);
    return 0;
}

std::string LuStateTestText(const std::u16string &text)
{
    return LuTestText(text);
}
