// The run-time resource of a shader node: the node's HLSL compiled (or its assembly assembled)
// into a vertex or pixel shader of the viewer's device, the shader node's constants and samplers
// rebuilt from the compiler's constant table, and, before each draw, the shader bound with the
// current values of the variables its constants name.
#pragma once

#include "LuDx9ConstantTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LuDx9Device;
class LuDx9PixelShader;
class LuDx9VertexShader;
class LuHLSLShader;
class LuNode;
class LuShader;

class LuPreviewDx9ShaderResource
{
public:
    virtual ~LuPreviewDx9ShaderResource();

    // Releases what exists, compiles or assembles the node's code and creates the shader on the
    // device. verbose writes the compile report to the output window. False when no shader
    // object results (a failed compile included).
    virtual bool Create(LuDx9Device *device, bool verbose) = 0;
    // Releases the shader object and the constant table.
    virtual void Release();
    // Binds the shader and uploads its constants; false when there is nothing to bind.
    virtual bool Apply(LuDx9Device *device) = 0;
    // HLSL target "vs_2_sw", "vs_3_sw" (pixel: "ps_2_sw", "ps_3_sw"), or assembly naming one of
    // those versions.
    virtual bool IsSoftwareTarget() const = 0;
    virtual bool HasShaderObject() const = 0;

    // Compiles (HLSL) or assembles the node's code into code and writes the report; the result
    // is whether it succeeded.
    bool Compile(LuDx9Device *device, bool verbose, std::vector<uint8_t> &code);
    // Rebuilds the node's constants and samplers from the constant table (see the .cpp).
    bool ParseConstantTable(LuShader *shader);
    void Disassemble(LuHLSLShader *shader, const std::vector<uint8_t> &code);
    // The maximum instructions and texture instructions of the node's target.
    void SetInstructionLimits(LuDx9Device *device, LuShader *shader);
    bool SetConstants(LuDx9Device *device);
    // What SetConstants uploads, written into sink (the device's registers of the shader's
    // kind, or a recorder).
    bool WriteConstants(ILuDx9ConstantSink *sink);

    // Whether the last compile (successful or not) was of the node's current code, target and
    // entry point: a node change that touched none of them (its constants restored by an undo,
    // say) needs no new compile.
    bool IsCompiledFromCurrentCode() const;

    // Whether the last Compile failed (a false Create then says nothing about the device).
    bool CompileFailed() const { return m_compileFailed; }
    LuShader *GetShaderNode() const { return m_shader; }
    LuDx9ConstantTable *GetConstantTable() const { return m_table.get(); }
    bool IsPixelShader() const { return m_pixel; }

    // Whether a variable node can feed a constant of that description.
    static bool IsVariableCompatible(LuNode *variable, const LuDx9ConstantDesc &desc);
    // HLSL: the node is an LuHLSLShader or says it is high level.
    static bool IsHLSL(LuShader *shader);

protected:
    LuPreviewDx9ShaderResource(LuShader *shader, bool pixel);
    // The shared part of both Create forms once the code is compiled.
    bool CreateObject(LuDx9Device *device, const std::vector<uint8_t> &code);
    virtual int32_t CreateDeviceShader(LuDx9Device *device, const uint32_t *code) = 0;
    virtual void ReleaseObject() = 0;
    bool WriteHLSLConstants(ILuDx9ConstantSink &sink);
    bool WriteAssemblyConstants(ILuDx9ConstantSink &sink);

    LuShader *m_shader; // not owned
    std::unique_ptr<LuDx9ConstantTable> m_table;
    std::u16string m_compiledFrom; // code, target and entry point of the last compile
    bool m_pixel;
    bool m_compileFailed = false;

private:
    LuPreviewDx9ShaderResource(const LuPreviewDx9ShaderResource &) = delete;
    LuPreviewDx9ShaderResource &operator=(const LuPreviewDx9ShaderResource &) = delete;
};

class LuPreviewDx9VertexShader final : public LuPreviewDx9ShaderResource
{
public:
    explicit LuPreviewDx9VertexShader(LuShader *shader);
    ~LuPreviewDx9VertexShader() override;

    bool Create(LuDx9Device *device, bool verbose) override;
    bool Apply(LuDx9Device *device) override;
    bool IsSoftwareTarget() const override;
    bool HasShaderObject() const override { return m_object != nullptr; }

protected:
    int32_t CreateDeviceShader(LuDx9Device *device, const uint32_t *code) override;
    void ReleaseObject() override;

private:
    LuDx9VertexShader *m_object = nullptr;
};

class LuPreviewDx9PixelShader final : public LuPreviewDx9ShaderResource
{
public:
    explicit LuPreviewDx9PixelShader(LuShader *shader);
    ~LuPreviewDx9PixelShader() override;

    bool Create(LuDx9Device *device, bool verbose) override;
    bool Apply(LuDx9Device *device) override;
    bool IsSoftwareTarget() const override;
    bool HasShaderObject() const override { return m_object != nullptr; }

protected:
    int32_t CreateDeviceShader(LuDx9Device *device, const uint32_t *code) override;
    void ReleaseObject() override;

private:
    LuDx9PixelShader *m_object = nullptr;
};

// Maximum instructions and texture instructions by target name (HLSL) or by the version token
// the assembly code names; caps may be null (every capability then counts as 0).
struct LuD3DCaps9;
void LuPreviewInstructionLimits(const LuD3DCaps9 *caps, bool pixel, bool hlsl,
                                const std::u16string &targetOrCode, int &instructions,
                                int &textureInstructions);
