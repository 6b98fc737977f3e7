// Loading core texture data into the OpenGL texture object the caller has bound. Every mip
// level is first converted to 32-bit A8R8G8B8 on the shared device (LuGfxConvert.h), so any
// core pixel format, compressed ones included, arrives as GL_RGBA8 from GL_BGRA bytes. The
// upload goes to the context that is current when the call is made.
#pragma once

#include "LuGfxUtilAPI.h"

class LuTexture;

// glTexImage3D as the caller looked it up: (target, level, internal format, width, height,
// depth, border, format, type, pixels).
typedef void (*LuGfxTexImage3DFunc)(unsigned int target, int level, int internalFormat, int width,
                                    int height, int depth, int border, unsigned int format,
                                    unsigned int type, const void *pixels);

// A 2D texture loads every level into GL_TEXTURE_2D (turned upside down when flip is set), a
// cube map every level of its six faces into the cube-map targets, a volume texture every level
// into GL_TEXTURE_3D through texImage3D (false without it). A failed conversion ends the
// upload with false; the levels loaded before stay.
LU_GFX_API bool LuGfxSetOGLTexture(const LuTexture *texture, bool flip,
                                   LuGfxTexImage3DFunc texImage3D);
