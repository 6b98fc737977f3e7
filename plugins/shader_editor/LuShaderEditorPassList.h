// Which passes of an effect the shader editor lists: those with at least one shader, in effect
// order. While a node is being removed it no longer counts, so the list already shows the
// effect as it will be.
#pragma once

#include <vector>

class LuEffect;
class LuNode;
class LuPass;

// Fills passes for the effect. False (passes untouched) when the change cannot affect the list:
// no node at all, or an added or removed node that is neither an effect, a pass nor a shader.
bool LuListEditorPasses(LuEffect *effect, LuNode *added, LuNode *removed,
                        std::vector<LuPass *> &passes);
