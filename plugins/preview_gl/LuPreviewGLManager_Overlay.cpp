// What the viewer draws over the effect (triad, bounding box, statistics, status text), the
// frame rate and effect time, the pass-array grid, and on-demand rendering of effects that the
// driver runs in software.
#include "ILuApplication.h"
#include "LuCamera.h"
#include "LuEffect.h"
#include "LuGLPass.h"
#include "LuMeshModelContainer.h"
#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuPreviewGLClock.h"
#include "LuPreviewGLExt.h"
#include "LuPreviewGLLog.h"
#include "LuPreviewGLManager.h"
#include "LuPreviewGLWindow.h"
#include "LuUtilWaitCursor.h"
#include "LuViewerCamera.h"

#include <cmath>

namespace {

// Loads a column-major perspective matrix that looks down -z, taking the field of view in degrees.
// With 90 degrees, an 800 x 400 viewport, near 1 and far 100, cotangent is 1, matrix[0] 0.5,
// matrix[10] about -1.02 and matrix[14] about -2.02, so a point on the near plane gets depth -1.
// The old projection is replaced without being saved, and GL_MODELVIEW is left current, which the
// callers' glPushMatrix relies on.
void LoadPerspective(const LuGLEntryPoints &gl, LuCamera *camera, int width, int height)
{
    const float aspect = height == 0 ? 1.0f : static_cast<float>(width) / height;
    const float h = camera->GetFOV() * 0.5f * 0.017453292f;
    const float n = camera->GetNearClipPlane(), z = camera->GetFarClipPlane();
    float matrix[16] = {};
    // A zero field of view would divide by zero, as would equal clip planes below; each case falls
    // back to a fixed value.
    const float cotangent = std::sin(h) != 0.0f ? std::cos(h) / std::sin(h) : 1.0f;
    matrix[0] = cotangent / aspect;
    matrix[5] = cotangent;
    matrix[10] = n != z ? (z + n) / (n - z) : -1.0f;
    matrix[11] = -1.0f;
    matrix[14] = n != z ? 2.0f * z * n / (n - z) : 0.0f;
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadMatrixf(matrix);
    gl.glMatrixMode(GL_MODELVIEW);
}

} // namespace

// Saves the program and three enable flags in members, one set only, so Begin/End pairs must not
// nest: a second call would overwrite the saved state with the overlay's own.
void LuPreviewGLManager::BeginOverlay()
{
    const LuGLEntryPoints *gl = LuGLCurrent();
    if (!gl)
        return;
    m_savedProgram = gl->glGetHandleARB(GL_PROGRAM_OBJECT_ARB);
    // The overlay is drawn with the fixed-function pipeline, so the effect's program must be off
    // or it would shade the lines and text.
    gl->glUseProgramObjectARB(0);
    m_savedDepthTest = gl->glIsEnabled(GL_DEPTH_TEST);
    m_savedBlend = gl->glIsEnabled(GL_BLEND);
    m_savedAlphaTest = gl->glIsEnabled(GL_ALPHA_TEST);
    gl->glDisable(GL_DEPTH_TEST);
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_ALPHA_TEST);
}

void LuPreviewGLManager::EndOverlay()
{
    const LuGLEntryPoints *gl = LuGLCurrent();
    if (!gl)
        return;
    gl->glUseProgramObjectARB(m_savedProgram);
    auto restore = [gl](GLenum cap, bool enabled) {
        if (enabled)
            gl->glEnable(cap);
        else
            gl->glDisable(cap);
    };
    restore(GL_DEPTH_TEST, m_savedDepthTest);
    restore(GL_BLEND, m_savedBlend);
    restore(GL_ALPHA_TEST, m_savedAlphaTest);
    // The current colour is not saved by BeginOverlay; it is left white whatever it was before.
    gl->glColor3f(1, 1, 1);
}

namespace {

// Draws text line by line at (x, *lineY) in window pixels (y down), moving *lineY down by 20
// per line drawn.
void DrawTextLines(const LuGLEntryPoints &gl, const std::u16string &text, int x, int *lineY,
                   int width, int height, GLuint listBase, const float color[3])
{
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    // Bottom is height and top is 0, which turns y downwards and makes one unit one pixel when the
    // GL viewport has the same size.
    gl.glOrtho(0, width, height, 0, -1, 1);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    const std::u16string shown = text.substr(0, 1599);
    size_t start = 0;
    while (start < shown.size()) {
        size_t end = shown.find(u'\n', start);
        if (end == std::u16string::npos)
            end = shown.size();
        // Empty lines neither draw nor advance: "a\n\nb" starting at 15 puts a at 15 and b at 35,
        // and leaves *lineY at 55.
        if (end > start) {
            // glRasterPos latches the current colour for the glyphs, so the colour has to be set
            // first.
            gl.glColor3f(color[0], color[1], color[2]);
            gl.glRasterPos2i(x, *lineY);
            gl.glListBase(listBase);
            // Each UTF-16 unit is added to the list base, so 'A' calls list listBase + 65.
            gl.glCallLists(static_cast<GLsizei>(end - start), GL_UNSIGNED_SHORT,
                           shown.data() + start);
            *lineY += 20;
        }
        start = end + 1;
    }
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
}

} // namespace

// Advances m_textY, so successive texts stack below each other until a caller sets the position
// again.
void LuPreviewGLManager::DrawOverlayText(const std::u16string &text)
{
    const LuGLEntryPoints *gl = LuGLCurrent();
    if (!gl)
        return;
    const float white[3] = {1, 1, 1};
    DrawTextLines(*gl, text, m_textX, &m_textY, m_viewportWidth, m_viewportHeight,
                  static_cast<GLuint>(GetFontListBase()), white);
}

// Continues at the m_textY that the statistics left, which keeps the two texts from overlapping.
void LuPreviewGLManager::DrawStatusText()
{
    const LuGLEntryPoints *gl = LuGLCurrent();
    if (!gl)
        return;
    const float orange[3] = {1.0f, 0.2f, 0.0f};
    DrawTextLines(*gl, m_statusText, m_textX, &m_textY, m_viewportWidth, m_viewportHeight,
                  static_cast<GLuint>(GetFontListBase()), orange);
}

void LuPreviewGLManager::DrawStatistics()
{
    UpdateFrameRate();
    m_statisticsText = LuViewerStatisticsText(m_frameRate.Rate(), m_triangleCount, m_vertexCount);
    DrawOverlayText(m_statisticsText);
}

void LuPreviewGLManager::DrawTriad()
{
    const LuGLEntryPoints *gl = LuGLCurrent();
    LuCamera *camera = GetActiveCamera();
    if (!gl || !m_effect || !camera)
        return;
    LoadPerspective(*gl, camera, m_viewportWidth, m_viewportHeight);
    gl->glPushMatrix();
    gl->glLoadMatrixf(m_activeView.GetElements());
    // The scale follows the camera's distance from the origin, so the triad keeps about the same
    // size on screen: at distance 100 the axes are 5 units long and the labels sit at 6.25.
    const float scale = 0.05f * camera->GetPosition().Magnitude();
    gl->glScalef(scale, scale, scale);
    struct Axis
    {
        float color[3];
        float end[3];
        GLushort label;
    };
    const Axis axes[3] = {
        {{1, 0, 1}, {1, 0, 0}, u'X'}, {{0, 1, 0}, {0, 1, 0}, u'Y'}, {{0, 0, 1}, {0, 0, 1}, u'Z'}};
    gl->glBegin(GL_LINES);
    for (const Axis &axis : axes) {
        gl->glColor3f(axis.color[0], axis.color[1], axis.color[2]);
        gl->glVertex3f(0, 0, 0);
        gl->glVertex3fv(axis.end);
    }
    gl->glEnd();
    gl->glListBase(static_cast<GLuint>(GetFontListBase()));
    for (const Axis &axis : axes) {
        gl->glColor3f(axis.color[0], axis.color[1], axis.color[2]);
        gl->glRasterPos3f(axis.end[0] * 1.25f, axis.end[1] * 1.25f, axis.end[2] * 1.25f);
        gl->glCallLists(1, GL_UNSIGNED_SHORT, &axis.label);
    }
    gl->glPopMatrix();
}

LuBoundBox LuPreviewGLManager::GetActiveCameraBounds() const
{
    LuCamera *active = GetActiveCamera();
    // The filter accepts just the passes seen through the active camera, because the box is drawn
    // with that camera's view.
    return LuViewerModelBounds(
        m_effect, [this, active](LuPass *pass) { return GetPassCamera(pass) == active; });
}

void LuPreviewGLManager::DrawBoundingBox()
{
    const LuGLEntryPoints *gl = LuGLCurrent();
    LuCamera *camera = GetActiveCamera();
    if (!gl || !camera)
        return;
    LoadPerspective(*gl, camera, m_viewportWidth, m_viewportHeight);
    gl->glPushMatrix();
    gl->glLoadMatrixf(m_activeView.GetElements());
    // Turned back on after BeginOverlay so that the model can hide edges behind it. It stays on
    // until EndOverlay, so overlays drawn after the box would be depth tested too.
    gl->glEnable(GL_DEPTH_TEST);
    const LuBoundBox box = GetActiveCameraBounds();
    if (box.IsEmpty()) {
        LU_GL_LOG(u"LuPreviewGLManager", u"BoundBox is empty\n");
        gl->glPopMatrix();
        return;
    }
    const bool blend = gl->glIsEnabled(GL_BLEND);
    gl->glDisable(GL_BLEND);
    LuVector3D corners[8];
    box.GetCornerVertices(corners);
    gl->glColor3f(0, 1, 0);
    // Corners 0-3 and 4-7 must be two opposite faces in loop order, with corner i facing i + 4:
    // two loops of four edges and four connecting lines make the twelve edges.
    for (int loop = 0; loop < 2; ++loop) {
        gl->glBegin(GL_LINE_LOOP);
        for (int i = 0; i < 4; ++i)
            gl->glVertex3f(corners[loop * 4 + i].x, corners[loop * 4 + i].y,
                           corners[loop * 4 + i].z);
        gl->glEnd();
    }
    gl->glBegin(GL_LINES);
    for (int i = 0; i < 4; ++i) {
        gl->glVertex3f(corners[i].x, corners[i].y, corners[i].z);
        gl->glVertex3f(corners[i + 4].x, corners[i + 4].y, corners[i + 4].z);
    }
    gl->glEnd();
    gl->glPopMatrix();
    if (blend)
        gl->glEnable(GL_BLEND);
}

void LuPreviewGLManager::ClearFrame()
{
    if (!m_window || !m_window->MakeWindowContextCurrent())
        return;
    const LuGLEntryPoints *gl = LuGLCurrent();
    if (!gl)
        return;
    gl->glClearColor(m_clearColor[0], m_clearColor[1], m_clearColor[2], m_clearColor[3]);
    // glClear obeys the write masks, so a mask left by a render state would keep old contents in a
    // buffer.
    gl->glDepthMask(GL_TRUE);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->glStencilMask(0xFFFFFFFFu);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void LuPreviewGLManager::DrawOverlaysOnly()
{
    ClearFrame();
    if (!m_effect || m_effect->GetNumPasses() == 0)
        return;
    LuPass *first = m_effect->GetPass(0);
    if (!first)
        first = *m_effect->BeginPasses();
    ComputeViewMatrix(first);
    ComputeProjection(first);
    BeginOverlay();
    DrawTriad();
    DrawBoundingBox();
    EndOverlay();
}

bool LuPreviewGLManager::UpdateFrameRate()
{
    // Counted once per drawn frame, however many readers (statistics, predefined variables)
    // ask for the rate in that frame.
    return m_frameRate.Update(m_frameNumber);
}

float LuPreviewGLManager::GetCycleTime(float *period)
{
    ILuApplication *app = getLuApp();
    const float cycle = app ? app->GetTimeCyclePeriod() : 0.0f;
    if (period)
        *period = cycle;
    return LuPreviewGLAdvanceCycleTime(cycle);
}

// Picks the smallest square grid that holds the enabled passes: 5 passes give n = 3, and a 640 x
// 480 viewport gives cells of 210 x 156. Without enabled passes the size becomes 0, which PassCell
// raises to 1.
void LuPreviewGLManager::ComputePassViewportSize()
{
    const int enabled = m_effect ? m_effect->GetNumEnabledPasses() : 0;
    if (enabled <= 0) {
        m_passViewportWidth = m_passViewportHeight = 0;
        return;
    }
    const int n = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(enabled))));
    m_passGridSize = n;
    // The 10 pixels leave room for the offset of 3 in PassCell. With plain 640 / 3 = 213, the
    // third column would end at 642 and wrap to the next row.
    m_passViewportWidth = std::max((m_viewportWidth - 10) / n, 1);
    m_passViewportHeight = std::max((m_viewportHeight - 10) / n, 1);
    LU_GL_LOG(u"LuPreviewGLManager",
              u"OpenGL Preview Window: %d passes with viewport (%d x %d) with main viewport (%d "
              u"x %d) with %d columns and %d rows\n",
              m_effect->GetNumPasses(), m_passViewportWidth, m_passViewportHeight, m_viewportWidth,
              m_viewportHeight, n, n);
}

// One software-rendered pass is enough to put the whole effect in on-demand mode.
void LuPreviewGLManager::UpdateSoftwareRenderingMode(bool quiet)
{
    bool software = false;
    for (LuPass *pass : LuViewerPasses(m_effect))
        if (LuGLPass *glPass = dynamic_cast<LuGLPass *>(pass))
            if (glPass->UsesSoftwareRendering())
                software = true;
    // Only a change of mode touches the flag: entering software mode waits for a request, leaving
    // it lets frames draw again.
    if (software != m_softwareRendering)
        m_renderPending = !software;
    m_softwareRendering = software;
    if (!quiet && m_softwareRendering) {
        LuPreviewGLOutput(u"This effect will be rendered using software rasterizer - press space "
                          u"bar to update rendering.\n");
        if (m_window) {
            DrawOverlaysOnly();
            m_window->Present();
        }
    }
}

// Ends the on-demand frame that Render began: releases its wait cursor and clears the flag, so
// later frames skip the passes. In hardware mode the flag stays set and each frame is drawn.
void LuPreviewGLManager::AfterSwap()
{
    if (m_renderPending && m_softwareRendering) {
        LuPreviewGLOutput(u"Done. Press space bar to update rendering again.\n");
        m_waitCursor.reset();
        m_renderPending = false;
    }
}
