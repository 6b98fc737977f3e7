// The fixed-function pipeline as GLSL: the device describes the state that shapes the program
// in a key, and the cache generates, compiles and keeps one program per distinct key.
// Layer-internal.
#pragma once

#include "LuDx9GLName.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

enum LuDx9FfTextureType : uint8_t {
    LU_DX9_FF_TEX_NONE = 0, // no texture bound: TEXTURE reads as opaque white
    LU_DX9_FF_TEX_2D = 1,
    LU_DX9_FF_TEX_CUBE = 2,
    LU_DX9_FF_TEX_3D = 3,
};

// Everything that changes the generated code. Plain bytes, zero-filled, compared and hashed
// as a whole; stages after the first disabled one stay zero.
struct LuDx9FfKey
{
    uint8_t stageCount;
    uint8_t colorOp[8];
    uint8_t colorArg[8][3]; // ARG1, ARG2, ARG0
    uint8_t alphaOp[8];
    uint8_t alphaArg[8][3];
    uint8_t texType[8];
    uint8_t texCoord[8];  // texture coordinate set (TEXCOORDINDEX low bits)
    uint8_t texCoordMask; // sets the declaration provides
    uint8_t hasColor0;
    uint8_t hasColor1;
    uint8_t pretransformed; // POSITIONT: positions already in pixels
    uint8_t lighting;
    uint8_t colorVertex;
    uint8_t diffuseSource;
    uint8_t ambientSource;
    uint8_t emissiveSource;
    uint8_t specularEnable;
    uint8_t flatShade;
    uint8_t alphaFunc; // D3DCMP_*, 0 when alpha testing is off
};

bool operator==(const LuDx9FfKey &a, const LuDx9FfKey &b);

struct LuDx9FfKeyHash
{
    size_t operator()(const LuDx9FfKey &key) const;
};

// A linked program and its uniform locations. The serials remember which values the program
// holds, so uniforms are only sent when the device's values changed.
struct LuDx9FfProgram
{
    LuDx9GLProgram program;
    int32_t locWvp = -1;
    int32_t locTFactor = -1;
    int32_t locAmbient = -1;
    int32_t locAlphaRef = -1;
    int32_t locViewport = -1;
    uint64_t wvpSerial = 0;
    uint64_t constantSerial = 0;
};

// GLSL of the two stages of a key (for tests and diagnostics).
std::string LuDx9FfVertexSource(const LuDx9FfKey &key);
std::string LuDx9FfFragmentSource(const LuDx9FfKey &key);

class LuDx9FfCache
{
public:
    ~LuDx9FfCache();
    // The program of a key, built on first use; null when GL rejects it.
    LuDx9FfProgram *Get(const LuDx9FfKey &key);
    void ReleaseGL();
    // Forgets the programs without deleting their names (their context is gone).
    void AbandonGL();
    size_t Size() const { return m_programs.size(); }

private:
    std::unordered_map<LuDx9FfKey, LuDx9FfProgram, LuDx9FfKeyHash> m_programs;
};
