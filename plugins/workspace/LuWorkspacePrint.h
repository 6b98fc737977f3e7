// Printing shader code from the workspace tree. A hidden shader code control colours and lays
// out each shader's code; one control serves a whole print command, so the printer is asked for
// once and every shader of the command becomes its own print document, named after the
// shader's name chain.
#pragma once

#include <functional>
#include <string>

class LuNode;
class QPrinter;
class LuShader;

// The syntax files for a shader's API: assembly for a "D3D" shader that is not high-level, GLSL
// for "OpenGL", HLSL otherwise.
void LuShaderSyntaxFiles(LuShader *shader, std::u16string *keywordFile,
                         std::u16string *parsingRuleFile);

// Prints every shader below node (and node itself when it is a shader) through one hidden
// control; returns the number of documents printed. A null ask shows the print dialog.
int LuPrintShaders(LuNode *node, std::function<bool(QPrinter &)> ask = nullptr);
