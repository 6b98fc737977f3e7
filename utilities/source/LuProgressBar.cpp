/*
 * Puts plain functions over the progress window, which callers hold only as a QWidget. Create
 * shows the window before returning it; the later calls cast the handle back and ignore a null or
 * any other widget. The caller deletes the window through Destroy, unless its parent does so
 * first.
 */
#include "LuProgressBar.h"

#include "LuProgressWindow.h"

#include <QApplication>

namespace {

LuProgressWindow *AsProgress(QWidget *widget)
{
    // LuProgressWindow declares no Q_OBJECT macro, so qobject_cast cannot name it; a null widget
    // gives null.
    return dynamic_cast<LuProgressWindow *>(widget);
}

QString ToQString(const LuWChar *text)
{
    return QString::fromUtf16(text);
}

} // namespace

QWidget *LuProgressBarCreate(QWidget *parent, const LuWChar *caption)
{
    // Widgets need a QApplication; with none, or only a QCoreApplication, the caller gets null.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    LuProgressWindow *window = new LuProgressWindow(parent);
    if (caption)
        window->setWindowTitle(ToQString(caption));
    window->ShowNow();
    return window;
}

void LuProgressBarUpdate(QWidget *window, float percent)
{
    if (LuProgressWindow *progress = AsProgress(window))
        progress->SetPercent(percent);
}

void LuProgressBarInc(QWidget *window, float delta)
{
    if (LuProgressWindow *progress = AsProgress(window))
        progress->AddPercent(delta);
}

void LuProgressBarSetCaption(QWidget *window, const LuWChar *text)
{
    if (LuProgressWindow *progress = AsProgress(window))
        progress->SetText(text ? ToQString(text) : QString());
}

void LuProgressBarDestroy(QWidget *window)
{
    delete AsProgress(window);
}
