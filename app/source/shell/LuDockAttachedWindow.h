// The host window of a docking pane: the pane's owner creates its own window as this window's
// first child, which is kept filling it. The host enters itself in the main frame's pane-host
// map under its pane id and leaves it when it is destroyed, so a pane that is shown again finds
// its host. It ignores a close request: a pane host closes only through its pane.
#pragma once

#include <QWidget>
#include <map>

class LuDockAttachedWindow;
typedef std::map<int, LuDockAttachedWindow *> LuPaneHostMap;

class LuDockAttachedWindow final : public QWidget
{
    Q_OBJECT

public:
    LuDockAttachedWindow();
    ~LuDockAttachedWindow() override;

    // Remembers the pane id and the map, takes the title, and enters itself in the map unless
    // the id is there already. Always true (a widget cannot fail to be made).
    bool Create(LuPaneHostMap *map, int paneID, const QString &title);
    int GetPaneID() const { return paneID; }
    // The owner's window: the first child widget, or null.
    QWidget *GetChildWindow() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void FitChild();
    void ActivateChild();

    int paneID = 0;
    LuPaneHostMap *hostMap = nullptr;
};
