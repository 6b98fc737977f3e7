/*
 * Computes the viewer's projection, places its camera and maps world points to window pixels.
 * Nothing is kept between calls: results are returned, written to the caller's output or set on
 * the camera passed in. Points are row vectors on the left, so the view matrix comes before the
 * projection in a product.
 */
#include "LuPreviewDx9CameraMath.h"

#include "LuCamera.h"

#include <cmath>

namespace {

const float kDegreesToRadians = 0.017453292f;

} // namespace

LuMatrix4x4 LuPreviewProjectionMatrix(float fovDegrees, float width, float height, float nearPlane,
                                      float farPlane)
{
    float aspect = height != 0.0f ? width / height : 1.0f;
    float f = fovDegrees * kDegreesToRadians * 0.5f;
    // Cotangent of half the field of view: 90 degrees gives y = 1, and a 200 x 100 window then
    // gives x = 0.5.
    float y = std::cos(f) / std::sin(f);
    float x = y / aspect;
    // Depth becomes 0 at the near plane and 1 at the far plane after the divide by w, so the two
    // planes must differ.
    float q = farPlane / (farPlane - nearPlane);
    LuMatrix4x4 p;
    p.SetEntries(0.0f);
    p[0][0] = x;
    p[1][1] = y;
    p[2][2] = q;
    p[2][3] = 1.0f;
    p[3][2] = -nearPlane * q;
    return p;
}

void LuPreviewHomeCamera(LuCamera &camera)
{
    camera.SetLookAt(0.0f, 0.0f, 0.0f);
    camera.SetUp(0.0f, 1.0f, 0.0f);
    camera.SetPosition(0.0f, 0.0f, -200.0f);
    camera.SetFOV(45.0f);
    camera.SetNearClipPlane(1.0f);
    camera.SetFarClipPlane(1000.0f);
}

bool LuPreviewStandardView(LuCamera &camera, int command)
{
    struct View
    {
        int command;
        LuVector3D s, u, v, t;
    };
    LuMatrix4x4 current = camera.GetCameraMatrix();
    float r = current.TransformPoint(LuVector3D(0.0f, 0.0f, 0.0f)).Magnitude();
    const View views[] = {
        {LU_PREVIEW_VIEW_FRONT, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -r}},
        {LU_PREVIEW_VIEW_BACK, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, r}},
        {LU_PREVIEW_VIEW_LEFT, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {-r, 0, 0}},
        {LU_PREVIEW_VIEW_RIGHT, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {r, 0, 0}},
        {LU_PREVIEW_VIEW_TOP, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, r, 0}},
        {LU_PREVIEW_VIEW_BOTTOM, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, -r, 0}},
    };
    for (const View &view : views) {
        if (view.command != command)
            continue;
        LuMatrix4x4 m;
        m.SetEntries(0.0f);
        const LuVector3D *columns[3] = {&view.s, &view.u, &view.v};
        // s, u and v go in as columns, which leaves the camera's axes in the rows. For the left
        // view row 2 becomes (1, 0, 0), pointing from (-r, 0, 0) to the origin.
        for (int c = 0; c < 3; ++c) {
            m[0][c] = columns[c]->x;
            m[1][c] = columns[c]->y;
            m[2][c] = columns[c]->z;
        }
        m[3][0] = view.t.x;
        m[3][1] = view.t.y;
        m[3][2] = view.t.z;
        m[3][3] = 1.0f;
        camera.SetCameraParameters(m, false);
        camera.SetLookAt(0.0f, 0.0f, 0.0f);
        return true;
    }
    return false;
}

bool LuPreviewProjectToWindow(const LuVector3D &point, const LuMatrix4x4 &view,
                              const LuMatrix4x4 &projection, int width, int height, LuVector3D &out)
{
    LuMatrix4x4 m = view * projection;
    const float in[4] = {point.x, point.y, point.z, 1.0f};
    float c[4];
    for (int j = 0; j < 4; ++j)
        c[j] = in[0] * m[0][j] + in[1] * m[1][j] + in[2] * m[2][j] + in[3] * m[3][j];
    // Tested before the divide by w; on false, out keeps its old value.
    if (c[3] <= 0.0f)
        return false;
    float hx = width * 0.5f;
    float hy = height * 0.5f;
    // Window y grows downwards, hence the minus: at 800 x 600, (0.5, 0.5) lands on (600, 150).
    out = LuVector3D(hx + hx * c[0] / c[3], hy - hy * c[1] / c[3], c[2] / c[3]);
    return true;
}
