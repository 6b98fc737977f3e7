/*
 * Moves image contents between CPU copies and a GL texture, so that a lock can hand out plain
 * memory. Create sets up the storage for the pool; after that a lock runs from BeginLock to either
 * EndLock or, without a usable context, KeepLockOnCpu. Upload and Download are the transfer paths
 * beneath them, and both go through Shadow to find the CPU copy. After a lost context, AbandonGL
 * followed by RestoreGL rebuilds a managed image from its CPU copies.
 */
#include "LuDx9Image.h"

#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>
#include <new>

namespace {

// Pixel transfers read and write tightly ordered rows at 4-byte alignment from client memory;
// whoever shares the context may have left other settings.
void SetPixelStore()
{
    // With a pixel buffer bound, GL would take the data pointer of a transfer as an offset into
    // that buffer, so both bindings must be cleared first.
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    const GLenum settings[] = {GL_UNPACK_ROW_LENGTH,   GL_UNPACK_SKIP_ROWS,   GL_UNPACK_SKIP_PIXELS,
                               GL_UNPACK_IMAGE_HEIGHT, GL_UNPACK_SKIP_IMAGES, GL_PACK_ROW_LENGTH,
                               GL_PACK_SKIP_ROWS,      GL_PACK_SKIP_PIXELS,   GL_PACK_IMAGE_HEIGHT,
                               GL_PACK_SKIP_IMAGES};
    // A row length or image height of zero makes GL derive it from the size of the transfer.
    for (GLenum setting : settings) {
        glPixelStorei(setting, 0);
    }
    // Matches the rounding in LuDx9RowPitch; with another alignment, rows such as 5 pixels of
    // R8G8B8 (15 bytes, padded to 16) would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
}

// Reverses the order of the rows of a 2D subresource in place.
void TurnRowsOver(uint8_t *data, size_t rowBytes, size_t rows)
{
    std::vector<uint8_t> row(rowBytes);
    // Swaps from the outside inwards; of 5 rows, 0 and 4 then 1 and 3 trade places and row 2
    // stays. The check for zero rows keeps rows - 1 from wrapping round.
    for (size_t top = 0, bottom = rows ? rows - 1 : 0; top < bottom; ++top, --bottom) {
        uint8_t *a = data + top * rowBytes;
        uint8_t *b = data + bottom * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
}

} // namespace

LuDx9Image::~LuDx9Image()
{
    ReleaseGL();
}

uint32_t LuDx9Image::GLTarget() const
{
    switch (m_kind) {
    case LU_DX9_IMAGE_CUBE:
        return GL_TEXTURE_CUBE_MAP;
    case LU_DX9_IMAGE_3D:
        return GL_TEXTURE_3D;
    default:
        return GL_TEXTURE_2D;
    }
}

bool LuDx9Image::Create(LuDx9ImageKindType kind, const LuDx9FormatInfo &format, uint32_t width,
                        uint32_t height, uint32_t depth, uint32_t levels, LuD3DPool pool)
{
    // Default pool means GL only, managed means both GL and CPU copies, and the remaining pools
    // mean CPU copies only.
    const bool withGL = pool == LU_D3DPOOL_DEFAULT || pool == LU_D3DPOOL_MANAGED;
    const bool cpuTruth = pool != LU_D3DPOOL_DEFAULT;
    m_kind = kind;
    m_format = &format;
    m_width = width;
    m_height = height;
    m_depth = kind == LU_DX9_IMAGE_3D ? depth : 1;
    m_levels = levels;
    m_cpuTruth = cpuTruth;
    m_managed = pool == LU_D3DPOOL_MANAGED;
    // Makes one empty slot per subresource, 18 for a cube map with 3 levels; memory comes when
    // Shadow first touches a slot.
    m_shadows.assign(size_t(Faces()) * m_levels, std::vector<uint8_t>());
    if (withGL && !CreateGL()) {
        return false;
    }
    if (cpuTruth) {
        // Managed and system-memory contents start zeroed, like freshly created D3D memory,
        // and the GL copy of a managed image with them.
        for (uint32_t face = 0; face < Faces(); ++face) {
            for (uint32_t level = 0; level < m_levels; ++level) {
                // On failure the GL texture and the copies made so far are dropped, so a false
                // return leaves no storage behind.
                if (!Shadow(face, level)) {
                    ReleaseGL();
                    m_shadows.clear();
                    return false;
                }
                // New GL storage has undefined contents, so the zeros must be sent. For an image
                // without a GL texture this does nothing.
                Upload(face, level);
            }
        }
    }
    return true;
}

bool LuDx9Image::CreateGL()
{
    // GL holds errors until they are read, so older ones are drained to keep them out of the check
    // below. The limit ends the loop if the context keeps reporting an error.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    GLuint name = 0;
    glCreateTextures(GLTarget(), 1, &name);
    m_gl.Reset(name);
    if (m_kind == LU_DX9_IMAGE_3D) {
        glTextureStorage3D(m_gl.Get(), GLsizei(m_levels), m_format->glInternalFormat,
                           GLsizei(m_width), GLsizei(m_height), GLsizei(m_depth));
    } else {
        // For a cube map this one call allocates all six faces. The storage is immutable, so
        // another size or level count needs a new texture.
        glTextureStorage2D(m_gl.Get(), GLsizei(m_levels), m_format->glInternalFormat,
                           GLsizei(m_width), GLsizei(m_height));
    }
    // The depth rows list the identity swizzle, which is GL's default, so skipping them changes
    // nothing.
    if (!(m_format->flags & LU_DX9_FMT_DEPTH)) {
        const GLint swizzle[4] = {GLint(m_format->swizzle[0]), GLint(m_format->swizzle[1]),
                                  GLint(m_format->swizzle[2]), GLint(m_format->swizzle[3])};
        glTextureParameteriv(m_gl.Get(), GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    if (glGetError() != GL_NO_ERROR) {
        ReleaseGL();
        return false;
    }
    return true;
}

void LuDx9Image::ReleaseGL()
{
    m_gl.Reset();
}

void LuDx9Image::AbandonGL()
{
    m_gl.Release();
}

void LuDx9Image::KeepLockOnCpu(uint32_t face, uint32_t level, uint32_t flags)
{
    // One flag covers the whole image, so a single written subresource makes RestoreGL send all of
    // them.
    if (m_managed && !(flags & LU_D3DLOCK_READONLY)) {
        m_glStale = true;
    }
    DropShadow(face, level);
}

bool LuDx9Image::RestoreGL()
{
    if (!m_managed || (m_gl && !m_glStale)) {
        return false;
    }
    if (!m_gl && !CreateGL()) {
        return false;
    }
    // Cleared only once a texture exists; if CreateGL fails, the image still counts as stale for
    // the next attempt.
    m_glStale = false;
    for (uint32_t face = 0; face < Faces(); ++face) {
        for (uint32_t level = 0; level < m_levels; ++level) {
            Upload(face, level);
        }
    }
    return true;
}

uint8_t *LuDx9Image::Shadow(uint32_t face, uint32_t level)
{
    // Face 2, level 1 of an image with 4 levels is slot 2 * 4 + 1 = 9.
    std::vector<uint8_t> &shadow = m_shadows[size_t(face) * m_levels + level];
    if (shadow.empty()) {
        try {
            shadow.assign(size_t(SlicePitch(level)) * Depth(level), 0);
        } catch (const std::bad_alloc &) {
            return nullptr;
        }
    }
    return shadow.data();
}

void LuDx9Image::DropShadow(uint32_t face, uint32_t level)
{
    if (!m_cpuTruth) {
        // Swapping with an empty vector gives the memory back, whereas clear() would keep the
        // capacity.
        std::vector<uint8_t>().swap(m_shadows[size_t(face) * m_levels + level]);
    }
}

uint8_t *LuDx9Image::BeginLock(uint32_t face, uint32_t level, uint32_t flags)
{
    uint8_t *bits = Shadow(face, level);
    // A read-only lock needs the download as well; only a discard skips it, and a newly allocated
    // copy then holds zeros.
    if (bits && !m_cpuTruth && !(flags & LU_D3DLOCK_DISCARD)) {
        Download(face, level);
    }
    return bits;
}

bool LuDx9Image::EndLock(uint32_t face, uint32_t level, uint32_t flags)
{
    const bool written = !(flags & LU_D3DLOCK_READONLY);
    // The upload must come before the drop: with the copy already freed, Shadow would allocate a
    // zeroed one and the upload would wipe the texture.
    if (written) {
        Upload(face, level);
    }
    DropShadow(face, level);
    return written;
}

void LuDx9Image::Upload(uint32_t face, uint32_t level)
{
    if (!m_gl) {
        return;
    }
    const uint8_t *data = Shadow(face, level);
    if (!data) {
        return;
    }
    SetPixelStore();
    const GLsizei w = GLsizei(Width(level));
    const GLsizei h = GLsizei(Height(level));
    const GLsizei d = GLsizei(Depth(level));
    if (m_format->flags & LU_DX9_FMT_COMPRESSED) {
        const GLsizei size = GLsizei(SlicePitch(level));
        // Direct state access treats a cube face as a layer, so the face index goes in as the z
        // offset with a depth of 1.
        if (m_kind == LU_DX9_IMAGE_CUBE) {
            glCompressedTextureSubImage3D(m_gl.Get(), GLint(level), 0, 0, GLint(face), w, h, 1,
                                          m_format->glInternalFormat, size, data);
        } else {
            glCompressedTextureSubImage2D(m_gl.Get(), GLint(level), 0, 0, w, h,
                                          m_format->glInternalFormat, size, data);
        }
        return;
    }
    switch (m_kind) {
    case LU_DX9_IMAGE_CUBE:
        glTextureSubImage3D(m_gl.Get(), GLint(level), 0, 0, GLint(face), w, h, 1,
                            m_format->glFormat, m_format->glType, data);
        break;
    case LU_DX9_IMAGE_3D:
        glTextureSubImage3D(m_gl.Get(), GLint(level), 0, 0, 0, w, h, d, m_format->glFormat,
                            m_format->glType, data);
        break;
    default:
        // Turns a temporary copy, since the CPU copy must stay top-down. With 4 bottom-up rows in
        // an image 6 high, rows 0 to 3 are reversed and 4 and 5 stay; the minimum guards images
        // with fewer rows than that.
        if (m_bottomUpRows != 0) {
            std::vector<uint8_t> turned(data, data + SlicePitch(level));
            TurnRowsOver(turned.data(), RowPitch(level), std::min<size_t>(m_bottomUpRows, h));
            glTextureSubImage2D(m_gl.Get(), GLint(level), 0, 0, w, h, m_format->glFormat,
                                m_format->glType, turned.data());
        } else {
            glTextureSubImage2D(m_gl.Get(), GLint(level), 0, 0, w, h, m_format->glFormat,
                                m_format->glType, data);
        }
        break;
    }
}

void LuDx9Image::Download(uint32_t face, uint32_t level)
{
    if (!m_gl) {
        return;
    }
    uint8_t *data = Shadow(face, level);
    if (!data) {
        return;
    }
    SetPixelStore();
    // Covers every slice of a 3D level but a single face of a cube map, whose depth is 1.
    const GLsizei size = GLsizei(SlicePitch(level) * Depth(level));
    const GLsizei w = GLsizei(Width(level));
    const GLsizei h = GLsizei(Height(level));
    const GLsizei d = GLsizei(Depth(level));
    const GLint z = m_kind == LU_DX9_IMAGE_CUBE ? GLint(face) : 0;
    if (m_format->flags & LU_DX9_FMT_COMPRESSED) {
        glGetCompressedTextureSubImage(m_gl.Get(), GLint(level), 0, 0, z, w, h, 1, size, data);
    } else {
        glGetTextureSubImage(m_gl.Get(), GLint(level), 0, 0, z, w, h, d, m_format->glFormat,
                             m_format->glType, size, data);
        // The rows are turned in place because the downloaded data is the CPU copy itself. Upload
        // likewise turns only 2D images, so a round trip restores the order.
        if (m_bottomUpRows != 0 && m_kind == LU_DX9_IMAGE_2D) {
            TurnRowsOver(data, RowPitch(level), std::min<size_t>(m_bottomUpRows, h));
        }
    }
}
