// The in-program half of the program driver: a Unix socket inside the running program on which
// a test asks, one JSON line per request, what a user could see (windows, focus, panes, menus,
// the workspace, the Output pane, dialogs) and has widgets photographed. It answers and never
// acts for the user: input comes from outside, through the X server.
//
// Requests ({"cmd": ...} plus arguments) and their answers ({"ok": true, ...} or
// {"ok": false, "error": ...}) are listed with LuProgramDriver, which speaks for the tests.
//
// Widgets are named by selectors: steps separated by " > ", each step searching the
// descendants of the previous one. A step is
//   @main, @focus, @modal, @popup, @active   the main window, the focused widget, the active
//                                             modal window, the open popup, the active window
//   @pane:<id>                               a docking pane's host window (ILuApplication::FindPane)
//   @mdi                                     the widget of the active MDI child frame
//   @output                                  the Output pane's text window
//   Name or Class, optionally {text}[n]      objectName or a class it inherits; {text}: the
//                                             widget's text (mnemonics dropped) or title; [n]:
//                                             the n-th match (visible widgets are preferred)
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <cstdint>

class QSocketNotifier;
class QWidget;

class LuProgramProbeServer final : public QObject
{
    Q_OBJECT

public:
    // Listens on the socket path; IsListening tells whether that worked.
    explicit LuProgramProbeServer(const QString &socketPath);
    ~LuProgramProbeServer() override;
    bool IsListening() const { return listenFd >= 0; }

    // Exposed for the probe's own resolution of selectors; null with the reason in error.
    static QWidget *Resolve(const QString &selector, QString *error);
    // A message the host sent the probe plug-in (its broadcasts), kept for the "messages"
    // request, which hands them out and forgets them. A go-to-line record also gives the
    // node's path, the line and the message text.
    void RecordMessage(int message, intptr_t param1, intptr_t param2);

protected:
    // Notes every top-level window shown and hidden (a progress window that comes and goes
    // within one command is seen too).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnAccept();
    void OnReadable();
    void CloseClient();
    // Answers one request, now or (for "sync") once the events queued before it have run.
    void Handle(const QJsonObject &request);
    void Reply(const QJsonObject &reply);
    void HandleNext();

    int listenFd = -1;
    int clientFd = -1;
    QString path;
    QSocketNotifier *acceptNotifier = nullptr;
    QSocketNotifier *readNotifier = nullptr;
    QByteArray pending;
    QJsonArray messages;
    QJsonArray shownWindows;
    bool waiting = false; // a reply is still due; later requests wait in pending
};
