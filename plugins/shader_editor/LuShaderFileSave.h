// Saving shader text to a file from the editors' context menus: the save dialog with the kind's
// filter, the kind's extension added to a name without one, the text written as UTF-8 (every
// byte of it) through a temporary file beside the chosen one, and the two error messages
// captioned "Error saving file".
#pragma once

#include <functional>
#include <string>

struct LuShaderSaveKind
{
    const char16_t *filter;    // dialog filter
    const char16_t *extension; // added to a chosen name without an extension
};

// HLSL (Direct3D high-level), GLSL (OpenGL high-level), and assembly by its stage.
LuShaderSaveKind LuShaderSaveKindOf(bool highLevel, bool openGL, bool pixelShader);
// The path with ".extension" appended when its file name has no extension.
std::u16string LuWithDefaultExtension(const std::u16string &path, const char16_t *extension);

enum LuShaderSaveResult { LU_SAVE_DONE, LU_SAVE_CANCELLED, LU_SAVE_NO_CODE, LU_SAVE_FAILED };

// Writes text to path (absolute) as UTF-8; LU_SAVE_NO_CODE for empty text.
LuShaderSaveResult LuWriteShaderText(const std::u16string &path, const std::u16string &text);
// The whole save: the dialog, then text() (taken only after the dialog, so the saved text is
// the one at that moment), the write, and a message box for either failure.
LuShaderSaveResult LuSaveShaderTextAs(const LuShaderSaveKind &kind,
                                      const std::function<std::u16string()> &text);
