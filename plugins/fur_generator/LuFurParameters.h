// The fur generator's 29 parameters and where an effect keeps them: an LuPlugInData child named
// "Fur Generator" carrying the generator's id, with one variable per parameter in this order:
//
//    1 strDirectoryPath      LuStringVariable   output folder of the Targa files
//    2 strFilenamePrefix     LuStringVariable   their name prefix ("FurTex")
//    3 nNumShellPasses       LuIntegerVariable  16
//    4 fFurLength            LuFloatVariable    10.0
//    5 bColorSourcing        LuBooleanVariable  false
//    6 bAnisotropic          LuBooleanVariable  false
//    7 vShellFurTexCoordScaling LuVectorVariable (2, 2, 1, 0): shell U, shell V, fin, fourth
//    8 .. 14  mFinNumHairs32i, mFinWidth32i, mFinHeight32i, mWidth32i, mHeight32i, mDepth32i,
//             mNumHairs32i                      LuIntegerVariable  25, 32, 32, 128, 128, 16, 5000
//   15 .. 28  the hair statistics (mean and standard deviation of start and end diameter,
//             length, x and y direction, curl, end curl radius)  LuFloatVariable
//   29 mUseHoleFilling32i    LuIntegerVariable  1
#pragma once

#include "LuFurTextureGenerator.h"

#include <string>

class LuNode;
class LuPlugInData;

// Bounds of the number of shell passes (the Effect page's slider).
const int LU_FUR_MIN_SHELL_PASSES = 2;
const int LU_FUR_MAX_SHELL_PASSES = 32;

struct LuFurParameters
{
    std::u16string directory;
    std::u16string prefix = u"FurTex";
    int shellPasses = 16;
    float furLength = 10.0f;
    bool colorSourcing = false;
    bool anisotropic = false;
    float scaling[4] = {2.0f, 2.0f, 1.0f, 0.0f};
    LuFurSynthesisSettings synthesis;
};

// The defaults of a new sheet; the output folder is the examples' fur media folder beside the
// program.
LuFurParameters LuDefaultFurParameters();

// The effect's first LuPlugInData child when it is the fur generator's; null otherwise.
LuPlugInData *LuFindFurData(const LuNode *effect);

// Reads the effect's fur parameters into params: each value from the data's first child of its
// name and class; what is missing keeps the value params held. Nothing without fur data.
void LuLoadFurParameters(const LuNode *effect, LuFurParameters *params);

// Replaces the effect's fur parameter node by a new one holding params. Only the fur generator's
// own node is removed (announced with node removing (2) and node removed (3)); the new node is
// announced with node added (4), all without sender. False when the effect holds another
// plug-in's data (an effect keeps one plug-in data node) or refuses the node; a child that
// cannot be added is left out and the others still follow.
bool LuStoreFurParameters(LuNode *effect, const LuFurParameters &params);
