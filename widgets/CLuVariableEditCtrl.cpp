/*
 * Builds a grid of labelled editors from m_model and keeps it in step with one variable. Create
 * binds the variable, then Build makes the widgets and InitializeControls fills them; ShowSetup
 * repeats those two steps when the grid no longer fits. User edits come back by two routes, the
 * toggled signal for check boxes and a command message caught in event for slider edits, and both
 * end in CellChanged, which writes the model and announces the change. Cells and labels are stored
 * row by row, and the lookups, the control ids and event all depend on that order.
 */
#include "CLuVariableEditCtrl.h"

#include "CLuSliderEdit.h"
#include "LuBroadcastThrottle.h"
#include "LuWindowMessage.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace {
const int kMargin = 4;
const int kCellWidth = 72;
const int kCellHeight = 22;
const int kGap = 4;
const int kSliderLength = 300;
const int kDigits = 5;
} // namespace

CLuVariableEditCtrl::CLuVariableEditCtrl() = default;

CLuVariableEditCtrl::~CLuVariableEditCtrl() = default;

bool CLuVariableEditCtrl::Create(QWidget *parent, LuNode *variable, bool, const LuPlugInID *sender)
{
    if (!parent || m_model.GetVariable())
        return false;
    // The variable is tried in a local model first, so a refused one leaves m_model without a
    // variable and Create can still be called again.
    LuVariableEditModel model(variable);
    if (model.GetCellType() == LU_VARIABLE_CELL_NONE)
        return false;
    m_model = model;
    m_hasSender = sender != nullptr;
    if (sender)
        m_sender = *sender;
    setParent(parent);
    Build();
    InitializeControls(true);
    show();
    return true;
}

QWidget *CLuVariableEditCtrl::GetCell(int row, int column) const
{
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return nullptr;
    return m_cells[static_cast<size_t>(row * m_columns + column)];
}

QLabel *CLuVariableEditCtrl::GetLabel(int row, int column) const
{
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return nullptr;
    return m_labels[static_cast<size_t>(row * m_columns + column)];
}

void CLuVariableEditCtrl::Build()
{
    // The old widgets are deleted at once, since a rebuild would otherwise lay the new grid over
    // them.
    for (QWidget *cell : m_cells)
        delete cell;
    for (QLabel *label : m_labels)
        delete label;
    m_cells.clear();
    m_labels.clear();
    m_rows = m_model.GetRows();
    m_columns = m_model.GetColumns();

    const QFontMetrics metrics(font());
    int labelWidth = 0;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            labelWidth = std::max(labelWidth, metrics.horizontalAdvance(QString::fromStdU16String(
                                                  m_model.GetCellLabel(r, c))));
    const bool boolean = m_model.GetCellType() == LU_VARIABLE_CELL_BOOLEAN;
    const int cellWidth = boolean ? kCellHeight : kCellWidth;
    // Distance from one column's left edge to the next: with labels 20 pixels wide and number
    // cells it is 20 + 4 + 72 + 8 = 104.
    const int pitchX = labelWidth + kGap + cellWidth + 2 * kGap;
    const int pitchY = kCellHeight + kGap;

    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            const int x = kMargin + c * pitchX;
            const int y = kMargin + r * pitchY;
            auto *label = new QLabel(QString::fromStdU16String(m_model.GetCellLabel(r, c)), this);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setGeometry(x, y, labelWidth, kCellHeight);
            // A child added to a parent that is already visible stays hidden until shown, which
            // matters on a rebuild.
            label->show();
            m_labels.push_back(label);

            const int id = kFirstCellId + r * m_columns + c;
            const QRect place(x + labelWidth + kGap, y, cellWidth, kCellHeight);
            if (boolean) {
                auto *box = new QCheckBox(this);
                box->setGeometry(place);
                QObject::connect(box, &QCheckBox::toggled, this, [this, r, c](bool checked) {
                    CellChanged(r, c, checked ? 1.0f : 0.0f);
                });
                box->show();
                m_cells.push_back(box);
            } else {
                auto *edit = new CLuSliderEdit(this);
                edit->Create(this, place, id);
                m_cells.push_back(edit);
            }
        }
    }
    // The gap after the last column is taken off again: two columns of 104 give 8 + 208 - 8 = 208.
    // The max keeps an empty grid at its bare margins.
    const QSize size(kMargin * 2 + std::max(m_columns * pitchX - 2 * kGap, 0),
                     kMargin * 2 + std::max(m_rows * pitchY - kGap, 0));
    setFixedSize(size);
}

void CLuVariableEditCtrl::ShowSetup()
{
    if (!m_model.GetVariable())
        return;
    const QSize before = size();
    // Without a new shape or a switch between check boxes and slider edits, the cells and the
    // values they show are left alone.
    if (m_model.GetRows() != m_rows || m_model.GetColumns() != m_columns ||
        (m_model.GetCellType() == LU_VARIABLE_CELL_BOOLEAN) !=
            (!m_cells.empty() && dynamic_cast<QCheckBox *>(m_cells.front()) != nullptr)) {
        Build();
        InitializeControls(true);
    }
    // Sent after the reload, so the parent finds the finished grid. The pointer is converted to
    // QWidget first, so a receiver must read it back as a QWidget.
    if (size() != before)
        LuSendMessage(parentWidget(), LU_WIN_MSG_CHILD_RESIZED,
                      reinterpret_cast<intptr_t>(static_cast<QWidget *>(this)), 0);
}

void CLuVariableEditCtrl::InitializeControls(bool force)
{
    float min = 0.0f;
    float max = 1.0f;
    bool clamp = false;
    m_model.GetRange(min, max, clamp);
    const bool integer = m_model.GetCellType() == LU_VARIABLE_CELL_INTEGER;
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            QWidget *cell = GetCell(r, c);
            const float value = m_model.GetCellValue(r, c);
            if (auto *box = dynamic_cast<QCheckBox *>(cell)) {
                if (force || box->isChecked() != (value != 0.0f)) {
                    // Without the blocker, setChecked would emit toggled, and CellChanged would
                    // write the loaded value back and announce it as a user edit.
                    const QSignalBlocker block(box);
                    box->setChecked(value != 0.0f);
                }
            } else if (auto *edit = dynamic_cast<CLuSliderEdit *>(cell)) {
                edit->SetNumericDisplayType(integer);
                if (force || edit->GetNumericValue() != value)
                    edit->SetData(this, value, min, max, clamp, kSliderLength, kDigits, true);
                else
                    edit->SetSliderRange(min, max, clamp);
            }
        }
    }
}

void CLuVariableEditCtrl::CellChanged(int row, int column, float value)
{
    if (!m_model.SetCellValue(row, column, value))
        return;
    LuBroadcastThrottle::BroadcastValueChanged(m_model.GetVariable(),
                                               m_hasSender ? &m_sender : nullptr);
}

bool CLuVariableEditCtrl::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        if (message->Message() == LU_WM_COMMAND &&
            LuMFCCommandCode(message->WParam()) == LU_MFC_EN_CHANGE) {
            // Reverses the id given in Build: with 3 columns, id 0x8005 gives index 5, which is
            // row 1, column 2.
            const int index = LuMFCCommandId(message->WParam()) - kFirstCellId;
            if (m_columns > 0 && index >= 0 && index < m_rows * m_columns) {
                if (auto *edit = dynamic_cast<CLuSliderEdit *>(m_cells[static_cast<size_t>(index)]))
                    CellChanged(index / m_columns, index % m_columns, edit->GetNumericValue());
            }
            // A change command is consumed even when its id lies outside the grid.
            return true;
        }
        if (message->Message() == LU_MFC_WM_GETMINMAXINFO && message->LParam()) {
            auto *info = reinterpret_cast<LuMinMaxInfo *>(message->LParam());
            // Build fixed the size, so these are the grid's own measures, and equal limits leave
            // no room to stretch it.
            info->minWidth = info->maxWidth = width();
            info->minHeight = info->maxHeight = height();
            message->SetResult(0);
            return true;
        }
        // The cells' slider reports: their command message has already been handled.
        if (message->Message() == LU_WIN_MSG_SLIDER_EDIT_MOVED ||
            message->Message() == LU_WIN_MSG_SLIDER_EDIT_CHANGED)
            return true;
    }
    return QWidget::event(event);
}
