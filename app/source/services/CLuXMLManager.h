// The host's XML manager: every XML file of the system (workspaces, the settings file, the
// clipboard payload) is read and written through it. Documents are libxml2 trees behind an
// opaque handle; nodes are addressed by XPath text, normally the positional form that
// AddElement and GetChildPath hand out ("/LUMORA[1]/LuEffectWorkspace[1]/LuEffectGroup[2]").
//
// Loading never touches the network and never expands or fetches entities; a loaded document
// holds no whitespace-only text, comment or processing-instruction nodes inside its root
// element, so the children of a node element are its node elements and its text blocks.
// Saving writes UTF-8 without a byte-order mark with CR LF line ends, through a temporary file
// beside the target, so a failed save leaves the old file as it was. The document type
// declaration is written as the loaded file (normally the header file) held it. Tab, line feed
// and carriage return in attribute values are written as character references, so they come
// back as they were set; characters XML cannot carry at all (see CLuXMLManager_Characters.h)
// make the save fail instead of writing a file that could not be read back.
//
// Parsing is not re-entrant: for the length of one parse it installs libxml2's process-wide
// external entity loader and generic error handler, and keeps its error and doctype captures
// in globals. Every document operation runs on the user-interface thread, one at a time.
//
// The class is split by aspect: CLuXMLManager.cpp (the document list and the slots that read
// and change a tree), CLuXMLManager_Load.cpp (LoadFile, LoadFromMemory, InitDocument, parsing),
// CLuXMLManager_Save.cpp (SaveFile, SaveToMemory and the CR LF writer), with the helpers of
// CLuXMLManager_Utf8 (UTF-16 to and from the tree's UTF-8), CLuXMLManager_Characters (names
// and characters XML can carry) and CLuXMLManager_Errors (parse-error capture and the box).
#pragma once

#include "ILuXMLManager.h"

#include <string>
#include <vector>

class CLuXMLDocData;
namespace LuXML {
struct ParseFailure;
}

class CLuXMLManager : public ILuXMLManager
{
public:
    CLuXMLManager();
    // Frees the holders still listed; the host calls ReleaseAllDocuments before.
    ~CLuXMLManager() override;

    // Nothing to set up; true.
    bool Initialize();
    // Releases every document still open.
    void ReleaseAllDocuments();

    // The header file used when InitDocument gets none: data/LuDTDHeader.luw beside the
    // program.
    static std::u16string GetDefaultHeaderPath();
    // Number of open documents (for checks at exit).
    int GetNumDocuments() const { return static_cast<int>(documents.size()); }

    LuXMLDocHandle CreateDocument() override;
    bool ReleaseDocument(LuXMLDocHandle doc) override;
    // Parses the file (validating against its DTD when validate-on-parse is set). A failure
    // with validation on shows the parse-error box; with validation off it is silent.
    bool LoadFile(LuXMLDocHandle doc, const LuWChar *filePath) override;
    // Writes the document to the file. A tree holding a character XML cannot carry is not
    // written: false, and the output window names the element, the character and where it
    // stands (an attribute, the text, a CDATA section).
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
    // The text of all the element's text and CDATA children joined: a text that contained
    // "]]>" is saved as several CDATA sections and comes back whole.
    bool GetText(LuXMLDocHandle doc, const LuWChar *path, LuString<LuWChar> *text) override;
    // Sets the first text or CDATA child, which must exist, and drops the element's further
    // text and CDATA children so that GetText gives back exactly this text.
    bool SetText(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *text) override;
    bool AddTextBlock(LuXMLDocHandle doc, const LuWChar *parentPath, const LuWChar *name,
                      const LuWChar *text) override;
    bool RemoveElement(LuXMLDocHandle doc, const LuWChar *path) override;
    bool AddTextNode(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *text) override;
    bool SetValidateOnParse(LuXMLDocHandle doc, bool validate) override;
    // Loads the header file (null: GetDefaultHeaderPath; a relative name is looked for beside
    // the program first) and switches validation on; when the header cannot be loaded, one
    // parse-error box and a bare document with an empty root element, validation off.
    bool InitDocument(LuXMLDocHandle doc, const LuWChar *rootName,
                      const LuWChar *headerFile) override;
    // The whole document stays in memory: the clipboard's payload never passes through a file.
    bool LoadFromMemory(LuXMLDocHandle doc, const std::string &bytes,
                        LuString<LuWChar> *error) override;
    bool SaveToMemory(LuXMLDocHandle doc, std::string *bytes) override;
    bool LoadFileSilently(LuXMLDocHandle doc, const LuWChar *filePath, LuString<LuWChar> *message,
                          LuString<LuWChar> *reason) override;

private:
    // LoadFile's work: false with the failure filled in, the message left to the caller.
    bool LoadFileInto(LuXMLDocHandle doc, const std::u16string &path, LuXML::ParseFailure &failure);
    CLuXMLDocData *Find(LuXMLDocHandle doc) const;

    // Open documents in creation order; the manager owns the holders.
    std::vector<CLuXMLDocData *> documents;
};
