/*
 * Keeps a shader's function bytes and shared translated code under a serial number, and passes
 * constant-table writes on to the device. The device's programs refer to a shader by that serial,
 * so the destructor has the device forget them while the device pointer is still set. The constant
 * sink stores no registers itself: a flag picks the vertex or the pixel setter.
 */
#include "LuDx9ShaderObjects.h"

#include "LuDx9Device.h"

#include <cstring>

namespace {
uint64_t g_nextShaderSerial = 1;
}

LuDx9ShaderObject::LuDx9ShaderObject(LuDx9Device *device, std::vector<uint8_t> function,
                                     std::shared_ptr<const LuDx9ShaderCode> code)
    : LuDx9Resource(device, LuD3DResourceType(0), LU_D3DPOOL_MANAGED, true)
    , m_function(std::move(function))
    , m_code(std::move(code))
    , m_serial(g_nextShaderSerial++)
{}

LuDx9ShaderObject::~LuDx9ShaderObject()
{
    if (m_device) {
        m_device->ForgetShaderPrograms(m_serial);
    }
}

LuHResult LuDx9ShaderObject::GetFunction(void *data, uint32_t *size)
{
    if (!size) {
        return LU_D3DERR_INVALIDCALL;
    }
    if (!data) {
        *size = uint32_t(m_function.size());
        return LU_D3D_OK;
    }
    // A short buffer is refused with *size untouched: for a 120-byte function, 100 fails, while
    // 200 copies 120 bytes and sets *size to 120.
    if (*size < m_function.size()) {
        return LU_D3DERR_INVALIDCALL;
    }
    std::memcpy(data, m_function.data(), m_function.size());
    *size = uint32_t(m_function.size());
    return LU_D3D_OK;
}

bool LuDx9DeviceConstantSink::SetFloatRegisters(unsigned start, const float *data, unsigned count)
{
    return m_device && !LuFailed(m_pixel ? m_device->SetPixelShaderConstantF(start, data, count)
                                         : m_device->SetVertexShaderConstantF(start, data, count));
}

bool LuDx9DeviceConstantSink::SetIntRegisters(unsigned start, const int *data, unsigned count)
{
    return m_device && !LuFailed(m_pixel ? m_device->SetPixelShaderConstantI(start, data, count)
                                         : m_device->SetVertexShaderConstantI(start, data, count));
}

bool LuDx9DeviceConstantSink::SetBoolRegisters(unsigned start, const int *data, unsigned count)
{
    return m_device && !LuFailed(m_pixel ? m_device->SetPixelShaderConstantB(start, data, count)
                                         : m_device->SetVertexShaderConstantB(start, data, count));
}
