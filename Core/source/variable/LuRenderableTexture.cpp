/*
 * Describes a texture that is rendered into: its size, format code, viewport option and mip map
 * option. Loading it sends the effect viewer plugins a message with the node's address instead of
 * reading an image here. Node copying and XML storage run the 2D texture base first, then handle
 * the settings, while the handle stays with its own node.
 */
#include "LuRenderableTexture.h"

#include "ILuApplication.h"
#include "LuNodeXMLValues.h"

#include <new>

using namespace LuNodeXMLValues;

LU_DEFINE_NODE_CHILD_RULE_LIST(LuRenderableTexture);

LuRenderableTexture::LuRenderableTexture()
    : width(512)
    , height(512)
    , format(21)
    , useViewportDimensions(false)
    , widthRatio(1.0f)
    , heightRatio(1.0f)
    , generateMipMaps(true)
    , handle(0)
{
    Lu2DTextureVariable::SetType(u"LuRenderableTexture");
}

// Delegating to the default constructor first sets the values that have no parameter, namely both
// ratios to 1.0 and the handle to 0. A null name keeps the name the base gave.
LuRenderableTexture::LuRenderableTexture(const LuWChar *nodeName, int w, int h, unsigned int fmt,
                                         bool useViewport, bool generateMipMapChain)
    : LuRenderableTexture()
{
    width = w;
    height = h;
    format = fmt;
    useViewportDimensions = useViewport;
    generateMipMaps = generateMipMapChain;
    if (nodeName)
        LuNode::SetName(nodeName);
}

LuRenderableTexture::~LuRenderableTexture() = default;

bool LuRenderableTexture::LoadTexture()
{
    // The address travels as an integer, so a receiver has to cast it back to LuRenderableTexture.
    // Without an application the message is skipped, yet the node is still marked as loaded.
    if (ILuApplication *app = getLuApp())
        app->BroadcastToType(LU_PLUGIN_TYPE_EFFECT_VIEWER, LU_MSG_READ_BACK_RENDERABLE_TEXTURE,
                             reinterpret_cast<intptr_t>(this), 0, nullptr);
    loaded = true;
    return true;
}

bool LuRenderableTexture::IsNodeValid()
{
    // Asks the node base directly, so no validity rule of the texture classes in between is
    // applied.
    return LuNode::IsNodeValid();
}

const LuWChar *LuRenderableTexture::GetDescription()
{
    // Format starts the text afresh and the later steps append to it. The returned pointer refers
    // to this member's buffer, so the next call may invalidate it.
    descriptionText.Format(u"Renderable Texture\nFormat: %s\nDimensions: ",
                           LuRenderTargetFormatCodeToName(format));
    if (useViewportDimensions)
        descriptionText += u"Viewport Size";
    else
        descriptionText.AppendFormat(u"%d x %d", width, height);
    descriptionText +=
        generateMipMaps ? u"\nMip Map Generation: Auto" : u"\nMip Map Generation: None";
    return descriptionText.GetBuffer();
}

LuNode *LuRenderableTexture::Clone(bool copyDescription)
{
    return CloneAs<LuRenderableTexture>(copyDescription);
}

void LuRenderableTexture::CopyNodeData(LuNode *dest, bool copyDescription)
{
    Lu2DTextureVariable::CopyNodeData(dest, copyDescription);
    LuRenderableTexture *texture = dynamic_cast<LuRenderableTexture *>(dest);
    if (!texture || texture == this)
        return;
    // The destination's handle is deliberately left out of the copied fields and keeps its own
    // value.
    texture->width = width;
    texture->height = height;
    texture->format = format;
    texture->useViewportDimensions = useViewportDimensions;
    texture->generateMipMaps = generateMipMaps;
    texture->widthRatio = widthRatio;
    texture->heightRatio = heightRatio;
}

bool LuRenderableTexture::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path,
                                      const LuWChar *version)
{
    if (!Lu2DTextureVariable::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = Manager();
    if (!xml)
        return false;
    // The code is read into a local and stored only once width, height and format have all been
    // read.
    uint32_t code = format;
    if (!GetInt(xml, doc, path, u"WIDTH", &width) || !GetInt(xml, doc, path, u"HEIGHT", &height) ||
        !GetBits(xml, doc, path, u"FORMAT", &code))
        return false;
    format = code;
    if (!GetBool(xml, doc, path, u"USE_VIEWPORT_DIMENSIONS", &useViewportDimensions) ||
        !GetBool(xml, doc, path, u"GENERATE_MIPMAPS", &generateMipMaps))
        return false;
    // The ratios are optional: their read results are ignored, so 1.0 is set beforehand to replace
    // any value the node held earlier.
    widthRatio = 1.0f;
    heightRatio = 1.0f;
    GetFloat(xml, doc, path, u"WIDTH_RATIO", &widthRatio);
    GetFloat(xml, doc, path, u"HEIGHT_RATIO", &heightRatio);
    return true;
}

bool LuRenderableTexture::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!Lu2DTextureVariable::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = Manager();
    // The cast passes the format on as a signed number, while loading takes it back as bits
    // through GetBits. Width and height are written even when the viewport size is in use.
    return xml && AddInt(xml, doc, path, u"WIDTH", width) &&
           AddInt(xml, doc, path, u"HEIGHT", height) &&
           AddInt(xml, doc, path, u"FORMAT", static_cast<int>(format)) &&
           AddBool(xml, doc, path, u"USE_VIEWPORT_DIMENSIONS", useViewportDimensions) &&
           AddBool(xml, doc, path, u"GENERATE_MIPMAPS", generateMipMaps) &&
           AddFloat(xml, doc, path, u"WIDTH_RATIO", widthRatio) &&
           AddFloat(xml, doc, path, u"HEIGHT_RATIO", heightRatio);
}
