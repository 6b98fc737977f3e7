// The texts the shader editor's windows show: frame titles with their "*" while text is
// unsaved, tab items, and the titles of the disassembly view.
#pragma once

#include <string>

class LuShader;

// Titles longer than this are cut.
const int LU_EDITOR_MAX_TITLE = 1024;
// Tab items show at most this much of a shader's name.
const int LU_EDITOR_MAX_TAB_NAME = 255;

// "Shader Editor : " followed by the effect's name.
std::u16string LuShaderEditorTitle(const std::u16string &effectName);
// The title with a final "*" while modified, without one otherwise; an empty title stays empty.
std::u16string LuTitleWithModified(const std::u16string &title, bool modified);
// The shader's name (at most 255 characters) and "*" while its page is modified.
std::u16string LuTabItemText(const std::u16string &shaderName, bool modified);

// The disassembly view's title when it opens: the effect's name and " - Disassembler".
std::u16string LuDisassemblyOpenTitle(const std::u16string &effectName);
// The disassembly view's title after its effect was renamed: the new name and
// " - Disassmebler" (sic: the program has always shown it so).
std::u16string LuDisassemblyRenamedTitle(const std::u16string &effectName);
// The view's title once it shows a shader: "[group/]effect/pass/shader - Disassembly Code".
std::u16string LuDisassemblyShaderTitle(LuShader *shader);
