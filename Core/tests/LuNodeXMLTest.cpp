/*
 * Tests saving, loading, cloning and copying of node trees against an XML manager whose documents
 * can be dumped as text, so no file is needed. Every test starts with a new document that has only
 * an empty LUMORA root. The XML tests write a tree with SaveXMLNode or build the elements by hand,
 * then compare the dump or load it into a fresh node. The copy tests use node IDs and the host's
 * database to check that a copy leaves the registration of its source alone.
 */
#include "LuNodeTestClasses.h"
#include "LuStringToPtrMap.h"
#include "LuTestXMLManager.h"

#include <memory>

class LuNodeXMLTest : public LuNodeTest
{
protected:
    void SetUp() override
    {
        LuNodeTest::SetUp();
        host->xmlManager = &xml;
        // Allows any number of children of any class below LuNode, so TestContainer trees can nest
        // freely.
        Rule(u"LuTestContainer", u"LuNode", 0, -1);
        doc = xml.CreateDocument();
        ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", nullptr));
    }

    // W -> (C -> B), A(API D3D)
    TestContainer *BuildTree()
    {
        TestContainer *root = new TestContainer(u"LuTestContainer", u"W");
        TestContainer *inner = new TestContainer(u"LuTestContainer", u"C");
        TestNode *a = Make(u"LuItem", u"A");
        a->SetTestAPI(u"D3D");
        EXPECT_TRUE(inner->AddChild(Make(u"LuItem", u"B")));
        // C goes in before A, so the order of insertion differs from the order by type that the
        // save test sets up.
        EXPECT_TRUE(root->AddChild(inner));
        EXPECT_TRUE(root->AddChild(a));
        return root;
    }

    LuTestXMLManager xml;
    LuXMLDocHandle doc = 0;
};

TEST_F(LuNodeXMLTest, SaveWritesOneElementPerNodeSortedAndIndented)
{
    std::unique_ptr<TestContainer> root(BuildTree());
    // Ranks LuItem before LuTestContainer, so the save has to move A in front of C.
    host->FillNodeTypeOrderMap({{u"LuItem", 1}, {u"LuTestContainer", 2}});
    // Building the tree may have logged updates of its own, and the checks below are about the
    // save alone.
    updates.clear();
    ASSERT_TRUE(root->SaveXMLNode(doc, u"/LUMORA"));
    // The plain dump leaves out the white space and shows structure and order. The second dump
    // below includes it.
    EXPECT_EQ(LuTestText(xml.Dump(doc)),
              "LUMORA(){LuTestContainer(NAME=\"W\",API=\"\"){LuItem(NAME=\"A\",API=\"D3D\")"
              "LuTestContainer(NAME=\"C\",API=\"\"){LuItem(NAME=\"B\",API=\"\")}}}");
    // One blank per level before each element, and again before the closing tag of an element
    // with children; a leaf gets nothing inside.
    EXPECT_EQ(LuTestText(xml.Dump(doc, true)),
              "LUMORA(){\"\n \"LuTestContainer(NAME=\"W\",API=\"\"){\"\n  \"LuItem(NAME=\"A\","
              "API=\"D3D\")\"\n  \"LuTestContainer(NAME=\"C\",API=\"\"){\"\n   \"LuItem(NAME=\"B\","
              "API=\"\")\"\n  \"}\"\n \"}}");
    // The sorted tree was notified once, generally, before it was written.
    ASSERT_FALSE(updates.empty());
    for (const UpdateRecord &record : updates) {
        EXPECT_EQ(record.type, LU_NODE_UPDATE_GENERAL);
        EXPECT_EQ(record.sender, root.get());
    }
    // W itself is the last to log the notification.
    EXPECT_EQ(updates.back().node, u"W");
}

TEST_F(LuNodeXMLTest, LoadRebuildsTheTree)
{
    std::unique_ptr<TestContainer> root(BuildTree());
    ASSERT_TRUE(root->SaveXMLNode(doc, u"/LUMORA"));
    // A document built by a save holds the indentation as text children. Without this step the
    // load would meet that text between the elements.
    xml.StripWhitespace(doc);

    TestContainer loaded;
    host->SetBusy(true);
    // The target reads its own name and API from the element, while its children are created by
    // class name through the host's factory.
    ASSERT_TRUE(loaded.LoadXMLNode(doc, u"/LUMORA[1]/LuTestContainer[1]", u"Lumora 1.6"));
    host->SetBusy(false);
    EXPECT_EQ(LuTestText(loaded.GetName()), "W");
    // No type order is set in this test, so C still comes before A, as BuildTree added them.
    ASSERT_EQ(loaded.GetNumChildren(), 2);
    LuNode *inner = *loaded.BeginChildren();
    EXPECT_EQ(LuTestText(inner->GetName()), "C");
    EXPECT_EQ(LuTestText(inner->GetTypeChain()), "LuNode.LuTestContainer");
    LuNode::iterator second = loaded.BeginChildren();
    ++second;
    EXPECT_EQ(LuTestText((*second)->GetAPI()), "D3D");
    ASSERT_EQ(inner->GetNumChildren(), 1);
    EXPECT_EQ(LuTestText((*inner->BeginChildren())->GetName()), "B");
}

// The document grows step by step, and each step loads the same element into a fresh target, so a
// changed verdict comes from the last edit.
TEST_F(LuNodeXMLTest, LoadFailsOnMissingNamesUnknownClassesAndRefusedChildren)
{
    LuString<LuWChar> element;
    ASSERT_TRUE(xml.AddElement(doc, u"/LUMORA[1]", u"LuTestContainer", &element));
    ASSERT_TRUE(xml.AddAttribute(doc, element.GetBuffer(), u"NAME", u"W"));
    ASSERT_TRUE(xml.AddAttribute(doc, element.GetBuffer(), u"API", u"None"));
    TestContainer target;
    // Starting with D3D shows that the load clears the API and does not just leave an empty one
    // alone.
    target.SetTestAPI(u"D3D");
    ASSERT_TRUE(target.LoadXMLNode(doc, element.GetBuffer(), u""));
    EXPECT_EQ(target.GetAPI().GetLength(), 0); // "None" is no API

    LuString<LuWChar> child;
    ASSERT_TRUE(xml.AddElement(doc, element.GetBuffer(), u"LuItem", &child));
    TestContainer noName;
    EXPECT_FALSE(noName.LoadXMLNode(doc, element.GetBuffer(), u"")); // child without NAME
    ASSERT_TRUE(xml.AddAttribute(doc, child.GetBuffer(), u"NAME", u"I"));
    TestContainer fine;
    EXPECT_TRUE(fine.LoadXMLNode(doc, element.GetBuffer(), u""));

    LuString<LuWChar> unknown;
    ASSERT_TRUE(xml.AddElement(doc, element.GetBuffer(), u"LuNoSuchClass", &unknown));
    ASSERT_TRUE(xml.AddAttribute(doc, unknown.GetBuffer(), u"NAME", u"X"));
    TestContainer withUnknown;
    EXPECT_FALSE(withUnknown.LoadXMLNode(doc, element.GetBuffer(), u""));
    // With the unknown element gone, the rule declared below is the only reason left for a
    // failure.
    ASSERT_TRUE(xml.RemoveNode(doc, unknown.GetBuffer()));

    // A child that the rules refuse fails the load, and the refused node is not leaked.
    TestGroup group;
    // A maximum of 0 forbids LuItem children, and the element holds one named I.
    Rule(u"LuTestGroup", u"LuNode.LuItem", 0, 0);
    EXPECT_FALSE(group.LoadXMLNode(doc, element.GetBuffer(), u""));
    EXPECT_EQ(group.GetNumChildren(), 0);
}

TEST_F(LuNodeXMLTest, ClonesCarryTheSourceIdentitiesAndStayUnregistered)
{
    std::unique_ptr<TestContainer> root(BuildTree());
    root->SetDescription(u"described");
    // The copy shares its IDs with the source, so registering it would change this count or make
    // FindNode return the copy.
    int registered = host->database.GetNumEntries();
    std::unique_ptr<LuNode> copy(root->Clone(true));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(host->database.GetNumEntries(), registered);
    EXPECT_TRUE(copy->GetNodeID() == root->GetNodeID());
    LuNodeID id = root->GetNodeID();
    EXPECT_EQ(host->FindNode(&id), root.get());
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(LuTestText(copy->GetName()), "W");
    ASSERT_EQ(copy->GetNumChildren(), 2);
    LuNode *innerCopy = *copy->BeginChildren();
    EXPECT_EQ(LuTestText(innerCopy->GetName()), "C");
    EXPECT_EQ(innerCopy->GetParent(), copy.get());
    EXPECT_TRUE(innerCopy->GetNodeID() == (*root->BeginChildren())->GetNodeID());

    // Deleting the copy while unlocked removes the source's entries: short-lived copies are
    // made with the database locked.
    host->LockNodeDatabase();
    copy.reset();
    host->UnlockNodeDatabase();
    EXPECT_EQ(host->FindNode(&id), root.get());
}

TEST_F(LuNodeXMLTest, CopyBranchReplacesChildrenQuietlyAndNotifiesOnce)
{
    // The source needs room for two items while it is filled. Lowering the limit to 1 further down
    // leaves its children in place and affects only later additions.
    Rule(u"LuTestGroup", u"LuNode.LuItem", 0, 2);
    Rule(u"LuTestGroup", u"LuNode.LuTestContainer", 0, -1);
    TestGroup source;
    source.SetName(u"S");
    ASSERT_TRUE(source.AddChild(Make(u"LuItem", u"A1")));
    ASSERT_TRUE(source.AddChild(Make(u"LuItem", u"A2")));
    ASSERT_TRUE(source.AddChild(new TestContainer(u"LuTestContainer", u"C")));
    TestGroup dest;
    ASSERT_TRUE(dest.AddChild(new TestContainer(u"LuTestContainer", u"Old")));
    Rule(u"LuTestGroup", u"LuNode.LuItem", 0, 1); // now one item only
    // The IDs are taken before the copy, as the copies carry the same ones and destroying a copy
    // could remove the source's entry.
    LuNodeID sourceItem = (*source.BeginChildren())->GetNodeID();
    LuNodeID refusedItem = (*++source.BeginChildren())->GetNodeID();
    updates.clear();
    // The source holds A1, A2 and C. A1 fills the single place for items, A2 is refused, and C
    // falls under its own unlimited rule, so two children arrive.
    source.CopyBranch(&dest, false, false);
    EXPECT_EQ(LuTestText(dest.GetName()), "S");
    ASSERT_EQ(dest.GetNumChildren(), 2); // A2 dropped, Old replaced
    EXPECT_EQ(LuTestText((*dest.BeginChildren())->GetName()), "A1");
    EXPECT_EQ(LuTestText((*++dest.BeginChildren())->GetName()), "C");
    // Dropping the refused copy did not take the source's registration with it.
    EXPECT_NE(host->FindNode(&refusedItem), nullptr);
    EXPECT_NE(host->FindNode(&sourceItem), nullptr);
    // One general notification for the whole copy: no removal or addition notices.
    for (const UpdateRecord &record : updates) {
        EXPECT_EQ(record.type, LU_NODE_UPDATE_GENERAL);
        EXPECT_EQ(record.sender, &dest);
    }
    // TestNode logs its name at the time of the call, so S shows that the notification comes after
    // the name was copied.
    EXPECT_EQ(updates.back().node, u"S");
    // The copy must not leave the host marked as busy.
    EXPECT_FALSE(host->IsBusy());
}
