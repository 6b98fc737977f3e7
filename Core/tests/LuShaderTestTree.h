// Fixture of the shader and stream-map tests: the test host with the shader and stream classes
// in its factory and the host's child rules for them, an in-memory XML document, and stand-in
// nodes for the workspace, effect, pass and variable classes (plain nodes with those type
// chains; the binding code looks only at chains and names).
#pragma once

#include "LuTestHost.h"
#include "LuTestHostShaderClasses.h"
#include "LuTestXMLManager.h"

#include <memory>

class LuStandInNode : public LuNode
{
public:
    // typePath: the chain after "LuNode." ("LuEffect.LuDirectXEffect").
    LuStandInNode(const char16_t *typePath, const char16_t *nodeName, const char16_t *apiText)
    {
        SetType(typePath);
        name = nodeName;
        SetAPI(apiText, false);
    }
    LuNode *Clone(bool copyDescription) override
    {
        LuStandInNode *copy = new LuStandInNode(u"LuStandIn", u"", u"");
        CopyBranch(copy, true, copyDescription);
        return copy;
    }
};

class LuShaderNodeTest : public LuHostTest
{
protected:
    void SetUp() override
    {
        LuHostTest::SetUp();
        LuAddShaderNodeClasses(*host);
        host->DeclareChildRules(LuTestHost::StandardChildRules());
        // The stand-ins share LuNode's rules: let them hold anything.
        host->DeclareChildRules({{u"LuNode", u"LuNode", 0, -1}});
        host->xmlManager = &xml;
        doc = xml.CreateDocument();
        ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", nullptr));
    }

    // A stand-in node added under parent (null: a root the caller owns).
    static LuNode *Add(LuNode *parent, const char16_t *typePath, const char16_t *nodeName,
                       const char16_t *apiText = u"")
    {
        LuNode *node = new LuStandInNode(typePath, nodeName, apiText);
        if (parent && !parent->AddChild(node)) {
            delete node;
            return nullptr;
        }
        return node;
    }

    // Saves node under the document's root and strips the indentation, as a file read back
    // would be.
    bool SaveToDocument(LuNode *node)
    {
        if (!node->SaveXMLNode(doc, u"/LUMORA"))
            return false;
        xml.StripWhitespace(doc);
        return true;
    }

    // Loads the first element under the root into node, with the host busy as loaders keep it.
    bool LoadFromDocument(LuNode *node, const LuWChar *version, const LuWChar *element)
    {
        LuString<LuWChar> path;
        path.Format(u"/LUMORA[1]/%s[1]", element);
        host->SetBusy(true);
        bool loaded = node->LoadXMLNode(doc, path.GetBuffer(), version);
        host->SetBusy(false);
        return loaded;
    }

    LuTestXMLManager xml;
    LuXMLDocHandle doc = 0;
};
