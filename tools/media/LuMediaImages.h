// Procedural images for the example media: each a stack of 32-bit texels (A8R8G8B8 as one
// 0xAARRGGBB value) with its full mip chain made by box filtering.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One mip level: width x height x depth texels, rows top to bottom, slices front to back.
struct LuMediaImage
{
    int width = 0;
    int height = 0;
    int depth = 1;
    std::vector<uint32_t> texels;

    uint32_t &At(int x, int y, int z = 0)
    {
        return texels[(static_cast<size_t>(z) * height + y) * width + x];
    }
    uint32_t At(int x, int y, int z = 0) const
    {
        return texels[(static_cast<size_t>(z) * height + y) * width + x];
    }
};

// A texture: its levels from the largest down to 1 x 1 (x 1).
using LuMediaMipChain = std::vector<LuMediaImage>;

// The level halved in every dimension larger than 1, each texel the mean of the 2, 4 or 8 it
// covers (channel by channel).
LuMediaImage LuMediaDownsample(const LuMediaImage &level);
// The level followed by every smaller level down to one texel.
LuMediaMipChain LuMediaMakeMipChain(const LuMediaImage &top);

// Sandstone bricks with darker mortar, size x size texels (size a power of two).
LuMediaImage LuMediaBricks(int size);
// Ceramic tiles in two glazes with a speckle, size x size texels.
LuMediaImage LuMediaTiles(int size);
// Face f (0 +X, 1 -X, 2 +Y, 3 -Y, 4 +Z, 5 -Z, the Direct3D order) of a sky: a gradient from
// horizon to zenith over a darker ground, with a faint grid that shows the face seams.
LuMediaImage LuMediaSkyFace(int face, int size);
// A volume of wood rings around the y axis with a little turbulence, size^3 texels.
LuMediaImage LuMediaWoodVolume(int size);

// The fur effect's maps, size x size texels, tiling: a warm coat with darker patches (colour
// map), a noise of how thick the fur grows (density map, in red), and the strand lighting lookup
// indexed by (dot(T, L), dot(T, V)) mapped to 0..1, with the diffuse term in red, green and blue
// and the specular term in alpha.
LuMediaImage LuMediaFurColor(int size);
LuMediaImage LuMediaFurDensity(int size);
LuMediaImage LuMediaFurStrand(int size);

// Packs channels (0..255 each) into one A8R8G8B8 texel.
uint32_t LuMediaARGB(int a, int r, int g, int b);
