/*
 * Fills 2D, cube and volume textures by evaluating a shader on the CPU side, converting the floats
 * through a temporary GL texture and copying the result into locked levels. The three entry points
 * check their arguments and the format first; the 2D and cube ones then share one template, while
 * the volume one has its own loop over slices. Each image passes through LuDx9PackTexels, which
 * rearranges channels, uploads, reads back and restores the GL state it touched. The scratch
 * vectors are reused from image to image, and a context must be current throughout.
 */
#include "LuDx9TextureFill.h"

#include "LuDx9FormatTable.h"
#include "LuDx9GLName.h"
#include "LuDx9Texture.h"
#include "LuDx9TextureShader.h"

#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>

namespace {

// The pixel state the packing changes, put back when it ends.
class LuPixelStateGuard
{
public:
    // The old bindings are read before anything is changed. The constructor leaves the texture
    // binding alone, because the packing binds its own texture afterwards.
    LuPixelStateGuard()
    {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_texture);
        glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &m_packBuffer);
        glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &m_unpackBuffer);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        // With a buffer bound here, GL would take the client pointers passed to the upload and
        // readback as offsets into that buffer.
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        // Tightly packed floats in, rows 4-byte aligned out (LuDx9RowPitch).
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Row lengths of 0 mean the image width is used; a leftover length, skip or byte swap
        // would shift or scramble the texels.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    }
    ~LuPixelStateGuard()
    {
        // Runs on every way out of the packing, early returns included. The pop must match the one
        // push made in the constructor.
        glPopClientAttrib();
        glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(m_packBuffer));
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(m_unpackBuffer));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_texture));
    }
    // A copy would pop the client attribute stack a second time.
    LuPixelStateGuard(const LuPixelStateGuard &) = delete;
    LuPixelStateGuard &operator=(const LuPixelStateGuard &) = delete;

private:
    GLint m_texture = 0;
    GLint m_packBuffer = 0;
    GLint m_unpackBuffer = 0;
};

// The colours as the format's GL storage takes them: each stored channel receives the colour
// channel that Direct3D samples back from it (the inverse of the format's swizzle).
std::vector<float> StorageColours(const LuDx9FormatInfo &info, const float *rgba, size_t texels)
{
    const uint32_t *swizzle = info.swizzle;
    // Red, green and blue all sampled from the stored red channel mark a luminance format,
    // whatever the alpha entry is.
    const bool luminance = swizzle[0] == GL_RED && swizzle[1] == GL_RED && swizzle[2] == GL_RED;
    std::vector<float> stored(texels * 4);
    for (size_t i = 0; i < texels; ++i) {
        const float *in = rgba + i * 4;
        float *out = &stored[i * 4];
        // Channels that no swizzle entry names keep these defaults, opaque black.
        out[0] = 0.0f;
        out[1] = 0.0f;
        out[2] = 0.0f;
        out[3] = 1.0f;
        for (int channel = 0; channel < 4; ++channel) {
            const uint32_t source = swizzle[channel];
            // GL_RED to GL_ALPHA are consecutive values, so the difference is the index of the
            // stored channel. If swizzle[3] is GL_RED, for example, in[3] goes to out[0]. The
            // constants GL_ZERO and GL_ONE lie outside the range and store nothing.
            if (source >= GL_RED && source <= GL_ALPHA)
                out[source - GL_RED] = in[channel];
        }
        // The loop left blue in out[0], as the last of three channels written there. The weights
        // add up to 1, so white (1, 1, 1) stays 1.
        if (luminance)
            out[0] = 0.2126f * in[0] + 0.7152f * in[1] + 0.0722f * in[2];
    }
    return stored;
}

// Copies packed rows into a locked level of pitch bytes a row.
void CopyRows(const std::vector<uint8_t> &rows, uint32_t rowBytes, uint32_t rowCount,
              uint8_t *destination, int32_t pitch)
{
    // The pitch may be larger than rowBytes; the padding after each row is then left untouched.
    for (uint32_t row = 0; row < rowCount; ++row)
        std::memcpy(destination + static_cast<size_t>(row) * static_cast<size_t>(pitch),
                    rows.data() + static_cast<size_t>(row) * rowBytes, rowBytes);
}

// Refuses formats that are unknown, hold depth or have no GL storage. The fill functions call it
// before they lock a level, so a refused texture is unchanged.
LuHResult CheckFormat(LuD3DFormat format)
{
    const LuDx9FormatInfo *info = LuDx9FindFormat(format);
    if (!info || (info->flags & LU_DX9_FMT_DEPTH) || info->glInternalFormat == 0)
        return LU_D3DERR_NOTAVAILABLE;
    return LU_D3D_OK;
}

// Fills every level (and every face of it) of a 2D or cube texture: the shader's texels of the
// face, packed into the level's format and copied row by row into the rectangle lock gives.
template <typename Texture, typename Fill, typename Lock, typename Unlock>
LuHResult FillSurfaceLevels(Texture *texture, unsigned faces, Fill fill, Lock lock, Unlock unlock)
{
    LuHResult result = CheckFormat(texture->GetFormat());
    std::vector<float> rgba;
    std::vector<uint8_t> bytes;
    for (uint32_t level = 0; LuSucceeded(result) && level < texture->GetLevelCount(); ++level) {
        LuD3DSurfaceDesc desc{};
        if (LuFailed(result = texture->GetLevelDesc(level, &desc)))
            break;
        // The lookup is dereferenced without a test because CheckFormat has already found the
        // texture's format in the table.
        const LuDx9FormatInfo &info = *LuDx9FindFormat(desc.Format);
        for (unsigned face = 0; face < faces; ++face) {
            // The texels are computed and packed before the lock, so a failure here leaves no
            // level locked.
            if (!fill(desc, face, &rgba) ||
                !LuDx9PackTexels(desc.Format, desc.Width, desc.Height, rgba.data(), &bytes))
                return LU_E_FAIL;
            LuD3DLockedRect locked{};
            if (LuFailed(result = lock(level, face, &locked)))
                return result;
            CopyRows(bytes, LuDx9RowPitch(info, desc.Width), LuDx9RowCount(info, desc.Height),
                     static_cast<uint8_t *>(locked.pBits), locked.Pitch);
            if (LuFailed(result = unlock(level, face)))
                return result;
        }
    }
    return result;
}

} // namespace

bool LuDx9PackTexels(LuD3DFormat format, unsigned width, unsigned height, const float *rgba,
                     std::vector<uint8_t> *bytes)
{
    const LuDx9FormatInfo *info = LuDx9FindFormat(format);
    // The size limits are tested before width * height is used to size the buffers.
    if (!info || !rgba || !bytes || width == 0 || height == 0 ||
        width > LuDx9TextureShader::kMaxEdge || height > LuDx9TextureShader::kMaxEdge ||
        LuFailed(CheckFormat(format)))
        return false;
    const bool compressed = (info->flags & LU_DX9_FMT_COMPRESSED) != 0;
    // For compressed formats this counts whole blocks, and it is the length the readback below
    // must fit.
    const uint64_t size = LuDx9ImageSize(*info, width, height, 1);
    std::vector<float> stored = StorageColours(*info, rgba, static_cast<size_t>(width) * height);

    // Errors left by earlier calls are drained, because the return value depends on glGetError
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Declared before the texture, so it is destroyed after it: the temporary texture goes first,
    // then the caller's binding returns.
    LuPixelStateGuard guard;
    GLuint name = 0;
    glGenTextures(1, &name);
    const LuDx9GLTexture texture(name);
    glBindTexture(GL_TEXTURE_2D, texture.Get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // The rows go in and come out in the same order, so no vertical flip is needed although GL
    // counts rows from the bottom.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(info->glInternalFormat),
                 static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA, GL_FLOAT,
                 stored.data());
    bytes->assign(static_cast<size_t>(size), 0);
    if (compressed) {
        GLint compressedSize = 0;
        // GL reports the size it really stored. It is compared before the readback, which would
        // otherwise write past the end of bytes if GL's image were larger.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED_IMAGE_SIZE,
                                 &compressedSize);
        // GL must have compressed exactly the blocks Direct3D stores.
        if (static_cast<uint64_t>(compressedSize) != size)
            return false;
        glGetCompressedTexImage(GL_TEXTURE_2D, 0, bytes->data());
    } else {
        glGetTexImage(GL_TEXTURE_2D, 0, info->glFormat, info->glType, bytes->data());
    }
    return glGetError() == GL_NO_ERROR;
}

LuHResult LuDx9FillTextureTX(LuDx9Texture *texture, LuDx9TextureShader *shader)
{
    if (!texture || !shader)
        return LU_D3DERR_INVALIDCALL;
    // A 2D texture is treated as having one face, so the callbacks ignore the face number. The
    // null rectangle locks the whole level.
    return FillSurfaceLevels(
        texture, 1,
        [&](const LuD3DSurfaceDesc &desc, unsigned, std::vector<float> *rgba) {
            return shader->Fill2D(desc.Width, desc.Height, rgba);
        },
        [&](uint32_t level, unsigned, LuD3DLockedRect *locked) {
            return texture->LockRect(level, locked, nullptr, 0);
        },
        [&](uint32_t level, unsigned) { return texture->UnlockRect(level); });
}

LuHResult LuDx9FillCubeTextureTX(LuDx9CubeTexture *texture, LuDx9TextureShader *shader)
{
    if (!texture || !shader)
        return LU_D3DERR_INVALIDCALL;
    return FillSurfaceLevels(
        texture, 6,
        [&](const LuD3DSurfaceDesc &desc, unsigned face, std::vector<float> *rgba) {
            // Faces are square, so the width alone gives the edge.
            return shader->FillCubeFace(desc.Width, face, rgba);
        },
        [&](uint32_t level, unsigned face, LuD3DLockedRect *locked) {
            // Faces run from 0 to 5 and are cast straight to the Direct3D face enumeration.
            return texture->LockRect(static_cast<LuD3DCubemapFace>(face), level, locked, nullptr,
                                     0);
        },
        [&](uint32_t level, unsigned face) {
            return texture->UnlockRect(static_cast<LuD3DCubemapFace>(face), level);
        });
}

LuHResult LuDx9FillVolumeTextureTX(LuDx9VolumeTexture *texture, LuDx9TextureShader *shader)
{
    if (!texture || !shader)
        return LU_D3DERR_INVALIDCALL;
    LuHResult result = CheckFormat(texture->GetFormat());
    std::vector<float> rgba;
    std::vector<uint8_t> bytes;
    for (uint32_t level = 0; LuSucceeded(result) && level < texture->GetLevelCount(); ++level) {
        LuD3DVolumeDesc desc{};
        if (LuFailed(result = texture->GetLevelDesc(level, &desc)))
            break;
        const LuDx9FormatInfo &info = *LuDx9FindFormat(desc.Format);
        LuD3DLockedBox locked{};
        // One lock covers all slices of the level, unlike the surface loop, which locks each face
        // after packing it.
        if (LuFailed(result = texture->LockBox(level, &locked, nullptr, 0)))
            break;
        for (uint32_t slice = 0; slice < desc.Depth; ++slice) {
            if (!shader->FillVolumeSlice(desc.Width, desc.Height, desc.Depth, slice, &rgba) ||
                !LuDx9PackTexels(desc.Format, desc.Width, desc.Height, rgba.data(), &bytes)) {
                result = LU_E_FAIL;
                // Leaves only the slice loop, so the level is still unlocked below. Slices already
                // copied stay written.
                break;
            }
            // Slices lie SlicePitch bytes apart: with a pitch of 256, slice 3 starts at byte 768.
            CopyRows(bytes, LuDx9RowPitch(info, desc.Width), LuDx9RowCount(info, desc.Height),
                     static_cast<uint8_t *>(locked.pBits) +
                         static_cast<size_t>(slice) * static_cast<size_t>(locked.SlicePitch),
                     locked.RowPitch);
        }
        const LuHResult unlocked = texture->UnlockBox(level);
        // An earlier packing failure is kept; the unlock result counts only when the slices
        // succeeded. Either failure ends the level loop.
        if (LuSucceeded(result))
            result = unlocked;
    }
    return result;
}
