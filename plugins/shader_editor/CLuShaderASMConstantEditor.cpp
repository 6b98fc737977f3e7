/*
 * Shows the bound shader's constants in a register table and lets the user link or clear them. The
 * row model is filled from the shader and then copied into the table cells, so a change goes to
 * the model first and ShowRows follows. A click on the Name column stores clickedRow and builds
 * menuMap; the chosen entry comes back to event() as a command message, and Clear or Link works
 * from that stored state. Node notifications refill the rows of the constant concerned, or rebuild
 * the whole table when a constant leaves the shader.
 */
#include "CLuShaderASMConstantEditor.h"

#include "CLuIconMenu.h"
#include "ILuApplication.h"
#include "LuShader.h"
#include "LuShaderConstant.h"
#include "LuWindowMessage.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTableWidget>

namespace {

const int kClearIcon = 67;
// The submenus in menu order, with their host icons.
const struct
{
    const char16_t *text;
    int icon;
} kSubmenus[LU_LINK_CATEGORY_COUNT] = {
    {u"Boolean", 54}, {u"Integer", 18}, {u"Float", 11}, {u"Matrix", 17}, {u"Color", 10}};

// The seven variable classes a constant row can show.
bool IsConstantVariable(LuNode *node)
{
    // The type name must equal one of these; this is not the IsKindOf test that OnStructureChanged
    // uses for constants.
    static const char16_t *const kTypes[] = {
        u"LuFloatVariable",   u"LuColorVariable",  u"LuVectorVariable", u"LuBooleanVariable",
        u"LuIntegerVariable", u"LuMatrixVariable", u"LuDynamicVariable"};
    if (!node)
        return false;
    for (const char16_t *type : kTypes)
        if (node->GetType() == type)
            return true;
    return false;
}

const QIcon *HostIcon(int index)
{
    ILuApplication *app = getLuApp();
    return app ? app->GetIcon(index, 0) : nullptr;
}

} // namespace

CLuShaderASMConstantEditor::CLuShaderASMConstantEditor(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ShaderPageASMConstantEditor"));
    list = new QTableWidget(LuShaderConstantRows::kRowCount, 3, this);
    list->setObjectName(QStringLiteral("ConstantList"));
    list->setHorizontalHeaderLabels(
        {QStringLiteral("Constant"), QStringLiteral("Name"), QStringLiteral("Initial Value")});
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->horizontalHeader()->setSectionsMovable(true);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(true);
    list->setColumnWidth(0, 100);
    list->setColumnWidth(1, 150);
    // "Initial Value" takes the rest of the width.
    list->horizontalHeader()->setStretchLastSection(true);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int row = 0; row < LuShaderConstantRows::kRowCount; ++row) {
        list->setItem(row, 0,
                      new QTableWidgetItem(
                          QString::fromStdU16String(LuShaderConstantRows::RegisterName(row))));
        // The Name and Initial Value cells need an item from the start, because ShowRow writes
        // through item(), which returns null for a cell that never got one.
        list->setItem(row, 1, new QTableWidgetItem);
        list->setItem(row, 2, new QTableWidgetItem);
    }
    ShowRows();
    connect(list, &QTableWidget::cellClicked, this, [this](int row, int column) {
        QPoint point = list->viewport()->mapTo(this, list->mapFromGlobal(QCursor::pos()));
        OnCellClicked(row, column, point);
    });
    // A right click selects its row and then takes the same path as a left click. Outside the
    // cells it only forgets the clicked row and opens no menu.
    connect(list, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        QModelIndex index = list->indexAt(position);
        if (!index.isValid()) {
            clickedRow = -1;
            return;
        }
        list->selectRow(index.row());
        OnCellClicked(index.row(), index.column(), list->viewport()->mapTo(this, position));
    });
}

CLuShaderASMConstantEditor::~CLuShaderASMConstantEditor()
{
    menuMap = LuConstantLinkMenu();
}

void CLuShaderASMConstantEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    list->setGeometry(rect());
}

void CLuShaderASMConstantEditor::ShowRow(int row)
{
    const LuShaderConstantRow &r = rows.Row(row);
    list->item(row, 1)->setText(QString::fromStdU16String(r.name));
    list->item(row, 2)->setText(QString::fromStdU16String(r.value));
}

void CLuShaderASMConstantEditor::ShowRows()
{
    for (int row = 0; row < LuShaderConstantRows::kRowCount; ++row)
        ShowRow(row);
}

void CLuShaderASMConstantEditor::SetShader(LuShader *bound)
{
    shader = bound;
    RefreshAllRows();
}

void CLuShaderASMConstantEditor::RefreshAllRows()
{
    rows.RefreshAllRows(shader);
    ShowRows();
}

void CLuShaderASMConstantEditor::FillConstantRows(LuShaderConstant *constant)
{
    rows.FillConstantRows(constant);
    // The whole table is redrawn, since one constant can cover several rows.
    ShowRows();
}

void CLuShaderASMConstantEditor::UnlinkRows(int first, int count)
{
    // A constant that covers several rows is deleted once: resetting its rows makes the later ones
    // read as unbound. With a constant on rows 4 to 7, UnlinkRows(4, 4) deletes it at row 4 and
    // skips 5, 6 and 7. The reset must come before the deletion, so that no row still refers to
    // the constant when it goes.
    for (int row = first; row < first + count; ++row) {
        LuShaderConstant *constant = rows.ConstantAt(row);
        if (!constant)
            continue;
        // Every row of the constant goes, whatever its shape was when it was shown.
        rows.ResetRowsOf(constant);
        LuDeleteShaderConstant(constant);
    }
    ShowRows();
}

void CLuShaderASMConstantEditor::OnCellClicked(int row, int column, const QPoint &point)
{
    // Only the Name column opens the menu. A click elsewhere sets the row to -1, which Link
    // refuses.
    if (column != 1) {
        clickedRow = -1;
        return;
    }
    clickedRow = row;
    ShowLinkMenu(row, point.x(), point.y());
}

void CLuShaderASMConstantEditor::ShowLinkMenu(int row, int x, int y)
{
    // The map is kept in a member because the menu's command brings back only an id, and Link
    // needs the map to turn that id into a variable.
    menuMap = LuBuildConstantLinkMenu(shader);
    // The root menu receives the addresses of these submenus, so they are declared before it and
    // therefore destroyed after it.
    CLuIconMenu submenus[LU_LINK_CATEGORY_COUNT];
    for (int category = 0; category < LU_LINK_CATEGORY_COUNT; ++category)
        for (const LuConstantLinkItem &item : menuMap.items[category]) {
            ILuApplication *app = getLuApp();
            const QIcon *icon =
                app ? app->GetIcon(app->GetNodeIconIndex(item.variable), 0) : nullptr;
            submenus[category].AppendMenuWithIconHandle(
                item.name.c_str(), static_cast<unsigned int>(item.id), icon, false);
        }
    CLuIconMenu root;
    // Clear is offered only on a bound row, and the separator only when variables follow it. An
    // unbound row with nothing to link leaves the root empty, and then no menu is shown.
    if (rows.ConstantAt(row)) {
        root.AppendMenuWithIconHandle(u"Clear", LU_CMD_CONSTANT_CLEAR, HostIcon(kClearIcon), false);
        if (!menuMap.IsEmpty())
            root.AppendSeparator();
    }
    for (int category = 0; category < LU_LINK_CATEGORY_COUNT; ++category)
        if (submenus[category].GetMenuItemCount() > 0)
            root.AppendPopupWithIconHandle(kSubmenus[category].text, &submenus[category],
                                           HostIcon(kSubmenus[category].icon), false);
    if (root.GetMenuItemCount() > 0)
        root.TrackPopupMenu(0, x, y, this, nullptr);
}

void CLuShaderASMConstantEditor::Clear()
{
    ILuApplication *app = getLuApp();
    // The result is kept so that EndUndoOp is called only for a group that was really opened.
    bool group = app && app->BeginUndoGroup(u"Clear Constant");
    UnlinkRows(clickedRow, 1);
    if (group)
        app->EndUndoOp();
    clickedRow = -1;
    menuMap = LuConstantLinkMenu();
}

void CLuShaderASMConstantEditor::Link(int id)
{
    LuNode *variable = menuMap.Find(id);
    int row = clickedRow;
    // The id may be missing from the map, the row may have been forgotten, or no shader may be
    // bound; in these cases the existing link stays untouched.
    if (!variable || row < 0 || !shader)
        return;
    ILuApplication *app = getLuApp();
    // Unbinding the row's constant and binding the variable are one step for undo.
    bool group = app && app->BeginUndoGroup(u"Link Constant");
    UnlinkRows(row, 1);
    // The row number is passed on as the register, so a link made on row 12 binds c12. The old
    // constant is already gone by now, which leaves the register free for the new one.
    LuShaderConstant *constant = LuLinkShaderConstant(shader, variable, row);
    // The group is closed before the result is tested, so a failed link does not leave it open.
    if (group)
        app->EndUndoOp();
    if (!constant)
        return;
    FillConstantRows(constant);
    clickedRow = -1;
    menuMap = LuConstantLinkMenu();
}

bool CLuShaderASMConstantEditor::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        if (message->Message() == LU_WM_COMMAND) {
            // The ids are those ShowLinkMenu gave to its entries, and the link range includes both
            // ends. A handled command sets the result to 1 and stops here; other messages go on to
            // QWidget.
            int id = static_cast<int>(message->WParam());
            if (id == LU_CMD_CONSTANT_CLEAR) {
                Clear();
                message->SetResult(1);
                return true;
            }
            if (id >= LU_CMD_CONSTANT_LINK_FIRST && id <= LU_CMD_CONSTANT_LINK_LAST) {
                Link(id);
                message->SetResult(1);
                return true;
            }
        }
    }
    return QWidget::event(event);
}

LuShaderConstant *CLuShaderASMConstantEditor::ConstantFor(LuNode *node)
{
    if (!shader || !node)
        return nullptr;
    // A constant that belongs to another shader gives null, so its changes do not reach this
    // table.
    if (LuShaderConstant *constant = dynamic_cast<LuShaderConstant *>(node))
        return constant->GetParent() == shader ? constant : nullptr;
    // The static cast relies on the type name given to the lookup, which limits the result to
    // shader constants.
    return static_cast<LuShaderConstant *>(
        shader->GetFirstChildOfTypeNamed(u"LuShaderConstant", node->GetName().GetBuffer()));
}

void CLuShaderASMConstantEditor::OnStructureChanged(LuNode *changed, LuNode *removed)
{
    // A constant leaving the shader (cleared elsewhere, or an undone link) must not stay on a
    // row: the rows are rebuilt from the constants the shader still has.
    if (removed && removed->IsKindOf(u"LuShaderConstant") && removed->GetParent() == shader) {
        rows.ResetRowsOf(static_cast<LuShaderConstant *>(removed));
        RefreshAllRows();
        return;
    }
    // Either node may be null, which IsConstantVariable rejects. A removed variable is looked up
    // as well, so a constant of the same name that is still in the shader gets its rows refilled.
    for (LuNode *node : {changed, removed})
        if (IsConstantVariable(node))
            if (LuShaderConstant *constant = ConstantFor(node))
                FillConstantRows(constant);
}

void CLuShaderASMConstantEditor::OnVariableAdded(LuNode *node)
{
    if (IsConstantVariable(node))
        if (LuShaderConstant *constant = ConstantFor(node))
            FillConstantRows(constant);
}

void CLuShaderASMConstantEditor::OnVariableRenamed(LuNode *node)
{
    // A variable is looked up by the name it has at the time of the call, so the constant must
    // already carry that name to be found.
    if (LuShaderConstant *constant = ConstantFor(node))
        FillConstantRows(constant);
}

void CLuShaderASMConstantEditor::OnValueChanged(LuNode *node)
{
    if (LuShaderConstant *constant = ConstantFor(node))
        FillConstantRows(constant);
}
