/*
 * Shows a matrix as a grid of edits and carries changes both ways. A change in an edit arrives in
 * OnControlMessage, which hands the number to the model; the model writes the variable and
 * announces it. Announcements come back through Refresh, which reloads the edits only for changes
 * made elsewhere, so code here that changes the variable in bulk must refill the edits itself.
 * Create has to run before editing, because it takes the snapshot that OnCancel restores.
 */
#include "CLuMatrixEditorWindow.h"

#include "CLuSliderEdit.h"
#include "LuDialogUnits.h"
#include "LuEditorMessages.h"
#include "LuEditorModuleHost.h"
#include "LuMFCMessages.h"
#include "LuWindowMessage.h"

#include <QPushButton>

namespace {

const int kIconIndex = 17;
const int kSliderLength = 300;
const int kDigits = 5;
const float kSliderRange = 100.0f;
// Positions in dialog units, indexed by column k % 4 and row k / 4: element 6 is column 2, row 1,
// so it sits at 140, 25.
const int kColumnX[4] = {8, 73, 140, 207};
const int kRowY[4] = {7, 25, 42, 59};

LuDockPaneEditorStyle Style()
{
    LuDockPaneEditorStyle style;
    style.section = u"LuMatrixEditor";
    style.paneTitle = u"Matrix Editor";
    style.ownIconCopy = true;
    style.scrollHost = true;
    style.storeOnClose = true;
    style.settingsSender = nullptr;
    return style;
}

} // namespace

CLuMatrixEditorWindow::CLuMatrixEditorWindow(LuEditorModule *module, LuMatrixVariable *variable)
    : CLuDockPaneEditorWindow(module, variable, Style(), u"Matrix Editor")
    , model(variable, link.GetOwner(), &undo)
{
    QWidget *dialog = GetForm();
    const LuDialogUnits units(dialog->fontMetrics());
    dialog->setFixedSize(units.X(272), units.Y(114));
    for (int k = 0; k < 16; ++k) {
        edits[k] = new CLuSliderEdit;
        edits[k]->Create(dialog, units.Rect(kColumnX[k % 4], kRowY[k / 4], 53, 13),
                         LuMatrixEditorModel::ControlIDOfElement(k));
        edits[k]->setAlignment(Qt::AlignRight);
        edits[k]->setObjectName(QStringLiteral("element%1").arg(k));
    }
    auto *identity = new QPushButton(QStringLiteral("Set to Identity Matrix"), dialog);
    identity->setObjectName(QStringLiteral("identity"));
    identity->setGeometry(units.Rect(86, 78, 104, 14));
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setGeometry(units.Rect(85, 97, 50, 14));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setGeometry(units.Rect(140, 97, 50, 14));
    SetButtons(ok, cancel);
    // Refresh skips the editor's own announcement, so the new numbers are put into the edits here.
    // Should an edit report one back, SetElement finds it equal and does nothing.
    QObject::connect(identity, &QPushButton::clicked, this, [this] {
        model.SetIdentity();
        if (LuMatrixVariable *matrix = model.GetVariable())
            for (int k = 0; k < 16; ++k)
                edits[k]->SetNumericValue(matrix->GetValue(k));
    });
}

CLuMatrixEditorWindow::~CLuMatrixEditorWindow() = default;

bool CLuMatrixEditorWindow::Create()
{
    LuMatrixVariable *variable = model.GetVariable();
    if (!variable)
        return false;
    // The snapshot comes before the edits are filled, so it holds the matrix before any edit can
    // write to it.
    model.Open();
    setWindowTitle(QString::fromUtf16(variable->GetName().GetBuffer()));
    LoadEdits(true);
    return CreateDockPane(kIconIndex);
}

QWidget *CLuMatrixEditorWindow::FirstControl() const
{
    return edits[0];
}

void CLuMatrixEditorWindow::LoadEdits(bool init)
{
    LuMatrixVariable *variable = model.GetVariable();
    if (!variable)
        return;
    // The loop follows the variable's element count, which must not exceed the 16 edits; edits
    // past a smaller count are left as they are.
    for (int k = 0; k < variable->GetNumElements(); ++k) {
        if (init)
            edits[k]->Init(this, variable->GetValue(k), -kSliderRange, kSliderRange, false,
                           kSliderLength, kDigits, true);
        else
            edits[k]->SetData(this, variable->GetValue(k), -kSliderRange, kSliderRange, false,
                              kSliderLength, kDigits, true);
    }
}

void CLuMatrixEditorWindow::Refresh(LuNode *node)
{
    if (node != model.GetVariable())
        return;
    UpdatePaneTitle();
    // The editor's own announcements come back here too: only others' changes are reloaded.
    if (GetOwner() && !GetOwner()->IsSendingOwnBroadcast())
        LoadEdits(false);
}

void CLuMatrixEditorWindow::OnNodeRenamed(LuNode *node)
{
    if (node == model.GetVariable())
        UpdatePaneTitle();
}

bool CLuMatrixEditorWindow::OnControlMessage(unsigned int message, intptr_t wParam, intptr_t lParam,
                                             intptr_t *result)
{
    if (message == LU_WM_COMMAND && LuMFCCommandCode(wParam) == LU_MFC_EN_CHANGE) {
        // The control id gives the element, for example 5018 gives element 5. An id that belongs
        // to no element returns false, leaving the message unhandled.
        const int k = LuMatrixEditorModel::ElementOfControlID(LuMFCCommandId(wParam));
        if (k < 0)
            return false;
        model.SetElement(k, edits[k]->GetNumericValue());
        *result = 0;
        return true;
    }
    if (message == LU_WIN_MSG_SLIDER_EDIT_MOVED) {
        // Here wParam holds the edit's address as a QWidget pointer, not an id. The cast to
        // QWidget comes before the comparison because a base class pointer can differ from the
        // derived one.
        for (int k = 0; k < 16; ++k)
            if (reinterpret_cast<intptr_t>(static_cast<QWidget *>(edits[k])) == wParam)
                model.SetElement(k, edits[k]->GetNumericValue());
        *result = 1;
        return true;
    }
    // The message counts as handled even when it names another node; only the reload depends on
    // the match.
    if (message == LU_WIN_MSG_EDITOR_RELOAD) {
        if (reinterpret_cast<LuNode *>(lParam) == model.GetVariable())
            LoadEdits(false);
        *result = 1;
        return true;
    }
    return false;
}

void CLuMatrixEditorWindow::OnCancel()
{
    if (closing)
        return;
    // Set before anything else, so a second close request during the steps below returns at once
    // and the snapshot is restored only once.
    closing = true;
    model.Cancel();
    // The restore is announced as the editor's own change, which Refresh does not reload.
    LoadEdits(true);
    CloseEditor();
}
