/*
 * Keeps a generated texture's settings in a child node of the texture and reads them back. Writing
 * replaces the texture's plug-in data node, fills the new one with the code and six named
 * variables, and changes the texture's file name and description last. Reading finds the node,
 * checks its plug-in id where that matters, and copies the values over defaults the caller already
 * holds. Silent regeneration takes the same path and then replaces sizes and formats it cannot use
 * as stored.
 */
#include "LuTextureGeneratorData.h"

#include "ILuApplication.h"
#include "LuIntegerVariable.h"
#include "LuPlugInData.h"
#include "LuStringVariable.h"
#include "LuTextureGeneratorIDs.h"
#include "LuTextureVariable.h"
#include "LuUnicode.h"

#include <new>

namespace {

// Writing and reading share these names. A changed name would leave the values of already stored
// textures unread, and the reader's starting values would stand in for them.
const LuWChar *const kWidth = u"WIDTH";
const LuWChar *const kHeight = u"HEIGHT";
const LuWChar *const kDepth = u"DEPTH";
const LuWChar *const kFormat = u"FORMAT";
const LuWChar *const kEntryPoint = u"ENTRY_PT";
const LuWChar *const kMipmapCode = u"MIPMAP_CODE";

// A missing child or one of another class makes the cast null and leaves *value untouched, which
// is how the caller's defaults survive.
void ReadInteger(const LuPlugInData *data, const LuWChar *name, int *value)
{
    if (auto *variable = dynamic_cast<LuIntegerVariable *>(data->GetFirstChildNamed(name)))
        *value = variable->GetValue();
}

void Announce(LuNode *node, const LuPlugInID *sender)
{
    if (ILuApplication *app = getLuApp())
        app->Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(node), 0, sender);
}

// Adds a child and names it; a refused child is deleted.
bool AddNamed(LuNode *parent, LuNode *child, const LuWChar *name)
{
    if (!child)
        return false;
    if (!parent->AddChild(child)) {
        delete child;
        return false;
    }
    child->SetName(name);
    return true;
}

// A missing size leaves 0 in fresh settings, so it ends as 128 like a stored 0; 4096 becomes 2048
// and 512 passes unchanged.
int RegenerationSize(int stored)
{
    if (stored == 0)
        return LU_TEXTURE_GENERATOR_DEFAULT_SIZE;
    return stored > LU_TEXTURE_GENERATOR_MAX_SIZE ? LU_TEXTURE_GENERATOR_MAX_SIZE : stored;
}

} // namespace

// Code is compared character by character, so texts that differ only in "\r\n" against "\n" are
// unequal unless both went through LuUnixLineEnds first. Depth counts for a 2D texture too.
bool LuTextureGeneratorSettings::operator==(const LuTextureGeneratorSettings &other) const
{
    return code == other.code && entryPoint == other.entryPoint && format == other.format &&
           width == other.width && height == other.height && depth == other.depth &&
           mipmapCode == other.mipmapCode;
}

LuPlugInData *LuFindPlugInData(const LuNode *texture)
{
    return texture ? dynamic_cast<LuPlugInData *>(texture->GetFirstChildOfType(u"LuPlugInData"))
                   : nullptr;
}

LuPlugInData *LuFindGeneratorData(const LuNode *texture)
{
    // Only the first plug-in data child is examined: if it carries another id the result is null,
    // even when a later child would match.
    LuPlugInData *data = LuFindPlugInData(texture);
    if (!data)
        return nullptr;
    LuPlugInID id;
    data->GetPlugInID(id);
    return id == LU_PLUGIN_ID_TEXTURE_GENERATOR ? data : nullptr;
}

void LuReadGeneratorData(const LuPlugInData *data, LuTextureGeneratorSettings *settings)
{
    if (!data || !settings)
        return;
    settings->code = LuStdString(data->GetTextDataBlock());
    ReadInteger(data, kWidth, &settings->width);
    ReadInteger(data, kHeight, &settings->height);
    ReadInteger(data, kDepth, &settings->depth);
    ReadInteger(data, kFormat, &settings->format);
    if (auto *entry = dynamic_cast<LuStringVariable *>(data->GetFirstChildNamed(kEntryPoint)))
        settings->entryPoint = LuStdString(entry->GetValue());
    ReadInteger(data, kMipmapCode, &settings->mipmapCode);
}

LuTextureGeneratorSettings LuRegenerationSettings(const LuPlugInData *data)
{
    // With null data the reader returns at once and the struct's own defaults go on, giving 128
    // for each size.
    LuTextureGeneratorSettings settings;
    LuReadGeneratorData(data, &settings);
    settings.width = RegenerationSize(settings.width);
    settings.height = RegenerationSize(settings.height);
    settings.depth = RegenerationSize(settings.depth);
    if (settings.format == LU_PIXEL_FORMAT_DEFAULT)
        settings.format = LU_PIXEL_FORMAT_R8G8B8;
    return settings;
}

std::u16string LuDescribeGeneratedTexture(const std::u16string &typeName,
                                          const LuTextureGeneratorSettings &settings)
{
    std::u16string kind, size;
    if (typeName == u"Lu3DTextureVariable") {
        kind = u"volume";
        size = u"(" + LuIntToUtf16(settings.width) + u" x " + LuIntToUtf16(settings.height) +
               u" x " + LuIntToUtf16(settings.depth) + u")";
    } else if (typeName == u"LuCubemapVariable") {
        kind = u"cubemap";
        size = u"(edge size = " + LuIntToUtf16(settings.width);
    } else {
        kind = u"2D";
        size = u"(" + LuIntToUtf16(settings.width) + u" x " + LuIntToUtf16(settings.height) + u")";
    }
    LuString<LuWChar> format;
    LuPixelFormatTypeToString(&format, static_cast<LuPixelFormatType>(settings.format));
    return u"Procedurally generated " + kind + u" texture " + size + u" of format " +
           LuStdString(format) + u" using function '" + settings.entryPoint + u"'";
}

// A chain "a.b" gives "/a/b/", and a null node gives "//".
std::u16string LuBuildErrorPrefix(const LuNode *node)
{
    std::u16string chain = node ? LuStdString(node->GetNameChain()) : std::u16string();
    for (char16_t &c : chain)
        if (c == u'.')
            c = u'/';
    return u"/" + chain + u"/";
}

bool LuWriteGeneratorData(LuTextureVariable *texture, const LuTextureGeneratorSettings &settings,
                          const LuPlugInID *sender)
{
    if (!texture)
        return false;
    // The search ignores the owner, so data that another plug-in left on the texture is deleted as
    // well. LuFindGeneratorData looks at the first such child only, and would miss the new node
    // behind a foreign one.
    if (LuPlugInData *old = LuFindPlugInData(texture)) {
        texture->DeleteChild(old);
        Announce(texture, sender);
    }
    LuPlugInData *data =
        new (std::nothrow) LuPlugInData(LU_TEXTURE_GENERATOR_NAME, LU_PLUGIN_ID_TEXTURE_GENERATOR);
    if (!data)
        return false;
    // Set before the node joins the texture, so that whatever reacts to the announcement below
    // already finds it marked as generated.
    data->SetGeneratedFlag(true);
    if (!texture->AddChild(data)) {
        delete data;
        return false;
    }
    Announce(texture, sender);
    // The announcement may have run a general update over the texture: the data counts as
    // generated all the same, so that it does not regenerate what the user just made.
    data->SetGeneratedFlag(true);
    data->SetTextDataBlock(settings.code.c_str());

    // The && chain stops at the first failure, and later variables are then not even allocated. If
    // DEPTH is refused, WIDTH and HEIGHT stay in the data node, which itself stays under the
    // texture.
    bool complete =
        AddNamed(data, new (std::nothrow) LuIntegerVariable(settings.width), kWidth) &&
        AddNamed(data, new (std::nothrow) LuIntegerVariable(settings.height), kHeight) &&
        AddNamed(data, new (std::nothrow) LuIntegerVariable(settings.depth), kDepth) &&
        AddNamed(data, new (std::nothrow) LuIntegerVariable(settings.format), kFormat) &&
        AddNamed(data, new (std::nothrow) LuStringVariable(settings.entryPoint.c_str()),
                 kEntryPoint) &&
        AddNamed(data, new (std::nothrow) LuIntegerVariable(settings.mipmapCode), kMipmapCode);
    if (!complete)
        return false;
    texture->SetFileName(u"", false);
    texture->SetDescription(
        LuDescribeGeneratedTexture(LuStdString(texture->GetType()), settings).c_str());
    return true;
}

// Only a "\r" directly before "\n" is dropped; a lone one stays, so "a\r\nb\rc" becomes "a\nb\rc".
std::u16string LuUnixLineEnds(const std::u16string &text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        out += text[i];
    }
    return out;
}
