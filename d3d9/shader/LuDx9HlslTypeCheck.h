// The types of what the functions of preprocessed DX9-style HLSL compute, followed as far as
// the front end needs them, with the declarations of every scope:
// - a matrix of one row or one column (float3x1, float1x4), which glslang is given as a vector
//   of its scalars, keeps its matrix swizzles and indices wherever such a value stands (a
//   variable, a parameter, a member, an array element, a constructor, a cast, a call): each is
//   rewritten to the vector's own;
// - a matrix swizzle names elements of its matrix only (_41 of a float3x3 is an error); one of
//   several elements is read through a function of the single elements (glslang reads it as
//   garbage), and a swizzle or constant index after it is folded into it (glslang crashes on
//   those);
// - overloads told apart by float, half and double are named apart and each call is sent to
//   the one its arguments' declared types pick (LuDx9HlslOverloads);
// - the faults glslang crashes on are errors at their lines: a name that is no variable in an
//   operand of ?:, a global declared twice, a matrix constructed from a matrix and more
//   values, mul of a one-component vector and a matrix, a declaration or a body cut off by the
//   end of the source, an array size left open in a declaration, a parameter of the entry
//   point without a name, a type name or an increment of a uniform global where glslang
//   crashes on it, a matrix member that is no matrix swizzle.
// The check is lenient: what it does not understand it leaves to glslang. Internal to the
// shader library.
#pragma once

#include "LuDx9HlslTokenEdits.h"
#include "LuDx9HlslTokens.h"

#include <string>
#include <vector>

struct LuDx9HlslTypeCheck
{
    std::string errors;        // in the host's format, one per line
    LuDx9HlslTokenEdits edits; // what the rewrite for glslang changes
    // Functions the code handed to glslang calls, to stand before the source: glslang reads a
    // matrix swizzle of several elements (m._11_22) as garbage, so each such read calls a
    // function that builds the vector from single elements.
    std::string functions;
};

// entryPoint names the function compiled.
LuDx9HlslTypeCheck LuDx9CheckHlslTypes(const std::vector<LuDx9HlslToken> &tokens,
                                       const std::vector<std::string> &files,
                                       const std::string &entryPoint);
