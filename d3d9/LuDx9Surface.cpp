/*
 * Gives CPU access to one 2D image, either its own or a face and level of a texture's image. A
 * texture's surface has no device pointer, so reference counts, context switches and change marks
 * go through its container; a standalone one uses the resource base and its own image. A lock
 * checks the request, gets CPU memory from the image and remembers its flags, which the unlock
 * needs to hand the data back. A surface has at most one open lock.
 */
#include "LuDx9Surface.h"

#include "LuDx9Image.h"
#include "LuDx9Texture.h"

LuDx9Surface::LuDx9Surface(LuDx9Device *device, const LuD3DSurfaceDesc &desc, bool lockable)
    : LuDx9Resource(device, LU_D3DRTYPE_SURFACE, desc.Pool, true)
    , m_ownImage(new LuDx9Image)
    , m_desc(desc)
    , m_lockable(lockable)
{
    m_image = m_ownImage.get();
}

LuDx9Surface::LuDx9Surface(LuDx9BaseTexture *container, LuDx9Image *image,
                           const LuD3DSurfaceDesc &desc, uint32_t face, uint32_t level,
                           bool lockable)
    : LuDx9Resource(nullptr, LU_D3DRTYPE_SURFACE, desc.Pool, false)
    , m_container(container)
    , m_image(image)
    , m_desc(desc)
    , m_face(face)
    , m_level(level)
    , m_lockable(lockable)
{}

LuDx9Surface::~LuDx9Surface()
{
    // Called here because a virtual call from the base destructor would no longer reach this
    // class's override.
    ReleaseGL();
}

void LuDx9Surface::ReleaseGL()
{
    // A texture's surface has no image of its own; the shared one is left to the texture.
    if (m_ownImage) {
        m_ownImage->ReleaseGL();
    }
}

void LuDx9Surface::AbandonGL()
{
    if (m_ownImage) {
        m_ownImage->AbandonGL();
    }
}

void LuDx9Surface::RestoreGL()
{
    if (m_ownImage) {
        m_ownImage->RestoreGL();
    }
}

bool LuDx9Surface::MakeOwnerCurrent() const
{
    return m_container ? m_container->MakeDeviceCurrent() : MakeDeviceCurrent();
}

bool LuDx9Surface::CreateStorage()
{
    const LuDx9FormatInfo *format = LuDx9FindFormat(m_desc.Format);
    if (!format) {
        return false;
    }
    return m_ownImage->Create(LU_DX9_IMAGE_2D, *format, m_desc.Width, m_desc.Height, 1, 1,
                              m_desc.Pool);
}

uint32_t LuDx9Surface::AddRef()
{
    return m_container ? m_container->AddRef() : LuDx9Resource::AddRef();
}

uint32_t LuDx9Surface::Release()
{
    // The container may delete itself and this surface during the call, so nothing here may touch
    // members afterwards.
    return m_container ? m_container->Release() : LuDx9Resource::Release();
}

LuDx9BaseTexture *LuDx9Surface::GetContainerTexture()
{
    return LuDx9AddRefed(m_container);
}

LuHResult LuDx9Surface::GetDesc(LuD3DSurfaceDesc *desc)
{
    if (!desc) {
        return LU_D3DERR_INVALIDCALL;
    }
    *desc = m_desc;
    return LU_D3D_OK;
}

int32_t LuDx9Surface::GLRow(int32_t top, int32_t rows) const
{
    // With 480 bottom-up rows, 20 rows from top 10 start at GL row 480 - 10 - 20 = 450.
    return m_image->BottomUp() ? int32_t(m_image->BottomUpRows()) - top - rows : top;
}

void LuDx9Surface::GLEdges(const LuD3DRect &rect, int32_t &top, int32_t &bottom) const
{
    const int32_t rows = int32_t(m_image->BottomUpRows());
    // Edges are flipped one by one: with 480 rows, top 10 and bottom 30 become 470 and 450.
    top = rows ? rows - rect.top : rect.top;
    bottom = rows ? rows - rect.bottom : rect.bottom;
}

LuHResult LuDx9Surface::LockRect(LuD3DLockedRect *locked, const LuD3DRect *rect, uint32_t flags)
{
    if (!locked || m_locked || !m_lockable) {
        return LU_D3DERR_INVALIDCALL;
    }
    const LuDx9FormatInfo &format = m_image->Format();
    uint32_t left = 0, top = 0;
    if (rect) {
        // Negative and reversed edges are ruled out first, so the casts to uint32_t cannot wrap to
        // huge values.
        if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right ||
            rect->top >= rect->bottom || uint32_t(rect->right) > m_desc.Width ||
            uint32_t(rect->bottom) > m_desc.Height) {
            return LU_D3DERR_INVALIDCALL;
        }
        left = uint32_t(rect->left);
        top = uint32_t(rect->top);
        // One mask tests both edges: left 8 and top 6 combine to 14, whose low two bits are not
        // zero, so the lock is refused.
        if ((format.flags & LU_DX9_FMT_COMPRESSED) && ((left | top) & 3)) {
            return LU_D3DERR_INVALIDCALL;
        }
    }
    // A lock of GL-held contents reads them back; a failed switch leaves them unread (the GL
    // names belong to a context that is not current).
    const bool current = MakeOwnerCurrent();
    uint8_t *bits =
        m_image->BeginLock(m_face, m_level, current ? flags : flags | LU_D3DLOCK_DISCARD);
    if (!bits) {
        return LU_E_OUTOFMEMORY;
    }
    const uint32_t pitch = m_image->RowPitch(m_level);
    if (format.flags & LU_DX9_FMT_COMPRESSED) {
        // Compressed rows are rows of 4x4 blocks, and bytesPerPixel counts one block here: left 8,
        // top 4 skips one row pitch and two blocks.
        bits += size_t(top / 4) * pitch + size_t(left / 4) * format.bytesPerPixel;
    } else {
        bits += size_t(top) * pitch + size_t(left) * format.bytesPerPixel;
    }
    locked->Pitch = int32_t(pitch);
    locked->pBits = bits;
    m_locked = true;
    // The caller's flags are kept, without the DISCARD added above for a failed switch.
    m_lockFlags = flags;
    return LU_D3D_OK;
}

LuHResult LuDx9Surface::UnlockRect()
{
    if (!m_locked) {
        return LU_D3DERR_INVALIDCALL;
    }
    m_locked = false;
    if (!MakeOwnerCurrent()) {
        // The CPU copy keeps what was written; a managed image sends it to GL on reset.
        m_image->KeepLockOnCpu(m_face, m_level, m_lockFlags);
        if (!(m_lockFlags & LU_D3DLOCK_READONLY)) {
            MarkChanged();
        }
        return LU_D3D_OK;
    }
    if (m_image->EndLock(m_face, m_level, m_lockFlags)) {
        MarkChanged();
    }
    return LU_D3D_OK;
}

void LuDx9Surface::MarkChanged()
{
    if (m_container && m_level == 0) {
        m_container->MarkLevelZeroChanged();
    }
}
