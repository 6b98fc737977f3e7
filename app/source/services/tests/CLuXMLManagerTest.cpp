/*
 * Exercises the XML document manager from outside, through integer document handles, UTF-16 XPath
 * strings and real files in a temporary folder. A typical test builds or loads a tree, saves it,
 * then checks the raw bytes on disk or loads them into a second document and queries that one.
 * Error boxes go to a scripted UI service kept in the fixture, so the tests can count them and
 * compare their text. Documents must be created before use, and the validation setting is applied
 * per document ahead of a load. Paths the manager returns are positional, such as /ROOT[1]/A[2],
 * and can be passed straight back in.
 */
#include "CLuXMLManager.h"

#include "LuPath.h"
#include "LuScriptedUiServices.h"
#include "LuTestFiles.h"
#include "LuTestHost.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string U8(const std::u16string &text)
{
    return LuUtf16ToUtf8(text);
}

// Together with the overload above, this brings both UTF-16 string types to UTF-8, so expectations
// can be written as plain narrow literals.
std::string U8(const LuString<LuWChar> &text)
{
    return LuUtf16ToUtf8(text.GetBuffer());
}

std::u16string U16(const std::string &text)
{
    return LuUtf8ToUtf16(text);
}

// Binary mode keeps line feeds and CR LF pairs exactly as given, which the line-end tests depend
// on. The ASSERT leaves just this helper: a file that cannot be opened is recorded as a failure,
// but the calling test carries on.
void WriteFile(const std::string &path, const std::string &bytes)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Joined to the macro by literal concatenation, so LU_TEST_DATA_DIR has to expand to a string
// literal.
const char *kHeader = LU_TEST_DATA_DIR "/LuDTDHeader.luw";

// The DTD head of a hand-written test file: the real header's declarations.
std::string HeaderDoctype()
{
    std::string header = ReadFile(kHeader);
    size_t begin = header.find("<!DOCTYPE");
    size_t end = header.find("]>", begin);
    // The +2 takes in the two characters of "]>" itself. With "<!DOCTYPE" at 10 and "]>" at 50 the
    // length is 42, covering characters 10 to 51. The cut is made at the first "]>" after the
    // start, so the header's declarations must not contain that pair earlier.
    return header.substr(begin, end + 2 - begin);
}

} // namespace

// GoogleTest builds a new fixture for each test, so tests share neither documents nor files nor
// recorded message boxes.
class CLuXMLManagerTest : public ::testing::Test
{
protected:
    // The UI service is installed before the first document exists, so a box raised by any later
    // call is recorded. A failed ASSERT here makes GoogleTest skip the test body, while TearDown
    // still runs.
    void SetUp() override
    {
        LuSetUiServices(&ui);
        // mkdtemp writes the generated name over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/luxmltestXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        doc = xml.CreateDocument();
        ASSERT_NE(doc, 0);
    }
    // Documents go first, while the UI service is still installed. The global pointer to ui is
    // then cleared, because ui is a fixture member and is destroyed right after this.
    void TearDown() override
    {
        xml.ReleaseAllDocuments();
        LuSetUiServices(nullptr);
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    std::string File(const char *name) const { return dir + "/" + name; }

    // The marker separates an absent attribute from one that is present but empty, which comes
    // back as "".
    std::string Attribute(const char16_t *path, const char16_t *name)
    {
        LuString<LuWChar> value;
        if (!xml.GetAttribute(doc, path, name, &value))
            return "<missing>";
        return U8(value);
    }

    // The index counts all children from zero, whatever their kind, while the numbers inside a
    // path count same-named siblings from one.
    std::string ChildPath(const char16_t *path, int index)
    {
        LuString<LuWChar> out;
        if (!xml.GetChildPath(doc, path, index, &out))
            return "<none>";
        return U8(out);
    }

    // Adds an element and returns its path.
    std::u16string Add(const std::u16string &parent, const char16_t *name)
    {
        // EXPECT is used because GoogleTest's ASSERT macros cannot be used in a function that
        // returns a value.
        LuString<LuWChar> path;
        EXPECT_TRUE(xml.AddElement(doc, parent.c_str(), name, &path));
        return path.GetBuffer();
    }

    // Validation is set on each call, so a test can switch between modes on the same document. The
    // setting stays on doc afterwards and also governs a later direct LoadFile.
    bool Load(const std::string &name, const std::string &content, bool validate)
    {
        WriteFile(File(name.c_str()), content);
        xml.SetValidateOnParse(doc, validate);
        return xml.LoadFile(doc, U16(File(name.c_str())).c_str());
    }

    // Members are destroyed in reverse order, so ui goes before xml. TearDown has by then released
    // the documents and detached ui.
    CLuXMLManager xml;
    LuScriptedUiServices ui;
    LuXMLDocHandle doc = 0;
    std::string dir;
};

TEST_F(CLuXMLManagerTest, SavedFileHasTheHeaderIndentationAndCrLf)
{
    ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", U16(kHeader).c_str()));
    EXPECT_TRUE(ui.GetMessageBoxes().empty());
    // What node saving writes for a settings branch with one entry.
    EXPECT_TRUE(xml.AddTextNode(doc, u"/LUMORA", u"\n "));
    // The parent is given without a number, yet the returned path carries [1] on each step.
    std::u16string branch = Add(u"/LUMORA", u"LuRegistryBranch");
    EXPECT_EQ(U8(branch), "/LUMORA[1]/LuRegistryBranch[1]");
    EXPECT_TRUE(xml.AddAttribute(doc, branch.c_str(), u"NAME", u"LU_REGISTRY"));
    EXPECT_TRUE(xml.AddAttribute(doc, branch.c_str(), u"API", u""));
    EXPECT_TRUE(xml.AddAttribute(doc, branch.c_str(), u"XML_VERSION", u"Lumora 1.6"));
    // No text node is added before the block, so the expected output has it directly after the
    // branch's start tag. The line breaks and indentation in the body come from the text nodes,
    // not from the serialiser.
    EXPECT_TRUE(xml.AddTextBlock(doc, branch.c_str(), u"LuTextDataBlock", u"\nline 1\nline 2"));
    EXPECT_TRUE(xml.AddTextNode(doc, branch.c_str(), u"\n  "));
    std::u16string entry = Add(branch, u"LuRegistryBranch");
    EXPECT_EQ(U8(entry), "/LUMORA[1]/LuRegistryBranch[1]/LuRegistryBranch[1]");
    EXPECT_TRUE(xml.AddAttribute(doc, entry.c_str(), u"NAME", u"LU_LOCAL"));
    EXPECT_TRUE(xml.AddAttribute(doc, entry.c_str(), u"API", u"<\"&'>"));
    EXPECT_TRUE(xml.AddAttribute(doc, entry.c_str(), u"XML_VERSION", u"Lumora 1.6"));
    EXPECT_TRUE(xml.AddTextNode(doc, branch.c_str(), u"\n "));
    EXPECT_TRUE(xml.AddTextNode(doc, u"/LUMORA", u"\n"));
    ASSERT_TRUE(xml.SaveFile(doc, U16(File("a.luw")).c_str()));

    std::string saved = ReadFile(File("a.luw"));
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                             "<!DOCTYPE LUMORA [\r\n";
    EXPECT_EQ(saved.compare(0, head.size(), head), 0) << saved.substr(0, 200);
    // The declarations are written as the header file holds them.
    const std::string doctype = HeaderDoctype();
    // The subtraction leaves the length of the XML declaration line: 77 characters of head less
    // the 20 of "<!DOCTYPE LUMORA [" with its CR LF gives offset 57. The declarations are searched
    // for byte for byte, and the loop below allows no lone line feed, so the header data file
    // itself must use CR LF.
    EXPECT_EQ(saved.find(doctype), head.size() - std::string("<!DOCTYPE LUMORA [\r\n").size());
    // In the API attribute <, ", & and > are escaped, but the apostrophe stays as it is because
    // the value is delimited by double quotes. Line feeds inside the CDATA section are widened to
    // CR LF as well.
    const std::string body =
        "]>\r\n"
        "<LUMORA>\r\n"
        " <LuRegistryBranch NAME=\"LU_REGISTRY\" API=\"\" XML_VERSION=\"Lumora 1.6\">"
        "<LuTextDataBlock TYPE=\"TEXT\"><![CDATA[\r\nline 1\r\nline 2]]></LuTextDataBlock>\r\n"
        "  <LuRegistryBranch NAME=\"LU_LOCAL\" API=\"&lt;&quot;&amp;'&gt;\" "
        "XML_VERSION=\"Lumora 1.6\"/>\r\n"
        " </LuRegistryBranch>\r\n"
        "</LUMORA>\r\n";
    // Without this check a file shorter than body would make the unsigned subtraction below wrap
    // round, and substr would throw instead of reporting a plain failure.
    ASSERT_GE(saved.size(), body.size());
    EXPECT_EQ(saved.substr(saved.size() - body.size()), body);
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i] == '\n') {
            ASSERT_TRUE(i > 0 && saved[i - 1] == '\r') << "lone line feed at " << i;
        }
    }

    // The file validates against its own header, and comes back without the indentation.
    LuXMLDocHandle again = xml.CreateDocument();
    // SetValidateOnParse is not called for this document, so the load runs with the setting a new
    // document starts with.
    ASSERT_TRUE(xml.LoadFile(again, U16(File("a.luw")).c_str()));
    EXPECT_TRUE(ui.GetMessageBoxes().empty());
    // LUMORA had three children when it was saved: a text node, the branch and another text node.
    // Loading drops the two blank ones.
    EXPECT_EQ(xml.GetNumChildren(again, u"/LUMORA"), 1);
    // Four children were written here: the text block, two runs of indentation and the nested
    // branch. The two elements remain.
    EXPECT_EQ(xml.GetNumChildren(again, u"/LUMORA[1]/LuRegistryBranch[1]"), 2);
    LuString<LuWChar> text;
    EXPECT_TRUE(xml.GetText(again, u"/LUMORA/LuRegistryBranch/LuTextDataBlock[1]", &text));
    // The file holds CR LF inside the CDATA section. XML line-end handling turns each pair back
    // into one line feed, so the text equals what was added and not what is on disk.
    EXPECT_EQ(U8(text), "\nline 1\nline 2");
    LuString<LuWChar> api;
    EXPECT_TRUE(xml.GetAttribute(again, u"/LUMORA[1]/LuRegistryBranch[1]/LuRegistryBranch[1]",
                                 u"API", &api));
    EXPECT_EQ(U8(api), "<\"&'>");
    // Saving what was loaded keeps the file's own declarations too.
    ASSERT_TRUE(xml.SaveFile(again, U16(File("b.luw")).c_str()));
    // The offset in the first file was already pinned to a real position above, so two failed
    // searches cannot count as a match unnoticed.
    EXPECT_EQ(ReadFile(File("b.luw")).find(doctype), saved.find(doctype));
    EXPECT_TRUE(xml.ReleaseDocument(again));
}

// An unreadable header is not fatal: InitDocument still returns true and leaves a root element
// with no document type. Several later tests rely on this by passing a file that does not exist
// when they want a bare root.
TEST_F(CLuXMLManagerTest, MissingHeaderGivesOneBoxAndABareRoot)
{
    std::string missing = File("nothing.luw");
    ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", U16(missing).c_str()));
    auto boxes = ui.GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(U8(boxes[0].caption), "Lumora");
    EXPECT_EQ(boxes[0].flags & LU_MB_ICONMASK, LU_MB_ICONERROR);
    // rfind with position 0 can match only at the very start, so this is a prefix test. What
    // follows "Error Code: " is left open.
    EXPECT_EQ(
        U8(boxes[0].text).rfind("XML Parse Error:\n\nFile: " + missing + "\n\nError Code: ", 0), 0u)
        << U8(boxes[0].text);
    LuString<LuWChar> name;
    EXPECT_TRUE(xml.GetNodeName(doc, u"/*", &name));
    EXPECT_EQ(U8(name), "LUMORA");
    EXPECT_EQ(xml.GetNumChildren(doc, u"/LUMORA"), 0);
    ASSERT_TRUE(xml.SaveFile(doc, U16(File("bare.luw")).c_str()));
    // Without the header's declarations there is also no standalone attribute in the XML
    // declaration.
    EXPECT_EQ(ReadFile(File("bare.luw")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<LUMORA/>\r\n");

    // Validation was left off: an invalid file now loads silently.
    ui.ClearCalls();
    EXPECT_TRUE(Load("v.luw", HeaderDoctype() + "<LUMORA><Unknown/></LUMORA>", false));
    EXPECT_TRUE(ui.GetMessageBoxes().empty());
}

TEST_F(CLuXMLManagerTest, PositionalPathsAndChildren)
{
    // The file does not exist, so this yields a bare ROOT and one message box, which this test
    // does not look at.
    ASSERT_TRUE(xml.InitDocument(doc, u"ROOT", U16(File("none")).c_str()));
    // The calls build ROOT with the children A, B, A in that order, and the second A with C, a
    // text node and a CDATA section. The second A is therefore child index 2 but path step A[2],
    // and B is B[1] although it is the second child.
    std::u16string a1 = Add(u"/ROOT", u"A");
    std::u16string b1 = Add(u"/ROOT", u"B");
    std::u16string a2 = Add(u"/ROOT[1]", u"A");
    std::u16string c1 = Add(a2, u"C");
    EXPECT_TRUE(xml.AddTextNode(doc, a2.c_str(), u"x"));
    EXPECT_TRUE(xml.AddCDATASection(doc, a2.c_str()));

    // The calls in got run while the table is being initialised, so it reflects the tree as it
    // stands here, and the loop below merely compares strings.
    struct Case
    {
        std::string got;
        const char *expected;
    } cases[] = {
        {U8(a1), "/ROOT[1]/A[1]"},
        {U8(b1), "/ROOT[1]/B[1]"},
        {U8(a2), "/ROOT[1]/A[2]"},
        {U8(c1), "/ROOT[1]/A[2]/C[1]"},
        {ChildPath(u"/ROOT", 2), "/ROOT[1]/A[2]"},
        {ChildPath(u"/ROOT[1]/A[2]", 0), "/ROOT[1]/A[2]/C[1]"},
        // Text and CDATA children give their parent's own path.
        {ChildPath(u"/ROOT[1]/A[2]", 1), "/ROOT[1]/A[2]"},
        {ChildPath(u"/ROOT/A[2]", 2), "/ROOT[1]/A[2]"},
        {ChildPath(u"/ROOT[1]/A[2]", 3), "<none>"},
        {ChildPath(u"/ROOT[1]/A[2]", -1), "<none>"},
        {ChildPath(u"/ROOT[1]/A[3]", 0), "<none>"},
        // Any XPath selects; the result is positional.
        {ChildPath(u"//C/..", 0), "/ROOT[1]/A[2]/C[1]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.got, c.expected);
    }
    EXPECT_EQ(xml.GetNumChildren(doc, a2.c_str()), 3);
    EXPECT_EQ(xml.GetNumChildren(doc, u"/ROOT"), 3);
    // A path that matches nothing also counts as zero, so this result alone does not tell a
    // missing element from an empty one.
    EXPECT_EQ(xml.GetNumChildren(doc, u"/ROOT[1]/Missing[1]"), 0);
    LuString<LuWChar> name;
    EXPECT_TRUE(xml.GetNodeName(doc, u"/ROOT[1]/A[2]/text()", &name));
    EXPECT_EQ(U8(name), "#text");
    // XPath positions start at one, so node()[3] is the child that GetChildPath knows as index 2.
    EXPECT_TRUE(xml.GetNodeName(doc, u"/ROOT[1]/A[2]/node()[3]", &name));
    EXPECT_EQ(U8(name), "#cdata-section");
    EXPECT_FALSE(xml.GetNodeName(doc, u"/ROOT[1]/A[9]", &name));
    // An expression that does not parse gives false, just like a path without a match.
    EXPECT_FALSE(xml.GetNodeName(doc, u"/ROOT[[", &name));
    // Names that are no XML names are refused.
    EXPECT_FALSE(xml.AddElement(doc, u"/ROOT", u"1A", nullptr));
    EXPECT_FALSE(xml.AddElement(doc, u"/ROOT", u"", nullptr));
    // The name is valid here; the call fails because the parent path selects nothing.
    EXPECT_FALSE(xml.AddElement(doc, u"/ROOT[1]/Nowhere[1]", u"A", nullptr));
    EXPECT_FALSE(xml.AddAttribute(doc, u"/ROOT[1]/A[1]", u"a b", u"v"));
    // The path does select a node, but it is a text node, which cannot take children.
    EXPECT_FALSE(xml.AddTextNode(doc, u"/ROOT[1]/A[2]/text()", u"y"));
}

// Positional paths shift when an earlier sibling of the same name goes away, so a path string held
// across a removal may select another element or none. Appending at the end leaves the earlier
// numbers as they are.
TEST_F(CLuXMLManagerTest, RemovingRenumbersTheSameNamedSiblingsOnly)
{
    ASSERT_TRUE(xml.InitDocument(doc, u"ROOT", U16(File("none")).c_str()));
    // ROOT ends up with A, B, A, B, A, B. Each pair carries its creation number in N, which
    // identifies an element even after its path has changed, and each A also holds a C.
    for (const char16_t *name : {u"1", u"2", u"3"}) {
        std::u16string path = Add(u"/ROOT", u"A");
        EXPECT_TRUE(xml.AddAttribute(doc, path.c_str(), u"N", name));
        std::u16string b = Add(u"/ROOT", u"B");
        EXPECT_TRUE(xml.AddAttribute(doc, b.c_str(), u"N", name));
        Add(path, u"C");
    }
    // Resolve the deep paths first, so that what is cached must be forgotten.
    EXPECT_EQ(ChildPath(u"/ROOT[1]/A[3]", 0), "/ROOT[1]/A[3]/C[1]");
    EXPECT_EQ(Attribute(u"/ROOT[1]/B[3]", u"N"), "3");
    // The children left are B1, A2, B2, A3, B3 by their N values. The old A[2] is now A[1] and the
    // old A[3] is now A[2], while the B paths stay as they were.
    EXPECT_TRUE(xml.RemoveNode(doc, u"/ROOT[1]/A[1]"));
    EXPECT_EQ(Attribute(u"/ROOT[1]/A[1]", u"N"), "2");
    EXPECT_EQ(Attribute(u"/ROOT[1]/A[2]", u"N"), "3");
    EXPECT_EQ(Attribute(u"/ROOT[1]/A[3]", u"N"), "<missing>");
    EXPECT_EQ(Attribute(u"/ROOT[1]/B[3]", u"N"), "3");
    EXPECT_EQ(ChildPath(u"/ROOT", 0), "/ROOT[1]/B[1]");
    EXPECT_EQ(ChildPath(u"/ROOT", 1), "/ROOT[1]/A[1]");
    // Index 3 is the A whose N is 3, now the second A among the children.
    EXPECT_EQ(ChildPath(u"/ROOT", 3), "/ROOT[1]/A[2]");
    EXPECT_EQ(ChildPath(u"/ROOT[1]/A[2]", 0), "/ROOT[1]/A[2]/C[1]");
    EXPECT_TRUE(xml.RemoveElement(doc, u"/ROOT[1]/A[2]/C[1]"));
    EXPECT_EQ(xml.GetNumChildren(doc, u"/ROOT[1]/A[2]"), 0);
    // The path was valid until the line above removed the element, so a second removal finds
    // nothing and returns false.
    EXPECT_FALSE(xml.RemoveNode(doc, u"/ROOT[1]/A[2]/C[1]"));
    // The document node itself can be selected but not removed.
    EXPECT_FALSE(xml.RemoveNode(doc, u"/"));
    // Appending keeps earlier paths.
    EXPECT_EQ(U8(Add(u"/ROOT", u"A")), "/ROOT[1]/A[3]");
    // The newly appended element took the free number 3, and the element with N equal to 3 kept
    // the path it received through the renumbering.
    EXPECT_EQ(Attribute(u"/ROOT[1]/A[2]", u"N"), "3");
}

// AddAttribute creates an attribute or overwrites it, while SetAttribute changes one that already
// exists and refuses otherwise. Callers that cannot be sure of the attribute need the first.
TEST_F(CLuXMLManagerTest, Attributes)
{
    ASSERT_TRUE(xml.InitDocument(doc, u"ROOT", U16(File("none")).c_str()));
    std::u16string e = Add(u"/ROOT", u"E");
    EXPECT_TRUE(xml.AddAttribute(doc, e.c_str(), u"EMPTY", u""));
    EXPECT_TRUE(xml.AddAttribute(doc, e.c_str(), u"NAME", u"first"));
    // The second call with the same name replaces the value. The last character lies outside the
    // 16-bit range, so it is a surrogate pair in UTF-16 and four bytes in the UTF-8 compared
    // below.
    EXPECT_TRUE(xml.AddAttribute(doc, e.c_str(), u"NAME", u"second \u00e9\U0001F600"));
    EXPECT_EQ(Attribute(e.c_str(), u"EMPTY"), "");
    EXPECT_EQ(Attribute(e.c_str(), u"NAME"), "second \xc3\xa9\xf0\x9f\x98\x80");
    LuString<LuWChar> untouched(u"keep");
    // On failure the output string is left alone, so a caller can preset a default before asking.
    EXPECT_FALSE(xml.GetAttribute(doc, e.c_str(), u"MISSING", &untouched));
    EXPECT_EQ(U8(untouched), "keep");

    EXPECT_FALSE(xml.SetAttribute(doc, e.c_str(), u"NEW", u"v"));
    EXPECT_TRUE(xml.SetAttribute(doc, e.c_str(), u"EMPTY", u"now set"));
    EXPECT_EQ(Attribute(e.c_str(), u"EMPTY"), "now set");
    EXPECT_TRUE(xml.RemoveAttribute(doc, e.c_str(), u"EMPTY"));
    EXPECT_FALSE(xml.RemoveAttribute(doc, e.c_str(), u"EMPTY"));
    EXPECT_EQ(Attribute(e.c_str(), u"EMPTY"), "<missing>");
    // Searches with predicates, as the workspace reader uses them.
    EXPECT_EQ(Attribute(u"//*[@NAME = \"second \u00e9\U0001F600\"]", u"NAME"),
              "second \xc3\xa9\xf0\x9f\x98\x80");
    EXPECT_EQ(Attribute(u"/ROOT/E[@NAME = \"other\"]", u"NAME"), "<missing>");
    EXPECT_FALSE(xml.AddAttribute(doc, u"/ROOT[1]/F[1]", u"NAME", u"x"));
}

TEST_F(CLuXMLManagerTest, AttributeNamesAndDeclaredIds)
{
    // A DTD that declares an ID attribute: ids set through the manager are found by id().
    ASSERT_TRUE(Load("ids.xml",
                     "<?xml version=\"1.0\"?>\n<!DOCTYPE ROOT [\n<!ELEMENT ROOT (E*)>\n"
                     "<!ELEMENT E EMPTY>\n<!ATTLIST E KEY ID #IMPLIED NAME CDATA #IMPLIED>\n]>\n"
                     "<ROOT><E KEY=\"loaded\"/></ROOT>\n",
                     true));
    // The loaded E is already there, so the added one becomes E[2].
    std::u16string e = Add(u"/ROOT", u"E");
    EXPECT_EQ(U8(e), "/ROOT[1]/E[2]");
    struct Case
    {
        const char16_t *name;
        bool valid;
    };
    // U+00B7 may appear inside an XML name but not begin one, and U+00D7 is excluded from name
    // characters altogether although the letters around it are allowed. Being declared is not
    // required: _a-b.c9 is accepted although the DTD lists just KEY and NAME.
    const Case cases[] = {{u"NAME", true},     {u"_a-b.c9", true}, {u"\u00e9t\u00e9", true},
                          {u"a\u00b7b", true}, {u"1A", false},     {u"-x", false},
                          {u"a b", false},     {u"", false},       {u"a\"b", false},
                          {u"\u00d7x", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(U8(std::u16string(c.name)));
        // The cases work on the same element, so accepted attributes pile up on it. NAME keeps the
        // value "v", which the last check of this test reads.
        EXPECT_EQ(xml.AddAttribute(doc, e.c_str(), c.name, u"v"), c.valid);
        EXPECT_EQ(Attribute(e.c_str(), c.name), c.valid ? "v" : "<missing>");
    }
    // KEY is declared as an ID, so setting it must also enter the element in the document's id
    // lookup. Without that, id('added') would find nothing, although the attribute itself is
    // there.
    EXPECT_TRUE(xml.AddAttribute(doc, e.c_str(), u"KEY", u"added"));
    LuString<LuWChar> name;
    ASSERT_TRUE(xml.GetNodeName(doc, u"id('added')", &name));
    EXPECT_EQ(U8(name), "E");
    EXPECT_EQ(Attribute(u"id('loaded')", u"KEY"), "loaded");
    // The parent step leads to ROOT, which has no NAME, so the id lookup really yields an element
    // inside the tree.
    EXPECT_EQ(Attribute(u"id('added')/..", u"NAME"), "<missing>");
    EXPECT_EQ(Attribute(u"id('added')", u"NAME"), "v");
}

TEST_F(CLuXMLManagerTest, LongTextKeepsItsLineEndsAcrossWrites)
{
    // Far more text than one write of the serialiser, with line feeds, carriage returns and
    // CR LF pairs wherever the writes happen to be cut.
    std::string text;
    std::string expected;
    for (int i = 0; text.size() < 300000; ++i) {
        // The run lengths cycle with periods 37 and 11, so the combination repeats only after 407
        // pieces and the line ends fall at many different offsets. A piece with no x characters
        // starts with a line feed right behind the previous piece's carriage return, which forms
        // one more CR LF pair.
        std::string piece = std::string(static_cast<size_t>(i % 37), 'x') + "\n" +
                            std::string(static_cast<size_t>(i % 11), 'y') + "\r\n" + "z\r";
        text += piece;
    }
    // Mirrors what the save is expected to do: a line feed without a carriage return before it
    // gains one, existing pairs stay, and lone carriage returns are untouched. The piece for i =
    // 1, "x\ny\r\nz\r", becomes "x\r\ny\r\nz\r". The k == 0 test matters because the first piece
    // begins with a line feed.
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r'))
            expected += '\r';
        expected += text[k];
    }
    ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", U16(kHeader).c_str()));
    std::u16string branch = Add(u"/LUMORA", u"LuRegistryBranch");
    // CDATA content is written without escaping, so the saved bytes can be compared with expected
    // directly.
    ASSERT_TRUE(xml.AddTextBlock(doc, branch.c_str(), u"LuTextDataBlock", U16(text).c_str()));
    ASSERT_TRUE(xml.SaveFile(doc, U16(File("long.luw")).c_str()));
    std::string saved = ReadFile(File("long.luw"));
    size_t start = saved.find("<![CDATA[");
    ASSERT_NE(start, std::string::npos);
    // Skips the nine characters of "<![CDATA[" to reach the first character of the content.
    start += 9;
    // The bytes from start to the end of the file must be the content plus everything from the
    // last "]]>" on. This pins the content length, so surplus or lost characters show up even
    // before the text is compared.
    ASSERT_EQ(saved.size() - start, expected.size() + saved.size() - saved.rfind("]]>"));
    // Comparing to a bool keeps GoogleTest from printing two strings of more than 300,000
    // characters on a failure.
    EXPECT_TRUE(saved.compare(start, expected.size(), expected) == 0);
}

TEST_F(CLuXMLManagerTest, TextAndTextBlocks)
{
    ASSERT_TRUE(xml.InitDocument(doc, u"ROOT", U16(File("none")).c_str()));
    std::u16string e = Add(u"/ROOT", u"E");
    LuString<LuWChar> text;
    // SetText needs a text or CDATA child to write into. An element without one is refused, and
    // GetText fails on it too, so AddCDATASection has to come first.
    EXPECT_FALSE(xml.SetText(doc, e.c_str(), u"no child yet"));
    EXPECT_FALSE(xml.GetText(doc, e.c_str(), &text));
    EXPECT_TRUE(xml.AddCDATASection(doc, e.c_str()));
    EXPECT_TRUE(xml.GetText(doc, e.c_str(), &text));
    EXPECT_EQ(U8(text), "");
    // Code that contains the CDATA terminator is saved as several sections and read back whole.
    const char16_t *code = u"\na[b[0]]>1 && x < 2 ]]> ]]]]>\nend";
    // The string contains "]]>" three times, once in code that looks harmless (b[0]]>1) and once
    // right after further brackets.
    EXPECT_TRUE(xml.SetText(doc, e.c_str(), code));

    // Two text blocks of one name: each holds its own text.
    EXPECT_TRUE(xml.AddTextBlock(doc, u"/ROOT", u"Block", u"one"));
    EXPECT_TRUE(xml.AddTextBlock(doc, u"/ROOT", u"Block", u"two"));
    EXPECT_TRUE(xml.GetText(doc, u"/ROOT[1]/Block[2]", &text));
    EXPECT_EQ(U8(text), "two");
    EXPECT_EQ(Attribute(u"/ROOT[1]/Block[2]", u"TYPE"), "TEXT");

    ASSERT_TRUE(xml.SaveFile(doc, U16(File("t.luw")).c_str()));
    LuXMLDocHandle again = xml.CreateDocument();
    xml.SetValidateOnParse(again, false);
    ASSERT_TRUE(xml.LoadFile(again, U16(File("t.luw")).c_str()));
    // Each terminator is split between its brackets and the >: "]]" ends one section, "]]>" closes
    // it, and the next section opens with ">". No single section then contains the terminator.
    EXPECT_NE(ReadFile(File("t.luw")).find("]]]]><![CDATA[>"), std::string::npos);
    EXPECT_TRUE(xml.GetText(again, u"/ROOT[1]/E[1]", &text));
    // The separate sections of the file are joined again by GetText, so the split does not show to
    // callers.
    EXPECT_EQ(text.GetBuffer(), std::u16string(code));
    EXPECT_TRUE(xml.GetText(again, u"/ROOT[1]/Block[1]", &text));
    EXPECT_EQ(U8(text), "one");
    EXPECT_TRUE(xml.GetText(again, u"/ROOT[1]/Block[2]", &text));
    EXPECT_EQ(U8(text), "two");
}

TEST_F(CLuXMLManagerTest, TextJoinsEveryTextAndCDATAChild)
{
    ASSERT_TRUE(Load("m.luw", "<ROOT><E>abc<![CDATA[<def>]]>ghi<F/>jkl</E></ROOT>", false));
    // The five children are abc, the CDATA section, ghi, F and jkl. Neighbouring text and CDATA
    // stay separate nodes, and GetText skips F when it joins the rest.
    EXPECT_EQ(xml.GetNumChildren(doc, u"/ROOT/E"), 5);
    LuString<LuWChar> text;
    EXPECT_TRUE(xml.GetText(doc, u"/ROOT/E", &text));
    EXPECT_EQ(U8(text), "abc<def>ghijkl");
    // Setting the text leaves exactly the new text, and the element children alone.
    EXPECT_TRUE(xml.SetText(doc, u"/ROOT/E", u"short"));
    // The four text and CDATA pieces have collapsed into one, and F is the other child.
    EXPECT_EQ(xml.GetNumChildren(doc, u"/ROOT/E"), 2);
    EXPECT_TRUE(xml.GetText(doc, u"/ROOT[1]/E[1]", &text));
    EXPECT_EQ(U8(text), "short");
    // F is at index 1, so the new text sits in front of it, where the first piece was. The place
    // of the later pieces relative to F is not kept.
    EXPECT_EQ(ChildPath(u"/ROOT/E", 1), "/ROOT[1]/E[1]/F[1]");
}

TEST_F(CLuXMLManagerTest, LoadDropsWhitespaceCommentsAndInstructions)
{
    ASSERT_TRUE(
        Load("w.luw",
             "<?xml version=\"1.0\"?>\r\n<!-- before -->\r\n<ROOT>\r\n  <A>  <!-- c -->\r\n"
             "  <?pi x?>  <B/>\t</A>\r\n  <C> text </C>\r\n  <D><![CDATA[  ]]></D>\r\n</ROOT>\r\n",
             false));
    EXPECT_EQ(xml.GetNumChildren(doc, u"/ROOT"), 3);
    // In the file A also holds blank runs, a comment and a processing instruction, and just B is
    // kept. That lets child indexes be used without stepping over layout.
    EXPECT_EQ(xml.GetNumChildren(doc, u"/ROOT/A"), 1);
    EXPECT_EQ(ChildPath(u"/ROOT/A", 0), "/ROOT[1]/A[1]/B[1]");
    EXPECT_EQ(xml.GetNumChildren(doc, u"/ROOT/C"), 1);
    LuString<LuWChar> text;
    EXPECT_TRUE(xml.GetText(doc, u"/ROOT/C", &text));
    EXPECT_EQ(U8(text), " text ");
    // Whitespace inside CDATA is content.
    EXPECT_TRUE(xml.GetText(doc, u"/ROOT/D", &text));
    EXPECT_EQ(U8(text), "  ");
}

// Blank text is dropped while the file is parsed; the blanks of real text stay, however the
// parser hands them over (in pieces next to character references, comments and long runs), and
// an element declared EMPTY that holds blanks is still refused when validating.
TEST_F(CLuXMLManagerTest, LoadKeepsTheBlanksOfTextOnly)
{
    // A long run reaches the loader in more than one piece, so a decision made piece by piece
    // would drop part of the blanks in front of the z.
    const std::string spaces(1000, ' ');
    // M has mixed content, so blanks are legal in it and the validator has no objection to them. E
    // is declared EMPTY, where even a single blank is invalid.
    const std::string doctype = "<!DOCTYPE R [<!ELEMENT R (#PCDATA|E|M)*> <!ELEMENT E EMPTY> "
                                "<!ELEMENT M (#PCDATA|E)*>]>";
    // Blanks count as part of a text only within the same uninterrupted run. In "  <!-- c -->  y"
    // the comment ends the first run, which is dropped, while the second stays with the y. Blanks
    // written as character references are dropped too when nothing else is in the run, but a
    // carriage return beside real text survives.
    struct Case
    {
        const char *name;
        std::string content; // of /R/M
        int children;        // of /R/M after loading
        std::string text;    // of /R/M ("<none>": no text)
    } cases[] = {
        {"blanks only", "  \n\t ", 0, "<none>"},
        {"blank character references", " &#13; &#10;&#9; ", 0, "<none>"},
        {"text between references", " &#13;x&#10; ", 1, " \rx\n "},
        {"reference first", "&#32;x", 1, " x"},
        {"blanks around an element", "  <E/>\n  ", 1, "<none>"},
        {"blanks after text and an element", "x<E/>  ", 2, "x"},
        {"comment between blanks and text", "  <!-- c -->  y", 1, "  y"},
        {"long blank run before text", spaces + "z", 1, spaces + "z"},
        {"long blank run alone", spaces + "<E/>" + spaces, 1, "<none>"},
        {"CDATA after blanks", "  <![CDATA[ ]]>", 1, " "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (bool validate : {false, true}) {
            SCOPED_TRACE(validate ? "validating" : "not validating");
            ASSERT_TRUE(Load("b.luw", doctype + "<R><M>" + c.content + "</M></R>", validate));
            EXPECT_EQ(xml.GetNumChildren(doc, u"/R/M"), c.children);
            LuString<LuWChar> text;
            // A failed GetText is mapped to the same marker the table uses, so an element without
            // text is not confused with one whose text is empty.
            EXPECT_EQ(xml.GetText(doc, u"/R/M", &text) ? U8(text) : "<none>", c.text);
        }
    }
    // Blanks inside an element that may hold nothing: refused when validating, dropped when not.
    const std::string empty = doctype + "<R><E> </E></R>";
    // The blank has to reach the validator before it is dropped; otherwise this invalid file would
    // load without complaint.
    EXPECT_FALSE(Load("e.luw", empty, true));
    ui.ClearCalls();
    ASSERT_TRUE(Load("e.luw", empty, false));
    EXPECT_EQ(xml.GetNumChildren(doc, u"/R/E"), 0);
    // Both spellings of an empty element satisfy EMPTY, and the blanks in R around them do not
    // become children.
    EXPECT_TRUE(Load("e.luw", doctype + "<R>  <E/>\n<E></E>  </R>", true));
    EXPECT_EQ(xml.GetNumChildren(doc, u"/R"), 2);
}

TEST_F(CLuXMLManagerTest, ParseErrorsAreReportedOnlyWhenValidating)
{
    const std::string broken = "<?xml version=\"1.0\"?>\n<ROOT>\n  <A></B>\n</ROOT>\n";
    EXPECT_FALSE(Load("broken.luw", broken, false));
    EXPECT_TRUE(ui.GetMessageBoxes().empty());
    // A file that breaks off with an error leaves no partial tree behind, even though ROOT had
    // already been opened when the error was met.
    EXPECT_EQ(xml.GetNumChildren(doc, u"/ROOT"), 0);

    EXPECT_FALSE(Load("broken.luw", broken, true));
    auto boxes = ui.GetMessageBoxes();
    // Asserted and not merely expected, because boxes[0] is read below and would be out of range
    // on an empty list.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(U8(boxes[0].caption), "Lumora");
    EXPECT_EQ(boxes[0].flags & LU_MB_ICONMASK, LU_MB_ICONERROR);
    // libxml2's number and wording for a mismatched end tag.
    EXPECT_EQ(U8(boxes[0].text), "XML Parse Error:\n\nFile: " + File("broken.luw") +
                                     "\n\nError Code: 76\n\nReason: Opening and ending tag "
                                     "mismatch: A line 3 and B\nLine Number: 3\n\nLine Position: "
                                     "10\n\nSource Text:   <A></B>");

    // Loading a file that is not there.
    ui.ClearCalls();
    // Load is bypassed here since it would create the file first, so validation is set by hand.
    xml.SetValidateOnParse(doc, true);
    EXPECT_FALSE(xml.LoadFile(doc, U16(File("absent.luw")).c_str()));
    ASSERT_EQ(ui.GetMessageBoxes().size(), 1u);
    EXPECT_NE(U8(ui.GetMessageBoxes()[0].text).find("File: " + File("absent.luw")),
              std::string::npos);
}

TEST_F(CLuXMLManagerTest, ValidationFollowsTheHeaderDeclarations)
{
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + HeaderDoctype() + "\n";
    const std::string shader =
        "<LuHLSLShader NAME=\"s\" API=\"D3D\" PIXEL_SHADER=\"TRUE\" TARGET=\"ps_2_0\" "
        "ENTRY_POINT=\"main\"><LuShaderCode TYPE=\"TEXT\"><![CDATA[x]]></LuShaderCode>"
        "</LuHLSLShader>\n";
    // Builds a complete workspace file with the given number of shaders in its one LuPass. The
    // header's declarations accept two and refuse three, which makes the count the sole difference
    // between the first two cases.
    auto workspace = [&](int shaders) {
        std::string pass = "<LuPass NAME=\"p\" API=\"D3D\" PASS_INDEX=\"0\" ENABLED=\"TRUE\">\n";
        for (int i = 0; i < shaders; ++i)
            pass += shader;
        pass += "</LuPass>\n";
        return head +
               "<LUMORA>\n <LuEffectWorkspace NAME=\"w\" API=\"\" ACTIVE_EFFECT=\"\" "
               "VALIDATION_STRING=\"\" XML_VERSION=\"Lumora 1.6\">\n"
               "  <LuDirectXEffect NAME=\"e\" API=\"D3D\" ACTIVE_CAMERA=\"\">\n" +
               pass + "  </LuDirectXEffect>\n </LuEffectWorkspace>\n</LUMORA>\n";
    };
    struct Case
    {
        const char *name;
        std::string content;
        bool valid;
    } cases[] = {
        {"two shaders", workspace(2), true},
        {"three shaders", workspace(3), false},
        {"unknown element under the root", head + "<LUMORA><LuPass/></LUMORA>", false},
        {"missing required attribute",
         head + "<LUMORA><LuRegistryBranch NAME=\"x\" API=\"\"/></LUMORA>", false},
        {"flag outside TRUE and FALSE",
         head + "<LUMORA><LuEffectWorkspace NAME=\"w\" API=\"\" ACTIVE_EFFECT=\"\" "
                "VALIDATION_STRING=\"\" XML_VERSION=\"Lumora 1.6\"><LuBooleanVariable NAME=\"b\" "
                "API=\"\" ARTIST_EDITABLE=\"YES\" VARIABLE_SEMANTIC=\"\" VALUE=\"1\"/>"
                "</LuEffectWorkspace></LUMORA>",
         false},
        // Nothing to validate against: read as it is.
        {"no document type", "<LUMORA><Anything/></LUMORA>", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui.ClearCalls();
        EXPECT_EQ(Load("v.luw", c.content, true), c.valid);
        // A refused file gives exactly one box, however many rules it breaks.
        EXPECT_EQ(ui.GetMessageBoxes().size(), c.valid ? 0u : 1u);
        // Without validation every one of them is read.
        ui.ClearCalls();
        EXPECT_TRUE(Load("v.luw", c.content, false));
        EXPECT_TRUE(ui.GetMessageBoxes().empty());
    }
    ASSERT_TRUE(Load("v.luw", workspace(2), true));
    // Index 1 is the second shader even though line feeds stand between the shaders in the file,
    // because blank text does not take up child indexes.
    EXPECT_EQ(ChildPath(u"/LUMORA/LuEffectWorkspace/LuDirectXEffect/LuPass", 1),
              "/LUMORA[1]/LuEffectWorkspace[1]/LuDirectXEffect[1]/LuPass[1]/LuHLSLShader[2]");
}

TEST_F(CLuXMLManagerTest, NothingOutsideTheFileIsRead)
{
    // Both files really exist and are readable, so their absence from the results shows that they
    // were not fetched and not that the paths were wrong.
    WriteFile(File("secret.txt"), "SECRET");
    WriteFile(File("outer.dtd"), "<!ELEMENT ROOT ANY>");
    const std::string external = "<?xml version=\"1.0\"?>\n<!DOCTYPE ROOT [\n<!ENTITY s SYSTEM \"" +
                                 File("secret.txt") +
                                 "\">\n]>\n<ROOT><A>&s;</A><B X=\"&s;\"/></ROOT>\n";
    for (bool validate : {false, true}) {
        SCOPED_TRACE(validate);
        ui.ClearCalls();
        // Either outcome is accepted: the load may refuse the file or read it without the entity's
        // content. What counts is that the marker text appears neither in the element text nor in
        // the attribute.
        if (Load("x.luw", external, validate)) {
            LuString<LuWChar> text;
            if (xml.GetText(doc, u"/ROOT/A", &text)) {
                EXPECT_EQ(U8(text).find("SECRET"), std::string::npos);
            }
            EXPECT_EQ(Attribute(u"/ROOT/B", u"X").find("SECRET"), std::string::npos);
        }
        // The save has to succeed even if the load was refused, so a refused load must leave the
        // document in a usable state.
        ASSERT_TRUE(xml.SaveFile(doc, U16(File("x-out.luw")).c_str()));
        EXPECT_EQ(ReadFile(File("x-out.luw")).find("SECRET"), std::string::npos);
    }
    // An external DTD is not fetched, so a file that needs it does not validate.
    ui.ClearCalls();
    EXPECT_FALSE(Load("d.luw",
                      "<?xml version=\"1.0\"?>\n<!DOCTYPE ROOT SYSTEM \"" + File("outer.dtd") +
                          "\">\n<ROOT/>\n",
                      true));
    EXPECT_EQ(ui.GetMessageBoxes().size(), 1u);
    // Internal entities stay within their limits (no runaway expansion).
    std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE ROOT [\n<!ENTITY a0 \"xxxxxxxxxx\">\n";
    // Each level refers ten times to the one below it. a0 is 10 characters, a1 is 100, and a9
    // would expand to 10,000,000,000, asked for once in the attribute and once in the content.
    for (int i = 1; i < 10; ++i)
        bomb += "<!ENTITY a" + std::to_string(i) + " \"" + [&] {
            std::string r;
            for (int k = 0; k < 10; ++k)
                r += "&a" + std::to_string(i - 1) + ";";
            return r;
        }() + "\">\n";
    bomb += "]>\n<ROOT X=\"&a9;\">&a9;</ROOT>\n";
    // Validation is off, so the refusal must come from the parsing itself and not from a check
    // against the declarations.
    EXPECT_FALSE(Load("bomb.luw", bomb, false));
}

TEST_F(CLuXMLManagerTest, AFailedSaveKeepsTheOldFile)
{
    ASSERT_TRUE(xml.InitDocument(doc, u"ROOT", U16(File("none")).c_str()));
    WriteFile(File("old.luw"), "old content");
    // The target is a folder: the rename over it fails and nothing is left behind.
    ASSERT_EQ(mkdir(File("folder.luw").c_str(), 0755), 0);
    // A folder with something in it cannot be replaced by renaming a file over it, so the failure
    // comes at the very last step of the save.
    WriteFile(File("folder.luw") + "/inside", "x");
    EXPECT_FALSE(xml.SaveFile(doc, U16(File("folder.luw")).c_str()));
    EXPECT_EQ(ReadFile(File("folder.luw") + "/inside"), "x");
    // The save writes to the target's name plus ".saving" and renames that over the target once it
    // is complete. This checks that the temporary file is removed when the rename fails.
    EXPECT_FALSE(LuPathFileExists(U16(File("folder.luw.saving"))));
    // A folder that does not exist.
    EXPECT_FALSE(xml.SaveFile(doc, U16(File("no/such.luw")).c_str()));
    // A good save replaces the old file whole.
    ASSERT_TRUE(xml.SaveFile(doc, U16(File("old.luw")).c_str()));
    EXPECT_EQ(ReadFile(File("old.luw")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ROOT/>\r\n");
    EXPECT_FALSE(LuPathFileExists(U16(File("old.luw.saving"))));
}

// XML 1.0 cannot carry U+0001 to U+001F (but tab, LF and CR), U+FFFE, U+FFFF or a lone
// surrogate at all, not even as a character reference: a tree that holds one anywhere is not
// saved, the output window says which element holds what, and the old file stays.
TEST_F(CLuXMLManagerTest, CharactersXmlCannotCarryFailTheSave)
{
    LuTestHost host;
    // Selects which manager call puts the text into the tree, since the check at saving has to
    // cover attributes, text nodes and CDATA sections alike.
    enum Where { kAttribute, kSetAttribute, kTextNode, kTextBlock, kSetText };
    struct Case
    {
        Where where;
        std::u16string text;
        const char *expected; // the end of the output line
    };
    // The surrogates are appended as char16_t values because a universal character name in a
    // literal cannot denote one. Allowed characters beside the bad one, such as the tab after
    // U+000B or the CR LF before U+001B, must not be the ones reported.
    const Case cases[] = {
        {kAttribute, u"bad\u0001name", "U+0001 in its attribute NAME, which XML cannot store.\n"},
        {kAttribute, u"x\u001f", "U+001F in its attribute NAME, which XML cannot store.\n"},
        {kAttribute, u"\u000b\t", "U+000B in its attribute NAME, which XML cannot store.\n"},
        {kAttribute, u"end\uffff", "U+FFFF in its attribute NAME, which XML cannot store.\n"},
        {kSetAttribute, u"\u0002", "U+0002 in its attribute NAME, which XML cannot store.\n"},
        {kAttribute, std::u16string(u"a") + char16_t(0xD800) + u"b",
         "U+D800 in its attribute NAME, which XML cannot store.\n"},
        {kAttribute, std::u16string(u"a") + char16_t(0xDC00),
         "U+DC00 in its attribute NAME, which XML cannot store.\n"},
        {kTextNode, u"\n\u0008 ", "U+0008 in its text, which XML cannot store.\n"},
        {kTextBlock, u"code\ufffe", "U+FFFE in its CDATA section, which XML cannot store.\n"},
        {kSetText, u"line\r\n\u001b[0m", "U+001B in its CDATA section, which XML cannot store.\n"},
    };
    const std::string target = File("kept.luw");
    for (const Case &c : cases) {
        SCOPED_TRACE(U8(c.text));
        // Each case ends with a successful save over this file, so the old content has to be put
        // back before the next one.
        WriteFile(target, "old content");
        host.output.clear();
        LuXMLDocHandle d = xml.CreateDocument();
        ASSERT_TRUE(xml.InitDocument(d, u"LUMORA", U16(kHeader).c_str()));
        LuString<LuWChar> branch;
        ASSERT_TRUE(xml.AddElement(d, u"/LUMORA", u"LuRegistryBranch", &branch));
        // The outer branch has the same element name and an acceptable NAME. The message must
        // therefore give the path of the nested branch, not just of the first element with that
        // name.
        ASSERT_TRUE(xml.AddAttribute(d, branch.GetBuffer(), u"NAME", u"ok"));
        LuString<LuWChar> path;
        ASSERT_TRUE(xml.AddElement(d, branch.GetBuffer(), u"LuRegistryBranch", &path));
        std::u16string element = path.GetBuffer();
        switch (c.where) {
        case kAttribute:
            // The bad value is accepted here without complaint; the check is made when the
            // document is saved.
            ASSERT_TRUE(xml.AddAttribute(d, path.GetBuffer(), u"NAME", c.text.c_str()));
            break;
        case kSetAttribute:
            ASSERT_TRUE(xml.AddAttribute(d, path.GetBuffer(), u"NAME", u"ok"));
            ASSERT_TRUE(xml.SetAttribute(d, path.GetBuffer(), u"NAME", c.text.c_str()));
            break;
        case kTextNode:
            ASSERT_TRUE(xml.AddTextNode(d, path.GetBuffer(), c.text.c_str()));
            break;
        case kTextBlock:
            ASSERT_TRUE(xml.AddTextBlock(d, path.GetBuffer(), u"LuTextDataBlock", c.text.c_str()));
            // The text belongs to the block that AddTextBlock created beneath the element, so the
            // reported path is one step deeper than in the other cases.
            element += u"/LuTextDataBlock[1]";
            break;
        case kSetText:
            ASSERT_TRUE(xml.AddCDATASection(d, path.GetBuffer()));
            ASSERT_TRUE(xml.SetText(d, path.GetBuffer(), c.text.c_str()));
            break;
        }
        EXPECT_FALSE(xml.SaveFile(d, U16(target).c_str()));
        EXPECT_TRUE(ReadFile(target) == "old content");
        EXPECT_FALSE(LuPathFileExists(U16(target + ".saving")));
        // Compared as a whole, so the save may write exactly one line, with the target path, the
        // positional element path and the code point.
        EXPECT_EQ(U8(host.output), "Saving " + target + " failed: the element " + U8(element) +
                                       " holds the character " + c.expected);
        EXPECT_TRUE(ui.GetMessageBoxes().empty());

        // Once the text is replaced by what XML can carry, the same document saves.
        switch (c.where) {
        case kAttribute:
        case kSetAttribute:
            ASSERT_TRUE(xml.SetAttribute(d, path.GetBuffer(), u"NAME", u"fixed"));
            break;
        case kTextNode:
            // RemoveNode works on text nodes too, and the element then remains without children.
            ASSERT_TRUE(xml.RemoveNode(d, (element + u"/text()").c_str()));
            break;
        case kTextBlock:
        case kSetText:
            // element is the path of the block for kTextBlock and of the branch for kSetText; in
            // both cases it is the direct parent of the CDATA section that SetText replaces.
            ASSERT_TRUE(xml.SetText(d, element.c_str(), u"fixed"));
            break;
        }
        EXPECT_TRUE(xml.SaveFile(d, U16(target).c_str()));
        EXPECT_TRUE(ReadFile(target) != "old content");
        EXPECT_TRUE(xml.ReleaseDocument(d));
    }

    // Names never hold such characters: they are refused when added.
    EXPECT_FALSE(xml.AddElement(doc, u"/", u"A\u0001", nullptr));
    // Both refused names are tried while the document has no root. Afterwards a second root would
    // be refused anyway, and the result would say nothing about the name.
    EXPECT_FALSE(
        xml.AddElement(doc, u"/", (std::u16string(u"A") + char16_t(0xD800)).c_str(), nullptr));
    ASSERT_TRUE(xml.AddElement(doc, u"/", u"ROOT", nullptr));
    EXPECT_FALSE(xml.AddAttribute(doc, u"/ROOT", u"N\u001f", u"v"));
    EXPECT_FALSE(xml.AddAttribute(doc, u"/ROOT", u"N\uffff", u"v"));
}

// Tab, line feed and carriage return are written as character references in attributes, so
// that attribute normalisation on reading does not turn them into spaces; text keeps them as
// well. Everything comes back as it was set.
TEST_F(CLuXMLManagerTest, TabsAndLineEndsComeBackFromAttributesAndText)
{
    const std::u16string values[] = {
        u"\t",
        u"\n",
        u"\r",
        u"\r\n",
        u"a\tb\nc\rd\r\ne",
        u"  two  spaces ",
        u"\n\n\r\r\t\t",
        u"tab\tat\tend\t",
        u"x\n\ry",
    };
    // Without a document type, and with the header's (written through its own path).
    for (bool withHeader : {false, true}) {
        SCOPED_TRACE(withHeader ? "header" : "bare");
        LuXMLDocHandle d = xml.CreateDocument();
        // The second path does not exist, so that pass works on a bare root without declarations
        // and raises the one message box counted at the end.
        ASSERT_TRUE(
            xml.InitDocument(d, u"LUMORA", U16(withHeader ? kHeader : File("none")).c_str()));
        std::vector<std::u16string> elements;
        for (const std::u16string &value : values) {
            LuString<LuWChar> e;
            ASSERT_TRUE(xml.AddElement(d, u"/LUMORA", u"LuRegistryBranch", &e));
            ASSERT_TRUE(xml.AddAttribute(d, e.GetBuffer(), u"NAME", value.c_str()));
            // Text that is not only whitespace survives loading.
            ASSERT_TRUE(xml.AddTextNode(d, e.GetBuffer(), (u"[" + value + u"]").c_str()));
            elements.push_back(e.GetBuffer());
        }
        ASSERT_TRUE(xml.SaveFile(d, U16(File("ends.luw")).c_str()));
        std::string saved = ReadFile(File("ends.luw"));
        // The fifth value seen in the raw file: tab, line feed and carriage return each become a
        // decimal reference, and the CR LF pair becomes two. The line-end widening applied to text
        // must not add a further carriage return here.
        EXPECT_NE(saved.find("NAME=\"a&#9;b&#10;c&#13;d&#13;&#10;e\""), std::string::npos);

        LuXMLDocHandle again = xml.CreateDocument();
        // The elements have just a NAME, and the header's declarations require more attributes of
        // LuRegistryBranch, so a validating load would refuse the file in the header pass.
        xml.SetValidateOnParse(again, false);
        ASSERT_TRUE(xml.LoadFile(again, U16(File("ends.luw")).c_str()));
        for (size_t i = 0; i < elements.size(); ++i) {
            SCOPED_TRACE(i);
            LuString<LuWChar> value;
            // The paths come from the first document. They fit the loaded one because saving and
            // loading keep the order of the siblings.
            ASSERT_TRUE(xml.GetAttribute(again, elements[i].c_str(), u"NAME", &value));
            EXPECT_EQ(value.GetBuffer(), values[i]);
            ASSERT_TRUE(xml.GetText(again, elements[i].c_str(), &value));
            // A raw carriage return in text would be read back as a line feed, and a raw CR LF as
            // one line feed. That "\r" and "\r\n" return unchanged shows that they did not travel
            // raw.
            EXPECT_EQ(value.GetBuffer(), u"[" + values[i] + u"]");
        }
        EXPECT_TRUE(xml.ReleaseDocument(again));
        EXPECT_TRUE(xml.ReleaseDocument(d));
    }
    EXPECT_EQ(ui.GetMessageBoxes().size(), 1u); // the missing header
}

// A released handle stays harmless to use: releasing it again, counting its children and adding to
// it simply fail or give zero. TearDown relies on ReleaseAllDocuments being callable with no
// documents left.
TEST_F(CLuXMLManagerTest, DocumentsAreReleasedOnce)
{
    LuXMLDocHandle second = xml.CreateDocument();
    // The fixture's own document counts as well.
    EXPECT_EQ(xml.GetNumDocuments(), 2);
    EXPECT_TRUE(xml.ReleaseDocument(doc));
    EXPECT_FALSE(xml.ReleaseDocument(doc));
    EXPECT_EQ(xml.GetNumDocuments(), 1);
    EXPECT_EQ(xml.GetNumChildren(doc, u"/"), 0);
    EXPECT_FALSE(xml.AddElement(doc, u"/", u"ROOT", nullptr));
    EXPECT_TRUE(xml.AddElement(second, u"/", u"ROOT", nullptr));
    // A document takes a single root element, so a second one under "/" is refused even with
    // another name.
    EXPECT_FALSE(xml.AddElement(second, u"/", u"OTHER", nullptr));
    xml.ReleaseAllDocuments();
    EXPECT_EQ(xml.GetNumDocuments(), 0);
    EXPECT_TRUE(xml.Initialize());
}

// Memory documents write exactly what a file would hold, and come back whole.
TEST_F(CLuXMLManagerTest, MemoryDocumentsMatchTheirFiles)
{
    ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", U16(kHeader).c_str()));
    std::u16string branch = Add(u"/LUMORA", u"LuRegistryBranch");
    EXPECT_TRUE(xml.AddAttribute(doc, branch.c_str(), u"NAME", u"LU_REGISTRY"));
    EXPECT_TRUE(xml.AddAttribute(doc, branch.c_str(), u"API", u""));
    EXPECT_TRUE(xml.AddAttribute(doc, branch.c_str(), u"XML_VERSION", u"Lumora 1.6"));
    EXPECT_TRUE(xml.AddTextBlock(doc, branch.c_str(), u"LuTextDataBlock", u"\nline 1\nline 2"));
    EXPECT_TRUE(xml.AddTextNode(doc, u"/LUMORA", u"\n"));
    std::string bytes;
    // The memory output is checked against a file saved from the same unchanged tree, which ties
    // the two ways of saving together down to line ends and declarations.
    ASSERT_TRUE(xml.SaveToMemory(doc, &bytes));
    ASSERT_TRUE(xml.SaveFile(doc, U16(File("m.luw")).c_str()));
    EXPECT_TRUE(bytes == ReadFile(File("m.luw")));
    // No text node was added after the block, so the branch closes directly behind it. The one
    // line feed added to LUMORA appears as CR LF before the closing tag.
    const std::string tail = "line 2]]></LuTextDataBlock></LuRegistryBranch>\r\n</LUMORA>\r\n";
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

    LuXMLDocHandle again = xml.CreateDocument();
    xml.SetValidateOnParse(again, true);
    LuString<LuWChar> error;
    // Failures come back through the error string instead of a message box, so the text is
    // streamed here to explain a failed load.
    ASSERT_TRUE(xml.LoadFromMemory(again, bytes, &error)) << U8(error);
    LuString<LuWChar> text;
    EXPECT_TRUE(xml.GetText(again, u"/LUMORA/LuRegistryBranch/LuTextDataBlock[1]", &text));
    EXPECT_EQ(U8(text), "\nline 1\nline 2");
    EXPECT_EQ(xml.GetNumChildren(again, u"/LUMORA"), 1);
    EXPECT_TRUE(xml.ReleaseDocument(again));
    EXPECT_TRUE(ui.GetMessageBoxes().empty());
}

// Bytes from outside the program: no entity is declared, nothing outside them is named, and a
// failure is reported to the caller only, never in a box.
TEST_F(CLuXMLManagerTest, MemoryDocumentsRefuseEntitiesAndOutsideReferences)
{
    WriteFile(File("secret.txt"), "SECRET");
    WriteFile(File("outer.dtd"), "<!ELEMENT ROOT ANY>");
    std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE ROOT [\n<!ENTITY a0 \"xxxxxxxxxx\">\n";
    for (int i = 1; i < 10; ++i) {
        bomb += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            bomb += "&a" + std::to_string(i - 1) + ";";
        bomb += "\">\n";
    }
    bomb += "]>\n<ROOT X=\"&a9;\">&a9;</ROOT>\n";
    // Declaring an entity is enough for a refusal: the parameter entity is never referred to, and
    // the harmless one expands to a single character. The reasons are matched in part, so "entit"
    // covers both entity and entities.
    struct Case
    {
        const char *what;
        std::string bytes;
        const char *reason; // a part of the reason given
    } cases[] = {
        {"entity bomb", bomb, "entit"},
        {"one harmless entity", "<!DOCTYPE ROOT [<!ENTITY e \"x\">]><ROOT>&e;</ROOT>", "entit"},
        {"parameter entity", "<!DOCTYPE ROOT [<!ENTITY % p \"\">]><ROOT/>", "entit"},
        {"external entity",
         "<!DOCTYPE ROOT [<!ENTITY s SYSTEM \"" + File("secret.txt") + "\">]><ROOT>&s;</ROOT>",
         "entit"},
        {"external subset", "<!DOCTYPE ROOT SYSTEM \"" + File("outer.dtd") + "\"><ROOT/>",
         "external subset"},
        {"not well formed", "<ROOT><A></ROOT>", "line 1"},
        {"empty", "", ""},
    };
    // The limits must hold in both modes, since switching validation off still leaves the parser
    // reading the declarations.
    for (bool validate : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (validate ? ", validating" : ""));
            xml.SetValidateOnParse(doc, validate);
            LuString<LuWChar> error;
            EXPECT_FALSE(xml.LoadFromMemory(doc, c.bytes, &error));
            EXPECT_NE(U8(error).find(c.reason), std::string::npos) << U8(error);
            // The same document is reused for all cases, so this also shows that nothing of a
            // refused input is left in it.
            EXPECT_EQ(xml.GetNumChildren(doc, u"/ROOT"), 0);
        }
    }
    EXPECT_TRUE(ui.GetMessageBoxes().empty());
    // Declarations without entities are fine, and validate.
    xml.SetValidateOnParse(doc, true);
    LuString<LuWChar> error;
    EXPECT_TRUE(xml.LoadFromMemory(doc, "<!DOCTYPE ROOT [<!ELEMENT ROOT EMPTY>]><ROOT/>", &error));
    // The document loaded just before was valid under the same declaration. Here ROOT is declared
    // EMPTY but contains A, so it is the validation that refuses it.
    EXPECT_FALSE(xml.LoadFromMemory(doc, "<!DOCTYPE ROOT [<!ELEMENT ROOT EMPTY>]><ROOT><A/></ROOT>",
                                    &error));
}
