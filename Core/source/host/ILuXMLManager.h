// The host's XML document manager. Callers hold an opaque document handle and address nodes by
// XPath text; element paths are the positional form that AddElement hands out, such as
// "/LUMORA[1]/LuEffectWorkspace[1]/LuEffectGroup[2]". Unless stated otherwise an operation
// returns true only when every step of it succeeded.
#pragma once

#include "LuCoreAPI.h"
#include "LuString.h"

#include <cstdint>
#include <string>

// A document handle as CreateDocument returned it; 0 is no document.
typedef intptr_t LuXMLDocHandle;

class LU_CORE_API ILuXMLManager
{
public:
    ILuXMLManager();
    virtual ~ILuXMLManager();

    // A new empty document, or 0 when the XML engine cannot be set up.
    virtual LuXMLDocHandle CreateDocument() = 0;
    virtual bool ReleaseDocument(LuXMLDocHandle doc) = 0;
    virtual bool LoadFile(LuXMLDocHandle doc, const LuWChar *filePath) = 0;
    virtual bool SaveFile(LuXMLDocHandle doc, const LuWChar *filePath) = 0;
    // True when the attribute exists with a text value, which is copied into value; otherwise
    // false and value is not relied on.
    virtual bool GetAttribute(LuXMLDocHandle doc, const LuWChar *elementPath,
                              const LuWChar *attribute, LuString<LuWChar> *value) = 0;
    // Changes an existing attribute only.
    virtual bool SetAttribute(LuXMLDocHandle doc, const LuWChar *elementPath,
                              const LuWChar *attribute, const LuWChar *value) = 0;
    // The name of the node at the path (for a node element: its class name).
    virtual bool GetNodeName(LuXMLDocHandle doc, const LuWChar *path, LuString<LuWChar> *name) = 0;
    // Creates (or replaces) the attribute on the element.
    virtual bool AddAttribute(LuXMLDocHandle doc, const LuWChar *elementPath,
                              const LuWChar *attribute, const LuWChar *value) = 0;
    virtual bool RemoveAttribute(LuXMLDocHandle doc, const LuWChar *elementPath,
                                 const LuWChar *attribute) = 0;
    // Child nodes of the element, text and CDATA nodes included; 0 on failure.
    virtual int GetNumChildren(LuXMLDocHandle doc, const LuWChar *path) = 0;
    // Appends an empty element as the parent's last child; newPath (may be null) receives its
    // positional path.
    virtual bool AddElement(LuXMLDocHandle doc, const LuWChar *parentPath, const LuWChar *name,
                            LuString<LuWChar> *newPath) = 0;
    virtual bool AddCDATASection(LuXMLDocHandle doc, const LuWChar *path) = 0;
    // Removes the node with its subtree; false when the path selects nothing.
    virtual bool RemoveNode(LuXMLDocHandle doc, const LuWChar *path) = 0;
    // Positional path of the index-th child node (0-based, text nodes counted). A text child
    // yields its parent's own path.
    virtual bool GetChildPath(LuXMLDocHandle doc, const LuWChar *path, int index,
                              LuString<LuWChar> *childPath) = 0;
    // Value of the element's first text or CDATA child.
    virtual bool GetText(LuXMLDocHandle doc, const LuWChar *path, LuString<LuWChar> *text) = 0;
    // Sets the value of the element's first text or CDATA child, which must exist.
    virtual bool SetText(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *text) = 0;
    // Appends an element with TYPE="TEXT" holding one CDATA section with the text.
    virtual bool AddTextBlock(LuXMLDocHandle doc, const LuWChar *parentPath, const LuWChar *name,
                              const LuWChar *text) = 0;
    virtual bool RemoveElement(LuXMLDocHandle doc, const LuWChar *path) = 0;
    // Appends a text node (line breaks and indentation of saved files).
    virtual bool AddTextNode(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *text) = 0;
    virtual bool SetValidateOnParse(LuXMLDocHandle doc, bool validate) = 0;
    // Prepares a document for writing from the header file (null: the default header).
    virtual bool InitDocument(LuXMLDocHandle doc, const LuWChar *rootName,
                              const LuWChar *headerFile) = 0;

    // --- documents that never touch a file (the node clipboard) ---
    // Parses bytes that come from outside the program. Nothing beyond the bytes is read, and a
    // document type declaration that declares any entity or names an external subset is
    // refused, so no entity is ever expanded; validation follows SetValidateOnParse. Shows no
    // message: on failure error (may be null) receives why. The base class refuses everything.
    virtual bool LoadFromMemory(LuXMLDocHandle doc, const std::string &bytes,
                                LuString<LuWChar> *error);
    // The bytes SaveFile would write, into bytes. The base class refuses.
    virtual bool SaveToMemory(LuXMLDocHandle doc, std::string *bytes);
    // Loads as LoadFile does but shows nothing: on failure, message (may be null) receives the
    // parse-error text LoadFile would have shown, and reason (may be null) one line that says
    // what is wrong and where, without any text of the file. The base class refuses.
    virtual bool LoadFileSilently(LuXMLDocHandle doc, const LuWChar *filePath,
                                  LuString<LuWChar> *message, LuString<LuWChar> *reason);
};
