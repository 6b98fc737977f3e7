// A device on an EGL surfaceless context, with read-back helpers, for the pixel tests.
#pragma once

#include "LuDx9.h"
#include "LuDx9Buffer.h"
#include "LuDx9Device.h"
#include "LuDx9EglTarget.h"
#include "LuDx9Surface.h"
#include "LuDx9Texture.h"
#include "LuDx9VertexDeclaration.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// 0xAARRGGBB pixels, top row first.
struct LuDx9Pixels
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> data;
    uint32_t At(int x, int y) const { return data[size_t(y) * width + x]; }
};

// True when every channel differs by at most tolerance.
bool LuDx9ColorNear(uint32_t a, uint32_t b, int tolerance = 2);
std::string LuDx9ColorText(uint32_t color);

#define EXPECT_COLOR(actual, expected)                                                             \
    EXPECT_PRED2([](uint32_t a, uint32_t e) { return LuDx9ColorNear(a, e); }, actual, expected)    \
        << LuDx9ColorText(actual) << " vs " << LuDx9ColorText(expected)

class LuDx9GLTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    // Fails (fatally) when no EGL context or device can be made; a derived SetUp returns when
    // HasFatalFailure() says so, and its TearDown copes with m_device being null.
    void SetUp() override;
    void TearDown() override;

    // A render target's pixels through GetRenderTargetData (A8R8G8B8 or X8R8G8B8 surfaces).
    LuDx9Pixels ReadSurface(LuDx9Surface *surface);
    LuDx9Pixels ReadBackBuffer();
    // Identity world, view and projection; no lighting, no culling.
    void SetPlainStates();

    LuDx9EglTarget m_target;
    LuDx9 *m_d3d = nullptr;
    LuDx9Device *m_device = nullptr;
    LuD3DPresentParameters m_parameters = {};
};

// Vertex of FVF 0x102 (position, one 2D texture coordinate) and of FVF 0x42 (position, colour).
struct LuDx9TexVertex
{
    float x, y, z, u, v;
};
struct LuDx9ColorVertex
{
    float x, y, z;
    uint32_t color;
};
