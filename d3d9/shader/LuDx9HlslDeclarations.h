// A scanner for the global declarations of preprocessed DX9-style HLSL: global variables with
// their types, array sizes, register bindings and initialiser values, the structures and
// typedefs they use, and the entry point's uniform parameters. Function bodies are only read for
// how they use samplers, texture objects and loop counts, and for the faults the Direct3D 9
// compiler rejects and glslang would let through. It feeds the constant-table synthesis and the
// rewrite for glslang; glslang checks the rest of the code, so the scanner is lenient and skips
// what it does not understand.
#pragma once

#include "LuDx9HlslTokenEdits.h"
#include "LuDx9ShaderTypes.h"

#include <cctype>
#include <map>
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
    std::string name; // as the constant table lists it ("$name" for an entry parameter)
    // The name the code handed to glslang gives the constant: the entry parameter's global
    // (see LuDx9EntryParameterGlobal); empty when it is the name itself.
    std::string sourceName;
    LuDx9HlslType type;
    bool isStatic = false; // static (and static const) globals are not constants
    char registerKind = 0; // 'c', 'i', 'b' or 's' from register(xN); 0 when unbound
    int registerIndex = -1;
    bool hasDefault = false;
    std::vector<double> defaultValues; // initialiser values, in declaration order
    bool loopCount = false;            // an int the shader names in a for loop's condition
    int line = 0;
    std::string file; // include file the declaration is in; empty for the main source
};

// What the scan of a whole source found: its constants, how its samplers and texture objects
// are used, and the faults the native compiler rejects although glslang lets them through.
struct LuDx9HlslScan
{
    // Global constants in declaration order, the entry point's uniform parameters among them
    // where the entry point stands.
    std::vector<LuDx9HlslGlobal> globals;
    // The sampler kind (LU_DX9_PT_SAMPLER1D to LU_DX9_PT_SAMPLERCUBE) each sampler name is
    // sampled as, from the tex1D/tex2D/tex3D/texCUBE calls and the texture objects' Sample
    // calls that name it.
    std::map<std::string, LuDx9ParameterType> samplerUses;
    // Texture objects (Texture2D t; texture3D v; ...) by name, with their texture type.
    std::map<std::string, LuDx9ParameterType> textures;
    // Static globals whose initialiser calls a function of the shader (or reads such a
    // global), in declaration order, with the initialiser's expression: the code handed to
    // glslang assigns them at the start of the entry point.
    struct DeferredStatic
    {
        std::string name;
        std::string expression;
    };
    std::vector<DeferredStatic> deferredStatics;
    // Replacements of tokens the type check asks of the rewrite for glslang (a matrix of one
    // row or column is a vector there: its matrix swizzles and indices become the vector's; the
    // overloads told apart by float, half and double take names of their own).
    LuDx9HlslTokenEdits edits;
    // Functions the code handed to glslang needs in front of the source (its preamble).
    std::string functions;
    // Messages in the host's line format ("file(line): error Xnnnn: text"), one per line.
    std::string errors;
    int entryLine = 0; // line of the entry point's definition, 0 when not found
};

// Scans text (preprocessed, comments allowed). Matrices without row_major or column_major take
// rowMajorDefault until a "#pragma pack_matrix" says otherwise. The uniform parameters of the
// function named entryPoint (marked uniform, or samplers) are listed as "$name" constants.
LU_DX9_SHADER_API LuDx9HlslScan LuDx9ScanHlsl(const std::string &text, bool rowMajorDefault,
                                              const std::string &entryPoint);

// The global variables of text in declaration order (LuDx9ScanHlsl without an entry point).
LU_DX9_SHADER_API std::vector<LuDx9HlslGlobal> LuDx9ScanHlslGlobals(const std::string &text,
                                                                    bool rowMajorDefault = false);

// The global that stands for a uniform value parameter of the entry point in the code handed to
// glslang; the function body starts with a local copy of it under the parameter's own name, so
// the parameter can be modified like any local. Sampler parameters keep their own name.
inline std::string LuDx9EntryParameterGlobal(const std::string &parameter)
{
    return "lu_uniform_" + parameter;
}

// Number of scalar values of one element of a type (structures summed).
LU_DX9_SHADER_API int LuDx9HlslScalarCount(const LuDx9HlslType &type);

// True for a character that may continue an identifier (letter, digit or '_'), in HLSL as in
// the GLSL made from it.
inline bool LuDx9IsIdentifierChar(char c)
{
    return isalnum(static_cast<unsigned char>(c)) || c == '_';
}
