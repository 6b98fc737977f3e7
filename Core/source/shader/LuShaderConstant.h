// A shader constant binds one parameter of a shader to a workspace variable. It carries the
// variable's name and finds the variable itself, searching outward from the shader, so a variable
// of the pass hides one of the effect, which hides one of the workspace. Constants are hidden
// nodes.
#pragma once

#include "LuNode.h"

class LU_CORE_API LuShaderConstant : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuShaderConstant)
public:
    // Register -1, unbound, empty data type; the name stays the base's.
    LuShaderConstant();
    LuShaderConstant(const LuWChar *constantName, const LuWChar *dataTypeName, int registerIndex);
    // Bound to parameter, named after it; the data type is the parameter's class name.
    LuShaderConstant(LuNode *parameter, int registerIndex);
    ~LuShaderConstant() override;

    // Binds to the nearest variable of the constant's name, and follows a rename of the bound
    // variable.
    void Update(LuNodeUpdateType updateType, LuNode *sender) override;
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // False while no variable is bound.
    bool IsNodeValid() override;

    int GetRegister() const { return registerIndex; }
    void SetRegister(int index) { registerIndex = index; }
    const LuString<LuWChar> &GetDataType() const { return dataType; }
    LuNode *GetParameterNode() const { return parameterNode; }
    // Binds to node (the name is not changed); a non-null node gives the data type.
    void LinkToParameterNode(LuNode *node);
    // Four-component constant registers the bound parameter occupies: 1 for scalars, colours and
    // vectors, 4 for matrices, by shape for tables, 0 for anything else.
    int GetElementCount();

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    // A shallow copy would alias the bound node without the tree knowing.
    LuShaderConstant(const LuShaderConstant &) = delete;
    LuShaderConstant &operator=(const LuShaderConstant &) = delete;

    void SetDataTypeFrom(const LuNode *node);
    // Registers of a bound table by its shape; 4 when the parameter is not a table.
    int DynamicElementCount() const;

    int registerIndex;
    LuNode *parameterNode; // not owned
    LuString<LuWChar> dataType;
};
