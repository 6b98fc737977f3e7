/*
 * Gives a texture variable a two-dimensional image, allocated in the default constructor and
 * deleted in the destructor. Loading, validation and description are left to shared helpers, which
 * get the image or its texture kind.
 */
#include "Lu2DTextureVariable.h"

#include <new>

LU_DEFINE_NODE_CHILD_RULE_LIST(Lu2DTextureVariable);

Lu2DTextureVariable::Lu2DTextureVariable()
    : image(new Lu2DTexture)
{
    // The qualified call bypasses this class's own SetType, which would turn the text into
    // "Lu2DTextureVariable.Lu2DTextureVariable".
    LuTextureVariable::SetType(u"Lu2DTextureVariable");
    name = u"baseMap";
}

Lu2DTextureVariable::Lu2DTextureVariable(const LuWChar *nodeName, const LuWChar *file)
    : Lu2DTextureVariable()
{
    fileName = file ? file : u"";
    // A null name keeps the "baseMap" set by the delegated constructor.
    if (nodeName)
        LuNode::SetName(nodeName);
}

Lu2DTextureVariable::~Lu2DTextureVariable()
{
    delete image;
}

void Lu2DTextureVariable::SetType(const LuWChar *typeName)
{
    LuString<LuWChar> chain(u"Lu2DTextureVariable.");
    // A null type adds nothing, which leaves the chain ending in its dot.
    chain += typeName ? typeName : u"";
    LuTextureVariable::SetType(chain.GetBuffer());
}

bool Lu2DTextureVariable::LoadTexture()
{
    return LoadFromFile(image, u"Loading 2D Texture \"%s\"...");
}

bool Lu2DTextureVariable::IsNodeValid()
{
    return IsFileValid(LU_TEXTURE_2D);
}

const LuWChar *Lu2DTextureVariable::GetDescription()
{
    LuString<LuWChar> dimensions;
    dimensions.Format(u"\nDimensions: %d x %d\nMip Map Levels: %d", image->GetWidth(),
                      image->GetHeight(), image->GetNumMipmaps());
    DescribeFile(image, LU_TEXTURE_2D, u"2D Texture: No associated file",
                 u"Error: Unable to load 2D texture file\n", u"2D Texture: \"", dimensions);
    return descriptionText.GetBuffer();
}

LuNode *Lu2DTextureVariable::Clone(bool copyDescription)
{
    return CloneAs<Lu2DTextureVariable>(copyDescription);
}
