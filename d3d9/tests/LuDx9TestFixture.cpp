/*
 * Sets up a device on an offscreen EGL target for each pixel test, copies rendered surfaces into
 * plain arrays and compares colours with a tolerance. GoogleTest calls SetUp, the test body and
 * TearDown in that order on a new fixture object. The target is made first, then the LuDx9 object,
 * then the device, and the latter two are released in reverse. Back buffer reads go through
 * ReadSurface, which needs a live device.
 */
#include "LuDx9TestFixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool LuDx9ColorNear(uint32_t a, uint32_t b, int tolerance)
{
    // Channels are compared one at a time: 0x0100 and 0x00FF differ by 1 as integers, but their
    // low bytes differ by 255.
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = int((a >> shift) & 0xFF);
        const int cb = int((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance) {
            return false;
        }
    }
    return true;
}

std::string LuDx9ColorText(uint32_t color)
{
    // The text takes 10 characters and a terminator, so 16 is enough.
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", color);
    return text;
}

void LuDx9GLTest::SetUp()
{
    // No context is a failure, never a skip: a machine without a working EGL stack must not
    // report these tests as passed.
    std::string error;
    ASSERT_TRUE(m_target.Create(kWidth, kHeight, &error)) << "no EGL context: " << error;
    m_d3d = LuDx9Create(LU_D3D_SDK_VERSION);
    ASSERT_NE(m_d3d, nullptr);
    m_parameters.BackBufferFormat = LU_D3DFMT_A8R8G8B8;
    m_parameters.BackBufferCount = 1;
    m_parameters.SwapEffect = LU_D3DSWAPEFFECT_DISCARD;
    m_parameters.Windowed = 1;
    m_parameters.EnableAutoDepthStencil = 1;
    m_parameters.AutoDepthStencilFormat = LU_D3DFMT_D24S8;
    m_parameters.PresentationInterval = LU_D3DPRESENT_INTERVAL_IMMEDIATE;
    ASSERT_EQ(m_d3d->CreateDevice(0, LU_D3DDEVTYPE_HAL, &m_target,
                                  LU_D3DCREATE_HARDWARE_VERTEXPROCESSING, &m_parameters, &m_device),
              LU_D3D_OK);
}

void LuDx9GLTest::TearDown()
{
    // SetUp may have stopped halfway, so either pointer can still be null.
    if (m_device) {
        // A nonzero count means that something still holds a reference to the device.
        EXPECT_EQ(m_device->Release(), 0u);
        m_device = nullptr;
    }
    if (m_d3d) {
        m_d3d->Release();
        m_d3d = nullptr;
    }
}

LuDx9Pixels LuDx9GLTest::ReadSurface(LuDx9Surface *surface)
{
    LuDx9Pixels pixels;
    LuD3DSurfaceDesc desc;
    EXPECT_EQ(surface->GetDesc(&desc), LU_D3D_OK);
    LuDx9Surface *copy = nullptr;
    // GetRenderTargetData needs a system memory surface of the same size and format.
    EXPECT_EQ(m_device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                    LU_D3DPOOL_SYSTEMMEM, &copy),
              LU_D3D_OK);
    if (!copy) {
        return pixels;
    }
    EXPECT_EQ(m_device->GetRenderTargetData(surface, copy), LU_D3D_OK);
    LuD3DLockedRect locked;
    EXPECT_EQ(copy->LockRect(&locked, nullptr, LU_D3DLOCK_READONLY), LU_D3D_OK);
    pixels.width = int(desc.Width);
    pixels.height = int(desc.Height);
    pixels.data.resize(size_t(desc.Width) * desc.Height);
    for (uint32_t y = 0; y < desc.Height; ++y) {
        // Rows are copied singly because the pitch may exceed width times 4; the 4 assumes 32-bit
        // pixels.
        std::memcpy(&pixels.data[size_t(y) * desc.Width],
                    static_cast<const uint8_t *>(locked.pBits) + size_t(y) * locked.Pitch,
                    desc.Width * 4);
    }
    copy->UnlockRect();
    copy->Release();
    return pixels;
}

LuDx9Pixels LuDx9GLTest::ReadBackBuffer()
{
    LuDx9Surface *backBuffer = nullptr;
    EXPECT_EQ(m_device->GetBackBuffer(0, 0, LU_D3DBACKBUFFER_TYPE_MONO, &backBuffer), LU_D3D_OK);
    LuDx9Pixels pixels = ReadSurface(backBuffer);
    backBuffer->Release();
    return pixels;
}

void LuDx9GLTest::SetPlainStates()
{
    // With identity matrices, vertex positions are already clip space coordinates.
    const LuD3DMatrix identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    m_device->SetTransform(LU_D3DTS_WORLD, &identity);
    m_device->SetTransform(LU_D3DTS_VIEW, &identity);
    m_device->SetTransform(LU_D3DTS_PROJECTION, &identity);
    m_device->SetRenderState(LU_D3DRS_LIGHTING, 0);
    m_device->SetRenderState(LU_D3DRS_CULLMODE, LU_D3DCULL_NONE);
}
