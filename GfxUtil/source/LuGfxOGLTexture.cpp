/*
 * Converts the mip levels of a core texture to 32-bit pixels and passes them to the OpenGL texture
 * bound by the caller. LuGfxSetOGLTexture picks the upload by texture type; each upload converts
 * one level into a local image and loads it before going on to the next.
 */
#include "LuGfxOGLTexture.h"

#include "Lu2DTexture.h"
#include "Lu3DTexture.h"
#include "LuCubemap.h"
#include "LuGfxConvert.h"
#include "LuGfxCopy.h"
#include "LuSurface.h"
#include "LuVolume.h"

#include <epoxy/gl.h>

namespace {

bool UploadGLTexture2D(const Lu2DTexture *texture, bool flip)
{
    for (int level = 0; level < texture->GetNumMipmaps(); ++level) {
        LuSurface converted;
        if (!LuGfxBltSurface(&converted, texture->GetMipmap(level), LU_PIXEL_FORMAT_A8R8G8B8, 0, 0,
                             false)) {
            return false;
        }
        const LuSurface *upload = &converted;
        LuSurface flipped;
        // Turning happens after the conversion because LuGfxFlipSurfaceY refuses DXT images, and
        // its destination must be created with the same format and size first.
        if (flip) {
            if (!flipped.Create(converted.GetPixelFormat(), converted.GetWidth(),
                                converted.GetHeight()) ||
                !LuGfxFlipSurfaceY(&flipped, &converted)) {
                return false;
            }
            upload = &flipped;
        }
        // A8R8G8B8 lies in little-endian memory as B, G, R, A, hence GL_BGRA with bytes. Rows of
        // 4-byte pixels also meet OpenGL's default 4-byte row alignment at any width.
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, upload->GetWidth(), upload->GetHeight(), 0,
                     GL_BGRA, GL_UNSIGNED_BYTE, upload->GetBuffer());
    }
    return true;
}

bool UploadGLCubemap(const LuCubemap *texture)
{
    for (int face = 0; face < LU_NUM_CUBEMAP_FACES; ++face) {
        for (int level = 0; level < texture->GetNumMipmaps(); ++level) {
            LuSurface converted;
            if (!LuGfxBltSurface(&converted,
                                 texture->GetFaceSurface(LuCubemapFaceType(face), level),
                                 LU_PIXEL_FORMAT_A8R8G8B8, 0, 0, false)) {
                return false;
            }
            // The six face targets are consecutive values from positive X on, so face 3 addresses
            // negative Y; the core faces must follow that order.
            glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), level, GL_RGBA8,
                         converted.GetWidth(), converted.GetHeight(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                         converted.GetBuffer());
        }
    }
    return true;
}

bool UploadGLTexture3D(const Lu3DTexture *texture, LuGfxTexImage3DFunc texImage3D)
{
    for (int level = 0; level < texture->GetNumMipmaps(); ++level) {
        LuVolume converted;
        if (!LuGfxBltVolume(&converted, texture->GetMipmap(level), LU_PIXEL_FORMAT_A8R8G8B8, 0, 0,
                            0)) {
            return false;
        }
        texImage3D(GL_TEXTURE_3D, level, GL_RGBA8, converted.GetWidth(), converted.GetHeight(),
                   converted.GetDepth(), 0, GL_BGRA, GL_UNSIGNED_BYTE, converted.GetBuffer());
    }
    return true;
}

} // namespace

bool LuGfxSetOGLTexture(const LuTexture *texture, bool flip, LuGfxTexImage3DFunc texImage3D)
{
    if (!texture) {
        return false;
    }
    switch (texture->GetTextureType()) {
    case LU_TEXTURE_2D:
        return UploadGLTexture2D(static_cast<const Lu2DTexture *>(texture), flip);
    case LU_TEXTURE_VOLUME:
        // The function pointer is tested first, since the upload calls it without a check of its
        // own.
        return texImage3D &&
               UploadGLTexture3D(static_cast<const Lu3DTexture *>(texture), texImage3D);
    case LU_TEXTURE_CUBEMAP:
        return UploadGLCubemap(static_cast<const LuCubemap *>(texture));
    default:
        return false;
    }
}
