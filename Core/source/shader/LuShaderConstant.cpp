/*
 * Ties a shader register to a variable node that is found by name, and derives the data type and
 * register count from that node. Update keeps the tie current: a rename of the bound node is
 * followed, while a general update or one sent by a variable searches again. The pointer itself is
 * not saved, so a loaded constant is unbound, and therefore invalid, until an update finds its
 * variable.
 */
#include "LuShaderConstant.h"

#include "LuDynamicVariable.h"
#include "LuNodeText.h"
#include "LuNodeXMLValues.h"

LU_DEFINE_NODE_CHILD_RULE_LIST(LuShaderConstant);

LuShaderConstant::LuShaderConstant()
    : registerIndex(-1)
    , parameterNode(nullptr)
{
    LuNode::SetType(u"LuShaderConstant");
    SetIsHidden(true);
}

LuShaderConstant::LuShaderConstant(const LuWChar *constantName, const LuWChar *dataTypeName,
                                   int registerIndexValue)
    : LuShaderConstant()
{
    registerIndex = registerIndexValue;
    if (dataTypeName)
        dataType = dataTypeName;
    if (constantName)
        name = constantName;
}

LuShaderConstant::LuShaderConstant(LuNode *parameter, int registerIndexValue)
    : LuShaderConstant()
{
    registerIndex = registerIndexValue;
    parameterNode = parameter;
    if (parameter) {
        SetDataTypeFrom(parameter);
        name = parameter->GetName();
    }
}

LuShaderConstant::~LuShaderConstant() = default;

void LuShaderConstant::SetDataTypeFrom(const LuNode *node)
{
    LuNodeText::TextView last = LuNodeText::LastComponent(LuNodeText::View(node->GetTypeChain()));
    dataType.Assign(last.data(), 0, static_cast<int>(last.size()));
    // Cleared explicitly, so an empty component does not depend on what Assign does with a length
    // of zero.
    if (last.empty())
        dataType.Empty();
}

void LuShaderConstant::LinkToParameterNode(LuNode *node)
{
    parameterNode = node;
    if (node)
        SetDataTypeFrom(node);
}

void LuShaderConstant::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    // This must come before the search below. The renamed variable is still the right one, but a
    // search would look for its old name and could lose the binding.
    if (updateType == LU_NODE_UPDATE_RENAME && sender && sender == parameterNode) {
        SetName(sender->GetName().GetBuffer());
        SetDataTypeFrom(sender);
        LuNode::Update(updateType, sender);
        return;
    }
    // An update from a variable can change which one is nearest, so the search runs even when the
    // sender is not the bound node.
    if (updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
        (sender && sender->IsKindOf(u"LuVariable"))) {
        LuNode *found = SearchBackForNodeTypeNamed(u"LuVariable", name.GetBuffer());
        if (found == this)
            found = nullptr;
        // A failed search unbinds the constant, but dataType keeps its last value, so
        // GetElementCount can still answer from it.
        parameterNode = found;
        if (found)
            SetDataTypeFrom(found);
    }
    LuNode::Update(updateType, sender);
}

int LuShaderConstant::GetElementCount()
{
    if (dataType == u"LuFloatVariable" || dataType == u"LuColorVariable" ||
        dataType == u"LuIntegerVariable" || dataType == u"LuBooleanVariable" ||
        dataType == u"LuVectorVariable")
        return 1;
    if (dataType == u"LuMatrixVariable")
        return 4;
    if (dataType == u"LuDynamicVariable")
        return DynamicElementCount();
    return 0;
}

int LuShaderConstant::DynamicElementCount() const
{
    // The cast gives null both for an unbound constant and for a node of another class; both get
    // the fallback of 4.
    const LuDynamicVariable *table = dynamic_cast<const LuDynamicVariable *>(parameterNode);
    if (table) {
        // For example, 1x6 and 6x1 both give (6 + 3) / 4 = 2 registers, 1x1 gives 1, and 3x4 gives
        // 3.
        int rows = table->GetNumRows();
        int columns = table->GetNumColumns();
        // A row or a column packs four elements into each register; a matrix takes one per row.
        if (rows < columns ? rows == 1 : columns == 1)
            return (rows * columns + 3) / 4;
        return rows;
    }
    return 4;
}

bool LuShaderConstant::IsNodeValid()
{
    if (!parameterNode)
        return false;
    return LuNode::IsNodeValid();
}

bool LuShaderConstant::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuNode::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    if (!xml || !LuNodeXMLValues::GetInt(xml, doc, path, u"REGISTER", &registerIndex))
        return false;
    // Bound again by the next update.
    parameterNode = nullptr;
    return true;
}

bool LuShaderConstant::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuNode::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    return xml && LuNodeXMLValues::AddInt(xml, doc, path, u"REGISTER", registerIndex);
}

LuNode *LuShaderConstant::Clone(bool copyDescription)
{
    return CloneAs<LuShaderConstant>(copyDescription);
}

const LuWChar *LuShaderConstant::GetDescription()
{
    // Built in a member because the returned pointer refers to its buffer; the next call replaces
    // the text.
    descriptionText = u"Shader Constant: ";
    descriptionText += name;
    return descriptionText.GetBuffer();
}

void LuShaderConstant::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    LuShaderConstant *target = dynamic_cast<LuShaderConstant *>(dest);
    if (!target)
        return;
    target->registerIndex = registerIndex;
    // The copy shares the bound node, which neither constant owns, until an update makes it search
    // from its own place in the tree.
    target->parameterNode = parameterNode;
    target->dataType = dataType;
}
