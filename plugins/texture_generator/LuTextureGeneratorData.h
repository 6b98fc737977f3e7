// The settings of a generated texture and where they live: an LuPlugInData child of the
// texture variable, named after the generator and carrying its id, whose text block holds the
// shader code and whose children hold the numbers:
//
//   "WIDTH", "HEIGHT", "DEPTH", "FORMAT"  LuIntegerVariable  (edge size of a cube map in WIDTH;
//                                                              FORMAT an LuPixelFormatType)
//   "ENTRY_PT"                             LuStringVariable   the shader function's name
//   "MIPMAP_CODE"                          LuIntegerVariable  0 one level, 1 the full chain
//
// All six are written for every kind of texture. The texture itself has no file: it is made
// again from these settings whenever the workspace is loaded.
#pragma once

#include "ILuPlugIn.h"
#include "LuPixelFormat.h"

#include <string>

class LuNode;
class LuPlugInData;
class LuTextureVariable;

// The largest edge the generator makes, and what a stored size of 0 becomes.
constexpr int LU_TEXTURE_GENERATOR_MAX_SIZE = 2048;
constexpr int LU_TEXTURE_GENERATOR_DEFAULT_SIZE = 128;

struct LuTextureGeneratorSettings
{
    std::u16string code;
    std::u16string entryPoint;
    int format = LU_PIXEL_FORMAT_A8R8G8B8;
    int width = 0;
    int height = 0;
    int depth = 0;
    int mipmapCode = 0;

    bool operator==(const LuTextureGeneratorSettings &other) const;
    bool operator!=(const LuTextureGeneratorSettings &other) const { return !(*this == other); }
};

// The texture's first LuPlugInData child, whoever owns it; null when it has none.
LuPlugInData *LuFindPlugInData(const LuNode *texture);
// The same, only when it carries the texture generator's id.
LuPlugInData *LuFindGeneratorData(const LuNode *texture);

// Reads the stored values into settings: the code from the text block, each number from the
// data's first child of its name when that child is of the right class. What is missing keeps
// the value settings already held.
void LuReadGeneratorData(const LuPlugInData *data, LuTextureGeneratorSettings *settings);
// The settings a silent regeneration runs with: format 2 (A8R8G8B8) and mip-map code 0 when
// missing, a stored format 0 becomes 1 (R8G8B8); a size of 0 or missing becomes 128 and a size
// above 2048 becomes 2048, so that no stored number makes the generator reach for an absurd
// amount of memory.
LuTextureGeneratorSettings LuRegenerationSettings(const LuPlugInData *data);

// "Procedurally generated <kind> texture <size> of format <format> using function '<entry>'"
// for the texture class typeName ("Lu2DTextureVariable", "Lu3DTextureVariable",
// "LuCubemapVariable"). A cube map's size text is "(edge size = N", without its closing
// parenthesis, as stored workspaces have it.
std::u16string LuDescribeGeneratedTexture(const std::u16string &typeName,
                                          const LuTextureGeneratorSettings &settings);

// "/" + the node's name chain with every "." turned into "/" + "/": the node's part of a
// procedural texture compile message, by which the output window finds the node again.
std::u16string LuBuildErrorPrefix(const LuNode *node);

// Replaces the texture's plug-in data by new generator data holding settings, then empties the
// texture's file name and sets its description. Each change is announced with node updated
// (sender as given). A child the texture data refuses ends the writing there (the file name and
// description stay as they were); false then, and when the data node itself is refused.
bool LuWriteGeneratorData(LuTextureVariable *texture, const LuTextureGeneratorSettings &settings,
                          const LuPlugInID *sender);

// The code and entry point with every "\r\n" turned into "\n", for comparisons of code that
// went through the code control with code that did not.
std::u16string LuUnixLineEnds(const std::u16string &text);
