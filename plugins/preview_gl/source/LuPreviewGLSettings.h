// Where the viewer keeps its records in the workspace's settings tree, below the local plug-in
// branch: "LuPreviewGLWindow" holding "EffectPlacementRepository" with one window placement per
// effect (named by the effect's name chain), and the empty "LuPreviewGLPreview".
#pragma once

extern const char16_t kLuGLWindowSection[];
extern const char16_t kLuGLPlacementRepository[];
extern const char16_t kLuGLPreviewSection[];
