// A vertex and a pixel stage linked into one GL program (a current GL 4.5 compatibility context
// is required for every call, including destruction). Either stage may be missing; the fixed
// function of the compatibility profile then takes its place.
#pragma once

#include "LuDx9GLName.h"
#include "LuDx9RegisterFile.h"
#include "LuDx9ShaderCode.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class LU_DX9_SHADER_API LuDx9ShaderProgram
{
public:
    struct Attribute
    {
        int usage = 0; // LuDx9DeclUsageType
        int usageIndex = 0;
        int location = 0; // GL attribute location
    };

    // Where an input of a usage and usage index is fed; -1 when nothing feeds it.
    using AttributeLocationFunction = std::function<int(int usage, int usageIndex)>;

    // Compiles and links; null with the GL logs in log on failure. attributeLocation places
    // the vertex inputs (the device's fixed locations); without it they are numbered in order.
    static std::unique_ptr<LuDx9ShaderProgram>
    Link(const LuDx9ShaderCode *vertex, const LuDx9ShaderCode *pixel, std::string *log,
         const AttributeLocationFunction &attributeLocation = nullptr);
    ~LuDx9ShaderProgram();
    LuDx9ShaderProgram(const LuDx9ShaderProgram &) = delete;
    LuDx9ShaderProgram &operator=(const LuDx9ShaderProgram &) = delete;

    unsigned Program() const { return m_program.Get(); }
    // The vertex inputs the vertex stage reads, keyed by usage and usage index.
    const std::vector<Attribute> &Attributes() const { return m_attributes; }
    // Location of the input with this usage and index; -1 when the vertex stage has none.
    int AttributeLocation(int usage, int usageIndex) const;

    // Binds the program and its uniform blocks, and uploads the registers each stage reads
    // (a stage whose registers did not change since the last upload is skipped).
    void Use(const LuDx9RegisterView &vertexRegisters, const LuDx9RegisterView &pixelRegisters);
    // Direct3D's alpha test after the pixel stage: function as D3DCMP (1 NEVER to 8 ALWAYS;
    // ALWAYS turns it off), reference 0..255.
    void SetAlphaTest(int function, unsigned reference);
    void Use(const LuDx9RegisterFile *vertexRegisters, const LuDx9RegisterFile *pixelRegisters);
    // The viewport the next draws rasterise into (pixels): a vertex stage compiled or assembled
    // from Direct3D code moves its positions by half a pixel of it, so pixels are sampled at
    // Direct3D 9's integer positions. Until it is called no offset is applied.
    void SetViewportSize(unsigned width, unsigned height);

private:
    struct Stage
    {
        std::shared_ptr<const LuDx9ShaderCode> code;
        LuDx9GLBuffer buffer; // uniform block buffer
        unsigned binding = 0;
        std::vector<uint8_t> staged;
        std::vector<int> rangeLocations;
        const float *lastFile = nullptr;
        uint64_t lastGeneration = 0;
    };
    LuDx9ShaderProgram() = default;
    void Upload(Stage &s, const LuDx9RegisterView &file);

    LuDx9GLProgram m_program;
    int m_alphaLocations[2] = {-2, -2}; // -2: not looked up yet
    int m_offsetLocation = -2;
    unsigned m_viewportSize[2] = {0, 0};
    std::vector<LuDx9GLShader> m_shaders;
    std::vector<Attribute> m_attributes;
    Stage m_stages[2];
};
