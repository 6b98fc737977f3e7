// Finding a settings branch by name and adding it when missing, as every settings reader and
// writer of the program does.
#include "LuRegistryBranch.h"

#include "LuMessageType.h"
#include "LuNodeTestClasses.h"

#include <memory>
#include <string>

namespace {

// The broadcast check compares addresses, so this one object has to be both the sender passed in
// and the sender expected.
const LuPlugInID kSender = {0x0badcafe, 0x1, 0x2, {0x3, 0x4, 0x5, 0x6, 0x7, 0x8, 0x9, 0xa}};

// An ITEM is a child of another class that can carry the same name as a branch.
enum ChildKindType { BRANCH, ITEM };

struct Child
{
    ChildKindType kind;
    const char16_t *name;
};

} // namespace

// A child matches only if it is a branch and its name is equal character for character; the first
// match wins. Otherwise a branch is appended after the existing children, and it is broadcast only
// when the caller asks for that.
TEST_F(LuNodeTest, ARegistryBranchIsFoundByItsExactNameOrAddedAsTheLastChild)
{
    struct Case
    {
        const char *what;
        std::vector<Child> children; // the parent's children before the call
        const char16_t *name;
        LuRegistryAddType add;
        int found;      // the index of the child returned as found; -1 when one is made
        int broadcasts; // LU_MSG_NODE_ADDED broadcasts of the made branch
    };
    const Case cases[] = {
        {"made silently", {}, u"Window", LU_REGISTRY_ADD_SILENTLY, -1, 0},
        {"made and announced", {}, u"Window", LU_REGISTRY_ADD_ANNOUNCED, -1, 1},
        {"found, not announced again",
         {{BRANCH, u"Other"}, {BRANCH, u"Window"}},
         u"Window",
         LU_REGISTRY_ADD_ANNOUNCED,
         1,
         0},
        {"the first of two with the name",
         {{BRANCH, u"Window"}, {BRANCH, u"Window"}},
         u"Window",
         LU_REGISTRY_ADD_ANNOUNCED,
         0,
         0},
        {"another class of that name is no branch",
         {{ITEM, u"Window"}},
         u"Window",
         LU_REGISTRY_ADD_ANNOUNCED,
         -1,
         1},
        {"past another class to the branch",
         {{ITEM, u"Window"}, {BRANCH, u"Window"}},
         u"Window",
         LU_REGISTRY_ADD_SILENTLY,
         1,
         0},
        {"names compare exactly",
         {{BRANCH, u"window"}},
         u"Window",
         LU_REGISTRY_ADD_SILENTLY,
         -1,
         0},
        {"a name chain is one name",
         {{BRANCH, u"Workspace.Group"}},
         u"Workspace.Group.Effect",
         LU_REGISTRY_ADD_SILENTLY,
         -1,
         0},
    };
    // The -1 sets no upper limit, which the row with two branches of one name needs.
    Rule(u"LuTestContainer", u"LuNode.LuRegistryBranch", 0, -1);
    Rule(u"LuTestContainer", u"LuNode.LuItem", 0, -1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before the children are added, so the count covers the whole row and would also
        // show a broadcast caused by the preparation.
        host->broadcasts.clear();
        TestContainer parent;
        std::vector<LuNode *> before;
        for (const Child &child : c.children) {
            LuNode *node = nullptr;
            if (child.kind == BRANCH) {
                node = new LuRegistryBranch;
                node->SetName(child.name);
            } else {
                node = Make(u"LuItem", child.name);
            }
            ASSERT_TRUE(parent.AddChild(node));
            before.push_back(node);
        }
        // Has to come before the adding call, after which a branch of the name exists in either
        // case.
        LuRegistryBranch *found = LuFindRegistryBranch(&parent, c.name);
        LuRegistryBranch *branch = LuFindOrAddRegistryBranch(&parent, c.name, c.add, &kSender);
        ASSERT_NE(nullptr, branch);
        EXPECT_EQ(LuTestText(std::u16string(c.name)), LuTestText(branch->GetName()));
        if (c.found >= 0) {
            // Compared by pointer, because in the row with two branches called Window the name
            // would not tell which one was returned.
            EXPECT_EQ(before[c.found], branch);
            EXPECT_EQ(branch, found);
            EXPECT_EQ(static_cast<int>(before.size()), parent.GetNumChildren());
        } else {
            EXPECT_EQ(nullptr, found);
            ASSERT_EQ(static_cast<int>(before.size()) + 1, parent.GetNumChildren());
            // Children added earlier keep their positions, since the new branch goes to the end.
            EXPECT_EQ(branch, parent.GetChild(parent.GetNumChildren() - 1));
            EXPECT_EQ(branch, LuFindRegistryBranch(&parent, c.name)) << "found the next time";
        }
        const auto added = host->BroadcastsOf(LU_MSG_NODE_ADDED);
        ASSERT_EQ(static_cast<size_t>(c.broadcasts), added.size());
        for (const auto &record : added) {
            // The message carries the new branch as an integer in its first parameter.
            EXPECT_EQ(reinterpret_cast<intptr_t>(branch), record.param1);
            EXPECT_EQ(&kSender, record.sender);
        }
    }
}

// The broadcast may follow only a successful add: a refused branch gives null, leaves one child
// and sends nothing, although announcing was asked for.
TEST_F(LuNodeTest, ARegistryBranchTheParentRefusesIsNeitherKeptNorAnnounced)
{
    // At most one branch below the container: a second name is refused.
    Rule(u"LuTestContainer", u"LuNode.LuRegistryBranch", 0, 1);
    TestContainer parent;
    // Uses up the single place the rule allows.
    ASSERT_NE(nullptr, LuFindOrAddRegistryBranch(&parent, u"First", LU_REGISTRY_ADD_SILENTLY));
    host->broadcasts.clear();
    EXPECT_EQ(nullptr, LuFindOrAddRegistryBranch(&parent, u"Second", LU_REGISTRY_ADD_ANNOUNCED));
    EXPECT_EQ(1, parent.GetNumChildren());
    EXPECT_TRUE(host->BroadcastsOf(LU_MSG_NODE_ADDED).empty());

    // Null arguments find and make nothing.
    EXPECT_EQ(nullptr, LuFindRegistryBranch(nullptr, u"First"));
    EXPECT_EQ(nullptr, LuFindRegistryBranch(&parent, nullptr));
    EXPECT_EQ(nullptr, LuFindOrAddRegistryBranch(nullptr, u"First", LU_REGISTRY_ADD_ANNOUNCED));
    EXPECT_EQ(nullptr, LuFindOrAddRegistryBranch(&parent, nullptr, LU_REGISTRY_ADD_ANNOUNCED));
    EXPECT_EQ(1, parent.GetNumChildren());
    EXPECT_TRUE(host->BroadcastsOf(LU_MSG_NODE_ADDED).empty());
}
