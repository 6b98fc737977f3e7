#include "CLuArtistEditorWnd.h"

#include "CLuArtistEditorItemListWnd.h"
#include "CLuScrollWnd.h"
#include "ILuApplication.h"
#include "LuArtistMessages.h"
#include "LuEffectWorkspace.h"
#include "LuMessageType.h"
#include "LuSmartErase.h"
#include "LuWindowMessage.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Node messages: their first parameter is a node.
bool CarriesNode(int message)
{
    switch (message) {
    case LU_MSG_NODE_UPDATED:
    case LU_MSG_NODE_REMOVING:
    case LU_MSG_NODE_REMOVED:
    case LU_MSG_NODE_ADDED:
    case LU_MSG_NODE_RENAMED:
    case LU_MSG_NODE_VALUE_CHANGED:
    case LU_MSG_SEMANTIC_CHANGED:
    case LU_MSG_TEXTURE_ORIGIN_CHANGED:
    case LU_MSG_SELECTION_CHANGED:
        return true;
    default:
        return false;
    }
}

bool IsTextField(QWidget *widget)
{
    return qobject_cast<QLineEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget) ||
           qobject_cast<QTextEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget);
}

} // namespace

// --- the cover ---

CLuSuspendArtistEditorRedrawWindow::CLuSuspendArtistEditorRedrawWindow(QWidget *target)
    : window(target)
{
    if (target)
        suspension = std::make_unique<LuSuspendRedrawWindow>(target);
}

CLuSuspendArtistEditorRedrawWindow::~CLuSuspendArtistEditorRedrawWindow()
{
    suspension.reset();
    if (window)
        window->repaint();
}

// --- the window ---

CLuArtistEditorWnd::CLuArtistEditorWnd(const LuPlugInID &id)
    : sender(id)
{
    setObjectName(QStringLiteral("CLuArtistEditorWnd"));
    setWindowTitle(QStringLiteral("Artist Editor"));
    setFocusPolicy(Qt::StrongFocus);
}

CLuArtistEditorWnd::~CLuArtistEditorWnd()
{
    cover.reset();
    if (ILuApplication *app = getLuApp()) {
        if (QWidget *host = app->FindPane(kPaneID))
            app->UnregisterWindow(host);
        app->UnregisterWindow(this);
    }
}

bool CLuArtistEditorWnd::AttachToPane(QWidget *host)
{
    if (!host)
        return false;
    paneHost = host;
    setParent(host);
    if (QLayout *layout = host->layout()) {
        layout->addWidget(this);
    } else {
        QVBoxLayout *fill = new QVBoxLayout(host);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(this);
    }
    ILuApplication *app = getLuApp();
    QIcon icon;
    if (app) {
        if (const QIcon *paneIcon = app->GetIcon(kPaneIcon, 0))
            icon = *paneIcon;
        app->SetPaneIcon(kPaneID, icon);
        app->SetPaneTitle(kPaneID, u"Artist Editor");
        // The pane host: kind 3, in the Window menu. The window: kind 1 (dialog), not listed,
        // so that it gets its keys first and goes with the workspace.
        app->RegisterWindow(host, 3, true, icon, false, kPaneID);
        app->RegisterWindow(this, 1, false, QIcon(), false, 0);
    }

    list = new CLuArtistEditorItemListWnd(this, sender);
    scrollHost = new CLuScrollWnd;
    scrollHost->setObjectName(QStringLiteral("CLuScrollWnd"));
    scrollHost->CreateScrollWnd(this, rect(), LU_SCROLL_WS_CHILD | LU_SCROLL_WS_VISIBLE, false);
    scrollHost->AttachScrollChild(list);
    LuAddSmartEraseWindow(this, palette().color(QPalette::Button), true);
    // Keys of every part of the window pass the host's accelerators first.
    qApp->installEventFilter(this);
    show();
    MessageHandler(LU_MSG_WORKSPACE_RESET, 0, 0, nullptr);
    return true;
}

LuNode *CLuArtistEditorWnd::ActiveEffect()
{
    ILuApplication *app = getLuApp();
    LuEffectWorkspace *workspace = app ? app->GetWorkspace() : nullptr;
    return workspace ? reinterpret_cast<LuNode *>(workspace->GetActiveEffect()) : nullptr;
}

int CLuArtistEditorWnd::MessageHandler(int message, intptr_t param1, intptr_t, const LuPlugInID *)
{
    if (!list)
        return 0;
    ILuApplication *app = getLuApp();
    LuNode *node = CarriesNode(message) ? reinterpret_cast<LuNode *>(param1) : nullptr;

    // A node about to leave the tree takes the panels of its branch with it at once, so that no
    // panel outlives its variable while a rebuild waits for the end of a message block.
    if (message == LU_MSG_NODE_REMOVING) {
        if (node)
            list->DropBranch(node);
        return 0;
    }

    bool inBlock = app && app->IsInMessageBlock();
    LuArtistSteps steps = LuArtistMessageSteps(message, inBlock, node && list->HasPanel(node));
    if (steps.setPending)
        pending = true;
    if (steps.rebuild)
        list->RebuildPanels(ActiveEffect(), steps.force, steps.withNode ? node : nullptr);
    if (steps.refreshPanel && node)
        list->RefreshPanel(node);
    if (steps.updateValues && node)
        list->UpdatePanelValues(node);
    if (steps.beginCover && !cover)
        cover = std::make_unique<LuSuspendRedrawWindow>(this);
    if (steps.endBlock) {
        list->RebuildPanels(ActiveEffect(), pending, nullptr);
        pending = false;
        cover.reset();
    }
    if (steps.selectFromHost)
        list->SelectVariable(node, false);
    if (steps.hidePane && app)
        app->ShowPane(kPaneID, false);
    return 0;
}

void CLuArtistEditorWnd::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (scrollHost)
        scrollHost->setGeometry(rect());
}

void CLuArtistEditorWnd::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (list)
        LuSendMessage(list, LU_WM_ACTIVATE, 1, 0);
}

void CLuArtistEditorWnd::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape never closes the artist editor.
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool CLuArtistEditorWnd::TranslateHostAccelerator(QKeyEvent *event)
{
    // A command run from here may send the focused control a key of its own (the program's
    // Delete does); that key goes to the control, not back to the command.
    static int depth = 0;
    if (depth > 0)
        return false;
    struct Depth
    {
        Depth() { ++depth; }
        ~Depth() { --depth; }
    } inside;
    ILuApplication *app = getLuApp();
    QWidget *main = app ? app->GetMainWindow() : nullptr;
    if (!main)
        return false;
    QKeySequence pressed(event->keyCombination());
    QWidget *focus = QApplication::focusWidget();
    if (IsTextField(focus)) {
        // A text field keeps its editing keys.
        const QKeySequence::StandardKey editing[] = {
            QKeySequence::Undo,  QKeySequence::Redo,      QKeySequence::Cut,   QKeySequence::Copy,
            QKeySequence::Paste, QKeySequence::SelectAll, QKeySequence::Delete};
        for (QKeySequence::StandardKey key : editing)
            if (QKeySequence::keyBindings(key).contains(pressed))
                return false;
        if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
            return false;
    }
    const QList<QAction *> actions = main->findChildren<QAction *>();
    for (QAction *action : actions) {
        if (!action->isEnabled() || !action->shortcuts().contains(pressed))
            continue;
        action->trigger();
        return true;
    }
    return false;
}

bool CLuArtistEditorWnd::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    QWidget *target = qobject_cast<QWidget *>(watched);
    if (!target || (target != this && !isAncestorOf(target)))
        return false;
    QKeyEvent *key = static_cast<QKeyEvent *>(event);
    if (TranslateHostAccelerator(key))
        return true;
    bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter in a single-line field moves the focus out of it into the window, which makes the
    // field commit its value. (The field is not sent an activation: the library's numeric
    // fields take the focus back on it.)
    if (enter && target != this && !qobject_cast<QPlainTextEdit *>(target) &&
        !qobject_cast<QTextEdit *>(target)) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}
