// The repairs the host runs over every workspace it loads: stale texture-stage and pass
// numbering, variables named after the old predefined variables without their semantic, and
// states the current state tables do not know.
#pragma once

class LuNode;

// Renumbers the texture objects of every pass below the root.
void FixTextureStageIndices(LuNode *root);
// Renumbers the passes of every effect below the root.
void FixPassIndices(LuNode *root);
// Gives every variable named like an old predefined variable that variable's semantic.
void ApplyPredefinedSemantics(LuNode *root);

// Validates every state of the active workspace against the state manager's tables: known
// states are renamed to the table's name, Direct3D texture-stage sampling states are converted to
// sampler states, the rest are removed and reported in one message. With empty tables (no
// description file was read) nothing is checked, since every state would be removed; the output
// window says so. Returns the number of states removed.
int CheckInvalidStates();

// The sampler state a texture-stage state number of older files becomes; 0 for none.
unsigned int LuSamplerStateFromTextureStage(unsigned int textureStageState);
// The semantic the old predefined variable name stands for; null when the name is not one.
const char16_t *LuPredefinedSemanticForName(const char16_t *name);
