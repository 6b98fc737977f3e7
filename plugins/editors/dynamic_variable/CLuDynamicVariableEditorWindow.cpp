/*
 * Shows one variable as a grid of cells, slider edits for numbers or check boxes for booleans,
 * under a group of options for shape and clamping. Edits go from the controls into the model,
 * through Qt signals or through change commands that OnControlMessage handles, and the variable's
 * state comes back through RefreshControls. A new shape or type takes the longer way through
 * ApplyOptions, which measures, places the options, rebuilds the grid and then refreshes it. The
 * grid's remembered shape decides which way a value change takes. Create has to build the controls
 * before it makes the dock pane.
 */
#include "CLuDynamicVariableEditorWindow.h"

#include "CLuScrollWnd.h"
#include "CLuSliderEdit.h"
#include "ILuApplication.h"
#include "LuControlPlacementContainer.h"
#include "LuDialogUnits.h"
#include "LuEditorMessages.h"
#include "LuMFCMessages.h"
#include "LuMessageType.h"
#include "LuWindowData.h"
#include "LuWindowMessage.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <algorithm>

namespace {

const int kSliderLength = 300;
const int kDigits = 5;
const float kTolerance = LuVariableEditModel::kFloatTolerance;

LuDockPaneEditorStyle Style()
{
    LuDockPaneEditorStyle style;
    style.section = u"LuDynamicVariableEditor";
    style.paneTitle = u"Dynamic Variable Editor";
    style.ownIconCopy = true;
    style.scrollHost = true;
    style.storeOnClose = false;
    style.withShowSetup = true;
    style.settingsSender = nullptr;
    return style;
}

// A difference of exactly the tolerance still counts as equal, and so does a comparison with NaN,
// because the test is a plain greater-than.
bool Differs(float a, float b)
{
    return std::fabs(a - b) > kTolerance;
}

// The rows and columns edits: any number of digits may be typed; leaving the edit holds the
// number within the edit's range (7 becomes 4, 0 becomes 1), as the variable takes it. An empty
// edit keeps its number.
class LuShapeSpinBox final : public QSpinBox
{
public:
    explicit LuShapeSpinBox(QWidget *parent)
        : QSpinBox(parent)
    {}

protected:
    // A number outside the range is Intermediate and not Invalid, so it can be typed and stand
    // until the edit is left. With the range 1 to 4, "3" is Acceptable, "7" and "12" are
    // Intermediate, and "-1" is refused at the minus sign.
    QValidator::State validate(QString &text, int &) const override
    {
        if (text.isEmpty())
            return QValidator::Intermediate;
        // Nine digits reach at most 999999999, which fits an int, so the conversion below cannot
        // overflow.
        if (text.size() > 9)
            return QValidator::Invalid;
        for (QChar c : text)
            if (!c.isDigit())
                return QValidator::Invalid;
        const int value = text.toInt();
        return value >= minimum() && value <= maximum() ? QValidator::Acceptable
                                                        : QValidator::Intermediate;
    }
    // Qt calls this when editing ends with a text that is not Acceptable, and then validates the
    // result again.
    void fixup(QString &text) const override
    {
        // An empty text does not parse and is left as it is; QSpinBox then goes back to its
        // previous value.
        bool number = false;
        const int value = text.toInt(&number);
        if (number)
            text = QString::number(std::clamp(value, minimum(), maximum()));
    }
};

} // namespace

// The controls are made only in Create, so methods that may run earlier, or after a Create that
// stopped early, test their pointers first.
CLuDynamicVariableEditorWindow::CLuDynamicVariableEditorWindow(LuEditorModule *module,
                                                               LuDynamicVariable *variable)
    : CLuDockPaneEditorWindow(module, variable, Style(), u"Dynamic Variable Editor")
    , model(variable, link.GetOwner(), &undo)
    , placement(std::make_unique<LuControlPlacementContainer>())
{}

CLuDynamicVariableEditorWindow::~CLuDynamicVariableEditorWindow()
{
    // Takes back the registration made in Create. It has to happen here, while the grid still
    // exists, because Qt deletes child widgets in the base class's destructor.
    if (ILuApplication *app = getLuApp(); app && grid)
        app->UnregisterWindow(grid);
}

// Returns false without building anything when the variable is gone, and also when the dock pane
// cannot be made.
bool CLuDynamicVariableEditorWindow::Create()
{
    LuDynamicVariable *variable = model.GetVariable();
    if (!variable)
        return false;
    LuDockPaneRecord record;
    // The stored state has to be set before BuildControls, which copies it into the Options box
    // and lays the dialog out by it. Without a stored record the current setting stands.
    if (FindStoredRecord(&record))
        SetShowSetup(record.showSetup);
    setWindowTitle(QString::fromUtf16(variable->GetName().GetBuffer()));
    model.Open();
    BuildControls();
    if (!CreateDockPane(LuDynamicVariableEditorModel::IconIndexOf(variable)))
        return false;
    // The host passes the grid window its keys first, like the dialog's.
    if (ILuApplication *app = getLuApp())
        app->RegisterWindow(grid, LU_WINDOW_KIND_DIALOG, false, QIcon(), false, 0);
    return true;
}

// Creates every control at its template position, records those positions, binds the options to
// their group, connects the signals and only then runs the first layout. Keep that order: the
// recording and the binding both rely on controls that have not been moved yet.
void CLuDynamicVariableEditorWindow::BuildControls()
{
    QWidget *dialog = GetForm();
    // Positions are given in dialog units and converted with the form's font, so the whole
    // template scales with it.
    const LuDialogUnits units(dialog->fontMetrics());
    const QRect client = units.Rect(0, 0, 232, 119);
    dialog->resize(client.size());

    optionsGroup = new QGroupBox(dialog);
    optionsGroup->setObjectName(QStringLiteral("options"));
    optionsGroup->setGeometry(units.Rect(0, 0, 231, 68));
    clampingGroup = new QGroupBox(QStringLiteral("Clamping"), dialog);
    clampingGroup->setGeometry(units.Rect(7, 11, 111, 50));
    valuesGroup = new QGroupBox(QStringLiteral("Values"), dialog);
    valuesGroup->setObjectName(QStringLiteral("values"));
    valuesGroup->setGeometry(units.Rect(0, 72, 231, 29));

    optionsBox = new QCheckBox(QStringLiteral("Options"), dialog);
    optionsBox->setObjectName(QStringLiteral("showOptions"));
    optionsBox->setGeometry(units.Rect(13, 0, 49, 10));
    optionsBox->setAutoFillBackground(true);
    rowsLabel = new QLabel(QStringLiteral("Rows:"), dialog);
    rowsLabel->setGeometry(units.Rect(122, 18, 41, 8));
    rowsEdit = new LuShapeSpinBox(dialog);
    rowsEdit->setObjectName(QStringLiteral("rows"));
    // The range also supplies the limits that validate and fixup hold the number to.
    rowsEdit->setRange(1, 4);
    // Without keyboard tracking, valueChanged waits until the edit is finished, so the grid is not
    // rebuilt at each typed digit.
    rowsEdit->setKeyboardTracking(false);
    rowsEdit->setGeometry(units.Rect(166, 14, 58, 14));
    columnsLabel = new QLabel(QStringLiteral("Columns:"), dialog);
    columnsLabel->setGeometry(units.Rect(122, 32, 41, 8));
    columnsEdit = new LuShapeSpinBox(dialog);
    columnsEdit->setObjectName(QStringLiteral("columns"));
    columnsEdit->setRange(1, 4);
    columnsEdit->setKeyboardTracking(false);
    columnsEdit->setGeometry(units.Rect(166, 29, 58, 14));
    clampBox = new QCheckBox(QStringLiteral("Clamp"), dialog);
    clampBox->setObjectName(QStringLiteral("clamp"));
    clampBox->setGeometry(units.Rect(13, 21, 44, 10));
    minimumLabel = new QLabel(QStringLiteral("Minimum:"), dialog);
    minimumLabel->setGeometry(units.Rect(13, 33, 48, 8));
    minimumEdit = new CLuSliderEdit;
    // The ID given here is what OnControlMessage compares with the ID in a change command to tell
    // the limits from the cells.
    minimumEdit->Create(dialog, units.Rect(65, 30, 47, 12), LuDynamicVariableEditorModel::kMinimum);
    minimumEdit->setObjectName(QStringLiteral("minimum"));
    maximumLabel = new QLabel(QStringLiteral("Maximum:"), dialog);
    maximumLabel->setGeometry(units.Rect(13, 46, 48, 8));
    maximumEdit = new CLuSliderEdit;
    maximumEdit->Create(dialog, units.Rect(65, 45, 47, 12), LuDynamicVariableEditorModel::kMaximum);
    maximumEdit->setObjectName(QStringLiteral("maximum"));
    normalizeBox = new QCheckBox(QStringLiteral("Normalize"), dialog);
    normalizeBox->setGeometry(units.Rect(122, 46, 86, 10));
    normalizeBox->hide();

    gridHost = new CLuScrollWnd;
    // The empty rectangle is only a start; ResizeLayout gives the host its real place.
    gridHost->CreateScrollWnd(dialog, QRect(), LU_SCROLL_WS_CHILD | LU_SCROLL_WS_VISIBLE, false);
    grid = new QWidget;
    grid->setObjectName(QStringLiteral("LuDynamicVariableEditorDlg::m_scrollChildWindow"));
    gridHost->AttachScrollChild(grid);
    // The cells' notifications reach the grid window; the dialog handles them.
    grid->installEventFilter(this);

    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setGeometry(units.Rect(69, 104, 50, 14));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setGeometry(units.Rect(125, 104, 50, 14));
    SetButtons(ok, cancel);

    // The template's geometry, measured once.
    LuDynamicVariable *variable = model.GetVariable();
    // ApplyOptions measures from this record again and again. Reading the live controls instead
    // would let the shifts of earlier layouts add up.
    layoutTemplate.options = optionsGroup->geometry();
    layoutTemplate.optionsBox = optionsBox->geometry();
    layoutTemplate.clamping = clampingGroup->geometry();
    layoutTemplate.values = valuesGroup->geometry();
    layoutTemplate.area = units.Rect(6, 82, 218, 15);
    layoutTemplate.label = units.Rect(6, 85, 23, 8);
    layoutTemplate.cell = units.Rect(32, 83, 47, 12);
    layoutTemplate.client = client;
    layoutTemplate.ok = ok->geometry();
    layoutTemplate.cancel = cancel->geometry();
    metrics =
        LuMeasureDynamicLayout(layoutTemplate, variable->IsFixedSize(), variable->GetNumColumns());
    // ApplyOptions reads this box back into the show-setup state, so the box must hold the stored
    // state before the first call.
    optionsBox->setChecked(GetShowSetup());

    // These controls follow the group whenever it moves, once ProcessControlPlacementContainer is
    // called. A new control inside the group must be added here, or it stays behind.
    for (QWidget *bound :
         {static_cast<QWidget *>(rowsEdit), static_cast<QWidget *>(columnsEdit),
          static_cast<QWidget *>(clampBox), static_cast<QWidget *>(minimumEdit),
          static_cast<QWidget *>(maximumEdit), static_cast<QWidget *>(normalizeBox),
          static_cast<QWidget *>(optionsBox), static_cast<QWidget *>(rowsLabel),
          static_cast<QWidget *>(columnsLabel), static_cast<QWidget *>(clampingGroup),
          static_cast<QWidget *>(minimumLabel), static_cast<QWidget *>(maximumLabel)})
        placement->BindControlRelativeTo(bound, optionsGroup);
    // The group boxes stay behind the controls they frame.
    optionsGroup->lower();
    valuesGroup->lower();

    // The check boxes use clicked, which Qt does not emit for setChecked, so a refresh can set
    // them without causing an edit. The spin boxes' valueChanged also fires for setValue, which is
    // why RefreshControls blocks their signals.
    QObject::connect(optionsBox, &QCheckBox::clicked, this, [this] { ApplyOptions(); });
    QObject::connect(clampBox, &QCheckBox::clicked, this,
                     [this](bool checked) { ClampClicked(checked); });
    QObject::connect(normalizeBox, &QCheckBox::clicked, this,
                     [this](bool checked) { NormalizeClicked(checked); });
    QObject::connect(rowsEdit, &QSpinBox::valueChanged, this,
                     [this] { ShapeEdited(rowsEdit, true); });
    QObject::connect(columnsEdit, &QSpinBox::valueChanged, this,
                     [this] { ShapeEdited(columnsEdit, false); });
    // The form's resizes run the resize layout.
    dialog->installEventFilter(this);

    // Comes last because it uses all the controls, the template and the bindings made above.
    ApplyOptions();
}

// The full update: it takes the Options state from its box, measures again, shows or hides the
// options, and through LayoutDialog rebuilds the grid with fresh values. Anything that changes the
// shape, the type or the fixed size must end here, while changed values need only RefreshControls.
void CLuDynamicVariableEditorWindow::ApplyOptions()
{
    LuDynamicVariable *variable = model.GetVariable();
    if (!variable || !optionsGroup)
        return;
    QWidget *dialog = GetForm();
    // Painting is held back while controls are moved, deleted and created, so the intermediate
    // stages are not drawn. Each path from here on must reach the call that turns it on again.
    dialog->setUpdatesEnabled(false);
    SetShowSetup(optionsBox->isChecked());
    const bool shown = GetShowSetup();
    // The column count or the fixed size may have changed since the last measurement, so the old
    // metrics cannot be kept.
    metrics =
        LuMeasureDynamicLayout(layoutTemplate, variable->IsFixedSize(), variable->GetNumColumns());
    optionsGroup->setGeometry(
        LuDynamicOptionsGroupRect(metrics, shown, dialog->width(), optionsGroup->width()));
    // Must follow the group's new geometry, since the bound controls are placed from it.
    placement->ProcessControlPlacementContainer();

    const bool fixed = variable->IsFixedSize();
    for (QWidget *shape :
         {static_cast<QWidget *>(rowsLabel), static_cast<QWidget *>(rowsEdit),
          static_cast<QWidget *>(columnsLabel), static_cast<QWidget *>(columnsEdit)}) {
        // A variable of fixed size never shows its rows and columns, whatever the Options box
        // says.
        shape->setVisible(shown && !fixed);
        shape->setEnabled(!fixed);
    }
    // Limits mean nothing for a boolean: its clamping controls still appear with the options but
    // are disabled.
    const bool numeric =
        variable->GetDynamicVariableType() != LuDynamicVariable::LU_DYNAMIC_VARIABLE_BOOLEAN;
    for (QWidget *clamping :
         {static_cast<QWidget *>(clampingGroup), static_cast<QWidget *>(clampBox),
          static_cast<QWidget *>(minimumLabel), static_cast<QWidget *>(minimumEdit),
          static_cast<QWidget *>(maximumLabel), static_cast<QWidget *>(maximumEdit)}) {
        clamping->setVisible(shown);
        clamping->setEnabled(numeric);
    }
    normalizeBox->hide();
    normalizeBox->setEnabled(model.IsVectorShape());
    LayoutDialog();
    dialog->setUpdatesEnabled(true);
    dialog->update();
}

void CLuDynamicVariableEditorWindow::LayoutDialog()
{
    LuDynamicVariable *variable = model.GetVariable();
    QWidget *dialog = GetForm();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The scroll bar's thickness is passed twice, once for each direction.
    const LuDynamicDialogLayout layout = LuLayoutDynamicDialog(
        metrics, variable->GetNumRows(), variable->GetNumColumns(), GetShowSetup(),
        optionsGroup->geometry(), valuesGroup->geometry(), bar, bar);
    valuesGroup->setGeometry(layout.valuesGroup);
    // The grid gets its new size here, before ResizeLayout adjusts the scroll window around it.
    BuildGrid();
    dialog->resize(layout.client);
    // Called directly because Qt sends no resize event when the size stays the same, and a changed
    // grid or group still has to be arranged.
    ResizeLayout();
    // The first layout runs from BuildControls, before CreateDockPane, so there may be no scroll
    // host yet.
    if (GetScrollHost())
        GetScrollHost()->AdjustScrollWindow();
}

// Throws all cells away and makes new ones for the variable's current shape and type. It also
// remembers that shape, type and fixed size, which RefreshValues later compares with the variable
// to see whether the grid still fits.
void CLuDynamicVariableEditorWindow::BuildGrid()
{
    for (QLabel *label : labels)
        delete label;
    // The cells are deleted at once and not later, so a signal handler of a cell must not lead
    // here while that cell is still emitting.
    for (QWidget *cell : cells)
        delete cell;
    labels.clear();
    cells.clear();
    LuDynamicVariable *variable = model.GetVariable();
    // Without a variable the grid is 0 by 0, the loops do nothing and both lists stay empty.
    gridRows = variable ? variable->GetNumRows() : 0;
    gridColumns = variable ? variable->GetNumColumns() : 0;
    gridType = variable ? variable->GetDynamicVariableType()
                        : LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT;
    gridFixed = variable && variable->IsFixedSize();
    labels.resize(static_cast<size_t>(gridRows * gridColumns), nullptr);
    cells.resize(labels.size(), nullptr);
    const bool booleans = variable && variable->GetDynamicVariableType() ==
                                          LuDynamicVariable::LU_DYNAMIC_VARIABLE_BOOLEAN;
    for (int r = 0; r < gridRows; ++r) {
        for (int c = 0; c < gridColumns; ++c) {
            // Cells are stored column by column: with 3 rows and 4 columns, row 1 of column 2 has
            // index 1 + 2 * 3 = 7, and the last cell has 2 + 3 * 3 = 11. Cell and CellLabel use
            // the same formula and must change along with it.
            const size_t index = static_cast<size_t>(r + c * gridRows);
            auto *label = new QLabel(QString::fromStdU16String(model.CellLabel(r, c)), grid);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setGeometry(LuDynamicLabelRect(metrics, r, c));
            label->show();
            labels[index] = label;
            const QRect place = LuDynamicCellRect(metrics, r, c);
            const int id = model.CellID(r, c);
            QWidget *cell = nullptr;
            if (booleans) {
                auto *box = new QCheckBox(grid);
                box->setGeometry(place);
                // Check boxes write to the model directly, with their row and column captured by
                // value. Slider edits instead carry the cell's ID, which OnControlMessage turns
                // back into a row and a column.
                QObject::connect(box, &QCheckBox::clicked, this, [this, r, c](bool checked) {
                    model.SetCell(r, c, checked ? 1.0f : 0.0f);
                });
                cell = box;
            } else {
                auto *edit = new CLuSliderEdit;
                edit->Create(grid, place, id);
                cell = edit;
            }
            cell->setObjectName(QStringLiteral("cell%1_%2").arg(r).arg(c));
            cell->show();
            cells[index] = cell;
        }
    }
    grid->resize(LuDynamicGridExtents(metrics, gridRows, gridColumns).grid.size());
    // New cells hold no values yet, so the refresh is forced to fill every one of them.
    RefreshControls(true);
}

// Arranges the dialog for its present size without rebuilding anything, so it can run at each
// resize of the form.
void CLuDynamicVariableEditorWindow::ResizeLayout()
{
    QWidget *dialog = GetForm();
    // Resizes can arrive before the controls exist; there is nothing to arrange then.
    if (!OKButton() || !optionsGroup)
        return;
    const LuDynamicResizeLayout layout =
        LuResizeDynamicDialog(metrics, GetShowSetup(), dialog->size(), OKButton()->size(),
                              valuesGroup->y(), optionsGroup->height());
    OKButton()->move(layout.ok);
    CancelButton()->move(layout.cancel);
    optionsGroup->setGeometry(layout.options);
    // The options group was just moved, so its bound controls are placed again.
    placement->ProcessControlPlacementContainer();
    valuesGroup->setGeometry(layout.values);
    gridHost->setGeometry(layout.scrollHost);
    gridHost->AdjustScrollWindow();
    // The host shares its area with the Values group box and must lie above it to be seen and
    // clicked.
    gridHost->raise();
}

// Answers null outside the current grid. Callers depend on that: a dynamic_cast of null stays
// null, so they skip the cell without a range check of their own.
QWidget *CLuDynamicVariableEditorWindow::Cell(int row, int column) const
{
    if (row < 0 || column < 0 || row >= gridRows || column >= gridColumns)
        return nullptr;
    return cells[static_cast<size_t>(row + column * gridRows)];
}

QLabel *CLuDynamicVariableEditorWindow::CellLabel(int row, int column) const
{
    if (row < 0 || column < 0 || row >= gridRows || column >= gridColumns)
        return nullptr;
    return labels[static_cast<size_t>(row + column * gridRows)];
}

// Copies the variable into the controls. Unforced, it rewrites only what differs, so an edit
// already showing the right value is left alone. Forced, it sets every limit and cell. It does
// nothing after a cancel, without a variable, or when it is entered again during its own run.
void CLuDynamicVariableEditorWindow::RefreshControls(bool force)
{
    LuDynamicVariable *variable = model.GetVariable();
    if (cancelling || !variable || refreshing)
        return;
    refreshing = true;
    {
        // setValue would emit valueChanged, and the refresh would come back as a shape edit;
        // ShapeEdited tests the refreshing flag as well.
        const QSignalBlocker rows(rowsEdit);
        const QSignalBlocker columns(columnsEdit);
        rowsEdit->setValue(variable->GetNumRows());
        columnsEdit->setValue(variable->GetNumColumns());
    }
    // A different clamp state concerns every cell's slider, so one mismatch here forces them all
    // to be set again.
    if (clampBox->isChecked() != variable->IsClamped()) {
        clampBox->setChecked(variable->IsClamped());
        force = true;
    }
    if (normalizeBox->isChecked() != variable->IsNormalized()) {
        normalizeBox->setChecked(variable->IsNormalized());
        force = true;
    }
    const bool clamped = variable->IsClamped();
    switch (variable->GetDynamicVariableType()) {
    case LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT:
    case LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER: {
        const bool integer =
            variable->GetDynamicVariableType() == LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER;
        float minimum = 0.0f, maximum = 0.0f;
        // The slider edits work in floats, so integer limits are converted and only the display
        // type tells the two kinds apart.
        if (integer) {
            int low = 0, high = 0;
            variable->GetIntegerMinMax(low, high);
            minimum = static_cast<float>(low);
            maximum = static_cast<float>(high);
        } else {
            variable->GetFloatMinMax(minimum, maximum);
        }
        minimumEdit->SetNumericDisplayType(integer);
        maximumEdit->SetNumericDisplayType(integer);
        // One changed limit renews both limits and every cell. If the edits show 0 to 1 and the
        // variable now has 0 to 10, the maximum differs by 9, so force is set and the loop below
        // gives each cell the new range.
        if (force || Differs(minimumEdit->GetNumericValue(), minimum) ||
            Differs(maximumEdit->GetNumericValue(), maximum)) {
            minimumEdit->SetData(this, minimum, minimum, maximum, false, kSliderLength, kDigits,
                                 true);
            maximumEdit->SetData(this, maximum, minimum, maximum, false, kSliderLength, kDigits,
                                 true);
            force = true;
        } else {
            // The values agree within the tolerance, so only the ranges are passed on and the
            // edits' values are not set again.
            minimumEdit->SetSliderRange(minimum, maximum, false);
            maximumEdit->SetSliderRange(minimum, maximum, false);
        }
        for (int r = 0; r < gridRows; ++r) {
            for (int c = 0; c < gridColumns; ++c) {
                auto *edit = dynamic_cast<CLuSliderEdit *>(Cell(r, c));
                // A cell outside the grid or of the other kind is skipped.
                if (!edit)
                    continue;
                const float value = model.CellValue(r, c);
                edit->SetNumericDisplayType(integer);
                if (force || Differs(edit->GetNumericValue(), value))
                    edit->SetData(this, value, minimum, maximum, clamped, kSliderLength, kDigits,
                                  true);
                else
                    edit->SetSliderRange(minimum, maximum, clamped);
            }
        }
        break;
    }
    case LuDynamicVariable::LU_DYNAMIC_VARIABLE_BOOLEAN:
        // A boolean has no limits to read, so the disabled edits simply show 0 and 1, and need
        // that only on a forced refresh.
        if (force) {
            minimumEdit->SetData(this, 0.0f, 0.0f, 1.0f, false, kSliderLength, kDigits, true);
            maximumEdit->SetData(this, 1.0f, 0.0f, 1.0f, false, kSliderLength, kDigits, true);
        }
        for (int r = 0; r < gridRows; ++r) {
            for (int c = 0; c < gridColumns; ++c) {
                auto *box = dynamic_cast<QCheckBox *>(Cell(r, c));
                // Any value other than zero shows as checked, while a click stores exactly 1 or 0.
                const bool checked = model.CellValue(r, c) != 0.0f;
                if (box && (force || box->isChecked() != checked)) {
                    const QSignalBlocker block(box);
                    box->setChecked(checked);
                }
            }
        }
        break;
    }
    refreshing = false;
}

// Rebuilds everything for this variable and ignores other nodes; RefreshValues is the lighter way
// for changed values.
void CLuDynamicVariableEditorWindow::Refresh(LuNode *node)
{
    if (node != model.GetVariable())
        return;
    UpdatePaneTitle();
    ApplyOptions();
}

void CLuDynamicVariableEditorWindow::OnNodeRenamed(LuNode *node)
{
    RefreshValues(node);
}

// Ignores other nodes, then picks between new values and a new grid by comparing the variable with
// what BuildGrid remembered. A variable that went from 2 to 3 rows differs from gridRows and gets
// a new grid; a mere change of a cell's number does not.
void CLuDynamicVariableEditorWindow::RefreshValues(LuNode *node)
{
    LuDynamicVariable *variable = model.GetVariable();
    if (node != variable)
        return;
    UpdatePaneTitle();
    // A change of shape that reached the variable from elsewhere (an Undo restores the whole
    // variable and announces it as a value change) needs a new grid, not new values.
    if (variable->GetNumRows() != gridRows || variable->GetNumColumns() != gridColumns ||
        variable->GetDynamicVariableType() != gridType || variable->IsFixedSize() != gridFixed)
        ApplyOptions();
    else
        RefreshControls(false);
}

QWidget *CLuDynamicVariableEditorWindow::FirstControl() const
{
    return Cell(0, 0);
}

// Passes a finished row or column edit to the model. The refreshing test keeps a number set by
// RefreshControls from being taken for the user's.
void CLuDynamicVariableEditorWindow::ShapeEdited(QSpinBox *edit, bool rows)
{
    if (refreshing)
        return;
    const bool changed = rows ? model.SetRows(edit->value()) : model.SetColumns(edit->value());
    // The grid follows at once, whatever the throttle does with the announcement.
    if (changed)
        ApplyOptions();
}

void CLuDynamicVariableEditorWindow::ClampClicked(bool checked)
{
    model.SetClamped(checked);
    // The click has already put the box into the new state, so RefreshControls would see no
    // mismatch and leave the cells' clamping as it was unless the refresh is forced.
    RefreshControls(true);
}

void CLuDynamicVariableEditorWindow::NormalizeClicked(bool checked)
{
    model.SetNormalized(checked);
    RefreshControls(true);
}

// True means the message was handled and the result is set; false leaves it to the caller and the
// result untouched.
bool CLuDynamicVariableEditorWindow::OnControlMessage(unsigned int message, intptr_t wParam,
                                                      intptr_t lParam, intptr_t *result)
{
    LuDynamicVariable *variable = model.GetVariable();
    if (!variable)
        return false;
    if (message == LU_WM_COMMAND && LuMFCCommandCode(wParam) == LU_MFC_EN_CHANGE) {
        // The ID names the control that changed: one of the two limits, or a cell whose row and
        // column CellOf fills in. Any other ID is not handled.
        const int id = LuMFCCommandId(wParam);
        int row = 0, column = 0;
        if (id == LuDynamicVariableEditorModel::kMinimum)
            model.SetMinimum(minimumEdit->GetNumericValue());
        else if (id == LuDynamicVariableEditorModel::kMaximum)
            model.SetMaximum(maximumEdit->GetNumericValue());
        else if (model.CellOf(id, &row, &column)) {
            // The value is read from the edit, since the command carries only the ID. If no slider
            // edit stands at that place, nothing is stored, but the command still counts as
            // handled.
            if (auto *edit = dynamic_cast<CLuSliderEdit *>(Cell(row, column)))
                model.SetCell(row, column, edit->GetNumericValue());
        } else
            return false;
        *result = 0;
        return true;
    }
    // A reload request is answered with 1 even when it names another node; the controls are
    // reloaded only for this variable.
    if (message == LU_WIN_MSG_EDITOR_RELOAD) {
        if (reinterpret_cast<LuNode *>(lParam) == variable)
            RefreshControls(true);
        *result = 1;
        return true;
    }
    return false;
}

// Watches two widgets: the grid, for messages from its cells, and the form, for its resizes.
bool CLuDynamicVariableEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid) {
        if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
            intptr_t result = 0;
            if (OnControlMessage(message->Message(), message->WParam(), message->LParam(),
                                 &result)) {
                message->SetResult(result);
                return true;
            }
        }
        // Events that are not messages, and messages left unhandled, go on to the grid itself.
        return false;
    }
    // The resize is not consumed here: the base class's filter still receives it.
    if (watched == GetForm() && event->type() == QEvent::Resize)
        ResizeLayout();
    return CLuDockPaneEditorWindow::eventFilter(watched, event);
}

void CLuDynamicVariableEditorWindow::OnCancel()
{
    model.Cancel();
    // From here on RefreshControls returns at once, so a refresh that arrives while the editor
    // closes leaves the controls alone. The flag must be set before CloseEditor.
    cancelling = true;
    CloseEditor();
}
