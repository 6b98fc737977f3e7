/*
 * Keeps a cube map as one flat array of pointers to separately allocated surfaces, six in a row
 * per level. Create and CopyFrom empty the object, allocate the pointer array, then fill it entry
 * by entry. Destroy relies on the level count to know how many entries to delete, so that count is
 * set as soon as the array exists.
 */
#include "LuCubemap.h"

#include <new>

LuCubemap::~LuCubemap()
{
    Destroy();
}

void LuCubemap::Destroy()
{
    if (m_faces) {
        for (int i = 0; i < m_numMipmaps * LU_NUM_CUBEMAP_FACES; ++i)
            delete m_faces[i];
        delete[] m_faces;
    }
    m_faces = nullptr;
    m_numMipmaps = 0;
    m_edgeSize = 0;
}

bool LuCubemap::Create(LuPixelFormatType format, int edgeSize, int mipLevels)
{
    Destroy();
    if (!ResolveMipLevels(format, edgeSize, edgeSize, 0, mipLevels))
        return false;

    m_format = format;
    const int count = mipLevels * LU_NUM_CUBEMAP_FACES;
    // The trailing () sets every pointer to null, so Destroy can run on a partly filled array:
    // deleting null does nothing.
    m_faces = new (std::nothrow) LuSurface *[count]();
    if (!m_faces)
        return false;
    m_numMipmaps = mipLevels;
    m_edgeSize = edgeSize;

    int edge = edgeSize;
    for (int level = 0; level < mipLevels; ++level) {
        for (int face = 0; face < LU_NUM_CUBEMAP_FACES; ++face) {
            LuSurface *surface = new (std::nothrow) LuSurface;
            // Stored before Create is tried, so that Destroy also frees a surface whose Create
            // failed. Level 2, face 1 goes to entry 13.
            m_faces[level * LU_NUM_CUBEMAP_FACES + face] = surface;
            // A half-built cube map is of no use to any reader: empty it like the other shapes.
            if (!surface || !surface->Create(format, edge, edge)) {
                Destroy();
                return false;
            }
        }
        edge = LuNextMipSize(edge);
    }
    return true;
}

bool LuCubemap::CopyFrom(const LuTexture &source)
{
    if (&source == this)
        return true;
    Destroy();
    if (source.GetTextureType() != LU_TEXTURE_CUBEMAP)
        return false;
    const LuCubemap &other = static_cast<const LuCubemap &>(source);
    m_format = other.m_format;
    const int count = other.m_numMipmaps * LU_NUM_CUBEMAP_FACES;
    if (count > 0) {
        m_faces = new (std::nothrow) LuSurface *[count]();
        if (!m_faces)
            return false;
        // Set before the loop because Destroy, on a failed allocation, walks this many levels.
        m_numMipmaps = other.m_numMipmaps;
        for (int i = 0; i < count; ++i) {
            m_faces[i] = new (std::nothrow) LuSurface;
            if (!m_faces[i]) {
                Destroy();
                return false;
            }
            m_faces[i]->CopyFrom(*other.m_faces[i]);
        }
    }
    m_edgeSize = other.m_edgeSize;
    return true;
}
