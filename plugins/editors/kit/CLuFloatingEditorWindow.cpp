/*
 * Keeps an editor in a modeless dialog whose place on screen is stored per node. Register turns on
 * the closing steps that store the placement and unregister the window, and PlaceFromSettings
 * brings a stored place back. Node removal, OK outside a value field and, by default, a close
 * request end in EndWindow, which runs DestroySteps, hides the dialog and defers its deletion. The
 * destructor runs the same steps if they have not run yet.
 */
#include "CLuFloatingEditorWindow.h"

#include "ILuApplication.h"
#include "LuEditorFocus.h"
#include "LuEditorWindowKeys.h"
#include "LuFloatingEditorSettings.h"
#include "LuNode.h"
#include "LuWindowData.h"
#include "LuWindowPlacementData.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>

CLuFloatingEditorWindow::CLuFloatingEditorWindow(LuEditorModule *module, LuNode *node,
                                                 const LuWChar *settingsSection,
                                                 const LuWChar *undoName, QWidget *parent,
                                                 const LuWChar *placementRepository,
                                                 bool hideOnDestroy, bool undoWithChildren)
    : QDialog(parent)
    , link(module, node)
    , undo(undoName, undoWithChildren)
    , section(settingsSection)
    , repository(placementRepository)
    , hiddenOnDestroy(hideOnDestroy)
{
    setModal(false);
    // EndWindow schedules the deletion itself, so a close carried out by Qt must not free the
    // dialog as well.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

CLuFloatingEditorWindow::~CLuFloatingEditorWindow()
{
    if (!destroyed)
        DestroySteps();
}

void CLuFloatingEditorWindow::Register(int listIcon, int windowIcon)
{
    ILuApplication *app = getLuApp();
    if (!app)
        return;
    const QIcon *shown = windowIcon >= 0 ? app->GetIcon(windowIcon, 0) : nullptr;
    if (shown)
        setWindowIcon(*shown);
    const QIcon *listed = listIcon >= 0 ? app->GetIcon(listIcon, 0) : nullptr;
    app->RegisterWindow(this, LU_WINDOW_KIND_DIALOG, true, listed ? *listed : QIcon(), false, 0);
    registered = true;
}

bool CLuFloatingEditorWindow::PlaceFromSettings(bool withSize)
{
    LuWindowPlacementData placement;
    placement.x = placement.y = placement.width = placement.height = 0;
    placement.minimizedX = placement.minimizedY = placement.showStatus = placement.visible = 0;
    if (!LuReadEditorPlacement(section, repository, link.GetNode(), &placement))
        return false;
    // A stored size counts only when it is asked for and positive, each dimension by itself. With
    // withSize, a stored 400 by 0 and a dialog of 320 by 240, the result is 400 by 240.
    const int width = withSize && placement.width > 0 ? placement.width : this->width();
    const int height = withSize && placement.height > 0 ? placement.height : this->height();
    setGeometry(placement.x, placement.y, width, height);
    return true;
}

bool CLuFloatingEditorWindow::SavePlacement()
{
    // This save passes false for the hidden state whatever hiddenOnDestroy says; only DestroySteps
    // passes that setting on.
    return LuSaveEditorPlacement(section, repository, link.GetNode(), this, false, nullptr);
}

void CLuFloatingEditorWindow::Activate()
{
    show();
    raise();
    activateWindow();
    LuEditorFocusAfterInput(this, [this] { return FirstControl(); });
}

QWidget *CLuFloatingEditorWindow::FirstControl() const
{
    const QList<QWidget *> children = findChildren<QWidget *>();
    for (QWidget *child : children)
        if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled() && !child->isHidden())
            return child;
    return nullptr;
}

void CLuFloatingEditorWindow::Refresh(LuNode *node)
{
    if (node && node == link.GetNode())
        setWindowTitle(QString::fromUtf16(node->GetName().GetBuffer()));
}

void CLuFloatingEditorWindow::OnNodeRemoved(LuNode *node)
{
    if (link.IsEditedNodeOrAncestor(node))
        EndWindow();
}

void CLuFloatingEditorWindow::EndWindow()
{
    if (destroyed)
        return;
    DestroySteps();
    hide();
    deleteLater();
}

void CLuFloatingEditorWindow::DestroySteps()
{
    destroyed = true;
    // EndWindow hides the dialog after these steps, so the placement is taken while the window
    // still stands where the user left it. A dialog that was not registered stores nothing.
    if (registered)
        LuSaveEditorPlacement(section, repository, link.GetNode(), this, hiddenOnDestroy, nullptr);
    if (ILuApplication *app = getLuApp(); app && registered)
        app->UnregisterWindow(this);
    registered = false;
    link.ReleaseModule();
}

void CLuFloatingEditorWindow::SetButtons(QPushButton *ok, QPushButton *cancel)
{
    okButton = ok;
    cancelButton = cancel;
    if (okButton) {
        // Buttons in a QDialog are autoDefault and click themselves on Enter when focused. With
        // that off, the key travels up to keyPressEvent and takes the same path as Enter elsewhere
        // in the dialog.
        okButton->setAutoDefault(false);
        QObject::connect(okButton, &QPushButton::clicked, this, [this] { OnOK(); });
    }
    if (cancelButton) {
        cancelButton->setAutoDefault(false);
        QObject::connect(cancelButton, &QPushButton::clicked, this, [this] { OnCancel(); });
    }
}

bool CLuFloatingEditorWindow::IsValueField(QWidget *widget) const
{
    return widget && isAncestorOf(widget) && widget != okButton && widget != cancelButton;
}

void CLuFloatingEditorWindow::OnOK()
{
    QWidget *focus = QApplication::focusWidget();
    if (IsValueField(focus)) {
        LuEditorCommitField(this, focus);
        undo.Break();
        return;
    }
    EndWindow();
}

void CLuFloatingEditorWindow::keyPressEvent(QKeyEvent *event)
{
    if (!LuEditorWindowKey(
            event, [this] { OnOK(); }, [this] { OnCancel(); }))
        QDialog::keyPressEvent(event);
}

void CLuFloatingEditorWindow::closeEvent(QCloseEvent *event)
{
    // QDialog's own handler would call reject(), which runs OnCancel here. Ignoring the event and
    // skipping the base class keeps the caption's close button apart from Cancel and leaves the
    // outcome to OnCloseRequest.
    event->ignore();
    OnCloseRequest();
}
