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
    m_faces = new (std::nothrow) LuSurface *[count]();
    if (!m_faces)
        return false;
    m_numMipmaps = mipLevels;
    m_edgeSize = edgeSize;

    int edge = edgeSize;
    for (int level = 0; level < mipLevels; ++level) {
        for (int face = 0; face < LU_NUM_CUBEMAP_FACES; ++face) {
            LuSurface *surface = new (std::nothrow) LuSurface;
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
