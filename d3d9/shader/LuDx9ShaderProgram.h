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
#include <utility>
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

    // The GL program in use: the one with Direct3D's alpha test after the pixel stage while a
    // test other than ALWAYS is set, the one without otherwise.
    unsigned Program() const { return m_variants[m_active].program.Get(); }
    // The vertex inputs the vertex stage reads, keyed by usage and usage index.
    const std::vector<Attribute> &Attributes() const { return m_attributes; }
    // Location of the input with this usage and index; -1 when the vertex stage has none.
    int AttributeLocation(int usage, int usageIndex) const;

    // Binds the program and its uniform blocks, and uploads the registers each stage reads
    // (a stage whose registers did not change since the last upload is skipped).
    void Use(const LuDx9RegisterView &vertexRegisters, const LuDx9RegisterView &pixelRegisters);
    // The two halves of Use, for a caller that knows the program is still bound: Bind makes
    // the program and its uniform blocks current; UploadRegisters sends what changed, with one
    // buffer update per stage covering only the bytes that changed.
    void Bind();
    void UploadRegisters(const LuDx9RegisterView &vertexRegisters,
                         const LuDx9RegisterView &pixelRegisters);
    // Direct3D's alpha test after the pixel stage: function as D3DCMP (1 NEVER to 8 ALWAYS;
    // ALWAYS turns it off), reference 0..255. Sent to GL only when it changed. May change
    // Program(): call it before Bind.
    void SetAlphaTest(int function, unsigned reference);
    // Gives up every GL name without deleting it (the context is gone); the object can only
    // be destroyed afterwards.
    void AbandonGL();
    void Use(const LuDx9RegisterFile *vertexRegisters, const LuDx9RegisterFile *pixelRegisters);
    // The viewport the next draws rasterise into (pixels): a vertex stage compiled or assembled
    // from Direct3D code moves its positions by half a pixel of it, so pixels are sampled at
    // Direct3D 9's integer positions. Sent to the program that runs (call it after
    // SetAlphaTest); until it is called no offset is applied.
    void SetViewportSize(unsigned width, unsigned height);
    // How the rows of the target the next draws go to lie in GL: 0 for a target whose top
    // row is GL row 0, its height for one stored bottom-up. A pixel stage's VPOS and ddy read
    // rows from the top whichever way the target lies. Sent to the program that runs (call
    // it after SetAlphaTest).
    void SetTargetRows(unsigned bottomUpHeight);

    // Location of a uniform of the program in use (Program()), asked of GL once per program and
    // name; -1 when the program has none of that name. For callers that set uniforms each draw.
    int UniformLocation(const char *name);

private:
    // The block copies that read one register, in the copy list sorted by register.
    struct RegisterCopies
    {
        uint8_t set = LU_DX9_RS_FLOAT4;
        uint16_t reg = 0;
        uint32_t first = 0; // index in Stage::copies
        uint32_t count = 0;
    };
    struct Stage
    {
        std::shared_ptr<const LuDx9ShaderCode> code;
        LuDx9GLBuffer buffer; // uniform block buffer
        unsigned binding = 0;
        bool blockUsed = false;               // the linked program reads the uniform block
        std::vector<uint8_t> staged;          // what the buffer holds
        std::vector<LuDx9UniformCopy> copies; // the code's copies inside the register files
        std::vector<RegisterCopies> registers;
        const float *lastFile = nullptr;
        uint64_t lastGeneration = 0;
    };
    // One linked GL program: 0 without the alpha test, 1 with it.
    struct Variant
    {
        LuDx9GLProgram program;
        std::vector<LuDx9GLShader> shaders;
        std::vector<int> rangeLocations[2]; // per stage, for the code's ranges
        int alphaLocations[2] = {-1, -1};
        int alphaSent[2] = {-1, -1};     // function and reference last sent (-1: none)
        int offsetLocation = -1;         // lu_pixel_offset, -1 when the vertex stage has none
        unsigned offsetSent[2] = {0, 0}; // viewport size the offset was last sent for
        int vposLocation = -1;           // vposFlip or lu_vpos_flip, -1 when VPOS is not read
        int rowSignLocation = -1;        // lu_row_sign, -1 when the pixel stage takes no ddy
        unsigned rowsSent = 0;           // SetTargetRows's height last sent
        std::vector<std::pair<std::string, int>> uniforms; // UniformLocation's answers
        bool failed = false;
    };
    LuDx9ShaderProgram() = default;
    // Compiles and links variant index of the stages; false (log extended) on failure.
    bool LinkVariant(int index, std::string *log);
    void Upload(Stage &s, const LuDx9RegisterView &file);
    // Fills the stage's copy list and per-register groups from its code.
    static void GroupCopies(Stage &s);

    Variant m_variants[2];
    int m_active = 0;
    std::vector<Attribute> m_attributes;
    std::vector<std::string> m_attributeNames; // the vertex stage's names of m_attributes
    Stage m_stages[2];
};
