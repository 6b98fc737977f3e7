// The constant table of a compiled HLSL shader, shaped like the D3DX constant table: which
// global constants the shader reads, in which register set and registers, with their classes,
// types, sizes and default values, and setters that turn typed values into register writes.
//
// Registers follow Direct3D 9's rules (see LuDx9ConstantTable::Build). Values written through
// the setters go to an ILuDx9ConstantSink, normally the device's constant register files, so a
// value set through the table and the same registers written directly are indistinguishable.
#pragma once

#include "LuDx9HlslDeclarations.h"
#include "LuDx9ShaderTypes.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Opaque handle of a constant, a structure member or an array element; null means none.
typedef const struct LuDx9ConstantNode *LuDx9ConstantHandle;

// Shaped like D3DXCONSTANT_DESC. Name and DefaultValue point into the table.
struct LuDx9ConstantDesc
{
    const char *Name = nullptr;
    LuDx9RegisterSetType RegisterSet = LU_DX9_RS_FLOAT4;
    unsigned RegisterIndex = 0;
    unsigned RegisterCount = 0;
    LuDx9ParameterClassType Class = LU_DX9_PC_SCALAR;
    LuDx9ParameterType Type = LU_DX9_PT_VOID;
    unsigned Rows = 0;
    unsigned Columns = 0;
    unsigned Elements = 0;
    unsigned StructMembers = 0;
    unsigned Bytes = 0;
    const void *DefaultValue = nullptr; // Bytes of data in declaration order, or null
};

// Shaped like D3DXCONSTANTTABLE_DESC.
struct LuDx9ConstantTableDesc
{
    const char *Creator = nullptr;
    unsigned Version = 0; // shader version token
    unsigned Constants = 0;
};

struct LuDx9ConstantNode
{
    std::string name;
    LuDx9RegisterSetType set = LU_DX9_RS_FLOAT4;
    unsigned reg = 0;
    unsigned regCount = 0;
    unsigned regsPerElement = 0;
    LuDx9ParameterClassType cls = LU_DX9_PC_SCALAR;
    LuDx9ParameterType type = LU_DX9_PT_VOID;
    unsigned rows = 1;
    unsigned columns = 1;
    unsigned elements = 1; // as D3DX reports it: 1 for a non-array
    bool isArray = false;
    unsigned bytes = 0;
    int parent = -1;               // index of the parent node, -1 for a top-level constant
    int top = -1;                  // index of the top-level constant this node belongs to
    unsigned scalarOffset = 0;     // first scalar of this node within its top-level constant
    int index = 0;                 // own index in the table
    std::vector<int> members;      // structure members (of a non-array structure or one element)
    std::vector<int> items;        // array elements
    std::vector<uint8_t> defaults; // top-level nodes only: 4 bytes per scalar
};

class LU_DX9_SHADER_API LuDx9ConstantTable
{
public:
    // Register limits of a target, used to reject shaders that need too many registers.
    struct Limits
    {
        unsigned floatRegisters = LU_DX9_FLOAT_REGISTERS;
        unsigned intRegisters = LU_DX9_INT_REGISTERS;
        unsigned boolRegisters = LU_DX9_BOOL_REGISTERS;
        unsigned samplers = LU_DX9_SAMPLER_REGISTERS;
    };

    // Builds the table of the globals that are constants (not static, not textures or strings)
    // and, when used is not null, are named in it. Rules:
    // - register set: samplers in the sampler set; register(bN)/(iN)/(cN)/(sN) chooses the set;
    //   otherwise bool scalars and arrays of them in the bool set, int scalars and vectors that
    //   count a loop in the int4 set, everything else (floats, other ints, matrices,
    //   structures) in the float4 set;
    // - registers per element: one for a scalar, vector or sampler; columns for a column_major
    //   matrix (the default), rows for a row_major one; structures sum their members; arrays
    //   multiply by the element count;
    // - allocation: register() bindings first, then the others in declaration order at the
    //   lowest free registers of their set;
    // - the table lists the constants sorted by name (so the entry point's "$" parameters
    //   come first).
    // A global is used when used names its sourceName (or its name when that is empty).
    // On failure returns null and describes the fault in error (prefixed "(line): ").
    static std::unique_ptr<LuDx9ConstantTable> Build(const std::vector<LuDx9HlslGlobal> &globals,
                                                     const std::set<std::string> *used,
                                                     unsigned versionToken, const Limits &limits,
                                                     std::string *error);

    bool GetDesc(LuDx9ConstantTableDesc *desc) const;
    LuDx9ConstantHandle GetConstant(LuDx9ConstantHandle parent, unsigned index) const;
    // name: "a", or a path such as "light.color", "bones[3]" or "lights[1].pos".
    LuDx9ConstantHandle GetConstantByName(LuDx9ConstantHandle parent, const char *name) const;
    LuDx9ConstantHandle GetConstantElement(LuDx9ConstantHandle handle, unsigned index) const;
    // count: in: room in descs; out: descriptions written (1 for a valid handle).
    bool GetConstantDesc(LuDx9ConstantHandle handle, LuDx9ConstantDesc *descs,
                         unsigned *count) const;
    // Sampler register of a sampler constant; -1 when the handle is not a sampler.
    int GetSamplerIndex(LuDx9ConstantHandle handle) const;

    bool SetDefaults(ILuDx9ConstantSink *sink) const;
    bool SetValue(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h, const void *data,
                  unsigned bytes) const;
    bool SetBool(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h, int value) const;
    bool SetBoolArray(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h, const int *values,
                      unsigned count) const;
    bool SetInt(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h, int value) const;
    bool SetIntArray(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h, const int *values,
                     unsigned count) const;
    bool SetFloat(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h, float value) const;
    bool SetFloatArray(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h, const float *values,
                       unsigned count) const;
    // A vector (x, y, z, w); a constant of n columns takes the first n.
    bool SetVector(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h, const float *vector4) const;
    bool SetVectorArray(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h, const float *vectors4,
                        unsigned count) const;
    // A 4x4 matrix, row-major as D3DXMATRIX (element (i, j) at 4i + j); a constant of r rows and
    // c columns takes the top-left r x c part.
    bool SetMatrix(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h, const float *matrix16) const;
    bool SetMatrixArray(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h, const float *matrices16,
                        unsigned count) const;
    bool SetMatrixTranspose(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h,
                            const float *matrix16) const;

    // Flat view for the compiler and the device (upload mapping).
    const std::vector<LuDx9ConstantNode> &Nodes() const { return m_nodes; }
    const std::vector<int> &TopLevel() const { return m_top; }

    std::vector<uint8_t> Serialize() const;
    // Bounds-checked; null for malformed data.
    static std::unique_ptr<LuDx9ConstantTable> Deserialize(const uint8_t *data, size_t size);

private:
    enum SourceKind { SRC_FLOAT, SRC_INT, SRC_BOOL, SRC_NATIVE };
    const LuDx9ConstantNode *Node(LuDx9ConstantHandle h) const;
    bool Write(ILuDx9ConstantSink *sink, const LuDx9ConstantNode &node, const void *src,
               SourceKind kind, unsigned count) const;
    int AddNode(const std::string &name, const LuDx9HlslType &type, LuDx9RegisterSetType set,
                unsigned reg, int parent, int top, unsigned scalarOffset, bool isElement);

    std::vector<LuDx9ConstantNode> m_nodes;
    std::vector<int> m_top;
    unsigned m_version = 0;
};

// Registers an element of a type takes (see Build).
LU_DX9_SHADER_API unsigned LuDx9RegistersPerElement(const LuDx9HlslType &type);

// Where one scalar of a scalar, vector or matrix constant lives in its register set.
struct LuDx9RegisterComponent
{
    unsigned reg = 0;
    unsigned component = 0; // 0 x, 1 y, 2 z, 3 w
};

// The register and component of element (row, column) of a scalar, vector or matrix node (one
// array element, or the node itself when it is no array). A column_major matrix takes one
// register per column, a row_major one one per row, a vector or scalar one register filled from
// x; a bool register holds a single value, so its component is always 0. Both the setters of the
// table and the uniform copies of compiled code place values by this rule.
LU_DX9_SHADER_API LuDx9RegisterComponent LuDx9ScalarRegister(const LuDx9ConstantNode &node,
                                                             unsigned row, unsigned column);
