/*
 * Shows one float variable in three slider edits and a clamp box, and leaves changes of the
 * variable to the model. Typing and slider moves both arrive in OnControlMessage, which hands the
 * edits' numbers to the model; the clamp box takes its own path through ClampClicked. The controls
 * are then refreshed from the variable, so they show what was stored and not merely what was
 * entered. Create must follow construction: it opens the model, fills the edits with Init and asks
 * for the pane, while later loads go through SetData.
 */
#include "CLuScalarEditorWindow.h"

#include "CLuSliderEdit.h"
#include "LuDialogUnits.h"
#include "LuEditorMessages.h"
#include "LuEditorModule.h"
#include "LuEditorModuleHost.h"
#include "LuMFCMessages.h"
#include "LuWindowMessage.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

const LuWChar kSection[] = u"LuScalarEditor";
const int kIconIndex = 11;
const int kSliderLength = 300;
const int kDigits = 5;
// The range edits' slider runs over -100 to 100.
const float kRangeSlider = 100.0f;

// Called while the base class is still being constructed, so it works from the module alone and
// must not need window members. settingsSender is a pointer to the id the host returns by
// reference, not a copy, and stays null without a module or owner.
LuDockPaneEditorStyle Style(LuEditorModule *module)
{
    LuDockPaneEditorStyle style;
    style.section = kSection;
    style.paneTitle = u"Scalar Editor";
    style.ownIconCopy = true;
    style.scrollHost = true;
    style.storeOnClose = true;
    // The scalar editor's settings broadcasts carry its id.
    style.settingsSender =
        module && module->GetOwner() ? &module->GetOwner()->GetPlugInID() : nullptr;
    return style;
}

} // namespace

// The model takes link and undo from the base class, which C++ constructs before this class's
// members.
CLuScalarEditorWindow::CLuScalarEditorWindow(LuEditorModule *module, LuFloatVariable *variable)
    : CLuDockPaneEditorWindow(module, variable, Style(module), u"Scalar Editor")
    , model(variable, link.GetOwner(), &undo)
{
    QWidget *dialog = GetForm();
    const LuDialogUnits units(dialog->fontMetrics());
    dialog->setFixedSize(units.X(279), units.Y(44));

    valueEdit = new CLuSliderEdit;
    // The id given to Create comes back in the edit's change command, where OnControlMessage uses
    // it to tell the three edits apart.
    valueEdit->Create(dialog, units.Rect(14, 11, 55, 12), LuScalarEditorModel::kValue);
    valueEdit->setAlignment(Qt::AlignRight);
    valueEdit->setObjectName(QStringLiteral("value"));
    clampBox = new QCheckBox(QStringLiteral("Clamp from"), dialog);
    clampBox->setGeometry(units.Rect(87, 11, 52, 10));
    clampBox->setObjectName(QStringLiteral("clamp"));
    minimumEdit = new CLuSliderEdit;
    minimumEdit->Create(dialog, units.Rect(140, 10, 55, 12), LuScalarEditorModel::kMinimum);
    minimumEdit->setAlignment(Qt::AlignRight);
    minimumEdit->setObjectName(QStringLiteral("minimum"));
    toLabel = new QLabel(QStringLiteral("to"), dialog);
    toLabel->setGeometry(units.Rect(199, 11, 13, 8));
    maximumEdit = new CLuSliderEdit;
    maximumEdit->Create(dialog, units.Rect(212, 10, 55, 12), LuScalarEditorModel::kMaximum);
    maximumEdit->setAlignment(Qt::AlignRight);
    maximumEdit->setObjectName(QStringLiteral("maximum"));
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setGeometry(units.Rect(85, 27, 50, 14));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setGeometry(units.Rect(140, 27, 50, 14));
    SetButtons(ok, cancel);
    // Qt emits clicked for a user's click but not for setChecked, so LoadControls can set the box
    // without starting ClampClicked.
    QObject::connect(clampBox, &QCheckBox::clicked, this,
                     [this](bool checked) { ClampClicked(checked); });
}

CLuScalarEditorWindow::~CLuScalarEditorWindow() = default;

bool CLuScalarEditorWindow::Create()
{
    // Without a variable nothing is opened or loaded, and no pane is requested.
    if (!model.GetVariable())
        return false;
    model.Open();
    LoadControls(true);
    return CreateDockPane(kIconIndex);
}

// The value edit gets the variable's own range and clamp flag, the range edits a fixed -100 to 100
// with the flag off. A value of 2 clamped to 0 to 5 loads as 2 with 0, 5 and true, and its maximum
// as 5 with -100, 100 and false.
void CLuScalarEditorWindow::LoadControls(bool init)
{
    LuFloatVariable *variable = model.GetVariable();
    if (!variable)
        return;
    const float value = variable->GetValue();
    const float minimum = variable->GetMin();
    const float maximum = variable->GetMax();
    const bool clamped = variable->IsClamped();
    if (init) {
        valueEdit->Init(this, value, minimum, maximum, clamped, kSliderLength, kDigits, true);
        minimumEdit->Init(this, minimum, -kRangeSlider, kRangeSlider, false, kSliderLength, kDigits,
                          true);
        maximumEdit->Init(this, maximum, -kRangeSlider, kRangeSlider, false, kSliderLength, kDigits,
                          true);
    } else {
        valueEdit->SetData(this, value, minimum, maximum, clamped, kSliderLength, kDigits, true);
        minimumEdit->SetData(this, minimum, -kRangeSlider, kRangeSlider, false, kSliderLength,
                             kDigits, true);
        maximumEdit->SetData(this, maximum, -kRangeSlider, kRangeSlider, false, kSliderLength,
                             kDigits, true);
    }
    clampBox->setChecked(clamped);
}

// The node argument is ignored: the controls are reloaded whichever node changed.
void CLuScalarEditorWindow::Refresh(LuNode *)
{
    LoadControls(false);
}

QWidget *CLuScalarEditorWindow::FirstControl() const
{
    return valueEdit;
}

void CLuScalarEditorWindow::ClampClicked(bool checked)
{
    LuFloatVariable *variable = model.GetVariable();
    if (!variable)
        return;
    model.SetClamped(checked, valueEdit->GetNumericValue(), minimumEdit->GetNumericValue(),
                     maximumEdit->GetNumericValue());
    // The variable is read again after SetClamped, so the edit shows the value and range as they
    // stand after the switch.
    valueEdit->SetData(this, variable->GetValue(), variable->GetMin(), variable->GetMax(), checked,
                       kSliderLength, kDigits, true);
    LoadControls(false);
}

// True means the message was handled and *result is set; on false *result is left untouched.
bool CLuScalarEditorWindow::OnControlMessage(unsigned int message, intptr_t wParam, intptr_t lParam,
                                             intptr_t *result)
{
    LuFloatVariable *variable = model.GetVariable();
    if (!variable)
        return false;
    if (message == LU_WM_COMMAND && LuMFCCommandCode(wParam) == LU_MFC_EN_CHANGE) {
        const int id = LuMFCCommandId(wParam);
        const float value = valueEdit->GetNumericValue();
        const float minimum = minimumEdit->GetNumericValue();
        const float maximum = maximumEdit->GetNumericValue();
        // A change counts only when the edit's number differs from the variable's. Turning "2.5"
        // into "2.50" reads as the same number, so it falls through to false without an Apply. The
        // last argument tells the model which of the three numbers was edited.
        if (id == LuScalarEditorModel::kValue && value != variable->GetValue())
            model.Apply(value, minimum, maximum, LuScalarEditorModel::kValue);
        else if (id == LuScalarEditorModel::kMinimum && minimum != variable->GetMin())
            model.Apply(value, minimum, maximum, LuScalarEditorModel::kMinimum);
        else if (id == LuScalarEditorModel::kMaximum && maximum != variable->GetMax())
            model.Apply(value, minimum, maximum, LuScalarEditorModel::kMaximum);
        else
            return false;
        // The edit being typed in keeps its text while it reads as the same number.
        LoadControls(false);
        *result = 0;
        return true;
    }
    if (message == LU_WIN_MSG_SLIDER_EDIT_MOVED) {
        // Must be worked out before SliderMoved, which may store the new range and make both sides
        // equal. With a clamped range of 0 to 10 and the minimum dragged to 2, 2 differs from 0,
        // so the value edit is given the new range below. Moving the value alone, or a bound while
        // unclamped, leaves that edit as it is.
        const bool rangeMoved =
            variable->IsClamped() && (minimumEdit->GetNumericValue() != variable->GetMin() ||
                                      maximumEdit->GetNumericValue() != variable->GetMax());
        model.SliderMoved(valueEdit->GetNumericValue(), minimumEdit->GetNumericValue(),
                          maximumEdit->GetNumericValue());
        if (rangeMoved)
            valueEdit->SetData(this, variable->GetValue(), variable->GetMin(), variable->GetMax(),
                               true, kSliderLength, kDigits, true);
        *result = 1;
        return true;
    }
    if (message == LU_WIN_MSG_EDITOR_RELOAD) {
        // lParam carries the node to reload. For another node the controls stay as they are, but
        // the message still counts as handled.
        if (reinterpret_cast<LuNode *>(lParam) == variable)
            LoadControls(false);
        *result = 1;
        return true;
    }
    return false;
}

void CLuScalarEditorWindow::OnCancel()
{
    LuFloatVariable *variable = model.GetVariable();
    if (variable) {
        // The model restores the variable first, so Init then reads the restored numbers. Closing
        // follows even when there is no variable.
        model.Cancel();
        valueEdit->Init(this, variable->GetValue(), variable->GetMin(), variable->GetMax(),
                        variable->IsClamped(), kSliderLength, kDigits, true);
    }
    CloseEditor();
}
