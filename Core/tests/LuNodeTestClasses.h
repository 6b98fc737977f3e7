// Small node classes for the node tests. Their type chains use the class names whose naming and
// validity rules the node base knows (LuVariable, LuTextureVariable, LuEffect ...), but they are
// plain test classes: what matters to the node base is the chain, not the C++ class.
#pragma once

#include "LuTestHost.h"

#include <string>
#include <vector>

struct UpdateRecord
{
    std::u16string node;
    LuNodeUpdateType type;
    LuNode *sender;
};

// A node of any chain below LuNode that logs every Update it receives. Shares LuNode's rules.
class TestNode : public LuNode
{
public:
    // typePath: the chain after "LuNode." (null: a plain LuNode chain).
    explicit TestNode(const char16_t *typePath = nullptr, const char16_t *nodeName = nullptr)
    {
        if (typePath)
            SetType(typePath);
        if (nodeName)
            name = nodeName;
    }

    void Update(LuNodeUpdateType updateType, LuNode *sender) override
    {
        if (updateLog)
            updateLog->push_back({std::u16string(GetName().GetBuffer()), updateType, sender});
    }

    LuNode *Clone(bool copyDescription) override
    {
        TestNode *copy = new TestNode;
        CopyBranch(copy, true, copyDescription);
        return copy;
    }

    void SetTestAPI(const char16_t *text) { SetAPI(text, false); }
    void SetTestHidden(bool flag) { SetIsHidden(flag); }
    void SortTestChildren() { SortChildren(); }
    const LuNodeTypeChildRuleStruct *TestRule(const char16_t *chain)
    {
        return GetNodeTypeChildRule(chain);
    }

    static std::vector<UpdateRecord> *updateLog;
};

// "LuNode.LuTestContainer", with a rule list of its own.
class TestContainer : public TestNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(TestContainer)
public:
    explicit TestContainer(const char16_t *typePath = u"LuTestContainer",
                           const char16_t *nodeName = u"Container")
        : TestNode(typePath, nodeName)
    {}
    LuNode *Clone(bool copyDescription) override
    {
        TestContainer *copy = new TestContainer;
        CopyBranch(copy, true, copyDescription);
        return copy;
    }
};

// "LuNode.LuTestContainer.LuTestShared": no list of its own, so it shares TestContainer's.
class TestShared : public TestContainer
{
public:
    TestShared()
        : TestContainer(u"LuTestContainer.LuTestShared", u"Shared")
    {}
};

// "LuNode.LuTestContainer.LuTestGroup", with a list of its own in front of TestContainer's.
class TestGroup : public TestNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(TestGroup)
public:
    TestGroup()
        : TestNode(u"LuTestContainer.LuTestGroup", u"Group")
    {}
    LuNode *Clone(bool copyDescription) override
    {
        TestGroup *copy = new TestGroup;
        CopyBranch(copy, true, copyDescription);
        return copy;
    }
};

// Fixture with the test classes in the host's factory under their class names.
class LuNodeTest : public LuHostTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Declares a rule on the class the factory makes for ownerClass.
    void Rule(const char16_t *ownerClass, const char16_t *chain, int minCount, int maxCount);
    // A node of the class registered under className (owned by the caller).
    TestNode *Make(const char16_t *className, const char16_t *nodeName = nullptr);

    std::vector<UpdateRecord> updates;
};
