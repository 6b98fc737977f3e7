// The start-up check and the one shared Direct3D 9 device of the process.
//
// Our Direct3D 9 is the LuDx9 layer over OpenGL, so "DirectX 9.0c is installed" means "an
// OpenGL 4.5 compatibility context can be made" (through EGL, without a window). The shared
// device draws into a small off-screen EGL target; it serves the host's texture and thumbnail
// work and the loader plug-ins, never a window. The getters hand out the objects without a
// reference; callers never release them. Everything runs on the user-interface thread.
#pragma once

#include "LuD3DTypes.h"
#include "LuGfxUtilAPI.h"

class ILuDx9Target;
class LuDx9;
class LuDx9Device;

// Makes the layer's entry point available and checks the version (LuGfxVersionCheck.h); on
// a machine that is too old the user is told so in a message box. False ends start-up.
LU_GFX_API bool LuGfxUtilD3DInitialize();
// Creates the shared device: hardware first, the reference type when that fails. Failures go
// to the error log only; start-up goes on without a device.
LU_GFX_API void LuGfxUtilInit();
// Releases the device and the Direct3D object; a second call does nothing.
LU_GFX_API void LuGfxUtilUninitialize();

// The shared device; null before LuGfxUtilInit and when it could not be created.
LU_GFX_API LuDx9Device *LuGfxGetD3DDevice();
LU_GFX_API LuDx9 *LuGfxGetD3D();
// HAL (1) when the hardware device was created, REF (2) once the fallback was tried.
LU_GFX_API LuD3DDevType LuGfxGetD3DDeviceType();
// The adapter's display mode read by LuGfxUtilInit (its format is the adapter format of
// format checks).
LU_GFX_API LuD3DDisplayMode LuGfxGetD3DDisplayMode();
// The present parameters the shared device was created with (and is reset with).
LU_GFX_API LuD3DPresentParameters *LuGfxGetD3DPresentParameters();
// The target the shared device draws into; null while there is no device.
LU_GFX_API ILuDx9Target *LuGfxGetSharedDeviceTarget();

// Movies are not played: both do nothing.
LU_GFX_API void LuwGfxPlayMovie(const char16_t *fileName);
LU_GFX_API void LuwGfxPlayMovieD3D(const char16_t *fileName);
