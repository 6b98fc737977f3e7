// The constant register list of an assembly shader as a model: 256 rows c0 .. c255, each
// showing the shader constant bound there (its name and its variable's current value), and the
// link menu that offers the variables a register can be bound to. Bound constants are the
// shader's LuShaderConstant children; a matrix or table occupies several rows.
#pragma once

#include <string>
#include <vector>

class LuNode;
class LuShader;
class LuShaderConstant;

struct LuShaderConstantRow
{
    std::u16string name = u"..."; // "..." on an empty row
    std::u16string value;         // "Invalid Link" when the bound variable is missing or wrong
    LuShaderConstant *constant = nullptr;
};

class LuShaderConstantRows
{
public:
    static const int kRowCount = 256;

    LuShaderConstantRows();

    // "c%d".
    static std::u16string RegisterName(int row);

    // Rows first .. first + count - 1 become empty (clamped to the list).
    void ResetRows(int first, int count);
    // Every row showing the constant becomes empty.
    void ResetRowsOf(const LuShaderConstant *constant);
    // Empties every row, then fills the rows of each of the shader's constants in order (a
    // later constant overwrites what an earlier one showed on the same rows).
    void RefreshAllRows(LuShader *shader);
    // Writes a constant's rows from its register over its element count; rows beyond c255 are
    // not written.
    void FillConstantRows(LuShaderConstant *constant);

    const LuShaderConstantRow &Row(int row) const { return rows[row]; }
    // The constant shown on a row; null for an empty row or a row outside the list.
    LuShaderConstant *ConstantAt(int row) const;

private:
    void SetRow(int row, const std::u16string &name, const std::u16string &value,
                LuShaderConstant *constant);

    std::vector<LuShaderConstantRow> rows;
};

// The submenus of the link menu, in the order the menu shows them.
enum LuConstantLinkCategory {
    LU_LINK_BOOLEAN,
    LU_LINK_INTEGER,
    LU_LINK_FLOAT,
    LU_LINK_MATRIX,
    LU_LINK_COLOR,
    LU_LINK_CATEGORY_COUNT,
    LU_LINK_NONE = -1
};

// The submenu a variable belongs in: booleans, integers, floats and vectors, colours, and
// matrices (with the dynamic variables by type and shape); LU_LINK_NONE for what a register
// cannot hold.
LuConstantLinkCategory LuConstantLinkCategoryOf(LuNode *variable);

// The command ids of the link menu.
const int LU_CMD_CONSTANT_CLEAR = 20002;
const int LU_CMD_CONSTANT_LINK_FIRST = 20003;
const int LU_CMD_CONSTANT_LINK_LAST = 21003;

struct LuConstantLinkItem
{
    int id;
    std::u16string name;
    LuNode *variable;
};

// The variables offered for linking: the pass's and each enclosing scope's variables in child
// order, nearest scope first; a variable the shader already binds is left out, and so is one
// whose name its submenu already holds (the nearer scope hides it). Ids run from 20003 in walk
// order and stop at 21003.
struct LuConstantLinkMenu
{
    std::vector<LuConstantLinkItem> items[LU_LINK_CATEGORY_COUNT];

    bool IsEmpty() const;
    // The variable of a command id; null when none.
    LuNode *Find(int id) const;
};
LuConstantLinkMenu LuBuildConstantLinkMenu(LuShader *shader);

// Deletes a shader constant as every deletion of a node is made: the removal announced before
// (LU_MSG_NODE_REMOVING) and after (LU_MSG_NODE_REMOVED) it leaves the shader, the deletion
// recorded as an undo step (joining the operation open at the time), then the node deleted.
void LuDeleteShaderConstant(LuShaderConstant *constant);
// Binds the variable to a register of the shader as a new constant, recorded as an undo step
// and announced with LU_MSG_NODE_ADDED. A constant the new one would replace (same name or
// register) is deleted first as LuDeleteShaderConstant deletes. Null when the shader refuses
// it (nothing else changes).
LuShaderConstant *LuLinkShaderConstant(LuShader *shader, LuNode *variable, int registerIndex);
