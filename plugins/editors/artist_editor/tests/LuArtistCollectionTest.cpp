// Which variables get a panel, and the panel list kept in step with them across rebuilds.
#include "LuArtistCollection.h"

#include "Lu2DTextureVariable.h"
#include "LuColorVariable.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuFloatVariable.h"
#include "LuHLSLShader.h"
#include "LuMatrixVariable.h"
#include "LuPass.h"
#include "LuRenderableTexture.h"
#include "LuShaderConstant.h"
#include "LuStringVariable.h"
#include "LuTestHost.h"
#include "LuTestVariableManager.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuVectorVariable.h"
#include "LuWorkspaceTestWorkspace.h"

#include <algorithm>
#include <string>

namespace {

// Names the child before attaching it and hands back its own type, so that SetUp can build and
// store a node in one expression. A refused child is recorded as a failure, but the test goes on.
template <class T> T *Add(LuNode *parent, T *child, const char16_t *name)
{
    child->SetName(name);
    EXPECT_TRUE(parent->AddChild(child));
    return child;
}

// Returns the pointer it was given, so it can wrap a new expression inside Add.
template <class T> T *Artist(T *variable, bool editable = true)
{
    variable->SetIsArtistEditable(editable);
    return variable;
}

// A panel of the list's tests: it knows its variable and counts the panels alive.
struct FakePanel
{
    explicit FakePanel(LuNode *node)
        : variable(node)
    {
        ++alive;
    }
    // The count falls only when a panel is really deleted, which lets the tests check that the
    // list owns its panels and leaks none.
    ~FakePanel() { --alive; }
    LuNode *variable;
    static int alive;
};
// Shared by all tests of the file, so a test that expects an absolute count relies on earlier
// lists having deleted their panels.
int FakePanel::alive = 0;

// Builds a fresh tree for each test: a group with two effects, of which one stays empty and the
// other holds seven variables, a note below tint, and a pass with two shaders and two texture
// objects. The bindings are chosen so that each rule of the collection has a node that it keeps or
// rejects.
class LuArtistCollectionTest : public LuHostTest
{
protected:
    void SetUp() override
    {
        LuHostTest::SetUp();
        LuPrepareWorkspaceHost(host);
        // Registered and given to the host before the tree is updated, so that the semantic set on
        // wvp below can be matched.
        predefined.Add(u"LuMatrixVariable", u"wvp", u"WorldViewProjection");
        host->predefinedVariables = &predefined;

        workspace = new LuEffectWorkspace(u"Effect Workspace");
        host->workspace = workspace;
        LuEffectGroup *group = workspace->AddEffectGroup(u"Group");
        effect = Add(group, new LuDirectXEffect, u"Shiny");
        other = Add(group, new LuDirectXEffect, u"Other");
        tint = Add(effect, Artist(new LuColorVariable(0.5f, 0.25f, 1.0f, 1.0f)), u"tint");
        gloss = Add(effect, Artist(new LuFloatVariable(2.0f)), u"gloss");
        plain = Add(effect, new LuFloatVariable(1.0f), u"plain");
        wvp = Add(effect, Artist(new LuMatrixVariable), u"wvp");
        wvp->SetVariableSemantic(u"WorldViewProjection");
        offset = Add(effect, Artist(new LuVectorVariable(1, 2, 3, 4)), u"offset");
        base = Add(effect, Artist(new Lu2DTextureVariable(u"base", u"")), u"base");
        target = Add(effect, Artist(new LuRenderableTexture), u"target");
        // Artist-editable as well, but no constant is bound to it, so it never appears in the
        // collection and is reached only through tint.
        note = Add(tint, Artist(new LuStringVariable(u"warm light")), u"note");
        LuPass *pass = Add(effect, new LuPass(u"Pass 0", 0), u"Pass 0");
        LuHLSLShader *vs = new LuHLSLShader(u"vs", false);
        LuHLSLShader *ps = new LuHLSLShader(u"ps", true);
        EXPECT_TRUE(pass->AddVertexShader(vs));
        EXPECT_TRUE(pass->AddPixelShader(ps));
        // offset is bound twice; plain is not artist-editable; wvp is predefined.
        EXPECT_TRUE(vs->AddChild(new LuShaderConstant(wvp, 0)));
        // This first binding fixes the place of offset at the head of the expected lists; the
        // second one in the pixel shader adds nothing.
        EXPECT_TRUE(vs->AddChild(new LuShaderConstant(offset, 4)));
        EXPECT_TRUE(ps->AddChild(new LuShaderConstant(gloss, 0)));
        EXPECT_TRUE(ps->AddChild(new LuShaderConstant(offset, 1)));
        EXPECT_TRUE(ps->AddChild(new LuShaderConstant(plain, 2)));
        EXPECT_TRUE(ps->AddChild(new LuShaderConstant(tint, 3)));
        LuTextureObject *first = Add(pass, new LuTextureObject(false, 0, u"D3D"), u"t0");
        LuTextureObject *second = Add(pass, new LuTextureObject(false, 1, u"D3D"), u"t1");
        first->Initialize();
        first->GetTextureReference()->SetReference(base);
        second->Initialize();
        // An artist-editable texture in use that still gets no panel, because it is a renderable
        // texture; base on the other texture object is the counterpart that does.
        second->GetTextureReference()->SetReference(target);
        workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, nullptr);
        // Checked here because wvp is the first constant: if it were not predefined, it would head
        // every expected list and the tests would fail for a misleading reason.
        ASSERT_TRUE(wvp->IsPredefinedVariable());
    }
    void TearDown() override
    {
        // The host lets go of both pointers before the workspace is deleted, so it is not left
        // holding a freed tree while the base class shuts down.
        host->workspace = nullptr;
        host->predefinedVariables = nullptr;
        delete workspace;
        LuHostTest::TearDown();
    }

    // A member and not a local of SetUp, because the host keeps its address until TearDown.
    LuTestVariableManager predefined;
    LuEffectWorkspace *workspace = nullptr;
    LuDirectXEffect *effect = nullptr;
    LuDirectXEffect *other = nullptr;
    LuColorVariable *tint = nullptr;
    LuFloatVariable *gloss = nullptr;
    LuFloatVariable *plain = nullptr;
    LuMatrixVariable *wvp = nullptr;
    LuVectorVariable *offset = nullptr;
    Lu2DTextureVariable *base = nullptr;
    LuRenderableTexture *target = nullptr;
    LuStringVariable *note = nullptr;
};

// Reads the list through its indexes, so a comparison with the result checks the display order as
// well as the set.
std::vector<LuNode *> Variables(const LuArtistPanelList<FakePanel> &list)
{
    std::vector<LuNode *> nodes;
    for (int i = 0; i < list.GetCount(); ++i)
        nodes.push_back(list.GetVariable(i));
    return nodes;
}

TEST_F(LuArtistCollectionTest, EachArtistVariableInUseIsCollectedOnce)
{
    // Constants depth first (vertex shader, then pixel shader), then the texture objects.
    EXPECT_EQ(LuCollectArtistVariables(effect), (std::vector<LuNode *>{offset, gloss, tint, base}));
    // An effect without constants and texture objects yields the same empty list as no effect at
    // all.
    EXPECT_TRUE(LuCollectArtistVariables(other).empty());
    EXPECT_TRUE(LuCollectArtistVariables(nullptr).empty());

    // An artist-editable variable that nothing uses gets no panel; unmarking one drops it.
    gloss->SetIsArtistEditable(false);
    base->SetIsArtistEditable(false);
    // The remaining variables keep their relative order, since the bindings themselves have not
    // changed.
    EXPECT_EQ(LuCollectArtistVariables(effect), (std::vector<LuNode *>{offset, tint}));
}

TEST_F(LuArtistCollectionTest, RebuildsKeepExistingPanelsAndOnlyAddAndRemoveTheDifference)
{
    LuArtistPanelList<FakePanel> list;
    int made = 0;
    auto make = [&made](LuNode *node) {
        ++made;
        return new FakePanel(node);
    };
    // The variables of the panels removed (the panels are deleted after the call).
    std::vector<LuNode *> removed;
    // Reading the panel is allowed here because the list calls this before it erases the entry.
    auto gone = [&removed](FakePanel *panel) { removed.push_back(panel->variable); };

    // Collect has to come before Sweep, as it advances the generation that Sweep compares with.
    // After this first pass all four panels carry generation 1, so the sweep finds nothing to
    // drop.
    EXPECT_TRUE(list.Collect(effect, make));
    EXPECT_FALSE(list.Sweep(gone));
    EXPECT_EQ(made, 4);
    EXPECT_EQ(Variables(list), (std::vector<LuNode *>{offset, gloss, tint, base}));
    FakePanel *tintPanel = list.Find(tint);
    ASSERT_NE(tintPanel, nullptr);

    // The same set again: nothing made, nothing removed, the same panels.
    EXPECT_FALSE(list.Collect(effect, make));
    EXPECT_FALSE(list.Sweep(gone));
    EXPECT_EQ(made, 4);
    // The same pointer shows that the panel was marked again and not replaced, which is what keeps
    // its edit control alive.
    EXPECT_EQ(list.Find(tint), tintPanel);

    // One variable leaves, one comes.
    gloss->SetIsArtistEditable(false);
    // plain was bound all along and failed only the artist-editable test, so the flag alone brings
    // it in.
    plain->SetIsArtistEditable(true);
    EXPECT_TRUE(list.Collect(effect, make));
    EXPECT_TRUE(list.Sweep(gone));
    EXPECT_EQ(made, 5);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], gloss);
    // A new panel is appended, so plain stands last although the collection would now give offset,
    // plain, tint, base. Bringing the list into the host's order is left to Sort.
    EXPECT_EQ(Variables(list), (std::vector<LuNode *>{offset, tint, base, plain}));
    EXPECT_EQ(list.Find(tint), tintPanel);
    EXPECT_EQ(FakePanel::alive, 4);

    // No active effect: every panel goes, and that counts as a change.
    removed.clear();
    // The generation advances although nothing is marked, so all four panels are out of date and
    // the following sweep takes them.
    EXPECT_TRUE(list.Collect(nullptr, make));
    EXPECT_TRUE(list.Sweep(gone));
    EXPECT_EQ(removed.size(), 4u);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(FakePanel::alive, 0);
}

// A factory that returns null for one variable must not stop the others, nor leave an entry with
// an empty panel behind. Collect still reports true, because three panels were made.
TEST_F(LuArtistCollectionTest, APanelThatCannotBeMadeIsLeftOut)
{
    LuArtistPanelList<FakePanel> list;
    auto make = [this](LuNode *node) { return node == gloss ? nullptr : new FakePanel(node); };
    EXPECT_TRUE(list.Collect(effect, make));
    EXPECT_EQ(Variables(list), (std::vector<LuNode *>{offset, tint, base}));
    EXPECT_EQ(list.Find(gloss), nullptr);
    // Each entry holds its panel in a unique_ptr, so clearing the entries deletes the panels.
    list.Clear();
    EXPECT_EQ(FakePanel::alive, 0);
}

// Covers sorting an unordered list, checking an ordered one, and looking up nodes that have a
// panel, share one or have none.
TEST_F(LuArtistCollectionTest, PanelsFollowTheHostsOrderAndANoteFindsItsVariablesPanel)
{
    LuArtistPanelList<FakePanel> list;
    list.Collect(effect, [](LuNode *node) { return new FakePanel(node); });
    // The host's order as a table: tint, base, offset, gloss.
    std::vector<LuNode *> order = {tint, base, offset, gloss};
    int compared = 0;
    // The list starts as offset, gloss, tint, base. The check passes offset and gloss, stops at
    // gloss and tint, and the merge sort then runs.
    list.Sort([&order, &compared](LuNode *a, LuNode *b) {
        ++compared;
        // The rank is the position in the table; a node missing from it would rank behind all
        // others.
        auto rank = [&order](LuNode *n) { return std::find(order.begin(), order.end(), n); };
        return rank(a) < rank(b) ? -1 : rank(a) > rank(b) ? 1 : 0;
    });
    EXPECT_EQ(Variables(list), order);
    // In order already, the list is only checked: one comparison per neighbouring pair.
    compared = 0;
    list.Sort([&order, &compared](LuNode *a, LuNode *b) {
        ++compared;
        auto rank = [&order](LuNode *n) { return std::find(order.begin(), order.end(), n); };
        return rank(a) < rank(b) ? -1 : rank(a) > rank(b) ? 1 : 0;
    });
    EXPECT_EQ(Variables(list), order);
    // Four panels make three neighbouring pairs, so any higher count would mean that the sort ran
    // again.
    EXPECT_EQ(compared, 3);

    EXPECT_EQ(list.Find(note), list.Find(tint));
    EXPECT_EQ(LuArtistPanelNode(note), tint);
    EXPECT_EQ(LuArtistPanelNode(gloss), gloss);
    // plain is a node of the effect but was not collected, so the search runs through the list
    // without a match.
    EXPECT_EQ(list.Find(plain), nullptr);
    EXPECT_EQ(list.Find(nullptr), nullptr);
}

} // namespace
