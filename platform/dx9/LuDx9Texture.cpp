/*
 * Implements 2D, cube and volume textures in the manner of Direct3D 9, each over a single m_image
 * that holds all its levels. Create allocates that image and then one surface or volume object per
 * level (per face and level in a cube), so it has to succeed before a level is asked for. Calls on
 * a texture check the level and forward to that object, which does the locking. A volume's unlock
 * uploads the written data and reports changes to level 0; the lower levels of an auto-mipmapped
 * texture are rebuilt only when it is next prepared for sampling.
 */
#include "LuDx9Texture.h"

#include "LuDx9Surface.h"

#include <epoxy/gl.h>

namespace {

// Only pool and usage decide whether the CPU may lock a level, as in Direct3D: default-pool
// textures need DYNAMIC usage, render targets are never locked directly.
bool LevelLockable(LuD3DPool pool, uint32_t usage)
{
    if (usage & (LU_D3DUSAGE_RENDERTARGET | LU_D3DUSAGE_DEPTHSTENCIL)) {
        return false;
    }
    // With no usage flags a managed texture is lockable and a default-pool one is not; adding
    // DYNAMIC makes the latter lockable.
    return pool != LU_D3DPOOL_DEFAULT || (usage & LU_D3DUSAGE_DYNAMIC);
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
    // Derived destructors have run by now, so the surfaces and volumes that refer to m_image are
    // gone before its GL objects are released.
    ReleaseGL();
}

void LuDx9BaseTexture::ReleaseGL()
{
    m_image.ReleaseGL();
}

uint32_t LuDx9BaseTexture::GetLevelCount() const
{
    // An auto-mipmapped texture shows callers one level even if the image holds nine. The level
    // checks below use this count, so its generated levels cannot be described, fetched or locked
    // through the texture.
    return (m_usage & LU_D3DUSAGE_AUTOGENMIPMAP) ? 1 : m_image.Levels();
}

void LuDx9BaseTexture::MarkLevelZeroChanged()
{
    // Only sets a flag, so several writes to level 0 between two draws cost one regeneration.
    if ((m_usage & LU_D3DUSAGE_AUTOGENMIPMAP) && m_image.Levels() > 1) {
        m_mipsDirty = true;
    }
}

// Has to run before a draw that samples the texture, or the lower levels still show the old level
// 0.
void LuDx9BaseTexture::PrepareForSampling()
{
    if (m_mipsDirty) {
        GenerateMipSubLevels();
    }
}

void LuDx9BaseTexture::GenerateMipSubLevels()
{
    // Cleared ahead of the test, so a texture with nothing to generate does not stay marked and
    // retry at each draw.
    m_mipsDirty = false;
    if (m_image.HasGL() && (m_usage & LU_D3DUSAGE_AUTOGENMIPMAP) && m_image.Levels() > 1) {
        // Takes the texture by name, so the current texture bindings are left alone.
        glGenerateTextureMipmap(m_image.GLName());
    }
}

// ---- LuDx9Texture ---------------------------------------------------------------------------

LuDx9Texture::LuDx9Texture(LuDx9Device *device, LuD3DPool pool, LuD3DFormat format, uint32_t usage)
    : LuDx9BaseTexture(device, LU_D3DRTYPE_TEXTURE, pool, format, usage)
{}

LuDx9Texture::~LuDx9Texture()
{
    // The texture owns its surfaces outright and deletes them whatever references were counted.
    // They point to m_image, which belongs to the base class and is still alive here.
    for (LuDx9Surface *surface : m_surfaces) {
        delete surface;
    }
}

bool LuDx9Texture::Create(uint32_t width, uint32_t height, uint32_t levels)
{
    const LuD3DPool pool = GetPool();
    // Only default and managed textures get a GL side; textures in other pools exist for the CPU
    // alone.
    const bool withGL = pool == LU_D3DPOOL_DEFAULT || pool == LU_D3DPOOL_MANAGED;
    if (!m_image.Create(LU_DX9_IMAGE_2D, *LuDx9FindFormat(m_format), width, height, 1, levels,
                        withGL, pool != LU_D3DPOOL_DEFAULT)) {
        return false;
    }
    const bool lockable = LevelLockable(pool, m_usage);
    // Surfaces are appended in level order, so the index into m_surfaces is the level itself. The
    // count is taken literally: 0 would add no surfaces.
    for (uint32_t level = 0; level < levels; ++level) {
        LuD3DSurfaceDesc desc = {m_format,
                                 LU_D3DRTYPE_SURFACE,
                                 m_usage,
                                 pool,
                                 LU_D3DMULTISAMPLE_NONE,
                                 0,
                                 m_image.Width(level),
                                 m_image.Height(level)};
        m_surfaces.push_back(new LuDx9Surface(this, &m_image, desc, 0, level, lockable));
    }
    return true;
}

LuHResult LuDx9Texture::GetLevelDesc(uint32_t level, LuD3DSurfaceDesc *desc)
{
    if (level >= GetLevelCount() || !desc) {
        return LU_D3DERR_INVALIDCALL;
    }
    return m_surfaces[level]->GetDesc(desc);
}

// On success the caller receives a reference it must release. A bad level still sets the output to
// null, so no stale pointer is left behind.
LuHResult LuDx9Texture::GetSurfaceLevel(uint32_t level, LuDx9Surface **surface)
{
    if (!surface) {
        return LU_D3DERR_INVALIDCALL;
    }
    *surface = nullptr;
    if (level >= GetLevelCount()) {
        return LU_D3DERR_INVALIDCALL;
    }
    *surface = m_surfaces[level];
    (*surface)->AddRef();
    return LU_D3D_OK;
}

LuHResult LuDx9Texture::LockRect(uint32_t level, LuD3DLockedRect *locked, const LuD3DRect *rect,
                                 uint32_t flags)
{
    // Only the level is checked here; the surface itself judges the pointer, rectangle and flags.
    if (level >= GetLevelCount()) {
        return LU_D3DERR_INVALIDCALL;
    }
    return m_surfaces[level]->LockRect(locked, rect, flags);
}

LuHResult LuDx9Texture::UnlockRect(uint32_t level)
{
    if (level >= GetLevelCount()) {
        return LU_D3DERR_INVALIDCALL;
    }
    return m_surfaces[level]->UnlockRect();
}

// ---- LuDx9CubeTexture -----------------------------------------------------------------------

LuDx9CubeTexture::LuDx9CubeTexture(LuDx9Device *device, LuD3DPool pool, LuD3DFormat format,
                                   uint32_t usage)
    : LuDx9BaseTexture(device, LU_D3DRTYPE_CUBETEXTURE, pool, format, usage)
{}

LuDx9CubeTexture::~LuDx9CubeTexture()
{
    for (LuDx9Surface *surface : m_surfaces) {
        delete surface;
    }
}

bool LuDx9CubeTexture::Create(uint32_t edge, uint32_t levels)
{
    const LuD3DPool pool = GetPool();
    const bool withGL = pool == LU_D3DPOOL_DEFAULT || pool == LU_D3DPOOL_MANAGED;
    if (!m_image.Create(LU_DX9_IMAGE_CUBE, *LuDx9FindFormat(m_format), edge, edge, 1, levels,
                        withGL, pool != LU_D3DPOOL_DEFAULT)) {
        return false;
    }
    const bool lockable = LevelLockable(pool, m_usage);
    // Faces are the outer loop, giving the index face * levels + level that the accessors below
    // rely on. With 4 levels, face 2 level 1 is entry 2 * 4 + 1 = 9.
    for (uint32_t face = 0; face < 6; ++face) {
        for (uint32_t level = 0; level < levels; ++level) {
            LuD3DSurfaceDesc desc = {m_format,
                                     LU_D3DRTYPE_SURFACE,
                                     m_usage,
                                     pool,
                                     LU_D3DMULTISAMPLE_NONE,
                                     0,
                                     m_image.Width(level),
                                     m_image.Height(level)};
            m_surfaces.push_back(new LuDx9Surface(this, &m_image, desc, face, level, lockable));
        }
    }
    return true;
}

LuHResult LuDx9CubeTexture::GetLevelDesc(uint32_t level, LuD3DSurfaceDesc *desc)
{
    if (level >= GetLevelCount() || !desc) {
        return LU_D3DERR_INVALIDCALL;
    }
    // The first entries belong to face 0. Its description serves for all six faces, since they
    // share edge, format, usage and pool.
    return m_surfaces[level]->GetDesc(desc);
}

LuHResult LuDx9CubeTexture::GetCubeMapSurface(LuD3DCubemapFace face, uint32_t level,
                                              LuDx9Surface **surface)
{
    if (!surface) {
        return LU_D3DERR_INVALIDCALL;
    }
    *surface = nullptr;
    // The unsigned cast turns a negative face into a huge number, so one comparison rejects both
    // ends of the range.
    if (uint32_t(face) >= 6 || level >= GetLevelCount()) {
        return LU_D3DERR_INVALIDCALL;
    }
    *surface = m_surfaces[size_t(face) * m_image.Levels() + level];
    (*surface)->AddRef();
    return LU_D3D_OK;
}

LuHResult LuDx9CubeTexture::LockRect(LuD3DCubemapFace face, uint32_t level, LuD3DLockedRect *locked,
                                     const LuD3DRect *rect, uint32_t flags)
{
    if (uint32_t(face) >= 6 || level >= GetLevelCount()) {
        return LU_D3DERR_INVALIDCALL;
    }
    // The stride is the image's real level count, not GetLevelCount, which is 1 for auto-mipmapped
    // textures. With 4 real levels, face 2 level 0 is entry 8, not 2.
    return m_surfaces[size_t(face) * m_image.Levels() + level]->LockRect(locked, rect, flags);
}

LuHResult LuDx9CubeTexture::UnlockRect(LuD3DCubemapFace face, uint32_t level)
{
    if (uint32_t(face) >= 6 || level >= GetLevelCount()) {
        return LU_D3DERR_INVALIDCALL;
    }
    return m_surfaces[size_t(face) * m_image.Levels() + level]->UnlockRect();
}

// ---- LuDx9Volume ----------------------------------------------------------------------------

LuDx9Volume::LuDx9Volume(LuDx9BaseTexture *container, const LuD3DVolumeDesc &desc, uint32_t level,
                         bool lockable)
    : m_container(container)
    , m_desc(desc)
    , m_level(level)
    , m_lockable(lockable)
{}

// A volume has no count of its own: a reference to it holds the whole texture, and so the volume
// too.
uint32_t LuDx9Volume::AddRef()
{
    return m_container->AddRef();
}

uint32_t LuDx9Volume::Release()
{
    // May destroy the texture and this volume with it, so no member may be touched after the call.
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
    // One lock at a time per level; a second is refused until UnlockBox.
    if (!locked || m_locked || !m_lockable) {
        return LU_D3DERR_INVALIDCALL;
    }
    LuDx9Image &image = m_container->Image();
    uint32_t left = 0, top = 0, front = 0;
    if (box) {
        // Right, Bottom and Back are exclusive. In a level 8 wide, Left 4 with Right 8 is valid,
        // while Left 4 with Right 4 is empty and refused.
        if (box->Left >= box->Right || box->Top >= box->Bottom || box->Front >= box->Back ||
            box->Right > m_desc.Width || box->Bottom > m_desc.Height || box->Back > m_desc.Depth) {
            return LU_D3DERR_INVALIDCALL;
        }
        left = box->Left;
        top = box->Top;
        front = box->Front;
    }
    uint8_t *bits = image.Shadow(0, m_level);
    if (!bits) {
        return LU_E_OUTOFMEMORY;
    }
    // The upload on unlock names the level and no box, so the present contents are fetched first
    // unless the caller discards them. Otherwise texels the caller leaves alone would be
    // overwritten with stale data.
    if (!image.CpuTruth() && !(flags & LU_D3DLOCK_DISCARD)) {
        image.Download(0, m_level);
    }
    const uint32_t rowPitch = image.RowPitch(m_level);
    const uint32_t slicePitch = image.SlicePitch(m_level);
    // With a row pitch of 32, a slice pitch of 256 and 4 bytes per pixel, a box at left 2, top 3,
    // front 1 starts at 256 + 96 + 8 = 360. The casts keep the products from overflowing 32 bits.
    bits += size_t(front) * slicePitch + size_t(top) * rowPitch +
            size_t(left) * image.Format().bytesPerPixel;
    // Both pitches are those of the full level, even when only a box is locked.
    locked->RowPitch = int32_t(rowPitch);
    locked->SlicePitch = int32_t(slicePitch);
    locked->pBits = bits;
    // Set only once nothing can fail any more, so a refused lock needs no unlock. The flags are
    // kept because UnlockBox receives none.
    m_locked = true;
    m_lockFlags = flags;
    return LU_D3D_OK;
}

LuHResult LuDx9Volume::UnlockBox()
{
    if (!m_locked) {
        return LU_D3DERR_INVALIDCALL;
    }
    m_locked = false;
    LuDx9Image &image = m_container->Image();
    // Anything written under a read-only lock is not uploaded and does not mark the mipmaps as
    // outdated.
    if (!(m_lockFlags & LU_D3DLOCK_READONLY)) {
        image.Upload(0, m_level);
        if (m_level == 0) {
            m_container->MarkLevelZeroChanged();
        }
    }
    // Has to follow the upload, and runs for read-only locks too. The pointer handed out by
    // LockBox must not be used from here on.
    image.DropShadow(0, m_level);
    return LU_D3D_OK;
}

// ---- LuDx9VolumeTexture ---------------------------------------------------------------------

LuDx9VolumeTexture::LuDx9VolumeTexture(LuDx9Device *device, LuD3DPool pool, LuD3DFormat format,
                                       uint32_t usage)
    : LuDx9BaseTexture(device, LU_D3DRTYPE_VOLUMETEXTURE, pool, format, usage)
{}

// The volumes sit in smart pointers, so no delete loop is needed as for surfaces.
LuDx9VolumeTexture::~LuDx9VolumeTexture() = default;

bool LuDx9VolumeTexture::Create(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels)
{
    const LuD3DPool pool = GetPool();
    const bool withGL = pool == LU_D3DPOOL_DEFAULT || pool == LU_D3DPOOL_MANAGED;
    if (!m_image.Create(LU_DX9_IMAGE_3D, *LuDx9FindFormat(m_format), width, height, depth, levels,
                        withGL, pool != LU_D3DPOOL_DEFAULT)) {
        return false;
    }
    const bool lockable = LevelLockable(pool, m_usage);
    for (uint32_t level = 0; level < levels; ++level) {
        LuD3DVolumeDesc desc = {m_format,
                                LU_D3DRTYPE_VOLUME,
                                m_usage,
                                pool,
                                m_image.Width(level),
                                m_image.Height(level),
                                m_image.Depth(level)};
        // Index equals level, as for 2D surfaces; depth also comes from the image for each level.
        m_volumes.emplace_back(new LuDx9Volume(this, desc, level, lockable));
    }
    return true;
}

LuHResult LuDx9VolumeTexture::GetLevelDesc(uint32_t level, LuD3DVolumeDesc *desc)
{
    if (level >= GetLevelCount() || !desc) {
        return LU_D3DERR_INVALIDCALL;
    }
    return m_volumes[level]->GetDesc(desc);
}

// The reference handed out is counted on the texture, so releasing the volume gives back a texture
// reference.
LuHResult LuDx9VolumeTexture::GetVolumeLevel(uint32_t level, LuDx9Volume **volume)
{
    if (!volume) {
        return LU_D3DERR_INVALIDCALL;
    }
    *volume = nullptr;
    if (level >= GetLevelCount()) {
        return LU_D3DERR_INVALIDCALL;
    }
    *volume = m_volumes[level].get();
    (*volume)->AddRef();
    return LU_D3D_OK;
}

LuHResult LuDx9VolumeTexture::LockBox(uint32_t level, LuD3DLockedBox *locked, const LuD3DBox *box,
                                      uint32_t flags)
{
    if (level >= GetLevelCount()) {
        return LU_D3DERR_INVALIDCALL;
    }
    // Errors from the volume, such as a level already locked or a bad box, pass through unchanged.
    return m_volumes[level]->LockBox(locked, box, flags);
}

LuHResult LuDx9VolumeTexture::UnlockBox(uint32_t level)
{
    if (level >= GetLevelCount()) {
        return LU_D3DERR_INVALIDCALL;
    }
    return m_volumes[level]->UnlockBox();
}
