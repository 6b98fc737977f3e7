/*
 * Shows a picture in a frameless window until its timer has ticked four times or a dialog appears.
 * Show places the window, paints it at once and starts the timer; timerEvent counts the ticks and
 * closes it. Meanwhile an event filter on the whole application watches for dialogs and hides the
 * splash early. timerID is shared by both ways out and is 0 when no timer runs.
 */
#include "CLuSplashScreenWindow.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

CLuSplashScreenWindow::CLuSplashScreenWindow(const QPixmap &image, int tick)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint)
    , picture(image)
    , tickMilliseconds(tick)
{
    setObjectName(QStringLiteral("CLuSplashScreenWindow"));
    setWindowTitle(QStringLiteral("SplashScreen"));
    // Qt then does not clear the background first; paintEvent has to cover the area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // On the application object the filter sees the events of every object, so it must be cheap
    // for those that don't matter.
    qApp->installEventFilter(this);
}

CLuSplashScreenWindow::~CLuSplashScreenWindow()
{
    qApp->removeEventFilter(this);
}

bool CLuSplashScreenWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A dialog (a message box) shown while the splash is up: the splash goes, so that the
    // dialog is what the user sees.
    if (event->type() == QEvent::Show && watched != this && isVisible())
        if (QDialog *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow()) {
            // Stops the count too, so that no later tick acts on a splash that is already hidden.
            if (timerID)
                killTimer(timerID);
            timerID = 0;
            hide();
        }
    // False passes the event on: the filter only watches, and the dialog still gets its show
    // event.
    return false;
}

QPixmap CLuSplashScreenWindow::Picture()
{
    QPixmap image(480, 300);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 480, 300);
    sky.setColorAt(0.0, QColor(0x1B, 0x26, 0x3B));
    sky.setColorAt(1.0, QColor(0x4B, 0x2C, 0x5E));
    painter.fillRect(image.rect(), sky);
    // The glow fades to fully transparent at radius 150, the same as the circle drawn with it, so
    // no edge shows.
    QRadialGradient glow(360, 110, 150);
    glow.setColorAt(0.0, QColor(255, 200, 90, 200));
    glow.setColorAt(1.0, QColor(255, 200, 90, 0));
    painter.setBrush(glow);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(360, 110), 150, 150);
    painter.setPen(Qt::white);
    QFont title = painter.font();
    // Sizes in pixels keep the text within its fixed rectangles whatever the screen's resolution.
    title.setPixelSize(44);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(32, 150, 440, 60), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Lumora 1.6"));
    QFont line = painter.font();
    line.setPixelSize(16);
    // The painter's font is still the bold title font, so bold has to be switched off for the
    // small lines.
    line.setBold(false);
    painter.setFont(line);
    painter.drawText(QRect(34, 110, 440, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Korvan"));
    painter.drawText(QRect(34, 212, 440, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Real-time shader effects"));
    return image;
}

bool CLuSplashScreenWindow::Show()
{
    QSize size = picture.isNull() ? QSize(0, 0) : picture.size();
    QRect desktop;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        desktop = screen->geometry();
    // Centres by halves: a 480 x 300 picture on a 1920 x 1080 screen goes to 960 - 240 = 720 and
    // 540 - 150 = 390.
    setGeometry(desktop.width() / 2 - size.width() / 2, desktop.height() / 2 - size.height() / 2,
                size.width(), size.height());
    show();
    // Paints now instead of waiting for the event loop, which may not run for a while during
    // start-up.
    repaint();
    timerID = startTimer(tickMilliseconds);
    return true;
}

void CLuSplashScreenWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!picture.isNull())
        painter.drawPixmap(0, 0, picture);
    // The window's thin frame.
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // A one-pixel outline reaches one pixel beyond the rectangle's size. Reduced to 479 x 299, the
    // frame of a 480 x 300 window stays inside it.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CLuSplashScreenWindow::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != timerID)
        return QWidget::timerEvent(event);
    // With the default period of 1000 milliseconds this is about four seconds, or later if events
    // are processed late.
    if (++ticks == 4) {
        killTimer(timerID);
        timerID = 0;
        close();
    }
}
