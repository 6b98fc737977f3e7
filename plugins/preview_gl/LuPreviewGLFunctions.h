// The OpenGL entry points the viewer calls, as one table per context. Nothing of the viewer
// links the GL library: every function is looked up through the get-proc-address that the host
// of the context hands over (Qt's context in the program, EGL in the tests), and whether an
// extension's functions may be called is decided by the extension string, never by a lookup
// that came back non-null (some loaders return an address for any name).
//
// The lists are X-macros. OpenGL 1.1 functions take their types from the declarations of
// GL/gl.h; every later or extension function names the function-pointer type the GL headers
// define for it.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

// The fixed-function and OpenGL 1.x functions of every compatibility context.
#define LU_GL_CORE_FUNCTIONS(X)                                                                    \
    X(glGetError)                                                                                  \
    X(glGetString)                                                                                 \
    X(glGetIntegerv)                                                                               \
    X(glGetFloatv)                                                                                 \
    X(glGetBooleanv)                                                                               \
    X(glIsEnabled)                                                                                 \
    X(glEnable)                                                                                    \
    X(glDisable)                                                                                   \
    X(glViewport)                                                                                  \
    X(glScissor)                                                                                   \
    X(glClear)                                                                                     \
    X(glClearColor)                                                                                \
    X(glClearDepth)                                                                                \
    X(glClearStencil)                                                                              \
    X(glColorMask)                                                                                 \
    X(glDepthMask)                                                                                 \
    X(glStencilMask)                                                                               \
    X(glColor4fv)                                                                                  \
    X(glColor3f)                                                                                   \
    X(glShadeModel)                                                                                \
    X(glFrontFace)                                                                                 \
    X(glCullFace)                                                                                  \
    X(glEdgeFlag)                                                                                  \
    X(glDepthRange)                                                                                \
    X(glFogfv)                                                                                     \
    X(glFogf)                                                                                      \
    X(glFogi)                                                                                      \
    X(glPointSize)                                                                                 \
    X(glLineWidth)                                                                                 \
    X(glPolygonMode)                                                                               \
    X(glPolygonOffset)                                                                             \
    X(glAlphaFunc)                                                                                 \
    X(glDepthFunc)                                                                                 \
    X(glStencilFunc)                                                                               \
    X(glStencilOp)                                                                                 \
    X(glMatrixMode)                                                                                \
    X(glLoadMatrixf)                                                                               \
    X(glLoadIdentity)                                                                              \
    X(glPushMatrix)                                                                                \
    X(glPopMatrix)                                                                                 \
    X(glScalef)                                                                                    \
    X(glOrtho)                                                                                     \
    X(glBegin)                                                                                     \
    X(glEnd)                                                                                       \
    X(glVertex3f)                                                                                  \
    X(glVertex3fv)                                                                                 \
    X(glVertex4fv)                                                                                 \
    X(glTexCoord4fv)                                                                               \
    X(glRasterPos2i)                                                                               \
    X(glRasterPos3f)                                                                               \
    X(glListBase)                                                                                  \
    X(glCallLists)                                                                                 \
    X(glGenLists)                                                                                  \
    X(glNewList)                                                                                   \
    X(glEndList)                                                                                   \
    X(glDeleteLists)                                                                               \
    X(glIsList)                                                                                    \
    X(glBitmap)                                                                                    \
    X(glPixelStorei)                                                                               \
    X(glPushAttrib)                                                                                \
    X(glPopAttrib)                                                                                 \
    X(glPushClientAttrib)                                                                          \
    X(glPopClientAttrib)                                                                           \
    X(glGenTextures)                                                                               \
    X(glDeleteTextures)                                                                            \
    X(glBindTexture)                                                                               \
    X(glTexParameteri)                                                                             \
    X(glTexParameterf)                                                                             \
    X(glTexParameterfv)                                                                            \
    X(glGetTexParameteriv)                                                                         \
    X(glGetTexLevelParameteriv)                                                                    \
    X(glTexImage2D)                                                                                \
    X(glCopyTexSubImage2D)                                                                         \
    X(glGetTexImage)                                                                               \
    X(glTexEnvi)                                                                                   \
    X(glVertexPointer)                                                                             \
    X(glColorPointer)                                                                              \
    X(glNormalPointer)                                                                             \
    X(glTexCoordPointer)                                                                           \
    X(glEnableClientState)                                                                         \
    X(glDisableClientState)                                                                        \
    X(glDrawElements)                                                                              \
    X(glReadPixels)                                                                                \
    X(glReadBuffer)                                                                                \
    X(glDrawBuffer)                                                                                \
    X(glFlush)                                                                                     \
    X(glFinish)

// GL_ARB_shader_objects, GL_ARB_vertex_shader (with the vertex-attribute functions that come
// with it), multitexture and OpenGL 1.2: loaded whenever the shading-language extensions are
// present.
#define LU_GL_SHADER_FUNCTIONS(X)                                                                  \
    X(glAttachObjectARB, PFNGLATTACHOBJECTARBPROC)                                                 \
    X(glBindAttribLocationARB, PFNGLBINDATTRIBLOCATIONARBPROC)                                     \
    X(glClientActiveTextureARB, PFNGLCLIENTACTIVETEXTUREARBPROC)                                   \
    X(glCompileShaderARB, PFNGLCOMPILESHADERARBPROC)                                               \
    X(glCreateProgramObjectARB, PFNGLCREATEPROGRAMOBJECTARBPROC)                                   \
    X(glCreateShaderObjectARB, PFNGLCREATESHADEROBJECTARBPROC)                                     \
    X(glDeleteObjectARB, PFNGLDELETEOBJECTARBPROC)                                                 \
    X(glDetachObjectARB, PFNGLDETACHOBJECTARBPROC)                                                 \
    X(glDisableVertexAttribArrayARB, PFNGLDISABLEVERTEXATTRIBARRAYARBPROC)                         \
    X(glEnableVertexAttribArrayARB, PFNGLENABLEVERTEXATTRIBARRAYARBPROC)                           \
    X(glGetActiveAttribARB, PFNGLGETACTIVEATTRIBARBPROC)                                           \
    X(glGetActiveUniformARB, PFNGLGETACTIVEUNIFORMARBPROC)                                         \
    X(glGetAttribLocationARB, PFNGLGETATTRIBLOCATIONARBPROC)                                       \
    X(glGetAttachedObjectsARB, PFNGLGETATTACHEDOBJECTSARBPROC)                                     \
    X(glGetHandleARB, PFNGLGETHANDLEARBPROC)                                                       \
    X(glGetInfoLogARB, PFNGLGETINFOLOGARBPROC)                                                     \
    X(glGetObjectParameterivARB, PFNGLGETOBJECTPARAMETERIVARBPROC)                                 \
    X(glGetObjectParameterfvARB, PFNGLGETOBJECTPARAMETERFVARBPROC)                                 \
    X(glGetShaderSourceARB, PFNGLGETSHADERSOURCEARBPROC)                                           \
    X(glGetUniformivARB, PFNGLGETUNIFORMIVARBPROC)                                                 \
    X(glGetUniformfvARB, PFNGLGETUNIFORMFVARBPROC)                                                 \
    X(glGetUniformLocationARB, PFNGLGETUNIFORMLOCATIONARBPROC)                                     \
    X(glGetVertexAttribivARB, PFNGLGETVERTEXATTRIBIVARBPROC)                                       \
    X(glGetVertexAttribfvARB, PFNGLGETVERTEXATTRIBFVARBPROC)                                       \
    X(glGetVertexAttribdvARB, PFNGLGETVERTEXATTRIBDVARBPROC)                                       \
    X(glGetVertexAttribPointervARB, PFNGLGETVERTEXATTRIBPOINTERVARBPROC)                           \
    X(glLinkProgramARB, PFNGLLINKPROGRAMARBPROC)                                                   \
    X(glShaderSourceARB, PFNGLSHADERSOURCEARBPROC)                                                 \
    X(glUniform1iARB, PFNGLUNIFORM1IARBPROC)                                                       \
    X(glUniform2iARB, PFNGLUNIFORM2IARBPROC)                                                       \
    X(glUniform3iARB, PFNGLUNIFORM3IARBPROC)                                                       \
    X(glUniform4iARB, PFNGLUNIFORM4IARBPROC)                                                       \
    X(glUniform2ivARB, PFNGLUNIFORM2IVARBPROC)                                                     \
    X(glUniform3ivARB, PFNGLUNIFORM3IVARBPROC)                                                     \
    X(glUniform4ivARB, PFNGLUNIFORM4IVARBPROC)                                                     \
    X(glUniform1fARB, PFNGLUNIFORM1FARBPROC)                                                       \
    X(glUniform2fARB, PFNGLUNIFORM2FARBPROC)                                                       \
    X(glUniform3fARB, PFNGLUNIFORM3FARBPROC)                                                       \
    X(glUniform4fARB, PFNGLUNIFORM4FARBPROC)                                                       \
    X(glUniform2fvARB, PFNGLUNIFORM2FVARBPROC)                                                     \
    X(glUniform3fvARB, PFNGLUNIFORM3FVARBPROC)                                                     \
    X(glUniform4fvARB, PFNGLUNIFORM4FVARBPROC)                                                     \
    X(glUniformMatrix2fvARB, PFNGLUNIFORMMATRIX2FVARBPROC)                                         \
    X(glUniformMatrix3fvARB, PFNGLUNIFORMMATRIX3FVARBPROC)                                         \
    X(glUniformMatrix4fvARB, PFNGLUNIFORMMATRIX4FVARBPROC)                                         \
    X(glUseProgramObjectARB, PFNGLUSEPROGRAMOBJECTARBPROC)                                         \
    X(glValidateProgramARB, PFNGLVALIDATEPROGRAMARBPROC)                                           \
    X(glVertexAttrib1fARB, PFNGLVERTEXATTRIB1FARBPROC)                                             \
    X(glVertexAttrib2fARB, PFNGLVERTEXATTRIB2FARBPROC)                                             \
    X(glVertexAttrib3fARB, PFNGLVERTEXATTRIB3FARBPROC)                                             \
    X(glVertexAttrib4fARB, PFNGLVERTEXATTRIB4FARBPROC)                                             \
    X(glVertexAttrib1sARB, PFNGLVERTEXATTRIB1SARBPROC)                                             \
    X(glVertexAttrib2sARB, PFNGLVERTEXATTRIB2SARBPROC)                                             \
    X(glVertexAttrib3sARB, PFNGLVERTEXATTRIB3SARBPROC)                                             \
    X(glVertexAttrib4sARB, PFNGLVERTEXATTRIB4SARBPROC)                                             \
    X(glVertexAttrib1dARB, PFNGLVERTEXATTRIB1DARBPROC)                                             \
    X(glVertexAttrib2dARB, PFNGLVERTEXATTRIB2DARBPROC)                                             \
    X(glVertexAttrib3dARB, PFNGLVERTEXATTRIB3DARBPROC)                                             \
    X(glVertexAttrib4dARB, PFNGLVERTEXATTRIB4DARBPROC)                                             \
    X(glVertexAttribPointerARB, PFNGLVERTEXATTRIBPOINTERARBPROC)                                   \
    X(glActiveTexture, PFNGLACTIVETEXTUREPROC)                                                     \
    X(glTexImage3D, PFNGLTEXIMAGE3DPROC)

// Each loaded only when its extension is listed.
#define LU_GL_SECONDARY_COLOR_FUNCTIONS(X) X(glSecondaryColor3fvEXT, PFNGLSECONDARYCOLOR3FVEXTPROC)
// A list of one entry keeps the X(name, type) shape of the longer lists, so the macro that
// declares the members expands it unchanged. Each blending extension has its own list because a
// driver may offer one without another; joining two lists would tie the functions of both to a
// single extension check. The function sets the constant colour that blend factors such as
// GL_CONSTANT_COLOR refer to, so a context without this group cannot give those factors a colour
// other than the initial (0, 0, 0, 0).
#define LU_GL_BLEND_COLOR_FUNCTIONS(X) X(glBlendColorEXT, PFNGLBLENDCOLOREXTPROC)
// Takes four factors, a source and destination pair for the colour and another for the alpha.
// Passing the same pair twice gives what glBlendFunc would do: (GL_SRC_ALPHA,
// GL_ONE_MINUS_SRC_ALPHA) given for both blends all four channels alike. The core list above has
// no glBlendFunc, so blend factors set through this table go through this entry and depend on this
// group being loaded; without it the context keeps its factors, initially GL_ONE and GL_ZERO.
#define LU_GL_BLEND_FUNC_SEPARATE_FUNCTIONS(X)                                                     \
    X(glBlendFuncSeparateEXT, PFNGLBLENDFUNCSEPARATEEXTPROC)
// Chooses how the source and destination colours are combined, where GL otherwise adds them after
// weighting. With GL_MIN_EXT or GL_MAX_EXT the blend factors play no part: a source of 0.3 over a
// destination of 0.8 gives 0.3 for the minimum and 0.8 for the maximum, whatever the factors are.
// The setting is context state, so it stays in force for later draws until it is set back to
// GL_FUNC_ADD_EXT.
#define LU_GL_BLEND_MINMAX_FUNCTIONS(X) X(glBlendEquationEXT, PFNGLBLENDEQUATIONEXTPROC)
// Holds only creating, binding, filling and deleting, with neither mapping nor partial updates, so
// changing a buffer through this table means passing its data to glBufferDataARB again. While a
// buffer is bound to GL_ARRAY_BUFFER_ARB, the pointer argument of glVertexPointer and its
// relatives is a byte offset into that buffer; with 0 bound it is a client address. Code that
// mixes both must bind 0 before it hands over client memory, or GL reads the address as an offset.
// Contexts without this group can still draw from client arrays with the core list.
#define LU_GL_VERTEX_BUFFER_FUNCTIONS(X)                                                           \
    X(glDeleteBuffersARB, PFNGLDELETEBUFFERSARBPROC)                                               \
    X(glGenBuffersARB, PFNGLGENBUFFERSARBPROC)                                                     \
    X(glBindBufferARB, PFNGLBINDBUFFERARBPROC)                                                     \
    X(glBufferDataARB, PFNGLBUFFERDATAARBPROC)

// The framebuffer objects that stand in for the off-screen pbuffer: GL_ARB_framebuffer_object
// (these names) or GL_EXT_framebuffer_object (the same functions with the suffix "EXT").
#define LU_GL_FRAMEBUFFER_FUNCTIONS(X)                                                             \
    X(glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                                                 \
    X(glDeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)                                           \
    X(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                                                 \
    X(glFramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC)                                 \
    X(glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)                                   \
    X(glGenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)                                               \
    X(glDeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)                                         \
    X(glBindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)                                               \
    X(glRenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC)

#define LU_GL_DECLARE_ENTRY_POINT(name) decltype(&::name) name = nullptr;
// Needs the type spelled out because GL/glext.h declares prototypes only on request, through
// GL_GLEXT_PROTOTYPES, while its function-pointer types are there regardless; decltype would have
// nothing to look at. X(glTexImage3D, PFNGLTEXIMAGE3DPROC) becomes a member glTexImage3D of that
// type. Nothing checks that name and type belong together: a type copied from the neighbouring
// entry compiles, and the call then passes its arguments in the wrong form. The semicolon sits in
// the macro, which is why the entries of the lists have no separators.
#define LU_GL_DECLARE_EXTENSION_POINT(name, type) type name = nullptr;

// One context's entry points. A member is null until its group was loaded; members of an
// optional group stay null when the extension is missing and must not be called then.
struct LuGLEntryPoints
{
    // The lists expand to one pointer member per entry, so a new function is added by one line in
    // a list and never here. The core list goes with the one-argument macro and the others with
    // the two-argument one; swapping them does not compile. Calls read like plain GL with the
    // table in front, as in gl->glViewport(0, 0, w, h). The framebuffer members carry the names
    // without a suffix in either case, so their callers need not know which of the two extensions
    // supplied them. When editing a list, keep the backslash on every line but its last and put no
    // // comment inside: the lines are joined before comments are removed, so it would swallow the
    // entries after it.
    LU_GL_CORE_FUNCTIONS(LU_GL_DECLARE_ENTRY_POINT)
    LU_GL_SHADER_FUNCTIONS(LU_GL_DECLARE_EXTENSION_POINT)
    LU_GL_SECONDARY_COLOR_FUNCTIONS(LU_GL_DECLARE_EXTENSION_POINT)
    LU_GL_BLEND_COLOR_FUNCTIONS(LU_GL_DECLARE_EXTENSION_POINT)
    LU_GL_BLEND_FUNC_SEPARATE_FUNCTIONS(LU_GL_DECLARE_EXTENSION_POINT)
    LU_GL_BLEND_MINMAX_FUNCTIONS(LU_GL_DECLARE_EXTENSION_POINT)
    LU_GL_VERTEX_BUFFER_FUNCTIONS(LU_GL_DECLARE_EXTENSION_POINT)
    LU_GL_FRAMEBUFFER_FUNCTIONS(LU_GL_DECLARE_EXTENSION_POINT)
};
