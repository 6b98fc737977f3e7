/*
 * Holds a single bool as a variable node. The value is turned into TRUE or FALSE text for
 * descriptions, handed to another node by CopyNodeData, and written to and read from the XML
 * attribute VALUE. Each of the copy, load and save steps runs the LuVariable part first.
 */
#include "LuBooleanVariable.h"

#include "LuNodeXMLValues.h"

#include <new>

using namespace LuNodeXMLValues;

LU_DEFINE_NODE_CHILD_RULE_LIST(LuBooleanVariable);

LuBooleanVariable::LuBooleanVariable()
    : value(true)
{
    SetType(u"LuBooleanVariable");
}

LuBooleanVariable::LuBooleanVariable(bool v)
    : value(v)
{
    SetType(u"LuBooleanVariable");
}

LuBooleanVariable::~LuBooleanVariable() = default;

LuNode *LuBooleanVariable::Clone(bool copyDescription)
{
    return CloneAs<LuBooleanVariable>(copyDescription);
}

const LuWChar *LuBooleanVariable::GetDescription()
{
    descriptionText =
        DescriptionHeading(u"Boolean variable: ", u"Predefined (%s) boolean variable: ");
    descriptionText += value ? u"TRUE" : u"FALSE";
    return descriptionText.GetBuffer();
}

void LuBooleanVariable::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuVariable::CopyNodeData(dest, copyDescription);
    // A destination of another class gives null here and receives no more than the base class
    // data.
    LuBooleanVariable *variable = dynamic_cast<LuBooleanVariable *>(dest);
    if (variable)
        variable->value = value;
}

bool LuBooleanVariable::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    // The && stops at a base class failure, so value then stays as it was.
    return LuVariable::LoadXMLData(doc, path, version) &&
           GetBool(Manager(), doc, path, u"VALUE", &value);
}

bool LuBooleanVariable::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    return LuVariable::SaveXMLData(doc, path) && AddBool(Manager(), doc, path, u"VALUE", value);
}
