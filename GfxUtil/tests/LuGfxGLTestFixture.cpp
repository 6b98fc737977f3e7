/*
 * Creates the shared device once before the first test, hands it to each fixture, and provides the
 * pixel helpers that the GL tests use to fill and read surfaces. The environment records the
 * outcome of the start-up, and the fixture's SetUp turns a failure into a failure of the test
 * itself.
 */
#include "LuGfxGLTestFixture.h"

#include "LuGfxUtilD3D.h"

#include <cstdio>
#include <cstring>

namespace {

// The start-up as the host runs it. Its outcome is checked by every test (a failure in an
// environment would only mark the tests skipped).
bool g_checkPassed = false;

// Registered from a static initialiser, so it is in place before the tests are run.
class SharedDeviceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        g_checkPassed = LuGfxUtilD3DInitialize();
        // Init depends on the check before it, which supplies the entry point for creating the
        // device.
        LuGfxUtilInit();
    }
    void TearDown() override { LuGfxUtilUninitialize(); }
};

::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new SharedDeviceEnvironment);

} // namespace

void LuGfxRequireSharedDevice()
{
    ASSERT_TRUE(g_checkPassed)
        << "no OpenGL 4.5 compatibility context through EGL surfaceless (Mesa)";
    ASSERT_NE(LuGfxGetD3DDevice(), nullptr) << "the shared device could not be created";
}

void LuGfxGLTest::SetUp()
{
    LuGfxRequireSharedDevice();
    m_device = LuGfxGetD3DDevice();
}

void LuGfxFillPattern(unsigned char *bytes, int count, int seed)
{
    for (int i = 0; i < count; ++i) {
        // i * 7 alone repeats every 256 bytes, so the block number is mixed in: with seed 0, byte
        // 0 is 0 but byte 256 is 1.
        bytes[i] = static_cast<unsigned char>((seed + i * 7) ^ (i >> 8));
    }
}

void LuGfxFillPattern(LuSurface &surface, int seed)
{
    LuGfxFillPattern(surface.GetBuffer(), surface.GetTotalSize(), seed);
}

void LuGfxFillPattern(LuVolume &volume, int seed)
{
    LuGfxFillPattern(volume.GetBuffer(), volume.GetTotalSize(), seed);
}

void LuGfxFillColor(LuSurface &surface, uint32_t argb)
{
    for (int y = 0; y < surface.GetHeight(); ++y) {
        for (int x = 0; x < surface.GetWidth(); ++x) {
            std::memcpy(surface.GetPixel(x, y), &argb, 4);
        }
    }
}

uint32_t LuGfxPixel(const LuSurface &surface, int x, int y)
{
    uint32_t value = 0;
    // Copying the bytes avoids any demand on the alignment of the pixel address.
    std::memcpy(&value, surface.GetPixel(x, y), 4);
    return value;
}

std::string LuGfxHex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", value);
    return text;
}
