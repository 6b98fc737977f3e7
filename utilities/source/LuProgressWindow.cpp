/*
 * Builds the progress dialog and keeps it painted while the caller's work blocks the event loop.
 * The constructor lays out bar, picture and text, and ShowNow must follow before changes can be
 * seen. Each change then goes into the value or the text and is painted at once with repaint, as a
 * queued update would wait for an event loop that is not running.
 */
#include "LuProgressWindow.h"

#include "LuDialogUnits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QThread>
#include <QWindow>

namespace {

// The longest the window system gets to show a new progress window.
const int SHOW_WAIT_MS = 1000;

// The picture beside the text: a small drawn emblem.
QPixmap MakePicture(const QSize &size)
{
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0.0, QColor(32, 64, 160));
    gradient.setColorAt(1.0, QColor(96, 176, 255));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    // Half the height, but at least 8 pixels: a height of 30 gives 15, a height of 10 gives 8.
    font.setPixelSize(std::max(8, size.height() / 2));
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("Lu"));
    return pixmap;
}

} // namespace

// Kept above other windows: the operation it reports holds the program until it is done.
LuProgressWindow::LuProgressWindow(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Lumora Progress"));
    setModal(false);

    LuDialogUnits units(fontMetrics());
    // The children below fit this size with a margin of 7 units: the bar ends at 7 + 226 = 233 of
    // 240 across and at 44 + 11 = 55 of 62 down.
    setFixedSize(units.X(240), units.Y(62));

    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setGeometry(units.Rect(7, 44, 226, 11));

    m_picture = new QLabel(this);
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setGeometry(units.Rect(7, 7, 47, 33));
    // Frame and geometry must be set before this, since contentsRect depends on both. Taking 4 off
    // each dimension leaves a gap of about 2 pixels around the centred picture.
    m_picture->setPixmap(MakePicture(m_picture->contentsRect().size() - QSize(4, 4)));

    m_text = new QPlainTextEdit(this);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setGeometry(units.Rect(59, 7, 174, 33));
}

LuProgressWindow::~LuProgressWindow() = default;

void LuProgressWindow::ShowNow()
{
    show();
    // Nothing painted reaches the display before the window system has shown the window once.
    QElapsedTimer timer;
    timer.start();
    const QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents |
                                                 QEventLoop::ExcludeSocketNotifiers |
                                                 QEventLoop::X11ExcludeTimers;
    // Ends as soon as the window is exposed. After SHOW_WAIT_MS it goes on regardless, so a window
    // that is never exposed delays the caller but cannot hang it. The short sleep keeps the wait
    // from spinning.
    while (windowHandle() && !windowHandle()->isExposed() && timer.elapsed() < SHOW_WAIT_MS) {
        QCoreApplication::processEvents(flags);
        if (!windowHandle()->isExposed())
            QThread::msleep(1);
    }
    repaint();
}

void LuProgressWindow::ShowValue()
{
    m_bar->setValue(m_value.GetPosition());
    m_bar->repaint();
}

void LuProgressWindow::SetPercent(float percent)
{
    m_value.Set(percent);
    ShowValue();
}

void LuProgressWindow::AddPercent(float delta)
{
    // The sum is not clamped, only the bar position is: 95 plus 10 stores 105 and shows 100, and a
    // later -10 returns to 95.
    m_value.Add(delta);
    ShowValue();
}

void LuProgressWindow::SetText(const QString &text)
{
    m_text->setPlainText(text);
    m_text->repaint();
    // The text is drawn on the viewport, a child widget of the edit, so repainting the edit alone
    // would not be enough.
    m_text->viewport()->repaint();
}
