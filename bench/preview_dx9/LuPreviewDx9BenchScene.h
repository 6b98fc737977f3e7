// The textured example (Examples/Textured.luw: a brick-textured cube through an HLSL vertex and
// pixel shader) in the Direct3D preview of an EGL surfaceless device, and what one of its frames
// leaves on the device, so that the benchmarks can draw the same frame through the viewer and
// directly:
// - ViewerFrame: the window's Render(), as a paint of the preview runs it: the manager clears,
//   resets the device's states to their defaults, sets up the pass (render target, camera
//   matrices, predefined and user variables through the shaders' constant tables, states,
//   shaders, textures, vertex declaration), draws the model and presents;
// - DirectFrame: what that frame leaves on the device (shaders, declaration, streams, indices,
//   textures, the effect's render and sampler states, the constant registers the viewer writes
//   for the shaders) set again by hand, then the clear, the one indexed draw and the present.
// Both read the centre pixel of the presented frame back and fail when it does not show the
// cube, so a frame that draws nothing can never time as fast.
#pragma once

#include "LuD3DTypes.h"
#include "LuPreviewTestWorld.h"

#include <cstdint>
#include <string>
#include <vector>

class LuDx9BaseTexture;
class LuDx9Device;
class LuDx9IndexBuffer;
class LuDx9PixelShader;
class LuDx9Surface;
class LuDx9Unknown;
class LuDx9VertexBuffer;
class LuDx9VertexDeclaration;
class LuDx9VertexShader;
class LuEffect;
class LuShader;

class LuPreviewDx9BenchScene
{
public:
    static constexpr int kSize = 256;

    LuPreviewDx9BenchScene() = default;
    LuPreviewDx9BenchScene(const LuPreviewDx9BenchScene &) = delete;
    LuPreviewDx9BenchScene &operator=(const LuPreviewDx9BenchScene &) = delete;
    ~LuPreviewDx9BenchScene();

    // Loads the example, opens the preview on its effect, draws a frame and records it.
    bool SetUp(std::string *error);
    bool ViewerFrame(std::string *error);
    bool DirectFrame(std::string *error);

    // The pixel shader the direct frame binds from now on (the scene holds a reference).
    void UsePixelShader(LuDx9PixelShader *shader);
    // The centre pixel (0xAARRGGBB) of the last presented frame.
    uint32_t CentrePixel();

    LuPreviewTestWorld &World() { return m_world; }
    LuEffect *Effect() const { return m_effect; }
    LuDx9Device *Device() const { return m_device; }

private:
    struct ConstantRange
    {
        unsigned start = 0;
        unsigned count = 0;
        std::vector<float> values;
    };
    struct State
    {
        uint32_t id = 0;
        uint32_t value = 0;
    };
    struct Sampler
    {
        uint32_t index = 0;
        LuDx9BaseTexture *texture = nullptr;
        std::vector<State> states;
    };

    static bool Fail(std::string *error, const char *text);
    // Holds a reference until the scene ends.
    template <typename T> T *Keep(T *object);
    static bool RecordConstants(LuShader *shader, std::vector<ConstantRange> &ranges);
    bool Capture(std::string *error);
    bool CentreShowsCube(std::string *error);

    LuPreviewTestWorld m_world;
    LuEffect *m_effect = nullptr;
    LuDx9Device *m_device = nullptr;
    LuDx9Surface *m_backBuffer = nullptr;
    LuDx9Surface *m_depth = nullptr;
    LuDx9VertexShader *m_vertexShader = nullptr;
    LuDx9PixelShader *m_pixelShader = nullptr; // its own reference, not in m_references
    LuDx9VertexDeclaration *m_declaration = nullptr;
    LuDx9IndexBuffer *m_indices = nullptr;
    std::vector<LuDx9VertexBuffer *> m_streams;
    std::vector<uint32_t> m_strides;
    std::vector<State> m_renderStates;
    std::vector<Sampler> m_samplers;
    std::vector<ConstantRange> m_vertexConstants, m_pixelConstants;
    LuD3DPrimitiveType m_primitiveType = LU_D3DPT_TRIANGLELIST;
    uint32_t m_vertexCount = 0;
    uint32_t m_primitiveCount = 0;
    std::vector<LuDx9Unknown *> m_references;
};
