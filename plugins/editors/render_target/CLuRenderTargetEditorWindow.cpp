/*
 * Edits a render target's color clear and depth clear settings, passing each change to the model
 * as it is made. The check boxes act through direct connections, while the color picker and the
 * depth field report by window messages that event() handles. LoadControls is the way back: it
 * copies the target into the controls on Create and on a reload message for the same target. The
 * model may have no target, so the handlers test for one before they use it.
 */
#include "CLuRenderTargetEditorWindow.h"

#include "CColorButton.h"
#include "CLuColorPickerDlg.h"
#include "CLuSliderEdit.h"
#include "LuDialogUnits.h"
#include "LuEditorMessages.h"
#include "LuMFCMessages.h"
#include "LuWindowMessage.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const int kIconIndex = 31;
const int kSliderLength = 300;
const int kDigits = 5;

} // namespace

CLuRenderTargetEditorWindow::CLuRenderTargetEditorWindow(LuEditorModule *module,
                                                         LuRenderTarget *target, QWidget *parent)
    : CLuFloatingEditorWindow(module, target, u"LuRenderTargetEditor", u"RenderTarget Editor",
                              parent)
    , model(target, link.GetOwner(), &undo)
{
    setObjectName(QStringLiteral("CLuRenderTargetEditorWindow"));
    setWindowTitle(QStringLiteral("Renderable Texture Editor"));
    // Runs before any control is connected, so no edit made in this window can precede it.
    model.Open();
    const LuDialogUnits units(fontMetrics());
    // Sizes are in dialog units, which follow the font: the button row ends at 110 + 14 = 124,
    // leaving 5 of the 129 units below it.
    setFixedSize(units.X(155), units.Y(129));

    auto *colorGroup = new QGroupBox(QStringLiteral("Render target"), this);
    colorGroup->setGeometry(units.Rect(7, 5, 141, 52));
    colorBox = new QCheckBox(QStringLiteral("Enable color clear"), this);
    colorBox->setObjectName(QStringLiteral("colorClear"));
    colorBox->setGeometry(units.Rect(14, 19, 110, 10));
    (new QLabel(QStringLiteral("Clear color:"), this))->setGeometry(units.Rect(14, 37, 50, 8));
    colorButton = new CColorButton(this);
    colorButton->setObjectName(QStringLiteral("clearColor"));
    colorButton->setGeometry(units.Rect(70, 34, 40, 14));
    colorText = new QLineEdit(this);
    colorText->setObjectName(QStringLiteral("clearColorText"));
    colorText->setGeometry(units.Rect(114, 35, 30, 12));
    colorText->hide();

    auto *depthGroup = new QGroupBox(QStringLiteral("Depth buffer"), this);
    depthGroup->setGeometry(units.Rect(7, 61, 141, 44));
    depthBox = new QCheckBox(QStringLiteral("Enable depth clear"), this);
    depthBox->setObjectName(QStringLiteral("depthClear"));
    depthBox->setGeometry(units.Rect(14, 74, 110, 10));
    (new QLabel(QStringLiteral("Depth clear value:"), this))
        ->setGeometry(units.Rect(14, 90, 68, 8));
    depthEdit = new CLuSliderEdit;
    depthEdit->Create(this, units.Rect(85, 88, 55, 12), LuRenderTargetEditorModel::kDepthValue);
    depthEdit->setObjectName(QStringLiteral("depth"));
    depthEdit->setAlignment(Qt::AlignRight);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(units.Rect(24, 110, 50, 14));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(units.Rect(80, 110, 50, 14));
    SetButtons(ok, cancel);
    // The group boxes are siblings of the controls they frame, not their parents, so they go to
    // the bottom of the stacking order to keep from covering them.
    colorGroup->lower();
    depthGroup->lower();

    // The clicked signal comes from the user's action and not from setChecked, so LoadControls can
    // set the boxes without writing back to the target.
    QObject::connect(colorBox, &QCheckBox::clicked, this, [this](bool checked) {
        if (!model.GetTarget())
            return;
        model.EnableColorClear(checked);
        // The enabled state is read from the target after the change, so the button follows what
        // the target holds rather than what was clicked.
        colorButton->setEnabled(model.GetTarget()->IsColorClearEnabled());
    });
    QObject::connect(depthBox, &QCheckBox::clicked, this, [this](bool checked) {
        if (!model.GetTarget())
            return;
        model.EnableDepthClear(checked);
        depthEdit->setEnabled(model.GetTarget()->IsDepthClearEnabled());
    });
    QObject::connect(colorButton, &QPushButton::clicked, this, [this] { PickColor(); });
}

CLuRenderTargetEditorWindow::~CLuRenderTargetEditorWindow() = default;

// Without a target it fails before anything is registered or shown. The controls are filled before
// the window appears.
bool CLuRenderTargetEditorWindow::Create()
{
    LuRenderTarget *target = model.GetTarget();
    if (!target)
        return false;
    setWindowTitle(QString::fromUtf16(target->GetName().GetBuffer()));
    LoadControls(true);
    PlaceFromSettings(false);
    show();
    Register(kIconIndex, kIconIndex);
    return true;
}

// With init the depth field is set up for the first time, as Create needs; a reload passes false
// and only hands the existing field new data.
void CLuRenderTargetEditorWindow::LoadControls(bool init)
{
    LuRenderTarget *target = model.GetTarget();
    if (!target)
        return;
    colorBox->setChecked(target->IsColorClearEnabled());
    depthBox->setChecked(target->IsDepthClearEnabled());
    colorText->setText(
        QString::fromStdU16String(LuRenderTargetEditorModel::ColorText(target->GetClearColor())));
    colorButton->SetColor(0, target->GetClearColor());
    // The same range when the dialog opens and when it reloads: the depth buffer's.
    if (init)
        depthEdit->Init(this, target->GetDepthClearValue(), LuRenderTargetEditorModel::kMinDepth,
                        LuRenderTargetEditorModel::kMaxDepth, true, kSliderLength, kDigits, true);
    else
        depthEdit->SetData(this, target->GetDepthClearValue(), LuRenderTargetEditorModel::kMinDepth,
                           LuRenderTargetEditorModel::kMaxDepth, true, kSliderLength, kDigits,
                           true);
}

void CLuRenderTargetEditorWindow::PickColor()
{
    LuRenderTarget *target = model.GetTarget();
    if (!target)
        return;
    // One picker at a time: a second click brings the open one forward, since two would share
    // pickedColor.
    if (picker) {
        picker->activateWindow();
        picker->setFocus();
        return;
    }
    // A member rather than a local, because the picker is given its address and stays open after
    // this method returns. It starts at the target's present color, and event() reads it when the
    // picker reports a change.
    pickedColor = target->GetClearColor();
    auto *dialog = new CLuColorPickerDlg;
    const std::u16string title = std::u16string(target->GetName().GetBuffer()) + u": Clear Color";
    // On failure picker stays unset, so the next click tries again.
    if (!dialog->Create(this, title.c_str(), nullptr, &pickedColor, nullptr, nullptr, false, 0)) {
        delete dialog;
        return;
    }
    dialog->setObjectName(QStringLiteral("clearColorPicker"));
    dialog->show();
    picker = dialog;
}

QWidget *CLuRenderTargetEditorWindow::FirstControl() const
{
    return colorBox;
}

bool CLuRenderTargetEditorWindow::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        LuRenderTarget *target = model.GetTarget();
        switch (message->Message()) {
        case LU_WIN_MSG_COLOR_CHANGED:
            if (target) {
                model.SetClearColor(pickedColor);
                // Button and text are refreshed from the target, not from pickedColor, so they
                // show the color it really has after the change.
                colorButton->SetColor(0, target->GetClearColor());
                colorText->setText(QString::fromStdU16String(
                    LuRenderTargetEditorModel::ColorText(target->GetClearColor())));
            }
            // The message counts as handled even when there is no target, so it does not go on to
            // the base class.
            message->SetResult(1);
            return true;
        case LU_WIN_MSG_SLIDER_EDIT_CHANGED:
            if (target)
                model.SetDepthClearValue(depthEdit->GetNumericValue());
            message->SetResult(1);
            return true;
        case LU_WIN_MSG_EDITOR_RELOAD:
            // LParam carries the address of the node to reload; a message about another node is
            // answered but leaves the controls alone.
            if (reinterpret_cast<LuNode *>(message->LParam()) == target)
                LoadControls(false);
            message->SetResult(1);
            return true;
        default:
            break;
        }
    }
    return CLuFloatingEditorWindow::event(event);
}

void CLuRenderTargetEditorWindow::OnOK()
{
    if (!model.GetTarget())
        return;
    QWidget *focus = QApplication::focusWidget();
    // Enter in the depth field applies the number and keeps the window open; with the focus
    // elsewhere it closes the window.
    if (focus == depthEdit) {
        // The field loses the focus before its value is read and gets it back afterwards, so the
        // user can go on typing there.
        setFocus(Qt::OtherFocusReason);
        model.SetDepthClearValue(depthEdit->GetNumericValue());
        depthEdit->setFocus(Qt::OtherFocusReason);
        undo.Break();
        return;
    }
    EndWindow();
}

void CLuRenderTargetEditorWindow::OnCancel()
{
    // Edits have already reached the model by now, so closing alone would keep them; OnOK relies
    // on just that.
    model.Cancel();
    EndWindow();
}
