/*
 * Loads image files into the host's textures by way of the shared Direct3D 9 device. LoadTexture
 * reads the file into memory once, checks that the file's kind of texture is the one the host
 * passed, and hands the bytes to LoadKind. That decodes them, builds the mip levels, applies the
 * wanted format, and copies the result onto the device and from there into the host's texture. The
 * device's capabilities decide whether the user is first asked about padding. The other entry
 * points tell the host which file types and files are accepted and why a file does not load.
 */
#include "CLuImageLoaderPlugIn.h"

#include "ILuApplication.h"
#include "Lu2DTexture.h"
#include "Lu3DTexture.h"
#include "LuCubemap.h"
#include "LuDx9Device.h"
#include "LuErrorLog.h"
#include "LuFormat.h"
#include "LuGfxContextScope.h"
#include "LuGfxCopy.h"
#include "LuGfxFormat.h"
#include "LuGfxUtilD3D.h"
#include "LuImageLevelBuilder.h"
#include "LuStr.h"
#include "LuUiServices.h"

#include <cstring>
#include <memory>

namespace {

// {8C3A51E2-4F0B-4C7D-9A26-5B1E7D30C641}
const LuPlugInID kImageLoaderID = {
    0x8c3a51e2, 0x4f0b, 0x4c7d, {0x9a, 0x26, 0x5b, 0x1e, 0x7d, 0x30, 0xc6, 0x41}};

// Runs parallel to kPatterns2D, entry by entry. The DirectX surface type has to stay last, at
// index 5, because GetFileTypes starts there for volumes and cubemaps.
const char16_t *const kDescriptions2D[] = {
    u"Windows BMP File (*.bmp)", u"Windows DIB File (*.dib)", u"JPEG File (*.jpg)",
    u"PNG File (*.png)",         u"Targa File (*.tga)",       u"DirectX Surface File (*.dds)"};
const char16_t *const kPatterns2D[] = {u"*.bmp", u"*.dib", u"*.jpg", u"*.png", u"*.tga", u"*.dds"};

// The messages of one kind of texture.
struct KindMessages
{
    // Takes the file name as its one %s and ends its own line, because LoadKind also uses it as
    // the first half of a longer format.
    const char16_t *load;
    // Used when the device texture was made but its content did not reach the host's texture.
    const char16_t *create;
};

KindMessages MessagesOf(LuTextureType type)
{
    switch (type) {
    case LU_TEXTURE_CUBEMAP:
        return {u"Lumora FAILED to load cubemap texture from file '%s'.\n",
                u"Lumora FAILED to create cubemap texture from file '%s'.\n"};
    case LU_TEXTURE_VOLUME:
        return {u"Lumora FAILED to load volume texture from file '%s'.\n",
                u"Lumora FAILED to create volume texture from file '%s'.\n"};
    default:
        return {u"Lumora FAILED to load 2D texture from file '%s'.\n",
                u"Lumora FAILED to create 2D texture image from file '%s'.\n"};
    }
}

// The wanted format, when it differs from the decoded one. Only the two 32-bit layouts that
// differ in the meaning of the fourth byte can be exchanged; false for any other request.
bool ApplyWantedFormat(LuTexture &texture, LuPixelFormatType wanted)
{
    const LuPixelFormatType have = texture.GetPixelFormat();
    if (wanted == LU_PIXEL_FORMAT_DEFAULT || wanted == have)
        return true;
    const bool bothColour =
        (have == LU_PIXEL_FORMAT_A8R8G8B8 || have == LU_PIXEL_FORMAT_X8R8G8B8) &&
        (wanted == LU_PIXEL_FORMAT_A8R8G8B8 || wanted == LU_PIXEL_FORMAT_X8R8G8B8);
    // A cubemap or a volume passes only with the default format or the one it already has; both
    // returned above.
    if (!bothColour || texture.GetTextureType() != LU_TEXTURE_2D)
        return false;
    Lu2DTexture &t = static_cast<Lu2DTexture &>(texture);
    // The pixels wait in a second texture because t is created anew in the wanted format below.
    // The caller keeps its object; only the content changes.
    Lu2DTexture copy;
    if (!copy.Create(wanted, t.GetWidth(), t.GetHeight(), t.GetNumMipmaps()))
        return false;
    for (int level = 0; level < t.GetNumMipmaps(); ++level) {
        LuSurface &out = *copy.GetMipmap(level);
        // Both formats take four bytes a texel in the same order, so a level can be copied whole.
        std::memcpy(out.GetBuffer(), t.GetMipmap(level)->GetBuffer(), out.GetTotalSize());
        // The unused fourth byte becomes 255, at offsets 3, 7, 11 and so on. In the other
        // direction it is kept as it is and from then on counts as alpha.
        if (wanted == LU_PIXEL_FORMAT_X8R8G8B8)
            for (int i = 3; i < out.GetTotalSize(); i += 4)
                out.GetBuffer()[i] = 255;
    }
    if (!t.Create(wanted, copy.GetWidth(), copy.GetHeight(), copy.GetNumMipmaps()))
        return false;
    for (int level = 0; level < t.GetNumMipmaps(); ++level)
        std::memcpy(t.GetMipmap(level)->GetBuffer(), copy.GetMipmap(level)->GetBuffer(),
                    copy.GetMipmap(level)->GetTotalSize());
    return true;
}

} // namespace

CLuImageLoaderPlugIn::CLuImageLoaderPlugIn()
{
    m_info.plugInType = LU_PLUGIN_TYPE_TEXTURE_LOADER;
    m_info.plugInID = kImageLoaderID;
    m_info.numNodeTypes = 0;
    m_info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    m_info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    LuStrWtoW(m_info.name, u"LuImageLoader", LU_PLUGIN_MAX_TEXT - 1);
}

CLuImageLoaderPlugIn::~CLuImageLoaderPlugIn() = default;

void CLuImageLoaderPlugIn::GetFileTypes(LuTextureType textureType,
                                        LuLinkedList<LuString<LuWChar>> *descriptions,
                                        LuLinkedList<LuString<LuWChar>> *patterns)
{
    int first;
    // 2D textures get all six types, volumes and cubemaps only the .dds entry, and any other kind
    // adds nothing. Either list may be null, and entries are appended to what a list already
    // holds.
    if (textureType == LU_TEXTURE_2D)
        first = 0;
    else if (textureType == LU_TEXTURE_VOLUME || textureType == LU_TEXTURE_CUBEMAP)
        first = 5;
    else
        return;
    for (int i = first; i < 6; ++i) {
        if (descriptions)
            descriptions->PushBack(LuString<LuWChar>(kDescriptions2D[i]));
        if (patterns)
            patterns->PushBack(LuString<LuWChar>(kPatterns2D[i]));
    }
}

bool CLuImageLoaderPlugIn::CanLoadFile(LuTextureType textureType, const LuWChar *fileName)
{
    LuImageFileReader reader;
    LuImageFileInfo info;
    if (!reader.ReadInfo(fileName, info))
        return false;
    // The kind has to match exactly: a .dds file that holds a cubemap is refused when the host
    // asks for a 2D texture.
    return (textureType == LU_TEXTURE_2D || textureType == LU_TEXTURE_VOLUME ||
            textureType == LU_TEXTURE_CUBEMAP) &&
           info.textureType == textureType;
}

bool CLuImageLoaderPlugIn::LoadTexture(const LuWChar *fileName, LuTexture *texture,
                                       LuPixelFormatType pixelFormat)
{
    // The file is read once; its description and its pixels come from those bytes.
    LuImageFileReader reader;
    LuImageFileInfo info;
    std::vector<unsigned char> bytes;
    // The checks run from left to right, so a null texture is refused before the file is read, and
    // the host's texture is still untouched when one of them fails. These refusals print nothing;
    // LoadKind reports its own.
    if (!texture || !reader.ReadFile(fileName, bytes) ||
        !reader.ReadInfo(bytes.data(), bytes.size(), info) ||
        texture->GetTextureType() != info.textureType)
        return false;
    return LoadKind(fileName, bytes, info, texture, pixelFormat);
}

// Decodes the file again into a texture that is thrown away, just to get the reader's reason. An
// empty result means that the file decodes, but also that the name is null or that no texture
// exists for the kind.
LuString<LuWChar> CLuImageLoaderPlugIn::GetLoadError(LuTextureType textureType,
                                                     const LuWChar *fileName)
{
    std::unique_ptr<LuTexture> texture = LuImageFileReader::NewTexture(textureType);
    LuImageFileReader reader;
    if (!texture || !fileName || reader.Load(fileName, texture.get()))
        return LuString<LuWChar>();
    return LuString<LuWChar>(reader.GetError().c_str());
}

bool CLuImageLoaderPlugIn::NeedsPowerOfTwoQuestion(uint32_t textureCaps,
                                                   const LuImageFileInfo &info)
{
    if (!(textureCaps & LU_D3DPTEXTURECAPS_NONPOW2CONDITIONAL))
        return false;
    // One power of two among the dimensions is enough to skip the question: 100 x 60 asks, 128 x
    // 60 does not. For a volume the depth counts as well, so 100 x 60 x 64 does not ask.
    bool anyPowerOfTwo = LuImageLevelBuilder::IsPowerOfTwo(info.width) ||
                         LuImageLevelBuilder::IsPowerOfTwo(info.height);
    if (info.textureType == LU_TEXTURE_VOLUME)
        anyPowerOfTwo = anyPowerOfTwo || LuImageLevelBuilder::IsPowerOfTwo(info.depth);
    return !anyPowerOfTwo;
}

std::u16string CLuImageLoaderPlugIn::PowerOfTwoQuestion(const LuWChar *fileName, int width,
                                                        int height)
{
    std::u16string text(8192, u'\0');
    const int length = LuFormat(
        &text[0], static_cast<int>(text.size()), u"%s%s%s%s%d x %d.\n%s ",
        u"Your device does not support mip mapped non-power-of-two textures. \n",
        u"The texture file '", fileName, u"' has dimensions ", width, height,
        u"\nWould you like to pad this image to the next largest power of two dimensions in "
        u"order to be able to mip map?\n");
    // Cuts the buffer to the characters written, so that no zeros trail the text; a length of zero
    // or less gives an empty question.
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

// Returns true only when the host's texture holds the image; each failure prints a message first.
// The file's bytes are released on the way, so the caller must not use them afterwards.
bool CLuImageLoaderPlugIn::LoadKind(const LuWChar *fileName, std::vector<unsigned char> &bytes,
                                    const LuImageFileInfo &info, LuTexture *texture,
                                    LuPixelFormatType pixelFormat)
{
    ILuApplication *app = getLuApp();
    const KindMessages messages = MessagesOf(texture->GetTextureType());
    if (!LuGfxToD3DFormat(pixelFormat) && pixelFormat != LU_PIXEL_FORMAT_DEFAULT)
        pixelFormat = LU_PIXEL_FORMAT_DEFAULT; // outside the table: keep the file's format
    LuDx9Device *device = LuGfxGetD3DDevice();
    if (!device) {
        app->OutputText(u"FAILED to create texture from file '%s' because Lumora cannot create "
                        u"DirectX D3D device\n",
                        fileName);
        return false;
    }
    LuImageFileReader reader;
    // Stays in force until the function returns, so it covers the capability query as well as the
    // copies through the device at the end.
    LuGfxSharedDeviceScope scope;
    LuD3DCaps9 caps = {};
    if (!scope.IsCurrent() || !LuSucceeded(device->GetDeviceCaps(&caps))) {
        if (!LuSetupErrorLog(u"LuImageLoaderPlugIn", __LINE__, true, false))
            LuErrorLogExact(u"Image Loader: FAILED to retrieve D3D device caps\n");
        app->OutputText(u"FAILED to create texture from file '%s' because Lumora could not "
                        u"retrieve device caps from DirectX",
                        fileName);
        return false;
    }

    // Without a question the image keeps its size and gets a full chain. For an image of 100 x 60
    // that does ask, Yes pads it to 128 x 64 with a full chain, and No keeps 100 x 60 with the
    // base level only.
    bool powerOfTwo = false, fullChain = true;
    if (NeedsPowerOfTwoQuestion(caps.TextureCaps, info)) {
        const int answer =
            LuGetUiServices()->MessageBox(PowerOfTwoQuestion(fileName, info.width, info.height),
                                          u"Lumora", LU_MB_ICONWARNING | LU_MB_YESNO);
        if (answer == LU_IDYES) {
            powerOfTwo = true;
        } else {
            fullChain = false;
            // The warning matters only when the file brought mip levels of its own that are now
            // dropped.
            if (info.mipLevels > 1)
                app->OutputText(u"\nWARNING: Although image file '%s' contains mip maps, because "
                                u"the user chose not to pad\nthe image to the nearest largest "
                                u"power of two dimensions, this texture will not have any mip map "
                                u"levels besides the base level.\n",
                                fileName);
        }
    }

    // The file's image, brought to the size, levels and format the device texture gets.
    std::unique_ptr<LuTexture> decoded = LuImageFileReader::NewTexture(info.textureType);
    std::unique_ptr<LuTexture> image = LuImageFileReader::NewTexture(info.textureType);
    // The order counts: the levels are built from the decoded image, and the format is applied to
    // the finished levels. The first step that fails skips the rest.
    if (!reader.Load(bytes.data(), bytes.size(), decoded.get()) ||
        !LuImageLevelBuilder::Build(*decoded, *image, powerOfTwo, fullChain) ||
        !ApplyWantedFormat(*image, pixelFormat)) {
        // The reader can explain only its own decoding; a failure it has no words for gets the
        // general phrase.
        const std::u16string reason =
            reader.GetError().empty() ? u"the image cannot be prepared" : reader.GetError();
        // One message: the kind's load line, then why.
        const std::u16string format = std::u16string(messages.load) + u"%s.\n";
        app->OutputText(format.c_str(), fileName, reason.c_str());
        return false;
    }
    // The decoded image and the file's bytes are freed before the device copies, which need only
    // the prepared image. Swapping with an empty vector gives the memory back, where clear() would
    // keep the capacity.
    decoded.reset();
    std::vector<unsigned char>().swap(bytes);
    // Damaged data that were read past, as a common decoder reads them.
    if (!reader.GetWarning().empty())
        app->OutputText(u"WARNING: image file '%s' is damaged and was read as far as it goes: "
                        u"%s.\n",
                        fileName, reader.GetWarning().c_str());

    // The image onto the shared device, and from there into the host's container, which takes
    // the format, size and levels the device texture got.
    bool created = false, copied = false;
    // The casts hold because image was made for this kind and LoadTexture has compared the host's
    // texture with it.
    switch (info.textureType) {
    case LU_TEXTURE_CUBEMAP:
        copied = LuGfxCopyThroughDevice(device, static_cast<LuCubemap &>(*image),
                                        static_cast<LuCubemap &>(*texture), &created);
        break;
    case LU_TEXTURE_VOLUME:
        copied = LuGfxCopyThroughDevice(device, static_cast<Lu3DTexture &>(*image),
                                        static_cast<Lu3DTexture &>(*texture), &created);
        break;
    default:
        copied = LuGfxCopyThroughDevice(device, static_cast<Lu2DTexture &>(*image), false,
                                        static_cast<Lu2DTexture &>(*texture), &created);
        break;
    }
    // Tested before copied, which is false in this case as well; the order decides which of the
    // two messages the user sees.
    if (!created) {
        app->OutputText(messages.load, fileName);
        return false;
    }
    if (!copied) {
        app->OutputText(messages.create, fileName);
        return false;
    }
    return true;
}
