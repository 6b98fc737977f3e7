// One docking pane of the main frame: a dock widget named "pane_<id>" whose content is the
// pane's host window (LuDockAttachedWindow). Closing it with its title-bar button is reported to
// the frame, which then destroys the host with the owner's window; showing it again makes the
// frame attach a host and ask the owner to fill it.
#pragma once

#include <QDockWidget>
#include <functional>

class CLuDockPane final : public QDockWidget
{
    Q_OBJECT

public:
    CLuDockPane(int paneID, QWidget *parent);

    int GetPaneID() const { return paneID; }
    // Called when the user closes the pane (before it hides).
    void SetCloseHandler(std::function<void(CLuDockPane *)> handler)
    {
        closeHandler = std::move(handler);
    }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int paneID;
    std::function<void(CLuDockPane *)> closeHandler;
};
