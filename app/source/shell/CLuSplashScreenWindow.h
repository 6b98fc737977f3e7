// The splash screen: the splash picture in a framed, always-on-top window centred on the
// desktop while the program starts. It closes itself at the fourth tick of its timer (ticks
// arrive only while events are processed); start-up deletes it when it is done. It never
// covers a message box or dialog of the start (an error opening the workspace): it closes as
// soon as one is shown.
#pragma once

#include <QPixmap>
#include <QWidget>

class CLuSplashScreenWindow final : public QWidget
{
    Q_OBJECT

public:
    // picture: the splash picture (a null picture gives a window of size 0); tickMilliseconds:
    // the timer period.
    explicit CLuSplashScreenWindow(const QPixmap &picture = Picture(), int tickMilliseconds = 1000);
    ~CLuSplashScreenWindow() override;

    // Creates and shows the window and starts the timer. Always true.
    bool Show();
    int GetTicks() const { return ticks; }
    // The program's splash picture, drawn once.
    static QPixmap Picture();

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPixmap picture;
    int tickMilliseconds;
    int ticks = 0;
    int timerID = 0;
};
