// Our own reader of DirectDraw Surface files for the texture loader, working on the file's
// bytes in memory: 2D textures, cube maps and volumes with their mip levels, in every Direct3D 9
// format a DDS header can name. A format the device holds (LuDx9FindFormat) is loaded as it is
// stored; the others are converted to 32-bit colour with alpha: formats with channel masks the
// device has no match for (A8R3G3B2, A4L4 and any other mask layout), palettes (P8, A8P8), the
// packed pairs (UYVY, YUY2, R8G8_B8G8, G8R8_G8B8), and DXT data the device cannot take as it is
// (volumes, and images whose top level is not a multiple of 4 on each side, which Direct3D 9
// does not allow for block-compressed textures). Signed formats without a counterpart on the
// device (L6V5U5, X8L8V8U8, A2W10V10U10, CxV8U8) and files with the extended header of later
// Direct3D versions are refused with the reason. The one- and two-channel block formats named
// ATI1 and ATI2 (8-byte blocks coded as DXT5's alpha) are converted too: one channel reads as
// grey, two as red (the first block) and green with blue 0, as common decoders read them.
// Luminance written into all three colour masks (as several writers do) is one channel.
//
// Rows are read packed (the pitch the format gives), as the format's authors advise, whatever
// the header's pitch field says. Every size is checked against the file before it is read.
#pragma once

#include "LuPixelFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

class LuTexture;

class LuDDSImageDecoder
{
public:
    // How the stored pixels become the texture's.
    enum SourceType {
        LU_DDS_SOURCE_RAW,            // stored in the output format: rows or blocks copied
        LU_DDS_SOURCE_MASKS,          // channel masks (luminance when `luminance`): converted
        LU_DDS_SOURCE_PALETTE,        // 8-bit indices (and 8-bit alpha for A8P8) into the palette
        LU_DDS_SOURCE_PAIRS,          // two pixels in 4 bytes: UYVY, YUY2, R8G8_B8G8, G8R8_G8B8
        LU_DDS_SOURCE_BLOCKS,         // DXT blocks decoded
        LU_DDS_SOURCE_CHANNEL_BLOCKS, // ATI1 and ATI2: one or two channels of 8-byte blocks
    };

    struct Layout
    {
        LuTextureType type = LU_TEXTURE_2D;
        int width = 0;
        int height = 0;
        int depth = 1;
        int levels = 1;
        uint32_t faces = 0; // cube maps: bit f set when face f is stored
        SourceType source = LU_DDS_SOURCE_RAW;
        LuPixelFormatType stored = LU_PIXEL_FORMAT_DEFAULT; // raw and block sources
        LuPixelFormatType output = LU_PIXEL_FORMAT_DEFAULT; // what the texture gets
        uint32_t bitCount = 0;                              // masks and palette sources
        uint32_t masks[4] = {};                             // red, green, blue, alpha
        bool luminance = false;
        uint32_t pairCode = 0; // the four-character code of a pairs source
        int blockChannels = 0; // channel blocks: 1 (ATI1) or 2 (ATI2) blocks per 4 x 4 texels
        size_t paletteStart = 0;
        size_t dataStart = 0;
    };

    // Reads and checks the header. False with the reason.
    static bool ReadLayout(const unsigned char *data, size_t size, Layout &layout,
                           std::u16string &error);
    // Checks that the file holds all the data the header describes. False with the reason.
    static bool CheckSize(size_t size, const Layout &layout, std::u16string &error);
    // Fills the texture, which must be of the file's kind (Lu2DTexture, LuCubemap, Lu3DTexture).
    static bool Decode(const unsigned char *data, size_t size, LuTexture *texture,
                       std::u16string &error);
    // Bytes one stored level of width x height (one slice) takes in the file.
    static uint64_t LevelBytes(const Layout &layout, int width, int height);
};
