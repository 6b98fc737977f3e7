// The completion list of a code editor: the members of the struct, or the components of the
// vector, that the expression before the caret names ("light." lists the members of the struct
// variable light, "light.colour." the components of that member).
#pragma once

#include <string>
#include <vector>

class ILuUtilDeclParser;

// The expression before the caret: the caret's own "." and any other non-word characters in
// front of it are stepped over, then the letters, digits, "_" and "." that end there. False
// when only non-word characters precede the caret.
bool LuShaderExpressionBefore(const std::u16string &text, int caret, std::u16string &expression);

// Fills items for the caret; false when there is no list. parser must hold the parse of text
// (the caller re-parses first when the text changed). openGL chooses the GLSL kinds and the
// built-in GLSL vectors.
bool LuShaderMemberList(const std::u16string &text, int caret, ILuUtilDeclParser *parser,
                        bool openGL, std::vector<std::u16string> &items);

// Whether a type kind of the declaration parser is a vector type of the language (bool, int,
// float and half vectors of HLSL; bvec, ivec and vec of GLSL).
bool LuShaderIsVectorKind(int kind, bool openGL);
// The kind of struct types: 44 in HLSL, 43 in GLSL.
int LuShaderStructKind(bool openGL);
