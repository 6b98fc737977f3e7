// The main frame: the program's top-level window with the MDI area in which editor frames live,
// the menu bar (menu 101), the tool bar, the status bar and the docking panes in which plug-ins
// show their windows. Every command of the menus, the tool bar and the keys goes through
// RouteCommand: first to the registered window it names, then to the focused window and its
// parents, then to the application's one command dispatch.
#pragma once

#include "LuDockAttachedWindow.h"

#include <QMainWindow>
#include <QPointer>
#include <map>
#include <vector>

class CLuApplication;
class CLuDockPane;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
struct LuWindowData;

class CLuMainFrameWindow final : public QMainWindow
{
    Q_OBJECT

public:
    explicit CLuMainFrameWindow(CLuApplication *application);
    ~CLuMainFrameWindow() override;

    QMdiArea *GetMdiArea() const { return mdiArea; }
    // Menu 101: the menu-bar menus as one menu, shared by every editor frame.
    QMenu *GetMainMenu() const { return mainMenu; }
    QToolBar *GetToolBar() const { return toolBar; }
    // The action of a command of the menu bar, the tool bar or the keys; null for another id.
    QAction *GetCommandAction(int id) const;
    QMenu *GetRecentFilesMenu() const { return recentMenu; }
    QMenu *GetImportMenu() const { return importMenu; }
    QMenu *GetExportMenu() const { return exportMenu; }
    QMenu *GetWindowMenu() const { return windowMenu; }

    // --- command routing ---
    // The command router; true when someone handled the command.
    bool RouteCommand(int id);
    // Enables and checks every command action from the application's rules.
    void UpdateCommandStates();

    // --- dynamic File submenus ---
    void BuildRecentFilesMenu();
    void BuildImportMenu();
    void BuildExportMenu();

    // --- the Window menu's items for registered windows, keyed by their command ids ---
    void AddWindowMenuItem(const LuWindowData &entry);
    void RemoveWindowMenuItem(int commandID);
    void UpdateWindowMenuItem(const LuWindowData &entry);
    // Tiles the sub-windows holding these windows (horizontally: one above the other).
    void TileSubWindows(const std::vector<QWidget *> &windows, bool horizontally);

    // --- docking panes ---
    // A new pane docked at position 0 floating, 1 left, 2 right, 3 top, 4 bottom (other: left)
    // with its host window, which is returned; for an existing pane without a host a host is
    // attached again and returned; for a pane with a host: null.
    QWidget *CreatePane(int paneID, const QString &title, int position, const QRect *rect);
    // The pane's host window (also of the pane being restored), or null.
    QWidget *GetPaneWindow(int paneID) const;
    void ShowPane(int paneID, bool show);
    void TogglePane(int paneID);
    // The pane exists and is neither closed nor hidden.
    bool IsPaneVisible(int paneID) const;
    bool PaneExists(int paneID) const;
    int GetNewPaneID() const;
    void SetPaneTitle(int paneID, const QString &title);
    void SetPaneIcon(int paneID, const QIcon &icon);
    void RedrawPanes();
    // pluginPanesOnly: the panes from 1100 up with their hosts; otherwise every pane.
    void DestroyPanes(bool pluginPanesOnly);
    // One pane with its host; the frame forgets it before the owner's window goes, so an owner
    // asking for its pane while it is destroyed finds none.
    void DestroyPane(int paneID);
    CLuDockPane *FindPaneWidget(int paneID) const;

protected:
    // A drop another window of the program hands on (LU_WM_DROPFILES with an LuDropFiles the
    // frame takes over): opened as a drop on the frame itself.
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void BuildMenuBar();
    void BuildToolBar();
    void BuildStatusBar();
    QAction *CommandAction(int id, const QString &text);
    void FillPlugInMenu(QMenu *menu, bool importers);
    LuDockAttachedWindow *AttachHost(CLuDockPane *pane, const QString &title);
    // The pane is about to be shown: a host is attached when it has none, and an empty host is
    // filled again by the pane's owner. False when the owner did not (the pane is then gone).
    bool RestorePane(CLuDockPane *pane);
    // The user closed the pane: its host goes with the owner's window.
    void OnPaneClosed(CLuDockPane *pane);

    CLuApplication *application;
    QMdiArea *mdiArea;
    QMenu *mainMenu = nullptr;
    QMenu *fileMenu = nullptr;
    QMenu *recentMenu = nullptr;
    QMenu *importMenu = nullptr;
    QMenu *exportMenu = nullptr;
    QMenu *windowMenu = nullptr;
    QToolBar *toolBar = nullptr;
    std::map<int, QAction *> commandActions;
    std::map<int, QAction *> windowItems;
    std::map<int, CLuDockPane *> panes;
    LuPaneHostMap hostMap;
    CLuDockPane *restoringPane = nullptr;
};
