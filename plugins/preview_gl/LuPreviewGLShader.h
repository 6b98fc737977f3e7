// GLSL shader and program objects. Every shader node of the effect gets one shader resource
// (its handle), every GLSL pass one program resource (its handle). A resource keeps one GL
// object per viewer context; the pbuffer context draws in the window's GL context, so where the
// two share their objects the pbuffer's side uses the window's object instead of compiling and
// linking everything twice.
#pragma once

#include "LuPreviewGLExt.h"

#include <string>

class LuGLPass;
class LuNode;
class LuPass;
class LuPreviewGLManager;
class LuShader;
class LuTextureObject;
class LuTextureVariable;

// The attribute slots every program reserves for the model's tangents and binormals.
const GLuint LU_GL_TANGENT_ATTRIBUTE = 4;
const GLuint LU_GL_BINORMAL_ATTRIBUTE = 3;

// Whether the two contexts draw with one GL context (their objects are the same).
bool LuGLContextsShareObjects(const LuPreviewGLContext *a, const LuPreviewGLContext *b);

class LuPreviewGLShaderObject
{
public:
    LuPreviewGLContext *context = nullptr;
    GLhandleARB handle = 0;

    // Creates and compiles the object in its context; the result is the compile status. The
    // object stays until Release, whatever the result.
    bool Compile(GLenum type, const char *source);
    // After a compile: the log in the output window (a failed compile's lines with the
    // "\tCOMPILE ERROR: " prefix and the shader's full name).
    void ShowLog(bool success, const char16_t *fullName) const;
    void Release();
};

class LuPreviewGLShaderResource
{
public:
    // Takes the two contexts (no GL objects yet) and becomes the shader's handle.
    LuPreviewGLShaderResource(LuShader *shader, LuPreviewGLContext *windowContext,
                              LuPreviewGLContext *pbufferContext);
    virtual ~LuPreviewGLShaderResource();
    LuPreviewGLShaderResource(const LuPreviewGLShaderResource &) = delete;
    LuPreviewGLShaderResource &operator=(const LuPreviewGLShaderResource &) = delete;

    // Compiles the shader's code in both contexts; with output, one success or failure line and
    // the compiler's log go to the output window. Broadcasts LU_MSG_COMPILE_END with the shader.
    virtual bool Compile(bool output);
    virtual void Release();
    virtual std::u16string GetTypeName() const = 0;
    virtual GLenum GetGLShaderType() const = 0;

    bool IsCompiled() const { return m_compiled; }
    LuShader *GetShader() const { return m_shader; }
    // The object compiled for the context (the window's where the two share objects).
    const LuPreviewGLShaderObject *GetObjectFor(const LuPreviewGLContext *context) const;

protected:
    LuShader *m_shader;
    bool m_compiled = false;
    LuPreviewGLShaderObject m_windowObject;
    LuPreviewGLShaderObject m_pbufferObject;
};

class LuPreviewGLVertexResource : public LuPreviewGLShaderResource
{
public:
    using LuPreviewGLShaderResource::LuPreviewGLShaderResource;
    std::u16string GetTypeName() const override { return u"vertex"; }
    GLenum GetGLShaderType() const override { return GL_VERTEX_SHADER_ARB; }
};

class LuPreviewGLFragmentResource : public LuPreviewGLShaderResource
{
public:
    using LuPreviewGLShaderResource::LuPreviewGLShaderResource;
    std::u16string GetTypeName() const override { return u"fragment"; }
    GLenum GetGLShaderType() const override { return GL_FRAGMENT_SHADER_ARB; }
};

class LuPreviewGLProgramObject
{
public:
    LuPreviewGLContext *context = nullptr;
    GLhandleARB handle = 0;
    LuGLUniformList uniforms;
    int tangentLocation = -1;
    int binormalLocation = -1;

    // Links the two resources' objects of this context.
    bool Link(const LuPreviewGLShaderResource *vertex, const LuPreviewGLShaderResource *fragment);
    void Release();

    // Re-creates the pass's shader constants and samplers from the active uniforms.
    bool SyncPassConstants(LuGLPass *pass);
    // Makes the program current, uploads the constants and binds the samplers.
    void Apply(LuGLPass *pass);
    bool SetUniforms(LuGLPass *pass);
    bool BindSamplers(LuGLPass *pass);
    // Appends one line per uniform without a usable node behind it.
    void ValidateUniforms(std::u16string &text, LuGLPass *pass, LuPreviewGLManager *manager);
    LuTextureVariable *ValidateTextureObject(std::u16string &text, LuGLPass *pass,
                                             LuTextureObject *object, LuPreviewGLManager *manager);

    // Whether a uniform is one of the pass's samplers (by its type, or an int named after a
    // texture object of the pass).
    static bool IsSamplerUniform(const LuGLUniformInfo &uniform, LuGLPass *pass);
};

class LuPreviewGLProgramResource
{
public:
    // pass: the GLSL pass (null when it is not one).
    LuPreviewGLProgramResource(LuPass *pass, LuPreviewGLContext *windowContext,
                               LuPreviewGLContext *pbufferContext);
    ~LuPreviewGLProgramResource();
    LuPreviewGLProgramResource(const LuPreviewGLProgramResource &) = delete;
    LuPreviewGLProgramResource &operator=(const LuPreviewGLProgramResource &) = delete;

    // Links the pass's active shaders (both must be compiled); the pass's constants and
    // samplers are made again from the program's uniforms. *usesSoftware becomes true when
    // the link log says the driver runs the program in software.
    bool Link(bool output, bool *usesSoftware);
    void Release();
    // After a rename inside the pass: the constants and samplers are made again by name.
    void RefreshConstants();
    // Selects the program of the current context and sets its uniforms and samplers; without
    // a linked program, switches programs off. The result is the error drain's.
    bool Use();
    void ValidateUniforms(std::u16string &text, LuPreviewGLManager *manager);

    bool IsLinked() const { return m_linked; }
    LuGLPass *GetPass() const { return m_pass; }
    LuPreviewGLProgramObject &GetWindowProgram() { return m_windowProgram; }

private:
    LuPreviewGLProgramObject &ProgramFor(const LuPreviewGLContext *context);
    void DeletePassConstants();

    LuGLPass *m_pass;
    bool m_linked = false;
    LuPreviewGLProgramObject m_windowProgram;
    LuPreviewGLProgramObject m_pbufferProgram;
};
