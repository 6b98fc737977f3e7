// Writes the image of a core texture to a file in the format its extension names: bmp, jpg,
// tga and png through DevIL (the top level of a 2D texture, of a cube map's +X face or of a
// volume's first slice), dds through LuDDSWriter with every level. Files are written beside
// their target and renamed over it when complete.
#pragma once

#include <string>

class LuTexture;

// The image file formats, numbered as the saver's extension table numbers them.
enum LuImageFileFormat {
    LU_IMAGE_FORMAT_UNSUPPORTED = -1,
    LU_IMAGE_FORMAT_BMP = 0,
    LU_IMAGE_FORMAT_JPG = 1,
    LU_IMAGE_FORMAT_TGA = 2,
    LU_IMAGE_FORMAT_PNG = 3,
    LU_IMAGE_FORMAT_DDS = 4,
};

class LuImageFileWriter
{
public:
    // By the file name's extension, without regard to case.
    static LuImageFileFormat ExtensionToImageFileFormat(const char16_t *path);

    // Writes the texture (levels only matter for dds). False, with a message, when the format is
    // unsupported, the pixels cannot be converted or the file cannot be written.
    bool Save(const char16_t *path, LuImageFileFormat format, const LuTexture &texture, int levels);

    const std::u16string &GetError() const { return m_error; }

private:
    bool SaveWithDevIL(const char16_t *path, LuImageFileFormat format, const LuTexture &texture);

    std::u16string m_error;
};
