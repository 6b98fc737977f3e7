// Answers whether a shader's code declares a name at top level: the name directly after a type
// keyword, outside every pair of parentheses and braces. Dropping a variable on a shader adds a
// declaration only when this says there is none yet.
#pragma once

#include "LuString.h"
#include "LuUtilTokenizer.h"

class LuShader;

class LuWorkspaceShaderParser
{
public:
    enum Language {
        LU_SHADER_LANGUAGE_NONE = 0,
        LU_SHADER_LANGUAGE_HLSL = 1,
        LU_SHADER_LANGUAGE_GLSL = 2
    };

    LuWorkspaceShaderParser();
    virtual ~LuWorkspaceShaderParser();

    // Resets the tokenizer and registers the comments, type keywords and brackets of the
    // language; LU_SHADER_LANGUAGE_NONE leaves it without keywords.
    void SetShaderLanguage(int language);
    // Scans the shader's code; false for no shader or no name.
    bool IsTopLevelDeclaration(LuShader *shader, const LuWChar *name);
    // The same scan over a text (what IsTopLevelDeclaration runs on the shader's code).
    bool IsTopLevelDeclaration(const LuWChar *code, int length, const LuWChar *name);

private:
    LuUtilTokenizer tokenizer;
};
