#include "CLuMainFrameWindow.h"

#include "CLuApplication.h"
#include "LuWindowData.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

CLuMainFrameWindow::CLuMainFrameWindow(CLuApplication *app)
    : application(app)
    , mdiArea(new QMdiArea(this))
{
    setObjectName(QStringLiteral("CLuMainFrameWindow"));
    mdiArea->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(mdiArea);
    fileMenu = menuBar()->addMenu(tr("&File"));
    QAction *exitAction = fileMenu->addAction(tr("E&xit"));
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
    windowMenu = menuBar()->addMenu(tr("&Window"));
    QAction *cascade = windowMenu->addAction(tr("&Cascade"));
    QAction *tileHorizontally = windowMenu->addAction(tr("Tile &Horizontally"));
    QAction *tileVertically = windowMenu->addAction(tr("Tile &Vertically"));
    connect(cascade, &QAction::triggered, this, [this] { application->CascadeEditorWindows(); });
    connect(tileHorizontally, &QAction::triggered, this,
            [this] { application->TileEditorWindowsHorizontally(); });
    connect(tileVertically, &QAction::triggered, this,
            [this] { application->TileEditorWindowsVertically(); });
    // The arrangement commands apply only while editor frames are shown.
    connect(windowMenu, &QMenu::aboutToShow, this, [=] {
        bool frames = application->CountRegisteredWindows(LU_WINDOW_KIND_MDI_CHILD, true) > 0;
        cascade->setEnabled(frames);
        tileHorizontally->setEnabled(frames);
        tileVertically->setEnabled(frames);
    });
    // The focus cycle through the registered windows.
    QAction *nextWindow = new QAction(this);
    nextWindow->setShortcuts(
        {QKeySequence(Qt::ALT | Qt::Key_End), QKeySequence(Qt::ALT | Qt::Key_Home)});
    connect(nextWindow, &QAction::triggered, this, [this] { application->CycleFocus(); });
    addAction(nextWindow);
    windowMenu->addSeparator();
    statusBar()->showMessage(tr("Ready"));
    setWindowTitle(QString::fromStdU16String(application->GetTitleText()));
    resize(1024, 768);
}

CLuMainFrameWindow::~CLuMainFrameWindow() = default;

void CLuMainFrameWindow::AddWindowMenuItem(const LuWindowData &entry)
{
    RemoveWindowMenuItem(entry.commandID);
    QAction *action = windowMenu->addAction(QString::fromUtf16(entry.title));
    if (entry.icon)
        action->setIcon(*entry.icon);
    int id = entry.commandID;
    connect(action, &QAction::triggered, this,
            [this, id] { application->ActivateRegisteredWindow(id); });
    windowItems[id] = action;
}

void CLuMainFrameWindow::RemoveWindowMenuItem(int commandID)
{
    auto found = windowItems.find(commandID);
    if (found == windowItems.end())
        return;
    windowMenu->removeAction(found->second);
    delete found->second;
    windowItems.erase(found);
}

void CLuMainFrameWindow::UpdateWindowMenuItem(const LuWindowData &entry)
{
    auto found = windowItems.find(entry.commandID);
    if (found != windowItems.end())
        found->second->setText(QString::fromUtf16(entry.title));
}

void CLuMainFrameWindow::TileSubWindows(const std::vector<QWidget *> &windows, bool horizontally)
{
    std::vector<QMdiSubWindow *> subs;
    for (QMdiSubWindow *sub : mdiArea->subWindowList())
        for (QWidget *window : windows)
            if (sub == window || sub->widget() == window)
                subs.push_back(sub);
    if (subs.empty())
        return;
    QSize area = mdiArea->viewport()->size();
    int count = static_cast<int>(subs.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *sub = subs[static_cast<size_t>(i)];
        sub->showNormal();
        if (horizontally) {
            int height = area.height() / count;
            sub->setGeometry(0, i * height, area.width(), height);
        } else {
            int width = area.width() / count;
            sub->setGeometry(i * width, 0, width, area.height());
        }
    }
}

void CLuMainFrameWindow::closeEvent(QCloseEvent *event)
{
    // The save question and the saved placement of the full frame come with its menus; the
    // window closes and the event loop ends.
    event->accept();
}
