// The GLSL declaration parser (see ILuUtilDeclParser.h for the shared interface). Kinds:
// keywords 35-42, struct 43, built-in types 44-59 (void, bool, bvec2-4, int, ivec2-4, float,
// vec2-4, mat2-4).
#pragma once

#include "ILuUtilDeclParser.h"

class LU_UTIL_API ILuUtilGLSLParser : public ILuUtilDeclParser
{
public:
    // A new parser with the GLSL vocabulary and an empty result; null when it cannot be made.
    static ILuUtilGLSLParser *CreateGLSLParser();
    // Deletes a parser made by CreateGLSLParser; always sets the pointer to null.
    static void DestroyGLSLParser(ILuUtilGLSLParser *&parser);
};
