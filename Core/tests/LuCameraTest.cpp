/*
 * Checks the camera's vectors and matrix, its XML form and copying, and how a camera reference
 * finds its camera, either by name or through the active camera of an effect. The inherited
 * fixture supplies the host, the XML document and the Save, Load and Element helpers. Nodes passed
 * to AddChild belong to the tree, so the tests keep plain pointers to them and put only roots and
 * lone nodes on the stack.
 */
#include "LuCamera.h"

#include "LuCameraReference.h"
#include "LuEffect.h"
#include "LuVariableTestFixture.h"

#include <cmath>
#include <memory>

class LuCameraTest : public LuVariableHostTest
{
protected:
    // The tolerance absorbs rounding in unit vectors. Near 200 neighbouring floats are about
    // 1.5e-5 apart, so there the check accepts only the exact value.
    static void ExpectVector(const LuVector3D &v, float x, float y, float z)
    {
        EXPECT_NEAR(v.x, x, 1e-5f);
        EXPECT_NEAR(v.y, y, 1e-5f);
        EXPECT_NEAR(v.z, z, 1e-5f);
    }

    // A camera named name under parent (taken over by the tree).
    LuCamera *AddCamera(LuNode *parent, const LuWChar *name)
    {
        LuCamera *camera = new LuCamera;
        // Named before it is attached, so the tree never holds the camera under its default name.
        camera->SetName(name);
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void.
        EXPECT_TRUE(parent->AddChild(camera));
        return camera;
    }
};

TEST_F(LuCameraTest, DefaultCameraAndItsMatrix)
{
    LuCamera camera;
    EXPECT_EQ(LuTestText(camera.GetTypeChain()), "LuNode.LuCamera");
    ExpectVector(camera.GetPosition(), 0, 0, -200);
    ExpectVector(camera.GetLookAtPosition(), 0, 0, 0);
    ExpectVector(camera.GetUp(), 0, 1, 0);
    // The direction is target minus eye at unit length: (0, 0, 0) - (0, 0, -200) = (0, 0, 200),
    // which becomes (0, 0, 1).
    ExpectVector(camera.GetLookAt(), 0, 0, 1);
    // This is up x direction, (0, 1, 0) x (0, 0, 1) = (1, 0, 0); the opposite order would give -1.
    ExpectVector(camera.GetCross(), 1, 0, 0);
    EXPECT_EQ(camera.GetFOV(), 45.0f);
    EXPECT_EQ(camera.GetNearClipPlane(), 1.0f);
    EXPECT_EQ(camera.GetFarClipPlane(), 1000.0f);

    LuMatrix4x4 m = camera.GetCameraMatrix();
    // The last row is the eye position itself, so the matrix places the camera in the world. A
    // view matrix, its inverse, would hold +200 there.
    const float expected[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, -200, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m[r][c], expected[r][c], 1e-6f) << r << "," << c;
}

TEST_F(LuCameraTest, MatrixWritesTheCameraBack)
{
    // With keep set, the eye-to-target distance survives and the target moves along the matrix's
    // forward axis: (10, 0, 0) + 200 * (0, 0, 1) = (10, 0, 200). Without it, the old target (0, 0,
    // 0) stays where it was.
    struct Case
    {
        bool keep;
        float lookAt[3];
    } cases[] = {{true, {10, 0, 200}}, {false, {0, 0, 0}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keep);
        LuCamera camera; // eye-to-target distance 200
        LuMatrix4x4 m;
        m.Identity();
        m[3][0] = 10.0f; // a pure translation by (10, 0, 0)
        camera.SetCameraParameters(m, c.keep);
        ExpectVector(camera.GetPosition(), 10, 0, 0);
        ExpectVector(camera.GetLookAtPosition(), c.lookAt[0], c.lookAt[1], c.lookAt[2]);
        ExpectVector(camera.GetUp(), 0, 1, 0);
    }

    // The camera's own matrix gives the camera back.
    LuCamera moved;
    moved.SetPosition(3, 4, 5);
    // The target lies straight along +z from the eye, so the axes stay those of the default camera
    // and only the position row differs.
    moved.SetLookAt(3, 4, 25);
    LuCamera copy;
    copy.SetCameraParameters(moved.GetCameraMatrix(), false);
    ExpectVector(copy.GetPosition(), 3, 4, 5);
}

TEST_F(LuCameraTest, SavesTheStoredUpAndLoadsBack)
{
    LuCamera camera;
    camera.SetName(u"Main");
    // A length of 2 separates stored from reported: GetUp answers the unit vector (0, 1, 0), while
    // the saved text below keeps 2.000000.
    camera.SetUp(0, 2, 0);
    camera.SetFOV(60);
    ExpectVector(camera.GetUp(), 0, 1, 0);
    LuString<LuWChar> path = Save(&camera);
    // The whole text is compared, so attribute order and the six decimals are part of what is
    // fixed here.
    EXPECT_EQ(LuTestText(xml.Dump(doc)),
              "LUMORA(){LuCamera(NAME=\"Main\",API=\"\",CAMERA_POSITION_X=\"0.000000\","
              "CAMERA_POSITION_Y=\"0.000000\",CAMERA_POSITION_Z=\"-200.000000\","
              "LOOK_AT_VECTOR_X=\"0.000000\",LOOK_AT_VECTOR_Y=\"0.000000\","
              "LOOK_AT_VECTOR_Z=\"0.000000\",UP_VECTOR_X=\"0.000000\",UP_VECTOR_Y=\"2.000000\","
              "UP_VECTOR_Z=\"0.000000\",FOV=\"60.000000\",NEAR_CLIP_PLANE=\"1.000000\","
              "FAR_CLIP_PLANE=\"1000.000000\")}");
    std::unique_ptr<LuNode> node(Load(path));
    LuCamera *loaded = dynamic_cast<LuCamera *>(node.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetFOV(), 60.0f);
    EXPECT_EQ(LuTestChars(loaded->GetDescription()), "LuCamera: Main");
}

TEST_F(LuCameraTest, MissingFOVGivesAPartialLoad)
{
    // FOV is the only attribute left out; both clip planes are present with values unlike the
    // defaults, so reading them would show.
    LuString<LuWChar> path = Element(u"LuCamera", {{u"NAME", u"c"},
                                                   {u"CAMERA_POSITION_X", u"1"},
                                                   {u"CAMERA_POSITION_Y", u"2"},
                                                   {u"CAMERA_POSITION_Z", u"3"},
                                                   {u"LOOK_AT_VECTOR_X", u"4"},
                                                   {u"LOOK_AT_VECTOR_Y", u"5"},
                                                   {u"LOOK_AT_VECTOR_Z", u"6"},
                                                   {u"UP_VECTOR_X", u"0"},
                                                   {u"UP_VECTOR_Y", u"0"},
                                                   {u"UP_VECTOR_Z", u"1"},
                                                   {u"NEAR_CLIP_PLANE", u"2"},
                                                   {u"FAR_CLIP_PLANE", u"20"}});
    LuCamera camera;
    // Loading writes straight into the camera, so a false result still leaves the attributes
    // before FOV applied.
    EXPECT_FALSE(camera.LoadXMLData(doc, path.GetBuffer(), u"Lumora 1.6"));
    ExpectVector(camera.GetPosition(), 1, 2, 3);
    ExpectVector(camera.GetLookAtPosition(), 4, 5, 6);
    ExpectVector(camera.GetUp(), 0, 0, 1);
    EXPECT_EQ(camera.GetFOV(), 45.0f);
    EXPECT_EQ(camera.GetNearClipPlane(), 1.0f); // after FOV: not read
}

TEST_F(LuCameraTest, CopiesByValueTakeTheirOwnIdentity)
{
    LuCamera camera;
    camera.SetName(u"Orbit");
    camera.SetFOV(30);
    // Name and settings are copied, but the copy gets a node ID and a host registration of its
    // own.
    LuCamera copy(camera);
    EXPECT_EQ(LuTestText(copy.GetName()), "Orbit");
    EXPECT_EQ(copy.GetFOV(), 30.0f);
    EXPECT_FALSE(copy.GetNodeID() == camera.GetNodeID());
    EXPECT_TRUE(host->IsRegistered(&copy));
    LuCamera assigned;
    assigned = camera;
    EXPECT_EQ(assigned.GetFOV(), 30.0f);
    EXPECT_TRUE(host->IsRegistered(&camera));
}

TEST_F(LuCameraTest, ReferenceBindsByNameAndFollowsRenames)
{
    LuNode effect;
    LuCamera *front = AddCamera(&effect, u"Front");
    LuCamera *side = AddCamera(&effect, u"Side");
    // The reference sits one level below the cameras, so binding has to look beyond its own
    // siblings.
    LuNode *pass = new LuNode;
    ASSERT_TRUE(effect.AddChild(pass));
    LuCameraReference *reference = new LuCameraReference;
    ASSERT_TRUE(pass->AddChild(reference));
    EXPECT_EQ(LuTestText(reference->GetName()), "Camera");
    // No camera bears the default name "Camera", so the reference starts unbound.
    EXPECT_EQ(reference->GetReference(), nullptr);
    EXPECT_FALSE(reference->IsNodeValid());
    EXPECT_EQ(LuTestChars(reference->GetDescription()), "Invalid camera reference");

    // Binding to a camera also takes over its name.
    reference->SetReference(front);
    EXPECT_EQ(reference->GetReference(), front);
    EXPECT_EQ(LuTestText(reference->GetName()), "Front");
    EXPECT_TRUE(reference->IsNodeValid());
    EXPECT_EQ(LuTestChars(reference->GetDescription()), "References Front");

    // Renaming the bound camera carries the reference along.
    front->SetName(u"Back");
    EXPECT_EQ(LuTestText(reference->GetName()), "Back");
    EXPECT_EQ(reference->GetReference(), front);

    // Another camera renamed to the reference's name is found at the update its rename sends;
    // the first camera of that name wins.
    front->SetName(u"Old");
    EXPECT_EQ(LuTestText(reference->GetName()), "Old");
    // Renaming the reference itself searches afresh; no camera is called "Top" yet, so the old
    // binding is dropped.
    reference->SetName(u"Top");
    EXPECT_EQ(reference->GetReference(), nullptr);
    side->SetName(u"Top");
    EXPECT_EQ(reference->GetReference(), side);

    // Deleting the camera unbinds the reference.
    effect.DeleteChild(side);
    // side no longer points to a live camera here, so only the reference is asked.
    EXPECT_EQ(reference->GetReference(), nullptr);
}

TEST_F(LuCameraTest, ActiveCameraModeOutsideAnEffectIsUnbound)
{
    LuNode root;
    AddCamera(&root, u"Camera");
    LuCameraReference *reference = new LuCameraReference;
    ASSERT_TRUE(root.AddChild(reference));
    // By name the reference finds the camera, as both are called "Camera".
    reference->SetUseActiveCamera(false);
    EXPECT_NE(reference->GetReference(), nullptr);
    reference->SetUseActiveCamera(true);
    EXPECT_TRUE(reference->IsUseActiveCamera());
    // The root is a plain LuNode with no active camera to offer, and the mode does not fall back
    // to the name that matched a moment ago.
    EXPECT_EQ(reference->GetReference(), nullptr);
    EXPECT_FALSE(reference->IsNodeValid());
}

TEST_F(LuCameraTest, ActiveCameraModeFollowsTheEffect)
{
    // The class is registered before the rules are declared, because rules are set up only for
    // owners the factory can make.
    host->AddNodeClass<LuDirectXEffect>(u"LuDirectXEffect");
    host->DeclareChildRules(LuTestHost::StandardChildRules());
    LuDirectXEffect effect;
    LuCamera *a = AddCamera(&effect, u"A");
    LuCamera *b = AddCamera(&effect, u"B");
    LuNode *holder = new LuNode;
    ASSERT_TRUE(effect.AddChild(holder));
    LuCameraReference *reference = new LuCameraReference(u"A");
    ASSERT_TRUE(holder->AddChild(reference));
    reference->SetUseActiveCamera(true);
    EXPECT_EQ(reference->GetReference(), effect.GetActiveCamera());
    effect.SetActiveCamera(b);
    EXPECT_EQ(reference->GetReference(), b);
    // Without an active camera the reference is unbound, although a camera with its name still
    // exists.
    effect.SetActiveCamera(nullptr);
    EXPECT_EQ(reference->GetReference(), nullptr);
    reference->SetUseActiveCamera(false);
    // Following B did not overwrite the reference's own name, so name lookup finds A again.
    EXPECT_EQ(reference->GetReference(), a);
}

TEST_F(LuCameraTest, ReferenceFlagIsStoredAndLoadsOnlyForUpperCaseTRUE)
{
    LuCameraReference reference(u"Main");
    reference.SetUseActiveCamera(true);
    LuString<LuWChar> saved = Save(&reference);
    EXPECT_EQ(Attribute(saved, u"USE_ACTIVE_CAMERA"), "TRUE");

    struct Case
    {
        const char16_t *text; // null: attribute missing
        bool expected;
    } cases[] = {{u"TRUE", true}, {u"true", false}, {u"FALSE", false}, {nullptr, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text ? LuTestText(std::u16string(c.text)) : "(missing)");
        Attributes attributes = {{u"NAME", u"r"}};
        if (c.text)
            attributes.push_back({u"USE_ACTIVE_CAMERA", c.text});
        LuString<LuWChar> path = Element(u"LuCameraReference", attributes);
        LuCameraReference loaded;
        // Starting from the opposite value proves that loading writes the flag: the missing
        // attribute must turn true into false, and still counts as a successful load.
        loaded.SetUseActiveCamera(!c.expected);
        EXPECT_TRUE(loaded.LoadXMLData(doc, path.GetBuffer(), u"Lumora 1.6"));
        EXPECT_EQ(loaded.IsUseActiveCamera(), c.expected);
        EXPECT_EQ(loaded.GetReference(), nullptr);
    }
}
