// The entry object of the layer (what Direct3DCreate9 hands out): one adapter, its display
// mode, the format and device checks, the caps and device creation.
#pragma once

#include "ILuDx9Target.h"
#include "LuD3DTypes.h"
#include "LuDx9Unknown.h"

class LuDx9Device;

constexpr uint32_t LU_D3D_SDK_VERSION = 32;

struct LuD3DDeviceCreationParameters
{
    uint32_t AdapterOrdinal;
    LuD3DDevType DeviceType;
    void *hFocusWindow;
    uint32_t BehaviorFlags;
};

class LU_DX9_API LuDx9 final : public LuDx9Unknown
{
public:
    uint32_t GetAdapterCount() const { return 1; }
    // The mode the host reported with SetAdapterDisplayMode (default 1920 x 1080, 60 Hz,
    // X8R8G8B8: there is no display to ask when drawing off-screen).
    LuHResult GetAdapterDisplayMode(uint32_t adapter, LuD3DDisplayMode *mode);
    void SetAdapterDisplayMode(const LuD3DDisplayMode &mode);

    LuHResult CheckDeviceType(uint32_t adapter, LuD3DDevType type, LuD3DFormat displayFormat,
                              LuD3DFormat backBufferFormat, int32_t windowed);
    LuHResult CheckDeviceFormat(uint32_t adapter, LuD3DDevType type, LuD3DFormat adapterFormat,
                                uint32_t usage, LuD3DResourceType resourceType, LuD3DFormat format);
    // Only MULTISAMPLE_NONE is offered: back buffers and targets are single-sampled.
    LuHResult CheckDeviceMultiSampleType(uint32_t adapter, LuD3DDevType type, LuD3DFormat format,
                                         int32_t windowed, LuD3DMultisampleType multiSample,
                                         uint32_t *qualityLevels);
    LuHResult CheckDepthStencilMatch(uint32_t adapter, LuD3DDevType type, LuD3DFormat adapterFormat,
                                     LuD3DFormat renderTargetFormat,
                                     LuD3DFormat depthStencilFormat);
    LuHResult GetDeviceCaps(uint32_t adapter, LuD3DDevType type, LuD3DCaps9 *caps);
    // HAL and REF both draw with the target's GL context; a REF device reports itself as REF.
    // The present parameters are completed (back-buffer size and format) as Direct3D does.
    LuHResult CreateDevice(uint32_t adapter, LuD3DDevType type, ILuDx9Target *target,
                           uint32_t behaviorFlags, LuD3DPresentParameters *parameters,
                           LuDx9Device **device);

private:
    friend LU_DX9_API LuDx9 *LuDx9Create(uint32_t sdkVersion);
    LuDx9() = default;

    LuD3DDisplayMode m_mode = {1920, 1080, 60, LU_D3DFMT_X8R8G8B8};
};

// Direct3DCreate9: null unless sdkVersion is LU_D3D_SDK_VERSION.
LU_DX9_API LuDx9 *LuDx9Create(uint32_t sdkVersion);
