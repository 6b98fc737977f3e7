// The viewer's access to OpenGL: its contexts, the extension checks and entry points, and the
// small services every other part of the viewer uses (the error drain, GLSL info logs, the
// active uniforms of a linked program, the GLSL type a variable node feeds).
//
// The viewer draws with one GL context that its host makes (the view's own context,
// or an EGL context in the tests). Two context objects stand over it: the window context, which
// draws into the host's framebuffer, and the pbuffer context, which draws into an off-screen
// 2048 x 2048 framebuffer object (the target of render-to-texture passes). Making one of them
// current makes the host's context current and binds that object's framebuffer.
#pragma once

#include "LuPreviewGLFunctions.h"

#include <memory>
#include <string>
#include <vector>

class ILuDx9Target;
class LuNode;

// The host's lookup of GL functions by name.
typedef void (*LuGLProc)();
typedef LuGLProc (*LuGLGetProcAddressFunc)(const char *name);

// The optional extensions a context records, in the order the viewer keeps them.
enum LuGLExtensionFlag {
    LU_GL_EXT_SECONDARY_COLOR = 0,
    LU_GL_EXT_BLEND_COLOR,
    LU_GL_EXT_BLEND_MINMAX,
    LU_GL_EXT_BLEND_SUBTRACT,
    LU_GL_EXT_BLEND_FUNC_SEPARATE,
    LU_GL_ARB_VERTEX_BUFFER_OBJECT,
    LU_GL_SGIS_GENERATE_MIPMAP,
    LU_GL_EXT_TEXTURE_FILTER_ANISOTROPIC,
    LU_GL_EXTENSION_FLAG_COUNT
};

// True when name is a whole word of the blank-separated list. A null list means the extension
// string of the current context. A name that is empty or holds a blank is never supported.
bool LuGLIsExtensionSupported(const char *list, const char *name);

// The off-screen framebuffer that stands in for the pbuffer: RGBA8 colour and a combined 24-bit
// depth and 8-bit stencil buffer. Made by the window in its context.
struct LuPreviewGLPBuffer
{
    GLuint framebuffer = 0;
    GLuint colorBuffer = 0;
    GLuint depthStencilBuffer = 0;
    int width = 0;
    int height = 0;
};

class LuPreviewGLContext
{
public:
    // target: where the host's context lives; the lookup finds its functions.
    LuPreviewGLContext(ILuDx9Target *target, LuGLGetProcAddressFunc getProcAddress);
    // Stops being the current context; the host's GL context itself is the host's.
    virtual ~LuPreviewGLContext();
    LuPreviewGLContext(const LuPreviewGLContext &) = delete;
    LuPreviewGLContext &operator=(const LuPreviewGLContext &) = delete;

    virtual bool IsPBuffer() const { return false; }

    // Takes the target and loads the functions every context has (OpenGL 1.x and, when
    // offered, the framebuffer objects). False, with a line in the error log, when the target
    // has no context or a function of OpenGL 1.x cannot be found.
    bool CreateContext(ILuDx9Target *target);
    // True at once when this is the current context and the host's context still is current;
    // otherwise makes the host's context current, binds this context's framebuffer and makes
    // this the current context.
    bool MakeCurrent();
    // With this context current: false, loading nothing more, unless the four shading-language
    // extensions are listed; otherwise records the optional extensions, loads the shader
    // functions and each optional group whose extension is listed, and reads the number of
    // texture image units.
    bool InitExtensions();
    // Whether the framebuffer objects that stand in for the pbuffer can be used.
    bool HasFramebufferObjects() const { return m_hasFramebufferObjects; }
    bool HasExtension(LuGLExtensionFlag flag) const { return m_extensions[flag]; }
    int GetMaxTextureImageUnits() const { return m_maxTextureImageUnits; }
    // The fixed-function texture-coordinate sets (GL_MAX_TEXTURE_UNITS).
    int GetMaxTextureUnits() const { return m_maxTextureUnits; }
    const LuGLEntryPoints &GL() const { return m_gl; }
    ILuDx9Target *GetTarget() const { return m_target; }

    // Forgets which context is current, so the next MakeCurrent binds its framebuffer again.
    // The window calls it when the host may have bound other framebuffers (before every paint).
    static void ForgetCurrent();

protected:
    // The framebuffer this context draws into.
    virtual GLuint GetFramebuffer() const;

    LuGLEntryPoints m_gl;
    LuGLGetProcAddressFunc m_getProcAddress;
    ILuDx9Target *m_target = nullptr;
    bool m_created = false;

private:
    // Loads one function; false when the lookup finds nothing.
    template <class F> bool Load(F &slot, const char *name, const char *suffix = "");

    int m_maxTextureImageUnits = 0;
    int m_maxTextureUnits = 0;
    bool m_extensions[LU_GL_EXTENSION_FLAG_COUNT] = {};
    bool m_hasFramebufferObjects = false;
};

class LuPreviewGLPBufferContext : public LuPreviewGLContext
{
public:
    LuPreviewGLPBufferContext(ILuDx9Target *target, LuGLGetProcAddressFunc getProcAddress);
    ~LuPreviewGLPBufferContext() override;

    bool IsPBuffer() const override { return true; }
    // Draws into pbuffer (owned by the caller, who destroys it after this context). Each
    // failure writes one line to the error log.
    bool Create(const LuPreviewGLPBuffer *pbuffer);
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

protected:
    GLuint GetFramebuffer() const override;

private:
    const LuPreviewGLPBuffer *m_pbuffer = nullptr;
    int m_width = 0;
    int m_height = 0;
    // Room for the whole pbuffer's pixels, kept with the context.
    std::unique_ptr<unsigned char[]> m_transferBuffer;
};

// Checks that the context can draw into framebuffer objects (the pbuffer's stand-in); the
// functions were loaded with the context.
bool LuGLLoadPBufferExtensions(LuPreviewGLContext *context);

// The context last made current through MakeCurrent; null at start and after it is destroyed.
LuPreviewGLContext *LuPreviewGLGetCurrentContext();
// The entry points of the current context; null without one.
const LuGLEntryPoints *LuGLCurrent();

// Reads the current context's error queue: true when no error was pending. Each error read is
// written to the error log, at most 20 per call.
bool LUCheckAndClearGLError();

// The info log of one shader or program object.
class LuGLInfoLog
{
public:
    LuGLInfoLog(LuPreviewGLContext *context, GLhandleARB object);
    virtual ~LuGLInfoLog();

    const std::string &GetText() const { return m_text; }
    // Writes the log to the output window; nothing for an empty log. With a prefix and a name
    // every line that carries a source line number (":string:line:" or Mesa's
    // "string:line(column):") becomes prefix, name, "(line): " and the line, the form in which
    // the output window finds the line again.
    void Print(const char16_t *prefix, const char16_t *name) const;

private:
    std::string m_text;
};

// The source line a compiler's log line names, or -1 when it names none.
int LuGLInfoLogLineNumber(const std::string &line);

// One active uniform of a linked program. Array uniforms carry the name of their first element
// without "[0]", which is the name the workspace's constants carry.
struct LuGLUniformInfo
{
    std::string name;
    GLenum type = 0;
    int location = -1;
    bool builtIn = false; // the name begins with "gl_"
};

class LuGLUniformList
{
public:
    // Lists the program's active uniforms that have a location.
    void Build(LuPreviewGLContext *context, GLhandleARB program);
    // The first uniform of exactly that name; null for none or a null name.
    const LuGLUniformInfo *Find(const char *name) const;
    void Clear() { m_uniforms.clear(); }
    const std::vector<LuGLUniformInfo> &GetUniforms() const { return m_uniforms; }

private:
    std::vector<LuGLUniformInfo> m_uniforms;
};

// The GLSL type a uniform must have to take the variable's value; 0 when none fits.
GLenum GetGLUniformType(LuNode *variable);
