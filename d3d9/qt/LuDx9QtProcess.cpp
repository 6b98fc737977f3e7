#include "LuDx9QtProcess.h"

#include <QCoreApplication>
#include <QSurfaceFormat>
#include <QtGlobal>

bool LuDx9PrepareQtProcess()
{
    if (QCoreApplication::instance()) {
        return false;
    }
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "xcb_egl");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Without the deprecated functions Mesa hands Qt a core profile, which the device cannot
    // draw with.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setVersion(4, 5);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    // QPainter's clipping on a GL widget needs a stencil buffer.
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    QSurfaceFormat::setDefaultFormat(format);
    return true;
}
