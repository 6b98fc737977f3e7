// Writer of DirectDraw Surface files: 2D textures, cube maps (all six faces) and volume
// textures with their mip levels, in the formats the utility library's DDS reader reads back:
// 32-bit colour with alpha, 8-bit luminance and DXT1 to DXT5 are stored as they are; every other
// format that converts to 32-bit colour is stored as 32-bit colour with alpha.
#pragma once

#include "LuPixelFormat.h"

#include <string>
#include <vector>

class LuTexture;

class LuDDSWriter
{
public:
    // Whether a format is stored without conversion.
    static bool StoresAsIs(LuPixelFormatType format);

    // The whole file in memory: header, then for a 2D texture each level from the largest, for
    // a cube map each face (+X, -X, +Y, -Y, +Z, -Z) with its levels, for a volume each level
    // with its slices. levels is limited to 1 .. the texture's level count. False, with a
    // message, for an empty texture or a format that cannot be stored.
    bool Encode(const LuTexture &texture, int levels, std::vector<unsigned char> &bytes);
    // Encodes and writes the file through a temporary file beside it, so that a failed write
    // leaves an existing file as it was.
    bool Write(const char16_t *path, const LuTexture &texture, int levels);

    const std::u16string &GetError() const { return m_error; }

private:
    std::u16string m_error;
};

// Writes bytes to path through a temporary file in the same folder that is renamed over the
// target once it is complete. False, with a message in error, on any failure.
bool LuImageWriteFileReplacing(const char16_t *path, const std::vector<unsigned char> &bytes,
                               std::u16string &error);
