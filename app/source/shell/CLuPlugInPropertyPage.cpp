/*
 * Shows a plug-in's own window as the content of a property page and passes applying and
 * cancelling on to it as LU_IDOK and LU_IDCANCEL commands.
 */
#include "CLuPlugInPropertyPage.h"

#include "ILuPlugIn.h"
#include "LuUiServices.h"
#include "LuWindowMessage.h"

#include <QApplication>

CLuPlugInPropertyPage::CLuPlugInPropertyPage(ILuPlugIn *owner, QWidget *parent)
    : CLuPropertyPage(parent)
    , plugIn(owner)
{
    setObjectName(QStringLiteral("CLuPlugInPropertyPage"));
    if (!plugIn)
        return;
    QWidget *window = plugIn->AddPropertyDlg(this);
    if (!window)
        return;
    // Only a real child of this page is kept; any other window is deleted and the page stays
    // empty.
    if (window->isWindow() || window->parentWidget() != this) {
        delete window;
        return;
    }
    dialog = window;
    dialog->show();
    // The page fits the plug-in's window; it grows but never shrinks below what it had.
    QSize needed = dialog->size().expandedTo(dialog->minimumSizeHint());
    setMinimumSize(minimumSize().expandedTo(needed));
}

bool CLuPlugInPropertyPage::OnApply()
{
    // While the focus is inside the dialog, applying only commits that edit and returns false;
    // LU_IDOK is sent when the focus is elsewhere.
    QWidget *focus = QApplication::focusWidget();
    if (dialog && focus && (focus == dialog || dialog->isAncestorOf(focus))) {
        SetModified();
        CommitFocusedEdit(focus);
        return false;
    }
    if (dialog)
        LuSendMessage(dialog, LU_WM_COMMAND, LU_IDOK, 0);
    return true;
}

void CLuPlugInPropertyPage::OnCancel()
{
    if (dialog)
        LuSendMessage(dialog, LU_WM_COMMAND, LU_IDCANCEL, 0);
}
