// Where the viewer keeps its records in the workspace's settings tree, below the local plug-in
// branch: "LuPreviewGLWindow" holding "EffectPlacementRepository" with one window placement per
// effect (named by the effect's name chain), and the empty "LuPreviewGLPreview".
#pragma once

class LuNode;
class LuRegistryBranch;

extern const char16_t kLuGLWindowSection[];
extern const char16_t kLuGLPlacementRepository[];
extern const char16_t kLuGLPreviewSection[];

// The settings branch of that name below parent; null without one (or without a parent).
LuRegistryBranch *LuGLChildBranch(LuNode *parent, const char16_t *name);
// The same, made and announced (LU_MSG_NODE_ADDED) when missing; null when it cannot be added.
LuRegistryBranch *LuGLFindOrAddBranch(LuNode *parent, const char16_t *name);
