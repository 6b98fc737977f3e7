/*
 * Picks a writer by file format and reports its failure as a message. DDS goes whole to
 * LuDDSWriter; the other formats take one image, converted to blue, green, red, alpha bytes and
 * passed to DevIL through a bound image. That route checks texture, pixels and path before DevIL
 * is touched, saves under a temporary name and renames it over the target as the last step, so an
 * earlier failure leaves the target as it was.
 */
#include "LuImageFileWriter.h"

#include "Lu2DTexture.h"
#include "Lu3DTexture.h"
#include "LuCubemap.h"
#include "LuDDSWriter.h"
#include "LuDevIL.h"
#include "LuImagePixelConverter.h"
#include "LuPath.h"

#include <IL/il.h>
#include <vector>

// Only A to Z are folded, so the result does not depend on a locale: "wall.DDS" gives "dds". Other
// spellings, "jpeg" among them, are unsupported.
LuImageFileFormat LuImageFileWriter::ExtensionToImageFileFormat(const char16_t *path)
{
    if (!path)
        return LU_IMAGE_FORMAT_UNSUPPORTED;
    std::u16string extension = LuPathGetExtension(path);
    for (char16_t &c : extension)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    if (extension == u"bmp")
        return LU_IMAGE_FORMAT_BMP;
    if (extension == u"jpg")
        return LU_IMAGE_FORMAT_JPG;
    if (extension == u"tga")
        return LU_IMAGE_FORMAT_TGA;
    if (extension == u"png")
        return LU_IMAGE_FORMAT_PNG;
    if (extension == u"dds")
        return LU_IMAGE_FORMAT_DDS;
    return LU_IMAGE_FORMAT_UNSUPPORTED;
}

bool LuImageFileWriter::Save(const char16_t *path, LuImageFileFormat format,
                             const LuTexture &texture, int levels)
{
    m_error.clear();
    if (format == LU_IMAGE_FORMAT_DDS) {
        LuDDSWriter writer;
        const bool ok = writer.Write(path, texture, levels);
        m_error = writer.GetError();
        return ok;
    }
    // Keeps the format within 0 to 3, the range of the table SaveWithDevIL indexes with it.
    if (format < LU_IMAGE_FORMAT_BMP || format > LU_IMAGE_FORMAT_PNG) {
        m_error = u"the file format is not supported";
        return false;
    }
    return SaveWithDevIL(path, format, texture);
}

bool LuImageFileWriter::SaveWithDevIL(const char16_t *path, LuImageFileFormat format,
                                      const LuTexture &texture)
{
    // The one image these formats hold.
    std::vector<unsigned char> bgra;
    int width = 0, height = 0;
    bool converted = false;
    switch (texture.GetTextureType()) {
    case LU_TEXTURE_2D: {
        const Lu2DTexture &t = static_cast<const Lu2DTexture &>(texture);
        if (t.GetNumMipmaps() > 0) {
            width = t.GetWidth(), height = t.GetHeight();
            converted = LuImagePixelConverter::ToBGRA(*t.GetMipmap(0), bgra);
        }
        break;
    }
    case LU_TEXTURE_CUBEMAP: {
        const LuCubemap &t = static_cast<const LuCubemap &>(texture);
        if (t.GetNumMipmaps() > 0) {
            width = height = t.GetEdgeSize();
            converted = LuImagePixelConverter::ToBGRA(
                *t.GetFaceSurface(LU_CUBEMAP_FACE_POSITIVE_X, 0), bgra);
        }
        break;
    }
    default: {
        const Lu3DTexture &t = static_cast<const Lu3DTexture &>(texture);
        if (t.GetNumMipmaps() > 0) {
            width = t.GetWidth(), height = t.GetHeight();
            converted = LuImagePixelConverter::ToBGRA(*t.GetMipmap(0), 0, bgra);
        }
        break;
    }
    }
    // Tested before converted: a texture without levels leaves width, height and converted at
    // their starting values, and this way it gets the message that fits.
    if (width <= 0 || height <= 0) {
        m_error = u"the texture has no image";
        return false;
    }
    if (!converted) {
        m_error = u"the texture's pixel format cannot be written to this file format";
        return false;
    }
    if (!path || !*path) {
        m_error = u"no file name";
        return false;
    }

    LuDevILPrepare();
    LuDevILClearErrors();
    ILuint name = 0;
    ilGenImages(1, &name);
    // DevIL calls act on the image bound at the time, so everything up to the unbinding below
    // works on this one.
    ilBindImage(name);
    bool ok = ilTexImage(static_cast<ILuint>(width), static_cast<ILuint>(height), 1, 4, IL_BGRA,
                         IL_UNSIGNED_BYTE, bgra.data());
    if (ok) {
        // Our rows run top row first.
        ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
        // Bitmaps and JPEG files get no alpha channel.
        if (format == LU_IMAGE_FORMAT_BMP)
            ok = ilConvertImage(IL_BGR, IL_UNSIGNED_BYTE);
        else if (format == LU_IMAGE_FORMAT_JPG)
            ok = ilConvertImage(IL_RGB, IL_UNSIGNED_BYTE);
    }
    // Indexed by LuImageFileFormat, so the order must follow its values 0 to 3.
    const ILenum types[] = {IL_BMP, IL_JPG, IL_TGA, IL_PNG};
    const std::u16string target(path);
    const std::u16string temporary = LuPathTemporaryFor(target);
    if (ok) {
        // Without this DevIL refuses to write over a file that exists, such as a temporary left
        // behind earlier.
        ilEnable(IL_FILE_OVERWRITE);
        const std::string native = LuPathToNative(temporary);
        ok = ilSave(types[format], native.c_str());
        if (!ok)
            m_error = u"the image file cannot be written";
    } else {
        m_error = u"the image cannot be prepared for writing";
    }
    ilBindImage(0);
    ilDeleteImages(1, &name);
    LuDevILClearErrors();
    if (ok && !LuPathRename(temporary, target)) {
        m_error = u"the image file cannot be written";
        ok = false;
    }
    // Also reached when saving stopped half way, so a partial temporary does not stay beside the
    // target.
    if (!ok)
        LuPathDeleteFile(temporary);
    return ok;
}
