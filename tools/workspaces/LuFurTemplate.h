// The fur generator's template workspace: "Effect Workspace" with the effect groups "D3D" and
// "OpenGL", each holding a "Fur Effect Template" that "Setup Render Passes" copies into the
// effect being furred. The committed file plugins/fur_generator/FurTemplate.luw is this tree
// saved through the XML manager, and the fur generator compiles that file in.
#pragma once

class LuEffectWorkspace;

// The committed file, below the source tree.
constexpr const char *LU_FUR_TEMPLATE_FILE = "plugins/fur_generator/FurTemplate.luw";

// A new tree owned by the caller.
LuEffectWorkspace *LuBuildFurTemplate();
