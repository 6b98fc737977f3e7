// What both viewers do alike with the camera through which they show an effect: which camera the
// mouse moves, the drag each button starts in the host's camera mode, the trackball moves, fitting
// the camera to the models' bounds, and telling the other plug-ins that a camera moved. The view
// and projection matrices, the home view and the standard views follow each viewer's own
// convention and stay with it.
#pragma once

#include "LuBoundBox.h"
#include "LuMatrix4x4.h"
#include "LuPoint.h"
#include "LuWindowPlacementData.h"

#include <functional>
#include <vector>

class LuCamera;
class LuEffect;
class LuMatrix4x4;
class LuPass;
class LuUtilTrackball;

// The host's camera modes (the camera tool buttons).
enum LuViewerCameraModeType {
    LU_VIEWER_CAMERA_ROTATE = 1,
    LU_VIEWER_CAMERA_MOVE = 2,
    LU_VIEWER_CAMERA_ZOOM = 3,
    LU_VIEWER_CAMERA_OVERLOADED = 4, // left drag rotates (pans with Ctrl), middle drag zooms
    LU_VIEWER_CAMERA_MOUSE_INPUT = 5 // the mouse only feeds the predefined variables
};

// What a mouse drag does to the camera.
enum LuViewerDragType {
    LU_VIEWER_DRAG_NONE = 0,
    LU_VIEWER_DRAG_ROTATE = 1,
    LU_VIEWER_DRAG_PAN = 2,
    LU_VIEWER_DRAG_ZOOM = 3
};

// The drag the left button starts in a camera mode, with or without Ctrl held; none in the mouse
// input mode and in an unknown mode.
LuViewerDragType LuViewerLeftButtonDrag(int cameraMode, bool control);
// The drag the middle button starts: zoom in the overloaded mode, none in every other.
LuViewerDragType LuViewerMiddleButtonDrag(int cameraMode);

// Moves the camera for the mouse going from one window position to another: rotating about its
// look-at point (the trackball finds the point on screen through the viewport and the view and
// projection the camera was last drawn with), panning with its look-at point, or zooming towards
// it. Nothing for no drag.
void LuViewerDragCamera(const LuUtilTrackball &trackball, LuCamera &camera, LuViewerDragType drag,
                        const LuRect &viewport, const LuMatrix4x4 &view,
                        const LuMatrix4x4 &projection, const LuPoint &from, const LuPoint &to);
// Zooms as a vertical drag of the given length does (a turn of the wheel).
void LuViewerWheelZoom(const LuUtilTrackball &trackball, LuCamera &camera, int length);

// Places the camera so that the bounds fill the view along its current view direction, sets its
// clip planes around them and makes the up vector orthogonal again. False, with the camera
// unchanged, for empty bounds or a field of view whose half-angle has no positive sine.
bool LuViewerFitCamera(LuCamera &camera, const LuBoundBox &bounds);

// Fits the camera to the bounds of the models of every pass of the effect and announces it; false,
// with nothing announced, without an effect, a pass, a camera or bounds to fit to.
bool LuViewerFitToModels(LuEffect *effect, LuCamera *camera);

// The camera the mouse moves: the effect's active camera, else the viewer's own preview camera;
// null without an effect.
LuCamera *LuViewerActiveCamera(LuEffect *effect, LuCamera *previewCamera);
// The camera a pass is drawn through: the one its camera reference names, else the viewer's own
// preview camera (never the effect's active camera: a pass without a camera of its own does not
// follow it).
LuCamera *LuViewerPassCamera(LuPass *pass, LuCamera *previewCamera);
// Which way the eye looks along z in view space.
enum LuViewerHandedness {
    LU_VIEWER_LEFT_HANDED = 0, // Direct3D: x right, y up, the eye looking down +z
    LU_VIEWER_RIGHT_HANDED = 1 // OpenGL: x right, y up, the eye looking down -z
};
// The camera's view matrix for row vectors, V = T x R: T moves the eye to the origin, R's columns
// are the camera's right, up and view direction, each normalised again (right and view direction
// negated when right-handed).
LuMatrix4x4 LuViewerViewMatrix(const LuCamera &camera, LuViewerHandedness handedness);

// Tells every plug-in that the camera moved (node value changed, without a sender), so open
// camera editors and the predefined variables follow.
void LuViewerAnnounceCamera(LuCamera *camera);

// The effect's passes in order; none for a null effect.
std::vector<LuPass *> LuViewerPasses(LuEffect *effect);
// The union of the non-empty bounds of the models of the passes that count (every pass without
// a test); empty when none has bounds.
LuBoundBox LuViewerModelBounds(LuEffect *effect,
                               const std::function<bool(LuPass *)> &counts = nullptr);
// The size a pass draws at: its first render target's texture when it has one, else the view.
void LuViewerPassSize(LuPass *pass, float viewWidth, float viewHeight, float &width, float &height);
