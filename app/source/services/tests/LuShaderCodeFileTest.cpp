// Shader code through a real workspace file: the code element's CDATA section must bring back
// every character, the CDATA end marker included.
#include "CLuXMLManager.h"
#include "LuHLSLShader.h"
#include "LuTestHost.h"
#include "LuTestHostShaderClasses.h"
#include "LuUnicode.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// Saves a shader into an XML file, loads that file into a second shader and compares the code
// text. The fixture adds to the base host test an XML manager, which the host is pointed at, and a
// temporary directory for the file. Each code string goes through the whole cycle with fresh
// documents and shaders, overwriting the same file.
class LuShaderCodeFileTest : public LuHostTest
{
protected:
    void SetUp() override
    {
        LuHostTest::SetUp();
        LuAddShaderNodeClasses(*host);
        host->DeclareChildRules(LuTestHost::StandardChildRules());
        host->xmlManager = &xml;
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array, and
        // dir is copied from it only after the call succeeded.
        char pattern[] = "/tmp/lushaderfileXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        // Documents are released while the host is still set up, before the base class tears it
        // down.
        xml.ReleaseAllDocuments();
        std::string command = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        LuHostTest::TearDown();
    }

    CLuXMLManager xml;
    std::string dir;
};

TEST_F(LuShaderCodeFileTest, CodeRoundTripsWholeThroughAFile)
{
    // A CDATA section ends at the first end marker, so such text cannot be written as one plain
    // section. The second string holds the marker twice, once as ordinary code where an index is
    // followed by a comparison, and the third is two markers back to back.
    const std::u16string codes[] = {
        u"float4 main() : COLOR { return 0; }",
        u"x = a[b[0]]>c; // ]]> inside",
        u"]]>]]>",
        u"\n\nleading line feeds\nand <tags> & entities",
        u"",
    };
    const std::u16string file = LuUtf8ToUtf16(dir + "/shader.luw");
    for (const std::u16string &codeText : codes) {
        SCOPED_TRACE(LuTestText(codeText));
        LuHLSLShader shader(u"PS", true);
        shader.SetCode(codeText.c_str());
        shader.SetTarget(u"ps_2_0");
        shader.SetEntryPoint(u"main");
        LuXMLDocHandle out = xml.CreateDocument();
        ASSERT_TRUE(xml.InitDocument(out, u"LUMORA",
                                     LuUtf8ToUtf16(LU_TEST_DATA_DIR "/LuDTDHeader.luw").c_str()));
        // A clipboard payload: the smallest stored tree the file's declarations allow a shader in.
        LuString<LuWChar> payload;
        ASSERT_TRUE(xml.AddElement(out, u"/LUMORA", u"LuClipboardNode", &payload));
        for (const char16_t *attribute : {u"NAME", u"API", u"XML_VERSION"})
            ASSERT_TRUE(xml.AddAttribute(out, payload.GetBuffer(), attribute, u""));
        ASSERT_TRUE(shader.SaveXMLNode(out, payload.GetBuffer()));
        ASSERT_TRUE(xml.SaveFile(out, file.c_str()));

        LuXMLDocHandle in = xml.CreateDocument();
        // Validated against the declarations of the header.
        ASSERT_TRUE(xml.SetValidateOnParse(in, true));
        ASSERT_TRUE(xml.LoadFile(in, file.c_str()));
        LuHLSLShader loaded;
        host->SetBusy(true);
        // The result is kept in a variable so that the busy flag is cleared before a failed
        // assertion can leave the test.
        bool ok =
            loaded.LoadXMLNode(in, u"/LUMORA[1]/LuClipboardNode[1]/LuHLSLShader[1]", u"Lumora 1.6");
        host->SetBusy(false);
        ASSERT_TRUE(ok);
        EXPECT_EQ(LuTestText(loaded.GetShaderCode()), LuTestText(codeText));
        EXPECT_EQ(loaded.GetNumChildren(), 0);
        // A failed assertion above skips these two calls; the release of all documents in TearDown
        // covers that case.
        xml.ReleaseDocument(out);
        xml.ReleaseDocument(in);
    }
}
