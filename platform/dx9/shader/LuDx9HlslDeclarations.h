// A scanner for the global declarations of preprocessed DX9-style HLSL: global variables with
// their types, array sizes, register bindings and initialiser values, and the structures they
// use. Function bodies are skipped. It feeds the constant-table synthesis; the compiler itself
// checks the code, so the scanner is lenient and never fails on what it does not understand.
#pragma once

#include "LuDx9ShaderTypes.h"

#include <cctype>
#include <string>
#include <vector>

struct LuDx9HlslType
{
    LuDx9ParameterType type = LU_DX9_PT_VOID;
    LuDx9ParameterClassType cls = LU_DX9_PC_SCALAR;
    int rows = 1;
    int columns = 1;
    int elements = 0;       // 0: not an array; else the product of the array sizes
    bool rowMajor = false;  // packing of a matrix (column_major is the default)
    std::string structName; // for LU_DX9_PC_STRUCT
    struct Member;
    std::vector<Member> members; // resolved members of a structure
};

struct LuDx9HlslType::Member
{
    std::string name;
    LuDx9HlslType type;
};

struct LuDx9HlslGlobal
{
    std::string name;
    LuDx9HlslType type;
    bool isStatic = false; // static (and static const) globals are not constants
    char registerKind = 0; // 'c', 'i', 'b' or 's' from register(xN); 0 when unbound
    int registerIndex = -1;
    bool hasDefault = false;
    std::vector<double> defaultValues; // initialiser values, in declaration order
    int line = 0;
    std::string file; // include file the declaration is in; empty for the main source
};

// Scans text (preprocessed, comments allowed) and returns its global variables in declaration
// order. Matrices without row_major or column_major take rowMajorDefault until a
// "#pragma pack_matrix" says otherwise.
LU_DX9_SHADER_API std::vector<LuDx9HlslGlobal> LuDx9ScanHlslGlobals(const std::string &text,
                                                                    bool rowMajorDefault = false);

// Number of scalar values of one element of a type (structures summed).
LU_DX9_SHADER_API int LuDx9HlslScalarCount(const LuDx9HlslType &type);

// True for a character that may continue an identifier (letter, digit or '_'), in HLSL as in
// the GLSL made from it.
inline bool LuDx9IsIdentifierChar(char c)
{
    return isalnum(static_cast<unsigned char>(c)) || c == '_';
}
