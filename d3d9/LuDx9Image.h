// Storage of a texture or surface: one GL texture (2D, cube map or 3D) and CPU copies of its
// subresources (face x level). Who holds the truth depends on the pool: managed images keep the
// CPU copy and mirror it to GL, system-memory images live on the CPU only, default-pool images
// live in GL and use the CPU copy only while locked. Layer-internal; needs the device's context
// current for every GL call.
#pragma once

#include "LuDx9FormatTable.h"
#include "LuDx9GLName.h"

#include <cstdint>
#include <vector>

enum LuDx9ImageKindType {
    LU_DX9_IMAGE_2D,
    LU_DX9_IMAGE_CUBE,
    LU_DX9_IMAGE_3D,
};

class LuDx9Image
{
public:
    LuDx9Image() = default;
    ~LuDx9Image();
    LuDx9Image(const LuDx9Image &) = delete;
    LuDx9Image &operator=(const LuDx9Image &) = delete;

    // Creates the storage for a resource of the pool: default and managed images get a GL
    // texture; all but default-pool images keep authoritative CPU copies (allocated now,
    // uploaded on change). False when GL refuses the texture.
    bool Create(LuDx9ImageKindType kind, const LuDx9FormatInfo &format, uint32_t width,
                uint32_t height, uint32_t depth, uint32_t levels, LuD3DPool pool);
    void ReleaseGL();
    // Forgets the GL texture without deleting it (its context is gone).
    void AbandonGL();
    // Makes the GL texture of a managed image again (or brings a stale one up to date) and
    // uploads every CPU copy; images of other pools keep no contents to restore. True when
    // the contents were uploaded.
    bool RestoreGL();

    LuDx9ImageKindType Kind() const { return m_kind; }
    const LuDx9FormatInfo &Format() const { return *m_format; }
    uint32_t Levels() const { return m_levels; }
    uint32_t Faces() const { return m_kind == LU_DX9_IMAGE_CUBE ? 6 : 1; }
    uint32_t Width(uint32_t level) const { return LuDx9MipSize(m_width, level); }
    uint32_t Height(uint32_t level) const { return LuDx9MipSize(m_height, level); }
    uint32_t Depth(uint32_t level) const
    {
        return m_kind == LU_DX9_IMAGE_3D ? LuDx9MipSize(m_depth, level) : 1;
    }
    uint32_t RowPitch(uint32_t level) const { return LuDx9RowPitch(*m_format, Width(level)); }
    uint32_t SlicePitch(uint32_t level) const
    {
        return RowPitch(level) * LuDx9RowCount(*m_format, Height(level));
    }
    bool HasGL() const { return bool(m_gl); }
    bool CpuTruth() const { return m_cpuTruth; }
    uint32_t GLName() const { return m_gl.Get(); }
    uint32_t GLTarget() const;
    // A bottom-up image keeps its first `rows` rows in GL rows rows-1 down to 0, as a window's
    // framebuffer of that height does (all rows for the back buffer, so that presenting it is
    // a plain copy; a depth surface taller than the back buffer it is drawn with keeps the
    // rows below in place). Upload and Download turn those rows over, so that the CPU copy
    // keeps Direct3D's top-down order. 0 rows: top-down. Only for uncompressed 2D images.
    void SetBottomUpRows(uint32_t rows) { m_bottomUpRows = rows; }
    uint32_t BottomUpRows() const { return m_bottomUpRows; }
    bool BottomUp() const { return m_bottomUpRows != 0; }

    // CPU copy of a subresource, allocated on first use; null when memory runs out.
    uint8_t *Shadow(uint32_t face, uint32_t level);
    // Copies the CPU copy of a subresource into GL / GL into the CPU copy.
    void Upload(uint32_t face, uint32_t level);
    void Download(uint32_t face, uint32_t level);
    // Frees the CPU copy of a subresource of a GL-authoritative image after an unlock.
    void DropShadow(uint32_t face, uint32_t level);

    // The two ends of a lock of a subresource (LU_D3DLOCK_* flags). BeginLock hands out the CPU
    // copy, filled from GL first unless the CPU holds the truth or the lock discards; null when
    // memory runs out. EndLock sends what was written to GL (not for a read-only lock) and frees
    // the CPU copy of a GL-authoritative image; true when the contents may have changed.
    uint8_t *BeginLock(uint32_t face, uint32_t level, uint32_t flags);
    bool EndLock(uint32_t face, uint32_t level, uint32_t flags);
    // The end of a lock while the context cannot be made current: a managed image keeps what
    // was written on the CPU and sends it to GL at RestoreGL; other images lose it.
    void KeepLockOnCpu(uint32_t face, uint32_t level, uint32_t flags);

private:
    // Makes the GL texture with the image's kind, format, size and levels.
    bool CreateGL();

    LuDx9ImageKindType m_kind = LU_DX9_IMAGE_2D;
    const LuDx9FormatInfo *m_format = nullptr;
    uint32_t m_width = 0, m_height = 0, m_depth = 1, m_levels = 1;
    bool m_cpuTruth = false;
    bool m_managed = false;
    bool m_glStale = false; // the CPU copy of a managed image has changes GL lacks
    uint32_t m_bottomUpRows = 0;
    LuDx9GLTexture m_gl;
    std::vector<std::vector<uint8_t>> m_shadows; // face * levels + level
};
