/*
 * Puts the OpenGL view inside a frame made by the application, and forwards the base window's
 * requests to the view or the frame while they still exist. CreateFrame must run first; before it,
 * and after the view has gone, the accessors return null, zero sizes or do nothing. Teardown has
 * two routes: deleting this object takes the frame down with it, while the loss of the view makes
 * this object delete itself and leave the frame alone. The m_deleting flag keeps one route from
 * starting the other.
 */
#include "LuPreviewGLQtWindow.h"

#include "CLuPreviewGLView.h"
#include "ILuApplication.h"
#include "ILuRegistryManager.h"
#include "LuWindowPlacementData.h"

#include <QColor>
#include <QCursor>
#include <QEvent>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QOpenGLContext>

namespace {

LuGLProc ProcAddress(const char *name)
{
    // Prefers the context current on this thread and falls back to the application's shared one.
    // With neither, every lookup gives null.
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context)
        context = QOpenGLContext::globalShareContext();
    return context ? reinterpret_cast<LuGLProc>(context->getProcAddress(name)) : nullptr;
}

// Tells the window when its frame closes, while the frame is still in its sub-window.
class FrameWatcher final : public QObject
{
public:
    // The frame is the watcher's parent, so the watcher dies with the frame unless the window
    // deletes it earlier.
    FrameWatcher(LuPreviewGLQtWindow *window, QWidget *frame)
        : QObject(frame)
        , m_window(window)
    {
        frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && watched == parent())
            m_window->OnFrameDestroyed();
        // The base filter returns false, so the close event still reaches the frame.
        return QObject::eventFilter(watched, event);
    }

private:
    LuPreviewGLQtWindow *m_window;
};

} // namespace

LuPreviewGLQtWindow::LuPreviewGLQtWindow() = default;

LuPreviewGLQtWindow::~LuPreviewGLQtWindow()
{
    // Set first, so that OnViewDestroyed returns at once if the view goes during this teardown
    // instead of deleting the object a second time.
    m_deleting = true;
    if (m_view)
        OnDestroy();
    // Tested again because m_view is a QPointer and turns null if OnDestroy leads to the view's
    // deletion.
    if (m_view)
        m_view->Detach();
    // The watcher goes before the frame so that it can't call back into a half-destroyed window.
    // Deleting a null pointer does nothing.
    delete m_frameWatcher.data();
    delete m_frame.data();
}

QMdiSubWindow *LuPreviewGLQtWindow::SubWindow() const
{
    // Climbs from the frame through its parents; the result is null once the frame has been taken
    // out of its sub-window.
    for (QWidget *w = m_frame; w; w = w->parentWidget())
        if (QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub;
    return nullptr;
}

bool LuPreviewGLQtWindow::CreateFrame(QWidget *mdiClient, const LuWindowPlacementData *placement)
{
    ILuApplication *app = getLuApp();
    if (!app || !mdiClient)
        return false;
    QWidget *frame = app->CreateMDIChildFrame();
    if (!frame)
        return false;
    // SubWindow starts from m_frame, so this must be set before the calls below.
    m_frame = frame;
    if (QMdiSubWindow *sub = SubWindow())
        sub->setGeometry(0, 0, 350, 350);
    m_view = new CLuPreviewGLView(this, frame);
    frame->setWindowTitle(QStringLiteral("OpenGL Preview Window"));
    // This icon is a heap copy owned here and deleted below; the one from GetIcon is only read.
    if (QIcon *icon = app->GetIconImage(6, 0, false, QColor(Qt::white))) {
        frame->setWindowIcon(*icon);
        if (QMdiSubWindow *sub = SubWindow())
            sub->setWindowIcon(*icon);
        delete icon;
    }
    const QIcon *shared = app->GetIcon(6, 0);
    app->RegisterWindow(frame, 2, true, shared ? *shared : QIcon(), false, 0);
    m_view->show();
    // A saved placement replaces the 350 by 350 starting size and shows the frame itself, so the
    // other branches only serve a window without one.
    if (placement)
        SetFramePlacement(*placement);
    else if (QMdiSubWindow *sub = SubWindow())
        sub->show();
    else
        frame->show();
    app->RecalcFrameLayout();
    app->UpdateTitle();
    if (QMdiSubWindow *sub = SubWindow())
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    m_frameWatcher = new FrameWatcher(this, frame);
    return m_view != nullptr;
}

ILuDx9Target *LuPreviewGLQtWindow::GetTarget()
{
    return m_view && m_view->isValid() ? m_view.data() : nullptr;
}

LuGLGetProcAddressFunc LuPreviewGLQtWindow::GetProcAddressFunction()
{
    return &ProcAddress;
}

void LuPreviewGLQtWindow::RequestRepaint()
{
    if (m_view)
        m_view->RequestFrame();
}

void LuPreviewGLQtWindow::RenderNow()
{
    if (m_view)
        m_view->RenderFrameNow();
}

void LuPreviewGLQtWindow::SetMouseCapture(bool)
{
    // Qt keeps the mouse with the widget a button was pressed on until it is released.
}

unsigned int LuPreviewGLQtWindow::TrackPopupMenu(const std::vector<LuPreviewGLMenuItem> &items)
{
    // 0 means that nothing was chosen, which is why command 0 can only mark a separator.
    if (!m_view)
        return 0;
    QMenu menu(m_view);
    menu.setObjectName(QStringLiteral("OpenGL Preview Context Menu"));
    for (const LuPreviewGLMenuItem &item : items) {
        if (item.command == 0) {
            menu.addSeparator();
            continue;
        }
        QAction *action = menu.addAction(QString::fromStdU16String(item.text));
        action->setData(item.command);
    }
    QAction *chosen = menu.exec(QCursor::pos());
    return chosen ? chosen->data().toUInt() : 0;
}

QWidget *LuPreviewGLQtWindow::GetView()
{
    return m_view;
}

QWidget *LuPreviewGLQtWindow::GetFrame()
{
    return m_frame;
}

void LuPreviewGLQtWindow::SetFrameTitle(const std::u16string &title)
{
    if (m_frame)
        m_frame->setWindowTitle(QString::fromStdU16String(title));
}

void LuPreviewGLQtWindow::GetClientSize(int &width, int &height)
{
    width = height = 0;
    if (m_view)
        m_view->GetSize(width, height);
}

bool LuPreviewGLQtWindow::IsFrameMaximized()
{
    QMdiSubWindow *sub = SubWindow();
    return sub && sub->isMaximized();
}

void LuPreviewGLQtWindow::SetFramePlacement(const LuWindowPlacementData &placement)
{
    QWidget *target = SubWindow();
    if (!target)
        target = m_frame;
    if (!target)
        return;
    // Restored first, so that the geometry is applied to the normal state and not to a maximised
    // or minimised window.
    if (target->isMaximized() || target->isMinimized())
        target->showNormal();
    target->setGeometry(placement.x, placement.y, placement.width, placement.height);
    // A minimised frame comes back restored.
    if (placement.showStatus == 3)
        target->showMaximized();
    else
        target->show();
}

bool LuPreviewGLQtWindow::GetFramePlacement(LuWindowPlacementData *out)
{
    ILuApplication *app = getLuApp();
    ILuRegistryManager *registry = app ? app->GetRegistryManager() : nullptr;
    QMdiSubWindow *sub = SubWindow();
    // A frame already taken out of its sub-window is being torn down: nothing to keep.
    return registry && sub && registry->GetWindowPlacementData(sub, out);
}

void LuPreviewGLQtWindow::PaintErrorText()
{
    if (m_view)
        m_view->PaintErrorText();
}

void LuPreviewGLQtWindow::OnViewInitialized()
{
    // Initialises at most once per GL setup, and only when a manager is there to work with.
    if (GetManager() && !IsGLInitialized())
        InitializeView();
}

void LuPreviewGLQtWindow::OnViewDestroyed()
{
    if (m_deleting)
        return;
    OnDestroy();
    // The frame goes (or stays) on its own: the window no longer watches or owns it.
    delete m_frameWatcher.data();
    // With both pointers cleared, the destructor neither runs OnDestroy again nor deletes the
    // frame. Nothing may touch a member after the delete.
    m_view = nullptr;
    m_frame = nullptr;
    delete this;
}
