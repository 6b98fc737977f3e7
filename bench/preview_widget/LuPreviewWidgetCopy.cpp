/*
 * Waits for GL to finish, or copies a framebuffer through one image into another; both need a
 * current GL context.
 */
#include "LuPreviewWidgetCopy.h"

#include <QImage>
#include <QPainter>
#include <epoxy/gl.h>

void LuBenchFinishFrame()
{
    glFinish();
}

void LuBenchCopyPixels(unsigned framebuffer, QImage &image, QImage &window)
{
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    const bool invert = epoxy_has_gl_extension("GL_MESA_pack_invert");
    if (invert)
        glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
    // Each pixel arrives as a 0xAARRGGBB word, so the image needs a 32-bit format of that layout.
    glReadPixels(0, 0, image.width(), image.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 image.bits());
    // Pack inversion is context state and must not leak into later reads; without it, GL's
    // bottom-first rows are flipped here.
    if (invert)
        glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
    else
        image.mirror();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    QPainter painter(&window);
    // Source replaces the window's pixels, alpha included, instead of blending.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image);
}
