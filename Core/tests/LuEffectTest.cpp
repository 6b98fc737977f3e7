/*
 * Tests effects with their passes and cameras, then workspaces that hold effect groups and default
 * effects, using the LuEffectTest fixture and its host object. The tests build small node trees on
 * the heap, hand each node to a parent, change the tree and check what lookups, indices and names
 * report afterwards. LuWorkspaceTest adds a ready-made tree and letter names for its nodes, so
 * that case tables can say which node goes and which effect becomes active. Raw pointers kept by a
 * test are borrowed from the tree and are stale once their parent deletes them. Some tests set the
 * host busy or lock its node database around a step, and undo that before they end.
 */
#include "LuEffectTestNodes.h"

#include <memory>
#include <vector>

namespace {

// The effect's passes in cache order as (name, pass index).
std::vector<std::pair<std::u16string, int>> Passes(LuEffect *effect)
{
    // Name and stored index are collected together, so one comparison catches both a wrong cache
    // order and a stale pass index.
    std::vector<std::pair<std::u16string, int>> result;
    for (LuEffect::pass_iterator it = effect->BeginPasses(); it != effect->EndPasses(); ++it)
        result.emplace_back((*it)->GetName().GetBuffer(), (*it)->GetPassIndex());
    return result;
}

} // namespace

TEST_F(LuEffectTest, TypeChainsAPIsAndDescriptions)
{
    LuEffectWorkspace workspace(u"W");
    LuEffectGroup group(u"G");
    LuDirectXEffect dx(u"E");
    LuOpenGLEffect gl(u"F");
    LuEffect plain;
    EXPECT_EQ(LuTestText(workspace.GetTypeChain()), "LuNode.LuEffectWorkspace");
    EXPECT_EQ(LuTestText(group.GetTypeChain()), "LuNode.LuEffectGroup");
    EXPECT_EQ(LuTestText(plain.GetTypeChain()), "LuNode.LuEffect");
    EXPECT_EQ(LuTestText(dx.GetTypeChain()), "LuNode.LuEffect.LuDirectXEffect");
    EXPECT_EQ(LuTestText(gl.GetTypeChain()), "LuNode.LuEffect.LuOpenGLEffect");
    EXPECT_EQ(LuTestText(dx.GetAPI()), "D3D");
    EXPECT_EQ(LuTestText(gl.GetAPI()), "OpenGL");
    // A plain LuEffect belongs to no API and reports an empty string, where the two derived
    // effects report the names that lookups by API use.
    EXPECT_EQ(LuTestText(plain.GetAPI()), "");
    EXPECT_EQ(LuTestText(std::u16string(workspace.GetDescription())), "Effect workspace: W");
    EXPECT_EQ(LuTestText(std::u16string(group.GetDescription())), "Effect group: G");
    EXPECT_EQ(LuTestText(std::u16string(dx.GetDescription())), "Effect: E");
    EXPECT_TRUE(workspace.IsArtistEditable());
}

TEST_F(LuEffectTest, PassInsertionShiftsLaterIndices)
{
    struct Case
    {
        int newIndex;
        std::vector<std::pair<std::u16string, int>> expected;
    };
    // The new pass takes the requested slot and the passes from there on move up by one: index 1
    // turns P1 and P2 into 2 and 3. A negative index acts like 0, and one past the end, such as 7
    // with three passes, is cut down to the next free index, 3.
    const std::vector<Case> cases = {
        {1, {{u"P0", 0}, {u"New", 1}, {u"P1", 2}, {u"P2", 3}}},
        {0, {{u"New", 0}, {u"P0", 1}, {u"P1", 2}, {u"P2", 3}}},
        {-1, {{u"New", 0}, {u"P0", 1}, {u"P1", 2}, {u"P2", 3}}},
        {7, {{u"P0", 0}, {u"P1", 1}, {u"P2", 2}, {u"New", 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.newIndex);
        LuDirectXEffect effect(u"E");
        // Builds P0, P1 and P2 at indices 0 to 2, the digit in each name being the character '0'
        // plus i.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(
                effect.AddPass(new LuPass((u"P" + std::u16string(1, u'0' + i)).c_str(), i)));
        // Each case starts from a fresh effect, so an insertion cannot disturb the next case.
        ASSERT_TRUE(effect.AddPass(new LuPass(u"New", c.newIndex)));
        EXPECT_EQ(Passes(&effect), c.expected);
        // By index, not by position: the cache is dense.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(effect.GetPass(i)->GetPassIndex(), i);
    }
}

TEST_F(LuEffectTest, RemovingAPassClosesTheGap)
{
    LuDirectXEffect effect(u"E");
    LuPass *middle = new LuPass(u"B", 1);
    ASSERT_TRUE(effect.AddPass(new LuPass(u"A", 0)));
    ASSERT_TRUE(effect.AddPass(middle));
    ASSERT_TRUE(effect.AddPass(new LuPass(u"C", 2)));
    // DeleteChild frees the node, so middle must not be used after this call.
    effect.DeleteChild(middle);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(Passes(&effect), (std::vector<std::pair<std::u16string, int>>{{u"A", 0}, {u"C", 1}}));
    // C was added at index 2 and has moved to 1, so the lookups by index and by name must meet at
    // the same pass.
    EXPECT_EQ(effect.GetPass(1), effect.GetPass(u"C"));
}

TEST_F(LuEffectTest, PassesLoadedWithEqualIndicesSortByExchange)
{
    LuDirectXEffect effect(u"E");
    // While the host is busy the passes go in through AddChild with the indices they carry, here
    // 5, 5 and 2. Putting them in order is left to the UpdateAll call below, which runs once the
    // host is no longer busy.
    host->SetBusy(true);
    ASSERT_TRUE(effect.AddChild(new LuPass(u"a", 5)));
    ASSERT_TRUE(effect.AddChild(new LuPass(u"b", 5)));
    ASSERT_TRUE(effect.AddChild(new LuPass(u"c", 2)));
    host->SetBusy(false);
    effect.UpdateAll(LU_NODE_UPDATE_GENERAL, &effect);
    // Equal indices do not keep their insertion order. From a5, b5, c2 an exchange sort leaves a
    // and b alone, then swaps a with c, giving c, b, a. The indices 2, 5, 5 are then renumbered to
    // 0, 1, 2. A stable sort would give c, a, b and fail here.
    EXPECT_EQ(Passes(&effect),
              (std::vector<std::pair<std::u16string, int>>{{u"c", 0}, {u"b", 1}, {u"a", 2}}));
}

TEST_F(LuEffectTest, EnabledPassCountAndLookups)
{
    LuDirectXEffect effect(u"E");
    LuPass *second = new LuPass(u"B", 1);
    ASSERT_TRUE(effect.AddPass(new LuPass(u"A", 0)));
    ASSERT_TRUE(effect.AddPass(second));
    ASSERT_TRUE(effect.AddPass(new LuPass(u"C", 2)));
    second->Enable(false);
    EXPECT_EQ(effect.GetNumPasses(), 3);
    // A disabled pass still counts as a pass and can still be found by name; it drops out of the
    // enabled count alone.
    EXPECT_EQ(effect.GetNumEnabledPasses(), 2);
    EXPECT_EQ(effect.GetPass(u"B"), second);
    // The cast picks the overload that takes a name, since a bare nullptr would fit the node
    // overload as well.
    EXPECT_EQ(effect.GetPass(static_cast<const LuWChar *>(nullptr)), nullptr);
    EXPECT_EQ(effect.GetPass(3), nullptr);
    LuRenderStateBlock *block = new LuRenderStateBlock;
    ASSERT_TRUE(second->AddRenderStateBlock(block));
    // Given a node below a pass, the lookup yields the pass that contains it: block is a child of
    // B.
    EXPECT_EQ(effect.GetPass(static_cast<LuNode *>(block)), second);
}

TEST_F(LuEffectTest, ARefusedPassLeavesTheIndicesAsTheyWere)
{
    LuDirectXEffect effect(u"E");
    LuDirectXEffect other(u"Other");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(effect.AddPass(new LuPass((u"P" + std::u16string(1, u'0' + i)).c_str(), i)));
    // The rules accept the pass, but the insertion point belongs to another node.
    std::unique_ptr<LuPass> refused(new LuPass(u"New", 1));
    // The test keeps ownership of a pass that AddChild refuses, hence the unique_ptr. AddPass
    // differs, as it disposes of a refused pass itself.
    EXPECT_FALSE(effect.AddChild(refused.get(), &other));
    // Had room been made for index 1 before the refusal, P1 and P2 would now stand at 2 and 3.
    EXPECT_EQ(Passes(&effect),
              (std::vector<std::pair<std::u16string, int>>{{u"P0", 0}, {u"P1", 1}, {u"P2", 2}}));
}

TEST_F(LuEffectTest, RefusedPassIsDeleted)
{
    LuDirectXEffect effect(u"E");
    LuGLPass *glPass = new LuGLPass(u"GL", 0); // API "OpenGL" does not fit a "D3D" effect
    // The effect takes charge of the pass even when it refuses it, so glPass must be neither used
    // nor deleted after this call.
    EXPECT_FALSE(effect.AddPass(glPass));
    EXPECT_EQ(effect.GetNumPasses(), 0);
    EXPECT_FALSE(effect.AddPass(nullptr));
}

TEST_F(LuEffectTest, ActiveCameraIsHeldByNameAndFollowsARename)
{
    // Returns a camera on the heap that has no parent yet; the caller must add it to an effect,
    // which then owns it.
    auto Camera = [](const char16_t *cameraName) {
        LuCamera *camera = new LuCamera;
        camera->SetName(cameraName);
        return camera;
    };
    LuDirectXEffect effect(u"E");
    LuCamera *camera = Camera(u"Cam");
    LuCamera *other = Camera(u"Other");
    ASSERT_TRUE(effect.AddChild(camera));
    ASSERT_TRUE(effect.AddChild(other));
    effect.SetActiveCamera(camera);
    EXPECT_EQ(effect.GetActiveCamera(), camera);

    // Renamed, it stays the active camera.
    camera->SetName(u"Renamed");
    EXPECT_EQ(effect.GetActiveCamera(), camera);
    EXPECT_EQ(LuTestText(effect.GetActiveCameraName()), "Renamed");

    // A camera of another effect changes nothing.
    LuDirectXEffect elsewhere(u"X");
    LuCamera *foreign = Camera(u"Foreign");
    ASSERT_TRUE(elsewhere.AddChild(foreign));
    // The camera has a valid parent, but a different effect, so the call leaves the earlier choice
    // in place and does not clear it.
    effect.SetActiveCamera(foreign);
    EXPECT_EQ(effect.GetActiveCamera(), camera);

    // Removed: the pointer goes, the name stays; a camera of that name becomes active again.
    effect.DeleteChild(camera);
    // camera is freed by now, so the effect must have dropped its pointer and not merely kept the
    // old address.
    EXPECT_EQ(effect.GetActiveCamera(), nullptr);
    EXPECT_EQ(LuTestText(effect.GetActiveCameraName()), "Renamed");
    LuCamera *again = Camera(u"Renamed");
    ASSERT_TRUE(effect.AddChild(again));
    // No SetActiveCamera call was needed: the kept name "Renamed" is matched against the newly
    // added camera.
    EXPECT_EQ(effect.GetActiveCamera(), again);

    // Clearing on purpose also erases the name, unlike a removal, so a later camera called
    // "Renamed" would have no name to match.
    effect.SetActiveCamera(nullptr);
    EXPECT_EQ(effect.GetActiveCamera(), nullptr);
    EXPECT_EQ(LuTestText(effect.GetActiveCameraName()), "");
}

// --- workspace and groups ---

class LuWorkspaceTest : public LuEffectTest
{
protected:
    // W: G1 {E1, E2}, G2 {E3}, default D3D effect D.
    void Build()
    {
        // The workspace owns the whole tree through its groups and default effect, so deleting it
        // frees all the nodes made here. A test may call Build again, but must delete the old
        // workspace first.
        workspace = new LuEffectWorkspace(u"W");
        g1 = workspace->AddEffectGroup(u"G1");
        g2 = workspace->AddEffectGroup(u"G2");
        // An ASSERT in a helper leaves the helper alone, not the test that called it.
        ASSERT_TRUE(g1 && g2);
        e1 = new LuDirectXEffect(u"E1");
        e2 = new LuDirectXEffect(u"E2");
        // E3 is the one OpenGL effect, and it sits alone in G2. Tests use this for the case of a
        // group that runs empty.
        e3 = new LuOpenGLEffect(u"E3");
        ASSERT_TRUE(g1->AddEffect(e1));
        ASSERT_TRUE(g1->AddEffect(e2));
        ASSERT_TRUE(g2->AddEffect(e3));
        // The default effect is a direct child of the workspace and not of a group, so its name
        // chain is "W.D", without a group part.
        defaultD3D = new LuDirectXEffect(u"D");
        ASSERT_TRUE(workspace->AddDefaultEffect(defaultD3D));
    }
    // The node a case table names by letter: 1, 2, 3 the effects, D the default effect, G the
    // group G1; anything else is none.
    LuNode *Pick(char letter) const
    {
        // The members are read at each call, so after another Build the same letter gives the new
        // node. A letter whose node has been deleted gives a stale pointer, so expected values
        // must name a node that survives.
        switch (letter) {
        case '1':
            return e1;
        case '2':
            return e2;
        case '3':
            return e3;
        case 'D':
            return defaultD3D;
        case 'G':
            return g1;
        default:
            return nullptr;
        }
    }
    void TearDown() override
    {
        // The nodes go before the base fixture is torn down. Tests that free the tree themselves
        // set the pointer to null, which makes this delete do nothing.
        delete workspace;
        LuEffectTest::TearDown();
    }

    // The one owning pointer of the fixture; those below point into its tree and become stale with
    // it.
    LuEffectWorkspace *workspace = nullptr;
    LuEffectGroup *g1 = nullptr;
    LuEffectGroup *g2 = nullptr;
    LuEffect *e1 = nullptr;
    LuEffect *e2 = nullptr;
    LuEffect *e3 = nullptr;
    LuEffect *defaultD3D = nullptr;
};

TEST_F(LuWorkspaceTest, GroupAndEffectLookups)
{
    Build();
    EXPECT_EQ(workspace->GetNumEffectGroups(), 2);
    EXPECT_EQ(workspace->GetEffectGroup(1), g2);
    EXPECT_EQ(workspace->GetEffectGroup(-1), nullptr);
    EXPECT_EQ(workspace->GetEffectGroup(2), nullptr);
    EXPECT_EQ(workspace->GetEffectGroupIndex(g2), 1);
    LuEffectWorkspace other(u"Other");
    LuEffectGroup *foreign = other.AddEffectGroup(u"G1");
    // The foreign group is also called "G1", so a search by name would give 0. The index goes by
    // identity, and a group of another workspace gives -1.
    EXPECT_EQ(workspace->GetEffectGroupIndex(foreign), -1);
    EXPECT_EQ(workspace->GetEffectGroup(u"G2"), g2);
    EXPECT_EQ(workspace->GetEffectGroup(u"D"), nullptr); // a child, but not a group
    EXPECT_EQ(g1->GetNumEffects(), 2);
    EXPECT_EQ(g1->GetEffect(1), e2);
    EXPECT_EQ(g1->GetEffect(2), nullptr);
    EXPECT_EQ(g1->GetEffectIndex(e3), -1);
    EXPECT_EQ(g1->GetEffect(u"E2"), e2);

    LuPass *pass = new LuPass(u"P", 0);
    ASSERT_TRUE(e2->AddPass(pass));
    LuRenderStateBlock *block = new LuRenderStateBlock;
    ASSERT_TRUE(pass->AddRenderStateBlock(block));
    // The block lies four levels below the workspace, in G1, E2 and P. The three lookups climb
    // from the same node and stop at different levels.
    EXPECT_EQ(workspace->GetEffectGroup(static_cast<LuNode *>(block)), g1);
    EXPECT_EQ(workspace->GetEffect(block), e2);
    EXPECT_EQ(workspace->GetPass(block), pass);

    // A node inside a default effect is not found through the groups.
    LuPass *defaultPass = new LuPass(u"DP", 0);
    ASSERT_TRUE(defaultD3D->AddPass(defaultPass));
    EXPECT_EQ(workspace->GetEffect(defaultPass), nullptr);
    EXPECT_EQ(workspace->GetEffectGroup(static_cast<const LuWChar *>(nullptr)), nullptr);
}

TEST_F(LuWorkspaceTest, DefaultEffectReplacement)
{
    Build();
    EXPECT_EQ(workspace->GetDefaultEffect(u"D3D"), defaultD3D);
    EXPECT_EQ(workspace->GetDefaultEffect(u"OpenGL"), nullptr);
    EXPECT_EQ(workspace->GetDefaultEffectNamed(u"D"), defaultD3D);

    LuDirectXEffect *replacement = new LuDirectXEffect(u"D2");
    ASSERT_TRUE(workspace->AddDefaultEffect(replacement));
    EXPECT_EQ(workspace->GetDefaultEffect(u"D3D"), replacement);
    EXPECT_EQ(workspace->GetDefaultEffectNamed(u"D"), nullptr);
    // One default effect is kept per API, so D2 takes the place of D and the count stays at 3.
    // defaultD3D is no longer in the tree and must not be read after this.
    EXPECT_EQ(workspace->GetNumChildren(), 3); // two groups and the one default effect

    LuOpenGLEffect *gl = new LuOpenGLEffect(u"GLD");
    // An effect of another API is added next to the Direct3D one and does not replace it.
    ASSERT_TRUE(workspace->AddDefaultEffect(gl));
    EXPECT_EQ(workspace->GetDefaultEffect(u"OpenGL"), gl);
    EXPECT_EQ(workspace->GetDefaultEffect(u"D3D"), replacement);
    EXPECT_FALSE(workspace->AddDefaultEffect(nullptr));
}

TEST_F(LuWorkspaceTest, RefusedDefaultEffectKeepsThePreviousOne)
{
    Build();
    // Without a rule for Direct3D effects the workspace refuses the replacement.
    workspace->RemoveNodeTypeChildRule(u"LuNode.LuEffect.LuDirectXEffect");
    // The old default may be removed only once the new one has been accepted. Reading its name and
    // its registration below shows that D is still alive.
    EXPECT_FALSE(workspace->AddDefaultEffect(new LuDirectXEffect(u"D2")));
    EXPECT_EQ(workspace->GetDefaultEffect(u"D3D"), defaultD3D);
    EXPECT_EQ(LuTestText(defaultD3D->GetName()), "D");
    EXPECT_TRUE(host->IsRegistered(defaultD3D));
}

TEST_F(LuWorkspaceTest, ReplacingTheActiveDefaultEffectActivatesTheReplacement)
{
    Build();
    workspace->SetActiveEffect(defaultD3D);
    LuDirectXEffect *replacement = new LuDirectXEffect(u"D2");
    ASSERT_TRUE(workspace->AddDefaultEffect(replacement));
    // Replacing D takes the active effect out of the tree, so the active pointer has to move to D2
    // and the stored name with it.
    EXPECT_EQ(workspace->GetActiveEffect(), replacement);
    EXPECT_EQ(LuTestText(workspace->ActiveEffectName()), "W.D2");
}

TEST_F(LuWorkspaceTest, ActiveEffectNameFollowsRenames)
{
    Build();
    // Refreshes are counted from here, as building the tree may already have caused some.
    int before = host->refreshes;
    workspace->SetActiveEffect(e2);
    EXPECT_EQ(host->refreshes, before + 1);
    EXPECT_EQ(LuTestText(workspace->ActiveEffectName()), "W.G1.E2");
    g1->SetName(u"Renamed");
    // The active effect itself was not renamed; a change to a node above it must update the stored
    // chain too.
    EXPECT_EQ(LuTestText(workspace->ActiveEffectName()), "W.Renamed.E2");

    // A busy host holds back the refresh alone; the change of active effect still takes place.
    host->SetBusy(true);
    workspace->SetActiveEffect(e3);
    host->SetBusy(false);
    EXPECT_EQ(workspace->GetActiveEffect(), e3);
    EXPECT_EQ(host->refreshes, before + 1); // no refresh while busy
    workspace->SetActiveEffect(nullptr);
    EXPECT_EQ(LuTestText(workspace->ActiveEffectName()), "");
}

TEST_F(LuWorkspaceTest, NextActiveEffectAfterARemoval)
{
    // Nodes by letter: 1 E1, 2 E2, 3 E3, D the default effect, G group G1.
    struct Case
    {
        const char *what;
        char removed;
        char active;
        char expected;
    };
    // A sibling in the same group comes first, then the default effect. Removing E3 leaves G2
    // empty and gives D, although E1 and E2 are still there in G1. Removing G1 while E1 is active
    // also gives D, although E3 is left.
    const std::vector<Case> cases = {
        {"an effect with a sibling in its group", '1', '1', '2'},
        {"the only effect of its group", '3', '3', 'D'},
        {"a whole group", 'G', '1', 'D'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        LuNode *removed = Pick(c.removed);
        // The cast is valid only while the active column names effects; the letter G would yield a
        // group.
        workspace->SetActiveEffect(static_cast<LuEffect *>(Pick(c.active)));
        // RemoveChild detaches the node without freeing it, so the test owns it from here. The
        // workspace still needs the node alive in the next call, which is why the delete comes
        // after the checks.
        removed->GetParent()->RemoveChild(removed);
        workspace->DeleteActiveEffectAndUpdate(removed);
        EXPECT_EQ(workspace->GetActiveEffect(), Pick(c.expected));
        EXPECT_EQ(workspace->ActiveEffectName(), workspace->GetActiveEffect()->GetNameChain());
        delete removed;
        delete workspace;
        // Without the reset, a failed assertion in the next Build or the final TearDown could meet
        // a pointer that has already been freed.
        workspace = nullptr;
    }
}

TEST_F(LuWorkspaceTest, RemovingTheLastEffectLeavesNoneActive)
{
    workspace = new LuEffectWorkspace(u"W");
    LuEffectGroup *group = workspace->AddEffectGroup(u"G");
    LuDirectXEffect *only = new LuDirectXEffect(u"E");
    ASSERT_TRUE(group->AddEffect(only));
    workspace->SetActiveEffect(only);
    group->RemoveChild(only);
    workspace->DeleteActiveEffectAndUpdate(only);
    delete only;
    // With no sibling and no default effect there is no candidate left, so pointer and name are
    // both cleared.
    EXPECT_EQ(workspace->GetActiveEffect(), nullptr);
    EXPECT_EQ(LuTestText(workspace->ActiveEffectName()), "");
}

TEST_F(LuWorkspaceTest, DeletingTheActiveEffectOrItsGroupMovesTheActiveEffect)
{
    // Deleted straight through the node base, without DeleteActiveEffectAndUpdate: the workspace
    // hears of the removal while the node still lives and must not keep pointing into it.
    struct Case
    {
        const char *what;
        char deleted;
        char active;
        char expected; // '-' for none
    };
    // When the default effect itself goes, the choice falls on an effect in the groups, here E1,
    // the first of G1. The last case removes an effect that is not active, and the active one must
    // stay as it is.
    const std::vector<Case> cases = {
        {"an effect with a sibling in its group", '1', '1', '2'},
        {"the only effect of its group", '3', '3', 'D'},
        {"a whole group", 'G', '2', 'D'},
        {"the default effect", 'D', 'D', '1'},
        {"an effect that is not active", '3', '1', '1'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        LuNode *deleted = Pick(c.deleted);
        workspace->SetActiveEffect(static_cast<LuEffect *>(Pick(c.active)));
        // The node is freed inside this call, so any correction of the active effect has to happen
        // before it returns. deleted is stale afterwards.
        deleted->GetParent()->DeleteChild(deleted);
        EXPECT_EQ(workspace->GetActiveEffect(), Pick(c.expected));
        if (workspace->GetActiveEffect()) {
            EXPECT_EQ(workspace->ActiveEffectName(), workspace->GetActiveEffect()->GetNameChain());
        }
        delete workspace;
        workspace = nullptr;
    }

    // The last effect of the workspace: none stays active.
    workspace = new LuEffectWorkspace(u"W");
    LuEffectGroup *group = workspace->AddEffectGroup(u"G");
    LuDirectXEffect *only = new LuDirectXEffect(u"E");
    ASSERT_TRUE(group->AddEffect(only));
    workspace->SetActiveEffect(only);
    // The active effect is not the node being deleted but a child of it, and it disappears
    // together with its group.
    workspace->DeleteChild(group);
    EXPECT_EQ(workspace->GetActiveEffect(), nullptr);
    EXPECT_EQ(LuTestText(workspace->ActiveEffectName()), "");
}

TEST_F(LuWorkspaceTest, AReplacementIsNeverChosenInsideTheBranchBeingRemoved)
{
    // Chosen before the branch leaves the tree (as the undo of an addition does): with no
    // other effect in the workspace there is none to choose.
    workspace = new LuEffectWorkspace(u"W");
    LuEffectGroup *group = workspace->AddEffectGroup(u"G");
    LuDirectXEffect *only = new LuDirectXEffect(u"E");
    ASSERT_TRUE(group->AddEffect(only));
    workspace->SetActiveEffect(only);
    // The group is still attached, so a plain search of the workspace would find E again. The
    // search has to skip everything below the node passed in.
    workspace->DeleteActiveEffectAndUpdate(group);
    EXPECT_EQ(workspace->GetActiveEffect(), nullptr);
    EXPECT_EQ(LuTestText(workspace->ActiveEffectName()), "");
}

TEST_F(LuWorkspaceTest, ShaderLookupByNames)
{
    Build();
    LuPass *pass = new LuPass(u"P", 0);
    ASSERT_TRUE(e2->AddPass(pass));
    LuShader *pixel = Shader(u"PS", true);
    ASSERT_TRUE(pass->AddPixelShader(pixel));
    LuPass *defaultPass = new LuPass(u"DP", 0);
    ASSERT_TRUE(defaultD3D->AddPass(defaultPass));
    LuShader *vertex = Shader(u"VS", false);
    ASSERT_TRUE(defaultPass->AddVertexShader(vertex));

    // The names run from the outside in: API, group, effect, pass, shader.
    EXPECT_EQ(workspace->GetShader(u"D3D", u"G1", u"E2", u"P", u"PS"), pixel);
    // No such group: the default effect of the API.
    EXPECT_EQ(workspace->GetShader(u"D3D", u"..", u"D", u"DP", u"VS"), vertex);
    // No such group and no default effect of that API: the default effect of that name.
    EXPECT_EQ(workspace->GetShader(u"OpenGL", u"..", u"D", u"DP", u"VS"), vertex);
    // VS exists only in pass DP of the default effect, so asking for it in pass P of E2 finds
    // nothing.
    EXPECT_EQ(workspace->GetShader(u"D3D", u"G1", u"E2", u"P", u"VS"), nullptr);
    EXPECT_EQ(workspace->GetShader(u"D3D", nullptr, u"E2", u"P", u"PS"), nullptr);
}

TEST_F(LuWorkspaceTest, PathAndFileAreBoundedCopies)
{
    Build();
    workspace->SetPath(u"/home/user/effects");
    workspace->SetFile(u"demo.luw");
    // A null path is ignored and keeps the earlier text, so it cannot be used to clear the path.
    workspace->SetPath(nullptr);
    EXPECT_EQ(LuTestText(std::u16string(workspace->GetPath())), "/home/user/effects");
    EXPECT_EQ(LuTestText(std::u16string(workspace->GetFile())), "demo.luw");

    std::u16string longText(5000, u'x');
    workspace->SetPath(longText.c_str());
    workspace->SetFile(longText.c_str());
    // Of 5000 characters the first 2047 are kept. Both fields are overfilled before either is
    // checked, so a write past the end of one into the other would show.
    EXPECT_EQ(std::u16string(workspace->GetPath()), longText.substr(0, 2047));
    EXPECT_EQ(std::u16string(workspace->GetFile()), longText.substr(0, 2047));
}

TEST_F(LuWorkspaceTest, CloneCopiesTheWorkspaceData)
{
    Build();
    workspace->SetActiveEffect(e1);
    workspace->SetValidationString(u"V");
    workspace->SetPath(u"/p");
    workspace->SetFile(u"f.luw");
    // The clone exists only between lock and unlock, which is why it is freed by hand below and
    // not left to the end of the scope.
    host->LockNodeDatabase();
    std::unique_ptr<LuNode> copy(workspace->Clone(false));
    LuEffectWorkspace *clone = dynamic_cast<LuEffectWorkspace *>(copy.get());
    ASSERT_NE(clone, nullptr);
    // The name of the active effect is copied but the pointer is not: the clone must not point at
    // e1, which belongs to the original tree.
    EXPECT_EQ(clone->GetActiveEffect(), nullptr);
    EXPECT_EQ(LuTestText(clone->ActiveEffectName()), "W.G1.E1");
    EXPECT_EQ(LuTestText(clone->GetValidationString()), "V");
    EXPECT_EQ(LuTestText(std::u16string(clone->GetFile())), "f.luw");
    EXPECT_EQ(clone->GetNumEffectGroups(), 2);
    EXPECT_NE(clone->GetDefaultEffect(u"D3D"), nullptr);
    copy.reset();
    host->UnlockNodeDatabase();
}
