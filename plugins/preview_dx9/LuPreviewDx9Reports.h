// Texts the Direct3D viewer writes: the descriptions of device formats, the compile report of a
// shader (the form the host's output window parses to jump to a line), the key help and the
// answer to a compile request while the preview is closed.
#pragma once

#include <string>
#include <vector>

class LuEffectWorkspace;

// Description of a back-buffer, depth-stencil or multisample setting; empty for values the
// viewer does not describe.
std::u16string LuPreviewBackBufferDescription(int format);
std::u16string LuPreviewDepthStencilDescription(int format);
std::u16string LuPreviewMultisampleDescription(int type);

// The report of one compile, written in one output call; empty when nothing is to be written
// (a failure without compiler messages).
// pixel: the shader kind; fullName: the shader's full name with its API; messages: the
// compiler's text (lines ending in line feeds); failed: whether the compile failed.
std::u16string LuPreviewCompileReport(bool pixel, const std::u16string &fullName,
                                      const std::u16string &messages, bool failed);

// The eleven lines the key H writes, each its own output call.
const std::vector<std::u16string> &LuPreviewHelpLines();

// What compiling answers while no preview window exists: for a node (one shader or effect) the
// line naming the active effect when that is a Direct3D effect; for compile all (node null) the
// list of every Direct3D effect. Empty when nothing is to be said.
std::u16string LuPreviewCompileWithoutViewerText(LuEffectWorkspace *workspace, bool compileAll);
