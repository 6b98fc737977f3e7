/*
 * Answers questions about a single adapter, number 0, and builds devices on it. The check methods
 * change no state of the object: they test their arguments in order and leave format questions to
 * the format table helpers. The object's one piece of state is the display mode, which the host
 * may replace and which CreateDevice passes to each new device. A wrong adapter number gives
 * INVALIDCALL, while a device type other than HAL or REF gives NOTAVAILABLE.
 */
#include "LuDx9.h"

#include "LuDx9Caps.h"
#include "LuDx9Device.h"
#include "LuDx9FormatTable.h"

namespace {

bool ValidDeviceType(LuD3DDevType type)
{
    return type == LU_D3DDEVTYPE_HAL || type == LU_D3DDEVTYPE_REF;
}

} // namespace

LuDx9 *LuDx9Create(uint32_t sdkVersion)
{
    if (sdkVersion != LU_D3D_SDK_VERSION) {
        return nullptr;
    }
    return new LuDx9;
}

LuHResult LuDx9::GetAdapterDisplayMode(uint32_t adapter, LuD3DDisplayMode *mode)
{
    if (adapter != 0 || !mode) {
        return LU_D3DERR_INVALIDCALL;
    }
    *mode = m_mode;
    return LU_D3D_OK;
}

void LuDx9::SetAdapterDisplayMode(const LuD3DDisplayMode &mode)
{
    // A mode whose format is not a display format is dropped silently, so m_mode keeps its last
    // accepted value.
    if (LuDx9IsDisplayFormat(mode.Format)) {
        m_mode = mode;
    }
}

LuHResult LuDx9::CheckDeviceType(uint32_t adapter, LuD3DDevType type, LuD3DFormat displayFormat,
                                 LuD3DFormat backBufferFormat, int32_t windowed)
{
    if (adapter != 0) {
        return LU_D3DERR_INVALIDCALL;
    }
    if (!ValidDeviceType(type) || !LuDx9IsDisplayFormat(displayFormat)) {
        return LU_D3DERR_NOTAVAILABLE;
    }
    // An unknown back-buffer format is accepted only for a windowed device; full screen has to
    // name one.
    if (backBufferFormat == LU_D3DFMT_UNKNOWN) {
        return windowed ? LU_D3D_OK : LU_D3DERR_INVALIDCALL;
    }
    const LuDx9FormatInfo *info = LuDx9FindFormat(backBufferFormat);
    // A back buffer must be renderable and take at most 4 bytes per pixel, so an 8-byte format is
    // refused even when it can be a render target.
    if (!info || !(info->flags & LU_DX9_FMT_RENDERTARGET) || info->bytesPerPixel > 4) {
        return LU_D3DERR_NOTAVAILABLE;
    }
    return LU_D3D_OK;
}

LuHResult LuDx9::CheckDeviceFormat(uint32_t adapter, LuD3DDevType type, LuD3DFormat adapterFormat,
                                   uint32_t usage, LuD3DResourceType resourceType,
                                   LuD3DFormat format)
{
    if (adapter != 0) {
        return LU_D3DERR_INVALIDCALL;
    }
    if (!ValidDeviceType(type)) {
        return LU_D3DERR_NOTAVAILABLE;
    }
    return LuDx9CheckFormat(adapterFormat, usage, resourceType, format);
}

LuHResult LuDx9::CheckDeviceMultiSampleType(uint32_t adapter, LuD3DDevType type, LuD3DFormat format,
                                            int32_t /*windowed*/, LuD3DMultisampleType multiSample,
                                            uint32_t *qualityLevels)
{
    // Cleared before the other tests, so each failure below leaves the caller with 0 levels. The
    // pointer is optional.
    if (qualityLevels) {
        *qualityLevels = 0;
    }
    if (adapter != 0) {
        return LU_D3DERR_INVALIDCALL;
    }
    const LuDx9FormatInfo *info = LuDx9FindFormat(format);
    if (!ValidDeviceType(type) || !info ||
        !(info->flags & (LU_DX9_FMT_RENDERTARGET | LU_DX9_FMT_DEPTH))) {
        return LU_D3DERR_NOTAVAILABLE;
    }
    if (multiSample != LU_D3DMULTISAMPLE_NONE) {
        return LU_D3DERR_NOTAVAILABLE;
    }
    if (qualityLevels) {
        *qualityLevels = 1;
    }
    return LU_D3D_OK;
}

LuHResult LuDx9::CheckDepthStencilMatch(uint32_t adapter, LuD3DDevType type,
                                        LuD3DFormat adapterFormat, LuD3DFormat renderTargetFormat,
                                        LuD3DFormat depthStencilFormat)
{
    if (adapter != 0) {
        return LU_D3DERR_INVALIDCALL;
    }
    // The colour and depth formats are each checked alone, as surfaces, against the adapter
    // format.
    if (!ValidDeviceType(type) ||
        LuDx9CheckFormat(adapterFormat, LU_D3DUSAGE_RENDERTARGET, LU_D3DRTYPE_SURFACE,
                         renderTargetFormat) != LU_D3D_OK ||
        LuDx9CheckFormat(adapterFormat, LU_D3DUSAGE_DEPTHSTENCIL, LU_D3DRTYPE_SURFACE,
                         depthStencilFormat) != LU_D3D_OK) {
        return LU_D3DERR_NOTAVAILABLE;
    }
    return LU_D3D_OK; // any depth format goes with any colour format in a GL framebuffer
}

LuHResult LuDx9::GetDeviceCaps(uint32_t adapter, LuD3DDevType type, LuD3DCaps9 *caps)
{
    if (adapter != 0 || !caps) {
        return LU_D3DERR_INVALIDCALL;
    }
    if (!ValidDeviceType(type)) {
        return LU_D3DERR_NOTAVAILABLE;
    }
    LuDx9FillCaps(type, *caps);
    return LU_D3D_OK;
}

LuHResult LuDx9::CreateDevice(uint32_t adapter, LuD3DDevType type, ILuDx9Target *target,
                              uint32_t behaviorFlags, LuD3DPresentParameters *parameters,
                              LuDx9Device **device)
{
    // Past this check *device stays null until Initialize has succeeded, so a failed call never
    // leaves an old pointer behind.
    if (!device) {
        return LU_D3DERR_INVALIDCALL;
    }
    *device = nullptr;
    if (adapter != 0 || !target || !parameters) {
        return LU_D3DERR_INVALIDCALL;
    }
    if (!ValidDeviceType(type)) {
        return LU_D3DERR_NOTAVAILABLE;
    }
    const uint32_t processing = behaviorFlags & (LU_D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                                 LU_D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                                 LU_D3DCREATE_MIXED_VERTEXPROCESSING);
    // Exactly one of the three vertex processing flags must be set. With none the masked value is
    // 0, and with HARDWARE and SOFTWARE together it holds both bits; neither equals a single flag,
    // so both give INVALIDCALL.
    if (processing != LU_D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
        processing != LU_D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        processing != LU_D3DCREATE_MIXED_VERTEXPROCESSING) {
        return LU_D3DERR_INVALIDCALL;
    }
    // A pure device is accepted only together with hardware vertex processing.
    if ((behaviorFlags & LU_D3DCREATE_PUREDEVICE) &&
        processing != LU_D3DCREATE_HARDWARE_VERTEXPROCESSING) {
        return LU_D3DERR_INVALIDCALL;
    }
    // Done before the device exists, so a target that cannot make its context current fails with
    // nothing to undo.
    if (!target->MakeCurrent()) {
        return LU_D3DERR_NOTAVAILABLE;
    }
    LuDx9Device *created = new LuDx9Device(target, type, behaviorFlags, m_mode);
    LuHResult hr = created->Initialize(parameters);
    // A device that failed to initialize is given up through Release, and the caller gets the
    // result of Initialize unchanged.
    if (LuFailed(hr)) {
        created->Release();
        return hr;
    }
    *device = created;
    return LU_D3D_OK;
}
