// The generator window's rules, kept apart from its widgets: how a size edit is read, what a
// window shows for a texture when it opens, which formats it offers, and its default functions.
#pragma once

#include "LuTextureGeneratorData.h"

#include <string>
#include <utility>
#include <vector>

class LuTextureVariable;

enum LuTextureSizeFieldType {
    LU_TEXTURE_SIZE_WIDTH,
    LU_TEXTURE_SIZE_HEIGHT,
    LU_TEXTURE_SIZE_DEPTH,
};

// One size edit read: the value kept, the text the edit shows afterwards, and the line for the
// output window (empty when the value was in range).
struct LuTextureSizeReading
{
    int value = 0;
    std::u16string shown;
    std::u16string message;
};

// Reads the edit's text (its first 512 characters) as a decimal number as the run-time library
// does (leading blanks, a sign, digits up to the first other character; no digits read as 0;
// beyond the int range saturates). A value of 0 or less becomes 1 and one above 2048 becomes
// 2048; the edit then shows the value kept, and the message names textureName and says what was
// wrong: a negative value, 0, no number, or nothing given.
LuTextureSizeReading LuReadTextureSize(const std::u16string &text, LuTextureSizeFieldType field,
                                       const std::u16string &textureName);

// The settings a window opens with: the texture's generator data where it has one of this
// generator (absent values keep the defaults: format the requested one, sizes 128, mip-map code
// 1); otherwise the requested format, the size and format of the texture's image when it has
// one, the default function of its kind, and sizes of 0 or less become 128.
LuTextureGeneratorSettings LuInitialWindowSettings(LuTextureVariable *texture);

// The default function and its entry point for a texture class; empty for other classes.
std::u16string LuDefaultTextureFunction(const std::u16string &typeName);
std::u16string LuDefaultTextureEntryPoint(const std::u16string &typeName);

// The formats the shared device can hold in a texture of the class, in format order: (display
// name, value). Empty without the device's Direct3D object.
std::vector<std::pair<std::u16string, int>>
LuTextureGeneratorFormats(const std::u16string &typeName);
