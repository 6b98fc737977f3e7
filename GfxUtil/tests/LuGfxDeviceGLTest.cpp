/*
 * Exercises the one device that all GL tests share: the start-up check, a clear read back through
 * a render target, the hand-over of the current EGL context, and shutdown followed by a restart.
 * The fixture's environment makes that device once per program, so a test that changes its state
 * has to put it back before it ends. The scope object makes the shared context current for a
 * block, and its end restores what was current before.
 */
#include "Lu2DTexture.h"
#include "LuDx9.h"
#include "LuDx9EglTarget.h"
#include "LuDx9Surface.h"
#include "LuGfxContextScope.h"
#include "LuGfxConvert.h"
#include "LuGfxCopy.h"
#include "LuGfxGLTestFixture.h"
#include "LuGfxThumbnail.h"
#include "LuGfxUtilD3D.h"
#include "LuGfxVersionCheck.h"
#include "LuScriptedUiServices.h"

#include <epoxy/egl.h>
#include <string>

TEST_F(LuGfxGLTest, StartupCheckPassesWithMesa)
{
    LuScriptedUiServices ui;
    // The address of a local object is registered here, so it has to be unregistered before the
    // test returns.
    LuSetUiServices(&ui);
    EXPECT_TRUE(LuGfxUtilD3DInitialize());
    EXPECT_TRUE(ui.GetMessageBoxes().empty());
    LuSetUiServices(nullptr);

    uint32_t packed = 0;
    char16_t text[10] = {};
    // Number and text must describe the same version: 0x90003 holds 9 above its low 16 bits and 3
    // in its lowest byte, which goes with the letter c.
    ASSERT_TRUE(
        LuSucceeded(LuGfxGetInstalledDirectXVersion(&packed, text, 10, &LuGfxQueryDirectXVersion)));
    EXPECT_EQ(packed, 0x90003u);
    EXPECT_EQ(std::u16string(text), u"9.0c");

    EXPECT_NE(LuGfxGetD3D(), nullptr);
    EXPECT_EQ(LuGfxGetD3DDeviceType(), LU_D3DDEVTYPE_HAL);
    const LuD3DDisplayMode mode = LuGfxGetD3DDisplayMode();
    EXPECT_EQ(mode.Format, LU_D3DFMT_X8R8G8B8);
    EXPECT_GT(mode.Width, 0u);
    EXPECT_GT(mode.Height, 0u);
}

TEST_F(LuGfxGLTest, SharedDeviceDrawsAClear)
{
    LuGfxSharedDeviceScope scope;
    ASSERT_TRUE(scope.IsCurrent());
    LuDx9Surface *backBuffer = nullptr;
    ASSERT_EQ(Device()->GetBackBuffer(0, 0, LU_D3DBACKBUFFER_TYPE_MONO, &backBuffer), LU_D3D_OK);
    LuD3DSurfaceDesc desc;
    ASSERT_EQ(backBuffer->GetDesc(&desc), LU_D3D_OK);
    EXPECT_EQ(desc.Width, 16u);
    EXPECT_EQ(desc.Height, 16u);
    backBuffer->Release();

    LuDx9Surface *target = nullptr;
    ASSERT_EQ(Device()->CreateRenderTarget(8, 6, LU_D3DFMT_A8R8G8B8, LU_D3DMULTISAMPLE_NONE, 0, 1,
                                           &target),
              LU_D3D_OK);
    // The 8 x 6 target differs in size from the 16 x 16 back buffer, so a read of the wrong
    // surface would fail the size checks below.
    ASSERT_EQ(Device()->SetRenderTarget(0, target), LU_D3D_OK);
    ASSERT_EQ(Device()->Clear(0, nullptr, LU_D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0), LU_D3D_OK);
    LuSurface read;
    ASSERT_TRUE(LuGfxSetLuSurface(&read, target, false));
    ASSERT_EQ(read.GetWidth(), 8);
    ASSERT_EQ(read.GetHeight(), 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            ASSERT_EQ(LuGfxPixel(read, x, y), 0xFF336699u) << x << "," << y;
        }
    }
    // The back buffer goes back in as render target before the test's own target is released, so
    // later tests do not start on a surface from this one.
    LuDx9Surface *previous = nullptr;
    ASSERT_EQ(Device()->GetBackBuffer(0, 0, LU_D3DBACKBUFFER_TYPE_MONO, &previous), LU_D3D_OK);
    Device()->SetRenderTarget(0, previous);
    previous->Release();
    target->Release();
}

TEST_F(LuGfxGLTest, ScopeGivesTheCallerItsContextBack)
{
    LuDx9EglTarget own;
    ASSERT_TRUE(own.Create(4, 4));
    // Create leaves the new context current, which makes it the caller's context that the scope
    // has to give back.
    const EGLContext mine = eglGetCurrentContext();
    ASSERT_NE(mine, EGL_NO_CONTEXT);
    {
        LuGfxSharedDeviceScope scope;
        EXPECT_TRUE(scope.IsCurrent());
        EXPECT_NE(eglGetCurrentContext(), mine);
    }
    EXPECT_EQ(eglGetCurrentContext(), mine);

    // With nothing current before, nothing is current after.
    eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    {
        LuGfxSharedDeviceScope scope;
        EXPECT_NE(eglGetCurrentContext(), EGL_NO_CONTEXT);
    }
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

TEST_F(LuGfxGLTest, UninitializeTwiceThenStartAgain)
{
    LuGfxUtilUninitialize();
    EXPECT_EQ(LuGfxGetD3DDevice(), nullptr);
    EXPECT_EQ(LuGfxGetD3D(), nullptr);
    EXPECT_EQ(LuGfxGetSharedDeviceTarget(), nullptr);
    {
        // A scope may be opened with no device at all; callers find out through IsCurrent.
        LuGfxSharedDeviceScope scope;
        EXPECT_FALSE(scope.IsCurrent());
    }
    LuGfxUtilUninitialize();
    EXPECT_EQ(LuGfxGetD3DDevice(), nullptr);
    EXPECT_EQ(LuGfxGetD3D(), nullptr);

    // Without the device nothing is converted or pictured.
    LuSurface source;
    // Core surfaces and textures are created without a device, so the refusals below come from the
    // conversions themselves.
    ASSERT_TRUE(source.Create(LU_PIXEL_FORMAT_A8R8G8B8, 2, 2));
    LuSurface converted;
    EXPECT_FALSE(LuGfxBltSurface(&converted, &source, LU_PIXEL_FORMAT_DEFAULT, 0, 0, false));
    Lu2DTexture texture;
    ASSERT_TRUE(texture.Create(LU_PIXEL_FORMAT_A8R8G8B8, 2, 2, 1));
    EXPECT_TRUE(LuGfxCreate2DTextureBitmap(&texture, 2, 2, false, 0).isNull());

    // Init without the check has no entry point to call: still no device.
    LuGfxUtilInit();
    EXPECT_EQ(LuGfxGetD3DDevice(), nullptr);

    // The check has to come before the init. This also rebuilds the device for the tests that run
    // after this one, because the environment does not set it up again.
    ASSERT_TRUE(LuGfxUtilD3DInitialize());
    LuGfxUtilInit();
    EXPECT_NE(LuGfxGetD3DDevice(), nullptr);
}
