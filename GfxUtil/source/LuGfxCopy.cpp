/*
 * Moves rows of pixels between core images and locked Direct3D 9 memory, and builds whole-texture
 * copies out of those moves. A single copy keeps a fixed order: check or create the target, lock,
 * check the pitch, memcpy row by row, unlock. The texture functions give CopyLevels a lambda that
 * fetches a level and runs the single copy through CopyAndRelease, so the level's reference goes
 * back on success and failure. LuGfxCopyThroughDevice chains both directions, from core to managed
 * texture and back. Core rows are packed while locked rows advance by their own pitch, so the two
 * sides are addressed separately.
 */
#include "LuGfxCopy.h"

#include "Lu2DTexture.h"
#include "Lu3DTexture.h"
#include "LuCubemap.h"
#include "LuDx9Device.h"
#include "LuDx9Surface.h"
#include "LuDx9Texture.h"
#include "LuGfxFormat.h"
#include "LuGfxReleased.h"
#include "LuMatrix4x4.h"
#include "LuSurface.h"
#include "LuVolume.h"

#include <cstring>

namespace {

// Rows of an image as the copies walk them: bytes per row and row count, in blocks of 4 x 4
// for the DXT formats (which are moved whole and never flipped).
struct RowLayout
{
    // Pixel data only, without pitch padding: a 5 x 5 A8R8G8B8 image has 20 bytes and 5 rows, an 8
    // x 8 DXT1 image 16 bytes (two 8-byte blocks) and 2 rows.
    size_t rowBytes = 0;
    int rows = 0;
};

// Rounds both sizes up to blocks before comparing: 2 and 4 both give 1, while 5 gives 2. A size of
// zero or less counts as one block.
bool Blocks(int size, uint32_t d3dSize)
{
    const int a = size > 0 ? (size + 3) / 4 : 1;
    const int b = d3dSize > 0 ? int((d3dSize + 3) / 4) : 1;
    return a == b;
}

// The Direct3D side must hold exactly the core image: same format, same size (DXT: the same
// number of blocks, so a 2 x 2 image fits the one block of a 4 x 4 level).
bool Matches(LuPixelFormatType format, int width, int height, int depth, LuD3DFormat d3dFormat,
             uint32_t d3dWidth, uint32_t d3dHeight, uint32_t d3dDepth)
{
    // The unknown format is refused first because LuGfxToD3DFormat returns that same value for a
    // core format without a match, so two unknowns would otherwise compare equal.
    if (d3dFormat == LU_D3DFMT_UNKNOWN || LuGfxToD3DFormat(format) != d3dFormat ||
        int64_t(depth) != int64_t(d3dDepth)) {
        return false;
    }
    if (LuIsDXTPixelFormat(format)) {
        return Blocks(width, d3dWidth) && Blocks(height, d3dHeight);
    }
    // Both sides are widened to 64 bits so that a negative core size cannot equal a large unsigned
    // one: as 32-bit values, -1 and 0xFFFFFFFF would match.
    return int64_t(width) == int64_t(d3dWidth) && int64_t(height) == int64_t(d3dHeight);
}

// Measures the core side only; the pitch of the locked side is compared with the result later. The
// cast comes before the multiplication so that the byte count is computed in size_t.
RowLayout SurfaceRows(const LuSurface &surface)
{
    RowLayout layout;
    if (surface.IsDXTFormat()) {
        layout.rowBytes = size_t(surface.GetDXTBlockWidth()) * surface.GetDXTBlockSize();
        layout.rows = surface.GetDXTBlockHeight();
    } else {
        layout.rowBytes = size_t(surface.GetWidth()) * surface.GetBytesPerPixel();
        layout.rows = surface.GetHeight();
    }
    return layout;
}

// Describes one slice; the depth is left to the callers' slice loops, and CoreRow uses rows as the
// distance between slices.
RowLayout VolumeRows(const LuVolume &volume)
{
    RowLayout layout;
    if (volume.IsDXTFormat()) {
        layout.rowBytes = size_t(volume.GetDXTBlockWidth()) * volume.GetDXTBlockSize();
        layout.rows = volume.GetDXTBlockHeight();
    } else {
        layout.rowBytes = size_t(volume.GetWidth()) * volume.GetBytesPerVoxel();
        layout.rows = volume.GetHeight();
    }
    return layout;
}

// Start of row r (of blocks for DXT) of slice s inside a core image of packed rows.
const unsigned char *CoreRow(const unsigned char *base, const RowLayout &layout, int r, int s)
{
    // For a 4 x 4 x 2 volume of 4-byte voxels (rowBytes 16, rows 4), row 2 of slice 1 starts at (1
    // * 4 + 2) * 16 = 96. Surfaces pass slice 0.
    return base + (size_t(s) * layout.rows + r) * layout.rowBytes;
}
unsigned char *CoreRow(unsigned char *base, const RowLayout &layout, int r, int s)
{
    return base + (size_t(s) * layout.rows + r) * layout.rowBytes;
}

// The locked pitch must leave room for a row; a lock that does not is treated as failed.
bool PitchHolds(int32_t pitch, const RowLayout &layout)
{
    // The sign is tested before the cast, since a negative pitch turned into size_t would be huge
    // and pass the comparison.
    return pitch >= 0 && size_t(pitch) >= layout.rowBytes;
}

} // namespace

// Fills the whole Direct3D surface from the core image. Nothing is locked until pointers, buffer,
// format and size have been accepted, so those failures leave the destination as it was.
bool LuGfxSetD3DSurface(LuDx9Surface *destination, const LuSurface *source, bool flip)
{
    if (!destination || !source || !source->GetBuffer()) {
        return false;
    }
    LuD3DSurfaceDesc desc;
    if (LuFailed(destination->GetDesc(&desc)) ||
        !Matches(source->GetPixelFormat(), source->GetWidth(), source->GetHeight(), 1, desc.Format,
                 desc.Width, desc.Height, 1)) {
        return false;
    }
    LuD3DLockedRect locked;
    if (LuFailed(destination->LockRect(&locked, nullptr, 0))) {
        return false;
    }
    const RowLayout layout = SurfaceRows(*source);
    // From here on the surface is locked, so this early return has to unlock it first, or it would
    // stay locked for the caller.
    if (!PitchHolds(locked.Pitch, layout)) {
        destination->UnlockRect();
        return false;
    }
    // DXT rows hold blocks of four pixel rows, so reversing them would leave the pixels inside
    // each block in their old order. The flag is dropped and the copy still succeeds.
    const bool reverse = flip && !source->IsDXTFormat();
    unsigned char *row = static_cast<unsigned char *>(locked.pBits);
    // The destination steps by its pitch and rowBytes are copied: with 12-byte rows and a pitch of
    // 16, the last 4 bytes of each locked row are not written.
    for (int i = 0; i < layout.rows; ++i, row += locked.Pitch) {
        // With 4 rows and reverse set, locked row 0 takes core row 3 and locked row 3 takes core
        // row 0.
        const int from = reverse ? layout.rows - 1 - i : i;
        std::memcpy(row, CoreRow(source->GetBuffer(), layout, from, 0), layout.rowBytes);
    }
    // The unlock is part of the copy: if it fails, the result is false although the rows were
    // written.
    return LuSucceeded(destination->UnlockRect());
}

// Reads the whole Direct3D surface into a core surface made to fit it, so the previous format and
// size of the destination do not matter.
bool LuGfxSetLuSurface(LuSurface *destination, LuDx9Surface *source, bool flip)
{
    if (!destination || !source) {
        return false;
    }
    LuD3DSurfaceDesc desc;
    if (LuFailed(source->GetDesc(&desc))) {
        return false;
    }
    const LuPixelFormatType format = LuGfxFromD3DFormat(desc.Format);
    // The size limit keeps the casts to int from turning negative. Creation comes before the lock,
    // so its failure needs no unlock; a lock or pitch that fails afterwards leaves the destination
    // in its new shape without the copied pixels.
    if (format == LU_PIXEL_FORMAT_DEFAULT || desc.Width > 0x7FFFFFFF || desc.Height > 0x7FFFFFFF ||
        !destination->Create(format, int(desc.Width), int(desc.Height)) ||
        !destination->GetBuffer()) {
        return false;
    }
    LuD3DLockedRect locked;
    if (LuFailed(source->LockRect(&locked, nullptr, LU_D3DLOCK_READONLY))) {
        return false;
    }
    const RowLayout layout = SurfaceRows(*destination);
    if (!PitchHolds(locked.Pitch, layout)) {
        source->UnlockRect();
        return false;
    }
    const bool reverse = flip && !destination->IsDXTFormat();
    const unsigned char *row = static_cast<const unsigned char *>(locked.pBits);
    for (int i = 0; i < layout.rows; ++i, row += locked.Pitch) {
        // Here the core side is the one indexed backwards while the locked side is read from its
        // start, which gives the same mirror image as the opposite copy.
        const int to = reverse ? layout.rows - 1 - i : i;
        std::memcpy(CoreRow(destination->GetBuffer(), layout, to, 0), row, layout.rowBytes);
    }
    return LuSucceeded(source->UnlockRect());
}

// Works like the surface copy with a loop over slices around the loop over rows, and locks the
// full box once for all slices.
bool LuGfxSetD3DVolume(LuDx9Volume *destination, const LuVolume *source, bool flip)
{
    if (!destination || !source || !source->GetBuffer()) {
        return false;
    }
    LuD3DVolumeDesc desc;
    if (LuFailed(destination->GetDesc(&desc)) ||
        !Matches(source->GetPixelFormat(), source->GetWidth(), source->GetHeight(),
                 source->GetDepth(), desc.Format, desc.Width, desc.Height, desc.Depth)) {
        return false;
    }
    LuD3DLockedBox locked;
    if (LuFailed(destination->LockBox(&locked, nullptr, 0))) {
        return false;
    }
    const RowLayout layout = VolumeRows(*source);
    // Besides the row pitch, a slice must have room for all its rows: with a row pitch of 64 and
    // 16 rows, the slice pitch must be at least 1024. The product is formed in 64 bits so that it
    // cannot overflow.
    if (!PitchHolds(locked.RowPitch, layout) ||
        int64_t(locked.SlicePitch) < int64_t(locked.RowPitch) * layout.rows) {
        destination->UnlockBox();
        return false;
    }
    const bool reverse = flip && !source->IsDXTFormat();
    const int depth = source->GetDepth();
    unsigned char *slice = static_cast<unsigned char *>(locked.pBits);
    for (int s = 0; s < depth; ++s, slice += locked.SlicePitch) {
        unsigned char *row = slice;
        for (int r = 0; r < layout.rows; ++r, row += locked.RowPitch) {
            // Both indices are mirrored together: with 2 slices of 4 rows, locked slice 0 row 0
            // takes core slice 1 row 3.
            const int fromRow = reverse ? layout.rows - 1 - r : r;
            const int fromSlice = reverse ? depth - 1 - s : s;
            std::memcpy(row, CoreRow(source->GetBuffer(), layout, fromRow, fromSlice),
                        layout.rowBytes);
        }
    }
    return LuSucceeded(destination->UnlockBox());
}

// Unlike LuGfxSetLuSurface, this never creates the destination: its existing buffer, format and
// size are checked against the Direct3D volume, and a mismatch fails before the lock.
bool LuGfxSetLuVolume(LuVolume *destination, LuDx9Volume *source, bool flip)
{
    if (!destination || !source || !destination->GetBuffer()) {
        return false;
    }
    LuD3DVolumeDesc desc;
    if (LuFailed(source->GetDesc(&desc)) ||
        !Matches(destination->GetPixelFormat(), destination->GetWidth(), destination->GetHeight(),
                 destination->GetDepth(), desc.Format, desc.Width, desc.Height, desc.Depth)) {
        return false;
    }
    LuD3DLockedBox locked;
    if (LuFailed(source->LockBox(&locked, nullptr, LU_D3DLOCK_READONLY))) {
        return false;
    }
    const RowLayout layout = VolumeRows(*destination);
    // The same room check as in the other direction; here it keeps the reads, not the writes,
    // within the pitches the lock reported.
    if (!PitchHolds(locked.RowPitch, layout) ||
        int64_t(locked.SlicePitch) < int64_t(locked.RowPitch) * layout.rows) {
        source->UnlockBox();
        return false;
    }
    const bool reverse = flip && !destination->IsDXTFormat();
    const int depth = destination->GetDepth();
    const unsigned char *slice = static_cast<const unsigned char *>(locked.pBits);
    for (int s = 0; s < depth; ++s, slice += locked.SlicePitch) {
        const unsigned char *row = slice;
        for (int r = 0; r < layout.rows; ++r, row += locked.RowPitch) {
            // The mirrored indices pick the place in the core volume, while the locked box is read
            // in order.
            const int toRow = reverse ? layout.rows - 1 - r : r;
            const int toSlice = reverse ? depth - 1 - s : s;
            std::memcpy(CoreRow(destination->GetBuffer(), layout, toRow, toSlice), row,
                        layout.rowBytes);
        }
    }
    return LuSucceeded(source->UnlockBox());
}

namespace {

// Copies the mip levels a device texture and a core texture both hold, whichever way the copy
// goes, level by level with copyLevel (which copies every surface of that level); false at the
// first failure. A device texture whose first level cannot be described is no texture to copy.
template <class Description, class Device, class Core, class CopyLevel>
bool CopyLevels(Device *device, const Core *core, CopyLevel copyLevel)
{
    if (!device || !core) {
        return false;
    }
    Description desc;
    if (LuFailed(device->GetLevelDesc(0, &desc))) {
        return false;
    }
    // The core count is the starting point and is lowered to the device's if that is smaller: 9
    // core levels and 1 device level copy 1. The device count is cast to int only after it has
    // proved smaller than an int. With no levels the loop is skipped and the result is true.
    int levels = core->GetNumMipmaps();
    if (int64_t(device->GetLevelCount()) < levels) {
        levels = int(device->GetLevelCount());
    }
    for (int level = 0; level < levels; ++level) {
        if (!copyLevel(level)) {
            return false;
        }
    }
    return true;
}

// Copies into a surface or volume the caller got a reference to, and gives the reference back.
template <class Resource, class Copy> bool CopyAndRelease(Resource *resource, Copy copy)
{
    // The result is kept in a variable because the reference must be released whether or not the
    // copy worked, and the copy still needs the resource until then.
    const bool copied = copy(resource);
    resource->Release();
    return copied;
}

} // namespace

// Applies flip to each level separately. A null mipmap is turned down by LuGfxSetD3DSurface, which
// ends the loop with false.
bool LuGfxSetD3DTexture2D(LuDx9Texture *destination, const Lu2DTexture *source, bool flip)
{
    return CopyLevels<LuD3DSurfaceDesc>(destination, source, [&](int level) {
        LuDx9Surface *surface = nullptr;
        // The && matters: CopyAndRelease calls Release on its argument, so it may run only after
        // the level was obtained.
        return LuSucceeded(destination->GetSurfaceLevel(uint32_t(level), &surface)) &&
               CopyAndRelease(surface, [&](LuDx9Surface *target) {
                   return LuGfxSetD3DSurface(target, source->GetMipmap(level), flip);
               });
    });
}

// Handles all faces of a level inside one CopyLevels step, so a failure at a later face leaves the
// earlier faces of that level already copied.
bool LuGfxSetD3DTextureCubemap(LuDx9CubeTexture *destination, const LuCubemap *source, bool flip)
{
    return CopyLevels<LuD3DSurfaceDesc>(destination, source, [&](int level) {
        for (int face = 0; face < LU_NUM_CUBEMAP_FACES; ++face) {
            LuDx9Surface *surface = nullptr;
            // One index is cast to both face enumerations, so the copy relies on the core and
            // Direct3D numbering the faces alike.
            if (LuFailed(destination->GetCubeMapSurface(LuD3DCubemapFace(face), uint32_t(level),
                                                        &surface)) ||
                !CopyAndRelease(surface, [&](LuDx9Surface *target) {
                    return LuGfxSetD3DSurface(
                        target, source->GetFaceSurface(LuCubemapFaceType(face), level), flip);
                })) {
                return false;
            }
        }
        return true;
    });
}

// Takes its level description as a volume description, which CopyLevels needs named since it
// cannot be deduced from the arguments.
bool LuGfxSetD3DTexture3D(LuDx9VolumeTexture *destination, const Lu3DTexture *source, bool flip)
{
    return CopyLevels<LuD3DVolumeDesc>(destination, source, [&](int level) {
        LuDx9Volume *volume = nullptr;
        return LuSucceeded(destination->GetVolumeLevel(uint32_t(level), &volume)) &&
               CopyAndRelease(volume, [&](LuDx9Volume *target) {
                   return LuGfxSetD3DVolume(target, source->GetMipmap(level), flip);
               });
    });
}

// The Direct3D texture is still the first argument of CopyLevels, which limits the levels the same
// way in both directions. Each shared mipmap is recreated by LuGfxSetLuSurface.
bool LuGfxSetLuTexture2D(Lu2DTexture *destination, LuDx9Texture *source, bool flip)
{
    return CopyLevels<LuD3DSurfaceDesc>(source, destination, [&](int level) {
        LuDx9Surface *surface = nullptr;
        return LuSucceeded(source->GetSurfaceLevel(uint32_t(level), &surface)) &&
               CopyAndRelease(surface, [&](LuDx9Surface *from) {
                   return LuGfxSetLuSurface(destination->GetMipmap(level), from, flip);
               });
    });
}

// Recreates each face surface from its device counterpart; core levels beyond the device's count
// are not touched.
bool LuGfxSetLuTextureCubemap(LuCubemap *destination, LuDx9CubeTexture *source, bool flip)
{
    return CopyLevels<LuD3DSurfaceDesc>(source, destination, [&](int level) {
        for (int face = 0; face < LU_NUM_CUBEMAP_FACES; ++face) {
            LuDx9Surface *surface = nullptr;
            if (LuFailed(
                    source->GetCubeMapSurface(LuD3DCubemapFace(face), uint32_t(level), &surface)) ||
                !CopyAndRelease(surface, [&](LuDx9Surface *from) {
                    return LuGfxSetLuSurface(
                        destination->GetFaceSurface(LuCubemapFaceType(face), level), from, flip);
                })) {
                return false;
            }
        }
        return true;
    });
}

// Every shared mipmap must already fit its device level, because LuGfxSetLuVolume refuses a
// mismatch instead of recreating the volume.
bool LuGfxSetLuTexture3D(Lu3DTexture *destination, LuDx9VolumeTexture *source, bool flip)
{
    return CopyLevels<LuD3DVolumeDesc>(source, destination, [&](int level) {
        LuDx9Volume *volume = nullptr;
        return LuSucceeded(source->GetVolumeLevel(uint32_t(level), &volume)) &&
               CopyAndRelease(volume, [&](LuDx9Volume *from) {
                   return LuGfxSetLuVolume(destination->GetMipmap(level), from, flip);
               });
    });
}

bool LuGfxSetD3DTexture(LuDx9BaseTexture *destination, const LuTexture *source, bool flip)
{
    if (!destination || !source) {
        return false;
    }
    // The static_casts rest on two tests: the case label fixes the Direct3D class, and the
    // comparison before && fixes the core class before either pointer is cast.
    switch (destination->GetType()) {
    case LU_D3DRTYPE_TEXTURE:
        return source->GetTextureType() == LU_TEXTURE_2D &&
               LuGfxSetD3DTexture2D(static_cast<LuDx9Texture *>(destination),
                                    static_cast<const Lu2DTexture *>(source), flip);
    case LU_D3DRTYPE_CUBETEXTURE:
        return source->GetTextureType() == LU_TEXTURE_CUBEMAP &&
               LuGfxSetD3DTextureCubemap(static_cast<LuDx9CubeTexture *>(destination),
                                         static_cast<const LuCubemap *>(source), flip);
    case LU_D3DRTYPE_VOLUMETEXTURE:
        return source->GetTextureType() == LU_TEXTURE_VOLUME &&
               LuGfxSetD3DTexture3D(static_cast<LuDx9VolumeTexture *>(destination),
                                    static_cast<const Lu3DTexture *>(source), flip);
    default:
        return false;
    }
}

// The two surfaces need separate buffers: with 4 rows, source row 0 is written to row 3 before row
// 3 is read, so a shared buffer would lose the lower half.
bool LuGfxFlipSurfaceY(LuSurface *destination, const LuSurface *source)
{
    if (!destination || !source || source->IsDXTFormat() || !source->GetBuffer() ||
        !destination->GetBuffer() || destination->GetPixelFormat() != source->GetPixelFormat() ||
        destination->GetWidth() != source->GetWidth() ||
        destination->GetHeight() != source->GetHeight()) {
        return false;
    }
    // One layout serves both surfaces because format, width and height were just found equal.
    const RowLayout layout = SurfaceRows(*source);
    for (int i = 0; i < layout.rows; ++i) {
        std::memcpy(CoreRow(destination->GetBuffer(), layout, layout.rows - 1 - i, 0),
                    CoreRow(source->GetBuffer(), layout, i, 0), layout.rowBytes);
    }
    return true;
}

void LuGfxConvertMatrix(LuMatrix4x4 &out, const LuD3DMatrix &in)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out[r][c] = in.m[r][c];
        }
    }
}

void LuGfxConvertMatrix(LuD3DMatrix &out, const LuMatrix4x4 &in)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out.m[r][c] = in[r][c];
        }
    }
}

// Runs an image through the device and reads back what it holds. No path here calls Release on the
// texture; that is left to the LuGfxReleased holder.
bool LuGfxCopyThroughDevice(LuDx9Device *device, const Lu2DTexture &image, bool flip,
                            Lu2DTexture &out, bool *created)
{
    LuGfxReleased<LuDx9Texture> texture;
    // The managed pool is chosen with no usage flags because both copies lock the levels, which a
    // default-pool texture does not allow unless it is dynamic.
    bool made = device &&
                LuSucceeded(device->CreateTexture(
                    image.GetWidth(), image.GetHeight(), image.GetNumMipmaps(), 0,
                    LuGfxToD3DFormat(image.GetPixelFormat()), LU_D3DPOOL_MANAGED, &texture.object));
    made = made && LuGfxSetD3DTexture2D(texture.object, &image, flip);
    // Written before the read back and on failure too, even for a null device: a false return with
    // *created true means that the description, the creation of out or the copy back failed.
    if (created)
        *created = made;
    LuD3DSurfaceDesc desc;
    if (!made || !LuSucceeded(texture.object->GetLevelDesc(0, &desc)))
        return false;
    const int levels = static_cast<int>(texture.object->GetLevelCount());
    // The read back passes false for flip, since the image was already turned on its way in and a
    // second turn would undo the first.
    return out.Create(LuGfxFromD3DFormat(desc.Format), desc.Width, desc.Height, levels) &&
           LuGfxSetLuTexture2D(&out, texture.object, false);
}

// The same round trip for a cube map, whose single edge length is read back from the width of
// level 0.
bool LuGfxCopyThroughDevice(LuDx9Device *device, const LuCubemap &image, LuCubemap &out,
                            bool *created)
{
    LuGfxReleased<LuDx9CubeTexture> texture;
    bool made =
        device && LuSucceeded(device->CreateCubeTexture(image.GetEdgeSize(), image.GetNumMipmaps(),
                                                        0, LuGfxToD3DFormat(image.GetPixelFormat()),
                                                        LU_D3DPOOL_MANAGED, &texture.object));
    made = made && LuGfxSetD3DTextureCubemap(texture.object, &image, false);
    if (created)
        *created = made;
    LuD3DSurfaceDesc desc;
    if (!made || !LuSucceeded(texture.object->GetLevelDesc(0, &desc)))
        return false;
    const int levels = static_cast<int>(texture.object->GetLevelCount());
    return out.Create(LuGfxFromD3DFormat(desc.Format), desc.Width, levels) &&
           LuGfxSetLuTextureCubemap(&out, texture.object, false);
}

bool LuGfxCopyThroughDevice(LuDx9Device *device, const Lu3DTexture &image, Lu3DTexture &out,
                            bool *created)
{
    LuGfxReleased<LuDx9VolumeTexture> texture;
    bool made = device &&
                LuSucceeded(device->CreateVolumeTexture(
                    image.GetWidth(), image.GetHeight(), image.GetDepth(), image.GetNumMipmaps(), 0,
                    LuGfxToD3DFormat(image.GetPixelFormat()), LU_D3DPOOL_MANAGED, &texture.object));
    made = made && LuGfxSetD3DTexture3D(texture.object, &image, false);
    if (created)
        *created = made;
    LuD3DVolumeDesc desc;
    if (!made || !LuSucceeded(texture.object->GetLevelDesc(0, &desc)))
        return false;
    const int levels = static_cast<int>(texture.object->GetLevelCount());
    // This must come before the copy: LuGfxSetLuTexture3D needs volumes of the right format and
    // size in place, and && stops when they cannot be created.
    return out.Create(LuGfxFromD3DFormat(desc.Format), desc.Width, desc.Height, desc.Depth,
                      levels) &&
           LuGfxSetLuTexture3D(&out, texture.object, false);
}
