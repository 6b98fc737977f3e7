// The declaration line that a high-level shader writes in front of its code when a variable or a
// texture object is bound to it and the code does not declare it yet.
#pragma once

#include "LuCoreAPI.h"
#include "LuString.h"

class LuNode;

enum LuShaderLanguageType { LU_SHADER_LANGUAGE_HLSL = 0, LU_SHADER_LANGUAGE_GLSL = 1 };

// What one declaration is made of.
struct LuParameterDeclarationInput
{
    const LuWChar *nodeType = u"";    // class name of the node ("LuFloatVariable" ...)
    const LuWChar *name = u"";        // the node's name
    int tableElementType = 0;         // tables only: 0 float, 1 integer, 2 boolean
    int rows = 1;                     // tables only
    int columns = 1;                  // tables only
    const LuWChar *textureType = u""; // texture objects only: class name of the texture
    int registerIndex = -1;           // negative: no register suffix
};

// Formats the declaration line, line feed included. A kind without a keyword in the language
// still gives a line, without the keyword.
LU_CORE_API void LuFormatParameterDeclaration(const LuParameterDeclarationInput &input,
                                              LuShaderLanguageType language,
                                              LuString<LuWChar> *declaration);

// The declaration of node (a variable, or a texture object for a sampler) with its register.
// False, with declaration untouched, when nothing is to be written: no node, a node typed as a
// table that is not one, or a texture object that refers to no texture.
LU_CORE_API bool LuBuildParameterDeclaration(LuNode *node, int registerIndex,
                                             LuShaderLanguageType language,
                                             LuString<LuWChar> *declaration);
