// Device basics on the EGL harness: clearing, read-back orientation, present, scenes, lost and
// reset state.
#include "LuDx9TestFixture.h"

// Each clear covers less of the target than the one before, so a sampled pixel shows which clear
// reached it last. The samples sit on both sides of each edge, because an error of one row or
// column is the likeliest mistake.
TEST_F(LuDx9GLTest, ClearFillsViewportAndRectangles)
{
    ASSERT_EQ(m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0), LU_D3D_OK);
    // A rectangle at the top left: row 0 of the read-back is the top row.
    const LuD3DRect rect = {0, 0, 16, 8};
    // Right and bottom of the rectangle are exclusive: {0, 0, 16, 8} fills columns 0-15 and rows
    // 0-7. Pixel (15, 7) is therefore red, while (16, 0) and (0, 8) keep the first colour.
    ASSERT_EQ(m_device->Clear(1, &rect, LU_D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), LU_D3D_OK);
    // A viewport limits the clear.
    const LuD3DViewport9 viewport = {32, 32, 32, 32, 0.0f, 1.0f};
    ASSERT_EQ(m_device->SetViewport(&viewport), LU_D3D_OK);
    // With no rectangles the clear fills the viewport, here (32, 32) to (63, 63), and leaves (31,
    // 31) alone. Its alpha of 0x80 must arrive unchanged, since a clear writes its colour and does
    // not blend it.
    ASSERT_EQ(m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0x8000FF00, 1.0f, 0), LU_D3D_OK);

    const LuDx9Pixels pixels = ReadBackBuffer();
    ASSERT_EQ(pixels.width, kWidth);
    EXPECT_COLOR(pixels.At(0, 0), 0xFFFF0000u);
    EXPECT_COLOR(pixels.At(15, 7), 0xFFFF0000u);
    EXPECT_COLOR(pixels.At(16, 0), 0xFF102030u);
    EXPECT_COLOR(pixels.At(0, 8), 0xFF102030u);
    EXPECT_COLOR(pixels.At(31, 31), 0xFF102030u);
    EXPECT_COLOR(pixels.At(32, 32), 0x8000FF00u);
    EXPECT_COLOR(pixels.At(63, 63), 0x8000FF00u);
}

// The calls vary one condition at a time, so each refusal has a single cause: no flags, a count
// without rectangles, no depth surface, and a depth format without stencil bits.
TEST_F(LuDx9GLTest, ClearRejectsWhatTheTargetsCannotTake)
{
    EXPECT_EQ(m_device->Clear(0, nullptr, 0, 0, 1.0f, 0), LU_D3DERR_INVALIDCALL);
    // A null rectangle pointer is only valid with a count of 0, which means the whole viewport.
    EXPECT_EQ(m_device->Clear(1, nullptr, LU_D3DCLEAR_TARGET, 0, 1.0f, 0), LU_D3DERR_INVALIDCALL);
    ASSERT_EQ(m_device->SetDepthStencilSurface(nullptr), LU_D3D_OK);
    // With no depth surface bound, a depth clear must fail and not pass silently as a call without
    // effect.
    EXPECT_EQ(m_device->Clear(0, nullptr, LU_D3DCLEAR_ZBUFFER, 0, 1.0f, 0), LU_D3DERR_INVALIDCALL);
    LuDx9Surface *depth = nullptr;
    // D16 has depth bits but no stencil bits, so the same bound surface must accept the depth
    // clear and refuse the stencil clear.
    ASSERT_EQ(m_device->CreateDepthStencilSurface(kWidth, kHeight, LU_D3DFMT_D16,
                                                  LU_D3DMULTISAMPLE_NONE, 0, 0, &depth),
              LU_D3D_OK);
    ASSERT_EQ(m_device->SetDepthStencilSurface(depth), LU_D3D_OK);
    EXPECT_EQ(m_device->Clear(0, nullptr, LU_D3DCLEAR_ZBUFFER, 0, 1.0f, 0), LU_D3D_OK);
    EXPECT_EQ(m_device->Clear(0, nullptr, LU_D3DCLEAR_STENCIL, 0, 1.0f, 0), LU_D3DERR_INVALIDCALL);
    // The device lets go of the surface first; Release then gives up the test's own reference from
    // the creation call.
    m_device->SetDepthStencilSurface(nullptr);
    depth->Release();
}

// OpenGL counts rows from the bottom and Direct3D from the top. The two bands have unequal
// heights, 4 rows against the rest, so a picture shown upside down cannot match.
TEST_F(LuDx9GLTest, PresentShowsTopRowAtTheTop)
{
    const LuD3DRect top = {0, 0, kWidth, 4};
    ASSERT_EQ(m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), LU_D3D_OK);
    ASSERT_EQ(m_device->Clear(1, &top, LU_D3DCLEAR_TARGET, 0xFFFFFF00, 1.0f, 0), LU_D3D_OK);
    ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), LU_D3D_OK);
    EXPECT_EQ(m_target.SwapCount(), 1);
    EXPECT_EQ(m_target.LastSwapInterval(), 0); // PRESENT_INTERVAL_IMMEDIATE
    std::vector<uint32_t> shown;
    ASSERT_TRUE(m_target.ReadPresented(shown));
    // Setting the top byte on the value read limits the comparison to red, green and blue. The
    // index is row * kWidth, so row 3 is the last yellow row and row 4 the first blue one.
    EXPECT_COLOR(shown[0] | 0xFF000000u, 0xFFFFFF00u);
    EXPECT_COLOR(shown[size_t(3) * kWidth] | 0xFF000000u, 0xFFFFFF00u);
    EXPECT_COLOR(shown[size_t(4) * kWidth] | 0xFF000000u, 0xFF0000FFu);
    EXPECT_COLOR(shown[size_t(kHeight - 1) * kWidth] | 0xFF000000u, 0xFF0000FFu);
}

// At most one scene is open at a time. The draw at the end is refused, which also shows that the
// rejected second BeginScene left no scene open behind the single EndScene.
TEST_F(LuDx9GLTest, ScenesNestOnce)
{
    EXPECT_EQ(m_device->EndScene(), LU_D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->BeginScene(), LU_D3D_OK);
    EXPECT_EQ(m_device->BeginScene(), LU_D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->EndScene(), LU_D3D_OK);
    // Drawing needs a scene.
    ASSERT_EQ(m_device->SetFVF(0x42), LU_D3D_OK);
    const LuDx9ColorVertex line[2] = {{0, 0, 0, 0xFFFFFFFF}, {1, 1, 0, 0xFFFFFFFF}};
    EXPECT_EQ(m_device->DrawPrimitiveUP(LU_D3DPT_LINELIST, 1, line, sizeof(LuDx9ColorVertex)),
              LU_D3DERR_INVALIDCALL);
}

// Two things hold back a Reset here, a default-pool texture and a reference to the back buffer.
// They are released one by one, so each failing Reset proves that what is still held is enough to
// block it.
TEST_F(LuDx9GLTest, ResetNeedsDefaultPoolResourcesReleased)
{
    LuDx9Texture *target = nullptr;
    ASSERT_EQ(m_device->CreateTexture(16, 16, 1, LU_D3DUSAGE_RENDERTARGET, LU_D3DFMT_A8R8G8B8,
                                      LU_D3DPOOL_DEFAULT, &target),
              LU_D3D_OK);
    // This texture stays referenced through all three Reset calls; being managed, it must neither
    // block them nor be lost.
    LuDx9Texture *managed = nullptr;
    ASSERT_EQ(
        m_device->CreateTexture(16, 16, 1, 0, LU_D3DFMT_A8R8G8B8, LU_D3DPOOL_MANAGED, &managed),
        LU_D3D_OK);
    LuDx9Surface *backBuffer = nullptr;
    ASSERT_EQ(m_device->GetBackBuffer(0, 0, LU_D3DBACKBUFFER_TYPE_MONO, &backBuffer), LU_D3D_OK);

    // A copy is changed, so the fixture's own parameters keep their original size.
    LuD3DPresentParameters parameters = m_parameters;
    parameters.BackBufferWidth = 32;
    parameters.BackBufferHeight = 16;
    EXPECT_EQ(m_device->Reset(&parameters), LU_D3DERR_INVALIDCALL);
    // A failed Reset leaves the device unusable: it reports DEVICENOTRESET until a later Reset
    // succeeds.
    EXPECT_EQ(m_device->TestCooperativeLevel(), LU_D3DERR_DEVICENOTRESET);
    target->Release();
    EXPECT_EQ(m_device->Reset(&parameters), LU_D3DERR_INVALIDCALL); // the back buffer is held
    backBuffer->Release();
    ASSERT_EQ(m_device->Reset(&parameters), LU_D3D_OK);
    EXPECT_EQ(m_device->TestCooperativeLevel(), LU_D3D_OK);

    // Managed resources survive; the swap chain has the new size and states their defaults.
    LuD3DSurfaceDesc desc;
    EXPECT_EQ(managed->GetLevelDesc(0, &desc), LU_D3D_OK);
    // The pointer can be reused because the old reference was released before the successful
    // Reset; this call takes a new one, which needs its own Release.
    ASSERT_EQ(m_device->GetBackBuffer(0, 0, LU_D3DBACKBUFFER_TYPE_MONO, &backBuffer), LU_D3D_OK);
    backBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 32u);
    EXPECT_EQ(desc.Height, 16u);
    backBuffer->Release();
    LuD3DViewport9 viewport;
    // No viewport was set in this test, so the 32 x 16 found here must come from Reset.
    m_device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 32u);
    EXPECT_EQ(viewport.Height, 16u);
    managed->Release();
}

// A target whose context can be taken away, as a window's context can.
class LuDx9FlakyTarget final : public ILuDx9Target
{
public:
    // Only a reference is kept, so the inner target must outlive this wrapper.
    explicit LuDx9FlakyTarget(ILuDx9Target &inner)
        : m_inner(inner)
    {}
    // While m_available is false the inner target is not called at all, and the device just sees
    // the call fail.
    bool MakeCurrent() override { return m_available && m_inner.MakeCurrent(); }
    unsigned int DefaultFramebuffer() override { return m_inner.DefaultFramebuffer(); }
    void GetSize(int &width, int &height) override { m_inner.GetSize(width, height); }
    bool SwapBuffers(int interval) override { return m_available && m_inner.SwapBuffers(interval); }
    // Passed through unchanged: flipping m_available makes the context unreachable but does not
    // make it look like a new one.
    uint64_t ContextGeneration() override { return m_inner.ContextGeneration(); }
    bool NeedsOpaqueAlpha() override { return m_inner.NeedsOpaqueAlpha(); }
    // The test flips this directly to take the context away and give it back.
    bool m_available = true;

private:
    ILuDx9Target &m_inner;
};

// Follows the device through its states: lost while the target refuses, not reset once the target
// answers again, and usable only after Reset.
TEST_F(LuDx9GLTest, LostDeviceWaitsForResetOnceTheContextReturns)
{
    LuDx9FlakyTarget flaky(m_target);
    LuD3DPresentParameters parameters = m_parameters;
    LuDx9Device *device = nullptr;
    ASSERT_EQ(m_d3d->CreateDevice(0, LU_D3DDEVTYPE_REF, &flaky,
                                  LU_D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &device),
              LU_D3D_OK);
    EXPECT_EQ(device->GetDeviceType(), LU_D3DDEVTYPE_REF);
    LuD3DCaps9 caps;
    ASSERT_EQ(device->GetDeviceCaps(&caps), LU_D3D_OK);
    EXPECT_EQ(caps.DeviceType, LU_D3DDEVTYPE_REF);

    flaky.m_available = false;
    // This is the first call after the context went away, and its failed attempt has to put the
    // device into the lost state.
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), LU_D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), LU_D3DERR_DEVICELOST);
    EXPECT_EQ(device->BeginScene(), LU_D3DERR_DEVICELOST);
    flaky.m_available = true;
    EXPECT_EQ(device->TestCooperativeLevel(), LU_D3DERR_DEVICENOTRESET);
    // The target works again, yet Present still fails: a returned context is not enough, and only
    // Reset ends the lost state.
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), LU_D3DERR_DEVICELOST);
    ASSERT_EQ(device->Reset(&parameters), LU_D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), LU_D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), LU_D3D_OK);
    // A count of 0 means that nothing else holds the device, so it ends here while the local flaky
    // target still exists.
    EXPECT_EQ(device->Release(), 0u);
    // Makes the fixture's target current again after the second device is gone.
    m_target.MakeCurrent();
}

// A pure device accepts state changes but refuses to report render and sampler states. The
// viewport is not covered by that refusal and can still be read.
TEST_F(LuDx9GLTest, PureDeviceDoesNotAnswerStateQueries)
{
    LuD3DPresentParameters parameters = m_parameters;
    LuDx9Device *device = nullptr;
    ASSERT_EQ(m_d3d->CreateDevice(0, LU_D3DDEVTYPE_HAL, &m_target,
                                  LU_D3DCREATE_HARDWARE_VERTEXPROCESSING | LU_D3DCREATE_PUREDEVICE,
                                  &parameters, &device),
              LU_D3D_OK);
    uint32_t value = 0;
    EXPECT_EQ(device->SetRenderState(LU_D3DRS_ZENABLE, 0), LU_D3D_OK);
    EXPECT_EQ(device->GetRenderState(LU_D3DRS_ZENABLE, &value), LU_D3DERR_INVALIDCALL);
    EXPECT_EQ(device->GetSamplerState(0, LU_D3DSAMP_MINFILTER, &value), LU_D3DERR_INVALIDCALL);
    // The device was created for hardware vertex processing, so switching to software fails, while
    // asking for 0 matches what it already does.
    EXPECT_EQ(device->SetSoftwareVertexProcessing(1), LU_D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetSoftwareVertexProcessing(0), LU_D3D_OK);
    LuD3DViewport9 viewport;
    EXPECT_EQ(device->GetViewport(&viewport), LU_D3D_OK);
    EXPECT_EQ(device->Release(), 0u);
    // Creation rules of the behaviour flags.
    EXPECT_EQ(m_d3d->CreateDevice(0, LU_D3DDEVTYPE_HAL, &m_target, 0, &parameters, &device),
              LU_D3DERR_INVALIDCALL);
    // A pure device needs hardware vertex processing, so combining the flag with mixed processing
    // is refused.
    EXPECT_EQ(m_d3d->CreateDevice(0, LU_D3DDEVTYPE_HAL, &m_target,
                                  LU_D3DCREATE_MIXED_VERTEXPROCESSING | LU_D3DCREATE_PUREDEVICE,
                                  &parameters, &device),
              LU_D3DERR_INVALIDCALL);
    // The flags are valid here, so the different error code points to the device type itself.
    EXPECT_EQ(m_d3d->CreateDevice(0, LU_D3DDEVTYPE_SW, &m_target,
                                  LU_D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device),
              LU_D3DERR_NOTAVAILABLE);
}

// An X8 format has no alpha, whatever its top byte holds. The clear writes 0 there, and the
// presented pixel must still be opaque: 0x00FF8000 is shown as 0xFFFF8000.
TEST_F(LuDx9GLTest, PresentShowsAnXBackBufferOpaque)
{
    LuD3DPresentParameters parameters = m_parameters;
    parameters.BackBufferFormat = LU_D3DFMT_X8R8G8B8;
    ASSERT_EQ(m_device->Reset(&parameters), LU_D3D_OK);
    ASSERT_EQ(m_device->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0x00FF8000, 1.0f, 0), LU_D3D_OK);
    ASSERT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), LU_D3D_OK);
    std::vector<uint32_t> shown;
    ASSERT_TRUE(m_target.ReadPresented(shown));
    // Alpha is compared unmasked here, unlike in PresentShowsTopRowAtTheTop, because it is the
    // point of the test.
    EXPECT_COLOR(shown[0], 0xFFFF8000u);
}
