// Writing and reading a node's element: one element per node named by its class, the NAME and
// API attributes, indentation text, and one child element per child node.
#include "ILuApplication.h"
#include "ILuXMLManager.h"
#include "LuNode.h"
#include "LuNodeXMLValues.h"

#include <string>
#include <string_view>

namespace {

// A line feed and one blank per "/" of the parent's path: one blank per level.
std::u16string Indent(const LuWChar *parentPath)
{
    std::u16string indent = u"\n";
    for (const LuWChar *c = parentPath; c && *c; ++c)
        if (*c == u'/')
            indent += u' ';
    return indent;
}

} // namespace

bool LuNode::SaveXMLNode(LuXMLDocHandle doc, const LuWChar *parentPath, bool sort)
{
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    if (!xml)
        return false;
    std::u16string indent = Indent(parentPath);
    xml->AddTextNode(doc, parentPath, indent.c_str());
    LuString<LuWChar> elementPath;
    if (!xml->AddElement(doc, parentPath, GetType().GetBuffer(), &elementPath))
        return false;
    if (sort) {
        SortChildren();
        UpdateAllChildren(LU_NODE_UPDATE_GENERAL, this);
        Update(LU_NODE_UPDATE_GENERAL, this);
    }
    // A node whose own data cannot be written fails the save rather than leaving an element
    // without its children behind a successful result.
    bool saved = SaveXMLData(doc, elementPath.GetBuffer());
    if (saved) {
        for (iterator it = children.Begin(); it != children.End(); ++it)
            if (!(*it)->SaveXMLNode(doc, elementPath.GetBuffer(), false))
                return false;
        saved = SaveXMLTrailingData(doc, elementPath.GetBuffer());
    }
    if (children.GetCount() > 0)
        xml->AddTextNode(doc, elementPath.GetBuffer(), indent.c_str());
    return saved;
}

bool LuNode::SaveXMLTrailingData(LuXMLDocHandle, const LuWChar *)
{
    return true;
}

bool LuNode::SaveXMLNode(LuXMLDocHandle doc, const LuWChar *parentPath)
{
    return SaveXMLNode(doc, parentPath, true);
}

bool LuNode::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    if (!xml)
        return false;
    return xml->AddAttribute(doc, path, u"NAME", name.GetBuffer()) &&
           xml->AddAttribute(doc, path, u"API", api.GetBuffer());
}

bool LuNode::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *)
{
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    if (!xml)
        return false;
    LuString<LuWChar> value;
    if (!xml->GetAttribute(doc, path, u"NAME", &value))
        return false;
    SetName(value.GetBuffer());
    if (xml->GetAttribute(doc, path, u"API", &value)) {
        if (std::u16string(value.GetBuffer()) == u"None")
            value.Empty();
        SetAPI(value.GetBuffer(), false);
    }
    return true;
}

bool LuNode::LoadXMLNode(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    ILuApplication *app = getLuApp();
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    if (!app || !xml)
        return false;
    if (!LoadXMLData(doc, path, version))
        return false;
    int count = xml->GetNumChildren(doc, path);
    for (int i = 0; i < count; ++i) {
        LuString<LuWChar> childPath;
        LuString<LuWChar> elementName;
        if (!xml->GetChildPath(doc, path, i, &childPath) ||
            !xml->GetNodeName(doc, childPath.GetBuffer(), &elementName))
            return false;
        // A child that is no element (text outside a text block) is given its parent's own
        // path; reading it as a node would load the same element again, endlessly.
        if (std::u16string_view(childPath.GetBuffer()) == std::u16string_view(path))
            return false;
        LuNode *child = app->CreateNode(elementName.GetBuffer(), version);
        if (!child)
            return false;
        if (!child->LoadXMLNode(doc, childPath.GetBuffer(), version) || !AddChild(child, nullptr)) {
            delete child;
            return false;
        }
    }
    return true;
}
