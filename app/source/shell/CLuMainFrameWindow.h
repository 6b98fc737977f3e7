// The main frame: the program's top-level window with the MDI area in which editor frames live,
// the menu bar and the status bar. Its menus, tool bars and docking panes come with the later
// parts of the shell; for now it carries the File and Window menus that the host fills.
#pragma once

#include <QMainWindow>
#include <map>
#include <vector>

class CLuApplication;
class QMdiArea;
class QMenu;
struct LuWindowData;

class CLuMainFrameWindow final : public QMainWindow
{
    Q_OBJECT

public:
    explicit CLuMainFrameWindow(CLuApplication *application);
    ~CLuMainFrameWindow() override;

    QMdiArea *GetMdiArea() const { return mdiArea; }
    QMenu *GetMainMenu() const { return fileMenu; }
    // The first free docking-pane id from 1100 to 1999 (no pane is in use yet).
    int GetNewPaneID() const { return 1100; }

    // The Window menu's items for registered windows, keyed by their command ids.
    void AddWindowMenuItem(const LuWindowData &entry);
    void RemoveWindowMenuItem(int commandID);
    void UpdateWindowMenuItem(const LuWindowData &entry);
    // Tiles the sub-windows holding these windows (horizontally: one above the other).
    void TileSubWindows(const std::vector<QWidget *> &windows, bool horizontally);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    CLuApplication *application;
    QMdiArea *mdiArea;
    QMenu *fileMenu;
    QMenu *windowMenu;
    std::map<int, QAction *> windowItems;
};
