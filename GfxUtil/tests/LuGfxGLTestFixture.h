// The shared device for the GL tests: made once per test program on Mesa's EGL surfaceless
// context. A machine where it cannot be made fails every test; nothing is skipped.
#pragma once

#include "LuDx9Device.h"
#include "LuSurface.h"
#include "LuVolume.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

// Fails the running test fatally when the shared device was not made; for fixtures built on
// another base (check HasFatalFailure() after it).
void LuGfxRequireSharedDevice();

class LuGfxGLTest : public ::testing::Test
{
protected:
    void SetUp() override;
    LuDx9Device *Device() const { return m_device; }

    LuDx9Device *m_device = nullptr;
};

// Bytes numbered from seed in memory order, so misplaced rows, slices or channels show.
void LuGfxFillPattern(unsigned char *bytes, int count, int seed);
void LuGfxFillPattern(LuSurface &surface, int seed);
void LuGfxFillPattern(LuVolume &volume, int seed);
// Fills an A8R8G8B8 surface with one 0xAARRGGBB colour.
void LuGfxFillColor(LuSurface &surface, uint32_t argb);
// The 0xAARRGGBB value of a pixel of an A8R8G8B8 (or X8R8G8B8) surface.
uint32_t LuGfxPixel(const LuSurface &surface, int x, int y);
std::string LuGfxHex(uint32_t value);
