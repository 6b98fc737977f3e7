/*
 * Finds the GL functions for a context and gives the rest of the viewer its GL services: extension
 * tests, error draining, info logs, uniform lists and the mapping from workspace variables to GL
 * types. A context goes through CreateContext first, which loads the core and framebuffer
 * functions; InitExtensions and MakeCurrent both refuse to work before that. MakeCurrent records
 * the context in g_currentContext, and LuGLCurrent hands its function table to helpers that take
 * no context, such as LUCheckAndClearGLError. Those helpers therefore depend on the last
 * successful MakeCurrent.
 */
#include "LuPreviewGLExt.h"

#include "ILuDx9Target.h"
#include "LuDynamicVariable.h"
#include "LuNode.h"
#include "LuPreviewGLLog.h"
#include "LuUnicode.h"

#include <cerrno>
#include <cstring>
#include <new>

namespace {

// Not owned. A successful MakeCurrent sets it, and ForgetCurrent or the destruction of that
// context clears it. It is one value for the process, not one per thread.
LuPreviewGLContext *g_currentContext = nullptr;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

bool LuGLIsExtensionSupported(const char *list, const char *name)
{
    if (!name || !*name)
        return false;
    // A name holding a blank could match across two neighbouring entries of the list, so it is
    // refused.
    for (const char *c = name; *c; ++c)
        if (IsBlank(*c))
            return false;
    // With no list given, the current context's own string is used; without a current context the
    // answer is false.
    if (!list) {
        const LuGLEntryPoints *gl = LuGLCurrent();
        if (!gl || !gl->glGetString)
            return false;
        list = reinterpret_cast<const char *>(gl->glGetString(GL_EXTENSIONS));
        if (!list)
            return false;
    }
    const size_t length = std::strlen(name);
    // The search goes on one character after a failed match. In "GL_EXT_blend_color_x
    // GL_EXT_blend_color" the first hit fails at its end and the second one is accepted.
    for (const char *at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        // A match counts only as a whole word: "GL_EXT_blend_color_x" does not hold
        // "GL_EXT_blend_color".
        const bool starts = at == list || IsBlank(at[-1]);
        const bool ends = at[length] == 0 || IsBlank(at[length]);
        if (starts && ends)
            return true;
    }
    return false;
}

// --- contexts ---

LuPreviewGLContext::LuPreviewGLContext(ILuDx9Target *target, LuGLGetProcAddressFunc getProcAddress)
    : m_getProcAddress(getProcAddress)
    , m_target(target)
{}

LuPreviewGLContext::~LuPreviewGLContext()
{
    if (g_currentContext == this)
        g_currentContext = nullptr;
}

template <class F> bool LuPreviewGLContext::Load(F &slot, const char *name, const char *suffix)
{
    // The slot keeps its plain name whatever the suffix: "glBindFramebuffer" with "EXT" looks up
    // glBindFramebufferEXT, and callers still use glBindFramebuffer. A failed lookup stores null
    // in the slot.
    std::string full = std::string(name) + suffix;
    LuGLProc proc = m_getProcAddress ? m_getProcAddress(full.c_str()) : nullptr;
    slot = reinterpret_cast<F>(proc);
    return proc != nullptr;
}

bool LuPreviewGLContext::CreateContext(ILuDx9Target *target)
{
    m_target = target;
    // The target is made current before any lookup, because on some platforms function addresses
    // can only be had with a current context.
    bool ok = m_target && m_getProcAddress && m_target->MakeCurrent();
    if (ok) {
// Load stands before "&& ok" so that it runs for every function, even after one has failed. The
// other order would leave the later slots untouched.
#define LU_GL_LOAD_REQUIRED(name) ok = Load(m_gl.name, #name) && ok;
        LU_GL_CORE_FUNCTIONS(LU_GL_LOAD_REQUIRED)
#undef LU_GL_LOAD_REQUIRED
    }
    if (!ok) {
        LU_GL_LOG(u"LuPreviewGLExt", u"'%s' failed: GetLastError returned %u\n",
                  u"LuPreviewGLContext::CreateContext", static_cast<unsigned>(errno));
        return false;
    }
    const char *list = reinterpret_cast<const char *>(m_gl.glGetString(GL_EXTENSIONS));
    const char *suffix = nullptr;
    // The ARB extension's functions have no suffix, while the older EXT ones end in "EXT". A null
    // suffix means that neither extension is there.
    if (LuGLIsExtensionSupported(list, "GL_ARB_framebuffer_object"))
        suffix = "";
    else if (LuGLIsExtensionSupported(list, "GL_EXT_framebuffer_object"))
        suffix = "EXT";
    m_hasFramebufferObjects = false;
    if (suffix) {
        // Framebuffer objects count only when the whole set was found. A gap turns the feature off
        // but does not make the context fail.
        bool all = true;
#define LU_GL_LOAD_FRAMEBUFFER(name, type) all = Load(m_gl.name, #name, suffix) && all;
        LU_GL_FRAMEBUFFER_FUNCTIONS(LU_GL_LOAD_FRAMEBUFFER)
#undef LU_GL_LOAD_FRAMEBUFFER
        m_hasFramebufferObjects = all;
    }
    m_created = true;
    return true;
}

GLuint LuPreviewGLContext::GetFramebuffer() const
{
    // Asked anew on each MakeCurrent, so a target that has changed its framebuffer is followed. 0
    // is GL's own default framebuffer.
    return m_target ? m_target->DefaultFramebuffer() : 0;
}

bool LuPreviewGLContext::MakeCurrent()
{
    if (!m_created || !m_target)
        return false;
    // Done even when this context is already recorded as current, since the record does not notice
    // GL context switches made elsewhere.
    if (!m_target->MakeCurrent())
        return false;
    GLuint framebuffer = GetFramebuffer();
    if (g_currentContext == this) {
        // Still current: only a framebuffer the window system bound meanwhile is replaced.
        GLint bound = 0;
        if (m_hasFramebufferObjects) {
            m_gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
            if (static_cast<GLuint>(bound) != framebuffer)
                m_gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        }
        return true;
    }
    // Without framebuffer functions only framebuffer 0 can be drawn to, so any other one makes the
    // call fail and leaves the recorded context as it was.
    if (m_hasFramebufferObjects)
        m_gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    else if (framebuffer != 0)
        return false;
    g_currentContext = this;
    return true;
}

void LuPreviewGLContext::ForgetCurrent()
{
    // The next MakeCurrent then takes the full path and binds the framebuffer without asking what
    // is bound.
    g_currentContext = nullptr;
}

bool LuPreviewGLContext::InitExtensions()
{
    // Goes straight to the target and not through MakeCurrent, so g_currentContext does not change
    // here.
    if (!m_created || !m_target || !m_target->MakeCurrent())
        return false;
    const char *list = reinterpret_cast<const char *>(m_gl.glGetString(GL_EXTENSIONS));
    // A null list must stop here: passed on, it would make LuGLIsExtensionSupported ask the
    // current context, which may be another one.
    if (!list)
        return false;
    for (const char *required : {"GL_ARB_shader_objects", "GL_ARB_fragment_shader",
                                 "GL_ARB_vertex_shader", "GL_ARB_shading_language_100"})
        if (!LuGLIsExtensionSupported(list, required))
            return false;
    // The index in this table is the flag's number, so the names must stay in the order of the
    // LU_GL_ flags that index m_extensions.
    static const char *const kFlagNames[LU_GL_EXTENSION_FLAG_COUNT] = {
        "GL_EXT_secondary_color",     "GL_EXT_blend_color",
        "GL_EXT_blend_minmax",        "GL_EXT_blend_subtract",
        "GL_EXT_blend_func_separate", "GL_ARB_vertex_buffer_object",
        "GL_SGIS_generate_mipmap",    "GL_EXT_texture_filter_anisotropic"};
    for (int i = 0; i < LU_GL_EXTENSION_FLAG_COUNT; ++i)
        m_extensions[i] = LuGLIsExtensionSupported(list, kFlagNames[i]);

    // A function the extension string promises but the lookup cannot find would be called
    // through a null pointer: that driver is not used.
    bool ok = true;
#define LU_GL_LOAD_REQUIRED(name, type) ok = Load(m_gl.name, #name) && ok;
    LU_GL_SHADER_FUNCTIONS(LU_GL_LOAD_REQUIRED)
#undef LU_GL_LOAD_REQUIRED
    if (!ok) {
        LU_GL_LOG(u"LuPreviewGLExt",
                  u"The driver lists the shading-language extensions but not all their entry "
                  u"points\n");
        return false;
    }
    // An optional group counts only when all its functions were found.
#define LU_GL_LOAD_OPTIONAL(name, type) all = Load(m_gl.name, #name) && all;
#define LU_GL_LOAD_GROUP(flag, functions)                                                          \
    if (m_extensions[flag]) {                                                                      \
        bool all = true;                                                                           \
        functions(LU_GL_LOAD_OPTIONAL) m_extensions[flag] = all;                                   \
    }
    // Flags without a group here, such as the ones for GL_EXT_blend_subtract and
    // GL_EXT_texture_filter_anisotropic, keep what the extension string said.
    LU_GL_LOAD_GROUP(LU_GL_EXT_SECONDARY_COLOR, LU_GL_SECONDARY_COLOR_FUNCTIONS)
    LU_GL_LOAD_GROUP(LU_GL_EXT_BLEND_COLOR, LU_GL_BLEND_COLOR_FUNCTIONS)
    LU_GL_LOAD_GROUP(LU_GL_EXT_BLEND_FUNC_SEPARATE, LU_GL_BLEND_FUNC_SEPARATE_FUNCTIONS)
    LU_GL_LOAD_GROUP(LU_GL_EXT_BLEND_MINMAX, LU_GL_BLEND_MINMAX_FUNCTIONS)
    LU_GL_LOAD_GROUP(LU_GL_ARB_VERTEX_BUFFER_OBJECT, LU_GL_VERTEX_BUFFER_FUNCTIONS)
#undef LU_GL_LOAD_GROUP
#undef LU_GL_LOAD_OPTIONAL

    GLint units = 0;
    m_gl.glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS_ARB, &units);
    m_maxTextureImageUnits = units;
    // A failed query leaves its output alone, so without this reset the image unit count would be
    // taken for the fixed-function count.
    units = 0;
    m_gl.glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    m_maxTextureUnits = units;
    // The queries may leave an error behind on drivers without fixed-function units.
    while (m_gl.glGetError() != GL_NO_ERROR) {
    }
    return true;
}

LuPreviewGLPBufferContext::LuPreviewGLPBufferContext(ILuDx9Target *target,
                                                     LuGLGetProcAddressFunc getProcAddress)
    : LuPreviewGLContext(target, getProcAddress)
{}

LuPreviewGLPBufferContext::~LuPreviewGLPBufferContext() = default;

GLuint LuPreviewGLPBufferContext::GetFramebuffer() const
{
    // Drawing goes to the pbuffer's framebuffer object instead of the target's framebuffer; it is
    // 0 until Create has accepted a pbuffer.
    return m_pbuffer ? m_pbuffer->framebuffer : 0;
}

bool LuPreviewGLPBufferContext::Create(const LuPreviewGLPBuffer *pbuffer)
{
    if (!pbuffer) {
        LU_GL_LOG(u"LuPreviewGLExt", u"Null handle to the pBuffer\n");
        return false;
    }
    if (pbuffer->framebuffer == 0) {
        LU_GL_LOG(u"LuPreviewGLExt", u"There was an error retrieving pBuffer device context\n");
        return false;
    }
    // A pbuffer here is a framebuffer object, so a context that loads but lacks those functions is
    // refused as well. Clearing m_created makes later MakeCurrent calls fail.
    if (!CreateContext(m_target) || !HasFramebufferObjects()) {
        LU_GL_LOG(u"LuPreviewGLExt", u"There was a problem creating pBuffer rendering context\n");
        m_created = false;
        return false;
    }
    // Only the pointer is kept, and GetFramebuffer reads through it, so the pbuffer must outlive
    // the use of this context.
    m_pbuffer = pbuffer;
    m_width = pbuffer->width;
    m_height = pbuffer->height;
    // Four bytes a pixel: 1024 x 768 takes 3145728 bytes. The cast comes first so that the product
    // is worked out in size_t, and the nothrow form gives null instead of an exception.
    m_transferBuffer.reset(
        new (std::nothrow) unsigned char[static_cast<size_t>(m_width) * m_height * 4]);
    if (!m_transferBuffer) {
        LU_GL_LOG(u"LuPreviewGLExt", u"Error creating storage for the transfer buffer\n");
        return false;
    }
    return true;
}

bool LuGLLoadPBufferExtensions(LuPreviewGLContext *context)
{
    // There is nothing more to load: CreateContext has already looked for the framebuffer
    // functions, so this only reports what it found. A null context gives false.
    return context && context->HasFramebufferObjects();
}

LuPreviewGLContext *LuPreviewGLGetCurrentContext()
{
    return g_currentContext;
}

const LuGLEntryPoints *LuGLCurrent()
{
    return g_currentContext ? &g_currentContext->GL() : nullptr;
}

// --- errors ---

bool LUCheckAndClearGLError()
{
    const LuGLEntryPoints *gl = LuGLCurrent();
    // With no current context there is no queue to read, and that counts as no error.
    if (!gl)
        return true;
    GLenum error = gl->glGetError();
    if (error == GL_NO_ERROR)
        return true;
    // Takes errors off until the queue is empty, logging at most 20. The 21st ends the loop,
    // because glGetError can go on reporting errors for ever when no GL context is really current.
    for (int count = 1; error != GL_NO_ERROR; ++count) {
        if (count > 20) {
            LU_GL_LOG(u"LuPreviewGLExt",
                      u"*** More than 20 errors in the GL queue - bailing out of "
                      u"LUCheckAndClearGLError loop ***\n");
            break;
        }
        // Codes missing from the switch, such as GL_INVALID_FRAMEBUFFER_OPERATION, are logged
        // under this name.
        const char16_t *name = u"UNKNOWN GL ERROR!";
        switch (error) {
        case GL_INVALID_ENUM:
            name = u"GL_INVALID_ENUM";
            break;
        case GL_INVALID_VALUE:
            name = u"GL_INVALID_VALUE";
            break;
        case GL_INVALID_OPERATION:
            name = u"GL_INVALID_OPERATION";
            break;
        case GL_STACK_OVERFLOW:
            name = u"GL_STACK_OVERFLOW";
            break;
        case GL_STACK_UNDERFLOW:
            name = u"GL_STACK_UNDERFLOW";
            break;
        case GL_OUT_OF_MEMORY:
            name = u"GL_OUT_OF_MEMORY";
            break;
        default:
            break;
        }
        LU_GL_LOG(u"LuPreviewGLExt", u"GL error \"%s\" detected.\n", name);
        error = gl->glGetError();
    }
    return false;
}

// --- info logs ---

LuGLInfoLog::LuGLInfoLog(LuPreviewGLContext *context, GLhandleARB object)
{
    // Every early return leaves m_text empty, and Print then writes nothing, so callers need not
    // check for a log first.
    if (!context || object == 0)
        return;
    const LuGLEntryPoints &gl = context->GL();
    if (!gl.glGetObjectParameterivARB || !gl.glGetInfoLogARB)
        return;
    GLint length = 0;
    gl.glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    // The length includes the terminating null, so 1 is an empty log.
    if (length < 2)
        return;
    std::vector<GLcharARB> buffer(static_cast<size_t>(length) + 1, 0);
    GLsizei written = 0;
    gl.glGetInfoLogARB(object, length, &written, buffer.data());
    // A count outside the requested range is not used as a length; the log is then taken as empty.
    if (written < 0 || written > length)
        written = 0;
    m_text.assign(buffer.data(), static_cast<size_t>(written));
}

LuGLInfoLog::~LuGLInfoLog() = default;

namespace {

// Reads an integer at position the way scanf's %d does (leading blanks skipped, optional sign).
bool ReadInt(const std::string &text, size_t &at, int &value)
{
    size_t i = at;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    size_t digits = i;
    long long number = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        number = number * 10 + (text[i] - '0');
        // Checked after every digit, so number cannot overflow however long the run is. 2147483647
        // passes and 2147483648 fails, with or without a minus sign. On failure at and value keep
        // what they held.
        if (number > 0x7fffffff)
            return false;
        ++i;
    }
    if (i == digits)
        return false;
    value = static_cast<int>(negative ? -number : number);
    at = i;
    return true;
}

} // namespace

int LuGLInfoLogLineNumber(const std::string &line)
{
    // In "ERROR: 0:7: text" the first colon ends the word, so 0 and 7 are read and 7 is returned.
    // In "0:7(12): error" it follows the string number, so 7 and 12 are read and 7 is returned.
    // Lines of any other shape give -1.
    size_t colon = line.find(':');
    if (colon == std::string::npos)
        return -1;
    // ":string:line:" as in "ERROR: 0:7: ..."
    size_t at = colon + 1;
    int first = 0, second = 0;
    if (ReadInt(line, at, first) && at < line.size()) {
        if (line[at] == ':') {
            size_t next = at + 1;
            if (ReadInt(line, next, second) && next < line.size() && line[next] == ':')
                return second;
        }
        // Mesa's "string:line(column):" as in "0:7(12): error: ...": the first colon follows
        // the string number.
        if (line[at] == '(') {
            size_t next = at + 1;
            if (ReadInt(line, next, second) && next + 1 < line.size() && line[next] == ')' &&
                line[next + 1] == ':')
                return first;
        }
    }
    return -1;
}

void LuGLInfoLog::Print(const char16_t *prefix, const char16_t *name) const
{
    if (m_text.empty())
        return;
    // Without both parts of the label, the log is printed in one piece with no line numbers.
    if (!prefix || !name) {
        LuPreviewGLOutput(u"%s\n", LuUtf8ToUtf16(m_text).c_str());
        return;
    }
    size_t start = 0;
    // The last line needs no newline: end becomes the size and start goes one past it, which stops
    // the loop. For "a\n" the second round finds an empty line at 2 and skips it.
    while (start <= m_text.size()) {
        size_t end = m_text.find('\n', start);
        if (end == std::string::npos)
            end = m_text.size();
        std::string line = m_text.substr(start, end - start);
        // Logs with "\r\n" line ends would otherwise carry the "\r" into the output.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
        if (line.empty())
            continue;
        std::u16string text = LuUtf8ToUtf16(line);
        int number = LuGLInfoLogLineNumber(line);
        if (number >= 0)
            LuPreviewGLOutput(u"%s%s(%d): %s\n", prefix, name, number, text.c_str());
        else
            LuPreviewGLOutput(u"%s\n", text.c_str());
    }
}

// --- active uniforms ---

void LuGLUniformList::Build(LuPreviewGLContext *context, GLhandleARB program)
{
    // Emptied first, so an early return leaves an empty list and not the uniforms of the program
    // built before.
    Clear();
    if (!context || program == 0)
        return;
    const LuGLEntryPoints &gl = context->GL();
    if (!gl.glGetObjectParameterivARB || !gl.glGetActiveUniformARB)
        return;
    GLint count = 0, maxLength = 0;
    gl.glGetObjectParameterivARB(program, GL_OBJECT_ACTIVE_UNIFORMS_ARB, &count);
    gl.glGetObjectParameterivARB(program, GL_OBJECT_ACTIVE_UNIFORM_MAX_LENGTH_ARB, &maxLength);
    if (count <= 0 || maxLength <= 0)
        return;
    // A maximum of 1 has room for the terminator alone, yet there are uniforms to name, so a
    // larger buffer is used.
    if (maxLength == 1)
        maxLength = 132;
    std::unique_ptr<GLcharARB[]> name(new (std::nothrow) GLcharARB[maxLength + 1]);
    if (!name) {
        LU_GL_LOG(u"LuPreviewGLExt",
                  u"OpenGL Preview Window: Failed to create buffer for uniform name when "
                  u"building uniform list\n");
        return;
    }
    for (GLint index = 0; index < count; ++index) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        name[0] = 0;
        gl.glGetActiveUniformARB(program, static_cast<GLuint>(index), maxLength, &length, &size,
                                 &type, name.get());
        // An empty name ends the whole loop; the uniforms gathered so far stay in the list.
        if (length <= 0) {
            LU_GL_LOG(u"LuPreviewGLExt", u"OpenGL Preview Window: Failed to find uniform when "
                                         u"building uniform list\n");
            break;
        }
        name[length < maxLength ? length : maxLength - 1] = 0;
        GLint location = gl.glGetUniformLocationARB(program, name.get());
        // A uniform without a location cannot be set through one, so it is left out.
        if (location == -1)
            continue;
        LuGLUniformInfo info;
        info.name = name.get();
        // An array reports its first element; the workspace names the array itself.
        const std::string element = "[0]";
        // "lights[0]" is stored as "lights", so Find is called with the plain name. The location
        // was looked up before the cut, with the name as GL reported it.
        if (info.name.size() > element.size() &&
            info.name.compare(info.name.size() - element.size(), element.size(), element) == 0)
            info.name.resize(info.name.size() - element.size());
        info.type = type;
        info.location = location;
        info.builtIn = info.name.compare(0, 3, "gl_") == 0;
        m_uniforms.push_back(info);
    }
    // This reads the errors of the context recorded as current, so they belong to this build only
    // when context is that one.
    if (!LUCheckAndClearGLError())
        LU_GL_LOG(u"LuPreviewGLExt", u"OpenGL Preview ERROR: Error building active uniform list");
}

const LuGLUniformInfo *LuGLUniformList::Find(const char *name) const
{
    if (!name)
        return nullptr;
    // The names must match exactly, case included. The result points into the list, so it is good
    // only until the next Build or Clear.
    for (const LuGLUniformInfo &info : m_uniforms)
        if (info.name == name)
            return &info;
    return nullptr;
}

// --- variable types ---

GLenum GetGLUniformType(LuNode *variable)
{
    // 0 stands for a variable with no matching uniform type, and a null variable gives the same
    // answer.
    if (!variable)
        return 0;
    if (variable->IsKindOf(u"LuBooleanVariable"))
        return GL_BOOL_ARB;
    if (variable->IsKindOf(u"LuIntegerVariable"))
        return GL_INT;
    if (variable->IsKindOf(u"LuFloatVariable"))
        return GL_FLOAT;
    if (variable->IsKindOf(u"LuVectorVariable") || variable->IsKindOf(u"LuColorVariable"))
        return GL_FLOAT_VEC4_ARB;
    if (variable->IsKindOf(u"LuMatrixVariable"))
        return GL_FLOAT_MAT4_ARB;
    if (variable->IsKindOf(u"LuDynamicVariable")) {
        LuDynamicVariable *dynamic = static_cast<LuDynamicVariable *>(variable);
        const int rows = dynamic->GetNumRows(), columns = dynamic->GetNumColumns();
        // Rows and columns are sorted so that 1 x 3 and 3 x 1 both become a vector of three, while
        // 1 x 1 gives n = 1 and the scalar type. 1 x 5 passes neither this test nor the square one
        // and gives 0.
        const int smaller = rows < columns ? rows : columns;
        const int n = rows < columns ? columns : rows;
        if (smaller == 1 && n >= 1 && n <= 4) {
            static const GLenum kInt[4] = {GL_INT, GL_INT_VEC2_ARB, GL_INT_VEC3_ARB,
                                           GL_INT_VEC4_ARB};
            static const GLenum kBool[4] = {GL_BOOL_ARB, GL_BOOL_VEC2_ARB, GL_BOOL_VEC3_ARB,
                                            GL_BOOL_VEC4_ARB};
            static const GLenum kFloat[4] = {GL_FLOAT, GL_FLOAT_VEC2_ARB, GL_FLOAT_VEC3_ARB,
                                             GL_FLOAT_VEC4_ARB};
            switch (dynamic->GetDynamicVariableType()) {
            case LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER:
                return kInt[n - 1];
            case LuDynamicVariable::LU_DYNAMIC_VARIABLE_BOOLEAN:
                return kBool[n - 1];
            case LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT:
                return kFloat[n - 1];
            }
            return 0;
        }
        // Only square float matrices of 2 to 4 rows have a type here; 2 x 3, or a 3 x 3 of
        // integers, gives 0.
        if (rows == columns &&
            dynamic->GetDynamicVariableType() == LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT) {
            if (rows == 2)
                return GL_FLOAT_MAT2_ARB;
            if (rows == 3)
                return GL_FLOAT_MAT3_ARB;
            if (rows == 4)
                return GL_FLOAT_MAT4_ARB;
        }
        return 0;
    }
    // A texture variable is matched with the sampler type of its shape, since a shader reads a
    // texture through a sampler uniform.
    if (variable->IsKindOf(u"Lu2DTextureVariable"))
        return GL_SAMPLER_2D_ARB;
    if (variable->IsKindOf(u"Lu3DTextureVariable"))
        return GL_SAMPLER_3D_ARB;
    if (variable->IsKindOf(u"LuCubemapVariable"))
        return GL_SAMPLER_CUBE_ARB;
    return 0;
}
