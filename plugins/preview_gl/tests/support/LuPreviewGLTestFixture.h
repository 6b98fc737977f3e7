// What the viewer's tests stand on: a host with the program's own state tables, predefined
// variables and settings, a workspace with one effect group, builders for OpenGL effects (passes
// with GLSL shaders, models made in code, stream maps, textures, render targets), and a viewer
// window over an EGL context.
#pragma once

#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuGLPass.h"
#include "LuPreviewGLTestWorld.h"
#include "LuTestTempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class Lu2DTextureVariable;
class LuModelData;
class LuRenderTarget;
class LuRenderableTexture;
class LuStreamMap;
class LuTextureObject;

// One vertex channel of a stream: usage, usage index and data type (Direct3D numbering).
struct LuPreviewGLTestChannel
{
    unsigned int usage;
    unsigned int usageIndex;
    unsigned int dataType;
};

class LuPreviewGLTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new OpenGL effect in the workspace's group (made the active effect).
    LuOpenGLEffect *AddEffect(const char16_t *name);
    // A GLSL pass with a vertex and a fragment shader (either may be null: none).
    LuGLPass *AddPass(LuEffect *effect, const char16_t *name, const char *vertex,
                      const char *fragment);
    // A right-handed model of one quad from (-1, -1) to (1, 1) at z = 0 facing +z, with
    // positions, normals, texture coordinates (0, 0) at the lower left, and colours.
    LuModelData *AddQuadModel(LuNode *owner, const char16_t *name);
    // A stream map of one stream with the channels.
    LuStreamMap *AddStreamMap(LuNode *owner, const char16_t *name,
                              const std::vector<LuPreviewGLTestChannel> &channels);
    // The usual map: position (float3), normal (float3), texture coordinate 0 (float2).
    LuStreamMap *AddStandardStreamMap(LuNode *owner, const char16_t *name);
    void UseModel(LuPass *pass, LuModelData *model, LuStreamMap *map);
    // A 2D texture variable of w x h texels of one colour (0xAARRGGBB), no file.
    Lu2DTextureVariable *AddTexture(LuNode *owner, const char16_t *name, int width, int height,
                                    uint32_t color);
    LuTextureObject *AddTextureObject(LuPass *pass, const char16_t *name, LuNode *texture,
                                      int stage);
    LuRenderableTexture *AddRenderableTexture(LuNode *owner, const char16_t *name, int width,
                                              int height);
    // Render target 0 of the pass drawing into the texture, cleared to the colour (red in the
    // lowest byte) when clearColor.
    LuRenderTarget *AddRenderTarget(LuPass *pass, LuRenderableTexture *texture, bool clearColor,
                                    uint32_t color);
    template <class T> T *Add(LuNode *owner, T *node)
    {
        EXPECT_TRUE(owner->AddChild(node)) << LuTestText(node->GetName());
        return node;
    }

    // The viewer window on the effect, opened by the plug-in as the host asks for it, its GL
    // set up and the effect shown; a failure to make the context fails the test.
    LuPreviewGLTestWindow *OpenWindow(LuEffect *effect, int width = 64, int height = 64);
    // Closes the window (the plug-in forgets it).
    void CloseWindow();
    // A host broadcast (to the viewers only for the viewer messages), as the host sends it.
    void Send(int message, LuNode *node = nullptr);
    // The error-log lines written since the test began.
    std::u16string Log() const;
    // The output window's text since the test began (or since ClearOutput).
    const std::u16string &Output() const { return host->output; }
    // One frame, read back top row first (0xAARRGGBB).
    std::vector<uint32_t> Frame();
    uint32_t PixelAt(const std::vector<uint32_t> &frame, int x, int y) const;

    LuTestTempDir logDir;
    LuPreviewGLTestWorld world;
    // The world's parts under short names.
    LuPreviewGLTestHost *&host = world.host;
    CLuStateManager *&states = world.states;
    CLuVariableManager &predefined = world.predefined;
    CLuRegistryManager &registry = world.registry;
    LuEffectWorkspace *&workspace = world.workspace;
    LuEffectGroup *&group = world.group;
    std::unique_ptr<LuPreviewGLPlugIn> &plugIn = world.plugIn;
    LuPreviewGLTestWindow *&window = world.window; // owned by the plug-in
    LuGLGetProcAddressFunc &procAddress = world.procAddress;
};

// Channel components of 0xAARRGGBB.
inline int LuRed(uint32_t c)
{
    return (c >> 16) & 0xFF;
}
inline int LuGreen(uint32_t c)
{
    return (c >> 8) & 0xFF;
}
inline int LuBlue(uint32_t c)
{
    return c & 0xFF;
}
// Whether every channel of a is within tolerance of b.
bool LuNear(uint32_t a, uint32_t b, int tolerance = 2);
std::string LuHex(uint32_t color);

// GLSL of the tests: a pass-through vertex shader (positions are clip coordinates) and a
// fragment shader writing the uniform vec4 "color".
extern const char *const kLuPassThroughVS;
extern const char *const kLuColorFS;
// Samples sampler2D "baseMap" at the texture coordinate.
extern const char *const kLuTexturedVS;
extern const char *const kLuTexturedFS;
