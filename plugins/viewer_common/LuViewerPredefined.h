// The values of the predefined variables that both viewers compute the same way: what a viewer
// writes into a variable node whose semantic it knows, from the frame's viewport, mouse and time,
// or from the pass's camera matrices and model. Matrices are handed to shaders transposed: a
// variable named X holds the transpose of the viewer's row-vector matrix X, one named XTranspose
// the matrix itself. The viewers differ in their random numbers, in the angle without a time
// cycle and in ViewPosition and ViewDirection, which each computes itself.
#pragma once

#include "LuMatrix4x4.h"

#include <functional>
#include <string>

class LuMeshModelContainer;
class LuNode;

enum LuViewerValueKindType {
    LU_VIEWER_VALUE_NONE = 0,
    LU_VIEWER_VALUE_FLOAT = 1,   // an LuFloatVariable
    LU_VIEWER_VALUE_DYNAMIC = 2, // an LuDynamicVariable of 2 or 3 elements
    LU_VIEWER_VALUE_VECTOR = 3,  // an LuVectorVariable
    LU_VIEWER_VALUE_MATRIX = 4   // an LuMatrixVariable
};

struct LuViewerValue
{
    LuViewerValueKindType kind = LU_VIEWER_VALUE_NONE;
    int count = 0; // values used
    float v[16] = {};
};

// What the per-frame semantics read.
struct LuViewerFrameInputs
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
    float t = 0.0f;      // cycle time
    float period = 0.0f; // TIME_CYCLE
    // Without a cycle period (0 or less) the angle of the ..._2PI semantics is the time wrapped
    // at 2 pi when this is true, and 0 when it is false.
    bool angleWrapsWithoutPeriod = false;
    // A new number from 0 to 1 at every call; the random semantics are 0 without one.
    std::function<float()> random;
};

// What the per-pass semantics read.
struct LuViewerPassInputs
{
    LuMatrix4x4 view;
    LuMatrix4x4 projection;
    int passIndex = 0;
    float fov = 0.0f;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    LuMeshModelContainer *model = nullptr; // the pass's model, or null
    // A new number from 0 to 1 at every call; the random semantics are 0 without one.
    std::function<float()> random;
};

// The kind of value a per-frame semantic gets; none for a semantic that is not per-frame.
LuViewerValueKindType LuViewerFrameValueKind(const std::u16string &semantic);
// Whether a per-frame semantic reads the time (t, T) or the frame rate; a viewer advances its
// clocks once, at the first such variable of a frame.
bool LuViewerSemanticNeedsTime(const std::u16string &semantic);

// The value of a per-frame semantic; false for a semantic that is not per-frame. Names compare
// exactly.
bool LuViewerFrameValue(const std::u16string &semantic, const LuViewerFrameInputs &in,
                        LuViewerValue &out);
// The value of a per-pass semantic: the pass index, its random numbers, the camera's field of
// view and clip planes, the matrices, the view's side and up vectors, and the model's centroid,
// bounding box and sphere. False for another semantic (ViewPosition and ViewDirection too) and,
// for the model values, when the pass has no model or its bounds are empty.
bool LuViewerPassValue(const std::u16string &semantic, const LuViewerPassInputs &in,
                       LuViewerValue &out);

// Whether the node is of the kind the value needs (its type name compared exactly).
bool LuViewerValueFits(const LuNode *node, LuViewerValueKindType kind);
// Writes the value when the node is of the kind it needs; values go in without undo and
// without broadcasts. A dynamic variable gets its elements in order whichever way it is laid
// out (one row or one column). False when nothing was written.
bool LuViewerWriteValue(LuNode *node, const LuViewerValue &value);
