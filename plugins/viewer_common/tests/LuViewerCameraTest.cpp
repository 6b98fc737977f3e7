// The camera moves both viewers share: the drag each button starts, the trackball moves, fitting
// to bounds, the camera the mouse moves, and the announcement of a moved camera.
#include "LuViewerCamera.h"

#include "LuCamera.h"
#include "LuCameraReference.h"
#include "LuEffect.h"
#include "LuMeshModelContainer.h"
#include "LuMessageType.h"
#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuPass.h"
#include "LuTestHost.h"
#include "LuTestHostEffectClasses.h"
#include "LuTestHostMediaClasses.h"
#include "LuUtilTrackball.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Compares each component on its own, and goes on after a mismatch so that a failure shows all
// three. Callers widen the tolerance where positions come from tangents and run into the hundreds.
void ExpectVector(const LuVector3D &expected, const LuVector3D &actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

using LuViewerCameraTest = LuHostTest;

// Effects with cameras and passes, as the tests of which camera is used build them.
void DeclareCameraClasses(LuTestHost *host)
{
    // The child rules go in together with the classes because the tests using this helper assert
    // that AddChild accepts their cameras, passes and camera references.
    LuAddEffectNodeClasses(host);
    host->AddNodeClass<LuCamera>(u"LuCamera");
    host->DeclareChildRules(LuTestHost::StandardChildRules());
}

// Control changes the outcome in one place only: the left button in overloaded mode, which pans
// with it and rotates without. The middle button function takes no control argument at all. Modes
// 0 and 6 match none of the named ones and must start no drag.
TEST(LuViewerDragTest, EachButtonStartsTheDragOfTheCameraMode)
{
    struct Case
    {
        int cameraMode;
        bool control;
        LuViewerDragType left, middle;
    };
    const Case cases[] = {
        {LU_VIEWER_CAMERA_ROTATE, false, LU_VIEWER_DRAG_ROTATE, LU_VIEWER_DRAG_NONE},
        {LU_VIEWER_CAMERA_ROTATE, true, LU_VIEWER_DRAG_ROTATE, LU_VIEWER_DRAG_NONE},
        {LU_VIEWER_CAMERA_MOVE, false, LU_VIEWER_DRAG_PAN, LU_VIEWER_DRAG_NONE},
        {LU_VIEWER_CAMERA_ZOOM, false, LU_VIEWER_DRAG_ZOOM, LU_VIEWER_DRAG_NONE},
        {LU_VIEWER_CAMERA_OVERLOADED, false, LU_VIEWER_DRAG_ROTATE, LU_VIEWER_DRAG_ZOOM},
        {LU_VIEWER_CAMERA_OVERLOADED, true, LU_VIEWER_DRAG_PAN, LU_VIEWER_DRAG_ZOOM},
        {LU_VIEWER_CAMERA_MOUSE_INPUT, false, LU_VIEWER_DRAG_NONE, LU_VIEWER_DRAG_NONE},
        {LU_VIEWER_CAMERA_MOUSE_INPUT, true, LU_VIEWER_DRAG_NONE, LU_VIEWER_DRAG_NONE},
        {0, false, LU_VIEWER_DRAG_NONE, LU_VIEWER_DRAG_NONE},
        {6, true, LU_VIEWER_DRAG_NONE, LU_VIEWER_DRAG_NONE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.cameraMode << " control " << c.control);
        EXPECT_EQ(c.left, LuViewerLeftButtonDrag(c.cameraMode, c.control));
        EXPECT_EQ(c.middle, LuViewerMiddleButtonDrag(c.cameraMode));
    }
}

// A camera 200 units from the origin looking at it, dragged 8 pixels each way.
TEST_F(LuViewerCameraTest, DragsRotatePanAndZoomAboutTheLookAtPoint)
{
    // The three flags tell the drags apart: whether the eye moved, whether its distance to the
    // look-at point stayed at 200, and whether the look-at point itself moved. Rotation moves only
    // the eye at a constant distance, a pan shifts both together, and a zoom changes the distance
    // alone.
    struct Case
    {
        LuViewerDragType drag;
        LuPoint to;
        bool moves, keepsDistance, movesTarget;
    };
    // Each drag starts at {32, 32}, the centre of the viewport. Rotation goes 8 pixels along x,
    // the pan 8 along y and the zoom 20 along y, which must bring the eye nearer. The last row
    // moves along both axes to show that no drag type means no movement.
    const Case cases[] = {
        {LU_VIEWER_DRAG_ROTATE, {40, 32}, true, true, false},
        {LU_VIEWER_DRAG_PAN, {32, 40}, true, true, true},
        {LU_VIEWER_DRAG_ZOOM, {32, 52}, true, false, false},
        {LU_VIEWER_DRAG_NONE, {40, 40}, false, true, false},
    };
    const LuRect viewport = {0, 0, 64, 64};
    // The view and projection the camera was drawn with: 200 units down the z axis, a 45 degree
    // perspective (row vectors).
    const float cot = 1.0f / std::tan(22.5f * 3.14159265f / 180.0f);
    // With row vectors the translation sits in the last row, so the origin lands at z = -200 in
    // view space, in front of an eye that looks down -z.
    const float viewValues[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -200, 1};
    // These are the terms for near 1 and far 1000, the clip planes set on the camera below: -(1000
    // + 1) / (1000 - 1) is about -1.002 and -2 * 1000 * 1 / 999 about -2.002. The -1 in the third
    // row makes w the distance, 200 for the origin.
    const float projectionValues[16] = {cot, 0, 0,       0,  0, cot, 0,       0,
                                        0,   0, -1.002f, -1, 0, 0,   -2.002f, 0};
    const LuMatrix4x4 view(viewValues), projection(projectionValues);
    for (const Case &c : cases)
        for (LuCoordinateSystem system :
             {LU_COORDINATE_SYSTEM_LEFT_HANDED, LU_COORDINATE_SYSTEM_RIGHT_HANDED}) {
            SCOPED_TRACE(testing::Message() << "drag " << c.drag << " system " << system);
            // A new camera for each combination, because the drag changes it in place and the
            // checks measure from (0, 0, 200).
            LuCamera camera;
            camera.SetLookAt(0, 0, 0);
            camera.SetUp(0, 1, 0);
            camera.SetPosition(0, 0, 200);
            camera.SetFOV(45);
            camera.SetNearClipPlane(1);
            camera.SetFarClipPlane(1000);
            const LuUtilTrackball trackball(system);
            LuViewerDragCamera(trackball, camera, c.drag, viewport, view, projection, {32, 32},
                               c.to);
            const float distance = (camera.GetPosition() - camera.GetLookAtPosition()).Magnitude();
            // The 0.1 threshold separates a real move from rounding. The look-at point starts at
            // the origin, so further down its magnitude alone tells how far it went.
            EXPECT_EQ(c.moves, (camera.GetPosition() - LuVector3D(0, 0, 200)).Magnitude() > 0.1f);
            if (c.keepsDistance)
                EXPECT_NEAR(200.0f, distance, 1e-2f);
            else
                EXPECT_LT(distance, 199.0f);
            EXPECT_EQ(c.movesTarget, camera.GetLookAtPosition().Magnitude() > 0.1f);
        }
}

// The wheel length must act like a drag from {0, 0} to {0, length}. A sign change reverses the
// zoom, and 0 has to leave the camera at its distance of 200.
TEST_F(LuViewerCameraTest, AWheelTurnZoomsAsAVerticalDrag)
{
    const int lengths[] = {120, 12, -120, 0};
    for (int length : lengths) {
        SCOPED_TRACE(length);
        LuCamera camera, dragged;
        for (LuCamera *c : {&camera, &dragged}) {
            c->SetLookAt(0, 0, 0);
            c->SetPosition(0, 0, -200);
        }
        // Each camera gets its own trackball, so neither move can influence the other through the
        // trackball.
        const LuUtilTrackball wheel(LU_COORDINATE_SYSTEM_LEFT_HANDED),
            drag(LU_COORDINATE_SYSTEM_LEFT_HANDED);
        LuViewerWheelZoom(wheel, camera, length);
        LuMatrix4x4 identity;
        identity.Identity();
        // The wheel call takes no viewport or matrices. The drag needs some, and identity matrices
        // with a 64 by 64 viewport must be enough for a zoom to agree with it.
        LuViewerDragCamera(drag, dragged, LU_VIEWER_DRAG_ZOOM, {0, 0, 64, 64}, identity, identity,
                           {0, 0}, {0, length});
        ExpectVector(dragged.GetPosition(), camera.GetPosition());
        const float distance = camera.GetPosition().Magnitude();
        if (length == 0)
            EXPECT_NEAR(200.0f, distance, 1e-3f);
        else
            EXPECT_NE(200.0f, distance);
    }
}

// An eye 200 units in front of the origin along -z, and one 100 units out on +x, both looking at
// the origin: in view space the origin lies ahead of the eye, on +z left-handed and on -z
// right-handed, and the two conventions see world x on opposite sides.
TEST_F(LuViewerCameraTest, ViewMatricesOfBothHandednesses)
{
    struct Case
    {
        const char *what;
        LuVector3D eye;
        LuViewerHandedness handedness;
        LuVector3D point, expected;
    };
    // For the eye on -z the right-handed z axis points from target to eye, (0, 0, -1), and x is up
    // cross z, (-1, 0, 0). So world (10, 0, 0) becomes (-10, 0, -200). Left-handed, z points at
    // the target and x stays (1, 0, 0), which gives (10, 0, 200).
    const LuVector3D eyeOnZ(0, 0, -200), eyeOnX(100, 0, 0);
    const Case cases[] = {
        {"left: origin", eyeOnZ, LU_VIEWER_LEFT_HANDED, {0, 0, 0}, {0, 0, 200}},
        {"left: +x stays right", eyeOnZ, LU_VIEWER_LEFT_HANDED, {10, 0, 0}, {10, 0, 200}},
        {"left: +y stays up", eyeOnZ, LU_VIEWER_LEFT_HANDED, {0, 10, 0}, {0, 10, 200}},
        {"left: eye on x", eyeOnX, LU_VIEWER_LEFT_HANDED, {0, 0, 0}, {0, 0, 100}},
        {"right: origin", eyeOnZ, LU_VIEWER_RIGHT_HANDED, {0, 0, 0}, {0, 0, -200}},
        {"right: +x turns left", eyeOnZ, LU_VIEWER_RIGHT_HANDED, {10, 0, 0}, {-10, 0, -200}},
        {"right: +y stays up", eyeOnZ, LU_VIEWER_RIGHT_HANDED, {0, 10, 0}, {0, 10, -200}},
        {"right: eye on x", eyeOnX, LU_VIEWER_RIGHT_HANDED, {0, 0, 0}, {0, 0, -100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LuCamera camera;
        camera.SetPosition(c.eye);
        camera.SetLookAt(0, 0, 0);
        camera.SetUp(0, 1, 0);
        const LuMatrix4x4 view = LuViewerViewMatrix(camera, c.handedness);
        // The point goes through the translation too, so a matrix with correct axes but a wrong
        // eye offset also fails.
        ExpectVector(c.expected, view.TransformPoint(c.point));
    }
}

// Fitting a 10-unit cube centred at (5, 0, 0), and a box of extent 100 around (10, 20, 30), along
// the camera's view direction.
TEST_F(LuViewerCameraTest, FitToBounds)
{
    const float kPi = 3.14159265f;
    struct Case
    {
        const char *what;
        float fov;
        LuVector3D look; // the camera's view direction
        LuBoundBox bounds;
        LuVector3D position, target;
        float nearPlane, farPlane;
    };
    // Half the extent of 100 over the tangent of half the 45 degree field of view, about 120.71:
    // how far the eye must stand from the near face of the box for that face to fill the view.
    const float d45 = 50.0f / std::tan(22.5f * kPi / 180.0f);
    // The eye stands at half + d from the centre, against the view direction. The near plane is d
    // / 2 and the far plane ten extents beyond half + d. For the cube that is 5 + 5 = 10, 2.5 and
    // 100 + 10 = 110. For the box it is a z of 30 + 50 + 120.71 = 200.71, a near plane of 60.36
    // and a far plane of 1170.71.
    const Case cases[] = {
        // Half-angle 45 degrees: d = half = 5, c = 10.
        {"looking along +z",
         90.0f,
         {0, 0, 1},
         LuBoundBox(LuVector3D(0, -5, -5), LuVector3D(10, 5, 5)),
         {5, 0, -10},
         {5, 0, 0},
         2.5f,
         110.0f},
        {"looking along -z",
         45.0f,
         {0, 0, -1},
         LuBoundBox(LuVector3D(-40, -30, -20), LuVector3D(60, 70, 80)),
         {10, 20, 30 + 50 + d45},
         {10, 20, 30},
         d45 / 2,
         1000 + 50 + d45},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LuCamera camera;
        // Looking from -200 times the direction towards the origin gives exactly the wanted view
        // direction. Fitting must keep that direction and replace both the distance and the
        // target.
        camera.SetPosition(c.look * -200.0f);
        camera.SetLookAt(0, 0, 0);
        camera.SetUp(0, 1, 0);
        camera.SetFOV(c.fov);
        ASSERT_TRUE(LuViewerFitCamera(camera, c.bounds));
        ExpectVector(c.position, camera.GetPosition(), 1e-2f);
        ExpectVector(c.target, camera.GetLookAtPosition(), 1e-3f);
        EXPECT_NEAR(c.nearPlane, camera.GetNearClipPlane(), 1e-3f);
        EXPECT_NEAR(c.farPlane, camera.GetFarClipPlane(), 1e-2f);
        ExpectVector(LuVector3D(0, 1, 0), camera.GetUp());

        // Empty bounds and a zero field of view change nothing.
        const LuVector3D fitted = camera.GetPosition();
        LuBoundBox empty;
        // Bounds without any extent give no centre or distance to fit to, so the fit has to report
        // false.
        empty.SetEmpty(true);
        EXPECT_FALSE(LuViewerFitCamera(camera, empty));
        // A zero angle has a zero tangent, which would put the eye infinitely far away. The
        // position is compared after both refusals, so either of them moving the camera would
        // show.
        camera.SetFOV(0.0f);
        EXPECT_FALSE(LuViewerFitCamera(camera, c.bounds));
        ExpectVector(fitted, camera.GetPosition());
    }
}

// Two passes draw two models side by side; fitting takes in both and is announced once.
TEST_F(LuViewerCameraTest, FitToModelsTakesInEveryPass)
{
    LuAddEffectNodeClasses(host);
    LuAddMediaNodeClasses(*host);
    host->DeclareChildRules(LuTestHost::StandardChildRules());
    LuDirectXEffect effect;
    LuCamera camera;
    camera.SetPosition(0, 0, -50);
    camera.SetLookAt(0, 0, 0);
    camera.SetUp(0, 1, 0);
    camera.SetFOV(90.0f);
    host->broadcasts.clear();
    EXPECT_FALSE(LuViewerFitToModels(&effect, &camera)) << "no pass";
    const struct
    {
        const LuWChar *name;
        LuBoundBox bounds;
    } models[] = {
        {u"Left", LuBoundBox(LuVector3D(-20, -5, -5), LuVector3D(-10, 5, 5))},
        {u"Right", LuBoundBox(LuVector3D(10, -5, -5), LuVector3D(40, 5, 5))},
    };
    int index = 0;
    for (const auto &m : models) {
        LuModelData *model = new LuModelData(m.name, u"");
        ASSERT_TRUE(model->CreateMeshModelContainer());
        // The box is marked up to date so that the one written next is taken as it is. A dirty box
        // would be worked out from a container that holds no mesh.
        model->GetMeshContainer()->SetBoundBoxDirty(false);
        model->GetMeshContainer()->GetBoundBox() = m.bounds;
        ASSERT_TRUE(effect.AddChild(model));
        LuPass *pass = new LuPass(m.name, index++);
        ASSERT_TRUE(effect.AddChild(pass));
        // The pass reaches its model by name, and model and pass share that name here. The update
        // after the loop runs once all nodes are in place, so the references can find their
        // models.
        ASSERT_TRUE(pass->AddChild(new LuModelReference(m.name)));
    }
    effect.UpdateAll(LU_NODE_UPDATE_GENERAL, &effect);
    ASSERT_EQ(2u, LuViewerPasses(&effect).size());
    // Building the effect must have announced nothing, otherwise the count of one further down
    // would not belong to the fit.
    EXPECT_TRUE(host->broadcasts.empty());

    EXPECT_FALSE(LuViewerFitToModels(&effect, nullptr));
    EXPECT_FALSE(LuViewerFitToModels(nullptr, &camera));
    EXPECT_TRUE(host->broadcasts.empty());
    // The boxes together span x from -20 to 40, so the target must be x = 10. Taking only the left
    // model would give -15, only the right one 25.
    ASSERT_TRUE(LuViewerFitToModels(&effect, &camera));
    // The centre of both models together.
    ExpectVector(LuVector3D(10, 0, 0), camera.GetLookAtPosition());
    const auto changed = host->BroadcastsOf(LU_MSG_NODE_VALUE_CHANGED);
    // Asserted before the first entry is read, since indexing an empty list would be undefined. It
    // also proves one announcement for the whole fit, not one per model.
    ASSERT_EQ(1u, changed.size());
    EXPECT_EQ(reinterpret_cast<intptr_t>(&camera), changed[0].param1);
}

// The preview camera is a fallback only when there is an effect. With a null effect the answer is
// null even though a preview camera was passed in.
TEST_F(LuViewerCameraTest, TheMouseMovesTheActiveCameraElseThePreviewCamera)
{
    DeclareCameraClasses(host);
    LuCamera preview;
    LuDirectXEffect effect;
    LuCamera *own = new LuCamera;
    own->SetName(u"Camera");
    ASSERT_TRUE(effect.AddChild(own));
    struct Case
    {
        const char *what;
        LuEffect *effect;
        LuCamera *active; // the effect's active camera
        LuCamera *moved;
    };
    const Case cases[] = {
        {"no effect", nullptr, nullptr, nullptr},
        {"an effect without an active camera", &effect, nullptr, &preview},
        {"an effect with one", &effect, own, own},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The active camera is set in each row that has an effect, null included, so no row
        // depends on the one before.
        if (c.effect)
            c.effect->SetActiveCamera(c.active);
        EXPECT_EQ(c.moved, LuViewerActiveCamera(c.effect, &preview));
    }
    EXPECT_TRUE(LuViewerPasses(nullptr).empty());
    EXPECT_TRUE(LuViewerPasses(&effect).empty());
    // This effect has cameras but no pass, so no model adds to the bounds and they stay empty.
    EXPECT_TRUE(LuViewerModelBounds(&effect).IsEmpty());
    float width = 0, height = 0;
    // Without a pass the size handed in comes back unchanged; the outputs start at 0 to show that
    // they were written.
    LuViewerPassSize(nullptr, 320, 240, width, height);
    EXPECT_EQ(320.0f, width);
    EXPECT_EQ(240.0f, height);
}

// A pass is drawn through the camera its reference names; without one (or with a reference to
// nothing) through the viewer's preview camera, even when the effect has an active camera.
TEST_F(LuViewerCameraTest, APassLooksThroughItsReferencedCameraElseThePreviewCamera)
{
    DeclareCameraClasses(host);
    LuCamera preview;
    LuDirectXEffect effect;
    LuCamera *active = new LuCamera, *other = new LuCamera;
    active->SetName(u"Active");
    other->SetName(u"Other");
    ASSERT_TRUE(effect.AddChild(active) && effect.AddChild(other));
    effect.SetActiveCamera(active);
    LuPass *plain = new LuPass(u"Plain", 0);
    LuPass *named = new LuPass(u"Named", 1);
    LuPass *following = new LuPass(u"Following", 2);
    LuPass *dangling = new LuPass(u"Dangling", 3);
    ASSERT_TRUE(effect.AddChild(plain) && effect.AddChild(named) && effect.AddChild(following) &&
                effect.AddChild(dangling));
    ASSERT_TRUE(named->AddChild(new LuCameraReference(u"Other")));
    // This reference has no name and follows the effect's active camera through its flag, while
    // the named one must ignore the active camera.
    LuCameraReference *useActive = new LuCameraReference;
    ASSERT_TRUE(following->AddChild(useActive));
    useActive->SetUseActiveCamera(true);
    ASSERT_TRUE(dangling->AddChild(new LuCameraReference(u"Missing")));
    // Run after all cameras, passes and references are attached, so that names are looked up in
    // the complete effect. "Missing" finds nothing and must lead to the preview camera, not to the
    // active one.
    effect.UpdateAll(LU_NODE_UPDATE_GENERAL, &effect);
    struct Case
    {
        LuPass *pass;
        LuCamera *seenThrough;
    };
    const Case cases[] = {{plain, &preview},
                          {named, other},
                          {following, active},
                          {dangling, &preview},
                          {nullptr, &preview}};
    for (const Case &c : cases) {
        // The last row has no pass, so its name must not be read.
        SCOPED_TRACE(c.pass ? LuTestText(LuStdString(c.pass->GetName())) : "no pass");
        EXPECT_EQ(c.seenThrough, LuViewerPassCamera(c.pass, &preview));
    }
}

TEST_F(LuViewerCameraTest, AMovedCameraIsAnnouncedWithoutASender)
{
    LuCamera camera;
    // Drops whatever creating the camera may have sent, so the single message counted below comes
    // from the announcement.
    host->broadcasts.clear();
    LuViewerAnnounceCamera(&camera);
    const auto changed = host->BroadcastsOf(LU_MSG_NODE_VALUE_CHANGED);
    ASSERT_EQ(1u, changed.size());
    EXPECT_EQ(reinterpret_cast<intptr_t>(&camera), changed[0].param1);
    EXPECT_EQ(nullptr, changed[0].sender);
}

} // namespace
