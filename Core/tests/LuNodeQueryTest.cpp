// Finding nodes: children by index, name and type, descendants level by level, and the searches
// back toward the root.
#include "LuNodeTestClasses.h"

#include <string>
#include <vector>

namespace {

// Keeps the order of the list, so comparing the result with a vector checks order, count and names
// in one step.
std::vector<std::string> Names(const LuLinkedList<LuNode *> &list)
{
    std::vector<std::string> names;
    for (LuLinkedList<LuNode *>::const_iterator it = list.Begin(); it != list.End(); ++it)
        names.push_back(LuTestText((*it)->GetName()));
    return names;
}

// Turns null into "(null)", so a case that expects no node can be compared and printed as text
// like the others.
std::string NameOf(const LuNode *node)
{
    return node ? LuTestText(node->GetName()) : std::string("(null)");
}

// Root (container)
//   A   LuItem           children: C LuOtherItem "Deep", D LuItem "D"
//   B   LuOtherItem      children: E LuFloatVariable "Deep" with child G LuItem "Twice"
//   H   LuFloatVariable "Twice"
//   I   LuItem
class LuNodeQueryTest : public LuNodeTest
{
protected:
    void SetUp() override
    {
        LuNodeTest::SetUp();
        Rule(u"LuNode", u"LuNode", 0, -1);
        Rule(u"LuTestContainer", u"LuNode", 0, -1);
        root = new TestContainer(u"LuTestContainer", u"Root");
        // Busy: the nodes keep the names given here.
        host->SetBusy(true);
        A = Add(root, u"LuItem", u"A");
        // C and E are both called "Deep", G and H both "Twice". A search by name alone then has to
        // choose, and the choice shows the order in which it visits nodes.
        C = Add(A, u"LuOtherItem", u"Deep");
        D = Add(A, u"LuItem", u"D");
        B = Add(root, u"LuOtherItem", u"B");
        E = Add(B, u"LuFloatVariable", u"Deep");
        G = Add(E, u"LuItem", u"Twice");
        H = Add(root, u"LuFloatVariable", u"Twice");
        I = Add(root, u"LuItem", u"I");
        host->SetBusy(false);
    }
    void TearDown() override
    {
        delete root;
        LuNodeTest::TearDown();
    }
    // Uses EXPECT_TRUE because the ASSERT macros of GoogleTest return without a value and so
    // cannot stand in a function that returns one. The parent owns the node afterwards; the
    // returned pointer is only for looking at it.
    LuNode *Add(LuNode *parent, const char16_t *className, const char16_t *nodeName)
    {
        TestNode *node = Make(className, nodeName);
        EXPECT_TRUE(parent->AddChild(node));
        return node;
    }

    LuNode *root = nullptr;
    LuNode *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr, *E = nullptr, *G = nullptr,
           *H = nullptr, *I = nullptr;
};

TEST_F(LuNodeQueryTest, ChildrenByIndexNameAndType)
{
    // The searches run while the table is being filled, so "got" already holds the answer before
    // the first comparison. Nothing may change the tree in between.
    struct Case
    {
        const char *what;
        LuNode *got;
        LuNode *expected;
    };
    // A type matches derived classes too: B is a LuOtherItem and still counts as a LuItem. Asking
    // for LuItem named "B" therefore passes over A, whose name differs, and returns B instead of
    // stopping at the first LuItem.
    const Case cases[] = {
        {"index -1", root->GetChild(-1), nullptr},
        {"index 0", root->GetChild(0), A},
        {"index 3", root->GetChild(3), I},
        {"index count", root->GetChild(4), nullptr},
        {"name", root->GetChild(u"H"), nullptr},
        {"name Twice", root->GetChild(u"Twice"), H},
        {"first named", root->GetFirstChildNamed(u"B"), B},
        {"names are exact", root->GetFirstChildNamed(u"b"), nullptr},
        {"null name", root->GetFirstChildNamed(nullptr), nullptr},
        {"grandchild is not a child", root->GetFirstChildNamed(u"D"), nullptr},
        {"type with derived", root->GetFirstChildOfType(u"LuItem"), A},
        {"derived type", root->GetFirstChildOfType(u"LuOtherItem"), B},
        {"type by chain", root->GetFirstChildOfType(u"LuNode.LuVariable"), H},
        {"null type", root->GetFirstChildOfType(nullptr), nullptr},
        {"type and name", root->GetFirstChildOfTypeNamed(u"LuItem", u"B"), B},
        {"type and wrong name", root->GetFirstChildOfTypeNamed(u"LuVariable", u"B"), nullptr},
        {"type, null name", root->GetFirstChildOfTypeNamed(u"LuItem", nullptr), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The names come first for a readable failure. They cannot replace the pointer check,
        // since two different nodes may both be called "Deep".
        EXPECT_EQ(NameOf(c.got), NameOf(c.expected));
        EXPECT_EQ(c.got, c.expected);
    }

    // The list follows child order and takes in derived types; H is left out as a variable.
    EXPECT_EQ(Names(root->GetChildListByType(u"LuItem")),
              (std::vector<std::string>{"A", "B", "I"}));
    // A type without a match and a null type both give an empty list.
    EXPECT_TRUE(root->GetChildListByType(u"LuPass").GetCount() == 0);
    EXPECT_TRUE(root->GetChildListByType(nullptr).GetCount() == 0);

    struct IndexCase
    {
        const char *what;
        const LuNode *node;
        int index;
        int indexByType;
        bool isChild;
    };
    // The index by type counts among the children that match the node's own type. H stands at 2
    // among the children but is the first LuFloatVariable, hence 0. A node that is no direct
    // child, or null, gives -1 for both.
    const IndexCase indexCases[] = {
        {"A", A, 0, 0, true},
        // B's own type is LuOtherItem: it is the first of those.
        {"B", B, 1, 0, true},
        {"H", H, 2, 0, true},
        // I's type is LuItem, whose list holds A, B and I.
        {"I", I, 3, 2, true},
        {"grandchild", D, -1, -1, false},
        {"null", nullptr, -1, -1, false},
    };
    for (const IndexCase &c : indexCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(root->GetChildNodeIndex(c.node), c.index);
        EXPECT_EQ(root->GetChildNodeIndexByType(c.node), c.indexByType);
        EXPECT_EQ(root->IsChild(c.node), c.isChild);
    }
}

TEST_F(LuNodeQueryTest, DescendantsLevelByLevel)
{
    // Counts A to E and G to I, which makes 8: the starting node is not included, so the leaf G
    // has 0.
    EXPECT_EQ(root->GetNumDescendants(), 8);
    EXPECT_EQ(E->GetNumDescendants(), 1);
    EXPECT_EQ(G->GetNumDescendants(), 0);

    struct Case
    {
        const char *what;
        LuNode *got;
        LuNode *expected;
    };
    // The last argument tells whether the name is a whole chain, which has to begin at the node
    // searched from. With a type given, nodes of the right name but the wrong type are passed
    // over: "Twice" as a LuItem skips H, a variable on the first level, and goes on down to G.
    const Case cases[] = {
        {"itself", root->GetDescendant(u"Root", false), root},
        // A root child beats the grandchild of an earlier child.
        {"level before depth", root->GetDescendant(u"Twice", false), H},
        // Two grandchildren share the name: the one under the earlier child.
        {"earlier child first", root->GetDescendant(u"Deep", false), C},
        {"deep", root->GetDescendant(u"I", false), I},
        {"name chain", root->GetDescendant(u"Root.B.Deep.Twice", true), G},
        {"name chain of itself", root->GetDescendant(u"Root", true), root},
        {"plain name is not a chain", root->GetDescendant(u"B.Deep", true), nullptr},
        {"not found", root->GetDescendant(u"Nowhere", false), nullptr},
        {"null name", root->GetDescendant(nullptr, false), nullptr},
        {"typed", root->GetDescendant(u"Deep", u"LuVariable", false), E},
        {"typed, earlier child", root->GetDescendant(u"Deep", u"LuItem", false), C},
        {"typed, deeper one", root->GetDescendant(u"Twice", u"LuItem", false), G},
        {"typed chain", root->GetDescendant(u"Root.A.Deep", u"LuOtherItem", true), C},
        {"typed, no match", root->GetDescendant(u"Deep", u"LuPass", false), nullptr},
        {"typed, null type", root->GetDescendant(u"Deep", nullptr, false), nullptr},
        {"typed, null name", root->GetDescendant(nullptr, u"LuItem", false), nullptr},
        {"from a subtree", B->GetDescendant(u"Twice", false), G},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NameOf(c.got), NameOf(c.expected));
        EXPECT_EQ(c.got, c.expected);
    }

    // Matching children first, then each child's list in child order; the node itself is not
    // listed.
    EXPECT_EQ(Names(root->GetDescendantListByType(u"LuItem")),
              (std::vector<std::string>{"A", "B", "I", "Deep", "D", "Twice"}));
    // A child that does not match is still entered: B is no LuVariable, yet E below it is listed.
    // H comes first because it is a child of the root itself.
    EXPECT_EQ(Names(root->GetDescendantListByType(u"LuVariable")),
              (std::vector<std::string>{"Twice", "Deep"}));
    // G is a LuItem, but as the starting node it stays out, and it has no children.
    EXPECT_EQ(Names(G->GetDescendantListByType(u"LuItem")), std::vector<std::string>{});
    EXPECT_TRUE(root->GetDescendantListByType(nullptr).GetCount() == 0);
}

TEST_F(LuNodeQueryTest, SearchesTowardTheRoot)
{
    struct Case
    {
        const char *what;
        LuNode *got;
        LuNode *expected;
    };
    // GetNodeParent tests the node itself and then climbs. The SearchBack calls test the children
    // of the node, then those of its parent, and so on up, without going deeper into a branch.
    // From B a LuItem is therefore A and not G: B's only child E does not match, and G below E is
    // not looked at.
    const Case cases[] = {
        {"node parent: itself", G->GetNodeParent(u"LuItem"), G},
        {"node parent: nearest", G->GetNodeParent(u"LuVariable"), E},
        {"node parent: root", G->GetNodeParent(u"LuTestContainer"), root},
        {"node parent: none", G->GetNodeParent(u"LuPass"), nullptr},
        {"node parent: null", G->GetNodeParent(nullptr), nullptr},
        // G has no children; E's child G is not a LuOtherItem; B's children neither; the
        // root's children hold B.
        {"back by type", G->SearchBackForNodeType(u"LuOtherItem"), B},
        {"back by type: nearest level", G->SearchBackForNodeType(u"LuVariable"), E},
        {"back by type: own children first", E->SearchBackForNodeType(u"LuItem"), G},
        {"back by type: parent's children", B->SearchBackForNodeType(u"LuItem"), A},
        {"back by type: none", G->SearchBackForNodeType(u"LuPass"), nullptr},
        // The parent's children include the node itself.
        {"back by name: itself", D->SearchBackForNodeNamed(u"D"), D},
        {"back by name: sibling", D->SearchBackForNodeNamed(u"Deep"), C},
        {"back by name: uncle", D->SearchBackForNodeNamed(u"Twice"), H},
        {"back by name: the root is never returned", A->SearchBackForNodeNamed(u"Root"), nullptr},
        {"back by name: null", D->SearchBackForNodeNamed(nullptr), nullptr},
        {"back typed named", G->SearchBackForNodeTypeNamed(u"LuItem", u"Twice"), G},
        // Only children of D's ancestors are looked at; G lies in another branch.
        {"back typed named: other branch", D->SearchBackForNodeTypeNamed(u"LuItem", u"Twice"),
         nullptr},
        {"back typed named: null type", D->SearchBackForNodeTypeNamed(nullptr, u"D"), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NameOf(c.got), NameOf(c.expected));
        EXPECT_EQ(c.got, c.expected);
    }

    struct Relation
    {
        const char *what;
        bool got;
        bool expected;
    };
    // IsParentOf accepts the node itself and any depth below it. IsChildOfAncestor asks whether
    // the parent of the argument is a true ancestor of the node. D has the ancestors A and the
    // root, so C, D and B pass. E fails because its parent B is not among them, and B's own child
    // E fails because B is not its own ancestor.
    const Relation relations[] = {
        {"parent of a descendant", root->IsParentOf(G), true},
        {"parent of itself", G->IsParentOf(G), true},
        {"not parent of another branch", A->IsParentOf(G), false},
        {"not parent of an ancestor", G->IsParentOf(root), false},
        {"parent of null", root->IsParentOf(nullptr), false},
        {"sibling is a child of an ancestor", D->IsChildOfAncestor(C), true},
        {"itself, having a parent", D->IsChildOfAncestor(D), true},
        {"uncle", D->IsChildOfAncestor(B), true},
        {"cousin", D->IsChildOfAncestor(E), false},
        {"own child", B->IsChildOfAncestor(E), false},
        {"root has no ancestors", root->IsChildOfAncestor(A), false},
        {"null", D->IsChildOfAncestor(nullptr), false},
    };
    for (const Relation &r : relations) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.got, r.expected);
    }
}

} // namespace
