// The XML manager's document list and the slots that read and change a document's tree. Its
// other aspects: CLuXMLManager_Load.cpp (LoadFile, InitDocument), CLuXMLManager_Save.cpp
// (SaveFile), and the helpers of CLuXMLManager_Utf8, _Characters and _Errors.
#include "CLuXMLManager.h"

#include "CLuXMLDocData.h"
#include "CLuXMLManager_Characters.h"
#include "CLuXMLManager_Utf8.h"
#include "LuPath.h"
#include "LuUiServices.h"
#include "LuUnicode.h"

#include <algorithm>
#include <libxml/tree.h>
#include <string>
#include <string_view>

using namespace LuXML;

namespace {

// Shared by AddElement and AddTextBlock. A null parent is accepted, so a caller can pass the
// result of Select unchecked. Null comes back, with the tree unchanged, for a null parent, an
// invalid name, a parent that is neither a document nor an element, or a document that already has
// its root.
xmlNodePtr CreateElement(CLuXMLDocData *data, xmlNodePtr parent, const xmlChar *name)
{
    if (!parent || !IsValidName(name))
        return nullptr;
    if (parent->type == XML_DOCUMENT_NODE) {
        // A document holds one element.
        if (xmlDocGetRootElement(data->GetDocument()))
            return nullptr;
    } else if (parent->type != XML_ELEMENT_NODE) {
        return nullptr;
    }
    xmlNodePtr element = xmlNewDocNode(data->GetDocument(), nullptr, name, nullptr);
    if (!element)
        return nullptr;
    // Linking goes through the document object, not straight to libxml2, so its position
    // bookkeeping stays in step with the tree.
    data->AppendChild(parent, element);
    return element;
}

// A text on its way into the tree. One that holds a character XML cannot carry goes in as it
// is, and the document notes it: the save then finds it and refuses, naming the element.
const xmlChar *Content(CLuXMLDocData *data, const Utf8 &text)
{
    // The flag is only raised here. Overwriting the text later does not lower it, so it means "may
    // hold", not "holds".
    if (FindForbiddenCharacter(text.x()))
        data->SetMayHoldForbiddenText(true);
    return text.x();
}

} // namespace

CLuXMLManager::CLuXMLManager() = default;

CLuXMLManager::~CLuXMLManager()
{
    ReleaseAllDocuments();
}

bool CLuXMLManager::Initialize()
{
    return true;
}

void CLuXMLManager::ReleaseAllDocuments()
{
    for (CLuXMLDocData *data : documents)
        delete data;
    // Emptying the list drops the freed pointers, so a second call finds nothing to delete.
    documents.clear();
}

std::u16string CLuXMLManager::GetDefaultHeaderPath()
{
    // No separator is inserted, so the module directory has to end with one.
    return LuPathGetModuleDirectory() + u"data/LuDTDHeader.luw";
}

// A handle is the address of the document object seen as a number. It is compared with the list
// and not dereferenced, so a handle that is not in the list simply gives null. The slots that take
// a handle start here.
CLuXMLDocData *CLuXMLManager::Find(LuXMLDocHandle doc) const
{
    for (CLuXMLDocData *data : documents)
        if (reinterpret_cast<LuXMLDocHandle>(data) == doc)
            return data;
    return nullptr;
}

LuXMLDocHandle CLuXMLManager::CreateDocument()
{
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0"));
    if (!doc) {
        LuGetUiServices()->MessageBox(
            u"Lumora is unable to initialize MSXML.\n\nMSXML is necessary for importing and "
            u"exporting Lumora Workspaces,\nplease re-install Lumora.",
            u"Lumora", LU_MB_OK | LU_MB_ICONERROR);
        // 0 serves as the failure handle because no document in the list has a null address.
        return 0;
    }
    CLuXMLDocData *data = new CLuXMLDocData;
    // From here the document object owns the tree, and the list owns the object. The new tree has
    // no root element yet; AddElement on the document node supplies it.
    data->SetDocument(doc);
    documents.push_back(data);
    return reinterpret_cast<LuXMLDocHandle>(data);
}

bool CLuXMLManager::ReleaseDocument(LuXMLDocHandle doc)
{
    CLuXMLDocData *data = Find(doc);
    if (!data)
        return false;
    // The entry leaves the list before the object is freed, so Find cannot match a dangling
    // pointer.
    documents.erase(std::remove(documents.begin(), documents.end(), data), documents.end());
    delete data;
    return true;
}

bool CLuXMLManager::GetAttribute(LuXMLDocHandle doc, const LuWChar *elementPath,
                                 const LuWChar *attribute, LuString<LuWChar> *value)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !elementPath || !attribute)
        return false;
    xmlAttrPtr found = data->SelectAttribute(elementPath, Utf8(attribute).c_str());
    if (!found)
        return false;
    xmlNodePtr only = found->children;
    // The common case, no child or a single text node, is read directly. An attribute without
    // children has an empty value and still counts as found.
    if (!only || (only->type == XML_TEXT_NODE && !only->next)) {
        AssignUtf8(value, only ? only->content : nullptr);
        return true;
    }
    // A value with entity references is held as several nodes, for example text, reference, text
    // for "a&e;c". The last argument 1 has the references replaced by their content while the
    // pieces are joined.
    xmlChar *text = xmlNodeListGetString(data->GetDocument(), found->children, 1);
    Assign(value, FromXml(text));
    // The joined string was allocated by libxml2 for the caller, so it must be released with
    // xmlFree.
    xmlFree(text);
    return true;
}

// Changes an attribute that already exists and fails otherwise; AddAttribute is the one that
// creates.
bool CLuXMLManager::SetAttribute(LuXMLDocHandle doc, const LuWChar *elementPath,
                                 const LuWChar *attribute, const LuWChar *value)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !elementPath || !attribute)
        return false;
    xmlAttrPtr found = data->SelectAttribute(elementPath, Utf8(attribute).c_str());
    if (!found || !found->parent)
        return false;
    // The temporary Utf8 lives until the end of this statement, so the pointer from Content is
    // still valid while xmlSetProp copies the text.
    return xmlSetProp(found->parent, found->name, Content(data, Utf8(value))) != nullptr;
}

bool CLuXMLManager::GetNodeName(LuXMLDocHandle doc, const LuWChar *path, LuString<LuWChar> *name)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !path)
        return false;
    xmlNodePtr node = data->Select(path);
    if (!node)
        return false;
    std::u16string text;
    switch (node->type) {
    case XML_TEXT_NODE:
        text = u"#text";
        break;
    case XML_CDATA_SECTION_NODE:
        text = u"#cdata-section";
        break;
    case XML_COMMENT_NODE:
        text = u"#comment";
        break;
    case XML_DOCUMENT_NODE:
        text = u"#document";
        break;
    default:
        // Without a prefix the stored name is the whole answer. With one, prefix "x" and name
        // "item" give "x:item".
        if (!node->ns || !node->ns->prefix) {
            AssignUtf8(name, node->name);
            return true;
        }
        text = FromXml(node->ns->prefix) + u":";
        text += FromXml(node->name);
        break;
    }
    Assign(name, text);
    return true;
}

bool CLuXMLManager::AddAttribute(LuXMLDocHandle doc, const LuWChar *elementPath,
                                 const LuWChar *attribute, const LuWChar *value)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !elementPath || !attribute)
        return false;
    Utf8 name(attribute);
    if (!IsValidName(X(name)))
        return false;
    xmlNodePtr element = data->Select(elementPath);
    if (!element || element->type != XML_ELEMENT_NODE)
        return false;
    // Replaces an attribute of that name; a new one of a type the DTD declares as ID is
    // registered with the document, so id() finds it.
    return xmlSetProp(element, X(name), Content(data, Utf8(value))) != nullptr;
}

bool CLuXMLManager::RemoveAttribute(LuXMLDocHandle doc, const LuWChar *elementPath,
                                    const LuWChar *attribute)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !elementPath || !attribute)
        return false;
    xmlNodePtr element = data->Select(elementPath);
    if (!element || element->type != XML_ELEMENT_NODE)
        return false;
    Utf8 name(attribute);
    // Only an attribute without a namespace matches. xmlRemoveProp frees the attribute, so the
    // loop must return at once and not advance from it.
    for (xmlAttrPtr a = element->properties; a; a = a->next)
        if (!a->ns && xmlStrEqual(a->name, X(name)))
            return xmlRemoveProp(a) == 0;
    return false;
}

// Counts text, comments and other kinds as well as elements, so the indexes GetChildPath takes run
// from 0 to this count minus 1. For "<A>text<B/></A>" the count is 2. A failed lookup also gives
// 0, the same as a node without children.
int CLuXMLManager::GetNumChildren(LuXMLDocHandle doc, const LuWChar *path)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !path)
        return 0;
    xmlNodePtr node = data->Select(path);
    if (!node)
        return 0;
    int count = 0;
    for (xmlNodePtr child = node->children; child; child = child->next)
        ++count;
    return count;
}

bool CLuXMLManager::AddElement(LuXMLDocHandle doc, const LuWChar *parentPath, const LuWChar *name,
                               LuString<LuWChar> *newPath)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !parentPath || !name)
        return false;
    xmlNodePtr parent = data->Select(parentPath);
    xmlNodePtr element = CreateElement(data, parent, X(Utf8(name)));
    if (!element)
        return false;
    // The element is added whether or not the caller wants its path.
    if (newPath) {
        // The prefix is made positional, so "/A/B" becomes "/A[1]/B[1]". Under the document node
        // it is empty, which makes the root's path "/A[1]".
        std::u16string path = parent->type == XML_DOCUMENT_NODE
                                  ? std::u16string()
                                  : data->PrefixPath(parentPath, parent);
        path += u'/';
        path += name;
        // The position is taken after the element was linked, so it counts the new element: a
        // second B under "/A[1]" gives "/A[1]/B[2]".
        AppendPosition(path, data->PositionOf(element));
        // A following call with the new path, such as adding an attribute, can then start from the
        // cached element.
        data->Remember(path, element);
        Assign(newPath, path);
    }
    return true;
}

bool CLuXMLManager::AddCDATASection(LuXMLDocHandle doc, const LuWChar *path)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !path)
        return false;
    xmlNodePtr element = data->Select(path);
    if (!element || element->type != XML_ELEMENT_NODE)
        return false;
    // The section starts empty. It gives SetText a node to fill, since SetText fails on an element
    // with no text or CDATA child.
    xmlNodePtr section = xmlNewCDataBlock(data->GetDocument(), X(""), 0);
    if (!section)
        return false;
    data->AppendChild(element, section);
    return true;
}

bool CLuXMLManager::RemoveNode(LuXMLDocHandle doc, const LuWChar *path)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !path)
        return false;
    // An XPath expression can select an attribute or the document node; both are refused here, and
    // attributes go through RemoveAttribute.
    xmlNodePtr node = data->Select(path);
    if (!node || !node->parent || node->type == XML_ATTRIBUTE_NODE ||
        node->type == XML_DOCUMENT_NODE)
        return false;
    data->RemoveNode(node);
    return true;
}

bool CLuXMLManager::GetChildPath(LuXMLDocHandle doc, const LuWChar *path, int index,
                                 LuString<LuWChar> *childPath)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !path)
        return false;
    xmlNodePtr parent = data->Select(path);
    xmlNodePtr child = data->ChildAt(parent, index);
    if (!child)
        return false;
    // An element child gets its own path, such as "/A[1]/B[2]". For a text or comment child of
    // that B the result is "/A[1]/B[2]" again, the path of the parent.
    std::u16string result;
    if (child->type == XML_ELEMENT_NODE) {
        if (parent->type != XML_DOCUMENT_NODE)
            result = data->PrefixPath(path, parent);
        result += u'/';
        if (child->ns && child->ns->prefix) {
            AppendName(result, child->ns->prefix);
            result += u':';
        }
        AppendName(result, child->name);
        AppendPosition(result, data->PositionOf(child));
        data->Remember(result, child);
    } else {
        // Any other child is reached through its element ancestors only.
        result = data->PathOf(parent);
    }
    Assign(childPath, result);
    return true;
}

bool CLuXMLManager::GetText(LuXMLDocHandle doc, const LuWChar *path, LuString<LuWChar> *text)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !path)
        return false;
    xmlNodePtr element = data->Select(path);
    if (!element)
        return false;
    // Tells an element without text, which fails, from one whose text is empty, which succeeds.
    // Only direct children are joined: "<A>one<B>two</B>three</A>" gives "onethree".
    bool found = false;
    std::string joined;
    for (xmlNodePtr child = element->children; child; child = child->next) {
        if (child->type != XML_TEXT_NODE && child->type != XML_CDATA_SECTION_NODE)
            continue;
        found = true;
        if (child->content)
            joined += reinterpret_cast<const char *>(child->content);
    }
    if (!found)
        return false;
    Assign(text, LuUtf8ToUtf16(joined));
    return true;
}

bool CLuXMLManager::SetText(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *text)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !path)
        return false;
    xmlNodePtr element = data->Select(path);
    if (!element)
        return false;
    // The first text or CDATA child is kept to receive the new text and later ones are removed, so
    // GetText then returns just the new text. Child elements stay where they are.
    xmlNodePtr first = nullptr;
    for (xmlNodePtr child = element->children; child;) {
        // Read before the child may be freed by RemoveNode.
        xmlNodePtr next = child->next;
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            if (!first)
                first = child;
            else
                data->RemoveNode(child);
        }
        child = next;
    }
    if (!first)
        return false;
    // The node keeps its kind, so a CDATA section stays one. For these kinds libxml2 stores the
    // text as it is, without parsing markup or references in it.
    xmlNodeSetContent(first, Content(data, Utf8(text)));
    return true;
}

bool CLuXMLManager::AddTextBlock(LuXMLDocHandle doc, const LuWChar *parentPath, const LuWChar *name,
                                 const LuWChar *text)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !parentPath || !name)
        return false;
    // The new element itself is filled, whatever other elements of that name the parent has.
    xmlNodePtr element = CreateElement(data, data->Select(parentPath), X(Utf8(name)));
    if (!element)
        return false;
    if (!xmlSetProp(element, X("TYPE"), X("TEXT")))
        return false;
    // Held in a variable because both its text and its size are needed. xmlNewCDataBlock takes a
    // length in bytes, and "é" is one UTF-16 unit but two bytes in UTF-8.
    Utf8 content(text);
    xmlNodePtr section = xmlNewCDataBlock(data->GetDocument(), Content(data, content),
                                          static_cast<int>(content.size()));
    if (!section)
        return false;
    data->AppendChild(element, section);
    return true;
}

bool CLuXMLManager::RemoveElement(LuXMLDocHandle doc, const LuWChar *path)
{
    return RemoveNode(doc, path);
}

bool CLuXMLManager::AddTextNode(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *text)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !path)
        return false;
    xmlNodePtr element = data->Select(path);
    if (!element || element->type != XML_ELEMENT_NODE)
        return false;
    // The text is stored raw and escaped on output, so callers pass "<" and not "&lt;". It becomes
    // a separate last child even after another text node, which raises GetNumChildren by one.
    xmlNodePtr node = xmlNewDocText(data->GetDocument(), Content(data, Utf8(text)));
    if (!node)
        return false;
    data->AppendChild(element, node);
    return true;
}

bool CLuXMLManager::SetValidateOnParse(LuXMLDocHandle doc, bool validate)
{
    CLuXMLDocData *data = Find(doc);
    if (!data)
        return false;
    // Only the setting is stored; the tree already held is not checked again.
    data->SetValidateOnParse(validate);
    return true;
}
