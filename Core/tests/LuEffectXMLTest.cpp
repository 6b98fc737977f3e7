/*
 * Checks which XML attributes workspace, effect and pass nodes need in order to load, which values
 * they take from them, and the exact text that a saved tree gives. The tests share one document
 * with the root LUMORA: Element adds a child with chosen attributes, and a node then loads itself
 * from the path it returns. The fixture lends its XML manager to the host, attaching it after the
 * host is created and detaching it before the host is deleted.
 */
#include "LuEffectTestNodes.h"
#include "LuTestXMLManager.h"

#include <memory>
#include <vector>

class LuEffectXMLTest : public LuEffectTest
{
protected:
    void SetUp() override
    {
        LuEffectTest::SetUp();
        host->xmlManager = &xml;
        doc = xml.CreateDocument();
        ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", nullptr));
    }
    void TearDown() override
    {
        // The base TearDown deletes the host, so the borrowed pointer is cleared while the host
        // still exists.
        host->xmlManager = nullptr;
        LuEffectTest::TearDown();
    }

    typedef std::vector<std::pair<std::u16string, std::u16string>> Attributes;

    // Adds an element under the root, with its attributes in the listed order, and returns the
    // path that LoadXMLNode takes. It uses EXPECT because ASSERT needs a function that returns
    // void.
    std::u16string Element(const char16_t *name, const Attributes &attrs)
    {
        LuString<LuWChar> path;
        EXPECT_TRUE(xml.AddElement(doc, u"/LUMORA", name, &path));
        for (const auto &attr : attrs)
            EXPECT_TRUE(
                xml.AddAttribute(doc, path.GetBuffer(), attr.first.c_str(), attr.second.c_str()));
        return path.GetBuffer();
    }

    LuTestXMLManager xml;
    LuXMLDocHandle doc = 0;
};

TEST_F(LuEffectXMLTest, RequiredAttributes)
{
    struct Case
    {
        const char *what;
        const char16_t *element;
        Attributes attributes;
        bool loads;
    };
    // An empty value counts as present: the complete workspace loads with an empty
    // VALIDATION_STRING, but fails without the attribute. ACTIVE_CAMERA is optional for an effect.
    const std::vector<Case> cases = {
        {"complete workspace",
         u"LuEffectWorkspace",
         {{u"NAME", u"W"},
          {u"API", u""},
          {u"ACTIVE_EFFECT", u"W.G.E"},
          {u"VALIDATION_STRING", u""}},
         true},
        {"workspace without VALIDATION_STRING",
         u"LuEffectWorkspace",
         {{u"NAME", u"W"}, {u"ACTIVE_EFFECT", u"W.G.E"}},
         false},
        {"workspace without ACTIVE_EFFECT",
         u"LuEffectWorkspace",
         {{u"NAME", u"W"}, {u"VALIDATION_STRING", u""}},
         false},
        {"effect without ACTIVE_CAMERA", u"LuDirectXEffect", {{u"NAME", u"E"}}, true},
        {"effect without NAME", u"LuDirectXEffect", {{u"ACTIVE_CAMERA", u"C"}}, false},
        {"pass", u"LuPass", {{u"NAME", u"P"}, {u"PASS_INDEX", u"3"}, {u"ENABLED", u"TRUE"}}, true},
        {"pass without PASS_INDEX", u"LuPass", {{u"NAME", u"P"}, {u"ENABLED", u"TRUE"}}, false},
        {"pass without ENABLED", u"LuGLPass", {{u"NAME", u"P"}, {u"PASS_INDEX", u"0"}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", nullptr));
        std::u16string path = Element(c.element, c.attributes);
        // The element name is also the class name given to the host. The node gets no parent, so
        // the unique_ptr owns it.
        std::unique_ptr<LuNode> node(host->CreateNode(c.element));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->LoadXMLNode(doc, path.c_str(), u"Lumora 1.6"), c.loads);
    }
}

TEST_F(LuEffectXMLTest, LoadedValues)
{
    std::u16string path = Element(u"LuEffectWorkspace", {{u"NAME", u"W"},
                                                         {u"API", u"None"},
                                                         {u"ACTIVE_EFFECT", u"W.G.E"},
                                                         {u"VALIDATION_STRING", u"check"}});
    LuEffectWorkspace workspace;
    ASSERT_TRUE(workspace.LoadXMLNode(doc, path.c_str(), u"Lumora 1.6"));
    EXPECT_EQ(LuTestText(workspace.ActiveEffectName()), "W.G.E");
    EXPECT_EQ(LuTestText(workspace.GetValidationString()), "check");
    // Loading stores the name W.G.E, but this workspace has no groups, so there is no effect to
    // point to.
    EXPECT_EQ(workspace.GetActiveEffect(), nullptr);

    struct Case
    {
        const char16_t *enabled;
        bool expected;
    };
    // Upper-case TRUE enables the pass. Lower-case true still loads, but counts as disabled.
    for (const Case &c : {Case{u"TRUE", true}, Case{u"true", false}, Case{u"FALSE", false}}) {
        SCOPED_TRACE(LuTestText(std::u16string(c.enabled)));
        std::u16string passPath =
            Element(u"LuPass", {{u"NAME", u"P"}, {u"PASS_INDEX", u"-2"}, {u"ENABLED", c.enabled}});
        LuPass pass;
        ASSERT_TRUE(pass.LoadXMLNode(doc, passPath.c_str(), u"Lumora 1.6"));
        EXPECT_EQ(pass.IsEnabled(), c.expected);
        EXPECT_EQ(pass.GetPassIndex(), -2);
    }
}

TEST_F(LuEffectXMLTest, SavedAttributesInOrder)
{
    LuEffectWorkspace workspace(u"W");
    LuEffectGroup *group = workspace.AddEffectGroup(u"G");
    LuDirectXEffect *effect = new LuDirectXEffect(u"E");
    ASSERT_TRUE(group->AddEffect(effect));
    LuPass *pass = new LuPass(u"P", 0);
    ASSERT_TRUE(effect->AddPass(pass));
    pass->Enable(false);
    workspace.SetActiveEffect(effect);
    ASSERT_TRUE(workspace.SaveXMLNode(doc, u"/LUMORA"));
    // The comparison fixes the attribute order as well: XML_VERSION comes last and stands on the
    // top node alone.
    EXPECT_EQ(LuTestText(xml.Dump(doc)),
              "LUMORA(){LuEffectWorkspace(NAME=\"W\",API=\"\",ACTIVE_EFFECT=\"W.G.E\","
              "VALIDATION_STRING=\"\",XML_VERSION=\"Lumora 1.6\"){LuEffectGroup(NAME=\"G\","
              "API=\"\"){LuDirectXEffect(NAME=\"E\",API=\"D3D\",ACTIVE_CAMERA=\"\"){LuPass("
              "NAME=\"P\",API=\"D3D\",PASS_INDEX=\"0\",ENABLED=\"FALSE\")}}}}");
}
