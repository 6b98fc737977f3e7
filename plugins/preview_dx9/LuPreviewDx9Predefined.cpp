#include "LuPreviewDx9Predefined.h"

#include "LuBoundBox.h"
#include "LuDynamicVariable.h"
#include "LuFloatVariable.h"
#include "LuMatrixVariable.h"
#include "LuMeshModelContainer.h"
#include "LuVectorVariable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

const float kTwoPi = 6.2831855f;

void Float(LuPreviewValue &out, float value)
{
    out.kind = LU_PREVIEW_VALUE_FLOAT;
    out.count = 1;
    out.v[0] = value;
}

void Dynamic(LuPreviewValue &out, std::initializer_list<float> values)
{
    out.kind = LU_PREVIEW_VALUE_DYNAMIC;
    out.count = 0;
    for (float value : values)
        out.v[out.count++] = value;
}

void Vector(LuPreviewValue &out, float x, float y, float z, float w)
{
    out.kind = LU_PREVIEW_VALUE_VECTOR;
    out.count = 4;
    out.v[0] = x;
    out.v[1] = y;
    out.v[2] = z;
    out.v[3] = w;
}

void Matrix(LuPreviewValue &out, const LuMatrix4x4 &m)
{
    out.kind = LU_PREVIEW_VALUE_MATRIX;
    out.count = 16;
    std::copy(m.GetElements(), m.GetElements() + 16, out.v);
}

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

float Random(const std::function<float()> &random)
{
    return random ? random() : LuPreviewRandomFraction();
}

} // namespace

float LuPreviewRandomFraction()
{
    return float(std::rand() % 32768) * (1.0f / 32767.0f);
}

bool LuPreviewSemanticNeedsTime(const std::u16string &s)
{
    static const char16_t *const timed[] = {u"FPS",
                                            u"TimeElapsed",
                                            u"Time0_X",
                                            u"CosTime0_X",
                                            u"SinTime0_X",
                                            u"TanTime0_X",
                                            u"TimeCyclePeriod",
                                            u"Time0_1",
                                            u"CosTime0_1",
                                            u"SinTime0_1",
                                            u"TanTime0_1",
                                            u"Time0_2PI",
                                            u"CosTime0_2PI",
                                            u"SinTime0_2PI",
                                            u"TanTime0_2PI",
                                            u"Time0_X_Packed",
                                            u"Time0_1_Packed",
                                            u"Time0_2PI_Packed"};
    for (const char16_t *name : timed)
        if (s == name)
            return true;
    return false;
}

bool LuPreviewFrameValue(const std::u16string &s, const LuPreviewFrameInputs &in,
                         LuPreviewValue &out)
{
    float w = in.width, h = in.height;
    float x = float(in.mouseX), y = float(in.mouseY);
    float iw = 1.0f / std::max(w, 1.0f), ih = 1.0f / std::max(h, 1.0f);
    float t = in.t, period = in.period;
    float s01 = t / std::max(period, 1.0f);
    // Without a cycle period there is no angle through the cycle: 0 instead of 0 / 0.
    float a = period > 0.0f ? std::fmod(t, period) / period * kTwoPi : 0.0f;
    if (s == u"ViewportWidth")
        Float(out, w);
    else if (s == u"ViewportHeight")
        Float(out, h);
    else if (s == u"ViewportWidthInverse")
        Float(out, iw);
    else if (s == u"ViewportHeightInverse")
        Float(out, ih);
    else if (s == u"ViewportDimensions")
        Dynamic(out, {w, h});
    else if (s == u"ViewportDimensionsInverse")
        Dynamic(out, {iw, ih});
    else if (s == u"MouseCoordinateX")
        Float(out, x);
    else if (s == u"MouseCoordinateY")
        Float(out, y);
    else if (s == u"MouseCoordinateXNDC")
        Float(out, x / w);
    else if (s == u"MouseCoordinateYNDC")
        Float(out, y / h);
    else if (s == u"MouseCoordinateXY")
        Dynamic(out, {x, y});
    else if (s == u"MouseCoordinateXYNDC")
        Dynamic(out, {x / w, y / h});
    else if (s == u"MouseCoordsPacked")
        Vector(out, x, y, x / w, y / h);
    else if (s == u"LeftMouseButton")
        Float(out, float(in.left));
    else if (s == u"MiddleMouseButton")
        Float(out, float(in.middle));
    else if (s == u"RightMouseButton")
        Float(out, float(in.right));
    else if (s == u"MouseButtonsPacked")
        Vector(out, float(in.left), float(in.middle), float(in.right), 0.0f);
    else if (s == u"RandomFraction1PerEffect" || s == u"RandomFraction2PerEffect" ||
             s == u"RandomFraction3PerEffect" || s == u"RandomFraction4PerEffect")
        Float(out, Random(in.random));
    else if (s == u"FPS")
        Float(out, float(in.fps));
    else if (s == u"TimeElapsed")
        Float(out, float(in.timeElapsed));
    else if (s == u"Time0_X")
        Float(out, t);
    else if (s == u"CosTime0_X")
        Float(out, std::cos(t));
    else if (s == u"SinTime0_X")
        Float(out, std::sin(t));
    else if (s == u"TanTime0_X")
        Float(out, std::tan(t));
    else if (s == u"TimeCyclePeriod")
        Float(out, period);
    else if (s == u"Time0_1")
        Float(out, s01);
    else if (s == u"CosTime0_1")
        Float(out, std::cos(s01));
    else if (s == u"SinTime0_1")
        Float(out, std::sin(s01));
    else if (s == u"TanTime0_1")
        Float(out, std::tan(s01));
    else if (s == u"Time0_2PI")
        Float(out, a);
    else if (s == u"CosTime0_2PI")
        Float(out, std::cos(a));
    else if (s == u"SinTime0_2PI")
        Float(out, std::sin(a));
    else if (s == u"TanTime0_2PI")
        Float(out, std::tan(a));
    else if (s == u"Time0_X_Packed")
        Vector(out, t, std::cos(t), std::sin(t), std::tan(t));
    else if (s == u"Time0_1_Packed")
        Vector(out, s01, std::cos(s01), std::sin(s01), std::tan(s01));
    else if (s == u"Time0_2PI_Packed")
        Vector(out, a, std::cos(a), std::sin(a), std::tan(a));
    else
        return false;
    return true;
}

bool LuPreviewPassValue(const std::u16string &s, const LuPreviewPassInputs &in, LuPreviewValue &out)
{
    if (s == u"PassIndex") {
        Float(out, float(in.passIndex));
        return true;
    }
    if (s == u"RandomFraction1PerPass" || s == u"RandomFraction2PerPass" ||
        s == u"RandomFraction3PerPass" || s == u"RandomFraction4PerPass") {
        Float(out, Random(in.random));
        return true;
    }
    if (s == u"FOV" || s == u"NearClipPlane" || s == u"FarClipPlane") {
        Float(out, s == u"FOV" ? in.fov : s == u"NearClipPlane" ? in.nearPlane : in.farPlane);
        return true;
    }
    const LuMatrix4x4 &v = in.view;
    const LuMatrix4x4 &p = in.projection;
    LuMatrix4x4 identity;
    identity.Identity();
    LuMatrix4x4 vp = v * p;
    static const std::map<std::u16string, int> matrices = {
        {u"World", 0},
        {u"WorldInverse", 0},
        {u"WorldTranspose", 0},
        {u"WorldInverseTranspose", 0},
        {u"View", 1},
        {u"WorldView", 1},
        {u"ViewTranspose", 2},
        {u"WorldViewTranspose", 2},
        {u"ViewInverse", 3},
        {u"WorldViewInverse", 3},
        {u"ViewInverseTranspose", 4},
        {u"WorldViewInverseTranspose", 4},
        {u"Projection", 5},
        {u"ProjectionTranspose", 6},
        {u"ProjectionInverse", 7},
        {u"ProjectionInverseTranspose", 8},
        {u"ViewProjection", 9},
        {u"WorldViewProjection", 9},
        {u"ViewProjectionTranspose", 10},
        {u"WorldViewProjectionTranspose", 10},
        {u"ViewProjectionInverse", 11},
        {u"WorldViewProjectionInverse", 11},
        {u"ViewProjectionInverseTranspose", 12},
        {u"WorldViewProjectionInverseTranspose", 12}};
    auto found = matrices.find(s);
    if (found != matrices.end()) {
        switch (found->second) {
        case 0:
            Matrix(out, identity);
            break;
        case 1:
            Matrix(out, Transposed(v));
            break;
        case 2:
            Matrix(out, v);
            break;
        case 3:
            Matrix(out, Transposed(Inverted(v)));
            break;
        case 4:
            Matrix(out, Inverted(v));
            break;
        case 5:
            Matrix(out, Transposed(p));
            break;
        case 6:
            Matrix(out, p);
            break;
        case 7:
            Matrix(out, Inverted(Transposed(p)));
            break;
        case 8:
            Matrix(out, Transposed(Inverted(Transposed(p))));
            break;
        case 9:
            Matrix(out, Transposed(vp));
            break;
        case 10:
            Matrix(out, vp);
            break;
        case 11:
            Matrix(out, Inverted(Transposed(vp)));
            break;
        case 12:
            Matrix(out, Transposed(Inverted(Transposed(vp))));
            break;
        }
        return true;
    }
    if (s == u"ViewPosition" || s == u"ViewDirection") {
        // Columns 3 and 2 of transpose(inverse(V)): rows 3 and 2 of inverse(V).
        LuMatrix4x4 inverse = Inverted(v);
        int row = s == u"ViewPosition" ? 3 : 2;
        Vector(out, inverse[row][0], inverse[row][1], inverse[row][2], row == 3 ? 1.0f : 0.0f);
        return true;
    }
    if (s == u"ViewSideVector" || s == u"ViewUpVector") {
        // Elements 0 to 2 and 4 to 6 of transpose(V): columns 0 and 1 of V.
        int column = s == u"ViewSideVector" ? 0 : 1;
        Vector(out, v[0][column], v[1][column], v[2][column], 1.0f);
        return true;
    }
    LuMeshModelContainer *model = in.model;
    if (!model)
        return false;
    if (s == u"ModelCentroid") {
        LuVector3D c = model->GetCentroid();
        Dynamic(out, {c.x, c.y, c.z});
        return true;
    }
    LuBoundBox box = model->GetBoundBox();
    if (box.IsEmpty())
        return false;
    const LuVector3D &mn = box.GetMin();
    const LuVector3D &mx = box.GetMax();
    if (s == u"ModelBoundingBoxTopLeftCorner") {
        Dynamic(out, {mn.x, mx.y, mx.z});
    } else if (s == u"ModelBoundingBoxBottomRightCorner") {
        Dynamic(out, {mx.x, mn.y, mn.z});
    } else if (s == u"ModelBoundingBoxCenter") {
        LuVector3D c = box.GetCenter();
        Dynamic(out, {c.x, c.y, c.z});
    } else if (s == u"ModelBoundingSphereCenter" || s == u"ModelBoundingSphereRadius") {
        LuVector3D centre;
        float radius = 0.0f;
        model->GetBoundSphere(centre, radius);
        if (s == u"ModelBoundingSphereRadius")
            Float(out, radius);
        else
            Dynamic(out, {centre.x, centre.y, centre.z});
    } else {
        return false;
    }
    return true;
}

bool LuPreviewWriteValue(LuNode *node, const LuPreviewValue &value)
{
    if (!node)
        return false;
    const LuString<LuWChar> &type = node->GetType();
    switch (value.kind) {
    case LU_PREVIEW_VALUE_FLOAT:
        if (type != u"LuFloatVariable")
            return false;
        static_cast<LuFloatVariable *>(node)->SetValue(value.v[0]);
        return true;
    case LU_PREVIEW_VALUE_VECTOR:
        if (type != u"LuVectorVariable")
            return false;
        static_cast<LuVectorVariable *>(node)->SetValues(value.v);
        return true;
    case LU_PREVIEW_VALUE_MATRIX:
        if (type != u"LuMatrixVariable")
            return false;
        static_cast<LuMatrixVariable *>(node)->SetValues(value.v);
        return true;
    case LU_PREVIEW_VALUE_DYNAMIC: {
        if (type != u"LuDynamicVariable")
            return false;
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
