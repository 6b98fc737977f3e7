/*
 * Turns semantic names into values and writes those values into variable nodes. A name is looked
 * up in one of two constant tables, per-frame or per-pass, which reduce it to an id; a switch over
 * the ids then computes the value from the inputs the caller filled in and packs it into an
 * LuViewerValue with its kind and element count. LuViewerWriteValue later matches that kind
 * against the node's type before it casts and stores. Nothing but the two tables outlives a call,
 * so clocks, camera and random source are the caller's to supply and advance.
 */
#include "LuViewerPredefined.h"

#include "LuBoundBox.h"
#include "LuDynamicVariable.h"
#include "LuFloatVariable.h"
#include "LuMatrixVariable.h"
#include "LuMeshModelContainer.h"
#include "LuVectorVariable.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Two pi rounded to float; it scales the fraction of a cycle to an angle and is also the wrap
// length when there is no period.
const float kTwoPi = 6.2831855f;

// The order matters: LuViewerSemanticNeedsTime compares ids with >=, so ids that depend on the
// clocks belong at FPS or after it and all others before it.
enum FrameSemanticType {
    VIEWPORT_WIDTH,
    VIEWPORT_HEIGHT,
    VIEWPORT_WIDTH_INVERSE,
    VIEWPORT_HEIGHT_INVERSE,
    VIEWPORT_DIMENSIONS,
    VIEWPORT_DIMENSIONS_INVERSE,
    MOUSE_X,
    MOUSE_Y,
    MOUSE_X_NDC,
    MOUSE_Y_NDC,
    MOUSE_XY,
    MOUSE_XY_NDC,
    MOUSE_PACKED,
    LEFT_BUTTON,
    MIDDLE_BUTTON,
    RIGHT_BUTTON,
    BUTTONS_PACKED,
    // One id serves the four per-effect random names; their values differ because every evaluation
    // draws a new number.
    RANDOM,
    FPS,
    TIME_ELAPSED,
    TIME_CYCLE_PERIOD,
    // The time values: which time (t, t over the period, the angle) and which function of it.
    TIME_X,
    // The time divided by the cycle period, so a time wrapped into a period of 1 or more runs from
    // 0 up to 1.
    TIME_1,
    TIME_2PI
};

// Read for the three TIME_X, TIME_1 and TIME_2PI ids alone; the other table rows carry VALUE as a
// filler. PACKED yields four numbers, so its rows must have the vector kind.
enum TimeFunctionType { VALUE, COS, SIN, TAN, PACKED };

// One table row: what to compute, which kind of variable receives it, and the function applied to
// a time.
struct FrameSemantic
{
    FrameSemanticType id;
    // Must agree with the kind LuViewerFrameValue produces for the id, since
    // LuViewerFrameValueKind answers from this field without computing the value.
    LuViewerValueKindType kind;
    TimeFunctionType function;
};

// Returns the row for a per-frame name, or null. The pointer leads into the static table, so it
// stays valid after the call and must not be freed.
const FrameSemantic *FindFrameSemantic(const std::u16string &semantic)
{
    // Short names that keep the rows below to one line each: a single float, a dynamic variable of
    // two elements, or a vector of four.
    const LuViewerValueKindType F = LU_VIEWER_VALUE_FLOAT, D = LU_VIEWER_VALUE_DYNAMIC,
                                V = LU_VIEWER_VALUE_VECTOR;
    // Built once, at the first call, and constant afterwards. A new name needs a row here and, if
    // its id is new, a case in LuViewerFrameValue.
    static const std::unordered_map<std::u16string, FrameSemantic> table = {
        {u"ViewportWidth", {VIEWPORT_WIDTH, F, VALUE}},
        {u"ViewportHeight", {VIEWPORT_HEIGHT, F, VALUE}},
        {u"ViewportWidthInverse", {VIEWPORT_WIDTH_INVERSE, F, VALUE}},
        {u"ViewportHeightInverse", {VIEWPORT_HEIGHT_INVERSE, F, VALUE}},
        {u"ViewportDimensions", {VIEWPORT_DIMENSIONS, D, VALUE}},
        {u"ViewportDimensionsInverse", {VIEWPORT_DIMENSIONS_INVERSE, D, VALUE}},
        {u"MouseCoordinateX", {MOUSE_X, F, VALUE}},
        {u"MouseCoordinateY", {MOUSE_Y, F, VALUE}},
        {u"MouseCoordinateXNDC", {MOUSE_X_NDC, F, VALUE}},
        {u"MouseCoordinateYNDC", {MOUSE_Y_NDC, F, VALUE}},
        {u"MouseCoordinateXY", {MOUSE_XY, D, VALUE}},
        {u"MouseCoordinateXYNDC", {MOUSE_XY_NDC, D, VALUE}},
        {u"MouseCoordsPacked", {MOUSE_PACKED, V, VALUE}},
        {u"LeftMouseButton", {LEFT_BUTTON, F, VALUE}},
        {u"MiddleMouseButton", {MIDDLE_BUTTON, F, VALUE}},
        {u"RightMouseButton", {RIGHT_BUTTON, F, VALUE}},
        {u"MouseButtonsPacked", {BUTTONS_PACKED, V, VALUE}},
        {u"RandomFraction1PerEffect", {RANDOM, F, VALUE}},
        {u"RandomFraction2PerEffect", {RANDOM, F, VALUE}},
        {u"RandomFraction3PerEffect", {RANDOM, F, VALUE}},
        {u"RandomFraction4PerEffect", {RANDOM, F, VALUE}},
        {u"FPS", {FPS, F, VALUE}},
        {u"TimeElapsed", {TIME_ELAPSED, F, VALUE}},
        {u"TimeCyclePeriod", {TIME_CYCLE_PERIOD, F, VALUE}},
        {u"Time0_X", {TIME_X, F, VALUE}},
        {u"CosTime0_X", {TIME_X, F, COS}},
        {u"SinTime0_X", {TIME_X, F, SIN}},
        {u"TanTime0_X", {TIME_X, F, TAN}},
        {u"Time0_X_Packed", {TIME_X, V, PACKED}},
        {u"Time0_1", {TIME_1, F, VALUE}},
        {u"CosTime0_1", {TIME_1, F, COS}},
        {u"SinTime0_1", {TIME_1, F, SIN}},
        {u"TanTime0_1", {TIME_1, F, TAN}},
        {u"Time0_1_Packed", {TIME_1, V, PACKED}},
        {u"Time0_2PI", {TIME_2PI, F, VALUE}},
        {u"CosTime0_2PI", {TIME_2PI, F, COS}},
        {u"SinTime0_2PI", {TIME_2PI, F, SIN}},
        {u"TanTime0_2PI", {TIME_2PI, F, TAN}},
        {u"Time0_2PI_Packed", {TIME_2PI, V, PACKED}},
    };
    auto found = table.find(semantic);
    return found == table.end() ? nullptr : &found->second;
}

// Several names may share one id, because the world matrix is taken as the identity: WorldView is
// then the same matrix as View. The MODEL_ ids have no case in LuViewerPassValue and reach
// ModelValue through its default branch.
enum PassSemanticType {
    PASS_INDEX,
    PASS_RANDOM,
    FOV,
    NEAR_PLANE,
    FAR_PLANE,
    // The matrices: the identity of the world matrices, V and P and their products, each as
    // handed over (transposed) or as the viewer has it, and their inverses.
    WORLD,
    // The suffix _T marks a transposed result, the form handed over under the plain name; VIEW
    // without it answers to ViewTranspose.
    VIEW_T,
    VIEW,
    VIEW_INVERSE_T,
    VIEW_INVERSE,
    PROJECTION_T,
    PROJECTION,
    // OF_T means the matrix is transposed first and then inverted; a further _T transposes that
    // result once more.
    PROJECTION_INVERSE_OF_T,
    PROJECTION_INVERSE_OF_T_T,
    VIEW_PROJECTION_T,
    VIEW_PROJECTION,
    VIEW_PROJECTION_INVERSE_OF_T,
    VIEW_PROJECTION_INVERSE_OF_T_T,
    VIEW_SIDE,
    VIEW_UP,
    MODEL_CENTROID,
    MODEL_TOP_LEFT,
    MODEL_BOTTOM_RIGHT,
    MODEL_BOX_CENTER,
    MODEL_SPHERE_CENTER,
    MODEL_SPHERE_RADIUS
};

// The per-pass counterpart of FindFrameSemantic, with an id as the whole row; null for a name that
// is not per-pass.
const PassSemanticType *FindPassSemantic(const std::u16string &semantic)
{
    // The plain matrix names map to the _T ids and the Transpose names to the ids without it,
    // which looks reversed but follows the transposed hand-over to shaders.
    static const std::unordered_map<std::u16string, PassSemanticType> table = {
        {u"PassIndex", PASS_INDEX},
        {u"RandomFraction1PerPass", PASS_RANDOM},
        {u"RandomFraction2PerPass", PASS_RANDOM},
        {u"RandomFraction3PerPass", PASS_RANDOM},
        {u"RandomFraction4PerPass", PASS_RANDOM},
        {u"FOV", FOV},
        {u"NearClipPlane", NEAR_PLANE},
        {u"FarClipPlane", FAR_PLANE},
        {u"World", WORLD},
        {u"WorldInverse", WORLD},
        {u"WorldTranspose", WORLD},
        {u"WorldInverseTranspose", WORLD},
        {u"View", VIEW_T},
        {u"WorldView", VIEW_T},
        {u"ViewTranspose", VIEW},
        {u"WorldViewTranspose", VIEW},
        {u"ViewInverse", VIEW_INVERSE_T},
        {u"WorldViewInverse", VIEW_INVERSE_T},
        {u"ViewInverseTranspose", VIEW_INVERSE},
        {u"WorldViewInverseTranspose", VIEW_INVERSE},
        {u"Projection", PROJECTION_T},
        {u"ProjectionTranspose", PROJECTION},
        {u"ProjectionInverse", PROJECTION_INVERSE_OF_T},
        {u"ProjectionInverseTranspose", PROJECTION_INVERSE_OF_T_T},
        {u"ViewProjection", VIEW_PROJECTION_T},
        {u"WorldViewProjection", VIEW_PROJECTION_T},
        {u"ViewProjectionTranspose", VIEW_PROJECTION},
        {u"WorldViewProjectionTranspose", VIEW_PROJECTION},
        {u"ViewProjectionInverse", VIEW_PROJECTION_INVERSE_OF_T},
        {u"WorldViewProjectionInverse", VIEW_PROJECTION_INVERSE_OF_T},
        {u"ViewProjectionInverseTranspose", VIEW_PROJECTION_INVERSE_OF_T_T},
        {u"WorldViewProjectionInverseTranspose", VIEW_PROJECTION_INVERSE_OF_T_T},
        {u"ViewSideVector", VIEW_SIDE},
        {u"ViewUpVector", VIEW_UP},
        {u"ModelCentroid", MODEL_CENTROID},
        {u"ModelBoundingBoxTopLeftCorner", MODEL_TOP_LEFT},
        {u"ModelBoundingBoxBottomRightCorner", MODEL_BOTTOM_RIGHT},
        {u"ModelBoundingBoxCenter", MODEL_BOX_CENTER},
        {u"ModelBoundingSphereCenter", MODEL_SPHERE_CENTER},
        {u"ModelBoundingSphereRadius", MODEL_SPHERE_RADIUS},
    };
    auto found = table.find(semantic);
    return found == table.end() ? nullptr : &found->second;
}

// Sets only the first element and leaves the rest of v as it was, so a reader of a reused
// LuViewerValue must go by count.
void Float(LuViewerValue &out, float value)
{
    out.kind = LU_VIEWER_VALUE_FLOAT;
    out.count = 1;
    out.v[0] = value;
}

// The list's length becomes the count: {w, h} gives 2 and a point gives 3. There is no bound
// check, so a list must not exceed the 16 elements of v.
void Dynamic(LuViewerValue &out, std::initializer_list<float> values)
{
    out.kind = LU_VIEWER_VALUE_DYNAMIC;
    out.count = 0;
    for (float value : values)
        out.v[out.count++] = value;
}

void Vector(LuViewerValue &out, float x, float y, float z, float w)
{
    out.kind = LU_VIEWER_VALUE_VECTOR;
    out.count = 4;
    out.v[0] = x;
    out.v[1] = y;
    out.v[2] = z;
    out.v[3] = w;
}

// Copies the 16 elements in the matrix's own storage order; any transposing has to be done by the
// caller beforehand.
void Matrix(LuViewerValue &out, const LuMatrix4x4 &m)
{
    out.kind = LU_VIEWER_VALUE_MATRIX;
    out.count = 16;
    std::copy(m.GetElements(), m.GetElements() + 16, out.v);
}

// Takes the matrix by value because Transpose works in place; the caller's view and projection
// stay unchanged for the next semantic.
LuMatrix4x4 Transposed(LuMatrix4x4 m)
{
    m.Transpose();
    return m;
}

LuMatrix4x4 Inverted(LuMatrix4x4 m)
{
    m.Inverse();
    return m;
}

// Calling an empty std::function would throw, so a missing generator gives 0 instead.
float Random(const std::function<float()> &random)
{
    return random ? random() : 0.0f;
}

// The value of a time semantic: the time itself or its cosine, sine, tangent, or all four.
void Time(LuViewerValue &out, float value, TimeFunctionType function)
{
    switch (function) {
    case VALUE:
        Float(out, value);
        break;
    case COS:
        Float(out, std::cos(value));
        break;
    case SIN:
        Float(out, std::sin(value));
        break;
    case TAN:
        Float(out, std::tan(value));
        break;
    case PACKED:
        // The element order is time, cosine, sine, tangent; a time of 0 gives (0, 1, 0, 0).
        Vector(out, value, std::cos(value), std::sin(value), std::tan(value));
        break;
    }
}

// The model values; false without a model, or for the bounds when they are empty.
bool ModelValue(PassSemanticType id, LuMeshModelContainer *model, LuViewerValue &out)
{
    // Checked before anything else, since every value below is read from the model. No failing
    // path writes to out.
    if (!model)
        return false;
    // Answered ahead of the bounds test, so a model with an empty bounding box still has a
    // centroid value.
    if (id == MODEL_CENTROID) {
        LuVector3D c = model->GetCentroid();
        Dynamic(out, {c.x, c.y, c.z});
        return true;
    }
    const LuBoundBox &box = model->GetBoundBox();
    // An empty box has no meaningful corners, and the sphere values are withheld along with the
    // box values.
    if (box.IsEmpty())
        return false;
    const LuVector3D &mn = box.GetMin();
    const LuVector3D &mx = box.GetMax();
    switch (id) {
    // Top left takes the smallest x with the largest y and z, and bottom right the opposite ends:
    // a box from (-1, -2, -3) to (1, 2, 3) gives (-1, 2, 3) and (1, -2, -3).
    case MODEL_TOP_LEFT:
        Dynamic(out, {mn.x, mx.y, mx.z});
        return true;
    case MODEL_BOTTOM_RIGHT:
        Dynamic(out, {mx.x, mn.y, mn.z});
        return true;
    case MODEL_BOX_CENTER: {
        LuVector3D c = box.GetCenter();
        Dynamic(out, {c.x, c.y, c.z});
        return true;
    }
    case MODEL_SPHERE_CENTER:
    case MODEL_SPHERE_RADIUS: {
        LuVector3D centre;
        float radius = 0.0f;
        // Fills centre and radius together, which is why both sphere ids share this branch and
        // pick their part afterwards.
        model->GetBoundSphere(centre, radius);
        if (id == MODEL_SPHERE_RADIUS)
            Float(out, radius);
        else
            Dynamic(out, {centre.x, centre.y, centre.z});
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// Answers from the table alone, so asking for the kind needs no inputs and draws no random number.
LuViewerValueKindType LuViewerFrameValueKind(const std::u16string &semantic)
{
    const FrameSemantic *found = FindFrameSemantic(semantic);
    return found ? found->kind : LU_VIEWER_VALUE_NONE;
}

bool LuViewerSemanticNeedsTime(const std::u16string &semantic)
{
    const FrameSemantic *found = FindFrameSemantic(semantic);
    // Works by position in FrameSemanticType: FPS and everything declared after it count as time.
    // An unknown name gives false.
    return found && found->id >= FPS;
}

// Computes one value afresh at each call. An unknown name returns before out is touched, so out
// then still holds whatever the caller had in it.
bool LuViewerFrameValue(const std::u16string &semantic, const LuViewerFrameInputs &in,
                        LuViewerValue &out)
{
    const FrameSemantic *found = FindFrameSemantic(semantic);
    if (!found)
        return false;
    const float w = in.width, h = in.height;
    const float x = float(in.mouseX), y = float(in.mouseY);
    switch (found->id) {
    case VIEWPORT_WIDTH:
        Float(out, w);
        break;
    case VIEWPORT_HEIGHT:
        Float(out, h);
        break;
    case VIEWPORT_WIDTH_INVERSE:
        // The lower limit of 1 avoids a division by zero for a collapsed viewport: a width of 800
        // gives 0.00125, a width of 0 gives 1.
        Float(out, 1.0f / std::max(w, 1.0f));
        break;
    case VIEWPORT_HEIGHT_INVERSE:
        Float(out, 1.0f / std::max(h, 1.0f));
        break;
    case VIEWPORT_DIMENSIONS:
        Dynamic(out, {w, h});
        break;
    case VIEWPORT_DIMENSIONS_INVERSE:
        Dynamic(out, {1.0f / std::max(w, 1.0f), 1.0f / std::max(h, 1.0f)});
        break;
    case MOUSE_X:
        Float(out, x);
        break;
    case MOUSE_Y:
        Float(out, y);
        break;
    case MOUSE_X_NDC:
        Float(out, x / w);
        break;
    case MOUSE_Y_NDC:
        Float(out, y / h);
        break;
    case MOUSE_XY:
        Dynamic(out, {x, y});
        break;
    case MOUSE_XY_NDC:
        Dynamic(out, {x / w, y / h});
        break;
    case MOUSE_PACKED:
        // Pixels come first, then the same position as a fraction of the viewport: (200, 150) in
        // 800 by 600 gives (200, 150, 0.25, 0.25).
        Vector(out, x, y, x / w, y / h);
        break;
    case LEFT_BUTTON:
        Float(out, float(in.left));
        break;
    case MIDDLE_BUTTON:
        Float(out, float(in.middle));
        break;
    case RIGHT_BUTTON:
        Float(out, float(in.right));
        break;
    case BUTTONS_PACKED:
        // There are three buttons for four elements; the last one is a constant 0.
        Vector(out, float(in.left), float(in.middle), float(in.right), 0.0f);
        break;
    case RANDOM:
        Float(out, Random(in.random));
        break;
    case FPS:
        Float(out, float(in.fps));
        break;
    case TIME_ELAPSED:
        Float(out, float(in.timeElapsed));
        break;
    case TIME_CYCLE_PERIOD:
        Float(out, in.period);
        break;
    case TIME_X:
        // The time is used as it comes in; wrapping it into the period is up to whoever fills in
        // the inputs.
        Time(out, in.t, found->function);
        break;
    case TIME_1:
        // A time of 3 in a period of 4 gives 0.75. A period below 1, including 0, divides by 1 and
        // so passes the time through unchanged.
        Time(out, in.t / std::max(in.period, 1.0f), found->function);
        break;
    case TIME_2PI: {
        // Without a cycle period there is no angle through the cycle: 0, or the time round the
        // circle, instead of 0 / 0.
        float angle = in.period > 0.0f             ? std::fmod(in.t, in.period) / in.period * kTwoPi
                      : in.angleWrapsWithoutPeriod ? std::fmod(in.t, kTwoPi)
                                                   : 0.0f;
        // With a period of 4, a time of 5 leaves a remainder of 1, a quarter of the cycle, so the
        // angle is about 1.571 and its sine about 1.
        Time(out, angle, found->function);
        break;
    }
    }
    return true;
}

// Computes one per-pass value from the camera and model in the inputs. When it returns false, out
// has not been written.
bool LuViewerPassValue(const std::u16string &semantic, const LuViewerPassInputs &in,
                       LuViewerValue &out)
{
    const PassSemanticType *found = FindPassSemantic(semantic);
    if (!found)
        return false;
    const LuMatrix4x4 &v = in.view;
    const LuMatrix4x4 &p = in.projection;
    switch (*found) {
    case PASS_INDEX:
        Float(out, float(in.passIndex));
        return true;
    case PASS_RANDOM:
        Float(out, Random(in.random));
        return true;
    case FOV:
        Float(out, in.fov);
        return true;
    case NEAR_PLANE:
        Float(out, in.nearPlane);
        return true;
    case FAR_PLANE:
        Float(out, in.farPlane);
        return true;
    // The inverse and the transpose of an identity are the identity again, so one case serves all
    // four world names.
    case WORLD: {
        LuMatrix4x4 identity;
        identity.Identity();
        Matrix(out, identity);
        return true;
    }
    case VIEW_T:
        Matrix(out, Transposed(v));
        return true;
    case VIEW:
        Matrix(out, v);
        return true;
    case VIEW_INVERSE_T:
        // Inverts first and transposes last, while the projection cases below transpose first. For
        // an invertible matrix the two orders agree mathematically, but rounding may differ.
        Matrix(out, Transposed(Inverted(v)));
        return true;
    case VIEW_INVERSE:
        Matrix(out, Inverted(v));
        return true;
    case PROJECTION_T:
        Matrix(out, Transposed(p));
        return true;
    case PROJECTION:
        Matrix(out, p);
        return true;
    case PROJECTION_INVERSE_OF_T:
        Matrix(out, Inverted(Transposed(p)));
        return true;
    case PROJECTION_INVERSE_OF_T_T:
        Matrix(out, Transposed(Inverted(Transposed(p))));
        return true;
    case VIEW_PROJECTION_T:
        // With row vectors the view applies first, so the product is v * p and not p * v; the
        // transpose is taken of the finished product.
        Matrix(out, Transposed(v * p));
        return true;
    case VIEW_PROJECTION:
        Matrix(out, v * p);
        return true;
    case VIEW_PROJECTION_INVERSE_OF_T:
        Matrix(out, Inverted(Transposed(v * p)));
        return true;
    case VIEW_PROJECTION_INVERSE_OF_T_T:
        Matrix(out, Transposed(Inverted(Transposed(v * p))));
        return true;
    case VIEW_SIDE:
    case VIEW_UP: {
        // Elements 0 to 2 and 4 to 6 of transpose(V): columns 0 and 1 of V.
        int column = *found == VIEW_SIDE ? 0 : 1;
        // The matrix is indexed row first, so this walks down one column of the upper three rows;
        // the fourth element is a fixed 1.
        Vector(out, v[0][column], v[1][column], v[2][column], 1.0f);
        return true;
    }
    default:
        // Only the model ids are meant to arrive here. A new id without a case above also lands
        // here, and ModelValue answers false for it.
        return ModelValue(*found, in.model, out);
    }
}

// Guards the unchecked casts in LuViewerWriteValue: a node whose type name differs is refused,
// even if its class derives from the expected one.
bool LuViewerValueFits(const LuNode *node, LuViewerValueKindType kind)
{
    if (!node)
        return false;
    const LuString<LuWChar> &type = node->GetType();
    switch (kind) {
    case LU_VIEWER_VALUE_FLOAT:
        return type == u"LuFloatVariable";
    case LU_VIEWER_VALUE_DYNAMIC:
        return type == u"LuDynamicVariable";
    case LU_VIEWER_VALUE_VECTOR:
        return type == u"LuVectorVariable";
    case LU_VIEWER_VALUE_MATRIX:
        return type == u"LuMatrixVariable";
    // LU_VIEWER_VALUE_NONE ends here, so a value that was never filled in fits no node.
    default:
        return false;
    }
}

bool LuViewerWriteValue(LuNode *node, const LuViewerValue &value)
{
    // Has to come before the switch: static_cast does no check at run time, and a wrong node type
    // would be written through as another class.
    if (!LuViewerValueFits(node, value.kind))
        return false;
    switch (value.kind) {
    case LU_VIEWER_VALUE_FLOAT:
        static_cast<LuFloatVariable *>(node)->SetValue(value.v[0]);
        return true;
    case LU_VIEWER_VALUE_VECTOR:
        static_cast<LuVectorVariable *>(node)->SetValues(value.v);
        return true;
    case LU_VIEWER_VALUE_MATRIX:
        static_cast<LuMatrixVariable *>(node)->SetValues(value.v);
        return true;
    case LU_VIEWER_VALUE_DYNAMIC: {
        LuDynamicVariable *dynamic = static_cast<LuDynamicVariable *>(node);
        // Element i of a one-row variable is (0, i), of any other (i, 0): a 1 x 3 variable
        // gets all three values, not only its first.
        bool oneRow = dynamic->GetNumRows() == 1;
        for (int i = 0; i < value.count; ++i)
            dynamic->SetFloatData(oneRow ? 0 : i, oneRow ? i : 0, value.v[i]);
        return true;
    }
    default:
        return false;
    }
}
