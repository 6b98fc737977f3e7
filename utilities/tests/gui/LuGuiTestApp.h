// The application object of the window tests (made once, before the first test) and the
// screenshots they leave in build/screenshots for a person to look at.
#pragma once

#include <QImage>
#include <QString>

class QWidget;

// Saves the widget's own rendering as <name>.png; returns the file's path (empty on failure).
QString LuSaveScreenshot(QWidget *widget, const QString &name);
// Saves an image as <name>.png; returns the file's path (empty on failure).
QString LuSaveScreenshot(const QImage &image, const QString &name);
// What the display shows in the widget's rectangle now (read back from the X server).
QImage LuGrabFromScreen(QWidget *widget);
