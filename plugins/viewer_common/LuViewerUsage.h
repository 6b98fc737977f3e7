// Whether a change to a node can alter what a viewer shows of its effect. Both viewers ask this
// for every update the host broadcasts, so a change elsewhere in the workspace (another effect,
// a texture no pass samples) does not rebuild their resources.
#pragma once

class LuEffect;
class LuModelData;
class LuNode;
class LuPass;
class LuStreamMap;
class LuTextureObject;
class LuTextureReference;

#include <vector>

// True when the node lies inside the effect or is a child of one of its ancestors (where the
// effect finds variables and textures by name) and the effect uses it:
// - a texture variable that a texture object of a pass refers to, or a renderable texture a pass
//   draws into;
// - any other variable that names a constant of a pass's active vertex or pixel shader;
// - a stream map, one of its streams or one of their channels, where a pass draws with that map;
// - every other node in scope (passes, shaders, states, models ...).
// False for a null effect or node.
bool LuViewerNodeMatters(LuEffect *effect, LuNode *node);

// True when the node is a state, or a block of states, of the shown effect or of the default
// effect whose passes lie below it. Every frame sets the passes' states from their nodes, so a
// changed state needs nothing but the next frame. False for a null effect or node.
bool LuViewerIsShownState(LuEffect *shown, LuEffect *defaultEffect, LuNode *node);

// The texture objects of the pass: its pixel stages in order, then its vertex stages.
std::vector<LuTextureObject *> LuViewerTextureObjects(LuPass *pass);
// The texture references of those objects (an object without one is passed over), and the same
// for every pass of the effect in order; none for a null effect.
std::vector<LuTextureReference *> LuViewerTextureReferences(LuPass *pass);
std::vector<LuTextureReference *> LuViewerTextureReferences(LuEffect *effect);

// True when a pass of the effect draws into the texture or a texture reference other than except
// refers to it: a texture resource a reference leaves is still needed then.
bool LuViewerTextureStillUsed(LuEffect *effect, LuTextureReference *except, LuNode *texture);

// True when a pass of the effect draws the model through the stream map, so a model resource
// built for the pair is still needed.
bool LuViewerDrawsModel(LuEffect *effect, LuStreamMap *streamMap, LuModelData *model);
