// Predefined variables on Mesa: every semantic of the shipped list, bound to a uniform of a pass,
// written for a known camera, viewport, mouse and clock; and the time, rate and mouse values
// that must not drift or stick.
#include "LuCamera.h"
#include "LuCameraReference.h"
#include "LuDynamicVariable.h"
#include "LuFloatVariable.h"
#include "LuMatrixVariable.h"
#include "LuMeshModelContainer.h"
#include "LuModelData.h"
#include "LuPreviewGLClock.h"
#include "LuPreviewGLManager.h"
#include "LuPreviewGLTestFixture.h"
#include "LuUnicode.h"
#include "LuVariableEntry.h"
#include "LuVectorVariable.h"

#include <cmath>
#include <map>

namespace {

// The time the fake clock reports, in seconds. It is a global because the clock is installed as a
// plain function pointer, which can't carry any state.
double g_now = 0.0;

// Time stands still until a test changes g_now, so each interval between frames is known exactly.
double TestClock()
{
    return g_now;
}

// The node's values: 1 for a float, 2 or 3 for a table, 4 for a vector, 16 for a matrix.
std::vector<float> ValuesOf(LuNode *node)
{
    // A null node or one of another class passes through all the casts and gives an empty vector,
    // which the size checks of the callers turn into a failure.
    std::vector<float> values;
    if (auto *f = dynamic_cast<LuFloatVariable *>(node)) {
        values.push_back(f->GetValue());
    } else if (auto *v = dynamic_cast<LuVectorVariable *>(node)) {
        values.assign(v->GetData(), v->GetData() + 4);
    } else if (auto *m = dynamic_cast<LuMatrixVariable *>(node)) {
        values.assign(m->GetData(), m->GetData() + 16);
    } else if (auto *d = dynamic_cast<LuDynamicVariable *>(node)) {
        // Tables are read row by row, so a 1 x 2 and a 3 x 1 table both come out as a simple list
        // in order.
        for (int r = 0; r < d->GetNumRows(); ++r)
            for (int c = 0; c < d->GetNumColumns(); ++c)
                values.push_back(d->GetFloatData(r, c));
    }
    return values;
}

std::vector<float> Elements(LuMatrix4x4 m)
{
    return std::vector<float>(m.GetElements(), m.GetElements() + 16);
}

// Transpose works in place; taking the matrix by value leaves the caller's copy unchanged, so the
// calls can be nested in the table of expectations.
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

} // namespace

// Adds a controllable clock and a pass that uses the whole shipped list of predefined variables.
// Each test sets the clock, draws frames and then reads the values back from the nodes, not from
// pixels.
class LuPreviewGLVariablesTest : public LuPreviewGLTest
{
protected:
    void SetUp() override
    {
        LuPreviewGLTest::SetUp();
        // Starting away from 0 separates the effect time from the clock: time values must count
        // from the first frame, not from the clock's own zero.
        g_now = 100.0;
        LuPreviewGLSetClock(&TestClock);
        // The mouse feeds the variables and does not move the camera.
        host->cameraMode = 5;
        // Shorter than the 7.5 seconds the first test lets pass, so the cyclic times have to wrap.
        host->timeCyclePeriod = 5.0f;
    }

    // One variable per entry of the shipped list, named after its semantic, and a pass whose
    // fragment shader reads every one of them.
    void AddEveryPredefinedVariable(LuEffect *effect, LuGLPass **pass)
    {
        // A null type asks for the entries of every type. The list must be given back with
        // FreeEntryList once the loop is done. The ASSERT below needs a void function, which is
        // why the pass is returned through a pointer.
        LuLinkedList<LuVariableEntry *> *entries = predefined.GetEntriesOfType(nullptr);
        ASSERT_NE(entries, nullptr);
        // Two pieces of the shader grow side by side: the uniform declarations, and a sum that
        // reads each of them.
        std::string declarations, sum = "   float x = 0.0;\n";
        for (auto it = entries->Begin(); it != entries->End(); ++it) {
            const std::u16string type = LuStdString((*it)->typeName);
            const std::u16string semantic = LuStdString((*it)->semantic);
            const std::string name = LuUtf16ToUtf8(semantic);
            LuVariable *variable = nullptr;
            if (type == u"LuFloatVariable") {
                // -99 is a marker that no expectation uses, so a variable that is never written is
                // noticed. The wide limits keep the written values from running into the ends of
                // the range.
                variable = new LuFloatVariable(-99.0f, false, -1e9f, 1e9f);
                declarations += "uniform float " + name + ";\n";
                sum += "   x += " + name + ";\n";
            } else if (type == u"LuVectorVariable") {
                variable = new LuVectorVariable(-99, -99, -99, -99, false, false, -1e9f, 1e9f);
                declarations += "uniform vec4 " + name + ";\n";
                sum += "   x += " + name + ".x + " + name + ".w;\n";
            } else if (type == u"LuMatrixVariable") {
                variable = new LuMatrixVariable;
                declarations += "uniform mat4 " + name + ";\n";
                sum += "   x += " + name + "[0][0] + " + name + "[3][3];\n";
            } else {
                // Two values as one row, three as one column: both shapes get every value.
                const int n = type == u"LuFloat2Variable" ? 2 : 3;
                LuDynamicVariable *table = new LuDynamicVariable;
                // Two values make a 1 x 2 table and three a 3 x 1 table, so the loop below moves
                // along the column index for the first and along the row index for the second.
                table->SetNumRows(n == 2 ? 1 : 3);
                table->SetNumColumns(n == 2 ? 2 : 1);
                table->SetFloatMinMax(-1e9f, 1e9f);
                for (int i = 0; i < n; ++i)
                    table->SetFloatData(n == 2 ? 0 : i, n == 2 ? i : 0, -99.0f);
                table->SetIsFixedSize(true);
                variable = table;
                declarations += (n == 2 ? "uniform vec2 " : "uniform vec3 ") + name + ";\n";
                sum += "   x += " + name + ".x + " + name + ".y;\n";
            }
            // The name joins the variable to its uniform, and the semantic joins it to its
            // predefined entry; both are the same word here.
            variable->SetName(semantic.c_str());
            variable->SetVariableSemantic(semantic.c_str());
            Add(effect, variable);
            // Confirms that the variable's class and semantic are recognised, or its value would
            // not be filled in.
            EXPECT_NE(predefined.IsListed(variable), nullptr) << name;
            nodes[semantic] = variable;
        }
        predefined.FreeEntryList(entries);
        // The sum is scaled by 1e-9 and added to black: the picture hardly changes, but the colour
        // depends on each uniform, so the linker has to keep them all.
        const std::string fragment = declarations + "void main(void)\n{\n" + sum +
                                     "   gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0) + x * 1e-9;\n}\n";
        *pass = AddPass(effect, u"Pass 0", kLuPassThroughVS, fragment.c_str());
    }

    // A semantic that is not in the list gives an empty vector and leaves a null entry in nodes,
    // so pass a listed name before indexing the result or comparing the size of nodes.
    std::vector<float> Value(const std::u16string &semantic) { return ValuesOf(nodes[semantic]); }

    // Semantic to variable, filled by AddEveryPredefinedVariable. The nodes belong to the effect
    // and are not deleted from here.
    std::map<std::u16string, LuNode *> nodes;
};

// Sets up a scene whose numbers can be worked out by hand, draws two frames 7.5 seconds apart and
// compares every listed semantic with a table. The table and the list are checked against each
// other, so an entry missing on either side fails too.
TEST_F(LuPreviewGLVariablesTest, EverySemanticGetsItsValueForAKnownCameraViewportMouseAndTime)
{
    LuOpenGLEffect *effect = AddEffect(u"Predefined");
    LuCamera *camera = Add(effect, new LuCamera);
    camera->SetName(u"Camera");
    // On the z axis, looking at the origin with y up, the camera has no rotation, so the view
    // matrix is a pure translation.
    camera->SetPosition(0, 0, 10);
    camera->SetLookAt(0, 0, 0);
    camera->SetUp(0, 1, 0);
    camera->SetFOV(90);
    camera->SetNearClipPlane(1);
    // Far minus near is 100, which keeps the depth terms of the projection short.
    camera->SetFarClipPlane(101);
    effect->SetActiveCamera(camera);
    LuGLPass *pass = nullptr;
    AddEveryPredefinedVariable(effect, &pass);
    // The pass looks through the effect's active camera by its reference, as the examples do.
    Add(pass, new LuCameraReference)->SetUseActiveCamera(true);
    UseModel(pass, AddQuadModel(effect, u"Quad"), AddStandardStreamMap(effect, u"Map"));
    // Width and height differ, so swapping them would show in the viewport values, the mouse
    // fractions and the aspect ratio.
    ASSERT_NE(OpenWindow(effect, 64, 32), nullptr);
    ASSERT_EQ(window->GetManager()->GetStatusText(), u"") << LuTestText(Output());
    // As many variables are registered with the effect and the pass together as were added, so
    // none was passed over.
    EXPECT_EQ(window->GetManager()->GetEffectVariables().size() +
                  window->GetManager()->GetPassVariables().size(),
              nodes.size());

    // In a 64 x 32 view, (16, 8) is a quarter of the way along both axes, hence 0.25 for both NDC
    // values. The button pressed next has number 0 and is expected as the left one.
    window->OnMouseMove(16, 8, 0);
    window->OnButtonDown(16, 8, 0, 0);
    Frame(); // the clock's first reading: the effect time starts at 0
    // 7.5 seconds after the first frame: TimeElapsed becomes 7.5 and the rate one frame in 7.5
    // seconds.
    g_now = 107.5;
    Frame();

    // The camera seen from z = 10 looking down -z: V moves the world by -10 in z.
    LuMatrix4x4 v;
    v.Identity();
    v[3][2] = -10.0f;
    // 90 degrees, aspect 2, near 1, far 101, as a right-handed row-vector perspective.
    LuMatrix4x4 p;
    p.SetEntries(0.0f);
    // The vertical scale is 1 / tan(45 degrees) = 1, and the aspect of 2 halves it for x. The
    // depth terms are 101 / (1 - 101) = -1.01 and 1 * 101 / (1 - 101) = -1.01.
    p[0][0] = 0.5f;
    p[1][1] = 1.0f;
    p[2][2] = -1.01f;
    p[2][3] = -1.0f;
    p[3][2] = -1.01f;
    LuMatrix4x4 identity;
    identity.Identity();
    // With row vectors the view is applied first, so it stands on the left.
    const LuMatrix4x4 vp = v * p;
    const float t = 2.5f, t1 = 0.5f, a = 3.14159274f; // 7.5 s wrapped at 5, of 5, as an angle
    LuVector3D corners[8];
    LuModelData *model = pass->GetModel();
    // The corners are taken from the pass's own model, so the two corner expectations follow its
    // bounding box.
    model->GetMeshContainer()->GetBoundBox().GetCornerVertices(corners);
    // The plain matrix semantics hold the transpose of the row-vector matrices above, and the
    // "Transpose" ones hold them as they are: v has its -10 at [3][2], so View has it at [2][3].
    // The world matrix is the identity, so each World variant equals its partner without it.
    const std::map<std::u16string, std::vector<float>> expected = {
        {u"ViewportWidth", {64}},
        {u"ViewportHeight", {32}},
        {u"ViewportWidthInverse", {1.0f / 64}},
        {u"ViewportHeightInverse", {1.0f / 32}},
        {u"ViewportDimensions", {64, 32}},
        {u"ViewportDimensionsInverse", {1.0f / 64, 1.0f / 32}},
        {u"MouseCoordinateX", {16}},
        {u"MouseCoordinateY", {8}},
        {u"MouseCoordinateXNDC", {0.25f}},
        {u"MouseCoordinateYNDC", {0.25f}},
        {u"MouseCoordinateXY", {16, 8}},
        {u"MouseCoordinateXYNDC", {0.25f, 0.25f}},
        {u"MouseCoordsPacked", {16, 8, 0.25f, 0.25f}},
        {u"LeftMouseButton", {1}},
        {u"MiddleMouseButton", {0}},
        {u"RightMouseButton", {0}},
        {u"MouseButtonsPacked", {1, 0, 0, 0}},
        {u"FPS", {1.0f / 7.5f}},
        {u"TimeElapsed", {7.5f}},
        {u"Time0_X", {t}},
        {u"CosTime0_X", {std::cos(t)}},
        {u"SinTime0_X", {std::sin(t)}},
        {u"TanTime0_X", {std::tan(t)}},
        {u"TimeCyclePeriod", {5}},
        {u"Time0_1", {t1}},
        {u"CosTime0_1", {std::cos(t1)}},
        {u"SinTime0_1", {std::sin(t1)}},
        {u"TanTime0_1", {std::tan(t1)}},
        {u"Time0_2PI", {a}},
        {u"CosTime0_2PI", {std::cos(a)}},
        {u"SinTime0_2PI", {std::sin(a)}},
        {u"TanTime0_2PI", {std::tan(a)}},
        {u"Time0_X_Packed", {t, std::cos(t), std::sin(t), std::tan(t)}},
        {u"Time0_1_Packed", {t1, std::cos(t1), std::sin(t1), std::tan(t1)}},
        {u"Time0_2PI_Packed", {a, std::cos(a), std::sin(a), std::tan(a)}},
        {u"PassIndex", {0}},
        {u"ModelCentroid", {0, 0, 0}},
        {u"ModelBoundingBoxTopLeftCorner", {corners[7].x, corners[7].y, corners[7].z}},
        {u"ModelBoundingBoxBottomRightCorner", {corners[1].x, corners[1].y, corners[1].z}},
        {u"ModelBoundingBoxCenter", {0, 0, 0}},
        {u"ModelBoundingSphereCenter", {0, 0, 0}},
        {u"ModelBoundingSphereRadius", {1}},
        {u"World", Elements(identity)},
        {u"WorldInverse", Elements(identity)},
        {u"WorldTranspose", Elements(identity)},
        {u"WorldInverseTranspose", Elements(identity)},
        {u"View", Elements(Transposed(v))},
        {u"WorldView", Elements(Transposed(v))},
        {u"ViewTranspose", Elements(v)},
        {u"WorldViewTranspose", Elements(v)},
        {u"ViewInverse", Elements(Transposed(Inverted(v)))},
        {u"WorldViewInverse", Elements(Transposed(Inverted(v)))},
        {u"ViewInverseTranspose", Elements(Inverted(v))},
        {u"WorldViewInverseTranspose", Elements(Inverted(v))},
        {u"Projection", Elements(Transposed(p))},
        {u"ProjectionTranspose", Elements(p)},
        {u"ProjectionInverse", Elements(Inverted(Transposed(p)))},
        {u"ProjectionInverseTranspose", Elements(Transposed(Inverted(Transposed(p))))},
        {u"ViewProjection", Elements(Transposed(vp))},
        {u"WorldViewProjection", Elements(Transposed(vp))},
        {u"ViewProjectionTranspose", Elements(vp)},
        {u"WorldViewProjectionTranspose", Elements(vp)},
        {u"ViewProjectionInverse", Elements(Inverted(Transposed(vp)))},
        {u"WorldViewProjectionInverse", Elements(Inverted(Transposed(vp)))},
        {u"ViewProjectionInverseTranspose", Elements(Transposed(Inverted(Transposed(vp))))},
        {u"WorldViewProjectionInverseTranspose", Elements(Transposed(Inverted(Transposed(vp))))},
        {u"ViewPosition", {0, 0, 10, 1}},
        {u"ViewDirection", {0, 0, -1, 0}},
        {u"ViewSideVector", {1, 0, 0, 1}},
        {u"ViewUpVector", {0, 1, 0, 1}},
        {u"FOV", {90}},
        {u"NearClipPlane", {1}},
        {u"FarClipPlane", {101}},
    };
    // The walk goes over the variables and not over the table, so a semantic without an
    // expectation is reported by name.
    for (const auto &node : nodes) {
        const std::u16string &semantic = node.first;
        SCOPED_TRACE(LuUtf16ToUtf8(semantic));
        // Matches the names that begin with RandomFraction; they have no fixed value, so just
        // their range is checked.
        if (semantic.find(u"RandomFraction") == 0) {
            const std::vector<float> value = Value(semantic);
            ASSERT_EQ(value.size(), 1u);
            // rand() is scaled by its own maximum: always a fraction.
            EXPECT_GE(value[0], 0.0f);
            EXPECT_LE(value[0], 1.0f);
            continue;
        }
        auto found = expected.find(semantic);
        ASSERT_NE(found, expected.end()) << "no expectation";
        const std::vector<float> value = Value(semantic);
        // The sizes must agree before the elements are compared, or the loop could read past the
        // end of the expectation.
        ASSERT_EQ(value.size(), found->second.size());
        for (size_t i = 0; i < value.size(); ++i)
            EXPECT_NEAR(value[i], found->second[i], 1e-4f) << "element " << i;
    }
    // The 8 RandomFraction semantics are the ones left out of the table. The equality also catches
    // a table row whose semantic is not in the list.
    EXPECT_EQ(expected.size() + 8, nodes.size());
}

// Two readers ask for the frame rate in the same frame, the predefined variable and the statistics
// overlay, and the frame must still count once. A cycle period of 0 is used as well, to see that
// nothing divides by it.
TEST_F(LuPreviewGLVariablesTest, TheRateCountsEachFrameOnceAndTheTimeStaysANumber)
{
    LuOpenGLEffect *effect = AddEffect(u"Rate");
    LuGLPass *pass = nullptr;
    AddEveryPredefinedVariable(effect, &pass);
    UseModel(pass, AddQuadModel(effect, u"Quad"), AddStandardStreamMap(effect, u"Map"));
    // Replaces the 5 seconds from SetUp; time modulo 0 or divided by 0 would not be a usable
    // number.
    host->timeCyclePeriod = 0.0f;
    ASSERT_NE(OpenWindow(effect), nullptr);
    // The statistics overlay reads the rate in the same frames as the variables.
    window->OnKeyDown('S');
    ASSERT_TRUE(window->GetManager()->AreStatisticsShown());
    // The first frame starts the effect time. The step to 107.5 completes one measuring interval,
    // the half second to 108.0 is too short to end the next, and 109.25 ends it.
    for (double at : {100.0, 107.5, 108.0, 109.25}) {
        g_now = at;
        Frame();
    }
    // Frames at 108.0 and 109.25 after the interval that ended at 107.5: one frame in 1.75 s.
    EXPECT_NEAR(Value(u"FPS")[0], 1.0f / 1.75f, 1e-4f);
    // The manager's figure and the variable must agree. Had the overlay's reading counted the
    // frame again, the result would be 2 / 1.75, about 1.14.
    EXPECT_NEAR(window->GetManager()->GetFramesPerSecond(), 1.0 / 1.75, 1e-4);
    // 1 / 1.75 is about 0.571, shown with one decimal and padded to four characters.
    EXPECT_EQ(LuTestText(window->GetManager()->GetStatisticsText()).substr(0, 8), " 0.6 fps");
    // Without a cycle the time runs on, and no value becomes NaN.
    EXPECT_NEAR(Value(u"Time0_X")[0], 9.25f, 1e-4f);
    // With no period to divide by, the 0 to 1 time is the same running time: 109.25 - 100 = 9.25.
    EXPECT_NEAR(Value(u"Time0_1")[0], 9.25f, 1e-4f);
    // Covers the sine, cosine, tangent and packed forms too, since a NaN in the time would spread
    // into each of them.
    for (const auto &node : nodes)
        for (float value : Value(node.first))
            EXPECT_FALSE(std::isnan(value)) << LuUtf16ToUtf8(node.first);
}

// Covers two cases in which no button release arrives: a wheel turn, and a press that opens the
// popup menu. The state is checked in the manager first and then in the variables a shader would
// read.
TEST_F(LuPreviewGLVariablesTest, TheWheelAndThePopupMenuLeaveNoButtonHeld)
{
    // Replaces the camera mode of 5 from SetUp.
    host->cameraMode = 4;
    LuOpenGLEffect *effect = AddEffect(u"Buttons");
    LuGLPass *pass = nullptr;
    AddEveryPredefinedVariable(effect, &pass);
    UseModel(pass, AddQuadModel(effect, u"Quad"), AddStandardStreamMap(effect, u"Map"));
    ASSERT_NE(OpenWindow(effect), nullptr);
    LuPreviewGLManager *manager = window->GetManager();
    // No button event follows a wheel turn, so a middle button marked as down here would stay
    // down.
    window->OnMouseWheel(120);
    EXPECT_EQ(manager->GetMiddleButton(), 0);
    // The menu takes the button's release: the button is up once it closes.
    window->OnButtonDown(10, 10, 1, 0);
    // Exactly one menu was opened by the press. The test sends no button-up call, so the 0 below
    // comes from the handling of the menu itself.
    EXPECT_EQ(window->menus, 1);
    EXPECT_EQ(manager->GetRightButton(), 0);
    // The variables are written while a frame is drawn, so one is needed before they are read.
    Frame();
    EXPECT_EQ(Value(u"MiddleMouseButton")[0], 0.0f);
    EXPECT_EQ(Value(u"RightMouseButton")[0], 0.0f);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(Value(u"MouseButtonsPacked"), (std::vector<float>{0, 0, 0, 0}));
}
