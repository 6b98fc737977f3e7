// The viewer's camera: its home, fitting the models, the standard views, the mouse in each
// camera mode, the context menu's texts and commands, and the keys.
#include "LuCamera.h"
#include "LuColorVariable.h"
#include "LuMeshModel.h"
#include "LuMeshModelContainer.h"
#include "LuModelData.h"
#include "LuPreviewGLManager.h"
#include "LuPreviewGLTestFixture.h"
#include "LuVertexArray.h"
#include "LuVertexElementArray.h"

#include <cmath>

namespace {

// Compares the components one by one, so a failure names the axis that is off. The default
// tolerance of 0.001 absorbs float rounding; callers pass a wider one where the expected value is
// itself computed.
void ExpectVector(const LuVector3D &v, float x, float y, float z, float tolerance = 1e-3f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// Returns the text of the first item with this command. An unknown command gives an empty string,
// which is also the text of the menu's separators, so compare the result with a non-empty text.
std::u16string MenuText(const std::vector<LuPreviewGLMenuItem> &menu, unsigned int command)
{
    for (const LuPreviewGLMenuItem &item : menu)
        if (item.command == command)
            return item.text;
    return u"";
}

} // namespace

// Shared set-up for the camera tests. Each test calls Open first and asserts that the result is
// not null; only then are Camera() and the three pointers below usable.
class LuPreviewGLCameraTest : public LuPreviewGLTest
{
protected:
    // An effect of one pass over the quad model (extent 2), its camera the preview camera.
    LuPreviewGLManager *Open(int cameraMode)
    {
        // Set before the window opens, so that the viewer starts in the requested mode. Later
        // changes go through LU_MSG_CAMERA_MODE instead.
        host->cameraMode = cameraMode;
        effect = AddEffect(u"Camera");
        // The variable's name has to match the uniform "color" that the fragment shader reads.
        Add(effect, new LuColorVariable(u"color", 1, 1, 1, 1));
        model = AddQuadModel(effect, u"Quad");
        pass = AddPass(effect, u"Pass 0", kLuPassThroughVS, kLuColorFS);
        UseModel(pass, model, AddStandardStreamMap(effect, u"Map"));
        // A fatal assertion cannot be used in a function that returns a value, so failure is
        // passed on as null for the test to assert.
        if (!OpenWindow(effect))
            return nullptr;
        return window->GetManager();
    }
    // Asks the manager anew on each call and dereferences the window unchecked, so it needs a
    // successful Open before it.
    LuCamera *Camera() { return window->GetManager()->GetActiveCamera(); }

    LuOpenGLEffect *effect = nullptr;
    LuModelData *model = nullptr;
    LuGLPass *pass = nullptr;
};

TEST_F(LuPreviewGLCameraTest, TheHomeAndTheStandardViews)
{
    LuPreviewGLManager *manager = Open(4);
    ASSERT_NE(manager, nullptr);
    LuCamera *camera = Camera();
    ASSERT_EQ(camera, manager->GetPreviewCamera());
    EXPECT_EQ(camera->GetName(), u"OpenGL Preview Window Camera");
    ExpectVector(camera->GetPosition(), 0, 0, 200);
    ExpectVector(camera->GetLookAtPosition(), 0, 0, 0);
    EXPECT_EQ(camera->GetFOV(), 45.0f);
    // One row per standard view: the command to send, then the position and up vector the camera
    // must have afterwards.
    struct View
    {
        unsigned int command;
        LuVector3D position;
        LuVector3D up;
    };
    // All six views keep the home distance of 200 from the origin. Top and bottom look along the y
    // axis, so y cannot serve as their up vector; they use +z and -z.
    const View views[] = {
        {LU_GL_CMD_TOP_VIEW, {0, 200, 0}, {0, 0, 1}},
        {LU_GL_CMD_FRONT_VIEW, {0, 0, -200}, {0, 1, 0}},
        {LU_GL_CMD_BACK_VIEW, {0, 0, 200}, {0, 1, 0}},
        {LU_GL_CMD_LEFT_VIEW, {-200, 0, 0}, {0, 1, 0}},
        {LU_GL_CMD_RIGHT_VIEW, {200, 0, 0}, {0, 1, 0}},
        {LU_GL_CMD_BOTTOM_VIEW, {0, -200, 0}, {0, 0, -1}},
    };
    for (const View &view : views) {
        // Adds the command number to any failure message, since the rows share the same
        // expectations.
        SCOPED_TRACE(view.command);
        EXPECT_TRUE(window->OnCommand(view.command, 0));
        ExpectVector(camera->GetPosition(), view.position.x, view.position.y, view.position.z);
        ExpectVector(camera->GetUp(), view.up.x, view.up.y, view.up.z);
        ExpectVector(camera->GetLookAtPosition(), 0, 0, 0);
    }
    // Moves the camera off every standard position first, so that the check after the home message
    // proves the camera was really put back.
    camera->SetPosition(5, 5, 5);
    Send(LU_MSG_CAMERA_HOME);
    ExpectVector(camera->GetPosition(), 0, 0, 200);
    // Commands that are not the viewer's are left to the frame.
    EXPECT_FALSE(window->OnCommand(20007, 0));
    EXPECT_FALSE(window->OnCommand(57632, 0));
}

TEST_F(LuPreviewGLCameraTest, FittingPutsTheModelsBoxInView)
{
    LuPreviewGLManager *manager = Open(4);
    ASSERT_NE(manager, nullptr);
    // A box of extent 100 around (10, 20, 30).
    LuMeshModel *mesh = *model->GetMeshContainer()->BeginModel();
    // The new corners are written straight into the quad's position buffer, as four vertices of
    // three floats each.
    float *positions = reinterpret_cast<float *>(
        mesh->GetVertexArray()
            ->GetVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3)
            ->GetBuffer());
    // x runs from -40 to 60, y from -30 to 70 and z from -20 to 80, which gives the centre (10,
    // 20, 30) and a half extent of 50.
    const float corners[12] = {-40, -30, -20, 60, -30, -20, 60, 70, 80, -40, 70, 80};
    std::copy(corners, corners + 12, positions);
    // Writing through the raw pointer changes no bounding box, so both the mesh and its container
    // are marked for recomputation before the fit.
    mesh->SetBoundBoxDirty(true);
    model->GetMeshContainer()->SetBoundBoxDirty(true);
    ASSERT_TRUE(window->OnCommand(LU_GL_CMD_FIT_MODEL, 0));
    LuCamera *camera = Camera();
    // The distance at which a half extent of 50 fills half of the 45 degree field of view: 50 /
    // tan(22.5°), about 120.7.
    const float d = 50.0f / std::tan(22.5f * 3.14159265f / 180.0f);
    ExpectVector(camera->GetLookAtPosition(), 10, 20, 30);
    // The distance counts from the box's near face, not its centre: z = 30 + 50 + 120.7, about
    // 200.7.
    ExpectVector(camera->GetPosition(), 10, 20, 30 + 50 + d, 1e-2f);
    EXPECT_NEAR(camera->GetNearClipPlane(), d / 2, 1e-3);
    // With these numbers the near plane is at about 60.4 and the far plane at about 1170.7.
    EXPECT_NEAR(camera->GetFarClipPlane(), 1000 + 50 + d, 1e-2);
    // Models without a box leave the camera as it is.
    mesh->GetVertexArray()->SetNumVertices(0, false);
    mesh->SetNumIndices(0, false);
    mesh->SetBoundBoxDirty(true);
    model->GetMeshContainer()->SetBoundBoxDirty(true);
    // A position no fit would produce, so an unwanted fit shows up.
    camera->SetPosition(1, 2, 3);
    window->OnCommand(LU_GL_CMD_FIT_MODEL, 0);
    ExpectVector(camera->GetPosition(), 1, 2, 3);
}

TEST_F(LuPreviewGLCameraTest, TheMouseMovesTheCameraAsTheCameraModeSays)
{
    LuPreviewGLManager *manager = Open(4);
    ASSERT_NE(manager, nullptr);
    LuCamera *camera = Camera();
    Frame(); // the active view and projection the rotation starts from
    // Reads the camera at each call, so it gives the distance after the latest mouse event.
    auto distance = [camera]() {
        return (camera->GetPosition() - camera->GetLookAtPosition()).Magnitude();
    };
    // Left drag rotates about the look-at point: same distance, new place.
    window->OnButtonDown(32, 32, 0, 0);
    EXPECT_EQ(manager->GetDragMode(), 1);
    EXPECT_TRUE(window->captured);
    window->OnMouseMove(40, 32, 0);
    window->OnButtonUp(40, 32, 0, 0);
    EXPECT_FALSE(window->captured);
    EXPECT_EQ(manager->GetDragMode(), 0);
    EXPECT_NEAR(distance(), 200.0f, 1e-2f);
    // The camera started at x = 0, so a clear x offset shows that the 8 pixel drag turned it.
    EXPECT_GT(std::fabs(camera->GetPosition().x), 1.0f);
    ExpectVector(camera->GetLookAtPosition(), 0, 0, 0);
    // Ctrl + left drag pans: the look-at point moves along.
    window->OnButtonDown(32, 32, 0, LU_MK_CONTROL);
    EXPECT_EQ(manager->GetDragMode(), 2);
    window->OnMouseMove(32, 40, LU_MK_CONTROL);
    window->OnButtonUp(32, 40, 0, LU_MK_CONTROL);
    EXPECT_GT((camera->GetLookAtPosition() - LuVector3D(0, 0, 0)).Magnitude(), 0.1f);
    // Position and look-at point shift together when panning, so their distance stays at 200.
    EXPECT_NEAR(distance(), 200.0f, 1e-2f);
    // Middle drag zooms.
    window->OnButtonDown(32, 32, 2, 0);
    EXPECT_EQ(manager->GetDragMode(), 3);
    // Dragging 20 pixels down brings the camera closer.
    window->OnMouseMove(32, 52, 0);
    window->OnButtonUp(32, 52, 2, 0);
    EXPECT_LT(distance(), 199.0f);
    // A wheel notch moves by 12 % of the distance.
    const float before = distance();
    window->OnMouseWheel(120);
    // For example, a distance of 150 would become 132.
    EXPECT_NEAR(distance(), before * 0.88f, 0.01f);
    // The change is told to camera editors once a drag ends.
    EXPECT_FALSE(host->BroadcastsOf(LU_MSG_NODE_VALUE_CHANGED).empty());

    // Mode 5: the mouse feeds the variables, the camera stays, no menu opens.
    Send(LU_MSG_CAMERA_MODE, reinterpret_cast<LuNode *>(intptr_t(5)));
    // The mode number travels in the message's node argument, cast to a pointer; it is never
    // dereferenced as a node here.
    EXPECT_EQ(manager->GetCameraMode(), 5);
    const LuVector3D kept = camera->GetPosition();
    window->OnButtonDown(10, 10, 0, 0);
    EXPECT_EQ(manager->GetLeftButton(), 1);
    window->OnMouseMove(50, 50, 0);
    window->OnButtonUp(50, 50, 0, 0);
    ExpectVector(camera->GetPosition(), kept.x, kept.y, kept.z);
    window->OnButtonDown(10, 10, 1, 0);
    EXPECT_EQ(window->menus, 0);
    EXPECT_EQ(manager->GetRightButton(), 1);
    // Releases the button so that the next mode starts with none held.
    window->OnButtonUp(10, 10, 1, 0);
    // Mode 1: the middle button does not drag.
    Send(LU_MSG_CAMERA_MODE, reinterpret_cast<LuNode *>(intptr_t(1)));
    window->OnButtonDown(10, 10, 2, 0);
    EXPECT_EQ(manager->GetDragMode(), 0);
    window->OnButtonUp(10, 10, 2, 0);
}

TEST_F(LuPreviewGLCameraTest, TheContextMenuAndTheKeysAgreeOnWhatIsShown)
{
    LuPreviewGLManager *manager = Open(4);
    ASSERT_NE(manager, nullptr);
    const std::vector<LuPreviewGLMenuItem> &menu = manager->GetContextMenu();
    const std::vector<std::u16string> texts = {u"Clear Color",
                                               u"Camera Settings",
                                               u"",
                                               u"Show Triad",
                                               u"Show Bounding Box",
                                               u"",
                                               u"Fit Model to Screen",
                                               u"",
                                               u"Original View",
                                               u"Front View",
                                               u"Back View",
                                               u"Left View",
                                               u"Right View",
                                               u"Top View",
                                               u"Bottom View"};
    // Fatal, because the loop below indexes the menu by the expected texts.
    ASSERT_EQ(menu.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(menu[i].text, texts[i]) << i;
    // The A key and the menu item both toggle the triad; the item reads what it will do.
    window->OnKeyDown('A');
    EXPECT_TRUE(manager->IsTriadShown());
    EXPECT_EQ(MenuText(manager->GetContextMenu(), LU_GL_CMD_TRIAD), u"Hide Triad");
    // The entry the test window picks when the right button opens the menu.
    window->menuChoice = LU_GL_CMD_TRIAD;
    window->OnButtonDown(20, 20, 1, 0);
    EXPECT_EQ(window->menus, 1);
    EXPECT_FALSE(manager->IsTriadShown());
    // The menu was opened while the triad was shown, so its copy still says "Hide"; the manager's
    // own menu has moved on to "Show".
    EXPECT_EQ(MenuText(window->lastMenu, LU_GL_CMD_TRIAD), u"Hide Triad");
    EXPECT_EQ(MenuText(manager->GetContextMenu(), LU_GL_CMD_TRIAD), u"Show Triad");
    window->OnKeyDown('B');
    EXPECT_EQ(MenuText(manager->GetContextMenu(), LU_GL_CMD_BOUNDING_BOX), u"Hide Bounding Box");
    // The keys of the viewer.
    window->OnKeyDown('P');
    EXPECT_EQ(manager->GetViewMode(), 1);
    window->OnKeyDown('R');
    // R replaces the mode set by P directly, going from 1 to 2. Pressing the key of the current
    // mode returns to 0.
    EXPECT_EQ(manager->GetViewMode(), 2);
    window->OnKeyDown('R');
    EXPECT_EQ(manager->GetViewMode(), 0);
    window->OnKeyDown('P');
    window->OnKeyDown('P');
    EXPECT_EQ(manager->GetViewMode(), 0);
    window->OnKeyDown('S');
    EXPECT_TRUE(manager->AreStatisticsShown());
    // Drops the messages printed so far, because the help text is compared with the whole output.
    host->output.clear();
    window->OnKeyDown('H');
    EXPECT_EQ(LuTestText(Output()),
              "P r e v i e w   w i n d o w   s h o r t c u t s:\n"
              "\t's'  : output rendering statistics\n"
              "\t'u'  : update all rendering resources for the current effect\n"
              "\t'p'  : draw individual pass output in separate viewports\n"
              "\t'a'  : toggle axes triad display in the preview window\n"
              "\t'm'  : reload all models used for rendering current effect\n"
              "\t't'  : reload all textures used for rendering current effect\n"
              "\t'b'  : display bounding box for the geometry of current effect\n"
              "\t'h'  : help\n"
              "\tspace: update rendering output in REF\n");
}

TEST_F(LuPreviewGLCameraTest, ThePassGridAndTheOverlaysDraw)
{
    LuPreviewGLManager *manager = Open(4);
    ASSERT_NE(manager, nullptr);
    // Adds passes 1 to 4 to the one made by Open, five in all.
    for (int i = 1; i < 5; ++i) {
        LuGLPass *more = AddPass(effect, (u"Pass " + std::u16string(1, char16_t(u'0' + i))).c_str(),
                                 kLuPassThroughVS, kLuColorFS);
        UseModel(more, model, pass->GetStreamMap());
    }
    // The passes were added after the window opened, so the effect is shown again to take them in.
    Send(LU_MSG_SHOW_EFFECT, effect);
    manager->SetViewportSize(800, 600, false);
    window->OnKeyDown('P');
    // Five passes do not fit in 2 x 2 cells, so the grid is 3 x 3.
    EXPECT_EQ(manager->GetPassGridSize(), 3);
    // Three cells take 789 of the 800 pixels across and 588 of the 600 down; the rest is left
    // between and around them.
    EXPECT_EQ(manager->GetPassViewportWidth(), 263);
    EXPECT_EQ(manager->GetPassViewportHeight(), 196);
    // No enabled pass: the cells are empty, the grid keeps its size.
    for (auto it = effect->BeginPasses(); it != effect->EndPasses(); ++it)
        (*it)->Enable(false);
    // Enable was called on the passes without any message to the viewer, so the cell size is
    // recomputed by hand.
    manager->ComputePassViewportSize();
    EXPECT_EQ(manager->GetPassViewportWidth(), 0);
    EXPECT_EQ(manager->GetPassGridSize(), 3);
    // A size of zero is raised to one pixel in both directions.
    manager->SetViewportSize(0, 0, false);
    EXPECT_EQ(manager->GetViewportWidth(), 1);
    EXPECT_EQ(manager->GetViewportHeight(), 1);
}
