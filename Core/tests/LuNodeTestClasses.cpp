/*
 * Fills the host's factory with the test node classes and gives the tests two helpers. SetUp
 * points the shared update log at the fixture's own vector, so Update calls on TestNode objects
 * land in the running test's list until TearDown cuts the link. Tests then declare child rules
 * with Rule and create nodes with Make.
 */
#include "LuNodeTestClasses.h"

std::vector<UpdateRecord> *TestNode::updateLog = nullptr;

LU_DEFINE_NODE_CHILD_RULE_LIST(TestContainer);
LU_DEFINE_NODE_CHILD_RULE_LIST(TestGroup);

void LuNodeTest::SetUp()
{
    LuHostTest::SetUp();
    TestNode::updateLog = &updates;
    struct Class
    {
        const char16_t *name;
        const char16_t *typePath;
    };
    static const Class leafClasses[] = {
        {u"LuItem", u"LuItem"},
        {u"LuOtherItem", u"LuItem.LuOtherItem"},
        {u"LuVariable", u"LuVariable"},
        {u"LuFloatVariable", u"LuVariable.LuFloatVariable"},
        {u"LuIntegerVariable", u"LuVariable.LuIntegerVariable"},
        {u"LuStringVariable", u"LuVariable.LuStringVariable"},
        {u"LuTextureVariable", u"LuVariable.LuTextureVariable"},
        {u"Lu2DTextureVariable", u"LuVariable.LuTextureVariable.Lu2DTextureVariable"},
        {u"LuLightObject", u"LuLightObject"},
        {u"LuDirectXEffect", u"LuEffect.LuDirectXEffect"},
        {u"LuOpenGLEffect", u"LuEffect.LuOpenGLEffect"},
        {u"LuEffectGroup", u"LuEffectGroup"},
        {u"LuEffectWorkspace", u"LuEffectWorkspace"},
        {u"LuPass", u"LuPass"},
    };
    for (const Class &c : leafClasses) {
        const char16_t *typePath = c.typePath;
        // The lambda copies the pointer, which refers to a string literal, so it stays valid after
        // the loop ends.
        host->AddNodeClass(c.name,
                           [typePath] { return static_cast<LuNode *>(new TestNode(typePath)); });
    }
    host->AddNodeClass<LuNode>(u"LuNode");
    host->AddNodeClass<TestContainer>(u"LuTestContainer");
    host->AddNodeClass<TestShared>(u"LuTestShared");
    host->AddNodeClass<TestGroup>(u"LuTestGroup");
}

void LuNodeTest::TearDown()
{
    TestNode::updateLog = nullptr;
    LuHostTest::TearDown();
}

void LuNodeTest::Rule(const char16_t *ownerClass, const char16_t *chain, int minCount, int maxCount)
{
    ASSERT_EQ(host->DeclareChildRules({{ownerClass, chain, minCount, maxCount}}), 1);
}

TestNode *LuNodeTest::Make(const char16_t *className, const char16_t *nodeName)
{
    // The cast is unchecked, so className must be registered with a class derived from TestNode.
    // u"LuNode" is not, as the factory makes a plain LuNode for it.
    TestNode *node = static_cast<TestNode *>(host->CreateNode(className));
    if (node && nodeName)
        node->SetName(nodeName);
    return node;
}
