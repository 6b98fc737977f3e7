// Node trees saved and loaded through the host's real XML manager (libxml2), as the workspace
// services drive it: the header document, SaveXMLNode under "/LUMORA", a closing line break,
// the file; then a validating load and LoadXMLNode.
#include "CLuXMLManager.h"
#include "LuClipboardNode.h"
#include "LuNodeTestClasses.h"
#include "LuPlugInData.h"
#include "LuRegistryBranch.h"
#include "LuScriptedUiServices.h"
#include "LuTestTempDir.h"

#include <clocale>
#include <memory>
#include <string>

namespace {

// All sixteen bytes differ, so a swapped field or byte order would show in the text form that the
// tests compare.
const LuGUID kPlugInID = {
    0xa1b2c3d4, 0xe5f6, 0x0718, {0x29, 0x3a, 0x4b, 0x5c, 0x6d, 0x7e, 0x8f, 0x90}};

const char *kHeader = LU_TEST_DATA_DIR "/LuDTDHeader.luw";

std::u16string U16(const std::string &text)
{
    return LuUtf8ToUtf16(text);
}

// The saved file from its root element on (the header's declarations stay out).
std::string Body(const std::string &file)
{
    // The first match is taken, which is the end of the document type declaration. The 4 added
    // below skips its four characters, so the result starts at the root element. Without a match
    // the whole text comes back, and a failed comparison then shows all of it.
    size_t at = file.find("]>\r\n");
    return at == std::string::npos ? file : file.substr(at + 4);
}

// A null text leaves the text block unset, and the saved element then has no LuTextDataBlock. The
// tests keep the root in a unique_ptr and hand the other branches to AddChild.
LuRegistryBranch *Branch(const char16_t *name, const char16_t *text = nullptr)
{
    LuRegistryBranch *branch = new LuRegistryBranch;
    branch->SetName(name);
    if (text)
        branch->SetTextDataBlock(text);
    return branch;
}

// A node whose own data cannot be written (as when one of its XML calls fails).
class UnwritableNode : public TestNode
{
public:
    UnwritableNode()
        : TestNode(u"LuItem", u"Unwritable")
    {}
    // Clone is inherited from TestNode and makes a plain TestNode, so this failure shows only when
    // the node itself is written, not a clone of it.
    bool SaveXMLData(LuXMLDocHandle, const LuWChar *) override { return false; }
};

} // namespace

// Fixture that joins the host to the XML manager, a scripted UI and a temporary directory. Save
// and Load each create and release a document of their own, so only the file on disk links a save
// to a later load.
class LuNodeXMLRoundTripTest : public LuNodeTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the lines below already use the host and its
        // factory.
        LuNodeTest::SetUp();
        ASSERT_TRUE(dir.IsValid());
        LuSetUiServices(&ui);
        host->xmlManager = &xml;
        host->AddNodeClass<LuRegistryBranch>(u"LuRegistryBranch");
        host->AddNodeClass<LuPlugInData>(u"LuPlugInData");
        host->AddNodeClass<LuClipboardNode>(u"LuClipboardNode");
        // A minimum of 0 and a maximum of -1 allow any number of children. The chain LuNode also
        // covers the classes below it, such as LuNode.LuItem. TestNode shares LuNode's rules, so
        // this first rule also serves the LuItem and LuFloatVariable nodes.
        Rule(u"LuNode", u"LuNode", 0, -1);
        Rule(u"LuRegistryBranch", u"LuNode", 0, -1);
        Rule(u"LuPlugInData", u"LuNode", 0, -1);
        Rule(u"LuClipboardNode", u"LuNode", 0, -1);
    }
    void TearDown() override
    {
        // Some tests create documents directly and do not release them, so this call cleans up
        // after them.
        xml.ReleaseAllDocuments();
        // The XML manager and the UI object are members of the fixture, so the host and the global
        // UI pointer must let go of them before they are destroyed.
        host->xmlManager = nullptr;
        LuSetUiServices(nullptr);
        LuNodeTest::TearDown();
    }

    // Saves the tree as the workspace services do and returns the file's text.
    std::string Save(LuNode *root, const std::string &name)
    {
        // The checks are EXPECT and not ASSERT: an ASSERT returns without a value, which a
        // function returning a string does not allow. It also means that the document is released
        // after a failed step.
        LuXMLDocHandle doc = xml.CreateDocument();
        EXPECT_TRUE(xml.InitDocument(doc, u"LUMORA", U16(kHeader).c_str()));
        EXPECT_TRUE(root->SaveXMLNode(doc, u"/LUMORA"));
        // The line feed reaches the file as CR LF and puts the root's end tag on a line of its
        // own.
        EXPECT_TRUE(xml.AddTextNode(doc, u"/LUMORA", u"\n"));
        EXPECT_TRUE(xml.SaveFile(doc, U16(dir.Path(name)).c_str()));
        xml.ReleaseDocument(doc);
        return LuTestTempDir::Read(dir.Path(name));
    }

    // Loads the root's single child into node (the host keeps itself busy while loading).
    bool Load(const std::string &file, LuNode *node, bool validate)
    {
        LuXMLDocHandle doc = xml.CreateDocument();
        // Validation takes place while the file is parsed, so the flag has to be set before
        // LoadFile.
        xml.SetValidateOnParse(doc, validate);
        bool ok = xml.LoadFile(doc, U16(file).c_str());
        if (ok) {
            LuString<LuWChar> path;
            // Index 0 must be the element although the file has a line break in front of it. White
            // space therefore does not count as a child in a parsed document, unlike in a built
            // one.
            ok = xml.GetChildPath(doc, u"/LUMORA", 0, &path);
            host->SetBusy(true);
            // The && keeps LoadXMLNode from running without a path, while the busy flag is still
            // reset on the next line.
            ok = ok && node->LoadXMLNode(doc, path.GetBuffer(), u"Lumora 1.6");
            host->SetBusy(false);
        }
        xml.ReleaseDocument(doc);
        return ok;
    }

    LuTestTempDir dir;
    LuScriptedUiServices ui;
    CLuXMLManager xml;
};

// Saves a settings tree, compares the file character by character, loads it with validation and
// saves the result again. The two files must match, so anything that a load drops or adds to the
// written data shows up at the end.
TEST_F(LuNodeXMLRoundTripTest, SettingsTreeIsIndentedValidAndComesBackWhole)
{
    std::unique_ptr<LuRegistryBranch> root(Branch(u"LU_REGISTRY", u"line 1\r\nline 2"));
    LuRegistryBranch *local = Branch(u"LU_LOCAL");
    ASSERT_TRUE(root->AddChild(local));
    ASSERT_TRUE(local->AddChild(Branch(u"LU_PLUGIN")));
    // This text begins and ends with a line break and contains the mark that ends a CDATA section,
    // so it checks both the trimming and the splitting of text blocks.
    ASSERT_TRUE(local->AddChild(Branch(u"WORKSPACE", u"\r\n<&>]]>\r\n")));
    ASSERT_TRUE(root->AddChild(Branch(u"LU_GLOBAL")));

    // Numbers in the file do not follow the process locale.
    const char *previous = std::setlocale(LC_ALL, nullptr);
    // setlocale returns a pointer to storage that the next setlocale call may overwrite, so the
    // name is copied before the locale changes.
    std::string saved = previous ? previous : "C";
    // German writes a decimal comma, so a version number formatted by the locale would come out as
    // 1,6.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    std::string file = Save(root.get(), "settings.luw");
    std::setlocale(LC_ALL, saved.c_str());

    // rfind with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(file.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                         "<!DOCTYPE LUMORA [\r\n",
                         0),
              0u);
    // Each text gets one extra CR LF in front, so the WORKSPACE text, which starts with its own,
    // shows two. Its CDATA end mark is split: the first section closes after the two brackets and
    // a second one opens with the greater-than sign. Each level is indented by one more blank, and
    // an element without children or text closes itself.
    EXPECT_EQ(
        Body(file),
        "<LUMORA>\r\n"
        " <LuRegistryBranch NAME=\"LU_REGISTRY\" API=\"\" XML_VERSION=\"Lumora 1.6\">"
        "<LuTextDataBlock TYPE=\"TEXT\"><![CDATA[\r\nline 1\r\nline 2]]></LuTextDataBlock>\r\n"
        "  <LuRegistryBranch NAME=\"LU_LOCAL\" API=\"\" XML_VERSION=\"Lumora 1.6\">\r\n"
        "   <LuRegistryBranch NAME=\"LU_PLUGIN\" API=\"\" XML_VERSION=\"Lumora 1.6\"/>\r\n"
        "   <LuRegistryBranch NAME=\"WORKSPACE\" API=\"\" XML_VERSION=\"Lumora 1.6\">"
        "<LuTextDataBlock TYPE=\"TEXT\"><![CDATA[\r\n\r\n<&>]]]]><![CDATA[>\r\n]]>"
        "</LuTextDataBlock></LuRegistryBranch>\r\n"
        "  </LuRegistryBranch>\r\n"
        "  <LuRegistryBranch NAME=\"LU_GLOBAL\" API=\"\" XML_VERSION=\"Lumora 1.6\"/>\r\n"
        " </LuRegistryBranch>\r\n"
        "</LUMORA>\r\n");

    LuRegistryBranch loaded;
    ASSERT_TRUE(Load(dir.Path("settings.luw"), &loaded, true));
    EXPECT_TRUE(ui.GetMessageBoxes().empty());
    EXPECT_EQ(LuTestText(loaded.GetName()), "LU_REGISTRY");
    // The extra line break written in front of the text is gone again. XML parsing turns CR LF
    // into a single line feed, so the registry branch has to restore CR LF for this to hold.
    EXPECT_EQ(LuTestText(std::u16string(loaded.GetTextDataBlock())), "line 1\r\nline 2");
    ASSERT_EQ(loaded.GetNumChildren(), 2);
    LuNode *loadedLocal = *loaded.BeginChildren();
    EXPECT_EQ(LuTestText(loadedLocal->GetName()), "LU_LOCAL");
    EXPECT_EQ(LuTestText((*(++loaded.BeginChildren()))->GetName()), "LU_GLOBAL");
    ASSERT_EQ(loadedLocal->GetNumChildren(), 2);
    auto *workspace = dynamic_cast<LuRegistryBranch *>(*(++loadedLocal->BeginChildren()));
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(LuTestText(workspace->GetName()), "WORKSPACE");
    EXPECT_EQ(LuTestText(std::u16string(workspace->GetTextDataBlock())), "\r\n<&>]]>\r\n");
    // No attribute in the file carries the hidden flag, so it has to be set again in code when the
    // node is made or loaded.
    EXPECT_TRUE(workspace->IsHidden());

    // A second save of the loaded tree writes the same file.
    EXPECT_EQ(Save(&loaded, "again.luw"), file);
}

TEST_F(LuNodeXMLRoundTripTest, BuiltDocumentsCountIndentationAmongTheChildren)
{
    std::unique_ptr<LuRegistryBranch> root(Branch(u"R", u"text"));
    ASSERT_TRUE(root->AddChild(Branch(u"A")));
    ASSERT_TRUE(root->AddChild(Branch(u"B")));
    LuXMLDocHandle doc = xml.CreateDocument();
    ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", U16(kHeader).c_str()));
    ASSERT_TRUE(root->SaveXMLNode(doc, u"/LUMORA"));
    // The text block, then a line break before each branch and one before the end tag.
    EXPECT_EQ(xml.GetNumChildren(doc, u"/LUMORA[1]/LuRegistryBranch[1]"), 6);
    LuString<LuWChar> path;
    // The children are 0 text block, 1 line break, 2 A, 3 line break, 4 B and 5 line break. Index
    // 4 is therefore B, the second LuRegistryBranch element.
    ASSERT_TRUE(xml.GetChildPath(doc, u"/LUMORA[1]/LuRegistryBranch[1]", 4, &path));
    EXPECT_EQ(LuTestText(path), "/LUMORA[1]/LuRegistryBranch[1]/LuRegistryBranch[2]");
    // Index 3 is a line break. For text the call still succeeds but gives the path of the parent,
    // so code that took it for a child would read the parent again, as the NAME value R shows.
    ASSERT_TRUE(xml.GetChildPath(doc, u"/LUMORA[1]/LuRegistryBranch[1]", 3, &path));
    EXPECT_EQ(LuTestText(path), "/LUMORA[1]/LuRegistryBranch[1]");
    LuString<LuWChar> name;
    ASSERT_TRUE(xml.GetAttribute(doc, path.GetBuffer(), u"NAME", &name));
    EXPECT_EQ(LuTestText(name), "R");
}

TEST_F(LuNodeXMLRoundTripTest, PlugInDataAndClipboardPayloads)
{
    // The ranks disagree with the order in which nodes are added. F (2) is added before I (1) and
    // stays first in the payload, while the children of F go from F2, Generator, I2 to I2 (1), F2
    // (2), Generator (3).
    host->FillNodeTypeOrderMap({{u"LuItem", 1}, {u"LuFloatVariable", 2}, {u"LuPlugInData", 3}});
    std::unique_ptr<LuClipboardNode> payload(new LuClipboardNode);
    payload->SetName(u"Clipboard");
    // One bare line feed and one CR LF: both are CR LF in the file, and both read back as a bare
    // line feed.
    payload->SetTextDataBlock(u"kept\nas\r\nit is");
    TestNode *first = Make(u"LuFloatVariable", u"F");
    TestNode *second = Make(u"LuItem", u"I");
    ASSERT_TRUE(payload->AddChild(first));
    ASSERT_TRUE(payload->AddChild(second));
    ASSERT_TRUE(first->AddChild(Make(u"LuFloatVariable", u"F2")));
    LuPlugInData *data = new LuPlugInData(u"Generator", kPlugInID);
    data->SetTextDataBlock(u"a=1\r\nb=2");
    ASSERT_TRUE(first->AddChild(data));
    ASSERT_TRUE(first->AddChild(Make(u"LuItem", u"I2")));

    std::string file = Body(Save(payload.get(), "clip.luw"));
    // The payload keeps its order; each copied subtree is sorted on its own.
    EXPECT_LT(file.find("NAME=\"F\""), file.find("NAME=\"I\""));
    EXPECT_LT(file.find("NAME=\"I2\""), file.find("NAME=\"F2\""));
    EXPECT_LT(file.find("NAME=\"F2\""), file.find("NAME=\"Generator\""));
    EXPECT_NE(file.find("<LuClipboardNode NAME=\"Clipboard\" API=\"\" XML_VERSION=\"Lumora 1.6\">"
                        "<LuTextDataBlock TYPE=\"TEXT\"><![CDATA[\r\nkept\r\nas\r\nit is]]>"),
              std::string::npos);
    // The identifier is written in lower case without braces. The tag has to end right after it,
    // so plug-in data carries no XML_VERSION attribute, unlike the clipboard node.
    EXPECT_NE(file.find("<LuPlugInData NAME=\"Generator\" API=\"\" "
                        "PLUGIN_GUID=\"a1b2c3d4-e5f6-0718-293a-4b5c6d7e8f90\">"),
              std::string::npos);

    LuClipboardNode loaded;
    ASSERT_TRUE(Load(dir.Path("clip.luw"), &loaded, false));
    // Line ends of a payload are not converted (the file's CR LF reads back as line feeds).
    EXPECT_EQ(LuTestText(loaded.GetTextDataBlock()), "kept\nas\nit is");
    ASSERT_EQ(loaded.GetNumChildren(), 2);
    LuNode *loadedFirst = *loaded.BeginChildren();
    ASSERT_EQ(loadedFirst->GetNumChildren(), 3);
    // The plug-in data was added second but saved last because of its rank 3, so it is now the
    // third child.
    LuNode::iterator it = loadedFirst->BeginChildren();
    ++it;
    ++it;
    auto *loadedData = dynamic_cast<LuPlugInData *>(*it);
    ASSERT_NE(loadedData, nullptr);
    LuGUID id;
    loadedData->GetPlugInID(id);
    EXPECT_EQ(id, kPlugInID);
    EXPECT_EQ(LuTestText(std::u16string(loadedData->GetTextDataBlock())), "a=1\r\nb=2");
    EXPECT_FALSE(loadedData->GetGeneratedFlag());
}

// Each row is wrapped in a small document without a document type and loaded without validation,
// so the verdict comes from the nodes' own reading. White space, comments and processing
// instructions between elements are passed over, but other text fails the load.
TEST_F(LuNodeXMLRoundTripTest, MalformedElementsFailTheLoad)
{
    const std::string head = "<?xml version=\"1.0\"?>\n<LUMORA>\n";
    struct Case
    {
        const char *name;
        std::string body;
        bool loads;
        const char *api; // of the root, when it loads
        // Like api, this is compared only when the row loads.
        int children;
    } cases[] = {
        {"plain", "<LuRegistryBranch NAME=\"R\" API=\"D3D\"/>", true, "D3D", 0},
        {"API None reads as empty", "<LuRegistryBranch NAME=\"R\" API=\"None\"/>", true, "", 0},
        {"no API keeps the constructor's", "<LuRegistryBranch NAME=\"R\"/>", true, "", 0},
        {"missing NAME", "<LuRegistryBranch API=\"\"/>", false, "", 0},
        {"unknown element",
         "<LuRegistryBranch NAME=\"R\" API=\"\"><LuNoSuchNode NAME=\"x\" API=\"\"/>"
         "</LuRegistryBranch>",
         false, "", 0},
        {"child without NAME",
         "<LuRegistryBranch NAME=\"R\" API=\"\"><LuRegistryBranch API=\"\"/></LuRegistryBranch>",
         false, "", 0},
        {"comments and instructions are no children",
         "<LuRegistryBranch NAME=\"R\" API=\"\"><!-- note --><?app data?>\n"
         "  <LuRegistryBranch NAME=\"C\" API=\"\"/><!-- end --></LuRegistryBranch>",
         true, "", 1},
        {"stray text is no child",
         "<LuRegistryBranch NAME=\"R\" API=\"\">stray<LuRegistryBranch NAME=\"C\" API=\"\"/>"
         "</LuRegistryBranch>",
         false, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = dir.Write("case.luw", head + c.body + "\n</LUMORA>\n");
        // Each row gets a fresh node, so nothing from the row before can make it pass. After a
        // failed load only the verdict is checked, not what the node holds.
        LuRegistryBranch branch;
        EXPECT_EQ(Load(file, &branch, false), c.loads);
        if (c.loads) {
            EXPECT_EQ(LuTestText(branch.GetName()), "R");
            EXPECT_EQ(LuTestText(branch.GetAPI()), c.api);
            EXPECT_EQ(branch.GetNumChildren(), c.children);
        }
    }

    // Plug-in data needs its identifier; a malformed one is read as nothing.
    struct GuidCase
    {
        // Pasted into the tag as it stands, hence the leading blank. The empty string leaves the
        // attribute out.
        const char *attribute;
        bool loads;
        LuGUID expected;
    } guidCases[] = {
        {"", false, LuGUID()},
        {" PLUGIN_GUID=\"A1B2C3D4-E5F6-0718-293A-4B5C6D7E8F90\"", true, kPlugInID},
        {" PLUGIN_GUID=\"{a1b2c3d4-e5f6-0718-293a-4b5c6d7e8f90}\"", true, kPlugInID},
        {" PLUGIN_GUID=\"not a guid\"", true, LuGUID()},
    };
    for (const GuidCase &c : guidCases) {
        SCOPED_TRACE(c.attribute);
        std::string file = dir.Write("guid.luw", head + "<LuPlugInData NAME=\"R\" API=\"\"" +
                                                     c.attribute + "/>\n</LUMORA>\n");
        LuPlugInData data;
        EXPECT_EQ(Load(file, &data, false), c.loads);
        LuGUID id;
        data.GetPlugInID(id);
        // Compared for the failed row too, where the default value is expected. Upper case letters
        // and braces around the identifier must give the same value as the plain lower case form.
        EXPECT_EQ(id, c.expected);
    }
}

TEST_F(LuNodeXMLRoundTripTest, ANodeThatCannotBeWrittenFailsTheSave)
{
    // Without the failure reaching the caller, the saved file would silently lack the node's
    // data and its whole subtree.
    std::unique_ptr<LuRegistryBranch> root(Branch(u"R"));
    ASSERT_TRUE(root->AddChild(Branch(u"A")));
    UnwritableNode *bad = new UnwritableNode;
    ASSERT_TRUE(root->AddChild(bad));
    // Gives the failing node a subtree that would be lost along with it.
    ASSERT_TRUE(bad->AddChild(Branch(u"Below")));
    LuXMLDocHandle doc = xml.CreateDocument();
    ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", U16(kHeader).c_str()));
    EXPECT_FALSE(root->SaveXMLNode(doc, u"/LUMORA"));

    // The clipboard node is tested apart from the registry branch, since it prepares its children
    // for saving in its own way. The failing node is a direct child here.
    std::unique_ptr<LuClipboardNode> payload(new LuClipboardNode);
    ASSERT_TRUE(payload->AddChild(new UnwritableNode));
    LuXMLDocHandle clip = xml.CreateDocument();
    ASSERT_TRUE(xml.InitDocument(clip, u"LUMORA", U16(kHeader).c_str()));
    EXPECT_FALSE(payload->SaveXMLNode(clip, u"/LUMORA"));
}
