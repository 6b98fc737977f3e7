// Vertex and pixel shader objects: compiled code (an HLSL container from the shader compiler or
// Direct3D 9 bytecode from the assembler) checked and translated once at creation. The GL
// programs that pair them live in the device, keyed by the objects' serials.
#pragma once

#include "LuDx9Resource.h"
#include "LuDx9ShaderTypes.h"

#include <memory>
#include <vector>

struct LuDx9ShaderCode;

class LU_DX9_API LuDx9ShaderObject : public LuDx9Resource
{
public:
    // The code the object was created from; with data null only *size is set (in bytes).
    LuHResult GetFunction(void *data, uint32_t *size);

protected:
    friend class LuDx9Device;
    LuDx9ShaderObject(LuDx9Device *device, std::vector<uint8_t> function,
                      std::shared_ptr<const LuDx9ShaderCode> code);
    ~LuDx9ShaderObject() override;

    std::vector<uint8_t> m_function;
    std::shared_ptr<const LuDx9ShaderCode> m_code;
    uint64_t m_serial; // never reused
};

class LU_DX9_API LuDx9VertexShader final : public LuDx9ShaderObject
{
private:
    friend class LuDx9Device;
    using LuDx9ShaderObject::LuDx9ShaderObject;
};

class LU_DX9_API LuDx9PixelShader final : public LuDx9ShaderObject
{
private:
    friend class LuDx9Device;
    using LuDx9ShaderObject::LuDx9ShaderObject;
};

// The device's vertex or pixel shader constant registers as a constant-table sink: what a
// constant table sets goes through SetVertexShaderConstantF/I/B or SetPixelShaderConstantF/I/B.
class LU_DX9_API LuDx9DeviceConstantSink final : public ILuDx9ConstantSink
{
public:
    LuDx9DeviceConstantSink(LuDx9Device *device, bool pixelShader)
        : m_device(device)
        , m_pixel(pixelShader)
    {}
    bool SetFloatRegisters(unsigned start, const float *data, unsigned count) override;
    bool SetIntRegisters(unsigned start, const int *data, unsigned count) override;
    bool SetBoolRegisters(unsigned start, const int *data, unsigned count) override;

private:
    LuDx9Device *m_device;
    bool m_pixel;
};
