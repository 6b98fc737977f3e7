#include "CLuStateEditorWnd.h"

#include "CLuStateEditorListCtrl.h"
#include "CLuStateEditorTabCtrl.h"
#include "ILuApplication.h"
#include "LuCommandIDs.h"
#include "LuEditorModule.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuFloatingEditorSettings.h"
#include "LuMessageType.h"
#include "LuPass.h"
#include "LuSmartErase.h"
#include "LuStateEditorMessages.h"
#include "LuSuspendRedrawWindow.h"
#include "LuTextureObject.h"
#include "LuWindowMessage.h"
#include "LuWindowPlacementData.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

bool CarriesNode(int message)
{
    return message >= LU_MSG_NODE_UPDATED && message <= LU_MSG_NODE_VALUE_CHANGED;
}

} // namespace

CLuStateEditorWnd::CLuStateEditorWnd(LuEditorModule *module, LuNode *node,
                                     const LuWChar *sectionName)
    : link(module, node)
    , section(sectionName ? sectionName : u"")
{
    setObjectName(QStringLiteral("CLuStateEditorWnd"));
    setWindowTitle(QStringLiteral("State Editor"));
    setProperty("controlID", kControlID);
    setFocusPolicy(Qt::StrongFocus);
}

CLuStateEditorWnd::~CLuStateEditorWnd()
{
    BeginClose();
}

LuEffect *CLuStateEditorWnd::GetEffect() const
{
    // The effect is trusted only while the node database still knows it under its identity.
    ILuApplication *app = getLuApp();
    if (!effect || !app || effectID.IsNull())
        return nullptr;
    return app->FindNode(&effectID) == effect ? effect : nullptr;
}

QMdiSubWindow *CLuStateEditorWnd::SubWindow() const
{
    return frame ? qobject_cast<QMdiSubWindow *>(frame->parentWidget()) : nullptr;
}

QString CLuStateEditorWnd::Title() const
{
    QString name;
    if (LuEffect *shown = GetEffect())
        name = QString::fromUtf16(shown->GetName().GetBuffer());
    QString title;
    if (nodeType == u"LuRenderStateBlock")
        title = QStringLiteral("Render State Editor");
    else if (nodeType == u"LuTextureObject")
        title = QStringLiteral("Texture State Editor");
    else
        return QStringLiteral("State Editor");
    if (GetEffect())
        title += QStringLiteral(": ") + name;
    return title;
}

bool CLuStateEditorWnd::Create(LuNode *node, QWidget *host)
{
    ILuApplication *app = getLuApp();
    if (!node || !app || !host)
        return false;
    nodeType = node->GetType();
    effect = static_cast<LuEffect *>(node->GetNodeParent(u"LuEffect"));
    if (effect)
        effectID = effect->GetNodeID();
    frame = host;
    setParent(host);
    setGeometry(host->rect());

    LuWindowPlacementData placement;
    QMdiSubWindow *sub = SubWindow();
    if (LoadPlacement(&placement)) {
        if (sub) {
            sub->setGeometry(placement.x, placement.y, placement.width, placement.height);
            if (placement.showStatus == 2)
                sub->showMinimized();
            else if (placement.showStatus == 3)
                sub->showMaximized();
        }
    } else if (sub && sub->mdiArea()) {
        // Without a stored place the frame is made large enough for the tabs, the texture
        // strip and a useful part of the list, as far as the MDI area allows.
        QSize area = sub->mdiArea()->viewport()->size();
        QSize wanted(std::min(area.width(), std::max(sub->width(), kInitialWidth)),
                     std::min(area.height(), std::max(sub->height(), kInitialHeight)));
        sub->resize(wanted);
    }

    tabs = new CLuStateEditorTabCtrl(this, node);
    tabs->setGeometry(rect());
    connect(tabs, &CLuStateEditorTabCtrl::passSelected, this,
            [this] { tabs->Rebuild(tabs->GetSelectedPass()); });

    LuAddSmartEraseWindow(this, palette().color(QPalette::Button), true);
    LuAddSmartEraseIncludeWindow(tabs, false);
    LuAddSmartEraseWindow(tabs->List(), Qt::white, true);
    if (tabs->Thumbnails())
        LuAddSmartEraseWindow(tabs->Thumbnails(), Qt::white, true);

    tabs->Rebuild(node);
    Retitle(true);
    host->installEventFilter(this);
    if (sub)
        sub->installEventFilter(this);
    host->show();
    show();
    app->RegisterWindow(host, 2, true, registrationIcon, false, 0);
    created = true;
    ActivateList();
    return true;
}

void CLuStateEditorWnd::Retitle(bool icons)
{
    ILuApplication *app = getLuApp();
    if (icons && app) {
        if (nodeType == u"LuRenderStateBlock") {
            if (const QIcon *icon = app->GetIcon(kRenderStateIcon, 0))
                registrationIcon = *icon;
            if (frame)
                frame->setWindowIcon(registrationIcon);
        } else if (nodeType == u"LuTextureObject") {
            if (const QIcon *icon = app->GetIcon(kTextureStateIcon, 0))
                registrationIcon = *icon;
            if (QIcon *drawn = app->GetIconImage(kTextureStateIcon, 0, false, Qt::white)) {
                ownedIcon = *drawn;
                delete drawn;
            }
            if (frame)
                frame->setWindowIcon(ownedIcon);
        }
    }
    if (frame)
        frame->setWindowTitle(Title());
}

QWidget *CLuStateEditorWnd::SelectNode(LuNode *node)
{
    if (tabs && !closing)
        tabs->Rebuild(node);
    return tabs;
}

QWidget *CLuStateEditorWnd::GetWindowHandle()
{
    return created && !closing ? this : nullptr;
}

void CLuStateEditorWnd::Activate()
{
    if (QMdiSubWindow *sub = SubWindow()) {
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        sub->show();
    }
    ActivateList();
}

void CLuStateEditorWnd::ActivateList()
{
    if (tabs && tabs->List())
        tabs->List()->setFocus(Qt::OtherFocusReason);
}

void CLuStateEditorWnd::CloseEditor()
{
    CloseFrame();
}

void CLuStateEditorWnd::CloseFrame()
{
    BeginClose();
    // Later, not now: the caller may be a handler of this window's own list. The frame takes
    // its sub-window along.
    if (QMdiSubWindow *sub = SubWindow())
        sub->hide();
    if (frame)
        frame->deleteLater();
}

void CLuStateEditorWnd::BeginClose()
{
    if (closing)
        return;
    closing = true;
    SavePlacement();
    ILuApplication *app = getLuApp();
    if (app && frame)
        app->UnregisterWindow(frame);
    // A window closed by the user or by the program gives its module back; one closed by its
    // module (CloseWindow) was detached from it first.
    link.ReleaseModule();
}

bool CLuStateEditorWnd::eventFilter(QObject *watched, QEvent *event)
{
    bool ours = watched == frame.data() || watched == SubWindow();
    if (ours && event->type() == QEvent::Close && !closing) {
        // Closed by the user or by the program (the workspace is being replaced): everything
        // that needs the workspace happens now, while it is still there.
        BeginClose();
    }
    return QWidget::eventFilter(watched, event);
}

bool CLuStateEditorWnd::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        if (message->Message() == LU_WIN_MSG_STATE_THUMBNAIL_KEY) {
            if (!closing && tabs)
                if (LuTextureObject *picked = tabs->GetPickedObject())
                    tabs->SelectContainer(picked, false);
            message->SetResult(1);
            return true;
        }
        if (message->Message() == LU_WM_ACTIVATE) {
            ActivateList();
            message->SetResult(1);
            return true;
        }
        // The program's Delete reaches the focused part of the window first and then each
        // parent; the state list clears its row. Any other part has nothing to delete, and the
        // window says so: unanswered, the program would send the focused part a Delete key,
        // which runs the command again.
        if (message->Message() == LU_WM_COMMAND && message->WParam() == LU_CMD_DELETE) {
            message->SetResult(1);
            return true;
        }
    }
    return QWidget::event(event);
}

void CLuStateEditorWnd::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (tabs)
        tabs->setGeometry(rect());
}

void CLuStateEditorWnd::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    ActivateList();
}

void CLuStateEditorWnd::RefreshThumbnails()
{
    ILuApplication *app = getLuApp();
    if (!app || !tabs)
        return;
    if (app->IsInMessageBlock()) {
        deferred = true;
        return;
    }
    app->BroadcastToType(LU_PLUGIN_TYPE_EFFECT_VIEWER, LU_MSG_RENDER_NOW, 0, 0, nullptr);
    if (closing)
        return;
    if (LuEffect *shown = GetEffect())
        tabs->SelectContainer(shown, true);
}

int CLuStateEditorWnd::MessageHandler(int message, intptr_t param1, intptr_t, const LuPlugInID *)
{
    if (closing || !tabs)
        return 0;
    ILuApplication *app = getLuApp();
    LuNode *node = CarriesNode(message) ? reinterpret_cast<LuNode *>(param1) : nullptr;

    if (message == LU_MSG_NODE_REMOVING) {
        // What leaves the tree is let go of now; the removal's own message rebuilds.
        if (node)
            tabs->ForgetBranch(node);
        return 0;
    }

    LuSuspendRedrawWindow cover(this);
    if (message == LU_MSG_END_MESSAGE_BLOCK) {
        if (deferred) {
            deferred = false;
            RefreshThumbnails();
        }
        return 0;
    }

    LuEffect *shown = GetEffect();
    LuEffectWorkspace *workspace = app ? app->GetWorkspace() : nullptr;
    LuStateEditorView view;
    view.workspace = workspace;
    view.effect = shown;
    view.defaultEffect =
        workspace && shown ? workspace->GetDefaultEffect(shown->GetAPI().GetBuffer()) : nullptr;
    view.nodeType = nodeType.GetBuffer();
    view.shownContainer = tabs->GetShownContainer();

    switch (LuStateEditorDecide(view, message, node)) {
    case LU_STATE_EDITOR_CLOSE:
        CloseFrame();
        break;
    case LU_STATE_EDITOR_REBUILD:
        tabs->Rebuild(shown);
        break;
    case LU_STATE_EDITOR_REFRESH_CONTAINER:
        tabs->RefreshContainer(node->GetParent());
        break;
    case LU_STATE_EDITOR_RETITLE:
        Retitle(false);
        if (app && frame)
            app->UpdateWindowEntry(frame);
        break;
    case LU_STATE_EDITOR_REFRESH_THUMBNAILS:
        RefreshThumbnails();
        break;
    case LU_STATE_EDITOR_IGNORE:
        break;
    }
    return 0;
}

bool CLuStateEditorWnd::SavePlacement()
{
    // The frame's place is that of its sub-window in the MDI area.
    LuEffect *shown = GetEffect();
    QMdiSubWindow *sub = SubWindow();
    return shown && sub &&
           LuSaveEditorPlacement(section.c_str(), u"NodeRepository", shown, sub, false, nullptr);
}

bool CLuStateEditorWnd::LoadPlacement(LuWindowPlacementData *placement)
{
    LuEffect *shown = GetEffect();
    return shown && LuReadEditorPlacement(section.c_str(), u"NodeRepository", shown, placement);
}
