// One frame of the current effect: the passes with their targets, states, programs and models,
// the default states every frame starts from, the reloading of changed files, the copy of a
// renderable texture into its node, and the validation that says what cannot be drawn.
#include "ILuApplication.h"
#include "Lu2DTexture.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuFormat.h"
#include "LuGLPass.h"
#include "LuGfxCopy.h"
#include "LuMeshModelContainer.h"
#include "LuModelData.h"
#include "LuPath.h"
#include "LuPreviewGLExt.h"
#include "LuPreviewGLHandles.h"
#include "LuPreviewGLLog.h"
#include "LuPreviewGLManager.h"
#include "LuPreviewGLModel.h"
#include "LuPreviewGLRenderState.h"
#include "LuPreviewGLShader.h"
#include "LuPreviewGLTexture.h"
#include "LuPreviewGLWindow.h"
#include "LuRenderStateBlock.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuShader.h"
#include "LuState.h"
#include "LuStreamMap.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuTextureVariable.h"
#include "LuUtilWaitCursor.h"
#include "LuViewerCamera.h"

#include <algorithm>
#include <cstring>

namespace {

// Whatever a pass did, the passes after it draw into the window again with the window's state:
// a pass that rendered into the pbuffer and then failed would otherwise leave the rest of the
// frame in the off-screen buffer and its attribute stack one level deeper.
class WindowTargetGuard
{
public:
    explicit WindowTargetGuard(LuPreviewGLManager *manager)
        : m_manager(manager)
    {}
    // Runs on each way out of the scope, also when RenderPass returns false after it has already
    // switched the target.
    ~WindowTargetGuard() { m_manager->RestoreWindowTarget(); }
    // A copy would restore the window target a second time.
    WindowTargetGuard(const WindowTargetGuard &) = delete;
    WindowTargetGuard &operator=(const WindowTargetGuard &) = delete;

private:
    LuPreviewGLManager *m_manager;
};

// Looks at target 0 only; a pass without one counts as drawing to the window.
bool RendersToTexture(LuPass *pass)
{
    LuRenderTarget *target = pass->GetRenderTarget(0);
    return target && !target->IsRenderToScreen();
}

// Carries a float unchanged through a state's 32-bit integer value: 1000.0f becomes 0x447A0000.
// Copying the bytes avoids the undefined behaviour of a pointer cast.
uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

} // namespace

// Draws one frame into the current context without presenting it; AfterSwap does the closing work
// for a software-rendered frame. There are three outcomes: an empty clear without an effect, an
// early return when no drawing is pending, or the full sequence of clear, passes and overlays.
void LuPreviewGLManager::Render()
{
    // A new frame: the rate and the effect time may be brought up to date once again.
    ++m_frameNumber;
    const LuGLEntryPoints *current = LuGLCurrent();
    if (!current)
        return;
    const LuGLEntryPoints &gl = *current;
    gl.glViewport(0, 0, m_viewportWidth, m_viewportHeight);
    // glClear is limited by the scissor box when that test is on, so the box has to cover the
    // whole viewport before the clears below.
    gl.glScissor(0, 0, m_viewportWidth, m_viewportHeight);
    // Every frame starts from the viewer's clear colour, also for an effect without passes
    // (whatever an earlier frame or render state left set is not shown).
    gl.glClearColor(m_clearColor[0], m_clearColor[1], m_clearColor[2], m_clearColor[3]);
    if (!m_effect) {
        // An empty frame in the clear colour.
        gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const bool hasPasses = m_effect->GetNumPasses() > 0;
    if (hasPasses) {
        LuPass *first = *m_effect->BeginPasses();
        ComputeViewMatrix(first);
        ComputeProjection(first);
        // Software mode between two requests: the passes are too slow to follow the mouse, so a
        // drag shows just the triad and the box, and otherwise nothing is redrawn.
        if (!m_renderPending) {
            if (m_dragMode != 0)
                DrawOverlaysOnly();
            return;
        }
    }
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glDepthMask(GL_TRUE);
    gl.glStencilMask(0xFFFFFFFFu);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (hasPasses) {
        UpdateFrameVariables();
        if (m_renderPending && m_softwareRendering) {
            // Held in a member because the wait lasts beyond this function, until AfterSwap resets
            // it.
            m_waitCursor.reset(new LuUtilWaitCursor);
            LuPreviewGLOutput(u"OpenGL Preview window: Drawing current effect using software "
                              u"rasterizer...   ");
        }
        // Saves the state so that whatever the passes set does not leak into the next frame. The
        // pops at the end depend on the same hasPasses, and no return may be added in between, or
        // the attribute stacks would grow with each frame.
        gl.glPushAttrib(0xFFFFF);
        gl.glPushClientAttrib(0xFFFFF);
        // Mode 1 shows the grid of passes, mode 2 the normal picture with the render targets on
        // top, and other values the normal picture alone.
        if (m_viewMode == 1) {
            RenderPassArray();
        } else {
            RenderPasses();
            if (m_viewMode == 2)
                RenderTargetThumbnails();
        }
    }
    if (m_triadShown || m_statisticsShown || m_hasErrors || m_boundingBoxShown) {
        BeginOverlay();
        if (m_triadShown)
            DrawTriad();
        // The start position is set once per frame, before the two texts that share it.
        m_textX = 5;
        m_textY = 15;
        if (m_statisticsShown)
            DrawStatistics();
        if (m_hasErrors)
            DrawStatusText();
        // Comes last because it switches the depth test on for the rest of the overlay.
        if (m_boundingBoxShown)
            DrawBoundingBox();
        EndOverlay();
    }
    if (hasPasses) {
        gl.glPopAttrib();
        gl.glPopClientAttrib();
    }
}

// Layers the states from general to specific: the captured defaults, then those of the default
// OpenGL effect, then the effect's own passes. Later layers override earlier ones, so the order
// must stay.
void LuPreviewGLManager::RenderPasses()
{
    if (!m_effect)
        return;
    ApplyDefaultRenderingStates(nullptr);
    ApplyDefaultSamplerStates(nullptr);
    LuEffect *defaultEffect = GetDefaultOpenGLEffect();
    // When the default effect is itself on show, DrawEffectPasses sets its states anyway.
    if (defaultEffect && defaultEffect != m_effect)
        ApplyEffectStates(defaultEffect);
    DrawEffectPasses(m_effect);
}

void LuPreviewGLManager::DrawEffectPasses(LuEffect *effect)
{
    LuPreviewGLContext *context = LuPreviewGLGetCurrentContext();
    if (!context)
        return;
    const LuGLEntryPoints &gl = context->GL();
    // Unbinds the three texture kinds on each unit, so that a pass cannot sample a texture left
    // over from an earlier frame.
    for (int unit = 0; unit < context->GetMaxTextureImageUnits(); ++unit) {
        gl.glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        gl.glBindTexture(GL_TEXTURE_3D, 0);
        gl.glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    }
    gl.glActiveTexture(GL_TEXTURE0);
    for (LuPass *pass : LuViewerPasses(effect)) {
        if (!pass->IsEnabled())
            continue;
        {
            // The inner scope ends the guard before the states are applied again below; with a
            // wider scope they would go to the off-screen target.
            WindowTargetGuard guard(this);
            if (RenderPass(pass, true)) {
                DrawPassModel(pass);
                FinishPassTarget(pass);
            }
        }
        // Returning from an off-screen target drops the states that the pass set there. Later
        // passes inherit the states they do not set themselves, so these are applied once more to
        // the window, even if the pass could not be drawn.
        if (RendersToTexture(pass))
            ApplyPassRenderStates(pass);
    }
}

// Gives the lower left corner of a cell in OpenGL's bottom-up coordinates, with row 0 at the top.
// In a 640 x 480 viewport with cells of 210 x 156, index 4 steps through x = 213 and 423, wraps to
// 3 in row 1 because 633 + 210 passes the right edge, and ends at x = 213, y = 480 - 156 - 159 =
// 165.
void LuPreviewGLManager::PassCell(int index, int &x, int &y) const
{
    // The size is 0 when no pass is enabled; at least 1 keeps the steps moving.
    const int cellWidth = std::max(m_passViewportWidth, 1);
    const int cellHeight = std::max(m_passViewportHeight, 1);
    x = 3;
    int row = 0;
    for (int i = 0; i < index; ++i) {
        x += cellWidth;
        if (x + cellWidth > m_viewportWidth) {
            x = 3;
            ++row;
        }
    }
    y = m_viewportHeight - cellHeight - (row * cellHeight + 3);
}

void LuPreviewGLManager::DrawOverlayLabel(const std::u16string &text)
{
    BeginOverlay();
    m_textX = 5;
    // The text projection spans the full window size but is squeezed into the current cell, so the
    // offset grows with the grid: in a 3 x 3 grid, 45 units come to about 15 pixels below the
    // cell's top edge.
    m_textY = m_passGridSize * 15;
    DrawOverlayText(text);
    EndOverlay();
}

// Shows how the picture builds up, one cell per pass. A pass that renders to a texture shows that
// texture in its own cell. A window pass is drawn in its own cell and again in the cell of each
// later window pass, so each such cell holds the result up to its pass. With A to a texture and B
// and C to the window, cell 0 shows A's texture, cell 1 shows B, and cell 2 shows C over B.
void LuPreviewGLManager::RenderPassArray()
{
    LuPreviewGLContext *context = LuPreviewGLGetCurrentContext();
    if (!m_effect || !context)
        return;
    // A grid of one cell would only shrink the picture, so a single window pass gets the whole
    // window.
    if (m_effect->GetNumPasses() == 1 && (*m_effect->BeginPasses())->IsRenderingToBackBuffer()) {
        RenderPasses();
        return;
    }
    ApplyDefaultRenderingStates(nullptr);
    ApplyDefaultSamplerStates(nullptr);
    // Positions in this list are the cell numbers, so disabled passes leave no gaps, while the
    // labels still show the pass's index in the effect.
    std::vector<LuPass *> passes;
    for (LuPass *pass : LuViewerPasses(m_effect))
        if (!pass->IsDisabled())
            passes.push_back(pass);
    const int cellWidth = m_passViewportWidth, cellHeight = m_passViewportHeight;
    auto setCell = [this, cellWidth, cellHeight](int index) {
        int x = 0, y = 0;
        PassCell(index, x, y);
        if (const LuGLEntryPoints *gl = LuGLCurrent()) {
            gl->glViewport(x, y, cellWidth, cellHeight);
            gl->glScissor(x, y, cellWidth, cellHeight);
        }
    };
    char16_t label[512];
    for (size_t p = 0; p < passes.size(); ++p) {
        LuPass *pass = passes[p];
        if (RendersToTexture(pass)) {
            LuRenderTarget *target = pass->GetRenderTarget(0);
            LuRenderableTexture *texture = target->GetRenderableTexture();
            if (!texture)
                continue;
            {
                WindowTargetGuard guard(this);
                if (RenderPass(pass, true)) {
                    DrawPassModel(pass);
                    FinishPassTarget(pass);
                }
            }
            // Has to follow the guard's scope: the quad belongs in the window, and until the guard
            // ends the off-screen target may still be current.
            if (LuPreviewGLTextureBase *resource = LuGLTextureOfHandle(texture->GetHandle())) {
                setCell(static_cast<int>(p));
                DrawTextureQuad(resource, true);
                LuFormat(label, 512, u"Pass %d, %s\n", pass->GetPassIndex(),
                         target->GetName().GetBuffer());
                DrawOverlayLabel(label);
            }
            ApplyPassRenderStates(pass);
            continue;
        }
        for (size_t q = p; q < passes.size(); ++q) {
            if (RendersToTexture(passes[q]))
                continue;
            setCell(static_cast<int>(q));
            {
                WindowTargetGuard guard(this);
                if (RenderPass(pass, false)) {
                    DrawPassModel(pass);
                    FinishPassTarget(pass);
                }
            }
            // The pass is drawn in several cells but labelled just in its own, or the labels of
            // earlier passes would pile up in the later cells.
            if (q == p) {
                LuFormat(label, 512, u"Pass %d\n", pass->GetPassIndex());
                DrawOverlayLabel(label);
            }
        }
    }
    // The overlays that follow in Render need the full window again, not the last cell.
    if (const LuGLEntryPoints *gl = LuGLCurrent()) {
        gl->glViewport(0, 0, m_viewportWidth, m_viewportHeight);
        gl->glScissor(0, 0, m_viewportWidth, m_viewportHeight);
    }
}

// Collects the textures first and draws afterwards, so a null render target returns false before a
// thumbnail is drawn. The result is true even if no texture had a resource to show.
bool LuPreviewGLManager::RenderTargetThumbnails()
{
    if (!m_effect)
        return false;
    std::vector<LuRenderableTexture *> textures;
    for (LuPass *pass : LuViewerPasses(m_effect)) {
        if (pass->IsDisabled())
            continue;
        for (auto it = pass->BeginRenderTargets(); it != pass->EndRenderTargets(); ++it) {
            if (!*it) {
                LU_GL_LOG(u"LuPreviewGLManager", u"FAILED to retrieve render target from pass "
                                                 u"during pass preview.\n");
                return false;
            }
            LuRenderableTexture *texture = (*it)->GetRenderableTexture();
            // Passes often share a target; each texture gets a single thumbnail, in the order of
            // first use.
            if (texture && std::find(textures.begin(), textures.end(), texture) == textures.end())
                textures.push_back(texture);
        }
    }
    const LuGLEntryPoints *gl = LuGLCurrent();
    int cell = 0;
    for (LuRenderableTexture *texture : textures) {
        LuPreviewGLTextureBase *resource = LuGLTextureOfHandle(texture->GetHandle());
        if (!resource || !gl)
            continue;
        int x = 0, y = 0;
        // Counted here rather than per texture, so that a texture without a resource does not
        // leave an empty cell.
        PassCell(cell++, x, y);
        gl->glViewport(x, y, m_passViewportWidth, m_passViewportHeight);
        gl->glScissor(x, y, m_passViewportWidth, m_passViewportHeight);
        DrawTextureQuad(resource, true);
        DrawOverlayLabel(LuStdString(texture->GetName()) + u"\n");
    }
    if (gl) {
        gl->glViewport(0, 0, m_viewportWidth, m_viewportHeight);
        gl->glScissor(0, 0, m_viewportWidth, m_viewportHeight);
    }
    return true;
}

// Prepares everything a pass needs before its model is drawn: target, matrices, variables, states,
// program. On false the caller must not draw, but the target may already have been switched, so
// each caller holds a WindowTargetGuard around the call.
bool LuPreviewGLManager::RenderPass(LuPass *pass, bool allowTextureTarget)
{
    // The target is set up last in this test, so a pass without a model resource or parent fails
    // before anything is switched.
    if (!pass || !pass->GetModelResource() || !pass->GetParent() ||
        !SetupPassRenderTarget(pass, allowTextureTarget))
        return false;
    ComputeViewMatrix(pass);
    ComputeProjection(pass);
    // Follows the two Compute calls, so that the matrix variables describe this pass's camera and
    // not that of the pass before.
    UpdateMatrixVariables(pass);
    UpdatePassVariables(pass);
    // Precedes the program check, so a pass skipped for its program has still set its render
    // states.
    ApplyPassRenderStates(pass);
    LuGLPass *glPass = dynamic_cast<LuGLPass *>(pass);
    LuPreviewGLProgramResource *program =
        glPass ? LuGLProgramOfHandle(glPass->GetHandle()) : nullptr;
    // A program that did not link would draw the model with the fixed-function pipeline in
    // place of the effect: the pass is skipped instead.
    if (!program || !program->IsLinked())
        return false;
    // Sampler states are applied on the scratch unit 7, before the program binds its samplers:
    // afterwards they would take unit 7 from the pass's eighth sampler.
    ApplyPassSamplerStates(pass);
    if (!program->Use())
        return false;
    // An error during setup is logged but does not stop the pass from being drawn.
    if (!LUCheckAndClearGLError())
        LU_GL_LOG(u"LuPreviewGLManager", u"OpenGL Preview ERROR: Error occurred during pass setup");
    return true;
}

// --- states ---

void LuPreviewGLManager::ApplyPassRenderStates(LuPass *pass)
{
    // Sets just the states listed in the pass's block; all others keep what the defaults or
    // earlier passes left, which is how states carry over from pass to pass.
    LuRenderStateBlock *block = pass ? pass->GetRenderStateBlock() : nullptr;
    if (!block)
        return;
    for (auto it = block->BeginRenderStates(); it != block->EndRenderStates(); ++it)
        if (*it)
            LuGLSetRenderState(static_cast<int>((*it)->GetStateType()), (*it)->GetValue());
}

void LuPreviewGLManager::ApplyPassSamplerStates(LuPass *pass)
{
    if (!pass)
        return;
    for (auto it = pass->BeginTextureObjects(); it != pass->EndTextureObjects(); ++it) {
        LuTextureReference *reference = *it ? (*it)->GetTextureReference() : nullptr;
        LuPreviewGLTextureBase *texture =
            reference ? LuGLTextureOfHandle(reference->GetHandle()) : nullptr;
        // An invalid texture has nothing to set parameters on and is passed over without a log
        // entry.
        if (texture && texture->IsValid())
            ApplyTextureSamplerStates(*it);
    }
}

// Sampler parameters belong to the texture object in OpenGL, so the texture is bound to the
// scratch unit, changed there, and keeps the values when the program later binds it to another
// unit. A state that is refused is logged and the rest still apply.
void LuPreviewGLManager::ApplyTextureSamplerStates(LuTextureObject *object)
{
    LuTextureReference *reference = object ? object->GetTextureReference() : nullptr;
    LuPreviewGLTextureBase *texture =
        reference ? LuGLTextureOfHandle(reference->GetHandle()) : nullptr;
    if (!texture || !texture->Bind(LU_GL_SCRATCH_TEXTURE_UNIT))
        return;
    for (auto it = object->BeginSamplerStates(); it != object->EndSamplerStates(); ++it) {
        if (!*it)
            continue;
        const int id = static_cast<int>((*it)->GetStateType());
        if (!texture->ApplySamplerState(id, (*it)->GetValue()))
            LU_GL_LOG(u"LuPreviewGLManager",
                      u"FAILED to set sampler state for texture object (%s), sampler state %d\n",
                      object->GetName().GetBuffer(), id);
    }
}

// Uses an effect purely as a set of states, without drawing. The enabled passes are applied in
// order, so where two set the same render state the later one wins.
void LuPreviewGLManager::ApplyEffectStates(LuEffect *effect)
{
    for (LuPass *pass : LuViewerPasses(effect)) {
        if (!pass->IsEnabled())
            continue;
        ApplyPassSamplerStates(pass);
        ApplyPassRenderStates(pass);
    }
}

// Records the values that ApplyDefaultRenderingStates puts back in later frames. It reads the live
// context, so it has to run before a pass has changed those states, or the changed values would
// become the defaults.
void LuPreviewGLManager::CaptureDefaultStates()
{
    for (auto it = m_defaultStates.BeginRenderStates(); it != m_defaultStates.EndRenderStates();
         ++it) {
        LuState *state = *it;
        if (!state)
            continue;
        uint32_t value = state->GetValue();
        // When a state cannot be read, its entry keeps the value it already had.
        if (LuGLGetRenderState(static_cast<int>(state->GetStateType()), &value))
            state->SetValue(value);
        else
            LU_GL_LOG(u"LuPreviewGLManager", u"FAILED to capture GL state: %d\n",
                      static_cast<int>(state->GetStateType()));
    }
    for (LuTextureObject *object : m_defaultTextureObjects) {
        for (auto it = object->BeginSamplerStates(); it != object->EndSamplerStates(); ++it) {
            LuState *state = *it;
            if (!state)
                continue;
            // Sampler defaults are fixed here rather than read from the context. Types 8 and 9
            // take floats, stored as raw bits: -1000.0f goes in as 0xC47A0000. Types outside 1 to
            // 12 keep their value.
            switch (state->GetStateType()) {
            case 1:
            case 2:
            case 3:
                state->SetValue(3);
                break;
            case 4:
                state->SetValue(6);
                break;
            case 5:
                state->SetValue(1);
                break;
            case 8:
                state->SetValue(FloatBits(-1000.0f));
                break;
            case 9:
                state->SetValue(FloatBits(1000.0f));
                break;
            case 11:
                state->SetValue(1000);
                break;
            case 6:
            case 7:
            case 10:
            case 12:
                state->SetValue(0);
                break;
            default:
                break;
            }
        }
    }
}

// With null, puts back all captured states. Otherwise the argument only selects by type: the value
// applied is the captured one, not the argument's own.
void LuPreviewGLManager::ApplyDefaultRenderingStates(LuState *only)
{
    if (!LuGLCurrent())
        return;
    for (auto it = m_defaultStates.BeginRenderStates(); it != m_defaultStates.EndRenderStates();
         ++it) {
        LuState *state = *it;
        if (!state || (only && only->GetStateType() != state->GetStateType()))
            continue;
        if (!LuGLSetRenderState(static_cast<int>(state->GetStateType()), state->GetValue()))
            LU_GL_LOG(u"LuPreviewGLManager",
                      u"FAILED to set GL render state (ApplyDefaultRenderingStates)\n");
    }
}

// Puts one sampler state of a texture back to its default. The texture is found through the
// state's parent object, the value through the default entry of the same type; should several
// entries match, the last one wins.
void LuPreviewGLManager::ApplyDefaultSamplerStates(LuState *state)
{
    if (!state || !LuGLCurrent())
        return;
    LuTextureObject *object = dynamic_cast<LuTextureObject *>(state->GetParent());
    LuTextureReference *reference = object ? object->GetTextureReference() : nullptr;
    LuPreviewGLTextureBase *texture =
        reference ? LuGLTextureOfHandle(reference->GetHandle()) : nullptr;
    if (!texture)
        return;
    for (LuTextureObject *defaults : m_defaultTextureObjects)
        for (auto it = defaults->BeginSamplerStates(); it != defaults->EndSamplerStates(); ++it)
            if (*it && (*it)->GetStateType() == state->GetStateType() &&
                texture->Bind(LU_GL_SCRATCH_TEXTURE_UNIT))
                texture->ApplySamplerState(static_cast<int>(state->GetStateType()),
                                           (*it)->GetValue());
}

// --- files ---

void LuPreviewGLManager::ReloadModels()
{
    // Rebuilds the models whose file is newer than the time stored in the resource. Equal times do
    // not count as a change, so an untouched file costs only the look at its timestamp.
    if (!m_effect)
        return;
    for (const auto &resource : m_models) {
        LuModelData *model = resource->GetModelData();
        if (!model)
            continue;
        LuWChar path[2048];
        model->GetFullFileName(path, 2048);
        int64_t seconds = 0;
        if (!LuPathGetModifiedTime(path, seconds)) {
            LU_GL_LOG(u"LuPreviewGLManager",
                      u"ERROR accessing file statistics for geometry object defined by the model "
                      u"file %s and stream map %s\n",
                      model->GetName().GetBuffer(),
                      resource->GetStreamMap() ? resource->GetStreamMap()->GetName().GetBuffer()
                                               : u"");
            // A file that cannot be found, perhaps because it is just being saved, leaves the
            // loaded model in use.
            continue;
        }
        if (seconds > resource->GetFileTime()) {
            // The order matters: the buffers hold the old geometry, and Build must come after
            // LoadModel to pick up the new data.
            resource->ReleaseBuffers();
            model->LoadModel();
            resource->Build();
        }
    }
}

void LuPreviewGLManager::ReloadTextures()
{
    if (!m_effect)
        return;
    for (const auto &resource : m_textures) {
        LuTextureVariable *variable = dynamic_cast<LuTextureVariable *>(resource->GetVariable());
        // Textures that do not come from a file have no timestamp to compare.
        if (!variable || variable->GetFileName().GetLength() == 0)
            continue;
        LuWChar path[2048];
        variable->GetFullFileName(path, 2048);
        int64_t seconds = 0;
        if (!LuPathGetModifiedTime(path, seconds)) {
            LU_GL_LOG(u"LuPreviewGLManager",
                      u"ERROR accessing file statistics for texture file %s\n",
                      variable->GetFileName().GetBuffer());
            continue;
        }
        // The GL texture is loaded again only after the variable has read the new file, so a
        // failed read keeps the old picture on screen.
        if (seconds > resource->GetFileTime() && variable->LoadTexture())
            resource->Load();
    }
}

// Reads the rendered pixels back from OpenGL into the image held by the texture node. The image is
// left untouched unless the formats match, the resource has the size that was requested and the
// window's context can be made current.
void LuPreviewGLManager::CopyRenderableTexture(LuRenderableTexture *texture)
{
    if (!m_window || !texture)
        return;
    LuPreviewGLRenderableTextureResource *resource = FindRenderableTextureResource(texture);
    if (!resource)
        return;
    if (resource->GetFormat() != texture->GetFormat()) {
        LU_GL_LOG(u"LuPreviewGLManager",
                  u"Not matching renderable texture format during contents copy for texture 's'");
        return;
    }
    Lu2DTexture *image = dynamic_cast<Lu2DTexture *>(texture->GetTexture());
    // The context switch is tested last, so that it is not made for a copy that cannot go ahead.
    if (resource->GetRequestedWidth() != resource->GetWidth() ||
        resource->GetRequestedHeight() != resource->GetHeight() || !image ||
        !m_window->MakeWindowContextCurrent())
        return;
    const int width = resource->GetWidth(), height = resource->GetHeight();
    if (!image->Create(LU_PIXEL_FORMAT_A8R8G8B8, width, height, 1))
        return;
    // ReadPixels fills a buffer in OpenGL's row order, so the pixels need a temporary image before
    // the flip: with a height of 4, row 0 as read becomes row 3 of the result.
    Lu2DTexture bottomUp;
    if (!bottomUp.Create(LU_PIXEL_FORMAT_A8R8G8B8, width, height, 1))
        return;
    resource->ReadPixels(bottomUp.GetMipmap(0)->GetBuffer());
    // OpenGL's rows run bottom up, the core's top down.
    LuGfxFlipSurfaceY(image->GetMipmap(0), bottomUp.GetMipmap(0));
}

// --- validation ---

void LuPreviewGLManager::AddStatusError()
{
    // Starts the error list on the first problem and does nothing on later ones. It replaces
    // m_statusText, so it must be called before a message is appended; after ValidateEffect clears
    // the flag, the next problem starts a new list.
    if (m_hasErrors)
        return;
    m_statusText = u"RENDERING ERROR(s): \n";
    m_hasErrors = true;
    if (ILuApplication *app = getLuApp())
        app->SetStatusText(u"OpenGL Rendering: Found invalid conditions or errors for rendering "
                           u"resource setup - see output window for more details.");
}

void LuPreviewGLManager::ValidatePassProgram(LuGLPass *pass)
{
    LuPreviewGLProgramResource *program = pass ? LuGLProgramOfHandle(pass->GetHandle()) : nullptr;
    if (!program)
        return;
    std::u16string text;
    program->ValidateUniforms(text, this);
    // Empty text means that ValidateUniforms had nothing to report, so the error flag stays as it
    // is.
    if (!text.empty()) {
        AddStatusError();
        m_statusText += text;
    }
}

// Rebuilds the error text and flag from scratch; Render then draws the text over each frame while
// the flag is set. It goes on after a problem, so one run lists all that it finds.
void LuPreviewGLManager::ValidateEffect()
{
    ILuApplication *app = getLuApp();
    // Returns before anything is cleared, so the previous result stays on display during a message
    // block.
    if (app && app->IsInMessageBlock())
        return;
    m_statusText.clear();
    m_hasErrors = false;
    if (!m_effect)
        return;
    char16_t line[1024];
    // Keeps the order that AddStatusError needs: heading first, then the message.
    auto problem = [this](const std::u16string &text) {
        AddStatusError();
        m_statusText += text;
    };
    if (m_effect->GetNumPasses() == 0)
        problem(u"Effect contains no rendering passes\n");
    else if (m_effect->GetNumEnabledPasses() == 0)
        problem(u"Effect contains no enabled rendering passes\n");
    for (LuPass *pass : LuViewerPasses(m_effect)) {
        LuGLPass *glPass = dynamic_cast<LuGLPass *>(pass);
        if (!glPass || !glPass->IsEnabled())
            continue;
        const std::u16string passName = LuStdString(pass->GetName());
        struct Stage
        {
            // active is the shader in effect for the pass, own the one the pass itself holds; they
            // differ when it is inherited. failed is a format string that takes the shader's name
            // and then the pass's name, in that order.
            LuShader *active;
            LuShader *own;
            const char16_t *missing;
            const char16_t *failed;
        };
        const Stage stages[2] = {
            {pass->GetActiveVertexShader(), pass->GetVertexShader(),
             u"No vertex program found "
             u"for pass '",
             u"Vertex program '%s' failed to compile in pass '%s'.  See Output window for "
             u"details\n"},
            {pass->GetActivePixelShader(), pass->GetPixelShader(),
             u"No fragment program found "
             u"for pass '",
             u"Fragment program '%s' failed to compile in pass '%s'.  See Output window for "
             u"details\n"}};
        for (const Stage &stage : stages) {
            if (!stage.active) {
                problem(stage.missing + passName + u"'\n");
                continue;
            }
            // A program that a later pass only inherits is reported by the pass that owns it.
            if (stage.active != stage.own && pass->GetPassIndex() != 0)
                continue;
            LuPreviewGLShaderResource *resource = LuGLShaderOfHandle(stage.active->GetHandle());
            // Without a resource there is no compile result to judge, so nothing is reported here.
            if (resource && !resource->IsCompiled()) {
                LuFormat(line, 1024, stage.failed, stage.active->GetName().GetBuffer(),
                         passName.c_str());
                problem(line);
            }
        }
        ValidatePassProgram(glPass);
        if (!pass->GetStreamMap())
            problem(u"Invalid stream map in pass '" + passName + u"'\n");
        LuModelData *model = pass->GetModel();
        if (!model)
            problem(u"Invalid geometry object in pass '" + passName + u"'\n");
        else if (!model->IsNodeValid())
            problem(u"Invalid model file for model data '" + LuStdString(model->GetName()) +
                    u"' in pass '" + passName + u"\n");
        LuRenderTarget *target = pass->GetRenderTarget(0);
        // No target at all is valid and means the window; a target that leads to no texture is the
        // error.
        if (target && !target->GetRenderableTexture())
            problem(u"Invalid renderable texture node referred by render target '" +
                    LuStdString(target->GetName()) + u"' in pass '" + passName + u"'\n");
    }
    // Runs whether or not problems were found, so the statistics follow the effect even while it
    // has errors.
    CountGeometry();
    if (m_hasErrors)
        LuPreviewGLOutputText(m_statusText);
    else if (app)
        app->SetStatusText(u"Ready");
}

// Adds up the geometry that a frame submits, not the distinct meshes: a mesh used by two enabled
// passes goes in twice. An effect without passes returns before the reset and keeps the previous
// counts.
void LuPreviewGLManager::CountGeometry()
{
    if (!m_effect || m_effect->GetNumPasses() == 0)
        return;
    m_vertexCount = m_triangleCount = 0;
    for (LuPass *pass : LuViewerPasses(m_effect)) {
        if (!pass->IsEnabled())
            continue;
        LuModelData *model = pass->GetModel();
        // The same two totals go to each container after a single reset, so GetGeometryStatistics
        // has to add to them rather than assign.
        if (const LuMeshModelContainer *container = model ? model->GetMeshContainer() : nullptr)
            container->GetGeometryStatistics(m_vertexCount, m_triangleCount);
    }
}
