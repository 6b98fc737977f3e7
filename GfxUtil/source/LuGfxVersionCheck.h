// The version check behind LuGfxUtilD3DInitialize. The installed version is packed into one
// number, ((major x 256 + minor) x 256) plus the letter's place in the alphabet (a = 1 ...
// z = 26, any other letter 0), and accepted when it is above 9.0b (0x90002): 9.0c, 9.0d and
// 10.0 pass.
#pragma once

#include "LuD3DTypes.h"
#include "LuGfxUtilAPI.h"

#include <cstdint>

// Reports the installed version as major, minor and letter (a blank when there is none).
typedef LuHResult (*LuGfxVersionQueryFunc)(int *major, int *minor, char16_t *letter);

// The layer stands for DirectX 9.0c wherever an OpenGL 4.5 compatibility context can be made;
// E_FAIL when none can. The context made for the question is destroyed again and the
// caller's current context is left as it was.
LU_GFX_API LuHResult LuGfxQueryDirectXVersion(int *major, int *minor, char16_t *letter);

// The packing rule above; an upper-case letter counts as its lower-case form.
LU_GFX_API uint32_t LuGfxPackDirectXVersion(int major, int minor, char16_t letter);

// Zeroes the outputs, asks query and packs its answer; text receives "%d.%d" or "%d.%d%c"
// (lower-case letter), cut to capacity - 1 characters and terminated. E_FAIL when the query
// fails.
LU_GFX_API LuHResult LuGfxGetInstalledDirectXVersion(uint32_t *packed, char16_t *text, int capacity,
                                                     LuGfxVersionQueryFunc query);

// True for a version above 0x90002. Otherwise (a failed query counts as too old) the message
// "Lumora Requires DirectX 9.0c to run. ..." is shown in a message box captioned "Lumora"
// with the error icon, and the result is false.
LU_GFX_API bool LuGfxCheckDirectXVersion(LuGfxVersionQueryFunc query);
