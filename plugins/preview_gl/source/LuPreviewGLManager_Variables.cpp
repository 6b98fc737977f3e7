// Predefined variables: workspace variables whose value the viewer writes before drawing
// (viewport, mouse, time, frame rate, random numbers, model bounds, the camera's matrices). Only
// the variables bound to shader constants of the current effect are visited: the per-effect
// list once per frame, the per-pass list for every pass drawn.
#include "ILuApplication.h"
#include "ILuVariableManager.h"
#include "LuCamera.h"
#include "LuDynamicVariable.h"
#include "LuEffect.h"
#include "LuFloatVariable.h"
#include "LuGLPass.h"
#include "LuMatrixVariable.h"
#include "LuMeshModelContainer.h"
#include "LuModelData.h"
#include "LuPreviewGLManager.h"
#include "LuShaderConstant.h"
#include "LuVariableEntry.h"
#include "LuVectorVariable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const float kTwoPi = 6.2831855f;

// Null while there is no application object. The three update methods and
// CollectPredefinedVariables test for it and return, leaving every variable as it was.
ILuVariableManager *Predefined()
{
    ILuApplication *app = getLuApp();
    return app ? app->GetPredefinedVariableManager() : nullptr;
}

// A uniform random number from 0 to 1.
float RandomFraction()
{
    return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
}

// A variable is often bound by several passes or constants. Keeping it once, in order of first
// appearance, means it is written once per update, and a random number is drawn for it only once.
// The search is linear.
void AddOnce(std::vector<LuNode *> &list, LuNode *node)
{
    if (std::find(list.begin(), list.end(), node) == list.end())
        list.push_back(node);
}

// Writes n values along the table's one row or one column.
void WriteDynamic(LuNode *node, const float *values, int n)
{
    // The cast is unchecked, so callers compare GetType() with LuDynamicVariable first.
    LuDynamicVariable *table = static_cast<LuDynamicVariable *>(node);
    // Only a table of one row and several columns is filled along its row; every other shape is
    // filled down column 0. Two values go to (0,0) and (0,1) in a 1 x 4 table, but to (0,0) and
    // (1,0) in a 4 x 1 table. Cells past n keep their contents.
    const bool row = table->GetNumRows() == 1 && table->GetNumColumns() > 1;
    for (int i = 0; i < n; ++i) {
        if (row)
            table->SetFloatData(0, i, values[i]);
        else
            table->SetFloatData(i, 0, values[i]);
    }
}

// Like the two writers below, this casts without a check: the node's type string must have been
// compared before the call, or the memory of another class would be written.
void WriteFloat(LuNode *node, float value)
{
    static_cast<LuFloatVariable *>(node)->SetValue(value);
}

void WriteVector(LuNode *node, float x, float y, float z, float w)
{
    static_cast<LuVectorVariable *>(node)->SetValues(x, y, z, w);
}

void WriteMatrix(LuNode *node, const LuMatrix4x4 &matrix)
{
    static_cast<LuMatrixVariable *>(node)->SetValues(matrix.GetElements());
}

// The matrix is taken by value, so the caller's copy stays unchanged. UpdateMatrixVariables relies
// on this here and in Inverted, because it passes references to m_view and m_projection.
LuMatrix4x4 Transposed(LuMatrix4x4 matrix)
{
    matrix.Transpose();
    return matrix;
}

LuMatrix4x4 Inverted(LuMatrix4x4 matrix)
{
    matrix.Inverse();
    return matrix;
}

} // namespace

// Adds to the two lists without clearing them, so that one call per pass gathers the whole effect.
// Null constants, constants without a parameter node and nodes the variable manager does not list
// are passed over.
void LuPreviewGLManager::CollectPredefinedVariables(LuGLPass *pass)
{
    ILuVariableManager *variables = Predefined();
    if (!variables || !pass)
        return;
    for (auto it = pass->BeginConstants(); it != pass->EndConstants(); ++it) {
        LuNode *parameter = *it ? (*it)->GetParameterNode() : nullptr;
        if (!parameter)
            continue;
        const LuVariableEntry *entry = variables->IsListed(parameter);
        if (!entry)
            continue;
        // Only the exact text "Pass" selects the per-pass list; any other text puts the variable
        // in the per-effect list. The choice decides which update method ever sees the variable: a
        // matrix in the per-effect list is never written, since UpdateFrameVariables has no case
        // for matrices.
        if (LuStdString(entry->third) == u"Pass")
            AddOnce(m_passVariables, parameter);
        else
            AddOnce(m_effectVariables, parameter);
    }
}

// Both lists hold plain node pointers that are dereferenced at each update. They have to be
// rebuilt when the effect, its passes or their constants change, and before a listed node is
// deleted.
void LuPreviewGLManager::RebuildPredefinedVariableLists()
{
    // Cleared first because collecting only appends; nodes of the previous effect would otherwise
    // stay in the lists.
    m_effectVariables.clear();
    m_passVariables.clear();
    for (LuPass *pass : PassesOf(m_effect))
        if (LuGLPass *glPass = dynamic_cast<LuGLPass *>(pass))
            CollectPredefinedVariables(glPass);
}

// Writes each per-effect variable by its type first and its semantic second. A semantic bound to a
// variable of a type that has no case for it is left alone, so the variable keeps its last value.
void LuPreviewGLManager::UpdateFrameVariables()
{
    // Set even when there is no variable manager, so a time left from an earlier frame does not
    // pass for a current one.
    m_frameTimeStale = true;
    ILuVariableManager *variables = Predefined();
    if (!variables)
        return;
    // Time and rate are brought up to date by the first variable of the frame that needs them.
    auto time = [this]() {
        // The flag lets the first caller do the work and the rest reuse it. All time variables of
        // one frame therefore agree, and the frame rate is updated at most once per frame here.
        if (m_frameTimeStale) {
            m_frameTimeStale = false;
            UpdateFrameRate();
            m_frameTime = GetCycleTime(&m_framePeriod);
        }
    };
    // Converted to float before the divisions below: mouse x 320 in a width of 1280 gives 0.25,
    // where whole numbers would give 0.
    const float w = static_cast<float>(m_viewportWidth), h = static_cast<float>(m_viewportHeight);
    const float x = static_cast<float>(m_mouseX), y = static_cast<float>(m_mouseY);
    for (LuNode *node : m_effectVariables) {
        // Looked up again at each update, as the entry supplies the semantic; a node that is no
        // longer listed is skipped.
        const LuVariableEntry *entry = variables->IsListed(node);
        if (!entry)
            continue;
        const std::u16string type = LuStdString(node->GetType());
        const std::u16string semantic = LuStdString(entry->semantic);
        auto cycles = [this]() {
            // Reads the stored time, so time() must have run first. At t = 30 with a period of
            // 120, t1 is 0.25 and a is a quarter turn, about 1.571. With a period of 0 the divisor
            // becomes 1, so t1 equals t.
            const float t = m_frameTime, period = m_framePeriod;
            const float t1 = t / std::max(period, 1.0f);
            // Without a cycle (a period of 0) the angle runs round the circle instead.
            const float a =
                period > 0.0f ? std::fmod(t, period) / period * kTwoPi : std::fmod(t, kTwoPi);
            struct Cycles
            {
                float t, t1, a;
            };
            return Cycles{t, t1, a};
        };
        if (type == u"LuFloatVariable") {
            if (semantic == u"ViewportWidth")
                WriteFloat(node, w);
            else if (semantic == u"ViewportHeight")
                WriteFloat(node, h);
            else if (semantic == u"ViewportWidthInverse")
                WriteFloat(node, m_inverseWidth);
            else if (semantic == u"ViewportHeightInverse")
                WriteFloat(node, m_inverseHeight);
            else if (semantic == u"MouseCoordinateX")
                WriteFloat(node, x);
            else if (semantic == u"MouseCoordinateY")
                WriteFloat(node, y);
            else if (semantic == u"MouseCoordinateXNDC")
                WriteFloat(node, x / w);
            else if (semantic == u"MouseCoordinateYNDC")
                WriteFloat(node, y / h);
            else if (semantic == u"LeftMouseButton")
                WriteFloat(node, m_leftButton ? 1.0f : 0.0f);
            else if (semantic == u"MiddleMouseButton")
                WriteFloat(node, m_middleButton ? 1.0f : 0.0f);
            else if (semantic == u"RightMouseButton")
                WriteFloat(node, m_rightButton ? 1.0f : 0.0f);
            else if (semantic == u"RandomFraction1PerEffect" ||
                     semantic == u"RandomFraction2PerEffect" ||
                     semantic == u"RandomFraction3PerEffect" ||
                     semantic == u"RandomFraction4PerEffect")
                WriteFloat(node, RandomFraction());
            else if (semantic == u"FPS") {
                time();
                WriteFloat(node, static_cast<float>(m_framesPerSecond));
            } else if (semantic == u"TimeElapsed") {
                time();
                WriteFloat(node, static_cast<float>(m_secondsSinceRateUpdate));
            } else if (semantic == u"TimeCyclePeriod") {
                // The value written comes from the application, but the call still brings the
                // frame's time up to date when this is the only time variable bound.
                time();
                ILuApplication *app = getLuApp();
                WriteFloat(node, app ? app->GetTimeCyclePeriod() : 0.0f);
            } else {
                // The order of the names carries meaning: each group of four shares one time
                // value, and within a group come the value itself, its cosine, its sine and its
                // tangent. A new name has to keep this pattern.
                static const char16_t *const kTimes[12] = {
                    u"Time0_X",   u"CosTime0_X",   u"SinTime0_X",   u"TanTime0_X",
                    u"Time0_1",   u"CosTime0_1",   u"SinTime0_1",   u"TanTime0_1",
                    u"Time0_2PI", u"CosTime0_2PI", u"SinTime0_2PI", u"TanTime0_2PI"};
                for (int i = 0; i < 12; ++i) {
                    if (semantic != kTimes[i])
                        continue;
                    time();
                    const auto c = cycles();
                    // For SinTime0_1, i is 6: 6 lies in the second group, so value is t1, and 6 %
                    // 4 = 2 picks the sine. With t1 = 0.25 about 0.247 is written.
                    const float value = i < 4 ? c.t : i < 8 ? c.t1 : c.a;
                    const float results[4] = {value, std::cos(value), std::sin(value),
                                              std::tan(value)};
                    WriteFloat(node, results[i % 4]);
                }
            }
        } else if (type == u"LuDynamicVariable") {
            float values[2];
            bool write = true;
            if (semantic == u"ViewportDimensions") {
                values[0] = w;
                values[1] = h;
            } else if (semantic == u"ViewportDimensionsInverse") {
                values[0] = m_inverseWidth;
                values[1] = m_inverseHeight;
            } else if (semantic == u"MouseCoordinateXY") {
                values[0] = x;
                values[1] = y;
            } else if (semantic == u"MouseCoordinateXYNDC") {
                values[0] = x / w;
                values[1] = y / h;
            } else {
                // No pair was chosen and values is still unset, so nothing may be written.
                write = false;
            }
            if (write)
                WriteDynamic(node, values, 2);
        } else if (type == u"LuVectorVariable") {
            if (semantic == u"MouseCoordsPacked") {
                WriteVector(node, x, y, x / w, y / h);
            } else if (semantic == u"MouseButtonsPacked") {
                WriteVector(node, m_leftButton ? 1.0f : 0.0f, m_middleButton ? 1.0f : 0.0f,
                            m_rightButton ? 1.0f : 0.0f, 0.0f);
            } else if (semantic == u"Time0_X_Packed" || semantic == u"Time0_1_Packed" ||
                       semantic == u"Time0_2PI_Packed") {
                time();
                const auto c = cycles();
                const float v = semantic == u"Time0_X_Packed"   ? c.t
                                : semantic == u"Time0_1_Packed" ? c.t1
                                                                : c.a;
                // Same order as the single variables above: value, cosine, sine, tangent in x, y,
                // z, w.
                WriteVector(node, v, std::cos(v), std::sin(v), std::tan(v));
            }
        }
    }
}

// Handles the pass index, random numbers and model bounds. Matrix and camera semantics sit in the
// same list; they fall through to the last else here and are written by UpdatePassVariables'
// counterpart, UpdateMatrixVariables.
void LuPreviewGLManager::UpdatePassVariables(LuPass *pass)
{
    ILuVariableManager *variables = Predefined();
    if (!variables || !pass)
        return;
    LuModelData *model = pass->GetModel();
    LuMeshModelContainer *container = model ? model->GetMeshContainer() : nullptr;
    for (LuNode *node : m_passVariables) {
        const LuVariableEntry *entry = variables->IsListed(node);
        if (!entry)
            continue;
        const std::u16string type = LuStdString(node->GetType());
        const std::u16string semantic = LuStdString(entry->semantic);
        const bool isFloat = type == u"LuFloatVariable";
        const bool isTable = type == u"LuDynamicVariable";
        // The index and the random numbers come before the container test because they need no
        // model; a pass without one still gets them.
        if (semantic == u"PassIndex") {
            if (isFloat)
                WriteFloat(node, static_cast<float>(pass->GetPassIndex()));
            continue;
        }
        if (semantic == u"RandomFraction1PerPass" || semantic == u"RandomFraction2PerPass" ||
            semantic == u"RandomFraction3PerPass" || semantic == u"RandomFraction4PerPass") {
            // Drawn anew for every variable at every call, so two variables with the same semantic
            // get separate numbers.
            if (isFloat)
                WriteFloat(node, RandomFraction());
            continue;
        }
        if (!container)
            continue;
        if (semantic == u"ModelCentroid") {
            if (isTable) {
                const LuVector3D c = container->GetCentroid();
                const float values[3] = {c.x, c.y, c.z};
                WriteDynamic(node, values, 3);
            }
            continue;
        }
        const LuBoundBox &box = container->GetBoundBox();
        // An empty box has no corners or centre to give. The sphere is skipped along with them,
        // and the variables keep the values of the last model drawn.
        if (box.IsEmpty())
            continue;
        LuVector3D point(0, 0, 0);
        if (semantic == u"ModelBoundingBoxTopLeftCorner" ||
            semantic == u"ModelBoundingBoxBottomRightCorner") {
            LuVector3D corners[8];
            box.GetCornerVertices(corners);
            // Indices 7 and 1 follow the corner order of GetCornerVertices and must change with
            // it.
            point = corners[semantic == u"ModelBoundingBoxTopLeftCorner" ? 7 : 1];
        } else if (semantic == u"ModelBoundingBoxCenter") {
            point = box.GetCenter();
        } else if (semantic == u"ModelBoundingSphereCenter" ||
                   semantic == u"ModelBoundingSphereRadius") {
            float radius = 0.0f;
            container->GetBoundSphere(point, radius);
            // The radius is a single number for a float variable. Leaving here keeps the sphere's
            // centre from being written to a table bound to the radius; the centre itself goes on
            // to the shared write below.
            if (semantic == u"ModelBoundingSphereRadius") {
                if (isFloat)
                    WriteFloat(node, radius);
                continue;
            }
        } else {
            continue;
        }
        if (isTable) {
            const float values[3] = {point.x, point.y, point.z};
            WriteDynamic(node, values, 3);
        }
    }
}

// Uses m_view and m_projection as they stand, so both must already be set for this pass. With no
// per-pass variables it returns before any matrix work.
void LuPreviewGLManager::UpdateMatrixVariables(LuPass *pass)
{
    ILuVariableManager *variables = Predefined();
    if (!variables || m_passVariables.empty())
        return;
    LuCamera *camera = GetPassCamera(pass);
    LuMatrix4x4 identity;
    identity.Identity();
    const LuMatrix4x4 &v = m_view;
    const LuMatrix4x4 &p = m_projection;
    // A plain semantic such as View gets the transpose of the matrix the viewer holds, and the
    // name ending in Transpose gets the matrix as held. Swapping the two would hand shaders every
    // matrix the wrong way round.
    const LuMatrix4x4 viewT = Transposed(v);
    const LuMatrix4x4 projectionT = Transposed(p);
    const LuMatrix4x4 viewProjection = v * p;
    const LuMatrix4x4 viewProjectionT = Transposed(viewProjection);
    bool haveViewInverseT = false;
    LuMatrix4x4 viewInverseT;
    for (LuNode *node : m_passVariables) {
        const LuVariableEntry *entry = variables->IsListed(node);
        if (!entry)
            continue;
        const std::u16string type = LuStdString(node->GetType());
        const std::u16string s = LuStdString(entry->semantic);
        if (type == u"LuMatrixVariable") {
            if (s == u"World" || s == u"WorldInverse" || s == u"WorldTranspose" ||
                s == u"WorldInverseTranspose") {
                // The viewer applies no world transform, so World and its variants are all the
                // identity, and each WorldView name below shares the value of its View name.
                WriteMatrix(node, identity);
            } else if (s == u"View" || s == u"WorldView") {
                WriteMatrix(node, viewT);
            } else if (s == u"ViewTranspose" || s == u"WorldViewTranspose") {
                WriteMatrix(node, v);
            } else if (s == u"ViewInverse" || s == u"WorldViewInverse") {
                // Inverted once at first need and kept for the other variables of this pass that
                // ask for it.
                if (!haveViewInverseT) {
                    viewInverseT = Transposed(Inverted(v));
                    haveViewInverseT = true;
                }
                WriteMatrix(node, viewInverseT);
            } else if (s == u"ViewInverseTranspose" || s == u"WorldViewInverseTranspose") {
                // The transpose of ViewInverse: that one is written as the transposed inverse, so
                // transposing again leaves the plain inverse.
                WriteMatrix(node, Inverted(v));
            } else if (s == u"Projection") {
                WriteMatrix(node, projectionT);
            } else if (s == u"ProjectionTranspose") {
                WriteMatrix(node, p);
            } else if (s == u"ProjectionInverse") {
                // Inverting the transpose equals transposing the inverse, so this follows the same
                // layout as ViewInverse. The view-projection inverses below work the same way.
                WriteMatrix(node, Inverted(projectionT));
            } else if (s == u"ProjectionInverseTranspose") {
                WriteMatrix(node, Transposed(Inverted(projectionT)));
            } else if (s == u"ViewProjection" || s == u"WorldViewProjection") {
                WriteMatrix(node, viewProjectionT);
            } else if (s == u"ViewProjectionTranspose" || s == u"WorldViewProjectionTranspose") {
                WriteMatrix(node, viewProjection);
            } else if (s == u"ViewProjectionInverse" || s == u"WorldViewProjectionInverse") {
                WriteMatrix(node, Inverted(viewProjectionT));
            } else if (s == u"ViewProjectionInverseTranspose" ||
                       s == u"WorldViewProjectionInverseTranspose") {
                WriteMatrix(node, Transposed(Inverted(viewProjectionT)));
            }
        } else if (type == u"LuVectorVariable") {
            if (s == u"ViewPosition") {
                // With w = 1 the position behaves as a point, so a matrix's translation applies to
                // it.
                const LuVector3D position = camera->GetPosition();
                WriteVector(node, position.x, position.y, position.z, 1.0f);
            } else if (s == u"ViewDirection") {
                const LuVector3D direction = camera->GetLookAt();
                WriteVector(node, direction.x, direction.y, direction.z, 0.0f);
            } else if (s == u"ViewSideVector") {
                const float *e = viewT.GetElements();
                WriteVector(node, e[0], e[1], e[2], 1.0f);
            } else if (s == u"ViewUpVector") {
                const float *e = viewT.GetElements();
                WriteVector(node, e[4], e[5], e[6], 1.0f);
            }
        } else if (type == u"LuFloatVariable") {
            if (s == u"FOV")
                WriteFloat(node, camera->GetFOV());
            else if (s == u"NearClipPlane")
                WriteFloat(node, camera->GetNearClipPlane());
            else if (s == u"FarClipPlane")
                WriteFloat(node, camera->GetFarClipPlane());
        }
    }
}
