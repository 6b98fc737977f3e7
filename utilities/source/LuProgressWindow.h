// The progress window: picture, text line and bar laid out in dialog units of its font.
#pragma once

#include "LuProgressValue.h"

#include <QDialog>

class QPlainTextEdit;
class QProgressBar;
class QLabel;

class LuProgressWindow final : public QDialog
{
public:
    explicit LuProgressWindow(QWidget *parent);
    ~LuProgressWindow() override;

    // Shows the window and lets the window system put it on the screen (bounded wait), so that
    // the repaints of later changes reach the display although the caller's loop never runs the
    // event loop. While waiting, events already posted are delivered, but no user input, timer
    // or socket event.
    void ShowNow();

    void SetPercent(float percent);
    void AddPercent(float delta);
    void SetText(const QString &text);

    const LuProgressValue &Value() const { return m_value; }
    QProgressBar *Bar() const { return m_bar; }
    QPlainTextEdit *TextLine() const { return m_text; }

private:
    // Shows the value and paints the bar now: the caller's loop does not run the event loop.
    void ShowValue();

    LuProgressValue m_value;
    QProgressBar *m_bar;
    QLabel *m_picture;
    QPlainTextEdit *m_text;
};
