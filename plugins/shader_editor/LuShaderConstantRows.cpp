/*
 * Turns a shader's bound constants into display rows and makes, offers and deletes those bindings.
 * A refresh walks the shader's constants and writes each one's text from its register on, choosing
 * the format by the data type the constant names. The link menu is built from variables in the
 * scopes around the shader, and a picked variable goes to LuLinkShaderConstant, which clears
 * conflicting constants before adding its own. Rows and menu items hold plain pointers they do not
 * own, so they must be rebuilt or reset when the nodes go away. Linking and deleting do not touch
 * the rows themselves; they announce the change by broadcast.
 */
#include "LuShaderConstantRows.h"

#include "ILuApplication.h"
#include "LuBooleanVariable.h"
#include "LuBranchUndoOp.h"
#include "LuColorVariable.h"
#include "LuDynamicVariable.h"
#include "LuFloatVariable.h"
#include "LuIntegerVariable.h"
#include "LuMatrixVariable.h"
#include "LuShader.h"
#include "LuShaderConstant.h"
#include "LuString.h"
#include "LuVectorVariable.h"

#include <algorithm>

namespace {

const char16_t *const kInvalidLink = u"Invalid Link";

// Three significant digits keep a register's text short: 0.123456 shows as 0.123 and 1234.5 as
// 1.23e+03.
std::u16string Four(float a, float b, float c, float d)
{
    LuString<LuWChar> text;
    text.Format(u"(%.3g,%.3g,%.3g,%.3g)", a, b, c, d);
    return LuStdString(text);
}

std::u16string Indexed(const LuString<LuWChar> &name, int index)
{
    LuString<LuWChar> text;
    // The buffer can be null, which %s must not be given.
    text.Format(u"%s[%d]", name.GetBuffer() ? name.GetBuffer() : u"", index);
    return LuStdString(text);
}

// Formats one cell by the table's own type; a type that is neither integer nor boolean is read as
// float.
std::u16string Element(const LuDynamicVariable *table, int row, int column)
{
    LuString<LuWChar> text;
    switch (table->GetDynamicVariableType()) {
    case LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER:
        text.Format(u"%d", table->GetIntegerData(row, column));
        break;
    case LuDynamicVariable::LU_DYNAMIC_VARIABLE_BOOLEAN:
        return table->GetBooleanData(row, column) ? u"true" : u"false";
    default:
        text.Format(u"%.3g", table->GetFloatData(row, column));
        break;
    }
    return LuStdString(text);
}

// The value text of a one-register variable of the class the constant names; false when the
// bound variable is not of that class.
bool ScalarValue(const std::u16string &type, LuNode *variable, std::u16string &value)
{
    // The class named by the constant picks the branch, and the cast then checks the variable
    // really is of it. A null variable fails the cast too, so a missing link and a wrong one both
    // end in false with value untouched.
    if (type == u"LuFloatVariable") {
        if (auto *v = dynamic_cast<LuFloatVariable *>(variable)) {
            // A single number fills all four components, so 0.5 reads (0.5,0.5,0.5,0.5).
            float f = v->GetValue();
            value = Four(f, f, f, f);
            return true;
        }
    } else if (type == u"LuColorVariable") {
        if (auto *v = dynamic_cast<LuColorVariable *>(variable)) {
            value = Four(v->GetR(), v->GetG(), v->GetB(), v->GetA());
            return true;
        }
    } else if (type == u"LuVectorVariable") {
        if (auto *v = dynamic_cast<LuVectorVariable *>(variable)) {
            value = Four(v->GetValue(0), v->GetValue(1), v->GetValue(2), v->GetValue(3));
            return true;
        }
    } else if (type == u"LuBooleanVariable") {
        if (auto *v = dynamic_cast<LuBooleanVariable *>(variable)) {
            value = v->GetValue() ? u"(true,true,true,true)" : u"(false,false,false,false)";
            return true;
        }
    } else if (type == u"LuIntegerVariable") {
        if (auto *v = dynamic_cast<LuIntegerVariable *>(variable)) {
            LuString<LuWChar> text;
            int i = v->GetValue();
            text.Format(u"(%d,%d,%d,%d)", i, i, i, i);
            value = LuStdString(text);
            return true;
        }
    }
    return false;
}

// Must list the same classes as ScalarValue: one handled there but missing here would fall through
// FillConstantRows and show as an invalid link.
bool IsScalarClass(const std::u16string &type)
{
    return type == u"LuFloatVariable" || type == u"LuColorVariable" ||
           type == u"LuVectorVariable" || type == u"LuBooleanVariable" ||
           type == u"LuIntegerVariable";
}

ILuApplication *App()
{
    return getLuApp();
}

// Sends the node's address as the message's first parameter, so the node must still exist during
// the call. Without an application nothing is sent.
void Broadcast(int message, LuNode *node)
{
    if (ILuApplication *app = App())
        app->Broadcast(message, reinterpret_cast<intptr_t>(node), 0, nullptr);
}

} // namespace

// The list gets its full size here and keeps it, which is what lets SetRow and ConstantAt check
// against kRowCount alone.
LuShaderConstantRows::LuShaderConstantRows()
    : rows(kRowCount)
{}

std::u16string LuShaderConstantRows::RegisterName(int row)
{
    LuString<LuWChar> text;
    text.Format(u"c%d", row);
    return LuStdString(text);
}

void LuShaderConstantRows::SetRow(int row, const std::u16string &name, const std::u16string &value,
                                  LuShaderConstant *constant)
{
    // Callers rely on this check to cut off long constants: a matrix at c254 fills c254 and c255,
    // and its last two rows are dropped here.
    if (row < 0 || row >= kRowCount)
        return;
    rows[row].name = name;
    rows[row].value = value;
    rows[row].constant = constant;
}

void LuShaderConstantRows::ResetRows(int first, int count)
{
    // Rows -2 with a count of 5 clamp to 0 up to but not including 3. The sum is made in 64 bits
    // so that a large count cannot overflow it.
    long long begin = std::max(first, 0);
    long long end =
        std::min(static_cast<long long>(first) + count, static_cast<long long>(kRowCount));
    for (long long row = begin; row < end; ++row)
        rows[row] = LuShaderConstantRow();
}

void LuShaderConstantRows::ResetRowsOf(const LuShaderConstant *constant)
{
    if (!constant)
        return;
    // Compares pointers only and does not read the constant. The whole list is searched because
    // the constant may have covered more rows, or another register, when it was last shown.
    for (LuShaderConstantRow &row : rows)
        if (row.constant == constant)
            row = LuShaderConstantRow();
}

LuShaderConstant *LuShaderConstantRows::ConstantAt(int row) const
{
    return row >= 0 && row < kRowCount ? rows[row].constant : nullptr;
}

void LuShaderConstantRows::RefreshAllRows(LuShader *shader)
{
    // Emptied even for a null shader, so no row keeps a pointer into the shader shown before.
    ResetRows(0, kRowCount);
    if (!shader)
        return;
    for (int i = 0; i < shader->GetNumConstants(); ++i)
        FillConstantRows(shader->GetConstantByIndex(i));
}

void LuShaderConstantRows::FillConstantRows(LuShaderConstant *constant)
{
    if (!constant)
        return;
    const int r = constant->GetRegister();
    if (r < 0 || r >= kRowCount)
        return;
    // What a change of the variable's shape left of an earlier, larger display.
    ResetRowsOf(constant);

    const std::u16string type = LuStdString(constant->GetDataType());
    const std::u16string name = LuStdString(constant->GetName());
    LuNode *variable = constant->GetParameterNode();

    if (IsScalarClass(type)) {
        std::u16string value;
        SetRow(r, name, ScalarValue(type, variable, value) ? value : kInvalidLink, constant);
        return;
    }
    if (type == u"LuMatrixVariable") {
        LuMatrixVariable *matrix = dynamic_cast<LuMatrixVariable *>(variable);
        if (!matrix) {
            SetRow(r, name, kInvalidLink, constant);
            return;
        }
        // Each group of four consecutive floats becomes one register row, so row k shows m[4k] to
        // m[4k+3].
        const float *m = matrix->GetData();
        for (int k = 0; k < 4; ++k)
            SetRow(r + k, Indexed(constant->GetName(), k),
                   Four(m[4 * k], m[4 * k + 1], m[4 * k + 2], m[4 * k + 3]), constant);
        return;
    }
    if (type == u"LuDynamicVariable") {
        // Written first so that a table without cells still shows its name and constant; otherwise
        // the first flush overwrites it.
        SetRow(r, name, std::u16string(), constant);
        LuDynamicVariable *table = dynamic_cast<LuDynamicVariable *>(variable);
        if (!table) {
            SetRow(r, name, kInvalidLink, constant);
            return;
        }
        const int rowsOfTable = table->GetNumRows();
        const int columns = table->GetNumColumns();
        // A table with a single row or column is packed four cells to a register; other shapes
        // give each table row its own. A 1 by 6 table fills two registers with 4 and 2 cells, a 2
        // by 3 table two registers with 3 each.
        const int perRegister = std::min(rowsOfTable, columns) == 1 ? 4 : columns;
        const int n = constant->GetElementCount();
        int k = 0;
        int inRegister = 0;
        std::u16string joined;
        // Writes the collected cells as the next register row and starts a new one. The index is
        // left off when the constant has just one element.
        auto flush = [&]() {
            SetRow(r + k, n == 1 ? name : Indexed(constant->GetName(), k), joined, constant);
            ++k;
            inRegister = 0;
            joined.clear();
        };
        for (int row = 0; row < rowsOfTable; ++row)
            for (int column = 0; column < columns; ++column) {
                if (inRegister > 0)
                    joined += u",";
                joined += Element(table, row, column);
                if (++inRegister == perRegister)
                    flush();
            }
        // Writes a last register that is only partly filled, such as the 2 cells left over from 6.
        if (inRegister > 0)
            flush();
        return;
    }
    // A data type not handled above still takes its row, so the register is seen to be in use.
    SetRow(r, name, kInvalidLink, constant);
}

LuConstantLinkCategory LuConstantLinkCategoryOf(LuNode *variable)
{
    if (!variable)
        return LU_LINK_NONE;
    const std::u16string type = LuStdString(variable->GetType());
    LuDynamicVariable *table = dynamic_cast<LuDynamicVariable *>(variable);
    bool fixedVector = false;
    int tableType = -1;
    if (table && type == u"LuDynamicVariable") {
        // Only a table of fixed size with one row or one column counts as a vector and joins the
        // submenu of its element type. A fixed 1 by 4 table of type 1 goes to integers, while a 3
        // by 3 or resizable one falls through to matrices.
        fixedVector =
            table->IsFixedSize() && std::min(table->GetNumRows(), table->GetNumColumns()) == 1;
        tableType = table->GetDynamicVariableType();
    }
    if (type == u"LuBooleanVariable" || (fixedVector && tableType == 2))
        return LU_LINK_BOOLEAN;
    if (type == u"LuIntegerVariable" || (fixedVector && tableType == 1))
        return LU_LINK_INTEGER;
    if (type == u"LuFloatVariable" || type == u"LuVectorVariable" ||
        (fixedVector && tableType == 0))
        return LU_LINK_FLOAT;
    if (type == u"LuColorVariable")
        return LU_LINK_COLOR;
    if (type == u"LuMatrixVariable" || (table && type == u"LuDynamicVariable"))
        return LU_LINK_MATRIX;
    return LU_LINK_NONE;
}

bool LuConstantLinkMenu::IsEmpty() const
{
    for (const auto &list : items)
        if (!list.empty())
            return false;
    return true;
}

// Ids are unique across the submenus, so the first match is the only one.
LuNode *LuConstantLinkMenu::Find(int id) const
{
    for (const auto &list : items)
        for (const LuConstantLinkItem &item : list)
            if (item.id == id)
                return item.variable;
    return nullptr;
}

LuConstantLinkMenu LuBuildConstantLinkMenu(LuShader *shader)
{
    LuConstantLinkMenu menu;
    if (!shader)
        return menu;
    int id = LU_CMD_CONSTANT_LINK_FIRST;
    // Starts at the pass and climbs to the root. The order matters, because the duplicate test
    // below keeps whichever variable was met first.
    for (LuNode *scope = shader->GetNodeParent(u"LuPass"); scope; scope = scope->GetParent()) {
        for (LuNode::iterator it = scope->BeginChildren(); it != scope->EndChildren(); ++it) {
            LuNode *child = *it;
            if (!child->IsKindOf(u"LuVariable"))
                continue;
            // Linking a variable of this name again would replace the constant that already has
            // it.
            if (shader->GetConstant(child->GetName().GetBuffer()))
                continue;
            LuConstantLinkCategory category = LuConstantLinkCategoryOf(child);
            if (category == LU_LINK_NONE)
                continue;
            std::vector<LuConstantLinkItem> &list = menu.items[category];
            const std::u16string name = LuStdString(child->GetName());
            // Names are compared within one submenu only, so a float and a colour that share a
            // name are both offered.
            bool hidden = std::any_of(list.begin(), list.end(),
                                      [&](const LuConstantLinkItem &i) { return i.name == name; });
            if (hidden)
                continue;
            // Commands beyond the range would reach no handler.
            if (id > LU_CMD_CONSTANT_LINK_LAST)
                return menu;
            // The id moves on only when an item is added, so skipped variables leave no gaps and
            // the range holds 1001 items.
            list.push_back({id++, name, child});
        }
    }
    return menu;
}

void LuDeleteShaderConstant(LuShaderConstant *constant)
{
    LuNode *shader = constant ? constant->GetParent() : nullptr;
    ILuApplication *app = App();
    if (!shader || !app)
        return;
    Broadcast(LU_MSG_NODE_REMOVING, constant);
    // The following sibling is looked up while the constant is still a child; it gives the undo
    // record the place the constant had.
    LuNode *next = shader->GetChild(shader->GetChildNodeIndex(constant) + 1);
    shader->RemoveChild(constant);
    Broadcast(LU_MSG_NODE_REMOVED, constant);
    // The record is built from the detached constant and must come before the delete, since it
    // reads the node. AddUndoOp returning true means this call opened the operation and has to
    // close it; otherwise it stays open for its owner.
    bool opened = app->AddUndoOp(new LuDeleteNodeUndoOp(constant, next, u"Clear Constant"));
    delete constant;
    if (opened)
        app->EndUndoOp();
    Broadcast(LU_MSG_NODE_UPDATED, shader);
    app->SetModified(true);
}

LuShaderConstant *LuLinkShaderConstant(LuShader *shader, LuNode *variable, int registerIndex)
{
    ILuApplication *app = App();
    if (!shader || !variable || !app)
        return nullptr;
    // AddConstant would delete these silently.
    if (LuShaderConstant *sameName = shader->GetConstant(variable->GetName().GetBuffer()))
        LuDeleteShaderConstant(sameName);
    // Looked up after the first deletion, so a constant that matches both by name and by register
    // is found and deleted once.
    if (LuShaderConstant *sameRegister = shader->GetConstant(registerIndex))
        LuDeleteShaderConstant(sameRegister);
    LuShaderConstant *constant = new LuShaderConstant(variable, registerIndex);
    // The shader takes ownership only when it accepts the constant; a refused one is freed here.
    if (!shader->AddConstant(constant)) {
        delete constant;
        return nullptr;
    }
    bool opened = app->AddUndoOp(new LuAddNodeUndoOp(constant, u"Link Constant", nullptr));
    if (opened)
        app->EndUndoOp();
    Broadcast(LU_MSG_NODE_ADDED, constant);
    app->SetModified(true);
    return constant;
}
