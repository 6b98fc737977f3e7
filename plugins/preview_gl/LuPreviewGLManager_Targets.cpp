// Where a pass draws: the window's buffers, or a renderable texture through the off-screen
// pbuffer; and the screen quad that fills a viewport with a texture.
#include "LuEffect.h"
#include "LuGLPass.h"
#include "LuModelData.h"
#include "LuPreviewGLExt.h"
#include "LuPreviewGLHandles.h"
#include "LuPreviewGLLog.h"
#include "LuPreviewGLManager.h"
#include "LuPreviewGLModel.h"
#include "LuPreviewGLTexture.h"
#include "LuPreviewGLWindow.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuStreamMap.h"
#include "LuViewerCamera.h"
#include "LuViewerUsage.h"

namespace {

// Clears what the target asks for; the stencil buffer is always cleared.
void ClearTarget(const LuGLEntryPoints &gl, LuRenderTarget *target, bool clearColor)
{
    GLbitfield buffers = GL_STENCIL_BUFFER_BIT;
    if (clearColor)
        buffers |= GL_COLOR_BUFFER_BIT;
    if (target->IsDepthClearEnabled()) {
        gl.glClearDepth(target->GetDepthClearValue());
        buffers |= GL_DEPTH_BUFFER_BIT;
    }
    gl.glDepthMask(GL_TRUE);
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glStencilMask(0xFFFFFFFFu);
    gl.glClear(buffers);
}

void SetClearColor(const LuGLEntryPoints &gl, uint32_t color)
{
    // Red in the lowest byte, alpha in the highest.
    gl.glClearColor(static_cast<float>(color & 0xFF) / 255.0f,
                    static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                    static_cast<float>((color >> 16) & 0xFF) / 255.0f,
                    static_cast<float>((color >> 24) & 0xFF) / 255.0f);
}

// The screen quad: four corners (x, y, z, w) and their texture coordinates (s, t, r, q),
// drawn as one triangle strip.
const float kScreenQuad[32] = {-1, -1, 0, 1, 1, -1, 0, 1, -1, 1, 0, 1, 1, 1, 0, 1,
                               0,  0,  0, 1, 1, 0,  0, 1, 0,  1, 0, 1, 1, 1, 0, 1};

} // namespace

bool LuPreviewGLManager::SetupPassRenderTarget(LuPass *pass, bool allowTextureTarget)
{
    LuRenderTarget *target = pass ? pass->GetRenderTarget(0) : nullptr;
    if (!target)
        return true;
    const LuGLEntryPoints *gl = LuGLCurrent();
    if (!gl)
        return false;
    if (target->IsRenderToScreen() || !allowTextureTarget) {
        const bool clearColor = target->IsColorClearEnabled();
        if (clearColor)
            SetClearColor(*gl, target->GetClearColor());
        ClearTarget(*gl, target, clearColor);
        return true;
    }
    LuRenderableTexture *texture = target->GetRenderableTexture();
    LuPreviewGLContext *pbuffer = m_window ? m_window->GetPBufferContext() : nullptr;
    if (!texture || !pbuffer || !pbuffer->MakeCurrent())
        return false;
    const LuGLEntryPoints &pgl = pbuffer->GL();
    LUCheckAndClearGLError();
    // The pbuffer draws with the window's GL context: the window's state is kept aside, and the
    // pass starts from the default states as a context of its own would.
    pgl.glPushAttrib(GL_ALL_ATTRIB_BITS);
    m_targetStatePushed = true;
    ApplyDefaultRenderingStates(nullptr);
    LuPreviewGLRenderableTextureResource *resource = LuGLRenderableOfHandle(texture->GetHandle());
    if (!resource)
        return false;
    if (resource->DiffersFrom(texture)) {
        resource->TakeValuesOf(texture);
        resource->CreateSurface();
    }
    if (!resource->IsValid()) {
        LU_GL_LOG(u"LuPreviewGLManager",
                  u"FAILED to generate a valid renderable surface resource for renderable "
                  u"texture object (%s)\n",
                  texture->GetName().GetBuffer());
        return false;
    }
    if (target->IsColorClearEnabled()) {
        pgl.glViewport(0, 0, resource->GetRequestedWidth(), resource->GetRequestedHeight());
        pgl.glScissor(0, 0, resource->GetRequestedWidth(), resource->GetRequestedHeight());
        SetClearColor(pgl, target->GetClearColor());
        ClearTarget(pgl, target, true);
    } else {
        // What earlier passes left in the texture is drawn back first, texel for texel over the
        // whole texture, so that the copy after the pass gives the same image again (drawn into
        // the requested area only, a size that is not a power of two would shrink it every
        // frame).
        pgl.glViewport(0, 0, resource->GetWidth(), resource->GetHeight());
        pgl.glScissor(0, 0, resource->GetWidth(), resource->GetHeight());
        DrawTextureQuad(resource, false);
        pgl.glViewport(0, 0, resource->GetRequestedWidth(), resource->GetRequestedHeight());
        pgl.glScissor(0, 0, resource->GetRequestedWidth(), resource->GetRequestedHeight());
        ClearTarget(pgl, target, false);
    }
    LUCheckAndClearGLError();
    return true;
}

void LuPreviewGLManager::FinishPassTarget(LuPass *pass)
{
    LuPreviewGLContext *current = LuPreviewGLGetCurrentContext();
    if (!current || !current->IsPBuffer())
        return;
    LuRenderTarget *target = pass ? pass->GetRenderTarget(0) : nullptr;
    LuRenderableTexture *texture = target ? target->GetRenderableTexture() : nullptr;
    LuPreviewGLRenderableTextureResource *resource =
        texture ? LuGLRenderableOfHandle(texture->GetHandle()) : nullptr;
    if (resource)
        resource->CopyFromFramebuffer();
    RestoreWindowTarget();
}

void LuPreviewGLManager::RestoreWindowTarget()
{
    LuPreviewGLContext *current = LuPreviewGLGetCurrentContext();
    if (current && current->IsPBuffer() && m_window)
        m_window->MakeWindowContextCurrent();
    if (m_targetStatePushed) {
        m_targetStatePushed = false;
        if (const LuGLEntryPoints *gl = LuGLCurrent())
            gl->glPopAttrib();
    }
}

void LuPreviewGLManager::DrawTextureQuad(LuPreviewGLTextureBase *texture, bool linear)
{
    const LuGLEntryPoints *current = LuGLCurrent();
    if (!current || !texture)
        return;
    const LuGLEntryPoints &gl = *current;
    texture->Bind(0);
    gl.glPushAttrib(GL_ALL_ATTRIB_BITS);
    gl.glDepthRange(0.0, 1.0);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDisable(GL_STENCIL_TEST);
    gl.glDisable(GL_ALPHA_TEST);
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_CULL_FACE);
    gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glDisable(GL_TEXTURE_3D);
    gl.glDisable(GL_TEXTURE_CUBE_MAP);
    gl.glEnable(GL_TEXTURE_2D);
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glUseProgramObjectARB(0);
    gl.glBegin(GL_TRIANGLE_STRIP);
    for (int corner = 0; corner < 4; ++corner) {
        gl.glTexCoord4fv(kScreenQuad + 16 + corner * 4);
        gl.glVertex4fv(kScreenQuad + corner * 4);
    }
    gl.glEnd();
    gl.glDisable(GL_TEXTURE_2D);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
    gl.glPopAttrib();
    LUCheckAndClearGLError();
}

void LuPreviewGLManager::DrawPassModel(LuPass *pass)
{
    if (pass && pass->GetStreamMap() && pass->GetModelResource())
        static_cast<LuPreviewGLModelResource *>(pass->GetModelResource())->Draw();
}

bool LuPreviewGLManager::IsModelResourceUsed(LuPreviewGLModelResource *resource) const
{
    return resource &&
           LuViewerDrawsModel(m_effect, resource->GetStreamMap(), resource->GetModelData());
}

bool LuPreviewGLManager::IsShaderValueNode(LuNode *node)
{
    if (!node)
        return false;
    const std::u16string type = LuStdString(node->GetType());
    for (const char16_t *name :
         {u"LuColorVariable", u"LuFloatVariable", u"LuIntegerVariable", u"LuBooleanVariable",
          u"LuVectorVariable", u"LuMatrixVariable", u"LuStringVariable", u"LuSampler"})
        if (type == name)
            return true;
    return false;
}
