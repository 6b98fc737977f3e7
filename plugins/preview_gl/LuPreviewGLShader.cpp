/*
 * Compiles the effect's shaders, links them into programs and selects the program a pass is drawn
 * with. A shader resource compiles its code for each separate GL context; a program resource
 * reaches the compiled shaders through the shader nodes' handles, links them and has the pass's
 * constants and samplers rebuilt from the uniforms. Both shaders must therefore be compiled before
 * the program's Link, and Link must succeed before Use selects anything but program 0. Compile and
 * Link first release what they made before, so a failure leaves no older result in use.
 */
#include "LuPreviewGLShader.h"

#include "ILuApplication.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuGLPass.h"
#include "LuPreviewGLHandles.h"
#include "LuPreviewGLLog.h"
#include "LuShader.h"
#include "LuStr.h"
#include "LuUnicode.h"

// A null context, or two contexts without a target, do not count as shared. With a null pbuffer
// context the callers therefore go on to the pbuffer's own object, which fails, and the whole
// resource counts as not compiled or not linked.
bool LuGLContextsShareObjects(const LuPreviewGLContext *a, const LuPreviewGLContext *b)
{
    return a && b && a->GetTarget() && a->GetTarget() == b->GetTarget();
}

// --- shader objects ---

bool LuPreviewGLShaderObject::Compile(GLenum type, const char *source)
{
    // GL calls act on the current context, so this one must be current before the object is made.
    // The old handle is overwritten below, so the caller releases it first.
    if (!context || !context->MakeCurrent())
        return false;
    const LuGLEntryPoints &gl = context->GL();
    handle = gl.glCreateShaderObjectARB(type);
    if (handle == 0) {
        LU_GL_LOG(u"LuPreviewGLShader",
                  u"OpenGL preview window: Failed to create shader object during compilation");
        return false;
    }
    const GLcharARB *sources[1] = {source};
    gl.glShaderSourceARB(handle, 1, sources, nullptr);
    gl.glCompileShaderARB(handle);
    GLint status = 0;
    gl.glGetObjectParameterivARB(handle, GL_OBJECT_COMPILE_STATUS_ARB, &status);
    return status != 0;
}

void LuPreviewGLShaderObject::ShowLog(bool success, const char16_t *fullName) const
{
    if (!fullName || !context || handle == 0)
        return;
    LuGLInfoLog log(context, handle);
    if (success)
        log.Print(nullptr, nullptr);
    else
        log.Print(u"\tCOMPILE ERROR: ", fullName);
}

void LuPreviewGLShaderObject::Release()
{
    if (handle != 0 && context && context->MakeCurrent())
        context->GL().glDeleteObjectARB(handle);
    // Zeroed in every case, so a second call does nothing.
    handle = 0;
}

// --- shader resources ---

LuPreviewGLShaderResource::LuPreviewGLShaderResource(LuShader *shader,
                                                     LuPreviewGLContext *windowContext,
                                                     LuPreviewGLContext *pbufferContext)
    : m_shader(shader)
{
    m_windowObject.context = windowContext;
    m_pbufferObject.context = pbufferContext;
    if (m_shader)
        m_shader->SetHandle(LuGLHandleOf(this));
}

LuPreviewGLShaderResource::~LuPreviewGLShaderResource()
{
    m_windowObject.Release();
    m_pbufferObject.Release();
}

void LuPreviewGLShaderResource::Release()
{
    m_windowObject.Release();
    m_pbufferObject.Release();
    m_compiled = false;
}

const LuPreviewGLShaderObject *
LuPreviewGLShaderResource::GetObjectFor(const LuPreviewGLContext *context) const
{
    // Any context other than a separate pbuffer context gets the window's object, even one this
    // resource does not know. The program's Link therefore checks the object's context again
    // before attaching it.
    if (context == m_pbufferObject.context &&
        !LuGLContextsShareObjects(m_windowObject.context, m_pbufferObject.context))
        return &m_pbufferObject;
    return &m_windowObject;
}

bool LuPreviewGLShaderResource::Compile(bool output)
{
    // This also clears m_compiled, so the early returns below leave the shader uncompiled; they
    // send no broadcast.
    Release();
    if (!m_shader)
        return false;
    if (m_shader->GetShaderCode().GetLength() == 0) {
        LU_GL_LOG(u"LuPreviewGLShader", u"FAILED to compile shader %s - it has no code\n",
                  m_shader->GetName().GetBuffer());
        return false;
    }
    const std::string source = LuUtf16ToUtf8(m_shader->GetShaderCode().GetBuffer());
    const bool windowCompiled = m_windowObject.Compile(GetGLShaderType(), source.c_str());
    // With shared objects the window's result stands for both contexts; otherwise the pbuffer
    // needs its own compile and both must succeed.
    bool pbufferCompiled = windowCompiled;
    if (!LuGLContextsShareObjects(m_windowObject.context, m_pbufferObject.context))
        pbufferCompiled = m_pbufferObject.Compile(GetGLShaderType(), source.c_str());
    if (output) {
        LuWChar *fullName = m_shader->GetFullNameWithAPI();
        const std::u16string type = GetTypeName();
        LuPreviewGLOutput(windowCompiled
                              ? u"OpenGL Preview Window: Compiling %s shader %s... success\n"
                              : u"OpenGL Preview Window: Compiling %s shader %s... failure\n",
                          type.c_str(), fullName ? fullName : u"");
        m_windowObject.ShowLog(windowCompiled, fullName ? fullName : u"");
        // Freed only here, because the output line and ShowLog both read the name.
        LuStrFreeW(fullName);
    }
    m_compiled = windowCompiled && pbufferCompiled;
    // Sent after m_compiled is set, so a listener that asks IsCompiled gets the new result; a
    // failed compile is announced too.
    if (ILuApplication *app = getLuApp())
        app->Broadcast(LU_MSG_COMPILE_END, reinterpret_cast<intptr_t>(m_shader), 0,
                       &LU_PLUGIN_ID_PREVIEW_GL);
    return m_compiled;
}

// --- program objects ---

bool LuPreviewGLProgramObject::Link(const LuPreviewGLShaderResource *vertex,
                                    const LuPreviewGLShaderResource *fragment)
{
    if (!context || !context->MakeCurrent())
        return false;
    const LuGLEntryPoints &gl = context->GL();
    handle = gl.glCreateProgramObjectARB();
    if (handle == 0) {
        LU_GL_LOG(u"LuPreviewGLShader", u"OpenGL preview window: failed to create program object");
        return false;
    }
    // From here on a false result leaves the handle set; the program resource's Link releases both
    // programs when either one fails.
    if (!LUCheckAndClearGLError())
        return false;
    for (const LuPreviewGLShaderResource *resource : {vertex, fragment}) {
        const LuPreviewGLShaderObject *object =
            resource ? resource->GetObjectFor(context) : nullptr;
        if (object && object->handle != 0 &&
            (object->context == context || LuGLContextsShareObjects(object->context, context)))
            gl.glAttachObjectARB(handle, object->handle);
    }
    // Attribute locations take effect at the next link, so they must be bound before
    // glLinkProgramARB; bound later, the attributes would stay in the slots the linker chose.
    gl.glBindAttribLocationARB(handle, LU_GL_TANGENT_ATTRIBUTE, "lu_Tangent");
    gl.glBindAttribLocationARB(handle, LU_GL_BINORMAL_ATTRIBUTE, "lu_Binormal");
    gl.glLinkProgramARB(handle);
    GLint status = 0;
    gl.glGetObjectParameterivARB(handle, GL_OBJECT_LINK_STATUS_ARB, &status);
    if (!LUCheckAndClearGLError())
        return false;
    if (status == 0) {
        tangentLocation = binormalLocation = -1;
        return false;
    }
    // Gives -1 for an attribute the linked program does not use. Uniform locations are also
    // assigned by linking, so the list is built only now.
    tangentLocation = gl.glGetAttribLocationARB(handle, "lu_Tangent");
    binormalLocation = gl.glGetAttribLocationARB(handle, "lu_Binormal");
    uniforms.Build(context, handle);
    return true;
}

void LuPreviewGLProgramObject::Release()
{
    uniforms.Clear();
    if (handle != 0 && context && context->MakeCurrent()) {
        const LuGLEntryPoints &gl = context->GL();
        // A program that is still current is only marked for deletion; switching programs off
        // first lets the delete take effect at once.
        gl.glUseProgramObjectARB(0);
        gl.glDeleteObjectARB(handle);
    }
    handle = 0;
}

// --- program resources ---

LuPreviewGLProgramResource::LuPreviewGLProgramResource(LuPass *pass,
                                                       LuPreviewGLContext *windowContext,
                                                       LuPreviewGLContext *pbufferContext)
    : m_pass(dynamic_cast<LuGLPass *>(pass))
{
    m_windowProgram.context = windowContext;
    m_pbufferProgram.context = pbufferContext;
}

LuPreviewGLProgramResource::~LuPreviewGLProgramResource()
{
    m_windowProgram.Release();
    m_pbufferProgram.Release();
}

void LuPreviewGLProgramResource::Release()
{
    m_windowProgram.Release();
    m_pbufferProgram.Release();
    m_linked = false;
}

LuPreviewGLProgramObject &LuPreviewGLProgramResource::ProgramFor(const LuPreviewGLContext *context)
{
    if (context && context->IsPBuffer() &&
        !LuGLContextsShareObjects(m_windowProgram.context, m_pbufferProgram.context))
        return m_pbufferProgram;
    return m_windowProgram;
}

void LuPreviewGLProgramResource::DeletePassConstants()
{
    // Needs a non-null m_pass, which both callers check beforehand.
    m_pass->DeleteAllConstants();
    m_pass->DeleteAllSamplers();
    if (ILuApplication *app = getLuApp())
        app->Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(m_pass), 0,
                       &LU_PLUGIN_ID_PREVIEW_GL);
}

bool LuPreviewGLProgramResource::Link(bool output, bool *usesSoftware)
{
    Release();
    if (!m_pass)
        return false;
    LuShader *vertexShader = m_pass->GetActiveVertexShader();
    LuShader *pixelShader = m_pass->GetActivePixelShader();
    if (!vertexShader || !pixelShader)
        return false;
    LuPreviewGLShaderResource *vertex = LuGLShaderOfHandle(vertexShader->GetHandle());
    LuPreviewGLShaderResource *fragment = LuGLShaderOfHandle(pixelShader->GetHandle());
    if (!vertex || !fragment || !vertex->IsCompiled() || !fragment->IsCompiled())
        return false;
    // Runs only after the checks above, so an uncompiled shader leaves the pass's constants alone.
    // If the link itself then fails, the pass stays without constants and samplers until a later
    // Link succeeds.
    DeletePassConstants();
    const bool windowLinked = m_windowProgram.Link(vertex, fragment);
    bool pbufferLinked = windowLinked;
    if (!LuGLContextsShareObjects(m_windowProgram.context, m_pbufferProgram.context))
        pbufferLinked = m_pbufferProgram.Link(vertex, fragment);
    m_linked = windowLinked && pbufferLinked;
    LuGLInfoLog log(m_windowProgram.context, m_windowProgram.handle);
    if (output) {
        LuPreviewGLOutput(windowLinked ? u"OpenGL Preview Window: Linking program ... success\n"
                                       : u"OpenGL Preview Window: Linking program .. failure\n");
        log.Print(nullptr, nullptr);
    }
    if (m_linked) {
        // The window program's uniforms alone define the constants; a separate pbuffer program
        // finds them by name in its own uniform list, where the locations can differ.
        m_windowProgram.SyncPassConstants(m_pass);
        // Only ever set to true, so the caller starts it at false; a failed link leaves it alone.
        if (usesSoftware && log.GetText().find("software") != std::string::npos)
            *usesSoftware = true;
    } else {
        m_windowProgram.Release();
        m_pbufferProgram.Release();
    }
    return m_linked;
}

void LuPreviewGLProgramResource::RefreshConstants()
{
    if (!m_pass)
        return;
    DeletePassConstants();
    if (m_linked)
        m_windowProgram.SyncPassConstants(m_pass);
}

bool LuPreviewGLProgramResource::Use()
{
    // The current context decides which program is selected, so the caller makes the right one
    // current first.
    LuPreviewGLContext *context = LuPreviewGLGetCurrentContext();
    if (!context)
        return false;
    if (m_linked && m_pass)
        ProgramFor(context).Apply(m_pass);
    else
        context->GL().glUseProgramObjectARB(0);
    return LUCheckAndClearGLError();
}

void LuPreviewGLProgramResource::ValidateUniforms(std::u16string &text, LuPreviewGLManager *manager)
{
    m_windowProgram.ValidateUniforms(text, m_pass, manager);
}
