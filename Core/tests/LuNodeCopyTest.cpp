// Copying nodes and branches, clones and their identities, and filling nodes from the templates
// of the default workspace.
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuNodeTestClasses.h"
#include "LuPath.h"
#include "LuTestTempDir.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// A test node with the class data the template operations ask for: a slot index, a media file,
// a string value and the vertex-stage flag. Copies carry all of it.
class TemplateNode : public TestNode
{
public:
    explicit TemplateNode(const char16_t *typePath = nullptr)
        : TestNode(typePath)
    {}

    // Builds an empty node and lets CopyBranch fill it with the data and children of this one. The
    // caller owns the result.
    LuNode *Clone(bool copyDescription) override
    {
        TemplateNode *copy = new TemplateNode;
        // The second argument takes the new node out of the database, because it ends up with the
        // same identity as this node and the entry must keep leading to the source.
        CopyBranch(copy, true, copyDescription);
        return copy;
    }
    bool IsVertexStageNode() const override { return vertex; }
    bool GetSlotIndex(int *index) const override
    {
        // A negative slot stands for a node without an index; the caller's variable is then left
        // unwritten.
        if (slot < 0)
            return false;
        *index = slot;
        return true;
    }
    void SetSlotIndex(int index) override { slot = index; }
    bool GetMediaFileName(LuString<LuWChar> *fileName, LuString<LuWChar> *fullFileName) override
    {
        // The check matches base classes in the type chain as well: a Lu2DTextureVariable passes
        // because its path contains LuTextureVariable.
        if (!IsKindOf(u"LuTextureVariable") && !IsKindOf(u"LuModelData"))
            return false;
        *fileName = file.c_str();
        *fullFileName = LuPathCombine(mediaBase, file).c_str();
        return true;
    }
    void SetMediaFileName(const LuWChar *fileName) override
    {
        file = fileName;
        // A real media node notifies here, and may drop a generator's data.
        lockCountAtMediaChange = static_cast<LuTestHost *>(getLuApp())->database.IsLocked() ? 1 : 0;
    }
    bool GetStringValue(LuString<LuWChar> *result) const override
    {
        if (!IsKindOf(u"LuStringVariable"))
            return false;
        *result = value.c_str();
        return true;
    }

    const LuString<LuWChar> &Description() const { return description; }

    int slot = -1;
    bool vertex = false;
    std::u16string file;
    std::u16string value;
    // What media file names are resolved against.
    static std::u16string mediaBase;
    // The host's lock count when a media file name was last changed.
    static int lockCountAtMediaChange;

protected:
    // The destination may be another kind of node, such as the TestGroup in the refusal test. The
    // cast then yields null and just the base class data is copied.
    void CopyNodeData(LuNode *dest, bool copyDescription) override
    {
        TestNode::CopyNodeData(dest, copyDescription);
        if (TemplateNode *other = dynamic_cast<TemplateNode *>(dest)) {
            other->slot = slot;
            other->vertex = vertex;
            other->file = file;
            other->value = value;
        }
    }
};

std::u16string TemplateNode::mediaBase;
// Starts at -1, which neither state of the lock produces, so a test can tell that no media name
// was set at all.
int TemplateNode::lockCountAtMediaChange = -1;

// Turns an identity into an array that can be compared byte by byte, so a test can check for real
// zero bytes without relying on the identity's own comparison.
std::array<unsigned char, 16> Bytes(const LuNodeID &id)
{
    std::array<unsigned char, 16> bytes;
    std::memcpy(bytes.data(), &id.GetGUID(), bytes.size());
    return bytes;
}

// Appends the node before its children, and the children in order. Two trees of the same shape
// therefore pair up index by index. The vector is not cleared, so calls can gather several trees
// into one list.
void CollectTree(LuNode *node, std::vector<LuNode *> &out)
{
    out.push_back(node);
    for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
        CollectTree(*it, out);
}

class LuNodeCopyTest : public LuNodeTest
{
protected:
    void SetUp() override
    {
        LuNodeTest::SetUp();
        // Maps the name given to CreateNode to the type path of the node it makes. The path leaves
        // out the root: "LuPass" here becomes the chain "LuNode.LuPass".
        static const struct
        {
            const char16_t *name;
            const char16_t *typePath;
        } classes[] = {
            {u"LuItem", u"LuItem"},
            {u"LuPass", u"LuPass"},
            {u"LuGLShader", u"LuShader.LuGLShader"},
            {u"LuTextureObject", u"LuTextureObject"},
            {u"LuLightObject", u"LuSlotObject.LuLightObject"},
            {u"LuMaterialObject", u"LuSlotObject.LuMaterialObject"},
            {u"LuRenderTarget", u"LuRenderTarget"},
            {u"LuStringVariable", u"LuVariable.LuStringVariable"},
            {u"Lu2DTextureVariable", u"LuVariable.LuTextureVariable.Lu2DTextureVariable"},
            {u"LuModelData", u"LuModelData"},
            {u"LuEffectGroup", u"LuEffectGroup"},
            {u"LuEffectWorkspace", u"LuEffectWorkspace"},
        };
        for (const auto &c : classes) {
            // The lambda captures this pointer by value because it runs long after the loop
            // variable is gone. The string literal it points at lasts for the whole program.
            const char16_t *typePath = c.typePath;
            host->AddNodeClass(
                c.name, [typePath] { return static_cast<LuNode *>(new TemplateNode(typePath)); });
        }
        // Admit children of every class in unlimited number, so that Add works for the trees built
        // below; tests that need refusals set tighter rules for their own parent class.
        Rule(u"LuNode", u"LuNode", 0, -1);
        Rule(u"LuTestContainer", u"LuNode", 0, -1);
        // This member is static, so a folder set by an earlier test would otherwise still apply.
        TemplateNode::mediaBase.clear();
    }

    // Makes a node without a parent. The class name has to be one that SetUp listed, since the
    // cast to TemplateNode is unchecked; the caller owns the node until it is added to a parent.
    TemplateNode *New(const char16_t *className, const char16_t *nodeName)
    {
        TemplateNode *node = static_cast<TemplateNode *>(host->CreateNode(className));
        // No updates are sent while the host is busy, so building a tree does not fill the record
        // of updates.
        host->SetBusy(true);
        node->SetName(nodeName);
        host->SetBusy(false);
        return node;
    }
    // Once added, the node belongs to the parent and goes away with it; the returned pointer is
    // for access and must not be deleted while the parent holds the node.
    TemplateNode *Add(LuNode *parent, const char16_t *className, const char16_t *nodeName)
    {
        TemplateNode *node = New(className, nodeName);
        host->SetBusy(true);
        EXPECT_TRUE(parent->AddChild(node));
        host->SetBusy(false);
        return node;
    }

    // Every entry of the node database points at one of these live nodes: the entries are
    // exactly as many as the live nodes that are registered (one entry per identity).
    void ExpectDatabaseWithin(const std::vector<LuNode *> &live)
    {
        // The set drops duplicates, so a node listed twice is counted once.
        std::set<LuNode *> liveSet(live.begin(), live.end());
        int registered = 0;
        for (LuNode *node : liveSet)
            registered += host->IsRegistered(node) ? 1 : 0;
        // With five registered live nodes, a sixth entry can only point at something outside the
        // list. The caller therefore has to pass every registered node that is alive, templates
        // included, or a good entry is reported as stale.
        EXPECT_EQ(host->database.GetNumEntries(), registered) << "an entry points at a node gone";
    }
};

TEST_F(LuNodeCopyTest, CloneCopiesIdentitiesAndIsNotRegistered)
{
    TemplateNode *source = New(u"LuPass", u"Pass");
    source->SetDescription(u"notes");
    TemplateNode *child = Add(source, u"LuItem", u"Item");
    TemplateNode *grandchild = Add(child, u"LuGLShader", u"Shader");
    grandchild->SetTestAPI(u"OpenGL");
    grandchild->SetTestHidden(true);
    grandchild->slot = 3;
    std::vector<LuNode *> sources;
    // The chain gives the order Pass, Item, Shader, so index 2 below is the shader with slot 3.
    CollectTree(source, sources);
    int entries = host->database.GetNumEntries();

    for (bool copyDescription : {false, true}) {
        SCOPED_TRACE(copyDescription ? "with description" : "without description");
        LuNode *clone = source->Clone(copyDescription);
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->GetParent(), nullptr);
        std::vector<LuNode *> clones;
        CollectTree(clone, clones);
        ASSERT_EQ(clones.size(), sources.size());
        for (size_t i = 0; i < clones.size(); ++i) {
            SCOPED_TRACE(LuTestText(sources[i]->GetName()));
            EXPECT_NE(clones[i], sources[i]);
            EXPECT_EQ(LuTestText(clones[i]->GetName()), LuTestText(sources[i]->GetName()));
            EXPECT_EQ(LuTestText(clones[i]->GetTypeChain()),
                      LuTestText(sources[i]->GetTypeChain()));
            EXPECT_EQ(LuTestText(clones[i]->GetAPI()), LuTestText(sources[i]->GetAPI()));
            EXPECT_EQ(clones[i]->IsHidden(), sources[i]->IsHidden());
            // Equal identities are what make the next checks matter: a lookup by this identity
            // could lead to either node, and it has to lead to the source.
            EXPECT_TRUE(clones[i]->GetNodeID() == sources[i]->GetNodeID());
            // The identity still leads to the source; the clone is not in the database.
            LuNodeID id = sources[i]->GetNodeID();
            EXPECT_EQ(host->FindNode(&id), sources[i]);
            EXPECT_FALSE(host->IsRegistered(clones[i]));
        }
        EXPECT_EQ(static_cast<TemplateNode *>(clones[2])->slot, 3);
        EXPECT_EQ(LuTestText(static_cast<TemplateNode *>(clone)->Description()),
                  copyDescription ? "notes" : "");
        EXPECT_EQ(host->database.GetNumEntries(), entries);

        // Dropping the clone while the database is unlocked leaves the sources' entries.
        delete clone;
        for (LuNode *node : sources)
            EXPECT_TRUE(host->IsRegistered(node));
        EXPECT_EQ(host->database.GetNumEntries(), entries);
    }

    delete source;
}

TEST_F(LuNodeCopyTest, CopyNodeTakesTheDataAndOnRequestLeavesTheDatabase)
{
    TemplateNode *source = New(u"LuPass", u"Source");
    source->SetDescription(u"notes");
    source->SetTestAPI(u"D3D");
    source->slot = 4;
    Add(source, u"LuItem", u"Child");
    for (bool unregister : {false, true}) {
        for (bool copyDescription : {false, true}) {
            SCOPED_TRACE(std::string(unregister ? "unregister" : "stay registered") + ", " +
                         (copyDescription ? "with description" : "without description"));
            TemplateNode *dest = New(u"LuItem", u"Dest");
            dest->SetDescription(u"old");
            // Saved first because CopyNode overwrites it with the source's identity, and the old
            // entry can be looked up only by the old one.
            LuNodeID destID = dest->GetNodeID();
            source->CopyNode(dest, unregister, copyDescription);
            EXPECT_EQ(LuTestText(dest->GetName()), "Source");
            EXPECT_EQ(LuTestText(dest->GetTypeChain()), "LuNode.LuPass");
            EXPECT_EQ(LuTestText(dest->GetType()), "LuPass");
            EXPECT_EQ(LuTestText(dest->GetAPI()), "D3D");
            // Without the request the description ends up empty; the former "old" does not survive
            // either.
            EXPECT_EQ(LuTestText(dest->Description()), copyDescription ? "notes" : "");
            EXPECT_EQ(dest->slot, 4);
            EXPECT_EQ(dest->GetNumChildren(), 0); // children are not copied
            EXPECT_TRUE(dest->GetNodeID() == source->GetNodeID());
            // When it stays registered, the node is still found under its old identity although it
            // now carries the source's. Only the node changed, not the key of its entry.
            EXPECT_EQ(host->FindNode(&destID), unregister ? nullptr : dest);
            // Under its own identity again, the dest takes its entry (if any) with it.
            dest->SetNodeID(destID);
            delete dest;
            EXPECT_EQ(host->FindNode(&destID), nullptr);
            EXPECT_TRUE(host->IsRegistered(source));
        }
    }
    delete source;
}

TEST_F(LuNodeCopyTest, InvalidateNodeIDSetsSixteenZeroBytes)
{
    const std::array<unsigned char, 16> zero{};
    for (bool recursive : {false, true}) {
        SCOPED_TRACE(recursive ? "recursive" : "this node only");
        TemplateNode *node = New(u"LuItem", u"Top");
        TemplateNode *child = Add(node, u"LuItem", u"Below");
        // Both are read before the wipe, as they are needed for the lookups and for putting the
        // identities back.
        LuNodeID nodeID = node->GetNodeID(), childID = child->GetNodeID();
        node->InvalidateNodeID(recursive);
        EXPECT_EQ(Bytes(node->GetNodeID()), zero);
        // The child must be zeroed in the recursive round and must keep its identity in the other,
        // so the comparison itself is compared with the flag.
        EXPECT_EQ(Bytes(child->GetNodeID()) == zero, recursive);
        // The database is not told.
        EXPECT_EQ(host->FindNode(&nodeID), node);
        EXPECT_EQ(host->FindNode(&childID), child);
        // A node with a zero identity would leave its entry behind when deleted: the identities
        // go back first, so the entries leave with the nodes.
        node->SetNodeID(nodeID);
        child->SetNodeID(childID);
        delete node;
        EXPECT_EQ(host->FindNode(&nodeID), nullptr);
        EXPECT_EQ(host->FindNode(&childID), nullptr);
    }
}

TEST_F(LuNodeCopyTest, CopyBranchReplacesTheChildrenAndNotifiesOnceAtTheEnd)
{
    struct Case
    {
        // Printed by SCOPED_TRACE to tell which case failed.
        const char *what;
        int sourceChildren;
        // The one kind of update that all records of the case must have; it depends on whether
        // there were children to copy.
        LuNodeUpdateType expected;
    };
    const Case cases[] = {
        {"source with children", 2, LU_NODE_UPDATE_GENERAL},
        {"source without children", 0, LU_NODE_UPDATE_CHILD_ADDED},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TemplateNode *source = New(u"LuPass", u"Source");
        for (int i = 0; i < c.sourceChildren; ++i)
            Add(source, u"LuItem", i == 0 ? u"First" : u"Second");
        // Gives the destination a parent, so the test can see that replacing its contents leaves
        // it in its place in the tree.
        TestContainer parent(u"LuTestContainer", u"Parent");
        TemplateNode *dest = Add(&parent, u"LuPass", u"Dest");
        TemplateNode *old1 = Add(dest, u"LuItem", u"Old1");
        Add(dest, u"LuItem", u"Old2");
        // Read before the copy, which destroys the old children; old1 must not be used afterwards.
        LuNodeID oldID = old1->GetNodeID();
        LuNodeID destID = dest->GetNodeID();
        // Drops whatever was recorded during the setup, so that the count below covers the copy
        // alone.
        updates.clear();

        source->CopyBranch(dest, true, false);

        EXPECT_EQ(LuTestText(dest->GetName()), "Source");
        EXPECT_TRUE(dest->GetNodeID() == source->GetNodeID());
        EXPECT_EQ(dest->GetParent(), &parent);
        ASSERT_EQ(dest->GetNumChildren(), c.sourceChildren);
        if (c.sourceChildren == 2) {
            EXPECT_EQ(LuTestText(dest->GetChild(0)->GetName()), "First");
            EXPECT_EQ(LuTestText(dest->GetChild(1)->GetName()), "Second");
            EXPECT_EQ(dest->GetChild(0)->GetParent(), dest);
        }
        // The former children are gone from the database; the dest left it under its old
        // identity, and the source keeps its entry.
        EXPECT_EQ(host->FindNode(&oldID), nullptr);
        EXPECT_EQ(host->FindNode(&destID), nullptr);
        EXPECT_TRUE(host->IsRegistered(source));

        // No removal notices: one update of the dest's subtree and then of the dest, all sent
        // by the dest, of one kind.
        ASSERT_FALSE(updates.empty());
        for (const UpdateRecord &record : updates) {
            EXPECT_EQ(record.type, c.expected);
            EXPECT_EQ(record.sender, dest);
        }
        // Records name nodes by their text, and by now the destination has taken over the name
        // "Source". Being last shows that its subtree was reported first.
        EXPECT_EQ(updates.back().node, u"Source");
        // One record for each copied child and one for the destination: three with two children,
        // one with none.
        EXPECT_EQ(updates.size(), static_cast<size_t>(c.sourceChildren) + 1);
        EXPECT_FALSE(host->IsBusy());
        delete source;
    }
}

TEST_F(LuNodeCopyTest, CopyBranchDropsRefusedChildrenWithoutTouchingTheSources)
{
    // The group admits one LuItem and no shaders.
    Rule(u"LuTestGroup", u"LuNode.LuItem", 0, 1);
    // A maximum of 0 refuses the class altogether, while the 1 above lets the first LuItem in and
    // turns the second away.
    Rule(u"LuTestGroup", u"LuNode.LuShader", 0, 0);
    TemplateNode *source = New(u"LuPass", u"Source");
    TemplateNode *first = Add(source, u"LuItem", u"First");
    TemplateNode *second = Add(source, u"LuItem", u"Second");
    TemplateNode *shader = Add(source, u"LuGLShader", u"Shader");
    // Gives the refused shader a child of its own, so that a whole branch has to be dropped and
    // not just a single node.
    Add(shader, u"LuItem", u"BelowShader");

    TestGroup dest;
    source->CopyBranch(&dest, true, false);

    // Of three children, First takes the only place for a LuItem, Second exceeds the limit and
    // Shader is not admitted.
    ASSERT_EQ(dest.GetNumChildren(), 1);
    EXPECT_EQ(LuTestText(dest.GetChild(0)->GetName()), "First");
    // Dropping the refused clones (which carry the sources' identities) must not remove the
    // sources from the database, nor leave it pointing at the dropped clones.
    std::vector<LuNode *> live;
    CollectTree(source, live);
    for (LuNode *node : live)
        EXPECT_TRUE(host->IsRegistered(node)) << LuTestText(node->GetName());
    // The clone of First is not added to the list, so an entry leading to it would show up as one
    // too many.
    live.push_back(&dest);
    ExpectDatabaseWithin(live);
    (void)first;
    (void)second;
    delete source;
}

TEST_F(LuNodeCopyTest, CopyBranchIntoItsOwnBranchDoesNothing)
{
    TemplateNode *source = New(u"LuPass", u"Source");
    TemplateNode *child = Add(source, u"LuItem", u"Child");
    TemplateNode *grandchild = Add(child, u"LuItem", u"Grandchild");
    std::vector<LuNode *> before;
    CollectTree(source, before);
    LuNodeID childID = child->GetNodeID();
    updates.clear();

    // Into itself, a child and a grandchild: the copy would delete what it is copying.
    for (LuNode *dest : std::vector<LuNode *>{source, child, grandchild}) {
        SCOPED_TRACE(LuTestText(dest->GetName()));
        source->CopyBranch(dest, true, false);
        std::vector<LuNode *> after;
        CollectTree(source, after);
        // Compares pointers, so the branch must still consist of the very same nodes in the same
        // order, and not of equal copies.
        EXPECT_EQ(after, before);
        EXPECT_EQ(LuTestText(child->GetName()), "Child");
        EXPECT_EQ(LuTestText(grandchild->GetName()), "Grandchild");
        EXPECT_EQ(grandchild->GetNumChildren(), 0);
        EXPECT_EQ(host->FindNode(&childID), child);
        EXPECT_TRUE(host->IsRegistered(source));
        // Giving up early must not leave the busy state switched on.
        EXPECT_FALSE(host->IsBusy());
    }
    // Checked after the loop, so it covers all three attempts.
    EXPECT_TRUE(updates.empty());
    delete source;
}

TEST_F(LuNodeCopyTest, CopyBranchInsideABusyOperationDoesNotNotify)
{
    TemplateNode *source = New(u"LuPass", u"Source");
    Add(source, u"LuItem", u"Child");
    TemplateNode *dest = New(u"LuPass", u"Dest");
    updates.clear();
    host->SetBusy(true);
    source->CopyBranch(dest, true, false);
    // The copy must give back the state it found: clearing it would end the caller's own busy
    // operation too early.
    EXPECT_TRUE(host->IsBusy());
    host->SetBusy(false);
    // Looked at after the busy state has ended, so it also shows that no update was held back and
    // sent later.
    EXPECT_TRUE(updates.empty());
    // The busy state silences the updates but does not stop the copy itself.
    EXPECT_EQ(dest->GetNumChildren(), 1);
    delete dest;
    delete source;
}

// --- templates ---

class LuNodeTemplateTest : public LuNodeCopyTest
{
protected:
    // A failed ASSERT leaves a test before it resets this pointer itself, so it is cleared here
    // for every test, and before the base class takes the fixture down.
    void TearDown() override
    {
        host->defaultWorkspaceCopy = nullptr;
        LuNodeCopyTest::TearDown();
    }
};

TEST_F(LuNodeTemplateTest, TransferKeepsTheTargetsNameIdentityAndIndex)
{
    // A template pass with two children, and a target pass with children of its own.
    TemplateNode *templ = New(u"LuPass", u"TemplatePass");
    // Differs from the target's 2, so the value left after the transfer shows which side it came
    // from.
    templ->slot = 7;
    templ->SetDescription(u"template text");
    TemplateNode *tplChild = Add(templ, u"LuItem", u"FromTemplate");
    Add(tplChild, u"LuItem", u"Nested");

    TestContainer effect(u"LuTestContainer", u"Effect");
    TemplateNode *target = Add(&effect, u"LuPass", u"MyPass");
    target->slot = 2;
    TemplateNode *oldChild = Add(target, u"LuItem", u"Old");
    Add(oldChild, u"LuItem", u"OldNested");
    LuNodeID targetID = target->GetNodeID();
    // Taken now because the transfer destroys the old children; afterwards the identity is all
    // that is left to look them up with.
    LuNodeID oldChildID = oldChild->GetNodeID();
    LuNodeID tplChildID = tplChild->GetNodeID();
    updates.clear();

    templ->TransferNode(target);

    EXPECT_EQ(LuTestText(target->GetName()), "MyPass");
    EXPECT_TRUE(target->GetNodeID() == targetID);
    EXPECT_EQ(target->slot, 2);
    EXPECT_EQ(target->GetParent(), &effect);
    EXPECT_EQ(host->FindNode(&targetID), target);
    // The transfer must leave neither the database lock nor the busy state behind. With the lock
    // still on, later creations and deletions would go unrecorded.
    EXPECT_FALSE(host->database.IsLocked());
    EXPECT_FALSE(host->IsBusy());

    // The children are the template's, with fresh identities, registered.
    ASSERT_EQ(target->GetNumChildren(), 1);
    LuNode *copied = target->GetChild(0);
    EXPECT_EQ(LuTestText(copied->GetName()), "FromTemplate");
    ASSERT_EQ(copied->GetNumChildren(), 1);
    EXPECT_EQ(LuTestText(copied->GetChild(0)->GetName()), "Nested");
    // This is where a transfer differs from CopyBranch, whose clones share the source's identities
    // and have no entries. Both trees stay in use here, so each node needs an identity of its own.
    EXPECT_FALSE(copied->GetNodeID() == tplChildID);
    EXPECT_TRUE(host->IsRegistered(copied));
    EXPECT_TRUE(host->IsRegistered(copied->GetChild(0)));
    // The template keeps its own entries; the target's former children left the database.
    EXPECT_EQ(host->FindNode(&tplChildID), tplChild);
    EXPECT_EQ(host->FindNode(&oldChildID), nullptr);
    std::vector<LuNode *> live;
    CollectTree(&effect, live);
    CollectTree(templ, live);
    // Every node of both trees is listed, so a leftover entry of Old or OldNested would make the
    // count too high.
    ExpectDatabaseWithin(live);

    // The effect (the target's parent) hears of it, sent by the target.
    bool generalFromTarget = false;
    // Looks for one matching record and accepts others beside it, since the test does not fix how
    // many updates a transfer sends.
    for (const UpdateRecord &record : updates)
        if (record.node == u"Effect" && record.type == LU_NODE_UPDATE_GENERAL &&
            record.sender == target)
            generalFromTarget = true;
    EXPECT_TRUE(generalFromTarget);

    // Between different classes nothing happens.
    TemplateNode *item = New(u"LuItem", u"Item");
    // A LuPass onto a LuItem: the name alone would not prove much, as it is kept in a successful
    // transfer too, so the missing children are the real evidence.
    templ->TransferNode(item);
    EXPECT_EQ(LuTestText(item->GetName()), "Item");
    EXPECT_EQ(item->GetNumChildren(), 0);
    delete item;
    delete templ;
}

TEST_F(LuNodeTemplateTest, TransferKeepsTheIndexOfPassesTextureLightAndMaterialObjectsOnly)
{
    struct Case
    {
        const char16_t *className;
        int expected; // the template's slot is 7, the target's 2
    };
    // A render target takes the template's index like the rest of its data.
    const Case cases[] = {{u"LuPass", 2},
                          {u"LuTextureObject", 2},
                          {u"LuLightObject", 2},
                          {u"LuMaterialObject", 2},
                          {u"LuRenderTarget", 7}};
    // Each round uses the same two slots, so the result is either 2 for a kept index or 7 for a
    // copied one. The name stays the target's in both groups.
    for (const Case &c : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(c.className)));
        TemplateNode *templ = New(c.className, u"Template");
        templ->slot = 7;
        // Takes ownership of the target, which is why the loop deletes the template alone.
        TestContainer pass(u"LuTestContainer", u"Pass");
        TemplateNode *target = Add(&pass, c.className, u"Target");
        target->slot = 2;
        templ->TransferNode(target);
        EXPECT_EQ(target->slot, c.expected);
        EXPECT_EQ(LuTestText(target->GetName()), "Target");
        delete templ;
    }
}

TEST_F(LuNodeTemplateTest, TransferRelocatesMissingMediaUnderTheEffectDirectory)
{
    LuTestTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    std::filesystem::create_directories(dir.Path("Examples/media"));
    // The three cases come from these two files: stone.dds exists only below the effect directory,
    // here.dds exists where media names are resolved, and nowhere.dds does not exist at all.
    dir.Write("Examples/media/stone.dds", "dds");
    dir.Write("here.dds", "dds");
    host->effectDirectory = LuUtf8ToUtf16(dir.Path("Examples"));
    // With this base, "here.dds" resolves to a file and is left alone, while "textures\stone.dds"
    // does not and has to be searched for.
    TemplateNode::mediaBase = LuUtf8ToUtf16(dir.Path(""));

    TemplateNode *templ = New(u"LuPass", u"TemplatePass");
    TemplateNode *missing = Add(templ, u"Lu2DTextureVariable", u"Stone");
    // The folder part does not exist in either place, so the file can be found only by its bare
    // name; the expected path has media in place of textures.
    missing->file = u"textures\\stone.dds";
    TemplateNode *present = Add(templ, u"LuModelData", u"Here");
    present->file = u"here.dds";
    TemplateNode *unknown = Add(templ, u"Lu2DTextureVariable", u"Unknown");
    unknown->file = u"nowhere.dds";
    TemplateNode *target = New(u"LuPass", u"Target");

    templ->TransferNode(target);

    ASSERT_EQ(target->GetNumChildren(), 3);
    // No workspace: the new path is relative to the current folder.
    std::u16string expected = LuPathRelativePathTo(
        LuPathGetCurrentDirectory(), LuUtf8ToUtf16(dir.Path("Examples/media/stone.dds")));
    // Guards the comparison that follows, as two empty strings would match without proving
    // anything.
    ASSERT_FALSE(expected.empty());
    // The copies keep the order in which the template's children were added: Stone, Here, Unknown.
    EXPECT_EQ(LuTestText(static_cast<TemplateNode *>(target->GetChild(0))->file),
              LuTestText(expected));
    // Changed with the database open, so what the change deletes or makes is recorded.
    EXPECT_EQ(TemplateNode::lockCountAtMediaChange, 0);
    EXPECT_EQ(LuTestText(static_cast<TemplateNode *>(target->GetChild(1))->file), "here.dds");
    // A file that is found nowhere keeps its name as it was, so the reference is not lost.
    EXPECT_EQ(LuTestText(static_cast<TemplateNode *>(target->GetChild(2))->file), "nowhere.dds");
    // The template itself is untouched.
    EXPECT_EQ(LuTestText(missing->file), "textures\\stone.dds");
    delete target;
    delete templ;
}

TEST_F(LuNodeTemplateTest, TemplateKeyNamesTheClassAndTheStage)
{
    struct Case
    {
        const char16_t *className;
        bool vertex;
        const char *key;
    };
    // Shaders get a suffix for either stage, texture objects get one for the vertex stage alone,
    // and a pass ignores the flag.
    const Case cases[] = {
        {u"LuGLShader", true, "LuGLShader_Vertex"},
        {u"LuGLShader", false, "LuGLShader_Pixel"},
        {u"LuTextureObject", true, "LuTextureObject_Vertex"},
        {u"LuTextureObject", false, "LuTextureObject"},
        {u"LuPass", true, "LuPass"},
        {u"LuPass", false, "LuPass"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        TemplateNode *node = New(c.className, u"Node");
        node->vertex = c.vertex;
        EXPECT_EQ(LuTestText(node->GetTemplateKey()), c.key);
        delete node;
    }
}

TEST_F(LuNodeTemplateTest, AutoInitializeFindsTheTemplateByKeyInTheApiGroup)
{
    // The default workspace: an OpenGL group naming templates for vertex and pixel shaders and
    // vertex texture objects, and a workspace-level entry for passes.
    LuEffectWorkspace *workspace = new LuEffectWorkspace(u"Default");
    LuEffectGroup *group = new LuEffectGroup(u"OpenGL");
    // Done by hand because the group is not a TemplateNode and so cannot go through Add, which
    // would create the node itself.
    host->SetBusy(true);
    ASSERT_TRUE(workspace->AddChild(group));
    host->SetBusy(false);
    TemplateNode *templates = Add(group, u"LuItem", u"Templates");
    struct Template
    {
        const char16_t *className;
        const char16_t *name;
        // The name of the string variable that leads to the template; its value holds the dotted
        // path from the workspace down to it.
        const char16_t *key;
        bool vertex;
    };
    const Template made[] = {
        {u"LuGLShader", u"VertexTpl", u"LuGLShader_Vertex", true},
        {u"LuGLShader", u"PixelTpl", u"LuGLShader_Pixel", false},
        {u"LuTextureObject", u"VertexTexTpl", u"LuTextureObject_Vertex", true},
    };
    for (const Template &t : made) {
        TemplateNode *node = Add(templates, t.className, t.name);
        node->vertex = t.vertex;
        // A transfer keeps the target's own name, so this child with its distinct name is what
        // shows which template was used. The temporary string lives until the call returns, long
        // enough for SetName.
        Add(node, u"LuItem", (std::u16string(t.name) + u"Content").c_str());
        TemplateNode *entry = Add(group, u"LuStringVariable", t.key);
        // For the first row the entry "LuGLShader_Vertex" holds
        // "Default.OpenGL.Templates.VertexTpl".
        entry->value = u"Default.OpenGL.Templates." + std::u16string(t.name);
    }
    TemplateNode *passTpl = Add(workspace, u"LuPass", u"PassTpl");
    Add(passTpl, u"LuItem", u"PassTplContent");
    TemplateNode *passEntry = Add(workspace, u"LuStringVariable", u"LuPass");
    passEntry->value = u"Default.PassTpl";
    // The host gets a plain pointer; the test still owns the workspace and deletes it at the end.
    host->defaultWorkspaceCopy = workspace;

    struct Case
    {
        const char *what;
        const char16_t *className;
        const char16_t *api;
        bool vertex;
        const char *content; // the child the node ends with, or "" for none
    };
    const Case cases[] = {
        {"vertex shader", u"LuGLShader", u"OpenGL", true, "VertexTplContent"},
        {"pixel shader", u"LuGLShader", u"OpenGL", false, "PixelTplContent"},
        {"vertex texture object", u"LuTextureObject", u"OpenGL", true, "VertexTexTplContent"},
        // No "LuTextureObject" entry in the group.
        {"other texture object", u"LuTextureObject", u"OpenGL", false, ""},
        {"no API: the workspace itself", u"LuPass", u"", false, "PassTplContent"},
        // No D3D group.
        {"group missing", u"LuGLShader", u"D3D", true, ""},
        // The pass entry lies outside the OpenGL group.
        {"entry outside the group", u"LuPass", u"OpenGL", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestContainer effect(u"LuTestContainer", u"Effect");
        TemplateNode *node = Add(&effect, c.className, u"Fresh");
        // The API has to be set before the call below, since it selects the group to search:
        // "OpenGL" the group of that name, an empty one the workspace itself.
        node->SetTestAPI(c.api);
        node->vertex = c.vertex;
        LuNodeID id = node->GetNodeID();
        // In the first case the node's key is "LuGLShader_Vertex"; the entry of that name in the
        // OpenGL group leads to VertexTpl, whose content is then transferred. A missing group or
        // entry ends the search, with no fallback to the workspace level.
        node->AutoInitializeNode();
        EXPECT_EQ(LuTestText(node->GetName()), "Fresh");
        // Checked for every case, as name and identity must survive both a transfer and a search
        // that finds nothing.
        EXPECT_TRUE(node->GetNodeID() == id);
        // An empty text starts with the terminator, which reads as false and selects the check for
        // no children.
        if (*c.content) {
            ASSERT_EQ(node->GetNumChildren(), 1);
            EXPECT_EQ(LuTestText(node->GetChild(0)->GetName()), c.content);
        } else {
            EXPECT_EQ(node->GetNumChildren(), 0);
        }
    }

    // Without a default workspace nothing happens.
    host->defaultWorkspaceCopy = nullptr;
    TemplateNode *node = New(u"LuPass", u"Alone");
    node->AutoInitializeNode();
    EXPECT_EQ(node->GetNumChildren(), 0);
    delete node;
    delete workspace;
}

} // namespace
