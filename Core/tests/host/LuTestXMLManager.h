// An in-memory XML manager for tests: a small element tree addressed by the positional paths
// that AddElement hands out ("/LUMORA[1]/LuNode[2]"; a step without a position means [1]).
// Documents load from and save to a compact text form, not from files.
#pragma once

#include "ILuXMLManager.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class LuTestXMLManager : public ILuXMLManager
{
public:
    struct Node
    {
        enum Kind { ELEMENT, TEXT, CDATA } kind = ELEMENT;
        std::u16string name;  // element name
        std::u16string value; // text and CDATA nodes
        std::vector<std::pair<std::u16string, std::u16string>> attributes;
        std::vector<std::unique_ptr<Node>> children;
        Node *parent = nullptr;
    };

    LuTestXMLManager();
    ~LuTestXMLManager() override;

    // The document behind a handle (null for an unknown one).
    Node *Root(LuXMLDocHandle doc);
    // The element tree as text, without whitespace-only text nodes: name(attr="value",...)
    // followed by {children} when it has any; text and CDATA as "text" / <![CDATA[text]]>.
    std::u16string Dump(LuXMLDocHandle doc, bool withWhitespace = false);

    LuXMLDocHandle CreateDocument() override;
    bool ReleaseDocument(LuXMLDocHandle doc) override;
    bool LoadFile(LuXMLDocHandle doc, const LuWChar *filePath) override;
    bool SaveFile(LuXMLDocHandle doc, const LuWChar *filePath) override;
    bool GetAttribute(LuXMLDocHandle doc, const LuWChar *elementPath, const LuWChar *attribute,
                      LuString<LuWChar> *value) override;
    bool SetAttribute(LuXMLDocHandle doc, const LuWChar *elementPath, const LuWChar *attribute,
                      const LuWChar *value) override;
    bool GetNodeName(LuXMLDocHandle doc, const LuWChar *path, LuString<LuWChar> *name) override;
    bool AddAttribute(LuXMLDocHandle doc, const LuWChar *elementPath, const LuWChar *attribute,
                      const LuWChar *value) override;
    bool RemoveAttribute(LuXMLDocHandle doc, const LuWChar *elementPath,
                         const LuWChar *attribute) override;
    int GetNumChildren(LuXMLDocHandle doc, const LuWChar *path) override;
    bool AddElement(LuXMLDocHandle doc, const LuWChar *parentPath, const LuWChar *name,
                    LuString<LuWChar> *newPath) override;
    bool AddCDATASection(LuXMLDocHandle doc, const LuWChar *path) override;
    bool RemoveNode(LuXMLDocHandle doc, const LuWChar *path) override;
    bool GetChildPath(LuXMLDocHandle doc, const LuWChar *path, int index,
                      LuString<LuWChar> *childPath) override;
    bool GetText(LuXMLDocHandle doc, const LuWChar *path, LuString<LuWChar> *text) override;
    bool SetText(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *text) override;
    bool AddTextBlock(LuXMLDocHandle doc, const LuWChar *parentPath, const LuWChar *name,
                      const LuWChar *text) override;
    bool RemoveElement(LuXMLDocHandle doc, const LuWChar *path) override;
    bool AddTextNode(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *text) override;
    bool SetValidateOnParse(LuXMLDocHandle doc, bool validate) override;
    bool InitDocument(LuXMLDocHandle doc, const LuWChar *rootName,
                      const LuWChar *headerFile) override;

    // Drops whitespace-only text nodes, as a loaded document has none.
    void StripWhitespace(LuXMLDocHandle doc);

private:
    Node *Select(LuXMLDocHandle doc, const LuWChar *path);
    static std::u16string PathOf(const Node *node);
    std::vector<std::unique_ptr<Node>> documents;
};
