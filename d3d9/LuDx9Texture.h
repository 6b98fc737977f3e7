// Textures: 2D, cube and volume, in the managed, default, system-memory and scratch pools.
// Each texture owns its levels (surfaces or volumes); the same level object is handed out
// every time and shares the texture's references.
#pragma once

#include "LuDx9Image.h"
#include "LuDx9Resource.h"

#include <memory>
#include <vector>

class LuDx9Surface;
class LuDx9Volume;

class LU_DX9_API LuDx9BaseTexture : public LuDx9Resource
{
public:
    // Levels the caller sees: 1 for a texture that generates its own mips.
    uint32_t GetLevelCount() const;
    LuD3DFormat GetFormat() const { return m_format; }
    uint32_t GetUsage() const { return m_usage; }
    // Regenerates the mip chain of an AUTOGENMIPMAP texture now (it also happens on its own
    // before the texture is next sampled after level 0 changed).
    void GenerateMipSubLevels();

protected:
    LuDx9BaseTexture(LuDx9Device *device, LuD3DResourceType type, LuD3DPool pool,
                     LuD3DFormat format, uint32_t usage);
    ~LuDx9BaseTexture() override;
    void ReleaseGL() override;
    void AbandonGL() override;
    void RestoreGL() override;

    // Creates the image in the texture's pool and format; false when GL refuses it.
    bool CreateImage(LuDx9ImageKindType kind, uint32_t width, uint32_t height, uint32_t depth,
                     uint32_t levels);
    // Whether the CPU may lock the levels.
    bool LevelsLockable() const;
    // Creates the image of a 2D or cube texture and one surface for each of its faces and
    // levels; false when GL refuses the image.
    bool CreateWithSurfaces(LuDx9ImageKindType kind, uint32_t width, uint32_t height,
                            uint32_t levels);
    // The surface of a face and level the caller may see, or null.
    LuDx9Surface *SurfaceAt(uint32_t face, uint32_t level) const;

    LuDx9Image m_image;
    LuD3DFormat m_format;
    uint32_t m_usage;
    bool m_mipsDirty = false;
    std::vector<LuDx9Surface *> m_surfaces; // face * levels + level; owned

private:
    friend class LuDx9Device;
    friend class LuDx9Surface;
    friend class LuDx9Volume;
    void MarkLevelZeroChanged();
    // Brings generated mips up to date; called by the device before binding.
    void PrepareForSampling();
    LuDx9Image &Image() { return m_image; }
};

class LU_DX9_API LuDx9Texture final : public LuDx9BaseTexture
{
public:
    LuHResult GetLevelDesc(uint32_t level, LuD3DSurfaceDesc *desc);
    LuHResult GetSurfaceLevel(uint32_t level, LuDx9Surface **surface);
    LuHResult LockRect(uint32_t level, LuD3DLockedRect *locked, const LuD3DRect *rect,
                       uint32_t flags);
    LuHResult UnlockRect(uint32_t level);

private:
    friend class LuDx9Device;
    LuDx9Texture(LuDx9Device *device, LuD3DPool pool, LuD3DFormat format, uint32_t usage);
    ~LuDx9Texture() override = default;
    bool Create(uint32_t width, uint32_t height, uint32_t levels);
};

class LU_DX9_API LuDx9CubeTexture final : public LuDx9BaseTexture
{
public:
    LuHResult GetLevelDesc(uint32_t level, LuD3DSurfaceDesc *desc);
    LuHResult GetCubeMapSurface(LuD3DCubemapFace face, uint32_t level, LuDx9Surface **surface);
    LuHResult LockRect(LuD3DCubemapFace face, uint32_t level, LuD3DLockedRect *locked,
                       const LuD3DRect *rect, uint32_t flags);
    LuHResult UnlockRect(LuD3DCubemapFace face, uint32_t level);

private:
    friend class LuDx9Device;
    LuDx9CubeTexture(LuDx9Device *device, LuD3DPool pool, LuD3DFormat format, uint32_t usage);
    ~LuDx9CubeTexture() override = default;
    bool Create(uint32_t edge, uint32_t levels);
};

// A level of a volume texture.
class LU_DX9_API LuDx9Volume final
{
public:
    uint32_t AddRef();
    uint32_t Release();
    LuHResult GetDesc(LuD3DVolumeDesc *desc);
    LuHResult LockBox(LuD3DLockedBox *locked, const LuD3DBox *box, uint32_t flags);
    LuHResult UnlockBox();

private:
    friend class LuDx9VolumeTexture;
    LuDx9Volume(LuDx9BaseTexture *container, const LuD3DVolumeDesc &desc, uint32_t level,
                bool lockable);

    LuDx9BaseTexture *m_container;
    LuD3DVolumeDesc m_desc;
    uint32_t m_level;
    bool m_lockable;
    bool m_locked = false;
    uint32_t m_lockFlags = 0;
};

class LU_DX9_API LuDx9VolumeTexture final : public LuDx9BaseTexture
{
public:
    LuHResult GetLevelDesc(uint32_t level, LuD3DVolumeDesc *desc);
    LuHResult GetVolumeLevel(uint32_t level, LuDx9Volume **volume);
    LuHResult LockBox(uint32_t level, LuD3DLockedBox *locked, const LuD3DBox *box, uint32_t flags);
    LuHResult UnlockBox(uint32_t level);

private:
    friend class LuDx9Device;
    LuDx9VolumeTexture(LuDx9Device *device, LuD3DPool pool, LuD3DFormat format, uint32_t usage);
    ~LuDx9VolumeTexture() override;
    bool Create(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels);
    // The volume of a level the caller may see, or null.
    LuDx9Volume *VolumeAt(uint32_t level) const;

    std::vector<std::unique_ptr<LuDx9Volume>> m_volumes;
};
