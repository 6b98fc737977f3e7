#include "LuNodeTestClasses.h"
#include "LuStringToPtrMap.h"

#include <memory>

namespace {

std::vector<std::u16string> ChildNames(LuNode *node)
{
    std::vector<std::u16string> names;
    for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
        names.push_back((*it)->GetName().GetBuffer());
    return names;
}

int CountRules(LuNode *node)
{
    int count = 0;
    for (LuNodeTypeChildRuleList::const_iterator it = node->BeginNodeTypeChildRule();
         it != node->EndNodeTypeChildRule(); ++it)
        ++count;
    return count;
}

} // namespace

TEST_F(LuNodeTest, TheFirstMatchingRuleInDeclarationOrderGoverns)
{
    struct Case
    {
        std::vector<LuTestHost::ChildRule> rules;
        const char16_t *childClass;
        int admitted; // how many of that class one container takes (capped at 4 here)
    };
    const Case cases[] = {
        // The general rule comes first: float variables are unlimited.
        {{{u"LuTestContainer", u"LuNode.LuVariable", 0, -1},
          {u"LuTestContainer", u"LuNode.LuVariable.LuFloatVariable", 0, 1}},
         u"LuFloatVariable",
         4},
        // The specific rule first: one float variable; other variables stay unlimited.
        {{{u"LuTestContainer", u"LuNode.LuVariable.LuFloatVariable", 0, 1},
          {u"LuTestContainer", u"LuNode.LuVariable", 0, -1}},
         u"LuFloatVariable",
         1},
        {{{u"LuTestContainer", u"LuNode.LuVariable.LuFloatVariable", 0, 1},
          {u"LuTestContainer", u"LuNode.LuVariable", 0, -1}},
         u"LuIntegerVariable",
         4},
        // Forbidden, and no rule at all.
        {{{u"LuTestContainer", u"LuNode.LuVariable", 0, 0}}, u"LuFloatVariable", 0},
        {{{u"LuTestContainer", u"LuNode.LuItem", 0, -1}}, u"LuFloatVariable", 0},
        // A rule names a class and everything derived from it.
        {{{u"LuTestContainer", u"LuNode.LuItem", 0, 2}}, u"LuOtherItem", 2},
        // A rule with a longer chain never governs a shorter one.
        {{{u"LuTestContainer", u"LuNode.LuItem.LuOtherItem", 0, -1}}, u"LuItem", 0},
    };
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE("case " + std::to_string(index++));
        LuEffectUninitialize();
        ASSERT_TRUE(LuEffectInit());
        ASSERT_EQ(host->DeclareChildRules(c.rules), static_cast<int>(c.rules.size()));
        TestContainer container;
        int admitted = 0;
        for (int i = 0; i < 4; ++i) {
            TestNode *child = Make(c.childClass, u"v");
            if (container.AddChild(child))
                ++admitted;
            else
                delete child;
        }
        EXPECT_EQ(admitted, c.admitted);
    }
}

TEST_F(LuNodeTest, MaximumCountsCountChildrenOfTheChildsOwnClass)
{
    Rule(u"LuTestContainer", u"LuNode.LuEffect.LuDirectXEffect", 0, 1);
    Rule(u"LuTestContainer", u"LuNode.LuItem", 0, 1);
    TestContainer container;
    int maxCount = 99;
    EXPECT_TRUE(container.IsValidOwner(u"LuNode.LuEffect.LuDirectXEffect", u"", &maxCount));
    EXPECT_EQ(maxCount, 1);
    ASSERT_TRUE(container.AddChild(Make(u"LuDirectXEffect")));
    std::unique_ptr<TestNode> second(Make(u"LuDirectXEffect"));
    EXPECT_FALSE(container.AddChild(second.get()));
    EXPECT_FALSE(container.IsValidOwner(u"LuNode.LuEffect.LuDirectXEffect", u"", &maxCount));
    EXPECT_EQ(maxCount, 1);
    // No rule admits an OpenGL effect.
    std::unique_ptr<TestNode> opengl(Make(u"LuOpenGLEffect"));
    EXPECT_FALSE(container.AddChild(opengl.get()));
    EXPECT_FALSE(container.IsValidOwner(u"LuNode.LuEffect.LuOpenGLEffect", u"", &maxCount));
    EXPECT_EQ(maxCount, 0);

    // The rule for LuItem also governs LuOtherItem, but the count is of the children that are
    // a kind of the new child's own class: an LuOtherItem still fits beside an LuItem, not the
    // other way round.
    ASSERT_TRUE(container.AddChild(Make(u"LuItem")));
    ASSERT_TRUE(container.AddChild(Make(u"LuOtherItem")));
    std::unique_ptr<TestNode> third(Make(u"LuOtherItem"));
    EXPECT_FALSE(container.AddChild(third.get()));
    TestContainer reversed;
    ASSERT_TRUE(reversed.AddChild(Make(u"LuOtherItem")));
    std::unique_ptr<TestNode> item(Make(u"LuItem"));
    EXPECT_FALSE(reversed.AddChild(item.get()));

    EXPECT_FALSE(container.IsValidOwner(nullptr, u"", nullptr));
    EXPECT_FALSE(container.IsValidOwner(u"LuNode.LuItem", nullptr, nullptr));
}

TEST_F(LuNodeTest, ChildrenOfAnotherAPIAreRefused)
{
    Rule(u"LuTestContainer", u"LuNode", 0, -1);
    struct Case
    {
        const char16_t *parentAPI;
        const char16_t *childAPI;
        bool accepted;
    };
    const Case cases[] = {
        {u"D3D", u"OpenGL", false}, {u"D3D", u"D3D", true}, {u"D3D", u"", true},
        {u"", u"OpenGL", true},     {u"OpenGL", u"", true}, {u"OpenGL", u"D3D", false},
        {u"D3D", u"d3d", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(c.parentAPI)) + " / " +
                     LuTestText(std::u16string(c.childAPI)));
        TestContainer parent;
        parent.SetTestAPI(c.parentAPI);
        TestNode *child = Make(u"LuItem");
        child->SetTestAPI(c.childAPI);
        EXPECT_EQ(parent.AddChild(child), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(child->GetParent(), nullptr);
            delete child;
        }
    }
}

TEST_F(LuNodeTest, RulesFallBackToBaseClassesNearestFirstAndLookupsAreCached)
{
    // TestGroup (LuNode.LuTestContainer.LuTestGroup) has its own list; TestContainer's and
    // LuNode's are consulted after it.
    Rule(u"LuTestGroup", u"LuNode.LuItem", 0, 1);
    Rule(u"LuTestContainer", u"LuNode.LuItem", 0, -1);
    Rule(u"LuTestContainer", u"LuNode.LuVariable", 0, 2);
    Rule(u"LuNode", u"LuNode.LuVariable.LuStringVariable", 0, -1);
    TestGroup group;
    const LuNodeTypeChildRuleStruct *rule = group.TestRule(u"LuNode.LuItem.LuOtherItem");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->maxCount, 1); // its own rule wins over the base class's
    rule = group.TestRule(u"LuNode.LuVariable.LuFloatVariable");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->maxCount, 2);
    // The base class's rule for variables comes before LuNode's rule for string variables.
    rule = group.TestRule(u"LuNode.LuVariable.LuStringVariable");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(std::u16string(rule->typeChain), u"LuNode.LuVariable");
    EXPECT_EQ(group.TestRule(u"LuNode.LuPass"), nullptr);
    EXPECT_EQ(group.TestRule(nullptr), nullptr);

    // Prototypes are made once per base class, not on every lookup.
    int calls = host->createNodeCalls;
    for (int i = 0; i < 5; ++i)
        group.TestRule(u"LuNode.LuPass");
    EXPECT_EQ(host->createNodeCalls, calls);
    // A class that gains its first list later is seen.
    Rule(u"LuNode", u"LuNode.LuPass", 0, 3);
    rule = group.TestRule(u"LuNode.LuPass");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->maxCount, 3);

    // A base class the factory cannot make is passed over.
    host->RemoveNodeClass(u"LuTestContainer");
    rule = group.TestRule(u"LuNode.LuPass");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->maxCount, 3);
    EXPECT_EQ(group.TestRule(u"LuNode.LuVariable.LuFloatVariable"), nullptr);
}

TEST_F(LuNodeTest, RuleListsArePerClassSharedByClassesWithoutOneAndFreedAtTearDown)
{
    TestShared shared;
    TestContainer container;
    shared.AddNodeTypeChildRule(u"LuNode.LuItem", 0, 1); // lands in TestContainer's list
    EXPECT_EQ(CountRules(&container), 1);
    container.AddNodeTypeChildRule(u"LuNode.LuItem", 1, 5); // same chain: counts change
    container.AddNodeTypeChildRule(nullptr, 0, 0);
    ASSERT_EQ(CountRules(&container), 1);
    EXPECT_EQ((*container.BeginNodeTypeChildRule())->minCount, 1);
    EXPECT_EQ((*container.BeginNodeTypeChildRule())->maxCount, 5);
    TestGroup group;
    EXPECT_EQ(CountRules(&group), 0);
    ASSERT_EQ(LuNode::m_pLuListOfNodeTypeChildRuleLists->GetCount(), 1);

    container.AddNodeTypeChildRule(u"LuNode.LuVariable", 0, -1);
    container.RemoveNodeTypeChildRule(u"LuNode.LuItem");
    container.RemoveNodeTypeChildRule(u"LuNode.Missing");
    container.RemoveNodeTypeChildRule(nullptr);
    ASSERT_EQ(CountRules(&container), 1);
    EXPECT_EQ(std::u16string((*container.BeginNodeTypeChildRule())->typeChain),
              u"LuNode.LuVariable");

    // After tear-down every class is without a list and every insertion is refused.
    LuEffectUninitialize();
    EXPECT_EQ(TestContainer::m_pTestContainerChildRuleList, nullptr);
    EXPECT_EQ(LuNode::m_pLuListOfNodeTypeChildRuleLists, nullptr);
    EXPECT_EQ(LuNode::GetNodeTypeOrderMap(), nullptr);
    EXPECT_EQ(CountRules(&container), 0);
    std::unique_ptr<TestNode> variable(Make(u"LuFloatVariable"));
    EXPECT_FALSE(container.AddChild(variable.get()));
    ASSERT_TRUE(LuEffectInit());
}

TEST_F(LuNodeTest, IsNodeValidChecksEveryMinimumOnTheClassPath)
{
    Rule(u"LuTestContainer", u"LuNode.LuItem", 1, -1);
    Rule(u"LuTestContainer", u"LuNode.LuVariable", 0, -1);
    Rule(u"LuNode", u"LuNode.LuVariable.LuStringVariable", 2, -1);

    TestContainer container;
    EXPECT_FALSE(container.IsNodeValid());
    ASSERT_TRUE(container.AddChild(Make(u"LuOtherItem"))); // a kind of LuItem
    // LuNode's rule for string variables is governed, for this class, by the variables rule
    // that comes first, whose minimum is 0.
    EXPECT_TRUE(container.IsNodeValid());

    // TestGroup inherits the minimum from TestContainer's list...
    TestGroup group;
    EXPECT_FALSE(group.IsNodeValid());
    ASSERT_TRUE(group.AddChild(Make(u"LuItem")));
    EXPECT_TRUE(group.IsNodeValid());
    // ...unless its own rule for the same chain (found first) requires none.
    TestGroup relaxed;
    Rule(u"LuTestGroup", u"LuNode.LuItem", 0, -1);
    EXPECT_TRUE(relaxed.IsNodeValid());
    // Validity follows the rules as they are at each call: removing the relaxing rule and
    // raising a minimum count again.
    relaxed.RemoveNodeTypeChildRule(u"LuNode.LuItem");
    EXPECT_FALSE(relaxed.IsNodeValid());
    ASSERT_TRUE(relaxed.AddChild(Make(u"LuItem")));
    EXPECT_TRUE(relaxed.IsNodeValid());
    Rule(u"LuTestContainer", u"LuNode.LuItem", 2, -1);
    EXPECT_FALSE(relaxed.IsNodeValid());

    // A plain node needs its two string variables.
    LuNode plain;
    EXPECT_FALSE(plain.IsNodeValid());
    ASSERT_TRUE(plain.AddChild(Make(u"LuStringVariable", u"a")));
    ASSERT_TRUE(plain.AddChild(Make(u"LuStringVariable", u"b")));
    EXPECT_TRUE(plain.IsNodeValid());
}

TEST_F(LuNodeTest, SortChildrenIsAnExchangeSortByRank)
{
    Rule(u"LuTestContainer", u"LuNode", 0, -1);
    host->FillNodeTypeOrderMap(
        {{u"LuPass", 5}, {u"LuItem", 3}, {u"LuFloatVariable", 2}, {u"LuIntegerVariable", 2}});
    struct Case
    {
        std::vector<std::pair<const char16_t *, const char16_t *>> children; // class, name
        std::vector<std::u16string> sorted;
    };
    const Case cases[] = {
        {{{u"LuPass", u"p"}, {u"LuOtherItem", u"absent"}, {u"LuItem", u"i"}},
         {u"i", u"absent", u"p"}},
        {{{u"LuItem", u"i"}, {u"LuPass", u"p"}}, {u"i", u"p"}},
        // Equal ranks are never exchanged directly, but a third child exchanged across them
        // reverses them.
        {{{u"LuItem", u"i1"}, {u"LuItem", u"i2"}, {u"LuFloatVariable", u"f"}},
         {u"f", u"i2", u"i1"}},
        {{{u"LuIntegerVariable", u"n"}, {u"LuFloatVariable", u"f"}}, {u"n", u"f"}},
        {{}, {}},
    };
    for (const Case &c : cases) {
        TestContainer parent;
        host->SetBusy(true);
        for (const auto &child : c.children)
            ASSERT_TRUE(parent.AddChild(Make(child.first, child.second)));
        host->SetBusy(false);
        updates.clear();
        parent.SortTestChildren();
        EXPECT_EQ(ChildNames(&parent), c.sorted);
        EXPECT_TRUE(updates.empty()); // sorting alone notifies nobody
    }

    // Every level is sorted.
    TestContainer root;
    TestContainer *inner = new TestContainer;
    ASSERT_TRUE(inner->AddChild(Make(u"LuPass", u"p")));
    ASSERT_TRUE(inner->AddChild(Make(u"LuItem", u"i")));
    ASSERT_TRUE(root.AddChild(inner));
    root.SortTestChildren();
    EXPECT_EQ(ChildNames(inner), (std::vector<std::u16string>{u"i", u"p"}));
}

TEST_F(LuNodeTest, StandardTablesDeclareWhatTheFactoryCanMake)
{
    // Only the owners the factory can make get their rules (here: the test stand-ins).
    EXPECT_EQ(LuTestHost::StandardChildRules().size(), 61u);
    EXPECT_EQ(LuTestHost::StandardNodeTypeOrder().size(), 44u);
    size_t makeable = 0;
    for (const LuTestHost::ChildRule &rule : LuTestHost::StandardChildRules())
        if (host->factory.count(rule.ownerClass))
            ++makeable;
    EXPECT_EQ(host->DeclareChildRules(LuTestHost::StandardChildRules()),
              static_cast<int>(makeable));
    host->FillNodeTypeOrderMap(LuTestHost::StandardNodeTypeOrder());
    void *rank = nullptr;
    ASSERT_TRUE(LuNode::GetNodeTypeOrderMap()->Lookup(u"LuPass", rank));
    EXPECT_EQ(reinterpret_cast<intptr_t>(rank), 23);
}
