// Fixture of the variable, camera, light and material tests: the test host with those classes
// in its factory and the host's child rules for them, an in-memory XML document with a LUMORA
// root, and an empty predefined-variable list that tests fill.
#pragma once

#include "LuTestHost.h"
#include "LuTestHostVariables.h"
#include "LuTestVariableManager.h"
#include "LuTestXMLManager.h"

#include <string>
#include <utility>
#include <vector>

// UTF-16 characters as UTF-8 (null: empty).
inline std::string LuTestChars(const LuWChar *text)
{
    return LuTestText(std::u16string(text ? text : u""));
}

class LuVariableHostTest : public LuHostTest
{
protected:
    typedef std::vector<std::pair<std::u16string, std::u16string>> Attributes;

    void SetUp() override
    {
        LuHostTest::SetUp();
        LuAddVariableNodeClasses(*host);
        host->AddNodeClass<LuNode>(u"LuNode");
        host->DeclareChildRules(LuTestHost::StandardChildRules());
        // Plain nodes stand in for the effects and passes that hold these nodes.
        LuNode prototype;
        prototype.AddNodeTypeChildRule(u"LuNode", 0, -1);
        host->xmlManager = &xml;
        host->predefinedVariables = &predefined;
        doc = xml.CreateDocument();
        ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", nullptr));
    }

    // An element under the root with the attributes given, as a file would carry it.
    LuString<LuWChar> Element(const LuWChar *name, const Attributes &attributes)
    {
        LuString<LuWChar> path;
        EXPECT_TRUE(xml.AddElement(doc, u"/LUMORA[1]", name, &path));
        for (const auto &attribute : attributes)
            EXPECT_TRUE(xml.AddAttribute(doc, path.GetBuffer(), attribute.first.c_str(),
                                         attribute.second.c_str()));
        return path;
    }

    // Saves the node under the root and answers its element's path.
    LuString<LuWChar> Save(LuNode *node)
    {
        int before = xml.GetNumChildren(doc, u"/LUMORA[1]");
        EXPECT_TRUE(node->SaveXMLNode(doc, u"/LUMORA[1]"));
        LuString<LuWChar> path;
        xml.GetChildPath(doc, u"/LUMORA[1]", xml.GetNumChildren(doc, u"/LUMORA[1]") - 1, &path);
        EXPECT_GT(xml.GetNumChildren(doc, u"/LUMORA[1]"), before);
        return path;
    }

    // Loads a node of the element's class the way the workspace reader does (host busy).
    LuNode *Load(const LuString<LuWChar> &path)
    {
        xml.StripWhitespace(doc);
        LuString<LuWChar> name;
        if (!xml.GetNodeName(doc, path.GetBuffer(), &name))
            return nullptr;
        LuNode *node = host->CreateNode(name.GetBuffer());
        host->SetBusy(true);
        bool loaded = node && node->LoadXMLNode(doc, path.GetBuffer(), u"Lumora 1.6");
        host->SetBusy(false);
        if (!loaded) {
            delete node;
            return nullptr;
        }
        return node;
    }

    std::string Attribute(const LuString<LuWChar> &path, const LuWChar *name)
    {
        LuString<LuWChar> value;
        if (!xml.GetAttribute(doc, path.GetBuffer(), name, &value))
            return "(missing)";
        return LuTestText(value);
    }

    LuTestXMLManager xml;
    LuTestVariableManager predefined;
    LuXMLDocHandle doc = 0;
};
