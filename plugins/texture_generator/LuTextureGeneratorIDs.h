// The texture generator's plug-in id. Workspaces store it with every generated texture (the
// PLUGIN_GUID of its generator data), so it never changes.
#pragma once

#include "ILuPlugIn.h"

const LuPlugInID LU_PLUGIN_ID_TEXTURE_GENERATOR = {
    0x5be9ce61, 0x89a1, 0x4520, {0x98, 0x0c, 0x04, 0x4a, 0x0b, 0x23, 0xf3, 0x3d}};

// The generator's display name: the menu text and the name of its generator data nodes.
constexpr const LuWChar *LU_TEXTURE_GENERATOR_NAME = u"Procedural Texture Generator";
// Its section of the workspace's plug-in settings and the two repositories in it.
constexpr const LuWChar *LU_TEXTURE_GENERATOR_SECTION = u"LuTextureGenerator";
constexpr const LuWChar *LU_TEXTURE_GENERATOR_OPEN_EDITORS = u"EditNodeRepository";
constexpr const LuWChar *LU_TEXTURE_GENERATOR_PLACEMENTS = u"NodeRepository";
