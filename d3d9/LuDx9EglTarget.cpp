/*
 * Gives a device an offscreen OpenGL 4.5 context through EGL and keeps its frames in a
 * renderbuffer that can be read back. Creation runs in two steps: CreateContext makes the context
 * current and names the framebuffer and renderbuffer, then Resize gives them storage. The members
 * are set only once EGL has succeeded, so a null m_context means there is nothing to use or
 * destroy. Replacing the context raises a generation number, which tells callers that GL names
 * from before are dead.
 */
#include "LuDx9EglTarget.h"

#include "LuDx9ContextSwitches.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace {

void SetError(std::string *error, const char *text)
{
    if (error) {
        *error = text;
    }
}

} // namespace

LuDx9EglTarget::~LuDx9EglTarget()
{
    DestroyContext();
}

// GL names belong to a context, so they are deleted while this one is current; under another
// context the same numbers could name foreign objects. The null test lets the destructor run after
// a failed ReplaceContext, or on a target that was never created.
void LuDx9EglTarget::DestroyContext()
{
    if (!m_context) {
        return;
    }
    EGLDisplay display = static_cast<EGLDisplay>(m_display);
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE,
                       static_cast<EGLContext>(m_context))) {
        m_framebuffer.Reset();
        m_colorBuffer.Reset();
    } else {
        // Without the context the names cannot be deleted; they go with it below.
        m_framebuffer.Release();
        m_colorBuffer.Release();
    }
    // Unbinds first, since EGL postpones the destruction of a context for as long as it is current
    // on a thread.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, static_cast<EGLContext>(m_context));
    m_context = nullptr;
    // The display is shared by every target of the process and stays initialised.
}

bool LuDx9EglTarget::Create(int width, int height, std::string *error)
{
    if (width <= 0 || height <= 0) {
        SetError(error, "invalid framebuffer size");
        return false;
    }
    if (m_context) {
        SetError(error, "the target has a context already");
        return false;
    }
    if (!CreateContext(error)) {
        return false;
    }
    Resize(width, height);
    return true;
}

bool LuDx9EglTarget::ReplaceContext(std::string *error)
{
    DestroyContext();
    // Raised before the new context is tried, because the old objects are gone even when creation
    // fails.
    ++m_generation;
    if (!CreateContext(error)) {
        return false;
    }
    Resize(m_width, m_height);
    return true;
}

bool LuDx9EglTarget::CreateContext(std::string *error)
{
    // With no display yet, this asks for EGL's client extensions, which must list the platform
    // before a display of it can be requested.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        SetError(error, "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
        return false;
    }
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        SetError(error, "no EGL surfaceless display could be initialised");
        return false;
    }
    // The bound API decides what kind of context eglCreateContext makes, and EGL starts out bound
    // to OpenGL ES.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        SetError(error, "EGL cannot bind the OpenGL API");
        return false;
    }
    EGLConfig config = nullptr;
    // With this extension the null config stands for "no config", which suits a context that never
    // meets an EGL surface. Otherwise one is chosen, and the count is tested because
    // eglChooseConfig also succeeds with zero matches.
    if (!epoxy_has_egl_extension(display, "EGL_KHR_no_config_context")) {
        const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) {
            SetError(error, "EGL offers no OpenGL configuration");
            return false;
        }
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        4,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        5,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        SetError(error, "EGL cannot create an OpenGL 4.5 compatibility context");
        return false;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        eglDestroyContext(display, context);
        SetError(error, "EGL cannot make the surfaceless context current");
        return false;
    }
    // Stored only now that the context is current, so each failure above leaves m_context null.
    // The GL calls below need that current context.
    m_display = display;
    m_context = context;
    GLuint name = 0;
    glCreateFramebuffers(1, &name);
    m_framebuffer.Reset(name);
    glCreateRenderbuffers(1, &name);
    m_colorBuffer.Reset(name);
    return true;
}

// Makes GL calls, so this target's context must be current; CreateContext leaves it so for Create
// and ReplaceContext. The names stay the same, so DefaultFramebuffer does not change with the
// size.
void LuDx9EglTarget::Resize(int width, int height)
{
    m_width = width;
    m_height = height;
    glNamedRenderbufferStorage(m_colorBuffer.Get(), GL_RGBA8, width, height);
    glNamedFramebufferRenderbuffer(m_framebuffer.Get(), GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                   m_colorBuffer.Get());
}

bool LuDx9EglTarget::MakeCurrent()
{
    if (!m_context) {
        return false;
    }
    EGLDisplay display = static_cast<EGLDisplay>(m_display);
    EGLContext context = static_cast<EGLContext>(m_context);
    // Returning early keeps LuDx9NoteContextSwitch to the calls that go on to eglMakeCurrent.
    if (eglGetCurrentContext() == context) {
        return true;
    }
    LuDx9NoteContextSwitch();
    return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE;
}

void LuDx9EglTarget::GetSize(int &width, int &height)
{
    width = m_width;
    height = m_height;
}

bool LuDx9EglTarget::SwapBuffers(int interval)
{
    // Nothing is shown: the frame stays in the framebuffer for ReadPresented.
    glFlush();
    ++m_swapCount;
    m_lastInterval = interval;
    return true;
}

bool LuDx9EglTarget::ReadPresented(std::vector<uint32_t> &pixels)
{
    if (!MakeCurrent()) {
        return false;
    }
    std::vector<uint32_t> rows(size_t(m_width) * m_height);
    glNamedFramebufferReadBuffer(m_framebuffer.Get(), GL_COLOR_ATTACHMENT0);
    GLint previous = 0;
    // The caller's read binding is saved and put back, as glReadPixels takes its source from that
    // binding.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer.Get());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // BGRA with the reversed packed type puts blue in the low byte and alpha in the high one, so
    // opaque red reads as 0xFFFF0000. Pixels of 4 bytes meet the alignment of 4 without row
    // padding.
    glReadPixels(0, 0, m_width, m_height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    // GL's row 0 is the bottom of the window.
    pixels.resize(rows.size());
    // With a height of 3, output row 0 comes from GL row 2 and output row 2 from GL row 0.
    for (int y = 0; y < m_height; ++y) {
        const uint32_t *from = rows.data() + size_t(m_height - 1 - y) * m_width;
        std::copy(from, from + m_width, pixels.data() + size_t(y) * m_width);
    }
    return true;
}
