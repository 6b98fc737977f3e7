/*
 * Keeps four floats in red, green, blue, alpha order as a variable node. Every constructor goes
 * through Init, which sets the type name and the channels; the named forms set the node's name
 * after that. Copying, loading and saving run the LuVariable step first and then handle the whole
 * array at once.
 */
#include "LuColorVariable.h"

#include "LuNodeXMLValues.h"

#include <new>

using namespace LuNodeXMLValues;

LU_DEFINE_NODE_CHILD_RULE_LIST(LuColorVariable);

LuColorVariable::LuColorVariable()
{
    Init(1.0f, 1.0f, 1.0f, 1.0f);
}

LuColorVariable::LuColorVariable(float r, float g, float b, float a)
{
    Init(r, g, b, a);
}

LuColorVariable::LuColorVariable(const float values[4])
{
    Init(values[0], values[1], values[2], values[3]);
}

LuColorVariable::LuColorVariable(const LuWChar *nodeName, float r, float g, float b, float a)
{
    Init(r, g, b, a);
    // The qualified call runs LuNode's own SetName, without virtual dispatch.
    LuNode::SetName(nodeName);
}

LuColorVariable::LuColorVariable(const LuWChar *nodeName, const float values[4])
{
    Init(values[0], values[1], values[2], values[3]);
    LuNode::SetName(nodeName);
}

LuColorVariable::~LuColorVariable() = default;

void LuColorVariable::Init(float r, float g, float b, float a)
{
    SetType(u"LuColorVariable");
    color[0] = r;
    color[1] = g;
    color[2] = b;
    color[3] = a;
}

void LuColorVariable::SetValues(const float values[4])
{
    // A null array leaves the present colour unchanged.
    if (!values)
        return;
    for (int i = 0; i < 4; ++i)
        color[i] = values[i];
}

LuNode *LuColorVariable::Clone(bool copyDescription)
{
    return CloneAs<LuColorVariable>(copyDescription);
}

const LuWChar *LuColorVariable::GetDescription()
{
    descriptionText.Empty();
    // Without a predefined variable manager the heading is left out and the text is the four
    // numbers alone.
    if (HasPredefinedVariableManager())
        descriptionText = IsPredefinedVariable() ? u"Predefined color RGBA(float) variable:\n "
                                                 : u"Color RGBA(float) variable:\n ";
    descriptionText.AppendFormat(u"%f, %f, %f, %f", static_cast<double>(color[0]),
                                 static_cast<double>(color[1]), static_cast<double>(color[2]),
                                 static_cast<double>(color[3]));
    return descriptionText.GetBuffer();
}

void LuColorVariable::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuVariable::CopyNodeData(dest, copyDescription);
    // The cast gives null for a destination that is not a colour variable, and the channels are
    // then not copied.
    LuColorVariable *variable = dynamic_cast<LuColorVariable *>(dest);
    if (variable)
        variable->SetValues(color);
}

bool LuColorVariable::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    // When the base class fails to load, the colour has not been touched yet.
    if (!LuVariable::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = Manager();
    return GetFloats(xml, doc, path, u"VALUE", color, 4);
}

bool LuColorVariable::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuVariable::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = Manager();
    return AddFloats(xml, doc, path, u"VALUE", color, 4);
}
