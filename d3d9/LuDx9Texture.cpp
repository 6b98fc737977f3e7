/*
 * Implements 2D, cube and volume textures on one shared base that owns the image with its GL
 * texture. Creating a texture makes the image first, then a surface or volume for each face and
 * level; those work on the texture's image and share its reference count. Locks and descriptions
 * find the level object and forward to it, with INVALIDCALL when there is none. Writes to level 0
 * set a dirty flag on textures that generate mips, and PrepareForSampling rebuilds the smaller
 * levels when it finds the flag set.
 */
#include "LuDx9Texture.h"

#include "LuDx9Surface.h"

#include <epoxy/gl.h>

namespace {

// Hands a level object out with a new reference to its texture; INVALIDCALL (and null in *out)
// when the level does not exist.
template <class Level> LuHResult HandOutLevel(Level *level, Level **out)
{
    // Checked before the reference is taken: with nowhere to store the pointer, the caller could
    // never release it.
    if (!out) {
        return LU_D3DERR_INVALIDCALL;
    }
    *out = LuDx9AddRefed(level);
    return level ? LU_D3D_OK : LU_D3DERR_INVALIDCALL;
}

} // namespace

// ---- LuDx9BaseTexture -----------------------------------------------------------------------

LuDx9BaseTexture::LuDx9BaseTexture(LuDx9Device *device, LuD3DResourceType type, LuD3DPool pool,
                                   LuD3DFormat format, uint32_t usage)
    : LuDx9Resource(device, type, pool, true)
    , m_format(format)
    , m_usage(usage)
{}

LuDx9BaseTexture::~LuDx9BaseTexture()
{
    // Surfaces are deleted directly, as their own Release would count on this texture. A surface
    // still in use would have kept the texture alive, because its references are the texture's.
    for (LuDx9Surface *surface : m_surfaces) {
        delete surface;
    }
    // On the last Release the context is already current, or the names have been abandoned, by the
    // time this runs.
    ReleaseGL();
}

void LuDx9BaseTexture::ReleaseGL()
{
    m_image.ReleaseGL();
}

void LuDx9BaseTexture::AbandonGL()
{
    m_image.AbandonGL();
}

void LuDx9BaseTexture::RestoreGL()
{
    if (m_image.RestoreGL()) {
        // Generated levels are GL's own: make them again from the restored level 0.
        MarkLevelZeroChanged();
    }
}

bool LuDx9BaseTexture::CreateImage(LuDx9ImageKindType kind, uint32_t width, uint32_t height,
                                   uint32_t depth, uint32_t levels)
{
    // The format must be one LuDx9FindFormat knows: its result is dereferenced at once.
    return m_image.Create(kind, *LuDx9FindFormat(m_format), width, height, depth, levels,
                          GetPool());
}

// Only pool and usage decide whether the CPU may lock a level, as in Direct3D: default-pool
// textures need DYNAMIC usage, render targets are never locked directly.
bool LuDx9BaseTexture::LevelsLockable() const
{
    if (m_usage & (LU_D3DUSAGE_RENDERTARGET | LU_D3DUSAGE_DEPTHSTENCIL)) {
        return false;
    }
    return GetPool() != LU_D3DPOOL_DEFAULT || (m_usage & LU_D3DUSAGE_DYNAMIC);
}

bool LuDx9BaseTexture::CreateWithSurfaces(LuDx9ImageKindType kind, uint32_t width, uint32_t height,
                                          uint32_t levels)
{
    if (!CreateImage(kind, width, height, 1, levels)) {
        return false;
    }
    const bool lockable = LevelsLockable();
    // Levels run inside faces, an order SurfaceAt's index relies on: a cube with 4 levels stores
    // face 0 at 0-3, face 1 at 4-7 and so on.
    for (uint32_t face = 0; face < m_image.Faces(); ++face) {
        for (uint32_t level = 0; level < m_image.Levels(); ++level) {
            LuD3DSurfaceDesc desc = {m_format,
                                     LU_D3DRTYPE_SURFACE,
                                     m_usage,
                                     GetPool(),
                                     LU_D3DMULTISAMPLE_NONE,
                                     0,
                                     m_image.Width(level),
                                     m_image.Height(level)};
            m_surfaces.push_back(new LuDx9Surface(this, &m_image, desc, face, level, lockable));
        }
    }
    return true;
}

LuDx9Surface *LuDx9BaseTexture::SurfaceAt(uint32_t face, uint32_t level) const
{
    // For a texture that generates mips GetLevelCount is 1, so its smaller levels are refused even
    // though surfaces exist for them.
    if (face >= m_image.Faces() || level >= GetLevelCount()) {
        return nullptr;
    }
    // The stride is the image's full level count, not GetLevelCount: with 4 levels, face 2 level 1
    // is entry 2 * 4 + 1 = 9.
    return m_surfaces[size_t(face) * m_image.Levels() + level];
}

uint32_t LuDx9BaseTexture::GetLevelCount() const
{
    return (m_usage & LU_D3DUSAGE_AUTOGENMIPMAP) ? 1 : m_image.Levels();
}

void LuDx9BaseTexture::MarkLevelZeroChanged()
{
    if ((m_usage & LU_D3DUSAGE_AUTOGENMIPMAP) && m_image.Levels() > 1) {
        m_mipsDirty = true;
    }
}

void LuDx9BaseTexture::PrepareForSampling()
{
    // Waiting until now lets many writes to level 0 cost one regeneration.
    if (m_mipsDirty) {
        GenerateMipSubLevels();
    }
}

void LuDx9BaseTexture::GenerateMipSubLevels()
{
    if (!MakeDeviceCurrent()) {
        // Leaves m_mipsDirty set, so the next PrepareForSampling tries again.
        return;
    }
    m_mipsDirty = false;
    // With no device MakeDeviceCurrent returns true, so the GL object itself has to be tested for
    // too.
    if (m_image.HasGL() && (m_usage & LU_D3DUSAGE_AUTOGENMIPMAP) && m_image.Levels() > 1) {
        // Works on the texture name directly, so no texture binding changes.
        glGenerateTextureMipmap(m_image.GLName());
    }
}

// ---- LuDx9Texture ---------------------------------------------------------------------------

LuDx9Texture::LuDx9Texture(LuDx9Device *device, LuD3DPool pool, LuD3DFormat format, uint32_t usage)
    : LuDx9BaseTexture(device, LU_D3DRTYPE_TEXTURE, pool, format, usage)
{}

bool LuDx9Texture::Create(uint32_t width, uint32_t height, uint32_t levels)
{
    return CreateWithSurfaces(LU_DX9_IMAGE_2D, width, height, levels);
}

LuHResult LuDx9Texture::GetLevelDesc(uint32_t level, LuD3DSurfaceDesc *desc)
{
    // A 2D texture keeps its levels under face 0, so the index in m_surfaces equals the level.
    LuDx9Surface *surface = SurfaceAt(0, level);
    return surface ? surface->GetDesc(desc) : LU_D3DERR_INVALIDCALL;
}

LuHResult LuDx9Texture::GetSurfaceLevel(uint32_t level, LuDx9Surface **surface)
{
    return HandOutLevel(SurfaceAt(0, level), surface);
}

LuHResult LuDx9Texture::LockRect(uint32_t level, LuD3DLockedRect *locked, const LuD3DRect *rect,
                                 uint32_t flags)
{
    LuDx9Surface *surface = SurfaceAt(0, level);
    // The lock state lives in the surface, so a lock taken here can also be ended through the
    // surface from GetSurfaceLevel, and the other way round.
    return surface ? surface->LockRect(locked, rect, flags) : LU_D3DERR_INVALIDCALL;
}

LuHResult LuDx9Texture::UnlockRect(uint32_t level)
{
    LuDx9Surface *surface = SurfaceAt(0, level);
    return surface ? surface->UnlockRect() : LU_D3DERR_INVALIDCALL;
}

// ---- LuDx9CubeTexture -----------------------------------------------------------------------

LuDx9CubeTexture::LuDx9CubeTexture(LuDx9Device *device, LuD3DPool pool, LuD3DFormat format,
                                   uint32_t usage)
    : LuDx9BaseTexture(device, LU_D3DRTYPE_CUBETEXTURE, pool, format, usage)
{}

bool LuDx9CubeTexture::Create(uint32_t edge, uint32_t levels)
{
    return CreateWithSurfaces(LU_DX9_IMAGE_CUBE, edge, edge, levels);
}

LuHResult LuDx9CubeTexture::GetLevelDesc(uint32_t level, LuD3DSurfaceDesc *desc)
{
    // Face 0 answers for all six: CreateWithSurfaces describes a level the same way on every face.
    LuDx9Surface *surface = SurfaceAt(0, level);
    return surface ? surface->GetDesc(desc) : LU_D3DERR_INVALIDCALL;
}

LuHResult LuDx9CubeTexture::GetCubeMapSurface(LuD3DCubemapFace face, uint32_t level,
                                              LuDx9Surface **surface)
{
    // The unsigned cast makes a negative face a huge number, so SurfaceAt's upper bound rejects it
    // too.
    return HandOutLevel(SurfaceAt(uint32_t(face), level), surface);
}

LuHResult LuDx9CubeTexture::LockRect(LuD3DCubemapFace face, uint32_t level, LuD3DLockedRect *locked,
                                     const LuD3DRect *rect, uint32_t flags)
{
    LuDx9Surface *surface = SurfaceAt(uint32_t(face), level);
    return surface ? surface->LockRect(locked, rect, flags) : LU_D3DERR_INVALIDCALL;
}

LuHResult LuDx9CubeTexture::UnlockRect(LuD3DCubemapFace face, uint32_t level)
{
    LuDx9Surface *surface = SurfaceAt(uint32_t(face), level);
    return surface ? surface->UnlockRect() : LU_D3DERR_INVALIDCALL;
}

// ---- LuDx9Volume ----------------------------------------------------------------------------

LuDx9Volume::LuDx9Volume(LuDx9BaseTexture *container, const LuD3DVolumeDesc &desc, uint32_t level,
                         bool lockable)
    : m_container(container)
    , m_desc(desc)
    , m_level(level)
    , m_lockable(lockable)
{}

uint32_t LuDx9Volume::AddRef()
{
    // A volume has no count of its own: holding one keeps the texture and its other levels alive.
    return m_container->AddRef();
}

uint32_t LuDx9Volume::Release()
{
    // This may delete the texture and with it the volume, so no member is used after the call.
    return m_container->Release();
}

LuHResult LuDx9Volume::GetDesc(LuD3DVolumeDesc *desc)
{
    if (!desc) {
        return LU_D3DERR_INVALIDCALL;
    }
    *desc = m_desc;
    return LU_D3D_OK;
}

LuHResult LuDx9Volume::LockBox(LuD3DLockedBox *locked, const LuD3DBox *box, uint32_t flags)
{
    if (!locked || m_locked || !m_lockable) {
        return LU_D3DERR_INVALIDCALL;
    }
    LuDx9Image &image = m_container->Image();
    uint32_t left = 0, top = 0, front = 0;
    if (box) {
        // Box edges are unsigned, so order and upper limits are enough: Left below Right and Right
        // within Width also keep Left inside. An empty box is refused.
        if (box->Left >= box->Right || box->Top >= box->Bottom || box->Front >= box->Back ||
            box->Right > m_desc.Width || box->Bottom > m_desc.Height || box->Back > m_desc.Depth) {
            return LU_D3DERR_INVALIDCALL;
        }
        left = box->Left;
        top = box->Top;
        front = box->Front;
    }
    // Without the owner's context the GL contents cannot be read back: the lock gets the CPU copy.
    const bool current = m_container->MakeDeviceCurrent();
    uint8_t *bits = image.BeginLock(0, m_level, current ? flags : flags | LU_D3DLOCK_DISCARD);
    if (!bits) {
        return LU_E_OUTOFMEMORY;
    }
    const uint32_t rowPitch = image.RowPitch(m_level);
    const uint32_t slicePitch = image.SlicePitch(m_level);
    // With a slice pitch of 1024, a row pitch of 64 and 4 bytes per pixel, Front 1, Top 3, Left 2
    // gives 1024 + 192 + 8 = 1224.
    bits += size_t(front) * slicePitch + size_t(top) * rowPitch +
            size_t(left) * image.Format().bytesPerPixel;
    locked->RowPitch = int32_t(rowPitch);
    locked->SlicePitch = int32_t(slicePitch);
    locked->pBits = bits;
    m_locked = true;
    // UnlockBox needs the flags as the caller gave them to tell a read-only lock from a write.
    m_lockFlags = flags;
    return LU_D3D_OK;
}

LuHResult LuDx9Volume::UnlockBox()
{
    if (!m_locked) {
        return LU_D3DERR_INVALIDCALL;
    }
    // Cleared before the context is tried, so a failed switch still ends the lock.
    m_locked = false;
    if (!m_container->MakeDeviceCurrent()) {
        // GL cannot be updated without its context, so the written data stays in the CPU copy.
        m_container->Image().KeepLockOnCpu(0, m_level, m_lockFlags);
        if (m_level == 0 && !(m_lockFlags & LU_D3DLOCK_READONLY)) {
            m_container->MarkLevelZeroChanged();
        }
        return LU_D3D_OK;
    }
    // EndLock stands first because && would skip it for the smaller levels if the level test came
    // before it.
    if (m_container->Image().EndLock(0, m_level, m_lockFlags) && m_level == 0) {
        m_container->MarkLevelZeroChanged();
    }
    return LU_D3D_OK;
}

// ---- LuDx9VolumeTexture ---------------------------------------------------------------------

LuDx9VolumeTexture::LuDx9VolumeTexture(LuDx9Device *device, LuD3DPool pool, LuD3DFormat format,
                                       uint32_t usage)
    : LuDx9BaseTexture(device, LU_D3DRTYPE_VOLUMETEXTURE, pool, format, usage)
{}

LuDx9VolumeTexture::~LuDx9VolumeTexture() = default;

bool LuDx9VolumeTexture::Create(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels)
{
    // Goes to CreateImage directly because this texture needs a depth, and LuDx9Volume objects
    // instead of surfaces.
    if (!CreateImage(LU_DX9_IMAGE_3D, width, height, depth, levels)) {
        return false;
    }
    const bool lockable = LevelsLockable();
    for (uint32_t level = 0; level < levels; ++level) {
        LuD3DVolumeDesc desc = {m_format,
                                LU_D3DRTYPE_VOLUME,
                                m_usage,
                                GetPool(),
                                m_image.Width(level),
                                m_image.Height(level),
                                m_image.Depth(level)};
        m_volumes.emplace_back(new LuDx9Volume(this, desc, level, lockable));
    }
    return true;
}

LuDx9Volume *LuDx9VolumeTexture::VolumeAt(uint32_t level) const
{
    // Levels past the count give null, which the callers below turn into INVALIDCALL; a texture
    // that generates mips exposes level 0 alone.
    return level < GetLevelCount() ? m_volumes[level].get() : nullptr;
}

LuHResult LuDx9VolumeTexture::GetLevelDesc(uint32_t level, LuD3DVolumeDesc *desc)
{
    LuDx9Volume *volume = VolumeAt(level);
    return volume ? volume->GetDesc(desc) : LU_D3DERR_INVALIDCALL;
}

LuHResult LuDx9VolumeTexture::GetVolumeLevel(uint32_t level, LuDx9Volume **volume)
{
    return HandOutLevel(VolumeAt(level), volume);
}

LuHResult LuDx9VolumeTexture::LockBox(uint32_t level, LuD3DLockedBox *locked, const LuD3DBox *box,
                                      uint32_t flags)
{
    LuDx9Volume *volume = VolumeAt(level);
    return volume ? volume->LockBox(locked, box, flags) : LU_D3DERR_INVALIDCALL;
}

LuHResult LuDx9VolumeTexture::UnlockBox(uint32_t level)
{
    LuDx9Volume *volume = VolumeAt(level);
    // This also fails when the level exists but is not locked.
    return volume ? volume->UnlockBox() : LU_D3DERR_INVALIDCALL;
}
