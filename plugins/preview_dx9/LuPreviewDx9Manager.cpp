// Construction, settings and the host's messages of the rendering manager.
#include "LuPreviewDx9Manager.h"

#include "ILuApplication.h"
#include "ILuPreviewDx9View.h"
#include "ILuStateManager.h"
#include "LuCamera.h"
#include "LuClock.h"
#include "LuD3DHLSLIncludeInterface.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuPass.h"
#include "LuPreviewDx9CameraMath.h"
#include "LuPreviewDx9Log.h"
#include "LuPreviewDx9Model.h"
#include "LuPreviewDx9Shader.h"
#include "LuPreviewDx9Texture.h"
#include "LuPreviewDx9Window.h"
#include "LuState.h"
#include "LuTextureObject.h"
#include "LuUtilWaitCursor.h"
#include "LuViewerCamera.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

const char16_t kD3D[] = u"D3D";

int ScreenDpi()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (QScreen *screen = QGuiApplication::primaryScreen())
            return int(screen->logicalDotsPerInchY() + 0.5);
    return 96;
}

// Builds the texture object of one sampler, with a node for each texture stage and sampler state
// the state manager lists for D3D. Without a state manager it gets no state nodes. The caller owns
// the result; the manager deletes its own in the destructor.
LuTextureObject *MakeDefaultTextureObject(bool vertex, int index, ILuStateManager *states)
{
    LuTextureObject *object = new LuTextureObject(vertex, index, kD3D);
    if (states) {
        int textureStates = states->GetNumTextureStates(kD3D);
        for (int i = 0; i < textureStates; ++i)
            object->AddTextureStageState(
                new LuState(states->GetTextureStateID(kD3D, i), 0, u"TEXTURE_STATE"));
        int samplerStates = states->GetNumSamplerStates(kD3D);
        for (int i = 0; i < samplerStates; ++i)
            object->AddSamplerState(
                new LuState(states->GetSamplerStateID(kD3D, i), 0, u"SAMPLER_STATE"));
    }
    object->Update(LU_NODE_UPDATE_GENERAL, object);
    return object;
}

// A resource gives its device objects back before its list destroys it.
template <class Resource> std::function<void(Resource &)> ReleaseFirst()
{
    // The call needs the complete resource type, so the headers of these classes must be included
    // here; the forward declarations in the manager's header are not enough.
    return [](Resource &resource) { resource.Release(); };
}

} // namespace

// Prepares what can exist before a device does: the preview camera, the font description and the
// default state nodes. The window is kept as a plain pointer and not owned. Values from a real
// device come later, when the window calls CaptureDefaultStates.
LuPreviewDx9Manager::LuPreviewDx9Manager(LuPreviewDx9Window *window)
    : m_window(window)
    , m_trackball(LU_COORDINATE_SYSTEM_LEFT_HANDED)
    , m_textures(ReleaseFirst<LuPreviewDx9TextureResource>())
    , m_renderableTextures(ReleaseFirst<LuPreviewDx9RenderableTextureResource>())
    , m_models(ReleaseFirst<LuPreviewDx9ModelResource>())
    , m_vertexShaders(ReleaseFirst<LuPreviewDx9VertexShader>())
    , m_pixelShaders(ReleaseFirst<LuPreviewDx9PixelShader>())
    , m_streamMaps(ReleaseFirst<LuPreviewDx9StreamMapResource>())
{
    m_passView.Identity();
    m_passProjection.Identity();
    m_activeView.Identity();
    m_activeProjection.Identity();
    m_menu.Check(LU_PREVIEW_CMD_HAL, true);
    // Without a host the camera mode keeps its initial value of 4.
    if (ILuApplication *app = getLuApp())
        m_cameraMode = app->GetCameraMode();
    m_previewCamera = std::make_unique<LuCamera>();
    m_previewCamera->SetName(u"DirectX Preview Window Camera");
    ResetCamera();
    m_fontDescription.height = LuPreviewDefaultFontHeight(ScreenDpi());
    m_fontDescription.charSet = 1;
    m_fontDescription.faceName = u"Courier";

    ILuStateManager *states = LuGetStateManager();
    if (states) {
        int count = states->GetNumRenderStates(kD3D);
        for (int i = 0; i < count; ++i)
            m_defaultStates.AddRenderState(
                new LuState(states->GetRenderStateID(kD3D, i), 0, u"RENDER_STATE"));
    }
    m_defaultStates.Update(LU_NODE_UPDATE_GENERAL, &m_defaultStates);
    // Sixteen pixel samplers, then four vertex samplers. The vertex ones are indexed 0 to 3 here
    // and correspond to samplers 257 to 260.
    for (int i = 0; i < 16; ++i)
        m_defaultTextureObjects.push_back(MakeDefaultTextureObject(false, i, states));
    for (int i = 0; i < 4; ++i)
        m_defaultVertexTextureObjects.push_back(MakeDefaultTextureObject(true, i, states));
}

// Resources and the font are released first, while the members they may rely on still exist; the
// widgets and the default objects held by raw pointer follow.
LuPreviewDx9Manager::~LuPreviewDx9Manager()
{
    CleanupAllResources(0);
    ReleaseFont();
    // A QPointer becomes null when its widget is destroyed elsewhere, so a picker that is already
    // gone is not deleted twice.
    if (m_colorPicker)
        delete m_colorPicker.data();
    // The camera editor may be editing the preview camera, which goes with the manager.
    if (m_cameraEditor)
        delete m_cameraEditor.data();
    for (LuTextureObject *object : m_defaultTextureObjects)
        delete object;
    for (LuTextureObject *object : m_defaultVertexTextureObjects)
        delete object;
    m_waitCursor.reset();
    // This drops only the pointers; the nodes are not deleted here.
    m_effectVariables.clear();
    m_passVariables.clear();
}

// --- small helpers ---

LuDx9Device *LuPreviewDx9Manager::Device() const
{
    // The device is asked of the window on every call instead of being cached, so a rebuild cannot
    // leave an old pointer behind in this class.
    return m_window ? m_window->GetDevice() : nullptr;
}

void LuPreviewDx9Manager::Repaint()
{
    if (m_window && m_window->GetView())
        m_window->GetView()->Invalidate();
}

LuEffectWorkspace *LuPreviewDx9Manager::Workspace() const
{
    ILuApplication *app = getLuApp();
    return app ? app->GetWorkspace() : nullptr;
}

LuEffect *LuPreviewDx9Manager::DefaultEffect() const
{
    LuEffectWorkspace *workspace = Workspace();
    return workspace ? workspace->GetDefaultEffect(kD3D) : nullptr;
}

bool LuPreviewDx9Manager::HasDevice()
{
    return Device() != nullptr;
}

// --- settings ---

void LuPreviewDx9Manager::SetClearColor(uint32_t colorref)
{
    m_clearColor = colorref;
    // Red is the lowest byte and alpha the highest. For 0xFF0080FF the floats are red 1.0, green
    // 128 / 255 = 0.502, blue 0.0 and alpha 1.0; a value with a zero top byte gives alpha 0.
    for (int i = 0; i < 4; ++i)
        m_clearColorFloats[i] = float((colorref >> (8 * i)) & 0xFF) / 255.0f;
}

void LuPreviewDx9Manager::EnableDepthClear(bool enabled)
{
    m_clearDepth = enabled;
    if (enabled)
        LuPreviewOutput(u"DirectX Preview Window: Enabled depth buffer clearing with clear value "
                        u"of %f.\n",
                        double(m_depthClearValue));
    else
        LuPreviewOutputText(u"DirectX Preview Window: Disabled depth buffer clearing.\n");
}

void LuPreviewDx9Manager::EnableStencilClear(bool enabled)
{
    m_clearStencil = enabled;
    if (enabled)
        LuPreviewOutput(u"DirectX Preview Window: Enabled stencil buffer clearing with clear value "
                        u"of %d.\n",
                        m_stencilClearValue);
    else
        LuPreviewOutputText(u"DirectX Preview Window: Disabled stencil buffer clearing.\n");
}

void LuPreviewDx9Manager::SetDepthClearValue(float value)
{
    // Stored whether or not depth clearing is enabled, so a value set while it is off is the one
    // in force once it is turned on.
    m_depthClearValue = value;
    LuPreviewOutput(u"DirectX Preview Window: Setting depth clear value to %f\n", double(value));
}

void LuPreviewDx9Manager::SetStencilClearValue(int value)
{
    m_stencilClearValue = value;
    LuPreviewOutput(u"DirectX Preview Window: Setting stencil clear value to %d\n", value);
}

void LuPreviewDx9Manager::SetOnDemandRendering(bool onDemand)
{
    m_renderOnDemand = onDemand;
    if (onDemand) {
        LuPreviewOutputText(u"DirectX Preview window: IMPORTANT: Rendering ON DEMAND is enabled. "
                            u"To render next frame, press 'space'. Clearing is disabled.\n");
        return;
    }
    // With no window, or on the reference device, the on-demand flag is already off but no frame
    // is requested and no message is written.
    if (!m_window || m_window->GetDeviceType() == LU_D3DDEVTYPE_REF)
        return;
    m_frameRequested = true;
    LuPreviewOutputText(u"DirectX Preview window: rendering on demand is disabled, will be "
                        u"rendering continuosly.\n");
}

void LuPreviewDx9Manager::SetFontColor(uint32_t argb)
{
    m_fontColor = argb;
}

void LuPreviewDx9Manager::SetFontDescription(const LuPreviewDx9FontDesc &font)
{
    // Only the description is replaced; a font already held in m_font is left as it is.
    m_fontDescription = font;
}

void LuPreviewDx9Manager::SetHLSLIncludePath(const std::u16string &path)
{
    // The path is set on an object obtained from a global function, not on a member, so it is not
    // kept per manager. Without that object the path is dropped.
    if (LuD3DHLSLIncludeInterface *include = LuGetHLSLIncludeInterface())
        include->SetIncludePath(LuString<LuWChar>(path.c_str()));
}

void LuPreviewDx9Manager::CopyCameraSettings(const LuPreviewDx9CameraSettings &camera)
{
    camera.ApplyTo(*m_previewCamera);
}

void LuPreviewDx9Manager::SetViewportSize(int width, int height)
{
    m_viewportWidth = float(width);
    m_viewportHeight = float(height);
    // Clamping to 1 avoids a division by zero when the window has no area: width 0 gives an
    // inverse of 1, width 800 gives 0.00125. The plain sizes above keep the real 0.
    m_inverseWidth = 1.0f / float(std::max(width, 1));
    m_inverseHeight = 1.0f / float(std::max(height, 1));
}

// Tears down the resources, has the window set up the device again with the same device type, then
// restores the device objects and the effect. Calling it with the current mode does nothing.
void LuPreviewDx9Manager::SwitchRefreshMode(int mode)
{
    if (mode == m_refreshMode)
        return;
    m_refreshMode = mode;
    // Remembered here because m_effect is cleared before the device is rebuilt, and SetEffect
    // needs it at the end.
    LuEffect *effect = m_effect;
    CleanupAllResources(2);
    m_effect = nullptr;
    Repaint();
    // When the device cannot be set up, the manager is left without an effect, as nothing may be
    // built on it.
    if (!m_window || !m_window->SetDeviceTypeAndInitialize(m_window->GetDeviceType()))
        return;
    // Device objects come back before SetEffect, which is called last so that the effect meets a
    // restored device.
    RestoreDeviceObjects();
    if (effect)
        SetEffect(effect);
}

// --- host messages ---

int LuPreviewDx9Manager::OnEvent(int message, intptr_t param1, intptr_t param2, const void *)
{
    // A message that arrives without a window or view is logged and answered with 0, before any
    // handler runs.
    if (!m_window || !m_window->GetView()) {
        LU_PREVIEW_LOG(u"ERROR: DirectX preview window doesn't have a valid frame window\n");
        return 0;
    }
    // The manager passes itself as the handler interface, so the dispatcher calls back into
    // overrides such as OnNodeChanged. The sender is not passed on.
    return LuPreviewDispatchMessage(*this, message, param1, param2);
}

void LuPreviewDx9Manager::ResetViewState()
{
    ResetCamera();
    m_viewMode = LU_PREVIEW_VIEW_PASSES;
    // The toggles flip the current state, so each is called only when its overlay is on; an
    // unconditional call would switch a hidden one on. The statistics flag is not touched here.
    if (m_showTriad)
        ToggleTriad();
    if (m_showBoundingBox)
        ToggleBoundingBox();
    // Replaces the placeholder frequency of 1 with the real number of counter ticks per second.
    m_counterFrequency = LuQueryPerformanceFrequency();
}
