/*
 * Builds the main window from the menu, tool button and accelerator tables, routes its commands
 * and manages the docking panes. A menu or tool button id has one QAction in commandActions,
 * shared by the menus and the tool bar and refreshed by UpdateCommandStates. Triggering a command
 * action leads to RouteCommand, which offers the id to windows before the application. A pane is a
 * dock in panes plus a host widget found through hostMap; closing it drops the host but keeps the
 * dock, and RestorePane later has the owner fill a new host.
 */
#include "CLuMainFrameWindow.h"

#include "CLuApplication.h"
#include "CLuDockPane.h"
#include "CLuMDIChildFrame.h"
#include "LuCommandIcons.h"
#include "LuDropFiles.h"
#include "LuMainFrameCommands.h"
#include "LuMenuText.h"
#include "LuPaneIDs.h"
#include "LuPath.h"
#include "LuRecentFileLabel.h"
#include "LuUiServices.h"
#include "LuWindowData.h"
#include "LuWindowMessage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <memory>

namespace {

// Upper limit for the Recent Files submenu, whatever the application's list holds: with 8 files
// the entries use LU_CMD_RECENT_FIRST + 0 to + 4.
const int kRecentShown = 5;

} // namespace

// The application must already be able to answer for icons, recent files and plug-ins, because
// BuildMenuBar asks for them here.
CLuMainFrameWindow::CLuMainFrameWindow(CLuApplication *app)
    : application(app)
    , mdiArea(new QMdiArea(this))
{
    setObjectName(QStringLiteral("CLuMainFrameWindow"));
    mdiArea->setViewMode(QMdiArea::SubWindowView);
    // A window that closes hands the activation back to the one the user had before it, as
    // document windows do, not to the oldest window (which is usually the preview).
    mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(mdiArea);
    setDockNestingEnabled(true);
    // Panes are shown and hidden through the View menu and their owners, never by Qt's own
    // dock menu (a pane shown that way would miss its restoring).
    setContextMenuPolicy(Qt::NoContextMenu);
    // The signal also arrives with a null sub-window when none is active any more, and a
    // sub-window may hold something other than an editor frame; both cases are passed over.
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow *sub) {
        if (CLuMDIChildFrame *frame =
                sub ? qobject_cast<CLuMDIChildFrame *>(sub->widget()) : nullptr)
            frame->ActivateChild();
    });

    // The menu bar comes first: it creates the actions that BuildToolBar fetches by id and uses
    // without a null check.
    BuildMenuBar();
    BuildToolBar();
    BuildStatusBar();
    // The focus cycle through the registered windows.
    QAction *nextWindow = new QAction(this);
    // Both keys step the cycle the same way. This action is not in commandActions, so
    // UpdateCommandStates never disables it.
    nextWindow->setShortcuts(
        {QKeySequence(Qt::ALT | Qt::Key_End), QKeySequence(Qt::ALT | Qt::Key_Home)});
    connect(nextWindow, &QAction::triggered, this, [this] { application->CycleFocus(); });
    addAction(nextWindow);

    // The tool bar follows the program's state the way the menus do when they open.
    QTimer *update = new QTimer(this);
    update->setInterval(250);
    connect(update, &QTimer::timeout, this, &CLuMainFrameWindow::UpdateCommandStates);
    update->start();

    setWindowTitle(QStringLiteral("Lumora"));
    setAcceptDrops(true);
    resize(1024, 768);
}

// The docks are children of the frame, and the base class would delete them only after hostMap, a
// member of this class, is gone. Deleting them here keeps the order right.
CLuMainFrameWindow::~CLuMainFrameWindow()
{
    // Hosts unregister from the map as they go; the map must outlive them.
    for (auto &pane : panes)
        delete pane.second;
    panes.clear();
}

// --- menus, tool bar, status bar ---

QAction *CLuMainFrameWindow::CommandAction(int id, const QString &text)
{
    // The first text given for an id stays. A tool button whose command is already in a menu gets
    // the menu's action back, and its tip is not used as text.
    auto found = commandActions.find(id);
    if (found != commandActions.end())
        return found->second;
    QAction *action = new QAction(text, this);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] {
        RouteCommand(id);
        // The buttons and items show the command's result at once (a checkable button that
        // Qt toggled on the click shows the mode the command really set).
        UpdateCommandStates();
    });
    // Adding the action to the frame itself lets its shortcut work even when no menu or tool bar
    // shows it.
    addAction(action);
    commandActions[id] = action;
    return action;
}

QAction *CLuMainFrameWindow::GetCommandAction(int id) const
{
    // A plain find, since operator[] would insert a null action for an unknown id, and
    // UpdateCommandStates dereferences every entry of the map.
    auto found = commandActions.find(id);
    return found == commandActions.end() ? nullptr : found->second;
}

void CLuMainFrameWindow::BuildMenuBar()
{
    // The table is a flat list in which Popup opens a level and End closes it. The stack holds the
    // open menus, so its top is the parent of the next entry; with an empty stack the parent is
    // mainMenu, whose menus are also put on the menu bar.
    mainMenu = new QMenu(QStringLiteral("Menu Bar"), this);
    std::vector<QMenu *> open;
    // Zero-based position among the File menu's direct entries. Items and submenus count,
    // separators and the contents of submenus do not: after two items and a separator, a submenu
    // is at position 2.
    int fileItem = 0;
    for (const LuMenuItem &item : LuMainMenuItems()) {
        QMenu *parent = open.empty() ? mainMenu : open.back();
        switch (item.kind) {
        case LuMenuItem::Popup: {
            QMenu *menu = parent->addMenu(QString::fromUtf16(item.text));
            if (open.empty()) {
                menuBar()->addMenu(menu);
                if (!fileMenu)
                    fileMenu = menu;
            } else if (parent == fileMenu) {
                if (fileItem == LU_MENU_FILE_RECENT_POSITION)
                    recentMenu = menu;
                else if (fileItem == LU_MENU_FILE_IMPORT_POSITION)
                    importMenu = menu;
                else if (fileItem == LU_MENU_FILE_EXPORT_POSITION)
                    exportMenu = menu;
            }
            if (parent == fileMenu)
                ++fileItem;
            // The new menu is already in mainMenu at this point, so a size of position + 1 means
            // that this menu stands at LU_MENU_WINDOW_POSITION.
            if (open.empty() && mainMenu->actions().size() == LU_MENU_WINDOW_POSITION + 1)
                windowMenu = menu;
            connect(menu, &QMenu::aboutToShow, this, &CLuMainFrameWindow::UpdateCommandStates);
            open.push_back(menu);
            break;
        }
        case LuMenuItem::End:
            // Each End must match an earlier Popup; popping an empty stack is undefined.
            open.pop_back();
            break;
        case LuMenuItem::Separator:
            parent->addSeparator();
            break;
        case LuMenuItem::Item:
            parent->addAction(CommandAction(item.id, QString::fromUtf16(item.text)));
            if (parent == fileMenu)
                ++fileItem;
            break;
        }
    }
    // The keys, also for the commands that only the tool bar shows.
    for (const LuToolButton &button : LuToolBarButtons())
        CommandAction(button.id, QString::fromUtf16(button.tip));
    // Registered although no table entry here has to show it: the accelerator loop below skips ids
    // that have no action yet.
    QAction *next = CommandAction(LU_CMD_NEXT_COMPILE_MESSAGE, QStringLiteral("Next Message"));
    (void)next;
    // Keys that only the focused editor takes.
    CommandAction(LU_CMD_SWITCH_SHADER_PAGE, QStringLiteral("Switch Shader Page"));
    CommandAction(LU_CMD_DELETE_LINE, QStringLiteral("Delete Line"));
    // One entry can bind several keys, separated by a semicolon and a space: "Ctrl+Y;
    // Ctrl+Shift+Z" would become two sequences. PortableText reads the key names the same way in
    // every interface language.
    for (const LuAccelerator &key : LuAccelerators()) {
        QList<QKeySequence> sequences;
        for (const QString &part : QString::fromLatin1(key.keys).split(QStringLiteral("; ")))
            sequences << QKeySequence(part, QKeySequence::PortableText);
        QAction *action = GetCommandAction(key.id);
        if (!action)
            continue;
        // The menu text shows the key after its tab; the binding is the table's.
        action->setShortcuts(sequences);
        // The key works whichever of the program's windows is active, a floating pane included,
        // not just while the main frame is.
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    // Command icons from the host's icon table.
    const std::pair<int, int> icons[] = {
        {LU_CMD_ABOUT, 72},
        {LU_CMD_PREFERENCES, 0},
        {LU_CMD_DELETE, 67},
        {LU_CMD_UNDO, 70},
        {LU_CMD_REDO, 71},
        {LU_CMD_WINDOW_CASCADE, 73},
        {LU_CMD_WINDOW_TILE_HORIZONTALLY, 74},
        {LU_CMD_WINDOW_TILE_VERTICALLY, 75},
    };
    // Every id in the list needs an action by now, as the result is used unchecked. A missing
    // image only leaves the action without an icon.
    for (const auto &icon : icons)
        if (const QIcon *image = application->GetIcon(icon.second, 0))
            GetCommandAction(icon.first)->setIcon(*image);
    // The pictures of the file, edit, view, compile and camera commands: the menus and the
    // tool bar show the same ones.
    std::u16string iconFolder = LuPathCombine(application->GetProgramDirectory(), u"data/icons");
    // Runs after the table above, so a picture loaded from the folder replaces an icon set there;
    // a null one leaves the earlier icon in place.
    for (const LuCommandIconFile &entry : LuCommandIconFiles())
        if (QAction *action = GetCommandAction(entry.id)) {
            QIcon icon = LuLoadCommandIcon(iconFolder, entry.id);
            if (!icon.isNull())
                action->setIcon(icon);
        }

    // This separator is later found as action 5 of the Window menu, so the table has to give that
    // menu exactly five actions before it, separators included. It stays hidden until a window is
    // registered.
    windowMenu->addSeparator()->setVisible(false);
    BuildRecentFilesMenu();
    BuildImportMenu();
    BuildExportMenu();
}

// Every tool button already has its action from BuildMenuBar. The tip is set on that shared
// action, while its text stays as it was.
void CLuMainFrameWindow::BuildToolBar()
{
    toolBar = new QToolBar(QStringLiteral("ToolBar"), this);
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    toolBar->setIconSize(QSize(32, 32));
    addToolBar(Qt::TopToolBarArea, toolBar);
    for (const LuToolButton &button : LuToolBarButtons()) {
        // A button whose picture could not be read shows its text.
        QAction *action = GetCommandAction(button.id);
        action->setToolTip(QString::fromUtf16(button.tip));
        toolBar->addAction(action);
        // The button is a little larger than the 32 x 32 icon, leaving 8 pixels across and 7 down
        // for its border.
        if (QWidget *widget = toolBar->widgetForAction(action))
            widget->setFixedSize(40, 39);
    }
}

void CLuMainFrameWindow::BuildStatusBar()
{
    // Without a timeout the message stays until another replaces it. The permanent indicators
    // below are not covered by such messages.
    statusBar()->showMessage(tr("Ready"));
    // The lock-key indicators; the state of the lock keys is not readable here, so they show
    // in their off look.
    for (const char *text : {"CAP", "NUM", "SCRL"}) {
        QLabel *indicator = new QLabel(QString::fromLatin1(text), statusBar());
        indicator->setObjectName(QString::fromLatin1(text));
        indicator->setEnabled(false);
        indicator->setFrameShape(QFrame::Panel);
        indicator->setFrameShadow(QFrame::Sunken);
        statusBar()->addPermanentWidget(indicator);
    }
}

// Runs on the timer, before a menu opens and after a command action was triggered. One state is
// fetched for the whole pass, so all actions are judged by the same snapshot.
void CLuMainFrameWindow::UpdateCommandStates()
{
    if (!application)
        return;
    LuCommandState state = application->GetCommandState();
    // What the next undo and redo would act on, for tools that read the program's state (the
    // menu texts stay the fixed ones).
    GetCommandAction(LU_CMD_UNDO)
        ->setProperty("entryName", QString::fromStdU16String(state.undoName));
    GetCommandAction(LU_CMD_REDO)
        ->setProperty("entryName", QString::fromStdU16String(state.redoName));
    for (auto &command : commandActions) {
        command.second->setEnabled(LuIsCommandEnabled(command.first, state));
        int check = LuGetCommandCheck(command.first, state);
        // A negative result means the command has no check mark, 0 is unchecked and 1 checked.
        // setChecked emits toggled but not triggered, so refreshing the marks does not run the
        // command again.
        if (check >= 0) {
            command.second->setCheckable(true);
            command.second->setChecked(check == 1);
        }
    }
}

void CLuMainFrameWindow::BuildRecentFilesMenu()
{
    // The menu owns the actions it created, so clear deletes them along with their connections.
    // They are not in commandActions, and UpdateCommandStates leaves them alone.
    recentMenu->clear();
    int count = application->GetRecentFileCount();
    if (count < 1) {
        recentMenu->setEnabled(false);
        return;
    }
    for (int i = 0; i < count && i < kRecentShown; ++i) {
        std::u16string path = application->GetRecentFile(i);
        int id = LU_CMD_RECENT_FIRST + i;
        QAction *action = recentMenu->addAction(
            LuMenuItemText(QString::fromStdU16String(LuMakeRecentFileLabel(path))));
        action->setData(id);
        if (const QIcon *icon = application->GetIcon(0, 0))
            action->setIcon(*icon);
        connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    }
    recentMenu->setEnabled(true);
}

void CLuMainFrameWindow::FillPlugInMenu(QMenu *menu, bool importers)
{
    menu->clear();
    LuEffectWorkspace *workspace = application->GetWorkspace();
    LuLinkedList<ILuPlugIn *> plugIns =
        importers ? application->GetImportersForNode(reinterpret_cast<LuNode *>(workspace))
                  : application->GetExportersForNode(reinterpret_cast<LuNode *>(workspace));
    // The id carries only the position in the list: the third importer gets LU_CMD_IMPORT_FIRST +
    // 2. After the loop index is the number of entries, and an empty submenu is disabled.
    int index = 0;
    for (LuLinkedList<ILuPlugIn *>::iterator it = plugIns.Begin(); it != plugIns.End(); ++it) {
        int id = (importers ? LU_CMD_IMPORT_FIRST : LU_CMD_EXPORT_FIRST) + index++;
        QAction *action = menu->addAction(QString::fromUtf16((*it)->GetPlugInInfo()->name));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    }
    menu->setEnabled(index > 0);
}

void CLuMainFrameWindow::BuildImportMenu()
{
    FillPlugInMenu(importMenu, true);
}

void CLuMainFrameWindow::BuildExportMenu()
{
    FillPlugInMenu(exportMenu, false);
}

// --- command routing ---

bool CLuMainFrameWindow::RouteCommand(int id)
{
    // An id in this range that activates no registered window goes on through the normal route.
    if (id >= LU_CMD_WINDOW_ENTRY_FIRST && application->ActivateRegisteredWindow(id))
        return true;
    QWidget *focus = QApplication::focusWidget();
    QMdiSubWindow *sub = mdiArea->activeSubWindow();
    QWidget *active = sub ? sub->widget() : nullptr;
    // Three cases: the focus is inside the active sub-window's content, in some other window, or
    // nowhere or on the frame itself, which leads straight to the application. For an edit field
    // inside a plug-in window, the field is asked first, then the plug-in window, then the editor
    // frame. A nonzero reply means handled and ends the search.
    if (focus && active && (focus == active || active->isAncestorOf(focus))) {
        // The focused window, then each parent up to the editor frame, may take the command.
        for (QWidget *window = focus; window; window = window->parentWidget()) {
            if (LuSendMessage(window, LU_WM_COMMAND, id, 0) != 0)
                return true;
            // The walk stops at the editor frame, so the MDI area and the main frame above it are
            // not sent the command.
            if (window == active)
                break;
        }
    } else if (focus && focus != this) {
        // A docked pane's window (or any other focused window) sees the command first.
        if (LuSendMessage(focus, LU_WM_COMMAND, id, 0) != 0)
            return true;
    }
    return application->OnCommand(id);
}

// --- Window menu ---

void CLuMainFrameWindow::AddWindowMenuItem(const LuWindowData &entry)
{
    // Adding an id a second time replaces its item, which then moves to the end of the menu.
    RemoveWindowMenuItem(entry.commandID);
    QAction *action = windowMenu->addAction(LuMenuItemText(QString::fromUtf16(entry.title)));
    if (entry.icon)
        action->setIcon(*entry.icon);
    action->setData(entry.commandID);
    // The lambda outlives the entry, which is only a reference, so it captures a copy of the id.
    int id = entry.commandID;
    connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    windowItems[id] = action;
    // The window entries are set apart from the menu's own commands.
    windowMenu->actions().at(5)->setVisible(true);
}

void CLuMainFrameWindow::RemoveWindowMenuItem(int commandID)
{
    auto found = windowItems.find(commandID);
    if (found == windowItems.end())
        return;
    windowMenu->removeAction(found->second);
    // removeAction only takes the action out of the menu; without the delete it would live on as
    // the menu's child.
    delete found->second;
    windowItems.erase(found);
    windowMenu->actions().at(5)->setVisible(!windowItems.empty());
}

void CLuMainFrameWindow::UpdateWindowMenuItem(const LuWindowData &entry)
{
    auto found = windowItems.find(entry.commandID);
    if (found == windowItems.end())
        return;
    // An entry without an icon changes the title only and keeps the icon shown so far.
    found->second->setText(LuMenuItemText(QString::fromUtf16(entry.title)));
    if (entry.icon)
        found->second->setIcon(*entry.icon);
}

void CLuMainFrameWindow::TileSubWindows(const std::vector<QWidget *> &windows, bool horizontally)
{
    // The strips follow the MDI area's own list, not the order of the argument. A window may be
    // named by its sub-window or by the content; name it once, as each match takes a strip.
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
        // A maximised or minimised sub-window has to return to its normal state before it can take
        // its strip.
        sub->showNormal();
        if (horizontally) {
            // Integer division: an area 700 high with 3 windows gives strips of 233 at 0, 233 and
            // 466, leaving the last pixel row free.
            int height = area.height() / count;
            sub->setGeometry(0, i * height, area.width(), height);
        } else {
            int width = area.width() / count;
            sub->setGeometry(i * width, 0, width, area.height());
        }
    }
}

// --- docking panes ---

CLuDockPane *CLuMainFrameWindow::FindPaneWidget(int paneID) const
{
    auto found = panes.find(paneID);
    return found == panes.end() ? nullptr : found->second;
}

bool CLuMainFrameWindow::PaneExists(int paneID) const
{
    return FindPaneWidget(paneID) != nullptr;
}

int CLuMainFrameWindow::GetNewPaneID() const
{
    // A closed pane stays in panes without its host, so its id still counts as taken.
    return LuFindFreePaneID([this](int id) { return PaneExists(id); });
}

LuDockAttachedWindow *CLuMainFrameWindow::AttachHost(CLuDockPane *pane, const QString &title)
{
    LuDockAttachedWindow *host = nullptr;
    // A host already registered for this id is used again and keeps its title. setWidget makes the
    // host a child of the dock, so deleting the dock deletes it too.
    auto found = hostMap.find(pane->GetPaneID());
    if (found != hostMap.end()) {
        host = found->second;
    } else {
        host = new LuDockAttachedWindow;
        host->Create(&hostMap, pane->GetPaneID(), title);
    }
    pane->setWidget(host);
    return host;
}

QWidget *CLuMainFrameWindow::CreatePane(int paneID, const QString &title, int position,
                                        const QRect *rect)
{
    // For a known id, position and rect are ignored: the dock stays where it is and only receives
    // a host.
    if (CLuDockPane *pane = FindPaneWidget(paneID)) {
        if (pane->widget())
            return nullptr;
        return AttachHost(pane, QString());
    }
    Qt::DockWidgetArea area = Qt::LeftDockWidgetArea;
    switch (position) {
    case 2:
        area = Qt::RightDockWidgetArea;
        break;
    case 3:
        area = Qt::TopDockWidgetArea;
        break;
    case 4:
        area = Qt::BottomDockWidgetArea;
        break;
    default:
        break;
    }
    QRect placement = rect ? *rect : QRect(0, 0, 250, 250);
    CLuDockPane *pane = new CLuDockPane(paneID, this);
    pane->SetCloseHandler([this](CLuDockPane *closed) { OnPaneClosed(closed); });
    panes[paneID] = pane;
    // The dock must be in the layout before resizeDocks can size it. Left and right docks take the
    // width of the rectangle, top and bottom ones its height.
    addDockWidget(area, pane);
    if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) {
        resizeDocks({pane}, {placement.width()}, Qt::Horizontal);
        // A plug-in's pane joins the column below the panes already there; it has no content
        // yet to ask for room, and without its own height it would stand there as a bare title.
        if (paneID >= LU_PANE_FIRST_PLUGIN)
            resizeDocks({pane}, {placement.height()}, Qt::Vertical);
    } else {
        resizeDocks({pane}, {placement.height()}, Qt::Vertical);
    }
    QWidget *host = AttachHost(pane, title);
    // A floating pane was first docked on the left, the default area, and is detached here. Its
    // geometry is set afterwards because the dock layout decides it until then. The rectangle is
    // relative to the frame and is mapped to the screen.
    if (position == 0) {
        pane->setFloating(true);
        pane->setGeometry(mapToGlobal(placement.topLeft()).x(),
                          mapToGlobal(placement.topLeft()).y(), placement.width(),
                          placement.height());
    }
    pane->setWindowTitle(title);
    return host;
}

QWidget *CLuMainFrameWindow::GetPaneWindow(int paneID) const
{
    CLuDockPane *pane = FindPaneWidget(paneID);
    if (!pane && restoringPane && restoringPane->GetPaneID() == paneID)
        pane = restoringPane;
    // The cast turns the null widget of a closed pane into a null result.
    return pane ? qobject_cast<LuDockAttachedWindow *>(pane->widget()) : nullptr;
}

bool CLuMainFrameWindow::RestorePane(CLuDockPane *pane)
{
    int id = pane->GetPaneID();
    LuDockAttachedWindow *host = qobject_cast<LuDockAttachedWindow *>(pane->widget());
    if (!host)
        host = AttachHost(pane, QString());
    if (!host->GetChildWindow()) {
        // While this is set, ShowPane ignores the pane, so an owner that shows its pane while
        // filling it does not start a second restore.
        restoringPane = pane;
        if (id == LU_PANE_OUTPUT)
            application->CreateOutputWindow();
        else
            application->Broadcast(LU_MSG_RESTORE_PANE, id, 0, nullptr);
        restoringPane = nullptr;
        // Read again, since the owner may have changed the dock's widget during the call. If there
        // is still no content the dock is deleted, so after false the caller must not touch the
        // pane.
        host = qobject_cast<LuDockAttachedWindow *>(pane->widget());
        if (!host || !host->GetChildWindow()) {
            DestroyPane(id);
            return false;
        }
    }
    return true;
}

void CLuMainFrameWindow::OnPaneClosed(CLuDockPane *pane)
{
    int id = pane->GetPaneID();
    // Panes outside this id range keep their host when closed.
    if (id < LU_PANE_WORKSPACE || id > LU_PANE_LAST_PLUGIN)
        return;
    QWidget *host = pane->widget();
    // The application hears of it while the host still exists. The dock itself stays registered,
    // so ShowPane or TogglePane can bring it back through RestorePane.
    application->PaneHostGoing(id, host);
    pane->setWidget(nullptr);
    delete host;
}

void CLuMainFrameWindow::ShowPane(int paneID, bool show)
{
    CLuDockPane *pane = FindPaneWidget(paneID);
    if (!pane || pane == restoringPane)
        return;
    if (!show) {
        // Hiding keeps the host and its content, unlike closing. With the focus on the frame,
        // RouteCommand passes later commands directly to the application.
        pane->hide();
        setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget *focus = QApplication::focusWidget();
    // A pane that holds the focus, or whose host is visible, is left as it is and not raised.
    if (!pane->isHidden() && focus && pane->isAncestorOf(focus))
        return;
    QWidget *host = pane->widget();
    if (host && host->isVisible())
        return;
    if (!RestorePane(pane))
        return;
    pane->show();
    pane->raise();
}

void CLuMainFrameWindow::TogglePane(int paneID)
{
    CLuDockPane *pane = FindPaneWidget(paneID);
    if (!pane)
        return;
    // A dock that is shown but has no host counts as closed and is restored.
    if (pane->isHidden() || !pane->widget()) {
        if (RestorePane(pane)) {
            pane->show();
            pane->raise();
        }
    } else {
        // close sends the dock a close event, which the plain hide in ShowPane does not.
        pane->close();
    }
}

bool CLuMainFrameWindow::IsPaneVisible(int paneID) const
{
    // isHidden looks at the pane's own state, so a pane still counts as visible while the main
    // frame itself is not shown.
    CLuDockPane *pane = FindPaneWidget(paneID);
    return pane && !pane->isHidden() && pane->widget();
}

void CLuMainFrameWindow::SetPaneTitle(int paneID, const QString &title)
{
    CLuDockPane *pane = FindPaneWidget(paneID);
    if (!pane && restoringPane && restoringPane->GetPaneID() == paneID)
        pane = restoringPane;
    if (!pane)
        return;
    pane->setWindowTitle(title);
    if (QWidget *host = pane->widget())
        host->setWindowTitle(title);
    RedrawPanes();
}

void CLuMainFrameWindow::SetPaneIcon(int paneID, const QIcon &icon)
{
    if (CLuDockPane *pane = FindPaneWidget(paneID))
        pane->setWindowIcon(icon);
}

void CLuMainFrameWindow::RedrawPanes()
{
    for (auto &pane : panes)
        pane.second->update();
}

void CLuMainFrameWindow::DestroyPane(int paneID)
{
    auto found = panes.find(paneID);
    if (found == panes.end())
        return;
    CLuDockPane *pane = found->second;
    // Forgetting the pane before the application is told means that a nested DestroyPane for the
    // same id finds nothing and returns, instead of deleting the dock twice.
    panes.erase(found);
    if (restoringPane == pane)
        restoringPane = nullptr;
    application->PaneHostGoing(paneID, pane->widget());
    removeDockWidget(pane);
    delete pane; // its host goes with it and leaves the map
}

void CLuMainFrameWindow::DestroyPanes(bool pluginPanesOnly)
{
    int first = pluginPanesOnly ? LU_PANE_FIRST_PLUGIN : LU_PANE_WORKSPACE;
    // DestroyPane erases from panes, which would invalidate the loop's iterator, so the ids are
    // collected first. An id that disappears in the meantime is simply not found.
    std::vector<int> doomed;
    for (auto &pane : panes)
        if (pane.first >= first || !pluginPanesOnly)
            doomed.push_back(pane.first);
    for (int id : doomed)
        DestroyPane(id);
}

// --- dropped files, closing ---

bool CLuMainFrameWindow::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        if (message->Message() == LU_WM_DROPFILES) {
            // The message carries a pointer whose ownership passes to the frame; the unique_ptr
            // frees it even when there are no paths to open.
            std::unique_ptr<LuDropFiles> drop(reinterpret_cast<LuDropFiles *>(message->WParam()));
            if (drop && !drop->paths.empty())
                application->OpenDroppedFiles(drop->paths);
            return true;
        }
    }
    return QMainWindow::event(event);
}

void CLuMainFrameWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Any URL lets the drag in; dropEvent then sorts out the local files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CLuMainFrameWindow::dropEvent(QDropEvent *event)
{
    std::vector<std::u16string> files;
    // Two files and a web address dropped together give two paths. A drop without any local file
    // is left unaccepted.
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdU16String());
    if (files.empty())
        return;
    event->acceptProposedAction();
    application->OpenDroppedFiles(files);
}

void CLuMainFrameWindow::closeEvent(QCloseEvent *event)
{
    // The application has the last word: ignoring the event keeps the window open.
    if (application->QueryCloseMainFrame())
        event->accept();
    else
        event->ignore();
}
