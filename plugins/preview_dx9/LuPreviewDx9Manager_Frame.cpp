// Building the shown effect into run-time resources, drawing one frame of it, validating it, and
// carrying the device objects across resets.
#include "ILuApplication.h"
#include "ILuPreviewDx9View.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuCamera.h"
#include "LuDx9Buffer.h"
#include "LuDx9ConstantTable.h"
#include "LuDx9Device.h"
#include "LuDx9Surface.h"
#include "LuDx9Texture.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuGeneralPreferenceData.h"
#include "LuGfxFormat.h"
#include "LuHLSLShader.h"
#include "LuModelData.h"
#include "LuPass.h"
#include "LuPath.h"
#include "LuPreviewDx9Layout.h"
#include "LuPreviewDx9Log.h"
#include "LuPreviewDx9Manager.h"
#include "LuPreviewDx9Model.h"
#include "LuPreviewDx9Shader.h"
#include "LuPreviewDx9Texture.h"
#include "LuPreviewDx9Window.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuSampler.h"
#include "LuShaderConstant.h"
#include "LuStr.h"
#include "LuStreamMap.h"
#include "LuTexture.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuTextureVariable.h"
#include "LuUnicode.h"
#include "LuUtilMessageBlock.h"
#include "LuUtilWaitCursor.h"
#include "LuViewerCamera.h"
#include "LuViewerUsage.h"

#include <QImage>
#include <algorithm>

namespace {

// The null tests matter because building a std::u16string from a null pointer is undefined
// behaviour. A null node or a name without a buffer yields an empty string, so log and error texts
// can be put together without checking the node first.
std::u16string Name(const LuNode *node)
{
    return node && node->GetName().GetBuffer() ? node->GetName().GetBuffer() : u"";
}

} // namespace

// --- showing an effect ---

void LuPreviewDx9Manager::SetEffect(LuNode *node)
{
    // The old effect's resources are dropped while m_effect still points at it, then the new
    // effect is built, the default states are set and the result is validated. A null node, or one
    // that is not an LuEffect, leaves m_effect null. The defaults are still applied then, and
    // ValidateEffect still clears the old error text. Without a device nothing changes at all, not
    // even m_effect.
    LuDx9Device *device = Device();
    if (!device)
        return;
    CleanupAllResources(1);
    // ValidateEffect asks m_report whether an error text should be written, so what it remembers
    // about the previous effect is dropped before the new one is checked.
    m_report.Forget();
    if (ILuApplication *app = getLuApp()) {
        LuGeneralPreferenceData preferences = {};
        app->GetGeneralPreferences(&preferences);
        if (preferences.resetCameraOnEffectChange)
            ResetCamera();
    }
    m_effect = dynamic_cast<LuEffect *>(node);
    if (m_effect) {
        UpdateAllResources(m_effect);
        if (m_window && m_window->GetView())
            m_window->GetView()->SetFrameCaption(u"DirectX 9.0 Preview: " + Name(m_effect) +
                                                 u" effect");
    }
    ApplyDefaultRenderStates(nullptr);
    ApplyDefaultTextureStageStates(nullptr);
    ApplyDefaultSamplerStates(nullptr);
    // A hardware device that is not in on-demand mode gets its frame from RenderFrame, which draws
    // the passes only while m_frameRequested is set. Other setups leave the flag as it was, and if
    // it is clear, the block at the end draws and presents one camera frame straight away.
    if (m_window && m_window->GetDeviceType() == LU_D3DDEVTYPE_HAL && !m_renderOnDemand)
        m_frameRequested = true;
    // This has to follow UpdateAllResources, because validation reads the shader and stream map
    // handles that the build stored in the nodes. Run earlier, it would report shaders as failed
    // that had simply not been built yet.
    ValidateEffect();
    UpdateVertexProcessing();
    if (m_effect && !m_frameRequested && m_effect->GetNumPasses() > 0) {
        DrawCameraFrame();
        if (LuFailed(device->Present(nullptr, nullptr, nullptr, nullptr)))
            LU_PREVIEW_LOG(u"FAILED to present during rendering.\n");
    }
}

// Resources go first, while m_effect still names the effect they belong to, as in SetEffect. The
// repaint comes last so that it finds no effect; RenderFrame returns at once in that state.
void LuPreviewDx9Manager::Cleanup(int mode)
{
    CleanupAllResources(mode);
    m_effect = nullptr;
    Repaint();
}

// Builds the passes one by one: shaders and stream map, then render targets, then textures, then
// the model. A failed step is logged and the next one still runs, so a broken effect is shown as
// far as it can be. The faults reach the user through ValidateEffect, which finds the missing
// resources later.
void LuPreviewDx9Manager::UpdateAllResources(LuEffect *effect)
{
    if (!effect)
        return;
    LuUtilWaitCursor wait;
    LuUtilMessageBlock block;
    // The broadcast asks listeners to commit pending edits of this effect, so it must come before
    // any shader is built; otherwise the build could use outdated source text.
    if (ILuApplication *app = getLuApp())
        app->Broadcast(LU_MSG_COMMIT_BEFORE_COMPILE, reinterpret_cast<intptr_t>(effect), 0,
                       &LU_PLUGIN_ID_PREVIEW_DX9);
    for (LuPass *pass : LuViewerPasses(effect)) {
        if (!BuildPassShaders(pass))
            LU_PREVIEW_LOG(u"DX preview window: some of the shader resources weren't successfully "
                           u"created.\n");
        if (!BuildPassRenderTargets(pass))
            LU_PREVIEW_LOG(u"DX preview window: failed to update all render target resources \n");
        if (!BuildPassTextures(pass))
            LU_PREVIEW_LOG(u"DX preview window: failed to load all textures\n");
        LuModelData *model = pass->GetModel();
        LuStreamMap *map = pass->GetStreamMap();
        // A model resource needs both the geometry and the stream map that describes its vertex
        // layout. If either is absent or invalid, the pass gets null, which also removes any
        // resource it held before.
        if (!model || !map || !model->IsNodeValid() || !map->IsNodeValid())
            pass->SetModelResource(nullptr);
        else
            pass->SetModelResource(CreateModelResource(model, map, true));
        CollectPredefinedVariables(pass);
    }
    RecomputeLayout();
}

// Cell sizes are worked out for the thumbnail and pass-array views; other view modes leave the
// stored sizes alone. It has to run again whenever the effect or the viewport size changes, which
// is why both the build and the device restore call it.
void LuPreviewDx9Manager::RecomputeLayout()
{
    if (!m_effect)
        return;
    if (m_viewMode == LU_PREVIEW_VIEW_THUMBNAILS)
        ComputeThumbnailLayout();
    else if (m_viewMode == LU_PREVIEW_VIEW_PASS_ARRAY)
        ComputePassArrayLayout();
}

// The active shader of a pass can differ from the shader it owns, when it is taken over from
// another pass. Such a shader is skipped here, except in pass 0, which has no earlier pass that
// could have built it. A failed pixel shader returns at once, so the stream map and the vertex
// shader of that pass are not attempted.
bool LuPreviewDx9Manager::BuildPassShaders(LuPass *pass)
{
    LuShader *pixel = pass->GetActivePixelShader();
    if (pixel && pixel->IsPixelShader() &&
        (pixel == pass->GetPixelShader() || pass->GetPassIndex() == 0)) {
        if (!UpdatePixelShaderResource(pixel, false)) {
            LU_PREVIEW_LOG(u"FAILED to create new pixel shader resource for pixel shader (%s)\n",
                           Name(pixel).c_str());
            return false;
        }
    }
    // A nonzero handle means the stream map already has its resource, so it is not built again
    // here. ValidateEffect later reads this same handle to find the vertex declaration.
    if (LuStreamMap *map = pass->GetStreamMap())
        if (!map->GetHandle())
            UpdateStreamMapResource(map, false);
    LuShader *vertex = pass->GetActiveVertexShader();
    if (vertex && vertex->IsVertexShader() &&
        (vertex == pass->GetVertexShader() || pass->GetPassIndex() == 0)) {
        if (!UpdateVertexShaderResource(vertex, false)) {
            LU_PREVIEW_LOG(u"FAILED to create or update vertex shader resource for vertex shader "
                           u"(%s)\n",
                           Name(vertex).c_str());
            return false;
        }
    }
    return true;
}

// Unlike the shader step, this one carries on after a failure, so one bad target does not keep the
// others from being created. Empty target slots and targets without a texture are passed over
// without counting as failures; ValidateEffect reports a target that lacks its texture.
bool LuPreviewDx9Manager::BuildPassRenderTargets(LuPass *pass)
{
    bool result = true;
    for (auto it = pass->BeginRenderTargets(); it != pass->EndRenderTargets(); ++it) {
        LuRenderTarget *target = *it;
        LuRenderableTexture *texture = target ? target->GetRenderableTexture() : nullptr;
        if (!texture)
            continue;
        if (!UpdateRenderableTextureResource(texture, false)) {
            LU_PREVIEW_LOG(u"FAILED to create renderable texture resource object for render "
                           u"target node (%s)\n",
                           Name(target).c_str());
            result = false;
        }
    }
    return result;
}

// Stores the resource pointer, as an integer, in the handle of each valid texture reference it
// reaches. The two kinds of target fail differently: an ordinary texture that cannot be built ends
// the loop and leaves later references as they were, while a renderable texture that cannot be
// built leaves a zero handle and the loop goes on.
bool LuPreviewDx9Manager::BuildPassTextures(LuPass *pass)
{
    for (LuTextureReference *reference : LuViewerTextureReferences(pass)) {
        if (!reference->IsNodeValid())
            continue;
        // Clearing the handle first means that a failure further down leaves zero behind instead
        // of a pointer to a resource that may be gone.
        reference->SetHandle(0);
        LuNode *target = reference->GetReference();
        if (!LuViewerIsRenderableTexture(target)) {
            LuTextureVariable *variable = dynamic_cast<LuTextureVariable *>(target);
            if (!variable)
                return false;
            LuPreviewDx9TextureResource *resource = UpdateTextureResource(variable, false);
            if (!resource) {
                LU_PREVIEW_LOG(u"FAILED to create texture resource object (%s) used by texture "
                               u"reference (%s) in pass (%s)\n",
                               Name(variable).c_str(), Name(reference).c_str(), Name(pass).c_str());
                return false;
            }
            reference->SetHandle(reinterpret_cast<intptr_t>(resource));
        } else {
            LuPreviewDx9RenderableTextureResource *resource =
                UpdateRenderableTextureResource(static_cast<LuRenderableTexture *>(target), false);
            if (!resource)
                LU_PREVIEW_LOG(u"FAILED to create renderable texture resource object (%s) used by "
                               u"texture reference (%s) in pass (%s)\n",
                               Name(target).c_str(), Name(reference).c_str(), Name(pass).c_str());
            reference->SetHandle(reinterpret_cast<intptr_t>(resource));
        }
    }
    return true;
}

// CollectPredefinedVariables is run once per pass to fill these lists, so they are emptied first;
// without that, a rebuild would keep entries from the earlier run. Disabled passes are not
// filtered out here.
void LuPreviewDx9Manager::RebuildPredefinedVariableLists()
{
    m_effectVariables.clear();
    m_passVariables.clear();
    for (LuPass *pass : LuViewerPasses(m_effect))
        CollectPredefinedVariables(pass);
}

// --- one frame ---

void LuPreviewDx9Manager::RenderFrame()
{
    // A frame runs in a fixed order: pending reset, main target, matrices, clear, scene, passes,
    // overlays, end of scene, snapshot. After BeginScene succeeds there is no early return, so
    // EndScene is reached each time. Any new exit added between the two must keep that pairing.
    LuDx9Device *device = Device();
    if (!device || !m_effect)
        return;
    ++m_frameNumber;
    // The value must be exactly 1. ValidateEffect sets 3 when render target sizes disagree, which
    // holds the reset back. Once a later validation finds the sizes equal, it masks 3 down to 1,
    // and the next frame then resets the device and puts the value back to 0.
    if (m_resetRequest == 1 && m_window) {
        m_window->ResetDevice();
        m_resetRequest = 0;
    }
    // This comes after the reset because a reset replaces the back buffer and depth surface;
    // binding them earlier would leave the device aimed at surfaces that have been released.
    SetMainTarget();
    bool hasPasses = m_effect->GetNumPasses() > 0;
    if (hasPasses) {
        LuPass *first = m_effect->GetPass(0);
        // View and projection are computed here from the first pass, whether or not it is enabled.
        // They must be ready before DrawCameraFrame and UpdateFrameVariables, both of which come
        // later in this function.
        ComputeViewMatrix(first);
        ComputeProjection(first);
        // The braces set all sixteen entries to zero, so writing 1 on the diagonal is enough to
        // make an identity matrix.
        LuD3DMatrix identity = {};
        for (int i = 0; i < 4; ++i)
            identity.m[i][i] = 1.0f;
        device->SetTransform(LU_D3DTS_WORLD, &identity);
        // With no full frame requested, the passes are not run. A camera frame is drawn if the
        // mouse is dragging, and otherwise the picture already on screen stays, since the function
        // returns before the clear.
        if (!m_frameRequested) {
            if (m_mouse.drag != LU_VIEWER_DRAG_NONE)
                DrawCameraFrame();
            return;
        }
    }
    if (!ClearBuffers(nullptr, 0)) {
        LU_PREVIEW_LOG(u"FAILED to successfully clear back buffer in DirectX 9.0 rendering loop\n");
        return;
    }
    // The reference rasterizer runs in software, and an on-demand frame was asked for explicitly,
    // so both cases show a wait cursor and a progress text. The test also proves m_window
    // non-null, which the block below relies on when it reads the device type again.
    bool slow = m_window && (m_window->GetDeviceType() == LU_D3DDEVTYPE_REF ||
                             (m_frameRequested && m_renderOnDemand));
    if (hasPasses && slow) {
        m_waitCursor = std::make_unique<LuUtilWaitCursor>();
        LuPreviewOutputText(
            u"DirectX Preview window: Drawing current effect in the DirectX preview window ");
        if (m_window->GetDeviceType() == LU_D3DDEVTYPE_REF)
            LuPreviewOutputText(u"using REF rasterizer...   ");
    }
    if (LuFailed(device->BeginScene())) {
        LU_PREVIEW_LOG(u"DirectX Preview window: FAILED to successfully begin rendering in DirectX "
                       u"9.0 main rendering loop\n");
        // The device is reset when the scene cannot begin, but not while validation errors stand,
        // because a reset would not cure a faulty effect and would be repeated on frame after
        // frame.
        if (!m_renderingError && m_window)
            m_window->ResetDevice();
        return;
    }
    if (hasPasses) {
        // Frame-dependent variables are refreshed once, ahead of all passes, so that every pass in
        // the frame works with the same values.
        UpdateFrameVariables();
        if (m_viewMode == LU_PREVIEW_VIEW_PASS_ARRAY) {
            RenderPassArray();
        } else {
            RenderPasses();
            if (m_viewMode == LU_PREVIEW_VIEW_THUMBNAILS)
                RenderTargetThumbnails();
        }
    }
    if (m_showTriad || m_showStatistics || m_showText) {
        // The passes or the thumbnails may have left another target or viewport bound, so the main
        // one is selected again before anything is drawn over the picture.
        SetMainTarget();
        if (m_showTriad)
            DrawTriad();
        else
            BeginFontDrawing(true);
        if (m_showStatistics)
            DrawStatistics();
        if (m_showText)
            DrawTextOverlay();
        EndFontDrawing();
    }
    if (hasPasses && m_showBoundingBox)
        DrawBoundingBox();
    if (LuFailed(device->EndScene()))
        LU_PREVIEW_LOG(u"FAILED to end rendering in the DirectX 9.0 main rendering loop\n");
    // The snapshot waits until the scene has ended, so the drawing is complete and the triad, the
    // text and the bounding box are part of it.
    if (m_snapshotRequested)
        TakeSnapshot();
}

// Reads the current viewport once, hands it to each enabled pass and sets it again at the end,
// since a pass may change it while drawing to its own targets. If the viewport cannot be read, no
// pass is drawn, because there would be nothing to restore.
void LuPreviewDx9Manager::RenderPasses()
{
    LuDx9Device *device = Device();
    if (!m_effect || !device)
        return;
    ResetDeviceStates();
    LuD3DViewport9 viewport = {};
    if (LuFailed(device->GetViewport(&viewport))) {
        LU_PREVIEW_LOG(u"FAILED to retrieve main viewport when trying to render effect\n");
        return;
    }
    for (LuPass *pass : LuViewerPasses(m_effect)) {
        if (!pass) {
            LU_PREVIEW_LOG(u"INVALID pass found during rendering effect %s\n",
                           Name(m_effect).c_str());
            continue;
        }
        if (pass->IsEnabled())
            RenderPassWithTargets(pass, viewport);
    }
    if (LuFailed(device->SetViewport(&viewport)))
        LU_PREVIEW_LOG(u"FAILED to set main viewport back during render effect\n");
}

// Draws the enabled passes from the first up to last into the cell (passes that render to
// textures in full), as a pass-array cell shows a pass with what came before it.
void LuPreviewDx9Manager::DrawPassesUpTo(LuPass *last, const LuD3DViewport9 &cell)
{
    // The loop stops at last even when that pass is disabled or cannot be set up, so nothing that
    // comes after it can leak into the cell. Passes that do not draw to the back buffer get the
    // device's current viewport instead of the cell.
    LuDx9Device *device = Device();
    for (LuPass *pass : LuViewerPasses(m_effect)) {
        if (!pass->IsEnabled()) {
            if (pass == last)
                break;
            continue;
        }
        if (pass->IsRenderingToBackBuffer()) {
            if (!SetupPass(pass)) {
                if (pass == last)
                    break;
                continue;
            }
            // A pass without render targets draws straight to the back buffer and is confined to
            // the cell. One that has targets keeps the viewport that SetupPass left, because its
            // picture is drawn into textures and copied to the cell afterwards.
            if (pass->GetNumRenderTargets() == 0)
                device->SetViewport(&cell);
            DrawPassModel(pass);
            int limit = RenderTargetLimit();
            int index = 0;
            for (auto it = pass->BeginRenderTargets(); it != pass->EndRenderTargets();
                 ++it, ++index) {
                LuRenderTarget *target = *it;
                if (!target || !target->GetRenderableTexture() || index >= limit)
                    continue;
                // Slot 0 is left out because Direct3D 9 does not accept a null render target
                // there; it is replaced by the back buffer instead. The higher slots have to be
                // emptied, or later drawing would still write into this pass's textures.
                if (index > 0 && LuFailed(device->SetRenderTarget(uint32_t(index), nullptr)))
                    LU_PREVIEW_LOG(u"FAILED to set render target #%d for pass '%s' to NULL.\n",
                                   index, Name(pass).c_str());
                if (target->IsRenderToScreen() &&
                    SetIntermediateTarget(m_backBuffer, m_depthSurface, cell)) {
                    DrawRenderTargetPreview(target);
                    DrawTargetIcon(cell);
                }
            }
        } else {
            LuD3DViewport9 main = {};
            device->GetViewport(&main);
            RenderPassWithTargets(pass, main);
        }
        if (pass == last)
            break;
    }
}

// Each cell must show the state at its own pass, so the passes before it are drawn again for every
// cell. With three enabled passes that is 1 + 2 + 3 = 6 pass draws, and the cost grows with the
// square of the pass count. A pass that draws to the back buffer takes one cell; any other takes
// one per render target.
void LuPreviewDx9Manager::RenderPassArray()
{
    LuDx9Device *device = Device();
    if (!m_effect || !device || m_effect->GetNumPasses() == 0)
        return;
    std::vector<LuPass *> passes = LuViewerPasses(m_effect);
    // A lone pass that goes to the back buffer needs no grid, so it is drawn at full size. The
    // size counts disabled passes too, so an effect with one enabled and one disabled pass still
    // uses the grid.
    if (passes.size() == 1 && passes[0]->IsRenderingToBackBuffer()) {
        RenderPasses();
        return;
    }
    LuD3DViewport9 mainViewport = {};
    if (LuFailed(device->GetViewport(&mainViewport))) {
        LU_PREVIEW_LOG(u"FAILED to retrieve main viewport when trying to draw pass array\n");
        return;
    }
    // NextCell takes row and column by reference and moves them on, so cells follow one another
    // across all passes. Disabled passes are skipped before it is called and leave no gap.
    int row = 0, column = 0;
    for (LuPass *pass : passes) {
        if (!pass->IsEnabled())
            continue;
        // The previous cell ended with some pass's render states in force. They are reset so that
        // this cell starts from the same state as a fresh frame.
        ResetDeviceStates();
        if (pass->IsRenderingToBackBuffer()) {
            LuD3DViewport9 cell = NextCell(mainViewport, row, column, true);
            if (!SetCellTarget(m_backBuffer, cell)) {
                LU_PREVIEW_LOG(u"FAILED to clear backbuffer when rendering pass viewport for pass "
                               u"(%s)\n",
                               Name(pass).c_str());
                break;
            }
            DrawPassesUpTo(pass, cell);
            // DrawPassesUpTo can end with a texture as the target, so the back buffer and the cell
            // are selected again before the label is drawn.
            SetIntermediateTarget(m_backBuffer, m_depthSurface, cell);
            BeginFontDrawing(true);
            if (m_font) {
                // The rectangle holds edges, not a size, so width and height are added to the
                // origin. A cell at X 200 with width 100 gives left 200 and right 300.
                LuD3DRect rect = {int32_t(cell.X), int32_t(cell.Y), int32_t(cell.X + cell.Width),
                                  int32_t(cell.Y + cell.Height)};
                m_font->DrawText(device, LuPreviewFormat(u"Pass %d", pass->GetPassIndex()), rect, 0,
                                 m_fontColor);
            }
            EndFontDrawing();
            continue;
        }
        // A pass that renders to textures: everything before it in full, then the pass.
        for (LuPass *before : passes) {
            if (before == pass)
                break;
            if (before->IsEnabled())
                RenderPassWithTargets(before, mainViewport);
        }
        // The pass runs once and its textures are then shown one per cell. Extra slots are unbound
        // as soon as it has drawn, so the previews do not write into the textures they display.
        // Slot 0 needs no such step, since SetCellTarget puts the back buffer there.
        if (SetupPass(pass)) {
            DrawPassModel(pass);
            int index = 0;
            for (auto it = pass->BeginRenderTargets(); it != pass->EndRenderTargets();
                 ++it, ++index)
                if (index > 0 && index < RenderTargetLimit())
                    device->SetRenderTarget(uint32_t(index), nullptr);
        }
        int index = 0;
        for (auto it = pass->BeginRenderTargets(); it != pass->EndRenderTargets(); ++it, ++index) {
            LuRenderTarget *target = *it;
            LuD3DViewport9 cell = NextCell(mainViewport, row, column, true);
            if (!SetCellTarget(m_backBuffer, cell)) {
                LU_PREVIEW_LOG(u"FAILED to clear backbuffer when rendering pass viewport for pass "
                               u"(%s)\n",
                               Name(pass).c_str());
                // This leaves the target loop alone, so the remaining passes are still tried. The
                // same failure in the back-buffer branch above ends the whole array.
                break;
            }
            if (!target) {
                LU_PREVIEW_LOG(u"FAILED to retrieve render target #%d from pass %s during pass "
                               u"preview.\n",
                               index, Name(pass).c_str());
                device->SetViewport(&mainViewport);
                return;
            }
            DrawRenderTargetPreview(target);
            BeginFontDrawing(true);
            if (m_font) {
                LuD3DRect rect = {int32_t(cell.X) + 21, int32_t(cell.Y),
                                  int32_t(cell.X + cell.Width), int32_t(cell.Y + cell.Height)};
                m_font->DrawText(
                    device,
                    LuPreviewFormat(u"Pass %d, %s", pass->GetPassIndex(), Name(target).c_str()),
                    rect, 0, m_fontColor);
            }
            EndFontDrawing();
        }
    }
    // The device goes back to the back buffer, the shared depth surface and the full viewport, so
    // that the overlays RenderFrame draws next are not confined to the last cell.
    SetIntermediateTarget(m_backBuffer, m_depthSurface, mainViewport);
    if (LuFailed(device->SetViewport(&mainViewport)))
        LU_PREVIEW_LOG(u"FAILED to set main viewport back during drawing of pass viewport array\n");
}

// Runs after RenderPasses in the same scene, so the textures already hold this frame's contents
// and nothing is rendered again.
void LuPreviewDx9Manager::RenderTargetThumbnails()
{
    LuDx9Device *device = Device();
    if (!m_effect || !device)
        return;
    LuD3DViewport9 mainViewport = {};
    device->GetViewport(&mainViewport);
    // Textures bound by the last pass are taken off so that none stays in use while the thumbnails
    // are drawn. Samplers 0 to 15 serve the pixel shader. The second loop covers 257 to 260, the
    // four vertex texture samplers of Direct3D 9; 256 between them is the displacement map sampler
    // and is not touched.
    for (uint32_t i = 0; i < 16; ++i)
        if (LuFailed(device->SetTexture(i, nullptr)))
            LU_PREVIEW_LOG(u"FAILED to set texture #%d to NULL\n", int(i));
    for (uint32_t i = 257; i <= 260; ++i)
        if (LuFailed(device->SetTexture(i, nullptr)))
            LU_PREVIEW_LOG(u"FAILED to set vertex texture #%d to NULL\n", int(i));
    // The two lists run in parallel: targets[i] is the render target through which textures[i] is
    // drawn, while the label shows the texture's name.
    std::vector<LuRenderableTexture *> textures;
    std::vector<LuRenderTarget *> targets;
    CollectRenderableTextures(m_effect, textures, &targets);
    int row = 0, column = 0;
    for (size_t i = 0; i < textures.size(); ++i) {
        LuD3DViewport9 cell = NextCell(mainViewport, row, column, false);
        if (!SetCellTarget(m_backBuffer, cell)) {
            LU_PREVIEW_LOG(u"FAILED to clear backbuffer when rendering pass viewport\n");
            break;
        }
        DrawRenderTargetPreview(targets[i]);
        BeginFontDrawing(true);
        LuD3DRect rect = {int32_t(cell.X) + 21, int32_t(cell.Y), int32_t(cell.X + cell.Width),
                          int32_t(cell.Y + cell.Height)};
        if (!m_font || !m_font->DrawText(device, Name(textures[i]), rect, 0, m_fontColor))
            LU_PREVIEW_LOG(u"FAILED to draw text while trying to display renderng statistics in "
                           u"the preview window\n");
        EndFontDrawing();
    }
    SetIntermediateTarget(m_backBuffer, m_depthSurface, mainViewport);
}

// The sizes are zeroed before the checks, so an effect that is missing or has no enabled pass
// leaves 0 by 0 cells and not the size from an earlier effect.
void LuPreviewDx9Manager::ComputeThumbnailLayout()
{
    m_thumbnailCellWidth = m_thumbnailCellHeight = 0;
    if (!m_effect || m_effect->GetNumEnabledPasses() == 0)
        return;
    std::vector<LuRenderableTexture *> textures;
    CollectRenderableTextures(m_effect, textures, nullptr);
    LuPreviewCellSize size =
        LuPreviewGridCellSize(int(textures.size()), int(m_viewportWidth), int(m_viewportHeight));
    m_thumbnailCellWidth = size.width;
    m_thumbnailCellHeight = size.height;
}

// --- validation ---

void LuPreviewDx9Manager::AddError(std::u16string &errors, const std::u16string &line)
{
    // The first error of a validation run triggers ReportRenderingErrors while m_renderingError is
    // still false; the flag is then set, so later errors only add their line. ValidateEffect
    // clears the flag at its start, which arms this again. Errors must therefore go through here
    // and not be appended directly.
    if (!m_renderingError)
        ReportRenderingErrors();
    m_renderingError = true;
    errors += line;
    m_overlayText += line;
}

// A shader counts as inherited when it is not the pass's own shader of that kind and the pass is
// not the first. Pass 2 without a pixel shader of its own, using one from pass 1, gives true. The
// same in pass 0 gives false, because no earlier pass could report the fault.
bool LuPreviewDx9Manager::IsInheritedShader(LuPass *pass, LuShader *shader)
{
    LuShader *own = shader->IsPixelShader() ? pass->GetPixelShader() : pass->GetVertexShader();
    return shader != own && pass->GetPassIndex() != 0;
}

// Without a device there are no capabilities to read, so a limit of 2^30 stands for no limit and
// keeps callers from rejecting a pass. With a device, valid slot indices run from 0 to the
// returned value minus 1.
int LuPreviewDx9Manager::RenderTargetLimit() const
{
    if (!m_window || !m_window->GetDevice())
        return 1 << 30;
    return int(m_window->GetCaps().NumSimultaneousRTs);
}

// Checks the built effect without changing its nodes and gathers the faults in m_overlayText. It
// has to run after the resources are built, since it judges them by the handles stored in the
// nodes. Inside a message block it returns before clearing anything, so the results of the last
// run stay in place.
void LuPreviewDx9Manager::ValidateEffect()
{
    ILuApplication *app = getLuApp();
    if (app && app->IsInMessageBlock())
        return;
    m_overlayText.clear();
    m_showText = false;
    m_renderingError = false;
    // Bit 0 survives and bit 1 is dropped: 3 becomes 1, and 0 or 1 stays as it is. A reset that a
    // size mismatch held back is thereby released, unless this run finds a mismatch again and sets
    // 3 once more.
    m_resetRequest &= 1;
    if (!m_effect)
        return;
    std::u16string errors;
    if (m_effect->GetNumPasses() == 0)
        AddError(errors, u"\tEffect contains no rendering passes\n");
    else if (m_effect->GetNumEnabledPasses() == 0)
        AddError(errors, u"\tEffect contains no enabled rendering passes\n");
    bool mismatch = false;
    for (LuPass *pass : LuViewerPasses(m_effect)) {
        if (!pass->IsEnabled())
            continue;
        std::u16string passName = Name(pass);
        if (LuShader *vertex = pass->GetActiveVertexShader()) {
            if (vertex->GetShaderCode().GetLength() == 0)
                AddError(errors, u"\tVertex shader '" + Name(vertex) + u"' in pass '" + passName +
                                     u"' is empty.\n");
            ValidateShader(errors, pass, vertex);
        } else {
            AddError(errors, u"\tNo vertex shader found for pass '" + passName + u"'\n");
        }
        if (LuShader *pixel = pass->GetActivePixelShader())
            ValidateShader(errors, pass, pixel);
        else
            AddError(errors, u"\tNo pixel shader found for pass '" + passName + u"'\n");
        LuStreamMap *map = pass->GetStreamMap();
        if (!map) {
            AddError(errors, u"\tInvalid stream map in pass '" + passName + u"'\n");
        } else {
            LuPreviewDx9StreamMapResource *declaration =
                reinterpret_cast<LuPreviewDx9StreamMapResource *>(map->GetHandle());
            // The resource can exist while its declaration is missing, for example because no
            // geometry was there to derive it from, so both are tested.
            if (!declaration || !declaration->GetDeclaration())
                AddError(errors, u"\tInvalid vertex declaration defined in stream map '" +
                                     Name(map) + u"' in pass '" + passName +
                                     u"'. Check that the steam map is well-defined and that a "
                                     u"geometry object is present in the pass.\n");
        }
        LuModelData *model = pass->GetModel();
        if (!model)
            AddError(errors, u"\tInvalid geometry object in pass '" + passName + u"'\n");
        else if (!model->IsNodeValid() || !model->GetMeshContainer())
            AddError(errors, u"\tInvalid model file for model data '" + Name(model) +
                                 u"' in pass '" + passName + u"'\n");
        int limit = RenderTargetLimit();
        if (pass->GetNumRenderTargets() > limit)
            AddError(errors, LuPreviewFormat(u"\tPass %s exceeds the maximum number of "
                                             u"simultaneous render targets (%d, max %d)\n",
                                             passName.c_str(), pass->GetNumRenderTargets(), limit));
        // A width of -1 means that no size has been recorded yet. The first target with a texture,
        // or the one with index 0, sets the size, and later targets are compared with it. If
        // target 0 is 512 by 512 and the next is 256 by 256, an error is added and the device
        // reset is held back.
        int width = -1, height = -1;
        for (auto it = pass->BeginRenderTargets(); it != pass->EndRenderTargets(); ++it) {
            LuRenderTarget *target = *it;
            if (!target)
                continue;
            LuRenderableTexture *texture = target->GetRenderableTexture();
            if (!texture) {
                AddError(errors, u"\tInvalid renderable texture node referred by render target '" +
                                     Name(target) + u"' in pass '" + passName + u"'\n");
                continue;
            }
            if (target->GetIndex() == 0 || width < 0) {
                width = texture->GetWidth();
                height = texture->GetHeight();
            } else if (texture->GetWidth() != width || texture->GetHeight() != height) {
                AddError(errors, u"\tRender targets in pass " + passName +
                                     u" don't have matching dimensions'" + u"'\n");
                mismatch = true;
            }
            if (m_window &&
                !m_window->CheckDeviceFormat(LU_D3DUSAGE_RENDERTARGET, LU_D3DRTYPE_TEXTURE,
                                             LuD3DFormat(texture->GetFormat())))
                AddError(errors,
                         LuPreviewFormat(u"\t%s%s%s%s%s%s'\n",
                                         u"Unsupported render target format in texture "
                                         u"variable '",
                                         Name(texture).c_str(), u"' used by render target '",
                                         Name(target).c_str(), u"' in pass '", passName.c_str()));
        }
    }
    if (mismatch)
        m_resetRequest = 3;
    ComputeStatistics();
    if (m_renderingError) {
        if (!(app && app->IsInMessageBlock()) && m_report.ShouldWrite(m_overlayText))
            LuPreviewOutputText(m_overlayText);
    } else {
        // The answer is ignored; the call is made so that m_report takes note of an error-free
        // run, just as it takes note of an error text in the branch above.
        m_report.ShouldWrite(std::u16string());
        if (app)
            app->SetStatusText(u"Ready");
    }
}

// Has two ways of checking. For HLSL, the compiled constant table says what the shader needs, and
// each entry is looked up in the nodes. For other shaders there is no such table, so the constants
// and texture objects that the nodes list are checked directly.
void LuPreviewDx9Manager::ValidateShader(std::u16string &errors, LuPass *pass, LuShader *shader)
{
    bool inherited = IsInheritedShader(pass, shader);
    bool pixel = shader->IsPixelShader();
    const char16_t *kind = pixel ? u"pixel" : u"vertex";
    std::u16string shaderName = Name(shader), passName = Name(pass);
    LuPreviewDx9ShaderResource *resource =
        reinterpret_cast<LuPreviewDx9ShaderResource *>(shader->GetHandle());
    // The last test is true when the code is not empty: for length 40, !40 is 0 and 0 == 0 holds,
    // while for length 0, !0 is 1 and 1 == 0 fails. An empty shader with a resource but no shader
    // object is thus not called a compile failure; for vertex shaders ValidateEffect has already
    // reported it as empty.
    if (!resource || (!resource->HasShaderObject() && !shader->GetShaderCode().GetLength() == 0)) {
        if (!inherited)
            AddError(errors, LuPreviewFormat(u"\t%s shader '%s' failed to compile in pass '%s'.  "
                                             u"See Output window for details\n",
                                             pixel ? u"Pixel" : u"Vertex", shaderName.c_str(),
                                             passName.c_str()));
        return;
    }
    // A shader the pass only inherits is reported by the pass that owns it: the samplers it
    // reads are bound by that pass, whose texture stages stay in force for the passes after it,
    // and a report here would name a shader this pass does not have.
    if (inherited)
        return;
    if (LuPreviewDx9ShaderResource::IsHLSL(shader)) {
        LuDx9ConstantTable *table = resource->GetConstantTable();
        if (!table)
            return;
        LuDx9ConstantTableDesc tableDesc;
        if (!table->GetDesc(&tableDesc)) {
            LuWChar *full = shader->GetFullNameWithAPI();
            LU_PREVIEW_LOG(u"FAILED to retrieve constant table description for shader (%s)\n",
                           full ? full : u"");
            // The full name is a string handed over to the caller, so it must be freed on each
            // path that asks for it, and not before the log call has used it.
            LuStrFreeW(full);
            return;
        }
        LuHLShader *high = dynamic_cast<LuHLShader *>(shader);
        for (unsigned i = 0; i < tableDesc.Constants; ++i) {
            LuDx9ConstantHandle handle = table->GetConstant(nullptr, i);
            LuDx9ConstantDesc desc;
            // The count goes in as the room available, one description, and comes back as the
            // number filled in. It must be set to 1 again for each constant, which is why it is
            // declared inside the loop.
            unsigned count = 1;
            if (!handle || !table->GetConstantDesc(handle, &desc, &count) || count == 0) {
                LuWChar *full = shader->GetFullNameWithAPI();
                LU_PREVIEW_LOG(u"FAILED to retrieve constant description for shader (%s)\n",
                               full ? full : u"");
                LuStrFreeW(full);
                continue;
            }
            // A constant with a default value in the shader source can work without a matching
            // node, so its absence is no error.
            if (desc.DefaultValue)
                continue;
            std::u16string name = LuUtf8ToUtf16(desc.Name ? desc.Name : "");
            // This relies on the sampler types having consecutive values, from the general sampler
            // to the cube sampler. Of the remaining types, bool, int and float are checked and
            // others are passed over.
            bool sampler = desc.Type >= LU_DX9_PT_SAMPLER && desc.Type <= LU_DX9_PT_SAMPLERCUBE;
            if (!sampler) {
                if (desc.Type != LU_DX9_PT_BOOL && desc.Type != LU_DX9_PT_INT &&
                    desc.Type != LU_DX9_PT_FLOAT)
                    continue;
                LuShaderConstant *constant = shader->GetConstant(name.c_str());
                if (!constant)
                    AddError(errors, LuPreviewFormat(u"\tMissing shader constant named '%s' in %s "
                                                     u"shader '%s' in pass '%s'\n",
                                                     name.c_str(), kind, shaderName.c_str(),
                                                     passName.c_str()));
                else if (!constant->GetParameterNode())
                    AddError(errors, LuPreviewFormat(u"\tMissing shader constant parameter named "
                                                     u"'%s' in %s shader '%s' in pass '%s'\n",
                                                     name.c_str(), kind, shaderName.c_str(),
                                                     passName.c_str()));
                else if (!LuPreviewDx9ShaderResource::IsVariableCompatible(
                             constant->GetParameterNode(), desc))
                    AddError(errors, LuPreviewFormat(u"\tInvalid dimension or type in shader "
                                                     u"constant parameter named '%s' in %s shader "
                                                     u"'%s' in pass '%s'\n",
                                                     name.c_str(), kind, shaderName.c_str(),
                                                     passName.c_str()));
                continue;
            }
            const char16_t *vertexWord = pixel ? u"" : u"vertex";
            if (!high || !high->GetSampler(name.c_str())) {
                AddError(errors, LuPreviewFormat(u"\tMissing %s sampler named '%s' in %s shader "
                                                 u"'%s' in pass '%s'\n",
                                                 vertexWord, name.c_str(), kind, shaderName.c_str(),
                                                 passName.c_str()));
                continue;
            }
            // A texture object matches a sampler by name and by stage, so a vertex texture is not
            // accepted for a pixel shader sampler of the same name. The search does not stop at a
            // hit; if names repeat, the last match wins, and the vertex texture list is searched
            // second.
            LuTextureObject *object = nullptr;
            auto find = [&](LuPass::texture_iterator begin, LuPass::texture_iterator end) {
                for (auto it = begin; it != end; ++it)
                    if (*it && Name(*it) == name && (*it)->IsVertexTexture() == !pixel)
                        object = *it;
            };
            find(pass->BeginTextureObjects(), pass->EndTextureObjects());
            find(pass->BeginVertexTextureObjects(), pass->EndVertexTextureObjects());
            if (!object) {
                AddError(errors, LuPreviewFormat(u"\tMissing %s texture object named '%s' in %s "
                                                 u"shader '%s' in pass '%s'\n",
                                                 vertexWord, name.c_str(), kind, shaderName.c_str(),
                                                 passName.c_str()));
                continue;
            }
            LuTextureVariable *variable = ValidateTextureObject(errors, pass, shader, object);
            // A null variable means ValidateTextureObject has already reported the fault, so the
            // type check is skipped to avoid a second message about the same texture.
            if (variable && !LuPreviewDx9ShaderResource::IsVariableCompatible(variable, desc))
                AddError(errors, LuPreviewFormat(u"\tInvalid texture dimension or type in %s "
                                                 u"texture object named '%s' in %s shader '%s' in "
                                                 u"pass '%s'\n",
                                                 vertexWord, name.c_str(), kind, shaderName.c_str(),
                                                 passName.c_str()));
        }
        return;
    }
    for (auto it = shader->BeginConstants(); it != shader->EndConstants(); ++it)
        if (*it && !(*it)->GetParameterNode())
            AddError(errors, LuPreviewFormat(u"\tMissing shader constant named '%s' in %s shader "
                                             u"'%s' in pass '%s'\n",
                                             Name(*it).c_str(), kind, shaderName.c_str(),
                                             passName.c_str()));
    auto each = [&](LuPass::texture_iterator begin, LuPass::texture_iterator end) {
        for (auto it = begin; it != end; ++it)
            if (*it && (*it)->IsVertexTexture() == !pixel)
                ValidateTextureObject(errors, pass, shader, *it);
    };
    each(pass->BeginTextureObjects(), pass->EndTextureObjects());
    each(pass->BeginVertexTextureObjects(), pass->EndVertexTextureObjects());
}

// Returns the texture variable if its node is valid, and null after reporting a missing reference,
// a target of the wrong kind or an invalid image. An unsupported format is reported but still
// returns the variable, so that the caller can go on to compare its type with the shader's
// sampler.
LuTextureVariable *LuPreviewDx9Manager::ValidateTextureObject(std::u16string &errors, LuPass *pass,
                                                              LuShader *shader,
                                                              LuTextureObject *object)
{
    bool vertex = object->IsVertexTexture();
    const char16_t *kind = shader->IsPixelShader() ? u"pixel" : u"vertex";
    const char16_t *vertexWord = vertex ? u"vertex " : u"";
    std::u16string objectName = Name(object), shaderName = Name(shader), passName = Name(pass);
    LuTextureReference *reference = object->GetTextureReference();
    LuNode *target = reference ? reference->GetReference() : nullptr;
    if (!target) {
        AddError(errors, LuPreviewFormat(u"\tMissing texture reference in %s texture object named "
                                         u"'%s' in %s shader '%s' in pass '%s'\n",
                                         vertex ? u"vertex" : u"", objectName.c_str(), kind,
                                         shaderName.c_str(), passName.c_str()));
        return nullptr;
    }
    LuTextureVariable *variable = dynamic_cast<LuTextureVariable *>(target);
    if (!variable) {
        AddError(errors, LuPreviewFormat(u"\tInvalid texture reference in %s texture object named "
                                         u"'%s' in %s shader '%s' in pass '%s'\n",
                                         vertex ? u"vertex" : u"", objectName.c_str(), kind,
                                         shaderName.c_str(), passName.c_str()));
        return nullptr;
    }
    if (LuViewerIsRenderableTexture(variable)) {
        // Looks for an enabled earlier pass that writes this texture. For a texture read in pass
        // 2, passes 0 and 1 are searched; the pass's own targets do not count, since they are not
        // filled before it draws. Stopping at the first index that is not lower relies on the
        // passes being listed in index order.
        bool written = false;
        for (LuPass *earlier : LuViewerPasses(m_effect)) {
            if (earlier->GetPassIndex() >= pass->GetPassIndex())
                break;
            if (!earlier->IsEnabled())
                continue;
            for (auto it = earlier->BeginRenderTargets(); it != earlier->EndRenderTargets(); ++it)
                if (*it && static_cast<LuNode *>((*it)->GetRenderableTexture()) == target)
                    written = true;
        }
        if (!written) {
            // This is a warning and bypasses AddError, so it appears neither in the overlay nor in
            // m_renderingError, and the effect still counts as valid.
            LuPreviewOutputText(u"\tWARNING: Potentially invalid renderable texture contents: "
                                u"renderable texture '" +
                                Name(variable) + u"' used by " + vertexWord + u"texture object '" +
                                objectName + u"'\n\tin pass '" + passName +
                                u"' does not get initialized by previous passes in the effect\n");
            FillErrorRenderableTexture(static_cast<LuRenderableTexture *>(variable));
        }
    }
    if (variable->IsNodeValid()) {
        if (m_window) {
            LuD3DFormat format = LU_D3DFMT_UNKNOWN;
            LuD3DResourceType type = LU_D3DRTYPE_TEXTURE;
            // The check is dropped when the variable has no image loaded, because there is then no
            // format to ask about. A renderable texture keeps the plain texture type; an image
            // gets the volume or cube type from the kind of its variable.
            bool check = true;
            if (LuViewerIsRenderableTexture(variable)) {
                format = LuD3DFormat(static_cast<LuRenderableTexture *>(variable)->GetFormat());
            } else if (LuTexture *image = variable->GetTexture()) {
                format = LuGfxToD3DFormat(image->GetPixelFormat());
                if (variable->IsKindOf(u"Lu3DTextureVariable"))
                    type = LU_D3DRTYPE_VOLUMETEXTURE;
                else if (variable->IsKindOf(u"LuCubemapVariable"))
                    type = LU_D3DRTYPE_CUBETEXTURE;
            } else {
                check = false;
            }
            // In Direct3D 9 a format that a pixel shader can sample may be unsupported in a vertex
            // shader, so vertex textures are queried with a usage flag of their own.
            if (check && !m_window->CheckDeviceFormat(
                             vertex ? uint32_t(LU_D3DUSAGE_QUERY_VERTEXTEXTURE) : 0u, type, format))
                AddError(errors,
                         LuPreviewFormat(u"\t%s%s%s%s%s%s%s%s%s%s'\n", u"Unsupported ", vertexWord,
                                         u"texture format in texture variable '",
                                         Name(variable).c_str(), u"' used by ", vertexWord,
                                         u"texture object '", objectName.c_str(), u"' in pass '",
                                         passName.c_str()));
        }
        return variable;
    }
    AddError(errors, u"\tInvalid texture image file in texture variable '" + Name(variable) +
                         u"' used by " + (vertex ? u"vertex" : u"") + u" texture object '" +
                         objectName + u"' in pass '" + passName + u"'\n");
    return nullptr;
}

// --- device objects across resets ---

void LuPreviewDx9Manager::ReleaseDeviceObjects()
{
    // Direct3D 9 refuses to reset while resources in the default pool, or references to the back
    // buffer, are still held, so everything of that kind must go here. An object added to
    // RestoreDeviceObjects that lives in that pool needs its release in this function. The surface
    // pointers are nulled, so a second call does no harm to them.
    ReleaseAllRenderableTextureResources(true);
    ReleaseOverlayBuffers();
    ReleaseQuadBuffers();
    ReleaseFont();
    for (LuDx9Surface **surface : {&m_depthSurface, &m_backBuffer, &m_targetIcon})
        if (*surface) {
            (*surface)->Release();
            *surface = nullptr;
        }
}

// The counterpart of ReleaseDeviceObjects, to be called after it: the surface pointers are
// overwritten here, and a surface still held would be leaked. A failure ends the function but
// keeps what was already created, so later users may meet a null back buffer or depth surface.
void LuPreviewDx9Manager::RestoreDeviceObjects()
{
    LuDx9Device *device = Device();
    if (!device)
        return;
    CreateTriadBuffers();
    CreateBoundingBoxBuffers();
    CreateRenderingFont();
    RecomputeLayout();
    RestoreRenderableTextures();
    LoadTargetIcon();
    // GetBackBuffer adds a reference to the surface. It must be given back before the next reset,
    // which ReleaseDeviceObjects does.
    if (LuFailed(device->GetBackBuffer(0, 0, LU_D3DBACKBUFFER_TYPE_MONO, &m_backBuffer))) {
        m_backBuffer = nullptr;
        LU_PREVIEW_LOG(u"FAILED to retrieve the back buffer\n");
        return;
    }
    LuD3DSurfaceDesc desc = {};
    if (LuFailed(m_backBuffer->GetDesc(&desc))) {
        LU_PREVIEW_LOG(u"FAILED to retrieve back buffer description on restore device objects "
                       u"after a reset\n");
        return;
    }
    const LuD3DPresentParameters &parameters = m_window->GetPresentParameters();
    // The depth surface takes its size from the back buffer and its multisample settings from the
    // presentation parameters, because Direct3D 9 requires a depth buffer at least as large as the
    // render target and with the same multisampling.
    if (LuFailed(device->CreateDepthStencilSurface(
            desc.Width, desc.Height, parameters.AutoDepthStencilFormat, parameters.MultiSampleType,
            parameters.MultiSampleQuality, 0, &m_depthSurface))) {
        m_depthSurface = nullptr;
        LU_PREVIEW_LOG(u"FAILED to create depth surface while restoring device objects\n");
        return;
    }
    if (LuFailed(device->SetDepthStencilSurface(m_depthSurface)))
        LU_PREVIEW_LOG(u"FAILED to set depth buffer\n");
    device->SetRenderState(LU_D3DRS_ZENABLE, LU_D3DZB_TRUE);
}

// The surface is in the default pool and is lost on a reset, so the picture is read from disk
// again each time. On failure m_targetIcon ends up null, with a line in the log, and the rest of
// the restore goes on.
void LuPreviewDx9Manager::LoadTargetIcon()
{
    LuDx9Device *device = Device();
    if (LuFailed(device->CreateOffscreenPlainSurface(16, 16, LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_DEFAULT,
                                                     &m_targetIcon))) {
        m_targetIcon = nullptr;
        LU_PREVIEW_LOG(u"ERROR: failed to create render target bitmap surface\n");
        return;
    }
    // The picture lives in the data folder beside the program, whatever the current folder.
    QImage image(QString::fromStdU16String(
        LuPathCombine(LuPathGetModuleDirectory(), u"data/target_icon.bmp")));
    LuD3DLockedRect locked = {};
    // The image is tested first, so a missing file never locks the surface and there is no lock to
    // undo before the release.
    if (image.isNull() || LuFailed(m_targetIcon->LockRect(&locked, nullptr, 0)) || !locked.pBits) {
        LU_PREVIEW_LOG(u"ERROR loading render target bitmap into a surface when restoring device "
                       u"objects\n");
        m_targetIcon->Release();
        m_targetIcon = nullptr;
        return;
    }
    // Format_ARGB32 has the same 32-bit layout as the surface format A8R8G8B8, so pixels can be
    // copied as whole words. Scaling to 16 by 16 makes the fixed loop bounds valid for a picture
    // of any size.
    image = image.scaled(16, 16).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y) {
        // Pitch is the distance between rows in bytes and can be more than the 64 bytes that 16
        // pixels take up. With a pitch of 128, row 3 starts at byte 384, not 192, so the offset is
        // added before the cast to 32-bit pixels.
        uint32_t *row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(locked.pBits) +
                                                     size_t(y) * locked.Pitch);
        const uint32_t *in = reinterpret_cast<const uint32_t *>(image.constScanLine(y));
        // Opaque green is the colour key: those pixels are transparent.
        for (int x = 0; x < 16; ++x)
            row[x] = in[x] == 0xFF00FF00u ? 0u : in[x];
    }
    m_targetIcon->UnlockRect();
}

// Rebuilds the renderable textures after a reset and points the references at them again. The list
// starts with the textures that CollectRenderableTextures finds and adds those that are merely
// read through a reference, without duplicates, so a texture that no pass writes is restored as
// well.
void LuPreviewDx9Manager::RestoreRenderableTextures()
{
    if (!m_effect)
        return;
    std::vector<LuRenderableTexture *> textures;
    CollectRenderableTextures(m_effect, textures, nullptr);
    for (LuTextureReference *reference : LuViewerTextureReferences(m_effect)) {
        LuNode *target = reference->GetReference();
        if (LuViewerIsRenderableTexture(target) &&
            std::find(textures.begin(), textures.end(), target) == textures.end())
            textures.push_back(static_cast<LuRenderableTexture *>(target));
    }
    for (LuRenderableTexture *texture : textures) {
        LuPreviewDx9RenderableTextureResource *resource =
            UpdateRenderableTextureResource(texture, true);
        // The handles still hold pointers from before the reset, so each reference to this texture
        // gets the new one. If the rebuild failed, they get zero, not a dangling pointer.
        for (LuTextureReference *reference : LuViewerTextureReferences(m_effect))
            if (reference->GetReference() == texture)
                reference->SetHandle(reinterpret_cast<intptr_t>(resource));
    }
    // Resources whose node the effect no longer uses are released. Their nodes are gathered first,
    // because releasing one while looping over m_renderableTextures could remove an element and
    // invalidate the loop.
    std::vector<LuNode *> stale;
    for (auto &resource : m_renderableTextures)
        if (std::find(textures.begin(), textures.end(), resource->GetNode()) == textures.end())
            stale.push_back(resource->GetNode());
    for (LuNode *node : stale)
        ReleaseRenderableTextureResource(node);
}
