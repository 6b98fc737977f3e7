// The values of the predefined variables: what the viewer writes into a variable node whose
// semantic it knows, computed from the frame's viewport, mouse and time, or from the pass's
// camera matrices and model. Matrices are handed to shaders transposed: a variable named X holds
// the transpose of the viewer's row-vector matrix X, one named XTranspose the matrix itself.
#pragma once

#include "LuMatrix4x4.h"

#include <functional>
#include <string>

class LuMeshModelContainer;
class LuNode;

enum LuPreviewValueKindType {
    LU_PREVIEW_VALUE_NONE = 0,
    LU_PREVIEW_VALUE_FLOAT = 1,   // an LuFloatVariable
    LU_PREVIEW_VALUE_DYNAMIC = 2, // an LuDynamicVariable of 2 or 3 elements
    LU_PREVIEW_VALUE_VECTOR = 3,  // an LuVectorVariable
    LU_PREVIEW_VALUE_MATRIX = 4   // an LuMatrixVariable
};

struct LuPreviewValue
{
    LuPreviewValueKindType kind = LU_PREVIEW_VALUE_NONE;
    int count = 0; // values used
    float v[16] = {};
};

// What the per-frame semantics read.
struct LuPreviewFrameInputs
{
    float width = 0.0f; // viewport
    float height = 0.0f;
    int mouseX = 0;
    int mouseY = 0;
    int left = 0; // button flags, 0 or 1
    int middle = 0;
    int right = 0;
    double fps = 0.0;
    double timeElapsed = 0.0;
    float t = 0.0f;                // cycle time
    float period = 0.0f;           // TIME_CYCLE
    std::function<float()> random; // 0 .. 1
};

// What the per-pass semantics read.
struct LuPreviewPassInputs
{
    LuMatrix4x4 view;
    LuMatrix4x4 projection;
    int passIndex = 0;
    float fov = 0.0f;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    LuMeshModelContainer *model = nullptr; // the pass's model, or null
    std::function<float()> random;
};

// Whether a per-frame semantic reads the time (t, T) or the frame rate; the viewer advances the
// clocks once, at the first such variable of a frame.
bool LuPreviewSemanticNeedsTime(const std::u16string &semantic);

// The value of a semantic; false for a semantic the list does not know (or, for the model
// values, when the pass has no model or the bounds are empty).
bool LuPreviewFrameValue(const std::u16string &semantic, const LuPreviewFrameInputs &in,
                         LuPreviewValue &out);
bool LuPreviewPassValue(const std::u16string &semantic, const LuPreviewPassInputs &in,
                        LuPreviewValue &out);

// Writes the value when the node is of the kind it needs (its type name compared exactly);
// values go in without undo and without broadcasts. A dynamic variable gets its elements in
// order whichever way it is laid out (one row or one column). False when nothing was written.
bool LuPreviewWriteValue(LuNode *node, const LuPreviewValue &value);

// A pseudo-random number of the run-time library's generator times 1 / 32767.
float LuPreviewRandomFraction();
