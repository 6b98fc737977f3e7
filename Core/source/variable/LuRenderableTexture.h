// A 2D texture variable whose image a viewer renders instead of loading: no file, but a size
// (fixed, or the viewport's scaled by ratios), a Direct3D 9 surface format code and a mip-map
// generation flag. Loading asks the effect viewers to read the rendered image back into the
// node's image container.
#pragma once

#include "Lu2DTextureVariable.h"

#include <cstdint>

class LU_CORE_API LuRenderableTexture : public Lu2DTextureVariable
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuRenderableTexture)

public:
    // 512 x 512, format 21 (A8R8G8B8), fixed size, ratios 1.0, mip maps generated.
    LuRenderableTexture();
    // Sets the name without checks; the ratios stay 1.0.
    LuRenderableTexture(const LuWChar *nodeName, int w, int h, unsigned int fmt, bool useViewport,
                        bool generateMipMaps);
    ~LuRenderableTexture() override;

    // Sends the read-back request to the effect viewers and marks the node loaded.
    bool LoadTexture() override;

    // WIDTH, HEIGHT, FORMAT, USE_VIEWPORT_DIMENSIONS, GENERATE_MIPMAPS required; WIDTH_RATIO
    // and HEIGHT_RATIO optional (1.0).
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // No file is needed: the node base's rules only.
    bool IsNodeValid() override;

    // Plain fields: no notification, no validation (the viewers decide what they can make).
    int GetWidth() const { return width; }
    void SetWidth(int value) { width = value; }
    int GetHeight() const { return height; }
    void SetHeight(int value) { height = value; }
    float GetWidthRatio() const { return widthRatio; }
    void SetWidthRatio(float value) { widthRatio = value; }
    float GetHeightRatio() const { return heightRatio; }
    void SetHeightRatio(float value) { heightRatio = value; }
    unsigned int GetFormat() const { return format; }
    void SetFormat(unsigned int value) { format = value; }
    bool UseViewportDimensions() const { return useViewportDimensions; }
    void SetUseViewportDimensions(bool flag) { useViewportDimensions = flag; }
    bool GenerateMipMaps() const { return generateMipMaps; }
    void SetGenerateMipMaps(bool flag) { generateMipMaps = flag; }
    // A viewer's own texture handle; the core only stores it.
    intptr_t GetHandle() const { return handle; }
    void SetHandle(intptr_t value) { handle = value; }

protected:
    // The texture variable's data, the size, format, flags and ratios (not the handle).
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    int width;
    int height;
    uint32_t format;
    bool useViewportDimensions;
    float widthRatio;
    float heightRatio;
    bool generateMipMaps;
    intptr_t handle;
};
