/*
 * Ties a cube map image to the file handling of LuTextureVariable. The node creates the image once
 * and owns it until destruction; loading, validity checks and descriptions are passed to the base
 * class helpers together with the cube map type, messages and sizes.
 */
#include "LuCubemapVariable.h"

#include <new>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuCubemapVariable);

LuCubemapVariable::LuCubemapVariable()
    : image(new LuCubemap)
{
    LuTextureVariable::SetType(u"LuCubemapVariable");
    name = u"cubeMap";
}

LuCubemapVariable::LuCubemapVariable(const LuWChar *nodeName, const LuWChar *file)
    : LuCubemapVariable()
{
    // The delegated constructor has already set the type, image and default name, so a null
    // nodeName keeps "cubeMap".
    fileName = file ? file : u"";
    if (nodeName)
        LuNode::SetName(nodeName);
}

LuCubemapVariable::~LuCubemapVariable()
{
    delete image;
}

bool LuCubemapVariable::LoadTexture()
{
    return LoadFromFile(image, u"Loading Cubemap \"%s\"...");
}

bool LuCubemapVariable::IsNodeValid()
{
    return IsFileValid(LU_TEXTURE_CUBEMAP);
}

const LuWChar *LuCubemapVariable::GetDescription()
{
    LuString<LuWChar> dimensions;
    dimensions.Format(u"\nEdge Size: %d\nMip Map Levels: %d", image->GetEdgeSize(),
                      image->GetNumMipmaps());
    DescribeFile(image, LU_TEXTURE_CUBEMAP, u"Cubemap: No associated file",
                 u"Error: Unable to load cubemap file\n", u"Cubemap: \"", dimensions);
    return descriptionText.GetBuffer();
}

LuNode *LuCubemapVariable::Clone(bool copyDescription)
{
    return CloneAs<LuCubemapVariable>(copyDescription);
}
