/*
 * Runs an editor window inside a host docking pane and ties the pane's id to the edited node.
 * CreateDockPane finds or takes an id, finds or makes the pane, moves the window into it and
 * registers both with the application. Keys, button clicks and node messages then lead to a
 * commit, a new title or CloseEditor. CloseEditor, EndWindow and the destructor all reach
 * DestroySteps, and the destroyed flag they share lets it run once. The form must have its size
 * before CreateDockPane, because a newly made pane is measured from it.
 */
#include "CLuDockPaneEditorWindow.h"

#include "CLuScrollWnd.h"
#include "ILuApplication.h"
#include "LuEditorFocus.h"
#include "LuEditorWindowKeys.h"
#include "LuNode.h"
#include "LuWindowData.h"
#include "LuWindowMessage.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

namespace {

// Docked at the right of the main frame, where the tool panes of an IDE stand.
const int kPanePosition = 2;

} // namespace

CLuDockPaneEditorWindow::CLuDockPaneEditorWindow(LuEditorModule *module, LuNode *node,
                                                 const LuDockPaneEditorStyle &editorStyle,
                                                 const LuWChar *undoName)
    : link(module, node)
    , undo(undoName)
    , paneStyle(editorStyle)
{
    setObjectName(QStringLiteral("LuDockPaneEditorWindow"));
    setFocusPolicy(Qt::ClickFocus);
    if (paneStyle.scrollHost) {
        scroll = new CLuScrollWnd;
        scroll->CreateScrollWnd(this, rect(), LU_SCROLL_WS_CHILD | LU_SCROLL_WS_VISIBLE, false);
        form = new QWidget;
        form->setObjectName(QStringLiteral("LuDockPaneEditorForm"));
        scroll->AttachScrollChild(form);
        // Messages sent to the separate form do not pass through this window's event(), so
        // eventFilter has to pick them up.
        form->installEventFilter(this);
    } else {
        form = this;
    }
}

CLuDockPaneEditorWindow::~CLuDockPaneEditorWindow()
{
    if (!destroyed)
        DestroySteps();
}

bool CLuDockPaneEditorWindow::FindStoredRecord(LuDockPaneRecord *record) const
{
    return LuFindDockPaneRecord(paneStyle.section, link.GetNode(), paneStyle.withShowSetup, record);
}

bool CLuDockPaneEditorWindow::SaveDockPaneToRegistry()
{
    if (!link.GetNode())
        return false;
    LuDockPaneRecord record;
    record.paneID = paneID;
    record.showSetup = showSetup;
    return LuSaveDockPaneRecord(paneStyle.section, link.GetNode(), record, paneStyle.withShowSetup,
                                paneStyle.settingsSender);
}

bool CLuDockPaneEditorWindow::CreateDockPane(int iconIndex)
{
    ILuApplication *app = getLuApp();
    if (!app)
        return false;
    LuDockPaneRecord record;
    if (FindStoredRecord(&record)) {
        paneID = record.paneID;
    } else {
        paneID = app->GetNewPaneID();
        if (paneID < 0)
            return false;
        SaveDockPaneToRegistry();
    }

    QWidget *host = app->FindPane(paneID);
    // Direct child widgets mean the pane is occupied. EndWindow takes a closing window out of its
    // pane at once, so a window awaiting deletion does not count as an occupant.
    if (host && !host->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty()) {
        // Another window holds the stored pane (an entry copied with its node): take a pane of
        // the node's own rather than hiding behind that window.
        paneID = app->GetNewPaneID();
        if (paneID < 0)
            return false;
        SaveDockPaneToRegistry();
        host = nullptr;
    }
    if (!host) {
        // The form's size is grown by the frame and caption so that the whole form fits. With a
        // 300 by 200 form, a frame of 4 and a caption of 20, the pane is 308 wide (300 + 2 * 4)
        // and 228 high (200 + 2 * 4 + 20).
        const int frame = QApplication::style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth);
        const int caption = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const QSize size = form->size();
        const QRect paneRect(0, 0, size.width() + 2 * frame, size.height() + 2 * frame + caption);
        host = app->CreatePane(paneID, paneStyle.paneTitle, kPanePosition, &paneRect);
        if (!host)
            return false;
    }
    paneHost = host;

    // The shared icon goes into the window registration below even when the pane itself shows the
    // owned copy.
    const QIcon *shared = app->GetIcon(iconIndex, 0);
    if (paneStyle.ownIconCopy)
        ownedIcon = app->GetIconImage(iconIndex, 0, false, QColor(Qt::white));
    if (ownedIcon)
        app->SetPaneIcon(paneID, *ownedIcon);
    else if (shared)
        app->SetPaneIcon(paneID, *shared);

    // Qt hides a widget when its parent changes, so show() has to come after setParent().
    setParent(host);
    setGeometry(host->rect());
    show();
    UpdatePaneTitle();

    app->RegisterWindow(host, LU_WINDOW_KIND_PANE, true, shared ? *shared : QIcon(), false, paneID);
    app->RegisterWindow(this, LU_WINDOW_KIND_DIALOG, false, QIcon(), false, 0);
    // Set only when both windows are registered: after an earlier failed return, DestroySteps
    // unregisters nothing and, without storeOnClose, writes no record.
    registered = true;
    return true;
}

void CLuDockPaneEditorWindow::UpdatePaneTitle()
{
    ILuApplication *app = getLuApp();
    // paneID is 0 until CreateDockPane finds one and negative when the host has none to give, so a
    // rename in either state touches no pane.
    if (app && link.GetNode() && paneID > 0)
        app->SetPaneTitle(paneID, link.GetNode()->GetName().GetBuffer());
}

void CLuDockPaneEditorWindow::CloseEditor()
{
    if (destroyed)
        return;
    if (paneStyle.storeOnClose)
        SaveDockPaneToRegistry();
    if (ILuApplication *app = getLuApp(); app && paneHost)
        app->ShowPane(paneID, false);
    EndWindow();
}

void CLuDockPaneEditorWindow::EndWindow()
{
    if (destroyed)
        return;
    DestroySteps();
    hide();
    // The memory is freed later, from the event loop, so the window leaves the pane now. Otherwise
    // it could be deleted along with the pane host, or CreateDockPane could find it there when the
    // node is reopened first and take a new id.
    setParent(nullptr);
    deleteLater();
}

void CLuDockPaneEditorWindow::DestroySteps()
{
    // Set before the other steps so that a call back into CloseEditor or EndWindow while they run
    // returns at once.
    destroyed = true;
    ILuApplication *app = getLuApp();
    if (!paneStyle.storeOnClose && registered)
        SaveDockPaneToRegistry();
    if (app && registered) {
        app->UnregisterWindow(this);
        app->UnregisterWindow(paneHost);
    }
    registered = false;
    link.ReleaseModule();
    delete ownedIcon;
    ownedIcon = nullptr;
}

void CLuDockPaneEditorWindow::Activate()
{
    if (ILuApplication *app = getLuApp())
        app->ShowPane(paneID, true);
    LuEditorFocusAfterInput(this, [this] { return FirstControl(); });
}

QWidget *CLuDockPaneEditorWindow::FirstControl() const
{
    // The search covers every level below the form. A StrongFocus control passes because that
    // policy contains the TabFocus bit; a ClickFocus one does not. isHidden() reports a control's
    // own hidden state, so controls can still qualify while the pane around them is not shown.
    const QList<QWidget *> children = form->findChildren<QWidget *>();
    for (QWidget *child : children)
        if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled() && !child->isHidden())
            return child;
    return nullptr;
}

void CLuDockPaneEditorWindow::OnNodeRemoved(LuNode *node)
{
    if (link.IsEditedNodeOrAncestor(node))
        CloseEditor();
}

void CLuDockPaneEditorWindow::OnNodeRenamed(LuNode *node)
{
    if (node == link.GetNode())
        UpdatePaneTitle();
}

void CLuDockPaneEditorWindow::OnSaveState()
{
    if (!paneStyle.storeOnClose)
        SaveDockPaneToRegistry();
}

void CLuDockPaneEditorWindow::SetButtons(QPushButton *ok, QPushButton *cancel)
{
    okButton = ok;
    cancelButton = cancel;
    if (okButton)
        QObject::connect(okButton, &QPushButton::clicked, this, [this] { OnOK(); });
    if (cancelButton)
        QObject::connect(cancelButton, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CLuDockPaneEditorWindow::OnOK()
{
    QWidget *focus = QApplication::focusWidget();
    // Focus inside the window, other than on the two buttons, counts as a field being edited: its
    // value is committed, Break() ends the undo burst, and the return keeps the editor open.
    if (focus && isAncestorOf(focus) && focus != okButton && focus != cancelButton) {
        LuEditorCommitField(this, focus);
        undo.Break();
        return;
    }
    CloseEditor();
}

void CLuDockPaneEditorWindow::keyPressEvent(QKeyEvent *event)
{
    if (!LuEditorWindowKey(
            event, [this] { OnOK(); }, [this] { OnCancel(); }))
        QWidget::keyPressEvent(event);
}

void CLuDockPaneEditorWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (scroll)
        scroll->setGeometry(rect());
}

bool CLuDockPaneEditorWindow::OnControlMessage(unsigned int, intptr_t, intptr_t, intptr_t *)
{
    return false;
}

bool CLuDockPaneEditorWindow::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        intptr_t result = 0;
        if (OnControlMessage(message->Message(), message->WParam(), message->LParam(), &result)) {
            message->SetResult(result);
            return true;
        }
    }
    return QWidget::event(event);
}

bool CLuDockPaneEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Without a scroll host the form is this window, whose messages event() already offers to
    // OnControlMessage; the second test keeps this path to a separate form.
    if (watched == form && form != this) {
        if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
            intptr_t result = 0;
            if (OnControlMessage(message->Message(), message->WParam(), message->LParam(),
                                 &result)) {
                message->SetResult(result);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
