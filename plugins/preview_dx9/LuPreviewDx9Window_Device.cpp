// The viewer's own device: made with the user's formats or the nearest the hardware takes, the
// hardware device first and the reference rasteriser when that fails; made again when a device
// setting changes, reset after a resize or a lost device, and presented once per frame.
#include "ILuPreviewDx9View.h"
#include "LuDx9.h"
#include "LuDx9Device.h"
#include "LuEffect.h"
#include "LuGfxFormat.h"
#include "LuPreviewDx9Log.h"
#include "LuPreviewDx9Manager.h"
#include "LuPreviewDx9Menu.h"
#include "LuPreviewDx9Reports.h"
#include "LuPreviewDx9Window.h"
#include "LuUiServices.h"

namespace {

// Creation runs twice for one working device. InitializeDevice first makes a short-lived query
// device, from which the manager captures default states, then releases it and makes the one that
// renders. Both go through CreateDeviceOfType, which fills m_parameters with the help of the
// Select methods; these overwrite the user's wish in the member when the hardware refuses it, so
// later calls start from a value that worked. Render checks the device each frame and leads a
// device that may be reset through Resize to ResetDevice, which reuses m_parameters. The manager's
// device objects must be released before a reset and are restored only after it succeeds.
const uint32_t kVertexShader10 = 0xFFFE0100;
// These version tokens hold the major number in the second lowest byte and the minor in the
// lowest, so a plain unsigned comparison orders them: 0xFFFE0100 is less than 0xFFFE0101.
const uint32_t kVertexShader11 = 0xFFFE0101;

void Box(const char16_t *text, const char16_t *caption, unsigned flags)
{
    LuGetUiServices()->MessageBox(text, caption, flags);
}

} // namespace

// Starts from nothing: the old device goes first, with the manager's objects while that device
// still exists. A fallback made for the query device, such as another device type or depth format,
// stays in the members and so carries over to the second creation.
bool LuPreviewDx9Window::InitializeDevice()
{
    ReleaseDevice(true);
    if (LuFailed(CreateQueryDevice())) {
        LU_PREVIEW_LOG(u"DirectX Preview Window: Failed to create queriable device\n");
        return false;
    }
    // The states are read from the query device because it is never created with the pure flag; a
    // pure Direct3D 9 device does not answer most state queries.
    if (m_manager)
        m_manager->CaptureDefaultStates(m_device);
    // The manager gave up its objects at the top and has not been asked to restore them since, so
    // only the device and the interface go here.
    ReleaseDevice(false);
    return LuSucceeded(CreateDevice());
}

LuHResult LuPreviewDx9Window::CreateQueryDevice()
{
    return CreateDeviceOfType(true);
}

LuHResult LuPreviewDx9Window::CreateDevice()
{
    return CreateDeviceOfType(false);
}

// Fills m_d3d and m_device and returns LU_D3D_OK, or fails without setting m_device. The query
// variant uses a fixed back buffer format, no multisampling and no pure device, and it leaves the
// pending resize and the manager's device type alone. m_deviceType is input and output: each
// fallback below rewrites it, so callers must read it again afterwards.
LuHResult LuPreviewDx9Window::CreateDeviceOfType(bool query)
{
    ILuDx9Target *target = m_view ? m_view->GetTarget() : nullptr;
    m_d3d = LuDx9Create(LU_D3D_SDK_VERSION);
    if (!m_d3d || !target) {
        // A missing target also leads here, so an interface that was just created has to be
        // released before failing.
        if (m_d3d) {
            m_d3d->Release();
            m_d3d = nullptr;
        }
        Box(u"Lumora requires DirectX 9 to be installed in order to render this effect.  Please "
            u"Install DirectX 9.",
            u"Lumora", LU_MB_ICONWARNING);
        return LU_E_FAIL;
    }
    if (!query)
        LU_PREVIEW_LOG(u"Successfully created D3D: %d\n", 1);
    if (LuFailed(m_d3d->GetAdapterDisplayMode(0, &m_displayMode))) {
        LU_PREVIEW_LOG(u"FAILED to get default adapter display mode.\n");
        return LU_E_FAIL;
    }
    // The new back buffer takes its size from the target window, since width and height are not
    // set below and zero means the client area in windowed mode. A resize still waiting is
    // therefore settled, and Resize() would skip its reset as long as the flag stayed set.
    if (!query)
        m_resize.SetResizePending(false);
    m_parameters = LuD3DPresentParameters();
    m_parameters.Windowed = 1;
    // Direct3D 9 allows multisampling only with the discard swap effect, so SelectMultisampleType
    // depends on this choice.
    m_parameters.SwapEffect = LU_D3DSWAPEFFECT_DISCARD;
    m_parameters.BackBufferCount = 1;
    if (query)
        m_parameters.BackBufferFormat = LU_D3DFMT_X8R8G8B8;
    else
        SelectBackBufferFormat();
    m_parameters.EnableAutoDepthStencil = 1;
    // When no depth format is accepted, the helper leaves D16 in the parameters and the reference
    // device is tried first below.
    if (!SelectDepthStencilFormat())
        m_deviceType = LU_D3DDEVTYPE_REF;
    // Multisampling comes last of the three choices because its check reads both the back buffer
    // format and the depth format from m_parameters.
    if (query)
        m_parameters.MultiSampleType = LU_D3DMULTISAMPLE_NONE;
    else
        SelectMultisampleType();
    // The condition groups as (query || m_refreshMode == 1). Mode 1 waits for the vertical
    // retrace, while other modes present at once.
    m_parameters.PresentationInterval =
        query || m_refreshMode == 1 ? LU_D3DPRESENT_INTERVAL_ONE : LU_D3DPRESENT_INTERVAL_IMMEDIATE;
    // A failed query is only logged. If caps is still all zero, its shader version 0 is below
    // either minimum, so software vertex processing is chosen.
    LuD3DCaps9 caps = {};
    if (LuFailed(m_d3d->GetDeviceCaps(0, LuD3DDevType(m_deviceType), &caps)))
        LU_PREVIEW_LOG(u"ERROR: Failed to retrieve device caps\n");
    uint32_t flags = query ? LU_D3DCREATE_HARDWARE_VERTEXPROCESSING
                           : LU_D3DCREATE_HARDWARE_VERTEXPROCESSING | LU_D3DCREATE_PUREDEVICE;
    uint32_t minimum = query ? kVertexShader11 : kVertexShader10;
    // The query device asks for one version more. Hardware reporting 0xFFFE0100 gets software
    // processing for the query device, but hardware processing with the pure flag for the final
    // one, since 0xFFFE0100 is not below kVertexShader10.
    if (caps.VertexShaderVersion < minimum || m_deviceType == LU_D3DDEVTYPE_REF)
        flags = LU_D3DCREATE_SOFTWARE_VERTEXPROCESSING;

    LuDx9Device *device = nullptr;
    if (m_deviceType == LU_D3DDEVTYPE_REF) {
        // CreateDevice may write to the parameters it is given, so each attempt works on a copy,
        // and only the copy of a successful attempt is kept.
        LuD3DPresentParameters parameters = m_parameters;
        if (LuSucceeded(m_d3d->CreateDevice(0, LU_D3DDEVTYPE_REF, target,
                                            LU_D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters,
                                            &device))) {
            m_parameters = parameters;
            device->SetSoftwareVertexProcessing(1);
            LU_PREVIEW_LOG(u"Successfully created a D3D REF device\n");
        } else {
            Box(u"Unable to create a DirectX 9 REF device.", u"DirectX Preview Window",
                LU_MB_ICONINFORMATION);
            // With the type back at HAL and device still null, control falls into the HAL attempts
            // below.
            m_deviceType = LU_D3DDEVTYPE_HAL;
        }
    }
    // Reached when HAL was asked for, and also when the reference device asked for could not be
    // made.
    if (!device) {
        struct Attempt
        {
            uint32_t flags;
            int32_t software;
            const char16_t *line;
        };
        // Tried in order until one succeeds. If flags has already dropped to software, the first
        // entry asks for software too, and its second field becomes 1 so that
        // SetSoftwareVertexProcessing agrees with the creation flags.
        const Attempt attempts[3] = {
            {flags, flags == LU_D3DCREATE_SOFTWARE_VERTEXPROCESSING ? 1 : 0,
             u"Successfully created a D3D HAL device with hardware vertex processing.\n"},
            {LU_D3DCREATE_MIXED_VERTEXPROCESSING, 0,
             u"Successfully created a D3D HAL device with mixed vertex processing.\n"},
            {LU_D3DCREATE_SOFTWARE_VERTEXPROCESSING, 1,
             u"Successfully created a D3D HAL device with software vertex processing.\n"}};
        for (const Attempt &attempt : attempts) {
            LuD3DPresentParameters parameters = m_parameters;
            if (LuSucceeded(m_d3d->CreateDevice(0, LU_D3DDEVTYPE_HAL, target, attempt.flags,
                                                &parameters, &device))) {
                m_parameters = parameters;
                device->SetSoftwareVertexProcessing(attempt.software);
                LU_PREVIEW_LOG(u"%s", attempt.line);
                break;
            }
            // Cleared after a failure so that the null test below does not depend on what the
            // failed call left in the pointer.
            device = nullptr;
        }
        if (!device) {
            Box(u"Unable to create a DirectX 9 HAL device.", u"DirectX Preview Window",
                LU_MB_ICONINFORMATION);
            // Last resort. The type stays REF afterwards, so later format checks and creations
            // also ask about the reference device.
            m_deviceType = LU_D3DDEVTYPE_REF;
            LuD3DPresentParameters parameters = m_parameters;
            if (LuFailed(m_d3d->CreateDevice(0, LU_D3DDEVTYPE_REF, target,
                                             LU_D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters,
                                             &device))) {
                LU_PREVIEW_LOG(u"FAILED to create a D3D device completely.\n");
                m_d3d->Release();
                m_d3d = nullptr;
                return LU_E_FAIL;
            }
            m_parameters = parameters;
            device->SetSoftwareVertexProcessing(1);
            LU_PREVIEW_LOG(u"Successfully created a D3D REF device\n");
        }
    }
    m_device = device;
    if (LuFailed(m_device->GetDeviceCaps(&m_caps)))
        LU_PREVIEW_LOG(u"ERROR: Failed to retrieve device caps\n");
    // Reports the type that was really created, which may differ from the one requested. The query
    // device is not reported because it is about to be released.
    if (!query && m_manager)
        m_manager->HandleViewerCommand(LU_PREVIEW_CMD_DEVICE_TYPE, m_deviceType);
    return LU_D3D_OK;
}

// Needs m_d3d, m_deviceType and m_displayMode to be set. The display's own format is the starting
// value and gives way only if the device type accepts the requested format for windowed use on
// that display.
void LuPreviewDx9Window::SelectBackBufferFormat()
{
    LuD3DFormat requested = LuD3DFormat(m_backBufferFormat);
    m_parameters.BackBufferFormat = m_displayMode.Format;
    if (LuSucceeded(m_d3d->CheckDeviceType(0, LuD3DDevType(m_deviceType), m_displayMode.Format,
                                           requested, 1))) {
        m_parameters.BackBufferFormat = requested;
    } else {
        // The message is built before m_backBufferFormat is overwritten, so it names the format
        // that was refused.
        LuPreviewOutputText(u"DirectX Preview window: ERROR: Requested back buffer format (" +
                            LuPreviewBackBufferDescription(m_backBufferFormat) +
                            u") not supported on your hardware. Reverting to default format.\n");
        m_backBufferFormat = int(m_displayMode.Format);
    }
    LuPreviewOutputText(u"DirectX Preview window: Selected " +
                        LuPreviewBackBufferDescription(int(m_parameters.BackBufferFormat)) +
                        u", as back buffer format.\n");
}

// Looks for a format that can serve as a depth surface with the current display format and device
// type. Returns false if the user's format and the whole fallback list are refused; D16 then stays
// in the parameters, and the stencil setting is not touched.
bool LuPreviewDx9Window::SelectDepthStencilFormat()
{
    auto supported = [this](int format) {
        return LuSucceeded(m_d3d->CheckDeviceFormat(0, LuD3DDevType(m_deviceType),
                                                    m_displayMode.Format, LU_D3DUSAGE_DEPTHSTENCIL,
                                                    LU_D3DRTYPE_SURFACE, LuD3DFormat(format)));
    };
    m_parameters.AutoDepthStencilFormat = LU_D3DFMT_D16;
    if (supported(m_depthStencilFormat)) {
        m_parameters.AutoDepthStencilFormat = LuD3DFormat(m_depthStencilFormat);
    } else {
        bool found = false;
        // The first supported entry wins, so the order is the preference: if 75 is refused and 80
        // accepted, 80 is taken and 77 is never asked about.
        for (int format : {75, 80, 77, 71, 73}) {
            if (!supported(format))
                continue;
            m_parameters.AutoDepthStencilFormat = LuD3DFormat(format);
            // Storing the replacement also keeps the warning from appearing twice. This method
            // runs for the query device and again for the final one, and with an unchanged device
            // type the second run finds the stored format supported.
            m_depthStencilFormat = format;
            std::u16string text = u"DirectX Preview window: Cannot select specifies depth and "
                                  u"stencil buffer format because it is not supported by the "
                                  u"hardware you are running on. Instead able to select " +
                                  LuPreviewDepthStencilDescription(format) + u"\n";
            Box(text.c_str(), u"Error setting specified device format", LU_MB_ICONWARNING);
            LuPreviewOutputText(text);
            found = true;
            break;
        }
        if (!found) {
            LuPreviewOutputText(u"DirectX Preview window: FAILED to find any supported depth / "
                                u"stencil buffer formats - cannot create device using your "
                                u"hardware settings.\n");
            return false;
        }
    }
    LuPreviewOutputText(u"DirectX Preview window: Selected " +
                        LuPreviewDepthStencilDescription(int(m_parameters.AutoDepthStencilFormat)) +
                        u"\n");
    // This can only switch stencil clearing off. Once a format without stencil bits has cleared
    // the flag, a later format with stencil bits does not bring it back. Direct3D 9 rejects a
    // stencil clear on a buffer that has none, so the manager has to learn the result.
    m_stencilClearEnabled =
        m_stencilClearEnabled &&
        LuGfxDoesFormatHaveStencilBuffer(uint32_t(m_parameters.AutoDepthStencilFormat));
    if (m_manager)
        m_manager->EnableStencilClear(m_stencilClearEnabled);
    return true;
}

// Colour and depth buffers must share one sample type, so both formats are checked and a refusal
// of either falls back to no multisampling. Both formats must already be in m_parameters.
void LuPreviewDx9Window::SelectMultisampleType()
{
    m_parameters.MultiSampleType = LU_D3DMULTISAMPLE_NONE;
    LuD3DMultisampleType requested = LuD3DMultisampleType(m_multisampleType);
    if (LuSucceeded(m_d3d->CheckDeviceMultiSampleType(
            0, LuD3DDevType(m_deviceType), m_parameters.BackBufferFormat, 0, requested, nullptr)) &&
        LuSucceeded(m_d3d->CheckDeviceMultiSampleType(0, LuD3DDevType(m_deviceType),
                                                      m_parameters.AutoDepthStencilFormat, 0,
                                                      requested, nullptr))) {
        m_parameters.MultiSampleType = requested;
    } else {
        LuPreviewOutputText(u"DirectX Preview window: ERROR: Requested multisampling type (" +
                            LuPreviewMultisampleDescription(m_multisampleType) +
                            u") not supported on your hardware. Reverting to default sampling "
                            u"type (MULTISAMPLE_NONE).\n");
        m_multisampleType = 0;
    }
    LuPreviewOutputText(u"DirectX Preview window: Selected " +
                        LuPreviewMultisampleDescription(int(m_parameters.MultiSampleType)) +
                        u".\n");
}

// Releases in order of dependence: the manager's objects, then the device, then the interface that
// made it. The pointers are cleared, so a second call returns at once, and an interface left
// without a device by a failed creation is still released.
void LuPreviewDx9Window::ReleaseDevice(bool releaseManagerObjects)
{
    if (!m_device && !m_d3d)
        return;
    if (releaseManagerObjects && m_manager && m_device)
        m_manager->ReleaseDeviceObjects();
    if (m_device) {
        LU_PREVIEW_LOG(u"r e l e a s e d  D3D device %d\n", 1);
        m_device->Release();
        m_device = nullptr;
    }
    if (m_d3d) {
        LU_PREVIEW_LOG(u"r e l e a s e d  D3D %d\n", 1);
        m_d3d->Release();
        m_d3d = nullptr;
    }
}

void LuPreviewDx9Window::RecreateDevice()
{
    if (!m_manager)
        return;
    LuPreviewOutput(u"DirectX Preview window: Recreating DirectX device with user settings for "
                    u"%s device type.\n",
                    m_deviceType == LU_D3DDEVTYPE_HAL ? u"HAL" : u"REF");
    // Fetched before the cleanup so that the same effect can be set again on the new device.
    LuEffect *effect = m_manager->GetEffect();
    m_manager->CleanupAllResources(2);
    if (!m_view || !m_view->IsTargetReady())
        return;
    if (InitializeDevice()) {
        m_deviceError = false;
        int width = 0, height = 0;
        m_view->GetClientSize(width, height);
        // ResetDevice takes its dimensions from m_resize, so the size is recorded here for the
        // next reset. The viewport is set before the manager restores its objects, and the effect
        // is set last.
        m_resize.SetBackBufferSize(width, height);
        m_manager->SetViewportSize(width, height);
        m_manager->RestoreDeviceObjects();
        if (effect)
            m_manager->SetEffect(effect);
    } else {
        m_deviceError = true;
        LU_PREVIEW_LOG(u"DirectX Preview Window: ERROR recreating device during setting rendering "
                       u"device\n");
    }
}

// The type is stored first because InitializeDevice reads it from the member. True means that some
// device exists, not that it has the requested type. Unlike RecreateDevice, this neither sets
// sizes nor restores the manager's objects.
bool LuPreviewDx9Window::SetDeviceTypeAndInitialize(int type)
{
    if (!m_manager)
        return false;
    m_deviceType = type;
    bool ok = InitializeDevice();
    m_deviceError = !ok;
    return ok;
}

LuHResult LuPreviewDx9Window::ResetDevice()
{
    if (!m_manager || !m_device)
        return LU_E_FAIL;
    // Direct3D 9 refuses a reset while resources in the default pool still exist, so this must
    // come before Reset. If the reset fails, they stay released until a later one succeeds.
    m_manager->ReleaseDeviceObjects();
    // The zero stays in m_parameters, so after the first reset Direct3D makes no depth surface of
    // its own; only a new creation sets it to 1 again.
    m_parameters.EnableAutoDepthStencil = 0;
    m_parameters.BackBufferWidth = uint32_t(m_resize.BackBufferWidth());
    m_parameters.BackBufferHeight = uint32_t(m_resize.BackBufferHeight());
    LuHResult hr = m_device->Reset(&m_parameters);
    if (LuSucceeded(hr)) {
        m_manager->SetViewportSize(int(m_parameters.BackBufferWidth),
                                   int(m_parameters.BackBufferHeight));
        m_manager->RestoreDeviceObjects();
        return LU_D3D_OK;
    }
    if (hr == LU_E_OUTOFMEMORY || hr == LU_D3DERR_OUTOFVIDEOMEMORY)
        LU_PREVIEW_LOG(u"DirectX 9.0 Preview: lost current device, out of memory.\n");
    else if (hr == LU_D3DERR_DRIVERINTERNALERROR)
        LU_PREVIEW_LOG(u"DirectX 9.0 Preview: internal driver error, lost device.\n");
    else if (hr == LU_D3DERR_DEVICELOST)
        LU_PREVIEW_LOG(u"DirectX 9.0 Preview: lost current device.\n");
    else if (hr == LU_D3DERR_INVALIDCALL)
        LU_PREVIEW_LOG(u"DirectX 9.0 Preview: lost current device, invalid rest call.\n");
    return hr;
}

LuHResult LuPreviewDx9Window::Resize()
{
    if (!m_manager || !m_device || !m_d3d) {
        LU_PREVIEW_LOG(u"ERROR: trying to resize an invalid D3D window.\n");
        return LU_E_FAIL;
    }
    // Success without a reset. When Render came here for a device that needs one, the device stays
    // as it is and the next frame asks again.
    if (m_resize.IsResizePending())
        return LU_D3D_OK;
    return ResetDevice();
}

LuHResult LuPreviewDx9Window::Render()
{
    if (!m_device)
        return LU_D3D_OK; // the view paints the device error
    if (!m_manager || !m_d3d) {
        LU_PREVIEW_LOG(u"ERROR: trying to render in an invalid window\n");
        return LU_E_FAIL;
    }
    // Drawing is worthwhile only if the device is usable. A lost device cannot be reset yet, so
    // the frame is skipped and reported as success. Once it reports that it can be reset, this
    // call only resets it, and drawing resumes with the next one.
    LuHResult level = m_device->TestCooperativeLevel();
    if (level == LU_D3DERR_DEVICELOST) {
        LU_PREVIEW_LOG(u"LOST DEVICE: can't restore successfully\n");
        return LU_D3D_OK;
    }
    if (level == LU_D3DERR_DEVICENOTRESET) {
        LuHResult hr = Resize();
        if (LuFailed(hr))
            LU_PREVIEW_LOG(u"FAILED to reset the device and resize correctly\n");
        return hr;
    }
    if (LuFailed(level))
        return level;
    m_manager->RenderFrame();
    if (LuFailed(m_device->Present(nullptr, nullptr, nullptr, nullptr))) {
        LU_PREVIEW_LOG(u"FAILED to present during rendering.\n");
        return LU_E_FAIL;
    }
    // Reached only when the frame was really presented.
    m_manager->AfterPresent();
    return LU_D3D_OK;
}

// Answers for the current display format and for the device type left after any fallback. Without
// an interface the answer is false, which then does not mean that the hardware lacks the format.
bool LuPreviewDx9Window::CheckDeviceFormat(uint32_t usage, LuD3DResourceType type,
                                           LuD3DFormat format)
{
    if (!m_d3d)
        return false;
    return LuSucceeded(m_d3d->CheckDeviceFormat(0, LuD3DDevType(m_deviceType), m_displayMode.Format,
                                                usage, type, format));
}
