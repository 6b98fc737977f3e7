/*
 * Gives a texture variable a volume image, allocated in the default constructor and deleted in the
 * destructor. The shared helpers do the loading, validation and description, with the volume kind
 * and texts passed in.
 */
#include "Lu3DTextureVariable.h"

#include <new>

LU_DEFINE_NODE_CHILD_RULE_LIST(Lu3DTextureVariable);

Lu3DTextureVariable::Lu3DTextureVariable()
    : image(new Lu3DTexture)
{
    LuTextureVariable::SetType(u"Lu3DTextureVariable");
    name = u"volumeMap";
}

Lu3DTextureVariable::Lu3DTextureVariable(const LuWChar *nodeName, const LuWChar *file)
    : Lu3DTextureVariable()
{
    fileName = file ? file : u"";
    // The delegated constructor has already set "volumeMap", which stays when the name is null.
    if (nodeName)
        LuNode::SetName(nodeName);
}

Lu3DTextureVariable::~Lu3DTextureVariable()
{
    delete image;
}

bool Lu3DTextureVariable::LoadTexture()
{
    return LoadFromFile(image, u"Loading 3D Texture \"%s\"...");
}

bool Lu3DTextureVariable::IsNodeValid()
{
    return IsFileValid(LU_TEXTURE_VOLUME);
}

const LuWChar *Lu3DTextureVariable::GetDescription()
{
    LuString<LuWChar> dimensions;
    // A 64 x 32 x 16 image with 7 levels gives "Dimensions: 64 x 32 x 16" and "Mip Map Levels: 7",
    // each on a line of its own.
    dimensions.Format(u"\nDimensions: %d x %d x %d\nMip Map Levels: %d", image->GetWidth(),
                      image->GetHeight(), image->GetDepth(), image->GetNumMipmaps());
    DescribeFile(image, LU_TEXTURE_VOLUME, u"Volume Texture: No associated file",
                 u"Error: Unable to load volume texture file\n", u"Volume Texture: \"", dimensions);
    return descriptionText.GetBuffer();
}

LuNode *Lu3DTextureVariable::Clone(bool copyDescription)
{
    return CloneAs<Lu3DTextureVariable>(copyDescription);
}
