/*
 * Implements the XML manager on trees of nodes held in memory, with no parser or files behind it.
 * A document handle is the address of a nameless top node, and Root turns it back into that node
 * by searching the list of documents. Most operations then pass their path to Select, which walks
 * from the top node to an element, and act on what it finds. PathOf does the reverse, so the paths
 * handed out can be passed back in. Parents own their children, while the link from child to
 * parent is a plain pointer.
 */
#include "LuTestXMLManager.h"

#include <algorithm>

namespace {

// Turns null into an empty string, since building a std::u16string from a null pointer is
// undefined.
std::u16string Text(const LuWChar *text)
{
    return text ? std::u16string(text) : std::u16string();
}

// An empty string also counts as whitespace, because all_of is true for an empty range.
bool IsWhitespace(const std::u16string &text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) {
        return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t';
    });
}

// Removes whitespace-only text at every depth. CDATA sections are kept even if they are blank,
// since only TEXT nodes are tested.
void Strip(LuTestXMLManager::Node *node)
{
    auto &children = node->children;
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](const std::unique_ptr<LuTestXMLManager::Node> &child) {
                                      return child->kind == LuTestXMLManager::Node::TEXT &&
                                             IsWhitespace(child->value);
                                  }),
                   children.end());
    // Recursing after the erase visits only the children that remain.
    for (auto &child : children)
        Strip(child.get());
}

// Appends a compact form of the subtree for comparison in tests. An element a with attribute x =
// 1, an empty child b and the text t gives a(x="1"){b()"t"}. Values are written as they are,
// without escaping.
void DumpNode(const LuTestXMLManager::Node *node, bool withWhitespace, std::u16string &out)
{
    if (node->kind == LuTestXMLManager::Node::TEXT) {
        if (withWhitespace || !IsWhitespace(node->value))
            out += u"\"" + node->value + u"\"";
        return;
    }
    if (node->kind == LuTestXMLManager::Node::CDATA) {
        out += u"<![CDATA[" + node->value + u"]]>";
        return;
    }
    out += node->name + u"(";
    bool first = true;
    for (const auto &attribute : node->attributes) {
        if (!first)
            out += u",";
        out += attribute.first + u"=\"" + attribute.second + u"\"";
        first = false;
    }
    out += u")";
    // Children are collected separately so that the braces appear only if something was written.
    // An element holding just skipped whitespace therefore looks the same as an empty one.
    std::u16string inner;
    for (const auto &child : node->children)
        DumpNode(child.get(), withWhitespace, inner);
    if (!inner.empty())
        out += u"{" + inner + u"}";
}

} // namespace

LuTestXMLManager::LuTestXMLManager() = default;

LuTestXMLManager::~LuTestXMLManager() = default;

// The handle is only compared with the addresses of live documents and never dereferenced, so a
// null or unknown handle gives null.
LuTestXMLManager::Node *LuTestXMLManager::Root(LuXMLDocHandle doc)
{
    for (auto &document : documents)
        if (reinterpret_cast<LuXMLDocHandle>(document.get()) == doc)
            return document.get();
    return nullptr;
}

std::u16string LuTestXMLManager::Dump(LuXMLDocHandle doc, bool withWhitespace)
{
    std::u16string out;
    // The top node itself is left out; the text starts with its children.
    if (Node *root = Root(doc))
        for (const auto &child : root->children)
            DumpNode(child.get(), withWhitespace, out);
    return out;
}

void LuTestXMLManager::StripWhitespace(LuXMLDocHandle doc)
{
    if (Node *root = Root(doc))
        Strip(root);
}

// Follows a path such as "/a/b[2]": the first element a, then the second b among its children. An
// empty path gives the document's top node, and null means a malformed path or no match.
LuTestXMLManager::Node *LuTestXMLManager::Select(LuXMLDocHandle doc, const LuWChar *pathText)
{
    Node *node = Root(doc);
    if (!node || !pathText)
        return nullptr;
    std::u16string path(pathText);
    size_t position = 0;
    while (position < path.size()) {
        // Later steps start at the slash found by the previous one, so this rejects only a path
        // that does not begin with a slash.
        if (path[position] != u'/')
            return nullptr;
        size_t next = path.find(u'/', position + 1);
        std::u16string step =
            path.substr(position + 1,
                        next == std::u16string::npos ? std::u16string::npos : next - position - 1);
        position = next == std::u16string::npos ? path.size() : next;
        // A step without brackets means the first element of that name.
        int index = 1;
        size_t bracket = step.find(u'[');
        if (bracket != std::u16string::npos) {
            // Digits build up from 0, so "[12]" goes 1, then 1 * 10 + 2 = 12.
            index = 0;
            for (size_t i = bracket + 1; i < step.size() && step[i] != u']'; ++i) {
                if (step[i] < u'0' || step[i] > u'9')
                    return nullptr;
                index = index * 10 + (step[i] - u'0');
            }
            step = step.substr(0, bracket);
        }
        Node *found = nullptr;
        for (auto &child : node->children)
            if (child->kind == Node::ELEMENT && child->name == step && --index == 0) {
                found = child.get();
                break;
            }
        if (!found)
            return nullptr;
        node = found;
    }
    return node;
}

// Writes the path from the node upwards, putting each step in front of the last. The top node has
// no parent and ends the loop, so its own path is empty.
std::u16string LuTestXMLManager::PathOf(const Node *node)
{
    // Text and CDATA nodes give their element's path.
    if (node->kind != Node::ELEMENT)
        node = node->parent;
    std::u16string path;
    for (; node && node->parent; node = node->parent) {
        // Counts from 1 and adds one for each earlier sibling element of the same name. With
        // children p, text, p the second p becomes "p[2]". The index is written even when the name
        // is unique.
        int position = 1;
        for (const auto &sibling : node->parent->children) {
            if (sibling.get() == node)
                break;
            if (sibling->kind == Node::ELEMENT && sibling->name == node->name)
                ++position;
        }
        std::string digits = std::to_string(position);
        path =
            u"/" + node->name + u"[" + std::u16string(digits.begin(), digits.end()) + u"]" + path;
    }
    return path;
}

// The list holds pointers to the nodes, so a handle stays valid when the list grows.
LuXMLDocHandle LuTestXMLManager::CreateDocument()
{
    documents.push_back(std::make_unique<Node>());
    return reinterpret_cast<LuXMLDocHandle>(documents.back().get());
}

// Erasing the entry frees the whole tree, and every handle or node pointer into it becomes
// invalid.
bool LuTestXMLManager::ReleaseDocument(LuXMLDocHandle doc)
{
    for (auto it = documents.begin(); it != documents.end(); ++it)
        if (reinterpret_cast<LuXMLDocHandle>(it->get()) == doc) {
            documents.erase(it);
            return true;
        }
    return false;
}

bool LuTestXMLManager::LoadFile(LuXMLDocHandle, const LuWChar *)
{
    return false; // documents of this manager live in memory only
}

bool LuTestXMLManager::SaveFile(LuXMLDocHandle, const LuWChar *)
{
    return false;
}

// The output is written only when the attribute is found; otherwise the caller's string keeps its
// value.
bool LuTestXMLManager::GetAttribute(LuXMLDocHandle doc, const LuWChar *elementPath,
                                    const LuWChar *attribute, LuString<LuWChar> *value)
{
    Node *node = Select(doc, elementPath);
    if (!node || !value)
        return false;
    for (const auto &each : node->attributes)
        if (each.first == Text(attribute)) {
            *value = each.second.c_str();
            return true;
        }
    return false;
}

// Changes an existing attribute and fails if there is none; AddAttribute is the one that creates
// it.
bool LuTestXMLManager::SetAttribute(LuXMLDocHandle doc, const LuWChar *elementPath,
                                    const LuWChar *attribute, const LuWChar *value)
{
    Node *node = Select(doc, elementPath);
    if (!node)
        return false;
    for (auto &each : node->attributes)
        if (each.first == Text(attribute)) {
            each.second = Text(value);
            return true;
        }
    return false;
}

bool LuTestXMLManager::GetNodeName(LuXMLDocHandle doc, const LuWChar *path, LuString<LuWChar> *name)
{
    Node *node = Select(doc, path);
    if (!node || !name)
        return false;
    *name = node->name.c_str();
    return true;
}

// Creates the attribute or overwrites it in place, so a name occurs once and keeps its position in
// the dump.
bool LuTestXMLManager::AddAttribute(LuXMLDocHandle doc, const LuWChar *elementPath,
                                    const LuWChar *attribute, const LuWChar *value)
{
    Node *node = Select(doc, elementPath);
    // An empty path selects the document's top node, which takes no attributes.
    if (!node || node == Root(doc) || !attribute)
        return false;
    for (auto &each : node->attributes)
        if (each.first == attribute) {
            each.second = Text(value);
            return true;
        }
    node->attributes.emplace_back(attribute, Text(value));
    return true;
}

bool LuTestXMLManager::RemoveAttribute(LuXMLDocHandle doc, const LuWChar *elementPath,
                                       const LuWChar *attribute)
{
    Node *node = Select(doc, elementPath);
    if (!node)
        return false;
    auto &attributes = node->attributes;
    auto it = std::find_if(attributes.begin(), attributes.end(),
                           [&](const auto &each) { return each.first == Text(attribute); });
    if (it == attributes.end())
        return false;
    attributes.erase(it);
    return true;
}

// Text and CDATA nodes are counted along with elements, matching the indices GetChildPath accepts.
// A path that is not found also gives 0.
int LuTestXMLManager::GetNumChildren(LuXMLDocHandle doc, const LuWChar *path)
{
    Node *node = Select(doc, path);
    return node ? static_cast<int>(node->children.size()) : 0;
}

// Appends the element as the last child. An empty parent path puts it at the top level of the
// document.
bool LuTestXMLManager::AddElement(LuXMLDocHandle doc, const LuWChar *parentPath,
                                  const LuWChar *name, LuString<LuWChar> *newPath)
{
    Node *parent = Select(doc, parentPath);
    if (!parent || !name || !*name)
        return false;
    auto element = std::make_unique<Node>();
    element->name = name;
    element->parent = parent;
    parent->children.push_back(std::move(element));
    // The path is worked out after insertion because its index depends on the siblings before it.
    if (newPath)
        *newPath = PathOf(parent->children.back().get()).c_str();
    return true;
}

// The section starts empty; SetText can fill it afterwards if no other text or CDATA node comes
// before it.
bool LuTestXMLManager::AddCDATASection(LuXMLDocHandle doc, const LuWChar *path)
{
    Node *node = Select(doc, path);
    if (!node)
        return false;
    auto section = std::make_unique<Node>();
    section->kind = Node::CDATA;
    section->parent = node;
    node->children.push_back(std::move(section));
    return true;
}

// Paths are positional, so removing the first of two p elements turns "p[2]" into "p[1]" and stale
// paths may then name another element or none.
bool LuTestXMLManager::RemoveNode(LuXMLDocHandle doc, const LuWChar *path)
{
    Node *node = Select(doc, path);
    // The document's top node has no parent and cannot be removed this way.
    if (!node || !node->parent)
        return false;
    auto &siblings = node->parent->children;
    siblings.erase(
        std::find_if(siblings.begin(), siblings.end(),
                     [&](const std::unique_ptr<Node> &each) { return each.get() == node; }));
    return true;
}

// For a text or CDATA child the result is the path of the element asked about, because paths name
// only elements.
bool LuTestXMLManager::GetChildPath(LuXMLDocHandle doc, const LuWChar *path, int index,
                                    LuString<LuWChar> *childPath)
{
    Node *node = Select(doc, path);
    if (!node || !childPath || index < 0 || index >= static_cast<int>(node->children.size()))
        return false;
    *childPath = PathOf(node->children[static_cast<size_t>(index)].get()).c_str();
    return true;
}

// Returns the first text or CDATA child alone; later ones are not joined to it, and text inside
// child elements is not searched.
bool LuTestXMLManager::GetText(LuXMLDocHandle doc, const LuWChar *path, LuString<LuWChar> *text)
{
    Node *node = Select(doc, path);
    if (!node || !text)
        return false;
    for (const auto &child : node->children)
        if (child->kind != Node::ELEMENT) {
            *text = child->value.c_str();
            return true;
        }
    return false;
}

// Replaces the first text or CDATA child and fails if there is none, so one has to be added
// beforehand.
bool LuTestXMLManager::SetText(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *text)
{
    Node *node = Select(doc, path);
    if (!node)
        return false;
    for (auto &child : node->children)
        if (child->kind != Node::ELEMENT) {
            child->value = Text(text);
            return true;
        }
    return false;
}

bool LuTestXMLManager::AddTextBlock(LuXMLDocHandle doc, const LuWChar *parentPath,
                                    const LuWChar *name, const LuWChar *text)
{
    LuString<LuWChar> path;
    // The order matters: AddElement fills in the path the other calls use, and the CDATA section
    // must exist before SetText can write to it. A failing step stops the chain.
    return AddElement(doc, parentPath, name, &path) &&
           AddAttribute(doc, path.GetBuffer(), u"TYPE", u"TEXT") &&
           AddCDATASection(doc, path.GetBuffer()) && SetText(doc, path.GetBuffer(), text);
}

bool LuTestXMLManager::RemoveElement(LuXMLDocHandle doc, const LuWChar *path)
{
    return RemoveNode(doc, path);
}

// Appends a new node even if the element already has text, in which case GetText still returns the
// earlier one.
bool LuTestXMLManager::AddTextNode(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *text)
{
    Node *node = Select(doc, path);
    if (!node)
        return false;
    auto textNode = std::make_unique<Node>();
    textNode->kind = Node::TEXT;
    textNode->value = Text(text);
    textNode->parent = node;
    node->children.push_back(std::move(textNode));
    return true;
}

bool LuTestXMLManager::SetValidateOnParse(LuXMLDocHandle doc, bool)
{
    // The flag is ignored, as nothing is parsed; the result only tells whether the document
    // exists.
    return Root(doc) != nullptr;
}

// Drops the old content and adds one root element; the last argument is ignored. An empty root
// name is refused by AddElement, but only after the old content has gone.
bool LuTestXMLManager::InitDocument(LuXMLDocHandle doc, const LuWChar *rootName, const LuWChar *)
{
    Node *root = Root(doc);
    if (!root || !rootName)
        return false;
    root->children.clear();
    return AddElement(doc, u"", rootName, nullptr);
}
