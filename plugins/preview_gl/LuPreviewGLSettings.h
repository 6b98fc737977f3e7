// Where the viewer keeps its records in the workspace's settings tree, below the local plug-in
// branch: "LuPreviewGLWindow" holding the placements of its windows (LuViewerPlacement), and the
// empty "LuPreviewGLPreview".
#pragma once

extern const char16_t kLuGLWindowSection[];
extern const char16_t kLuGLPreviewSection[];
