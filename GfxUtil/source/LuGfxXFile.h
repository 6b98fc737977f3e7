// Saving the geometry of a model node as a DirectX .x file in text form. Every mesh model
// becomes a frame with its local transform and, when it has primitives, a mesh of positions,
// normals and two texture-coordinate sets (each written only when the model has a channel of
// exactly that usage, usage index and type). The first top-level frame carries the model
// node's name; the other frames are unnamed.
#pragma once

#include "LuGfxUtilAPI.h"

class LuModelData;

// False when the model has no geometry, when no frame could be made, or when the file cannot
// be written; the file is written to a temporary name first and replaces an existing file only
// when complete.
LU_GFX_API bool LuGfxSaveToXFile(const char16_t *fileName, LuModelData *model);
