// The program as the shader editor's tests start it: build/bin/Lumora on a copy of
// Textured.luw that also holds an assembly pass ("Asm Pass" of Textured_HLSL, with an assembly
// vertex and pixel shader and a float, a matrix and a colour of its own). The Direct3D preview
// shows the effect beside the editors and compiles, assembles and reports what F5 asks for.
#pragma once

#include "LuProgramDriver.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Tree paths of the workspace's nodes.
extern const char kShaderTree[];
extern const char kHLSLEffect[];
extern const char kGLSLEffect[];

typedef std::vector<std::pair<std::string, std::string>> LuWorkspaceEdits;

// Prepares a copied program folder: the assembly pass joins Textured.luw (then each edit replaces
// its first text).
void LuPrepareShaderEditorFolder(const std::filesystem::path &folder,
                                 const LuWorkspaceEdits &edits = {});
// Opens a shader's editor from the workspace tree as a user does: the rows down to the shader
// are expanded (scrolled to when needed), then the shader is double-clicked. effect is a tree
// path, the rest names below it.
bool LuOpenShaderEditor(LuProgramDriver &program, const std::string &effect,
                        const std::string &pass, const std::string &shader);
// Waits until an MDI child with that title exists (and is the active one when active).
bool LuWaitForShaderEditor(LuProgramDriver &program, const std::string &title, bool active = true);
// The titles of the MDI children beside the previews (the editors' frames and disassembly
// views), in the area's order.
std::vector<std::string> LuShaderEditorTitles(LuProgramDriver &program);
// Clicks into the active frame's visible code control near its first line's start, then goes
// to the text's end: the focus is where a user types.
bool LuClickIntoShaderCode(LuProgramDriver &program,
                           const std::string &control = "CLuShaderHLSLCodeEditor");
// The text of a widget of the active frame.
std::string LuShaderEditorText(LuProgramDriver &program, const std::string &selector);

class LuShaderEditorProgram
{
public:
    // edits: texts of the workspace file replaced before the program starts (first match each).
    explicit LuShaderEditorProgram(const LuWorkspaceEdits &edits = {});

    // Starts the program on the workspace; false with the driver's error.
    bool Start();
    LuProgramDriver &Driver() { return program; }

    // Opens a shader's editor from the workspace tree as a user does: the rows down to the
    // shader are expanded, then the shader is double-clicked. effect is a tree path, the rest
    // names below it.
    bool OpenShader(const std::string &effect, const std::string &pass, const std::string &shader);
    // Waits until an MDI child with that title exists (and is the active one when active).
    bool WaitForEditor(const std::string &title, bool active = true);
    // The titles of the MDI children beside the previews, in the area's order.
    std::vector<std::string> EditorTitles();
    // Clicks into the active frame's visible code control (the HLSL/GLSL or assembly one) at
    // its text's end: the focus is where a user types.
    bool ClickIntoCode(const std::string &control = "CLuShaderHLSLCodeEditor");
    // The active frame's widget text.
    std::string Text(const std::string &selector);
    // The node as the workspace would save it (path from the workspace's first level down, as
    // "Textured/Textured_HLSL/Pass 0/Vertex Shader").
    std::string NodeCode(const std::string &path);

    std::string Error() const { return program.Error(); }

private:
    LuProgramDriver program;
};
