#include "LuGfxUtilD3D.h"

#include "LuDx9.h"
#include "LuDx9Device.h"
#include "LuDx9EglTarget.h"
#include "LuErrorLog.h"
#include "LuGfxContextScope.h"
#include "LuGfxVersionCheck.h"

#include <memory>

namespace {

const char16_t kLogSource[] = u".\\GfxUtil\\source\\LuGfxUtilD3D";

// Size of the shared device's off-screen target and back buffer: the device never presents,
// it only draws into render targets of its own.
constexpr int kTargetSize = 16;

// The library's Direct3D state: one instance from library load to unload.
struct D3DData
{
    D3DData()
    {
        presentParameters.BackBufferWidth = kTargetSize;
        presentParameters.BackBufferHeight = kTargetSize;
        presentParameters.BackBufferFormat = LU_D3DFMT_UNKNOWN;
        presentParameters.BackBufferCount = 1;
        presentParameters.MultiSampleType = LU_D3DMULTISAMPLE_NONE;
        presentParameters.MultiSampleQuality = 0;
        presentParameters.SwapEffect = LU_D3DSWAPEFFECT_COPY;
        presentParameters.hDeviceWindow = nullptr;
        presentParameters.Windowed = 1;
        presentParameters.EnableAutoDepthStencil = 0;
        presentParameters.AutoDepthStencilFormat = LU_D3DFMT_UNKNOWN;
        presentParameters.Flags = 0;
        presentParameters.FullScreen_RefreshRateInHz = 0;
        presentParameters.PresentationInterval = 0;
    }
    // A device and target still alive at process exit are left to the operating system: the
    // driver may already be gone, so no GL or EGL call is made here. Only the entry point is
    // forgotten.
    virtual ~D3DData()
    {
        create = nullptr;
        target.release();
    }

    LuDx9 *d3d = nullptr;
    LuDx9Device *device = nullptr;
    LuD3DDevType deviceType = LU_D3DDEVTYPE_HAL;
    LuD3DDisplayMode displayMode = {};
    LuD3DPresentParameters presentParameters = {};
    // Direct3DCreate9; set by LuGfxUtilD3DInitialize.
    LuDx9 *(*create)(uint32_t) = nullptr;
    std::unique_ptr<LuDx9EglTarget> target;
};

D3DData g_d3d;

void LogCreateFailure(LuHResult result)
{
    const char16_t *text = nullptr;
    if (result == LU_D3DERR_OUTOFVIDEOMEMORY) {
        text = u"FAILED to create a D3D device during initialization of the X Loader plug-in: "
               u"out of video memory\n";
    } else if (result == LU_D3DERR_NOTAVAILABLE) {
        text = u"FAILED to create a D3D device during initialization of the X Loader plug-in "
               u"because device doesn't support queried technique\n";
    } else if (result == LU_D3DERR_INVALIDCALL) {
        text = u"FAILED to create a D3D device during initialization of the X Loader plug-in due "
               u"to invalid parameters\n";
    }
    if (text && !LuSetupErrorLog(kLogSource, __LINE__, true, false)) {
        LuErrorLogText(text);
    }
}

void CreateSharedDevice()
{
    if (!g_d3d.create || g_d3d.device) {
        return;
    }
    if (!g_d3d.d3d) {
        g_d3d.d3d = g_d3d.create(LU_D3D_SDK_VERSION);
    }
    if (!g_d3d.d3d) {
        return;
    }
    if (LuFailed(g_d3d.d3d->GetAdapterDisplayMode(LU_D3DADAPTER_DEFAULT, &g_d3d.displayMode))) {
        if (!LuSetupErrorLog(kLogSource, __LINE__, true, false)) {
            LuErrorLogText(u"FAILED to get default adapter display mode.\n");
        }
        return;
    }
    LuGfxContextScope keep(nullptr);
    if (!g_d3d.target) {
        // A target whose context cannot be made stays without one: the device creation below
        // then fails as "not available" and is logged.
        g_d3d.target = std::make_unique<LuDx9EglTarget>();
        g_d3d.target->Create(kTargetSize, kTargetSize);
    }
    LuHResult result =
        g_d3d.d3d->CreateDevice(LU_D3DADAPTER_DEFAULT, LU_D3DDEVTYPE_HAL, g_d3d.target.get(),
                                LU_D3DCREATE_HARDWARE_VERTEXPROCESSING | LU_D3DCREATE_MULTITHREADED,
                                &g_d3d.presentParameters, &g_d3d.device);
    if (LuSucceeded(result)) {
        return;
    }
    g_d3d.deviceType = LU_D3DDEVTYPE_REF;
    result =
        g_d3d.d3d->CreateDevice(LU_D3DADAPTER_DEFAULT, LU_D3DDEVTYPE_REF, g_d3d.target.get(),
                                LU_D3DCREATE_MIXED_VERTEXPROCESSING | LU_D3DCREATE_MULTITHREADED,
                                &g_d3d.presentParameters, &g_d3d.device);
    if (LuFailed(result)) {
        g_d3d.device = nullptr;
        LogCreateFailure(result);
    }
}

} // namespace

bool LuGfxUtilD3DInitialize()
{
    // The layer is linked, so "loading Direct3D" cannot fail; what can is the version check.
    g_d3d.create = &LuDx9Create;
    return LuGfxCheckDirectXVersion(&LuGfxQueryDirectXVersion);
}

void LuGfxUtilInit()
{
    CreateSharedDevice();
}

void LuGfxUtilUninitialize()
{
    LuGfxContextScope keep(nullptr);
    if (g_d3d.device) {
        g_d3d.device->Release();
        g_d3d.device = nullptr;
    }
    if (g_d3d.d3d) {
        g_d3d.d3d->Release();
        g_d3d.d3d = nullptr;
    }
    g_d3d.target.reset();
    g_d3d.create = nullptr;
}

LuDx9Device *LuGfxGetD3DDevice()
{
    return g_d3d.device;
}

LuDx9 *LuGfxGetD3D()
{
    return g_d3d.d3d;
}

LuD3DDevType LuGfxGetD3DDeviceType()
{
    return g_d3d.deviceType;
}

LuD3DDisplayMode LuGfxGetD3DDisplayMode()
{
    return g_d3d.displayMode;
}

LuD3DPresentParameters *LuGfxGetD3DPresentParameters()
{
    return &g_d3d.presentParameters;
}

ILuDx9Target *LuGfxGetSharedDeviceTarget()
{
    return g_d3d.device ? g_d3d.target.get() : nullptr;
}

void LuwGfxPlayMovie(const char16_t *)
{}

void LuwGfxPlayMovieD3D(const char16_t *)
{}
