/*
 * Turns what the user typed, or what a texture already holds, into values the generator window can
 * show. Typed sizes are parsed as decimals and then forced into 1 to 2048, with a message for each
 * correction. Opening settings come from stored generator data if there is some, and otherwise
 * from the requested format, the current image and a default shader function chosen by texture
 * class. The format list is asked of the Direct3D device on each call.
 */
#include "LuTextureGeneratorFields.h"

#include "Lu2DTexture.h"
#include "Lu2DTextureVariable.h"
#include "Lu3DTexture.h"
#include "Lu3DTextureVariable.h"
#include "LuCubemap.h"
#include "LuCubemapVariable.h"
#include "LuDx9.h"
#include "LuGfxFormat.h"
#include "LuGfxUtilD3D.h"
#include "LuPlugInData.h"
#include "LuUnicode.h"

#include <climits>

namespace {

// The function names in these three texts must match what LuDefaultTextureEntryPoint returns for
// the same class, because the entry point names the function to use in the code.
const char16_t *const kTexture2DFill =
    u"float4 Texture2DFill( float2 vTexCoord : POSITION,\n"
    u"                      float2 vTexelSize : PSIZE) : COLOR\n"
    u"{\n"
    u"   return float4( vTexCoord.x, vTexCoord.y, 0.0f, 1.0f );\n"
    u"}";
const char16_t *const kTexture3DFill =
    u"float4 Texture3DFill( float3 vTexCoord : POSITION,\n"
    u"                      float2 vTexelSize : PSIZE) : COLOR\n"
    u"{\n"
    u"   return float4( vTexCoord.x, vTexCoord.y, vTexCoord.z, 1.0f );\n"
    u"}";
const char16_t *const kCubemapFill = u"float4 CubemapFill( float3 vTexCoord : POSITION,\n"
                                     u"                    float2 vTexelSize : PSIZE) : COLOR\n"
                                     u"{\n"
                                     u"   return float4( vTexCoord.x, vTexCoord.y, vTexCoord.z, "
                                     u"1.0f );\n"
                                     u"}";

// The run-time library's decimal reading: blanks, a sign, then digits up to anything else;
// digits tells whether any digit was read.
long long ParseDecimal(const std::u16string &text, bool *digits)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' ||
                               text[i] == u'\r' || text[i] == u'\v' || text[i] == u'\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    // digits is settled from the first character after blanks and sign: "-" and "abc" give 0 with
    // digits false, "0x10" gives 0 with digits true.
    long long value = 0;
    *digits = i < text.size() && text[i] >= u'0' && text[i] <= u'9';
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // Leaving as soon as the int range is passed keeps value itself from overflowing, however
        // many digits follow. "-2147483648" leaves here too, since 2147483648 is above INT_MAX,
        // and still gets its exact value, INT_MIN.
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return negative ? -value : value;
}

int StoredSize(int value)
{
    if (value <= 0)
        return LU_TEXTURE_GENERATOR_DEFAULT_SIZE;
    return value > LU_TEXTURE_GENERATOR_MAX_SIZE ? LU_TEXTURE_GENERATOR_MAX_SIZE : value;
}

} // namespace

// For example "12abc" keeps 12 without a message, "-5" keeps 1 and "5000" keeps 2048, both with
// one.
LuTextureSizeReading LuReadTextureSize(const std::u16string &text, LuTextureSizeFieldType field,
                                       const std::u16string &textureName)
{
    const std::u16string prefix =
        u"Procedural texture generator for texture '" + textureName + u"': ";
    LuTextureSizeReading reading;
    bool digits = false;
    const std::u16string read = text.substr(0, 512);
    const long long value = ParseDecimal(read, &digits);
    if (value < 0) {
        reading.value = 1;
        reading.message = prefix + u"negative values are not allowed for texture dimensions" +
                          (field == LU_TEXTURE_SIZE_DEPTH ? u"\n" : u".");
    } else if (value == 0) {
        // Said as it is: an empty edit, text that is no number, or 0.
        reading.value = 1;
        // The digits flag separates "0" and "-0" from text without a number. Of the latter only
        // blanks count as nothing given, so a lone "-" is quoted back as not a number.
        const std::u16string given =
            !digits && read.find_first_not_of(u" \t\r\n\v\f") == std::u16string::npos
                ? u"no texture dimension was given"
            : !digits ? u"\"" + read + u"\" is not a number"
                      : u"a texture dimension of 0 is not allowed";
        reading.message = prefix + given + u"; texture dimensions are at least 1.\n";
    } else if (value > LU_TEXTURE_GENERATOR_MAX_SIZE) {
        reading.value = LU_TEXTURE_GENERATOR_MAX_SIZE;
        reading.message = prefix + u"maximum value allowed for texture dimension is " +
                          LuIntToUtf16(LU_TEXTURE_GENERATOR_MAX_SIZE) +
                          (field == LU_TEXTURE_SIZE_WIDTH ? u"" : u"\n");
    } else {
        reading.value = static_cast<int>(value);
    }
    // The shown text is rebuilt from the kept value even when nothing was wrong, so "007" turns
    // into "7".
    reading.shown = LuIntToUtf16(reading.value);
    return reading;
}

std::u16string LuDefaultTextureFunction(const std::u16string &typeName)
{
    if (typeName == u"Lu2DTextureVariable")
        return kTexture2DFill;
    if (typeName == u"Lu3DTextureVariable")
        return kTexture3DFill;
    if (typeName == u"LuCubemapVariable")
        return kCubemapFill;
    return std::u16string();
}

std::u16string LuDefaultTextureEntryPoint(const std::u16string &typeName)
{
    if (typeName == u"Lu2DTextureVariable")
        return u"Texture2DFill";
    if (typeName == u"Lu3DTextureVariable")
        return u"Texture3DFill";
    if (typeName == u"LuCubemapVariable")
        return u"CubemapFill";
    return std::u16string();
}

LuTextureGeneratorSettings LuInitialWindowSettings(LuTextureVariable *texture)
{
    LuTextureGeneratorSettings settings;
    settings.width = settings.height = settings.depth = LU_TEXTURE_GENERATOR_DEFAULT_SIZE;
    // Stored data without a mip-map code therefore opens with the full chain, whereas
    // LuRegenerationSettings takes 0 for it.
    settings.mipmapCode = 1;
    if (!texture)
        return settings;
    // Data of another plug-in gives null here, so such a texture is treated below like one that
    // was never generated.
    if (const LuPlugInData *data = LuFindGeneratorData(texture)) {
        LuReadGeneratorData(data, &settings);
        // The sizes the texture is regenerated with are the ones the window shows.
        settings.width = StoredSize(settings.width);
        settings.height = StoredSize(settings.height);
        settings.depth = StoredSize(settings.depth);
        return settings;
    }
    settings.format = texture->GetRequestedPixelFormat();
    const std::u16string type = LuStdString(texture->GetType());
    if (auto *flat = dynamic_cast<Lu2DTextureVariable *>(texture)) {
        const Lu2DTexture *image = flat->Get2DTexture();
        // An image without a width counts as none, and the requested format and the size of 128
        // stay. Otherwise size and format are taken together, so that they describe the same
        // image.
        if (image && image->GetWidth() > 0) {
            settings.width = image->GetWidth();
            settings.height = image->GetHeight();
            settings.format = image->GetPixelFormat();
        }
    } else if (auto *volume = dynamic_cast<Lu3DTextureVariable *>(texture)) {
        const Lu3DTexture *image = volume->Get3DTexture();
        if (image && image->GetWidth() > 0) {
            settings.width = image->GetWidth();
            settings.height = image->GetHeight();
            settings.depth = image->GetDepth();
            settings.format = image->GetPixelFormat();
        }
    } else if (auto *cube = dynamic_cast<LuCubemapVariable *>(texture)) {
        const LuCubemap *image = cube->GetCubemap();
        if (image && image->GetEdgeSize() > 0) {
            // A cube map has a single edge length, kept in width; height and depth stay at 128.
            settings.width = image->GetEdgeSize();
            settings.format = image->GetPixelFormat();
        }
    }
    settings.code = LuDefaultTextureFunction(type);
    settings.entryPoint = LuDefaultTextureEntryPoint(type);
    // The image was accepted on its width or edge alone, so each size is checked by itself here.
    if (settings.width <= 0)
        settings.width = LU_TEXTURE_GENERATOR_DEFAULT_SIZE;
    if (settings.height <= 0)
        settings.height = LU_TEXTURE_GENERATOR_DEFAULT_SIZE;
    if (settings.depth <= 0)
        settings.depth = LU_TEXTURE_GENERATOR_DEFAULT_SIZE;
    return settings;
}

std::vector<std::pair<std::u16string, int>>
LuTextureGeneratorFormats(const std::u16string &typeName)
{
    std::vector<std::pair<std::u16string, int>> formats;
    LuDx9 *d3d = LuGfxGetD3D();
    if (!d3d)
        return formats;
    LuD3DResourceType resource = LU_D3DRTYPE_TEXTURE;
    if (typeName == u"Lu3DTextureVariable")
        resource = LU_D3DRTYPE_VOLUMETEXTURE;
    else if (typeName == u"LuCubemapVariable")
        resource = LU_D3DRTYPE_CUBETEXTURE;
    const LuD3DFormat adapter = LuGfxGetD3DDisplayMode().Format;
    // Starts at 1 to leave out 0, the default format, which regeneration would replace by R8G8B8.
    for (int value = 1; value < LU_NUM_PIXEL_FORMATS; ++value) {
        const LuPixelFormatType format = static_cast<LuPixelFormatType>(value);
        // Usage 0 asks only whether a plain texture of this format can exist beside the current
        // display mode, not whether it can be rendered to.
        if (LuFailed(d3d->CheckDeviceFormat(0, LuGfxGetD3DDeviceType(), adapter, 0, resource,
                                            LuGfxToD3DFormat(format))))
            continue;
        LuString<LuWChar> name;
        LuPixelFormatTypeToString(&name, format);
        // The value travels with the name because skipped formats make a position in the list
        // differ from the format's number.
        formats.emplace_back(LuStdString(name), value);
    }
    return formats;
}
