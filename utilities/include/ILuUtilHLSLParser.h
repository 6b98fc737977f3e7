// The HLSL declaration parser (see ILuUtilDeclParser.h for the shared interface). Kinds:
// keywords 35-43, struct 44, built-in types 45-128 (scalar B = 45 + 21 x base for bool, int,
// float, half; vectors B + N; matrices B + 4 + 4 (R - 1) + C). "void" is a keyword, not a type.
#pragma once

#include "ILuUtilDeclParser.h"

class LU_UTIL_API ILuUtilHLSLParser : public ILuUtilDeclParser
{
public:
    // A new parser with the HLSL vocabulary and an empty result; null when it cannot be made.
    static ILuUtilHLSLParser *CreateHLSLParser();
    // Deletes a parser made by CreateHLSLParser; always sets the pointer to null.
    static void DestroyHLSLParser(ILuUtilHLSLParser *&parser);
};
