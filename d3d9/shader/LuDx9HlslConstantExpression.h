// Constant expressions of HLSL literals, folded as the Direct3D 9 compiler folds them where it
// needs a number: array sizes. Internal to the shader library.
#pragma once

#include "LuDx9ShaderTypes.h"

#include <string>
#include <vector>

struct LuDx9HlslConstantValue
{
    enum KindType { LU_INT, LU_FLOAT, LU_BOOL };
    KindType kind = LU_INT;
    double number = 0; // an int or bool holds a whole number (bool 0 or 1)
    // Only integer literals and integer operations: glslang folds such an expression itself.
    bool integerOnly = true;
};

// Evaluates the expression spelt by tokens (one token per entry; an operator of two characters
// may come as two one-character tokens): number literals (decimal, octal, hexadecimal, with
// the suffixes f, h, l, lf, u), true and false, casts and constructors of scalar types,
// parentheses, the unary + - ! ~, the binary arithmetic, shift, comparison, bitwise and logical
// operators, and ?:. Ints stay ints (3 / 2 is 1), a float operand makes the operation float.
// False when the tokens are not such an expression (a name, a call, a division by zero).
LU_DX9_SHADER_API bool LuDx9EvaluateHlslConstant(const std::vector<std::string> &tokens,
                                                 LuDx9HlslConstantValue *value);

// The element count an array dimension of value gives: a float is truncated toward zero, true is
// 1 and false 0; held within the range of long long.
LU_DX9_SHADER_API long long LuDx9HlslArraySize(const LuDx9HlslConstantValue &value);
