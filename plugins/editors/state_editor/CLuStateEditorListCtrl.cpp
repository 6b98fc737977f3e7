/*
 * Shows the states of one node as table rows and lets the user change them in place. A press on a
 * value cell or a key leads to ShowValueEditor, which opens either a popup menu or a text field;
 * both answer with a command that event passes to OnCommand, where the new value is worked out and
 * applied. The current row ties the two halves together, so it must not move while an edit is
 * waiting to be committed. RefreshValues brings in the node and its texts, and ForgetContainer
 * drops the node again.
 */
#include "CLuStateEditorListCtrl.h"

#include "CLuStateEditCtrl.h"
#include "ILuApplication.h"
#include "LuCommandIDs.h"
#include "LuNode.h"
#include "LuStateEditCommand.h"
#include "LuStateEditorCommands.h"
#include "LuStateValueEditor.h"
#include "LuWindowMessage.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace {

enum Column { kState = 0, kValue = 1, kIncoming = 2 };

QString FromU16(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

// Names the expected number for the message in Refused; kinds other than integer and float count
// as hexadecimal.
const char16_t *KindName(LuStateValueType kind)
{
    switch (kind) {
    case LU_STATE_VALUE_INT:
        return u"an integer";
    case LU_STATE_VALUE_FLOAT:
        return u"a real number";
    default:
        return u"a hexadecimal number";
    }
}

} // namespace

CLuStateEditorListCtrl::CLuStateEditorListCtrl(QWidget *parent, LuNode *node)
    : QTableWidget(parent)
    , nodeType(node ? node->GetType() : LuString<LuWChar>())
    , container(node)
{
    setObjectName(QStringLiteral("CLuStateEditorListCtrl"));
    setColumnCount(3);
    setHorizontalHeaderLabels(
        {QStringLiteral("State"), QStringLiteral("Value"), QStringLiteral("Incoming")});
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // "Incoming" stretches with the list; a divider the user drags stops the fitting.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical) {
        // The signal also fires for widths set by FitColumns, which raises fitting meanwhile, and
        // for the last section as it stretches; neither may count as a drag, or the columns would
        // stop following the list's width.
        if (!fitting && logical != kIncoming)
            userSized = true;
    });
    BuildRows();
}

CLuStateEditorListCtrl::~CLuStateEditorListCtrl()
{
    // A field still open would send its command to a list that is going.
    if (field)
        delete field.data();
}

// Built anew on each call from the current container, so a caller that changes container must do
// so before asking for the rows.
LuStateRows CLuStateEditorListCtrl::Rows() const
{
    return LuStateRows(LuGetStateManager(), container);
}

void CLuStateEditorListCtrl::BuildRows()
{
    LuStateRows rows = Rows();
    int count = rows.GetNumRows();
    setRowCount(count);
    int widest = 0;
    QFontMetrics metrics(font());
    for (int row = 0; row < count; ++row) {
        QString name = FromU16(rows.GetName(row));
        auto *item = new QTableWidgetItem(name);
        // The row's table index, as the rows are in table order.
        item->setData(Qt::UserRole, row);
        setItem(row, kState, item);
        setItem(row, kValue, new QTableWidgetItem(QStringLiteral("...")));
        setItem(row, kIncoming, new QTableWidgetItem(QStringLiteral("...")));
        widest = std::max(widest, metrics.horizontalAdvance(name) + 12);
    }
    // RefreshValues compares this count with the node's rows to decide whether the table must be
    // rebuilt.
    builtRows = count;
    widestName = widest;
    FitColumns();
}

void CLuStateEditorListCtrl::FitColumns()
{
    // Until the user drags a divider: "State" a third of the width or its widest name,
    // "Value" a third, "Incoming" the rest.
    if (userSized)
        return;
    fitting = true;
    // In a viewport 600 wide with a widest name of 240, third is 200: "State" gets 240, "Value"
    // 200, and 160 remain for "Incoming". The lower bound of 1 keeps the width positive in a very
    // narrow viewport.
    int third = std::max(1, viewport()->width() / 3);
    setColumnWidth(kState, std::max(third, widestName));
    setColumnWidth(kValue, third);
    fitting = false;
}

void CLuStateEditorListCtrl::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    FitColumns();
}

void CLuStateEditorListCtrl::RefreshValues(LuNode *node)
{
    container = node;
    LuStateRows rows = Rows();
    if (rows.GetNumRows() != builtRows)
        BuildRows();
    // Without a node or an effect the cells keep the text they have, which is "..." after a
    // rebuild.
    if (!container || !rows.GetEffect())
        return;
    for (int row = 0; row < rows.GetNumRows() && row < rowCount(); ++row) {
        item(row, kValue)->setText(FromU16(rows.GetValueText(row)));
        item(row, kIncoming)->setText(FromU16(rows.GetIncomingText(row)));
    }
}

void CLuStateEditorListCtrl::ForgetContainer()
{
    // Must come before container is cleared: closing commits the typed text, and OnCommand ignores
    // a commit that has no container.
    CloseField();
    container = nullptr;
    for (int row = 0; row < rowCount(); ++row) {
        item(row, kValue)->setText(QStringLiteral("..."));
        item(row, kIncoming)->setText(QStringLiteral("..."));
    }
}

QString CLuStateEditorListCtrl::RowTip(int row) const
{
    return FromU16(Rows().GetTip(row));
}

void CLuStateEditorListCtrl::CloseField()
{
    if (field && !field->IsClosing())
        field->Close(LU_STATE_CMD_EDIT_COMMIT);
}

void CLuStateEditorListCtrl::EditRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    setCurrentCell(row, kValue);
    QRect cell = visualRect(model()->index(row, kValue));
    // ShowValueEditor expects list coordinates, while visualRect answers in those of the viewport.
    // A menu opened from the keyboard thus starts at the cell's lower left corner.
    ShowValueEditor(viewport()->mapTo(this, cell.bottomLeft()));
}

void CLuStateEditorListCtrl::ShowValueEditor(const QPoint &point)
{
    // Taking the focus also ends a field that still holds it, as losing the focus makes the field
    // commit.
    setFocus(Qt::OtherFocusReason);
    int row = currentRow();
    if (row >= 0)
        selectRow(row);
    LuStateRows rows = Rows();
    LuStateRow info;
    if (!container || !rows.GetEffect() || !rows.GetRow(row, &info))
        return;
    currentKind = info.kind;
    // Cleared first, so that a failed build below leaves no offset from an earlier row for
    // OnCommand to use.
    flagStart = 0;
    LuStateEditorSetup setup;
    if (!LuBuildStateValueEditor(rows.GetTable(info.table), info, &menu.Model(), &setup))
        return;
    flagStart = setup.flagStart;
    if (setup.menu) {
        // Kept so that OnCommand can reopen the menu at the same place after a change.
        menuPoint = point;
        menu.TrackPopupMenu(0, point.x(), point.y(), this, nullptr);
        return;
    }

    // A closed field lives on until its deferred deletion runs; removing it here leaves one field
    // at a time.
    if (field)
        delete field.data();
    QRect cell = visualRect(model()->index(row, kValue));
    cell.adjust(0, -2, 2, 2);
    // The viewport is the parent because the cell rectangle is in its coordinates; the list is the
    // owner, so the closing command arrives in event.
    CLuStateEditCtrl *edit = new CLuStateEditCtrl(viewport(), this, setup.mode);
    edit->setProperty("controlID", kEditControlID);
    edit->setFont(font());
    edit->setGeometry(cell);
    edit->setText(FromU16(setup.text));
    edit->selectAll();
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
    field = edit;
    // The starting text goes to LuStateCommandValue together with the edited one when the field
    // commits.
    fieldShown = setup.text;
}

void CLuStateEditorListCtrl::Refused(const LuStateRows &rows, int row, const std::u16string &text)
{
    LuStateRow info;
    rows.GetRow(row, &info);
    // The three texts are filled in by one arg call, so a "%2" typed by the user is not taken for
    // a placeholder. Typing abc for an integer state gives: "abc" is not an integer, followed by
    // the state's name and "keeps its value."
    QString message = QStringLiteral("\"%1\" is not %2: %3 keeps its value.")
                          .arg(FromU16(text), QString::fromUtf16(KindName(info.kind)),
                               FromU16(rows.GetName(row)));
    if (ILuApplication *app = getLuApp())
        app->SetStatusText(message.toStdU16String().c_str());
}

bool CLuStateEditorListCtrl::OnCommand(unsigned int id)
{
    if (id < LU_STATE_CMD_FIRST || id > LU_STATE_CMD_LAST)
        return false;
    LuStateRows rows = Rows();
    int row = currentRow();
    LuStateRow info;
    // Still true: the id belongs to this list even when there is nothing to apply it to, and event
    // then reports it as handled.
    if (!container || !getLuApp() || !rows.GetEffect() || !rows.GetRow(row, &info))
        return true;

    std::u16string text;
    const std::u16string *edited = nullptr;
    // Text is passed on for a commit alone; menu choices, clear and cancel leave edited null.
    if (id == LU_STATE_CMD_EDIT_COMMIT && field) {
        text = field->text().toStdU16String();
        edited = &text;
    }
    const LuStateTable &table = rows.GetTable(info.table);
    LuStateCommandResult result =
        LuStateCommandValue(table, info, id, flagStart, edited, edited ? &fieldShown : nullptr);
    if (result.action == LU_STATE_ACTION_REFUSED) {
        Refused(rows, row, text);
        return true;
    }
    // Turns null if the list is destroyed during the apply call; no member may be touched before
    // it is tested.
    QPointer<CLuStateEditorListCtrl> self(this);
    bool changed = LuApplyStateCommand(table, container, info, result);
    // The broadcasts may have rebuilt the window around the list.
    if (!self)
        return true;
    // Reopening builds the menu again from the row as it now stands, so several choices can be
    // made in a row.
    if (changed && result.reopenMenu)
        ShowValueEditor(menuPoint);
    return true;
}

bool CLuStateEditorListCtrl::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        if (message->Message() == LU_WM_COMMAND) {
            unsigned int id = static_cast<unsigned int>(message->WParam());
            // The program's general delete command is translated to the list's own clear, giving
            // the same effect as the Delete key.
            if (id == LU_CMD_DELETE) {
                OnCommand(LU_STATE_CMD_CLEAR);
                message->SetResult(1);
                return true;
            }
            if (OnCommand(id)) {
                message->SetResult(1);
                return true;
            }
        }
    }
    return QTableWidget::event(event);
}

bool CLuStateEditorListCtrl::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        QHelpEvent *help = static_cast<QHelpEvent *>(event);
        int row = rowAt(help->pos().y());
        // rowAt gives -1 below the last row, where an old tip is hidden. The column plays no part.
        if (row >= 0)
            QToolTip::showText(help->globalPos(), RowTip(row), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QTableWidget::viewportEvent(event);
}

void CLuStateEditorListCtrl::mousePressEvent(QMouseEvent *event)
{
    bool left = event->button() == Qt::LeftButton;
    bool right = event->button() == Qt::RightButton;
    // Item views get the viewport's mouse events, in its coordinates.
    QPoint inViewport = event->position().toPoint();
    // Has to happen before setCurrentCell below: OnCommand writes the committed text to the
    // current row, which at this point is still the one being edited.
    if (field && !field->geometry().contains(inViewport))
        CloseField();
    QModelIndex index = indexAt(inViewport);
    if ((left || right) && index.isValid() && index.column() == kValue) {
        // A second press within the same tick as the last accepted one is the same press.
        unsigned long &last = lastPress[left ? 0 : 1];
        // Left and right presses keep separate times, so one button does not suppress the other.
        if (event->timestamp() == last) {
            event->accept();
            return;
        }
        last = event->timestamp();
        setCurrentCell(index.row(), kValue);
        ShowValueEditor(viewport()->mapTo(this, inViewport));
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void CLuStateEditorListCtrl::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
    case Qt::Key_Space:
        // With no current row this passes -1, which EditRow rejects.
        EditRow(currentRow());
        event->accept();
        return;
    case Qt::Key_Delete:
        OnCommand(LU_STATE_CMD_CLEAR);
        event->accept();
        return;
    default:
        QTableWidget::keyPressEvent(event);
    }
}

void CLuStateEditorListCtrl::wheelEvent(QWheelEvent *event)
{
    // Commits the open edit before the rows scroll.
    CloseField();
    QTableWidget::wheelEvent(event);
}
