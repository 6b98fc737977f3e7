// The program's entry: the application object exists before the framework starts, the Qt
// application runs the message loop, and shut-down runs before the framework goes away.
#include "CLuApplication.h"
#include "CLuQtUiServices.h"

#include <QApplication>
#include <QSurfaceFormat>

int main(int argc, char **argv)
{
    // Hidden EGL devices (the shared device) and widget contexts must live in one process, and a
    // widget moved to another top-level window must keep its context.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "xcb_egl");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Without the deprecated functions Mesa hands out a core profile; the viewers need the
    // compatibility profile.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    QSurfaceFormat::setDefaultFormat(format);

    CLuApplication application;
    QApplication framework(argc, argv);
    CLuQtUiServices uiServices;
    LuSetUiServices(&uiServices);

    std::vector<std::u16string> arguments;
    const QStringList all = QCoreApplication::arguments();
    for (int i = 1; i < all.size(); ++i)
        arguments.push_back(all[i].toStdU16String());

    int exitCode = 1;
    if (application.InitInstance(arguments))
        exitCode = framework.exec();
    application.ExitInstance();
    LuSetUiServices(nullptr);
    return exitCode;
}
