/*
 * Owns the QApplication through a googletest environment and turns widgets into pictures. Both
 * LuSaveScreenshot overloads end in one PNG writer, the widget one after rendering through grab(),
 * while LuGrabFromScreen reads displayed pixels back instead.
 */
#include "LuGuiTestApp.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class LuGuiTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // QApplication keeps references to argc and argv, so they must outlive SetUp; hence the
        // statics.
        static int argc = 1;
        static char name[] = "LuUtilitiesGuiTests";
        static char *argv[] = {name, nullptr};
        m_app = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication *m_app = nullptr;
};

// Registered during static initialization, ahead of the test run. Googletest takes ownership of
// the environment and deletes it.
const ::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new LuGuiTestEnvironment);

QString ScreenshotPath(const QString &name)
{
    // mkpath also succeeds when the directory already exists.
    QDir().mkpath(QStringLiteral(LU_SCREENSHOT_DIR));
    return QStringLiteral(LU_SCREENSHOT_DIR) + QLatin1Char('/') + name + QStringLiteral(".png");
}

} // namespace

QString LuSaveScreenshot(QWidget *widget, const QString &name)
{
    return LuSaveScreenshot(widget->grab().toImage(), name);
}

QString LuSaveScreenshot(const QImage &image, const QString &name)
{
    QString path = ScreenshotPath(name);
    return image.save(path) ? path : QString();
}

QImage LuGrabFromScreen(QWidget *widget)
{
    QScreen *screen = widget->screen();
    QRect area = widget->frameGeometry();
    // A child's frameGeometry is relative to its parent, so its rectangle is rebuilt in global
    // coordinates.
    if (!widget->isWindow())
        area = QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

// For the sanitizer build: the D-Bus library that Qt's platform integration opens keeps one
// buffer until the process ends. Only that library is named.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
