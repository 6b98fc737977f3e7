/*
 * Checks how nodes are named, linked, looked up, and told of changes in their tree. The tests
 * build small trees with AddChild and then compare names, parents and the recorded updates. The
 * host's busy flag is shared by these steps: while it is set, AddChild and SetName take a name as
 * given and send no updates, so it serves to plant names that would otherwise be changed, and it
 * has to be cleared before the insertion under test. Updates pile up in one list in the order
 * received, so tests clear it once their tree stands. A parent deletes the children it lists; a
 * node taken out belongs to the test again.
 */
#include "LuNodeTestClasses.h"

#include <algorithm>
#include <memory>

namespace {

// Copies the name as UTF-16, so units that form no valid character can be compared exactly. The
// node must not be null.
std::u16string Name(const LuNode *node)
{
    return node->GetName().GetBuffer();
}

// Lists the names in child order, so a comparison also shows where a new child was put.
std::vector<std::u16string> ChildNames(LuNode *node)
{
    std::vector<std::u16string> names;
    for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
        names.push_back(Name(*it));
    return names;
}

} // namespace

class LuNodeNamingTest : public LuNodeTest
{
protected:
    void SetUp() override
    {
        LuNodeTest::SetUp();
        Rule(u"LuTestContainer", u"LuNode", 0, -1);
    }
};

TEST_F(LuNodeNamingTest, AddChildMakesNamesUniqueAmongSiblings)
{
    struct Case
    {
        // These are planted under the parent before the child under test, in this order.
        std::vector<std::pair<const char16_t *, const char16_t *>> siblings; // class, name
        const char16_t *childClass;
        const char16_t *childName;
        const char16_t *expected;
    };
    // A clash counts up the number at the end of the name, or appends "_1" if there is none, until
    // a free name turns up: with Texture2 and Texture3 taken, Texture2 becomes Texture4. A number
    // with a leading zero is dropped and counting starts at 1, so Pass02 becomes Pass1, not Pass3.
    // A name without a clash stays, unless the rules for variables and objects change it.
    const Case cases[] = {
        {{}, u"LuItem", u"Effect", u"Effect"},
        {{{u"LuItem", u"Effect"}}, u"LuItem", u"Effect", u"Effect_1"},
        {{{u"LuItem", u"Effect"}, {u"LuItem", u"Effect_1"}}, u"LuItem", u"Effect", u"Effect_2"},
        {{{u"LuItem", u"Texture2"}}, u"LuItem", u"Texture2", u"Texture3"},
        {{{u"LuItem", u"Texture2"}, {u"LuItem", u"Texture3"}}, u"LuItem", u"Texture2", u"Texture4"},
        {{{u"LuItem", u"Pass02"}}, u"LuItem", u"Pass02", u"Pass1"},
        {{{u"LuItem", u"Light07"}}, u"LuItem", u"Light07", u"Light1"},
        {{{u"LuItem", u"123"}}, u"LuItem", u"123", u"124"},
        {{{u"LuItem", u"123"}, {u"LuItem", u"124"}}, u"LuItem", u"123", u"125"},
        {{{u"LuItem", u"Pass0"}}, u"LuItem", u"Pass0", u"Pass1"},
        // Variables lose their blanks and get "m_" before a leading non-letter.
        {{}, u"LuFloatVariable", u"2 sided", u"m_2sided"},
        {{}, u"LuFloatVariable", u"my var", u"myvar"},
        {{{u"LuFloatVariable", u"Color"}}, u"LuFloatVariable", u"Color", u"Color_1"},
        {{{u"LuFloatVariable", u"Color"}, {u"LuFloatVariable", u"Color_1"}},
         u"LuFloatVariable",
         u"Color",
         u"Color_2"},
        // Texture variables keep their names as they are.
        {{}, u"LuTextureVariable", u"my tex", u"my tex"},
        {{}, u"LuLightObject", u"_light", u"m__light"},
        {{}, u"LuStringVariable", u"Pass 3 Notes", u"Pass3Notes"},
        // Only siblings of the same kind conflict.
        {{{u"LuOtherItem", u"Thing"}}, u"LuFloatVariable", u"Thing", u"Thing"},
        // Letters of any script are letters.
        {{}, u"LuItem", u"\u00C9tape", u"\u00C9tape"},
        {{{u"LuItem", u"\u00C9tape"}}, u"LuItem", u"\u00C9tape", u"\u00C9tape_1"},
        // A variable name must be an ASCII identifier: no candidate is valid, so the name stays.
        {{}, u"LuFloatVariable", u"\u00E9 x", u"\u00E9 x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(c.childName)) + " expected " +
                     LuTestText(std::u16string(c.expected)));
        // A fresh parent for each case keeps earlier siblings from clashing, and the pointer frees
        // the tree even when an ASSERT leaves the test early.
        std::unique_ptr<TestContainer> parent(new TestContainer);
        host->SetBusy(true); // siblings keep their names as given
        for (const auto &sibling : c.siblings)
            ASSERT_TRUE(parent->AddChild(Make(sibling.first, sibling.second)));
        // Must come before the child is added: while busy, AddChild would keep the name and the
        // cases that expect a new one would fail.
        host->SetBusy(false);
        TestNode *child = Make(c.childClass, c.childName);
        // The renaming happens inside AddChild, so the child has its final name when the call
        // returns.
        ASSERT_TRUE(parent->AddChild(child));
        EXPECT_EQ(LuTestText(child->GetName()), LuTestText(std::u16string(c.expected)));
    }
}

TEST_F(LuNodeNamingTest, NamesWithoutAnyValidCandidateStayAsTheyAre)
{
    // Naming never fails: when every numbered candidate is refused, the name stays as it is,
    // so a node loaded with such a name is put back under it.
    const char16_t lone[] = {u'A', 0xD800, 0};
    struct Case
    {
        const char *what;
        const char16_t *className;
        const char16_t *name;
        const char16_t *expected;
    };
    // Numbering changes only the end of a name, so a character that is not allowed further in
    // remains: counting up my-var7 gives my-var8, which still has its hyphen.
    const Case cases[] = {
        // An arrow is not a letter: every numbered candidate still contains it.
        {"arrow", u"LuItem", u"A\u2192B", u"A\u2192B"},
        {"degree sign before digits", u"LuItem", u"Rotate 90\u00b0", u"Rotate 90\u00b0"},
        // A lone surrogate is no character at all.
        {"lone surrogate", u"LuItem", lone, lone},
        // A hyphen never makes a variable name.
        {"hyphen in a variable", u"LuFloatVariable", u"my-var7", u"my-var7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestContainer parent;
        // Cleared here so that the last check of the loop proves that this insertion was notified
        // although no valid name was found.
        updates.clear();
        TestNode *child = Make(c.className, c.name);
        ASSERT_TRUE(parent.AddChild(child));
        EXPECT_EQ(parent.GetNumChildren(), 1);
        EXPECT_EQ(child->GetParent(), &parent);
        EXPECT_EQ(Name(child), std::u16string(c.expected));
        EXPECT_FALSE(updates.empty());
    }
}

TEST_F(LuNodeNamingTest, AddChildRefusesCyclesAndNodesThatAnotherParentHolds)
{
    TestContainer root;
    TestContainer *middle = new TestContainer(u"LuTestContainer", u"Middle");
    TestNode *leaf = Make(u"LuItem", u"Leaf");
    ASSERT_TRUE(root.AddChild(middle));
    ASSERT_TRUE(middle->AddChild(leaf));
    // Building the tree has sent updates. Without this the check for an empty list after the
    // refusals would mean nothing.
    updates.clear();

    // The node itself, its parent and its root: each would make the tree a loop.
    EXPECT_FALSE(middle->AddChild(middle));
    EXPECT_FALSE(middle->AddChild(&root));
    EXPECT_FALSE(leaf->AddChild(&root));
    EXPECT_FALSE(leaf->AddChild(middle));
    // A refused call must leave no trace: parent pointers, child counts and the update list are
    // all compared with their state before it.
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_EQ(middle->GetParent(), &root);
    EXPECT_EQ(leaf->GetParent(), middle);
    EXPECT_EQ(leaf->GetNumChildren(), 0);
    EXPECT_EQ(middle->GetNumChildren(), 1);

    // A node still listed by another parent would have two owners.
    TestContainer other(u"LuTestContainer", u"Other");
    EXPECT_FALSE(other.AddChild(leaf));
    EXPECT_EQ(other.GetNumChildren(), 0);
    EXPECT_EQ(leaf->GetParent(), middle);
    EXPECT_TRUE(middle->IsChild(leaf));
    EXPECT_TRUE(updates.empty());

    // Once taken out (RemoveChild keeps the parent pointer) it may move.
    middle->RemoveChild(leaf);
    // The parent pointer of the leaf still names the old parent at this point. What decides is
    // whether that parent still lists the node, not the pointer.
    EXPECT_TRUE(other.AddChild(leaf));
    EXPECT_EQ(leaf->GetParent(), &other);
    // Both containers delete their children when they go out of scope, so a leaf listed in both
    // would be deleted twice.
    EXPECT_FALSE(middle->IsChild(leaf));
}

TEST_F(LuNodeNamingTest, HiddenAndBusyInsertionsKeepTheirNames)
{
    TestContainer parent;
    // Under a visible parent "my var" would lose its blank and become "myvar"; a hidden parent
    // leaves it alone.
    parent.SetTestHidden(true);
    TestNode *variable = Make(u"LuFloatVariable", u"my var");
    ASSERT_TRUE(parent.AddChild(variable));
    EXPECT_EQ(Name(variable), u"my var");

    TestContainer visible;
    ASSERT_TRUE(visible.AddChild(Make(u"LuItem", u"Effect")));
    updates.clear();
    host->SetBusy(true);
    TestNode *duplicate = Make(u"LuItem", u"Effect");
    // Without the busy flag this second "Effect" would become "Effect_1" and updates would be
    // sent.
    ASSERT_TRUE(visible.AddChild(duplicate));
    host->SetBusy(false);
    EXPECT_EQ(Name(duplicate), u"Effect");
    EXPECT_TRUE(updates.empty());
}

TEST_F(LuNodeNamingTest, IsNodeNameValidKindsAreAsymmetricAndSkipTheNodeItself)
{
    TestContainer parent;
    host->SetBusy(true);
    TestNode *floatX = Make(u"LuFloatVariable", u"x");
    TestNode *textureY = Make(u"Lu2DTextureVariable", u"y");
    TestNode *effect = Make(u"LuDirectXEffect", u"E");
    TestNode *group = Make(u"LuEffectGroup", u"G");
    for (TestNode *node : {floatX, textureY, effect, group})
        ASSERT_TRUE(parent.AddChild(node));
    host->SetBusy(false);

    // Asks whether the node could bear the name under the parent if it were of the class given by
    // the chain. A null chain stands for the node's own class, so one node can be tested as
    // several kinds.
    struct Case
    {
        LuNode *node;
        const char16_t *name;
        const char16_t *chain;
        bool valid;
    };
    // The kind taken from the chain decides which siblings count. For textureY the name "x" is
    // free while it is judged by its own texture class, since floatX is no such texture. Judged as
    // a LuIntegerVariable, it falls under LuVariable, and floatX is in the way.
    const Case cases[] = {
        // Every texture variable is a kind of LuVariable: a float named y conflicts with it...
        {floatX, u"y", nullptr, false},
        // ...but a texture variable only conflicts with its own texture class.
        {textureY, u"x", nullptr, true},
        {textureY, u"y", u"LuNode.LuVariable.LuTextureVariable.Lu2DTextureVariable", true},
        {floatX, u"x", nullptr, true}, // itself is no sibling
        {textureY, u"x", u"LuNode.LuVariable.LuIntegerVariable", false},
        // Effects of either API share the kind LuEffect; groups keep their own kind.
        {floatX, u"E", u"LuNode.LuEffect.LuOpenGLEffect", false},
        {floatX, u"E", u"LuNode.LuEffectGroup", true},
        {floatX, u"G", u"LuNode.LuEffectGroup", false},
        // An empty chain has no kind: any sibling with the name conflicts.
        {floatX, u"G", u"", false},
        {floatX, u"free", u"", true},
        // Identifier rules for variables, objects and render targets.
        {floatX, u"a b", nullptr, false},
        {floatX, u"a-b", nullptr, false},
        {floatX, u"_a1", nullptr, true},
        {floatX, u"1a", nullptr, true},
        {floatX, u"a b", u"LuNode.LuVariable.LuStringVariable", true},
        {floatX, u"a b", u"LuNode.LuRenderTarget", false},
        {floatX, u"a-b", u"LuNode.LuPass", true},
        {floatX, u"", nullptr, false},
        {floatX, u"\u00C9tape 2", u"LuNode.LuPass", true},
        {floatX, u"\u00C9tape", nullptr, false},
        {floatX, u"\u20AC", u"LuNode.LuPass", false},
    };
    // The loop neither adds nor renames a node, so the cases can share one tree and their order
    // does not matter.
    for (const Case &c : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(c.name)) + " as " +
                     LuTestText(std::u16string(c.chain ? c.chain : u"(own)")));
        EXPECT_EQ(c.node->IsNodeNameValid(&parent, c.name, c.chain), c.valid);
    }
    // Without a parent there are no siblings to clash with, so "y" is free although textureY has
    // it.
    EXPECT_TRUE(floatX->IsNodeNameValid(nullptr, u"y", nullptr));
    EXPECT_TRUE(floatX->IsNodeNameValid(&parent, nullptr, nullptr)); // its own name
}

TEST_F(LuNodeNamingTest, AddChildEdgeCases)
{
    TestContainer parent;
    TestContainer other;
    TestNode *a = Make(u"LuItem", u"A");
    TestNode *b = Make(u"LuItem", u"B");
    ASSERT_TRUE(parent.AddChild(a));
    ASSERT_TRUE(parent.AddChild(b));
    updates.clear();
    EXPECT_TRUE(parent.AddChild(a)); // already a child: nothing changes, not even the order
    EXPECT_EQ(ChildNames(&parent), (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_TRUE(updates.empty());

    // Null is refused with false, not treated as an insertion without effect.
    EXPECT_FALSE(parent.AddChild(nullptr));

    // Has the same name as a on purpose: if AddChild renamed before it checked the position, the
    // refused node would come back as "A_1".
    TestNode *c = Make(u"LuItem", u"A");
    TestNode *stranger = Make(u"LuItem", u"S");
    ASSERT_TRUE(other.AddChild(stranger));
    EXPECT_FALSE(parent.AddChild(c, stranger)); // before belongs to another parent
    EXPECT_EQ(c->GetParent(), nullptr);
    EXPECT_EQ(Name(c), u"A");
    EXPECT_EQ(parent.GetNumChildren(), 2);

    // After the refusal c still has no parent and can be added again. It lands between a and b,
    // and only now is it renamed, because a holds "A".
    ASSERT_TRUE(parent.AddChild(c, b));
    EXPECT_EQ(ChildNames(&parent), (std::vector<std::u16string>{u"A", u"A_1", u"B"}));
    EXPECT_EQ(c->GetParent(), &parent);
}

TEST_F(LuNodeTest, DefaultNamesIdentityAndDatabase)
{
    LuNode plain;
    EXPECT_EQ(Name(&plain), u"LuNode");
    EXPECT_EQ(std::u16string(plain.GetType().GetBuffer()), u"LuNode");
    EXPECT_EQ(std::u16string(plain.GetDescription()), u"LuNode: LuNode");
    TestNode derived(u"LuItem"); // a class that sets no name keeps the base's
    EXPECT_EQ(Name(&derived), u"LuNode");
    EXPECT_EQ(std::u16string(derived.GetTypeChain().GetBuffer()), u"LuNode.LuItem");
    // Both nodes have the same name, so the name cannot be what tells them apart; the ID is.
    EXPECT_FALSE(plain.GetNodeID() == derived.GetNodeID());
    // A node is known to the host from its construction on; it needs no parent for that.
    EXPECT_TRUE(host->IsRegistered(&plain));
    // The lookup gets the address of a copy, which shows that the value of the ID is compared and
    // not where it is stored.
    LuNodeID id = plain.GetNodeID();
    EXPECT_EQ(host->FindNode(&id), &plain);

    Rule(u"LuTestContainer", u"LuNode", 0, -1);
    TestContainer *root = new TestContainer;
    TestContainer *middle = new TestContainer;
    TestNode *leaf = Make(u"LuItem", u"Leaf");
    ASSERT_TRUE(middle->AddChild(leaf));
    ASSERT_TRUE(root->AddChild(middle));
    // Copied before the root is deleted, since the nodes can no longer be asked for their IDs
    // afterwards.
    LuNodeID ids[] = {root->GetNodeID(), middle->GetNodeID(), leaf->GetNodeID()};
    for (const LuNodeID &each : ids)
        EXPECT_NE(host->FindNode(&each), nullptr);
    // Deletes the branch below as well, and the host must forget all three nodes, not just the
    // root.
    delete root;
    for (const LuNodeID &each : ids)
        EXPECT_EQ(host->FindNode(&each), nullptr);
}

TEST_F(LuNodeTest, ChainsDescriptionsAndAncestry)
{
    Rule(u"LuTestContainer", u"LuNode", 0, -1);
    TestContainer root(u"LuTestContainer", u"Effect Workspace");
    TestContainer *group = new TestContainer(u"LuTestContainer", u"Effect Group 1");
    TestNode *pass = Make(u"LuPass", u"Pass 0");
    ASSERT_TRUE(root.AddChild(group));
    ASSERT_TRUE(group->AddChild(pass));
    // The chain runs from the root down to the node, joined by dots, and keeps the blanks inside
    // the names. For a root it is the name alone.
    EXPECT_EQ(LuTestText(pass->GetNameChain()), "Effect Workspace.Effect Group 1.Pass 0");
    EXPECT_EQ(LuTestText(root.GetNameChain()), "Effect Workspace");
    EXPECT_EQ(std::u16string(pass->GetDescription()), u"LuPass: Pass 0");

    EXPECT_TRUE(root.IsParentOf(pass));
    EXPECT_TRUE(pass->IsParentOf(pass));
    EXPECT_FALSE(pass->IsParentOf(group));
    EXPECT_FALSE(root.IsParentOf(nullptr));

    EXPECT_FALSE(pass->IsHidden());
    // Only the root is marked as hidden, yet the node two levels below reports it: the answer
    // takes the ancestors into account.
    root.SetTestHidden(true);
    EXPECT_TRUE(pass->IsHidden());
}

TEST_F(LuNodeTest, IsKindOfLooksAtEveryComponentOfTheChain)
{
    // This node never gets a parent, so the test has to free it.
    std::unique_ptr<TestNode> node(Make(u"LuFloatVariable"));
    // The argument is cut down to what follows its last dot, and that must equal a whole component
    // of the node's chain, case included. "LuSomething.LuVariable" becomes LuVariable and matches;
    // "LuNode.LuVariable.LuIntegerVariable" becomes LuIntegerVariable and does not, although its
    // first two parts would.
    const std::pair<const char16_t *, bool> cases[] = {
        {u"LuNode", true},
        {u"LuVariable", true},
        {u"LuFloatVariable", true},
        {u"LuNode.LuVariable.LuFloatVariable", true},
        {u"LuSomething.LuVariable", true}, // only the last component counts
        {u"LuNode.LuVariable.LuIntegerVariable", false},
        {u"Variable", false}, // a part of a component is no component
        {u"LuFloat", false},
        {u"FloatVariable", false},
        {u"LuVariable.LuFloatVariable", true},
        {u"LuNode.", false}, // an empty last component
        {u"lufloatvariable", false},
        {u"", false},
        {nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(c.first ? c.first : u"(null)")));
        EXPECT_EQ(node->IsKindOf(c.first), c.second);
    }
}

// Gives each test a tree four levels deep with an empty update list. The depth matters: with nodes
// above and below the changed one, the receivers show where a notification starts and where it
// stops.
class LuNodeUpdateTest : public LuNodeTest
{
protected:
    void SetUp() override
    {
        LuNodeTest::SetUp();
        Rule(u"LuTestContainer", u"LuNode", 0, -1);
        // R -> P -> (C1 -> G), C2
        root = new TestContainer(u"LuTestContainer", u"R");
        parent = new TestContainer(u"LuTestContainer", u"P");
        c1 = new TestContainer(u"LuTestContainer", u"C1");
        g = Make(u"LuItem", u"G");
        c2 = Make(u"LuItem", u"C2");
        ASSERT_TRUE(root->AddChild(parent));
        ASSERT_TRUE(parent->AddChild(c1));
        ASSERT_TRUE(c1->AddChild(g));
        ASSERT_TRUE(parent->AddChild(c2));
        // The insertions above were made without the busy flag and have sent updates of their own.
        updates.clear();
    }
    void TearDown() override
    {
        // Frees only what is still linked below the root. A test that removes a node has to delete
        // it itself.
        delete root;
        LuNodeTest::TearDown();
    }

    // Gives the receivers in the order they were notified, and a node told twice appears twice.
    // The tests rely on this order to prove that children come before their parent.
    std::vector<std::u16string> Receivers() const
    {
        std::vector<std::u16string> names;
        for (const UpdateRecord &record : updates)
            names.push_back(record.node);
        return names;
    }
    // Also passes when no update was recorded, so it is only of use next to a check of
    // Receivers().
    void ExpectAll(LuNodeUpdateType type, LuNode *sender) const
    {
        for (const UpdateRecord &record : updates) {
            EXPECT_EQ(record.type, type) << LuTestText(record.node);
            EXPECT_EQ(record.sender, sender) << LuTestText(record.node);
        }
    }

    // The root owns the tree; the other four pointers only give access to nodes inside it.
    TestContainer *root = nullptr;
    TestContainer *parent = nullptr;
    TestContainer *c1 = nullptr;
    TestNode *g = nullptr;
    TestNode *c2 = nullptr;
};

TEST_F(LuNodeUpdateTest, AddingNotifiesTheNewParentsSubtreeDeepestFirstThenTheParent)
{
    TestNode *leaf = Make(u"LuItem", u"L");
    updates.clear();
    ASSERT_TRUE(parent->AddChild(leaf));
    // The walk covers the subtree of P, the new parent, and finishes with P: first G and C1, then
    // C2, then the new leaf, which is already linked and hears of its own arrival. R, above P, is
    // not told.
    EXPECT_EQ(Receivers(), (std::vector<std::u16string>{u"G", u"C1", u"C2", u"L", u"P"}));
    ExpectAll(LU_NODE_UPDATE_CHILD_ADDED, leaf);

    TestContainer *branch = new TestContainer(u"LuTestContainer", u"B");
    ASSERT_TRUE(branch->AddChild(Make(u"LuItem", u"BL")));
    // Giving the branch its child has already sent updates; only the insertion of the whole branch
    // is to be counted.
    updates.clear();
    ASSERT_TRUE(c1->AddChild(branch)); // brings children: a general update
    EXPECT_EQ(Receivers(), (std::vector<std::u16string>{u"G", u"BL", u"B", u"C1"}));
    ExpectAll(LU_NODE_UPDATE_GENERAL, branch);
}

TEST_F(LuNodeUpdateTest, RenamingNotifiesTheParentsSubtreeOrTheRootsOwn)
{
    // The walk starts at P, the parent of the renamed node. The node appears under its new name,
    // so the name is set before anyone is told.
    c2->SetName(u"Renamed");
    EXPECT_EQ(Receivers(), (std::vector<std::u16string>{u"G", u"C1", u"Renamed", u"P"}));
    ExpectAll(LU_NODE_UPDATE_RENAME, c2);

    updates.clear();
    host->SetBusy(true);
    // The flag silences the update but not the change itself: the new name is still taken.
    c2->SetName(u"Quiet");
    host->SetBusy(false);
    EXPECT_EQ(Name(c2), u"Quiet");
    EXPECT_TRUE(updates.empty());

    // Has no parent, so it is the root of its own tree and the only receiver.
    TestNode *lone = Make(u"LuItem", u"Lone");
    updates.clear();
    lone->SetName(u"Alone");
    EXPECT_EQ(Receivers(), (std::vector<std::u16string>{u"Alone"}));
    delete lone;
}

TEST_F(LuNodeUpdateTest, RemovalNotifiesTheGrandparentEvenWhileBusy)
{
    // Adding and renaming are silent while the flag is set; a removal is not.
    host->SetBusy(true);
    parent->RemoveChild(c2);
    host->SetBusy(false);
    // The removed child is no longer reached; the grandparent's subtree and then the
    // grandparent hear of it.
    EXPECT_EQ(Receivers(), (std::vector<std::u16string>{u"G", u"C1", u"P", u"R"}));
    ExpectAll(LU_NODE_UPDATE_CHILD_REMOVED, c2);
    EXPECT_EQ(c2->GetParent(), parent); // unlinked, not reset
    // RemoveChild only unlinks, so the node now belongs to the test.
    delete c2;

    updates.clear();
    // g lies below c1 and is no direct child of this parent, so the call must not search deeper
    // for it.
    parent->RemoveChild(g); // not a child: nothing
    parent->RemoveChild(nullptr);
    EXPECT_TRUE(updates.empty());

    updates.clear();
    // There is no grandparent here, so the root itself is told. P and the nodes below it are
    // already unlinked and hear nothing.
    root->RemoveChild(parent); // at a root: the root's own subtree
    EXPECT_EQ(Receivers(), (std::vector<std::u16string>{u"R"}));
    // Takes C1 and G along; TearDown then finds a root without children.
    delete parent;
}

TEST_F(LuNodeUpdateTest, DeleteChildIgnoresNodesThatAreNotChildren)
{
    root->DeleteChild(g); // g belongs to c1: it must survive
    EXPECT_EQ(c1->GetNumChildren(), 1);
    // Taken while the node is alive, so the same ID can be looked up again after the deletion,
    // when g must no longer be used.
    LuNodeID id = g->GetNodeID();
    EXPECT_EQ(host->FindNode(&id), g);

    parent->DeleteAllChildren();
    EXPECT_EQ(parent->GetNumChildren(), 0);
    EXPECT_EQ(host->FindNode(&id), nullptr);
    // Each deletion notified on its own.
    EXPECT_EQ(std::count_if(updates.begin(), updates.end(),
                            [](const UpdateRecord &r) { return r.node == u"R"; }),
              2);
}

TEST_F(LuNodeUpdateTest, UpdateAllReachesEveryNodeChildrenFirst)
{
    // The sender is just passed on to the receivers and does not steer the walk: g is the sender
    // and is still told itself. The walk ends with the node it was called on, so R is left out.
    parent->UpdateAll(LU_NODE_UPDATE_VALUE, g);
    EXPECT_EQ(Receivers(), (std::vector<std::u16string>{u"G", u"C1", u"C2", u"P"}));
    ExpectAll(LU_NODE_UPDATE_VALUE, g);
}

TEST_F(LuNodeTest, CheckAllNodeNamesListsEachInvalidNameOnce)
{
    Rule(u"LuTestContainer", u"LuNode", 0, -1);
    TestContainer root(u"LuTestContainer", u"Root");
    // The printed paths begin below this node: the lines expected further down start with G and
    // name neither Root nor W.
    TestContainer *workspace = new TestContainer(u"LuEffectWorkspace", u"W");
    TestContainer *group = new TestContainer(u"LuTestContainer", u"G");
    TestContainer *effect = new TestContainer(u"LuTestContainer", u"E");
    host->SetBusy(true); // keep the clashing names as a loaded file would
    ASSERT_TRUE(root.AddChild(workspace));
    ASSERT_TRUE(workspace->AddChild(group));
    ASSERT_TRUE(group->AddChild(effect));
    ASSERT_TRUE(effect->AddChild(Make(u"LuPass", u"P")));
    // A second pass with the same name and class. Both clash with each other, yet they must give a
    // single line.
    ASSERT_TRUE(effect->AddChild(Make(u"LuPass", u"P")));
    ASSERT_TRUE(effect->AddChild(Make(u"LuFloatVariable", u"a b")));
    TestContainer *hidden = new TestContainer(u"LuTestContainer", u"H");
    // The variable added below this container has a blank in its name, just like "a b", but it
    // must not be listed because its parent is hidden.
    hidden->SetTestHidden(true);
    ASSERT_TRUE(effect->AddChild(hidden));
    ASSERT_TRUE(hidden->AddChild(Make(u"LuFloatVariable", u"x y")));
    host->SetBusy(false);

    LuLinkedList<LuString<LuWChar>> messages;
    EXPECT_FALSE(root.CheckAllNodeNames(&messages));
    std::vector<std::string> lines;
    for (LuLinkedList<LuString<LuWChar>>::iterator it = messages.Begin(); it != messages.End();
         ++it)
        lines.push_back(LuTestText(*it));
    EXPECT_EQ(lines, (std::vector<std::string>{"[ G ]->[ E ]->[ P ]   ( LuPass )",
                                               "[ G ]->[ E ]->[ a b ]   ( LuFloatVariable )"}));
    // The list is optional: without it the result is still worked out, only no lines are
    // collected.
    EXPECT_FALSE(root.CheckAllNodeNames(nullptr));

    TestContainer clean(u"LuTestContainer", u"Clean");
    ASSERT_TRUE(clean.AddChild(Make(u"LuPass", u"P")));
    // The busy flag is off here, so AddChild changes this name to "P_1" and the check finds
    // nothing to report, unlike with the two passes above.
    ASSERT_TRUE(clean.AddChild(Make(u"LuPass", u"P")));
    EXPECT_TRUE(clean.CheckAllNodeNames(&messages));
}
