// What the preview draws over the effect (the axes triad, the models' bounding box, the
// statistics line and the rendering-error text), the frame rate, the messages of slow frames,
// snapshots and the context menu's commands.
#include "CLuColorPickerDlg.h"
#include "ILuApplication.h"
#include "ILuPreviewDx9View.h"
#include "LuBoundBox.h"
#include "LuCamera.h"
#include "LuDx9Buffer.h"
#include "LuDx9Device.h"
#include "LuDx9Surface.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuGfxCopy.h"
#include "LuMFCMessages.h"
#include "LuPath.h"
#include "LuPreviewDx9CameraMath.h"
#include "LuPreviewDx9Log.h"
#include "LuPreviewDx9Manager.h"
#include "LuPreviewDx9Snapshot.h"
#include "LuPreviewDx9Timing.h"
#include "LuPreviewDx9Window.h"
#include "LuUtilWaitCursor.h"

#include <QBuffer>
#include <QImage>
#include <cstring>

namespace {

// One corner of an overlay line: position first, then a packed colour. sizeof(ColorVertex) is the
// stream stride, and kColorFvf describes the same layout to Direct3D, so a change to the fields
// needs a matching change there.
struct ColorVertex
{
    float x, y, z;
    uint32_t color;
};
// Direct3D reads the fields in this fixed order, three floats and then the diffuse colour, with no
// padding between them.
const uint32_t kColorFvf = LU_D3DFVF_XYZ | LU_D3DFVF_DIFFUSE;

// Shared by the whole process and not by one manager. TakeSnapshot advances it on every attempt,
// so two snapshots in one run don't get the same number.
int g_snapshotCounter = 0;

// Gives an empty string for a null node or a node without a name buffer, so callers can build file
// names and messages without checking.
std::u16string Name(const LuNode *node)
{
    return node && node->GetName().GetBuffer() ? node->GetName().GetBuffer() : u"";
}

// Takes the pointer by reference and clears it, so a second release does nothing and the
// Create...Buffers methods see that they have to build the buffer again.
template <class T> void ReleaseBuffer(T *&buffer)
{
    if (buffer) {
        buffer->Release();
        buffer = nullptr;
    }
}

// Returns true only when the buffer exists and holds the vertices. A buffer that can't be locked
// is released and nulled here, so the caller is not left with an allocated but unfilled one. The
// managed pool lets Direct3D restore the contents after a device reset.
bool FillVertexBuffer(LuDx9Device *device, const ColorVertex *vertices, uint32_t count,
                      LuDx9VertexBuffer **buffer)
{
    if (LuFailed(device->CreateVertexBuffer(count * sizeof(ColorVertex), 0, kColorFvf,
                                            LU_D3DPOOL_MANAGED, buffer)))
        return false;
    void *data = nullptr;
    // An offset and size of zero lock the whole buffer.
    if (LuFailed((*buffer)->Lock(0, 0, &data, 0)) || !data) {
        ReleaseBuffer(*buffer);
        return false;
    }
    std::memcpy(data, vertices, count * sizeof(ColorVertex));
    (*buffer)->Unlock();
    return true;
}

bool FillIndexBuffer(LuDx9Device *device, const uint16_t *indices, uint32_t count,
                     LuDx9IndexBuffer **buffer)
{
    // Each index takes two bytes, as LU_D3DFMT_INDEX16 requires; a change to 32-bit indices would
    // affect this size, the format and the copy below.
    if (LuFailed(
            device->CreateIndexBuffer(count * 2, 0, LU_D3DFMT_INDEX16, LU_D3DPOOL_MANAGED, buffer)))
        return false;
    void *data = nullptr;
    if (LuFailed((*buffer)->Lock(0, 0, &data, 0)) || !data) {
        ReleaseBuffer(*buffer);
        return false;
    }
    std::memcpy(data, indices, count * 2);
    (*buffer)->Unlock();
    return true;
}

// Sets the fixed-function pipeline so that a pixel gets the plain vertex colour, whatever the
// effect left behind. The old states are not put back, so code drawing afterwards has to set its
// own. The depth argument chooses whether the lines are hidden by nearer geometry.
void SetColorStates(LuDx9Device *device, bool depth)
{
    device->SetRenderState(LU_D3DRS_ZENABLE, depth ? 1 : 0);
    device->SetRenderState(LU_D3DRS_LIGHTING, 0);
    // The overlay vertices carry an alpha of zero, so with blending or alpha testing left on the
    // lines could vanish.
    device->SetRenderState(LU_D3DRS_ALPHABLENDENABLE, 0);
    device->SetRenderState(LU_D3DRS_ALPHATESTENABLE, 0);
    device->SetRenderState(LU_D3DRS_DIFFUSEMATERIALSOURCE, LU_D3DMCS_COLOR1);
    // SELECTARG1 takes the diffuse colour alone, so a texture still bound to stage 0 has no
    // influence.
    device->SetTextureStageState(0, LU_D3DTSS_COLOROP, LU_D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, LU_D3DTSS_ALPHAOP, LU_D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, LU_D3DTSS_COLORARG1, LU_D3DTA_DIFFUSE);
    device->SetTextureStageState(0, LU_D3DTSS_ALPHAARG1, LU_D3DTA_DIFFUSE);
}

} // namespace

// The number the next snapshot will get, because TakeSnapshot uses the value first and then
// increments it.
int LuPreviewSnapshotCounter()
{
    return g_snapshotCounter;
}

std::u16string LuPreviewSnapshotFileName(const std::u16string &directory,
                                         const std::u16string &effectName, int counter)
{
    // The effect's name becomes part of one file name: separators, "..", and characters a file
    // system refuses are replaced, so a name cannot lead the snapshot into another folder.
    std::u16string name;
    for (char16_t c : effectName) {
        // Control characters below 0x20 are replaced along with the reserved punctuation, each by
        // one underscore, so the name keeps its length.
        bool bad = c < 0x20 || c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' ||
                   c == u'"' || c == u'<' || c == u'>' || c == u'|';
        name += bad ? u'_' : c;
    }
    // Works from left to right on pairs, so "..." becomes "__." and no two dots stay adjacent. A
    // single dot is kept.
    for (size_t at = name.find(u".."); at != std::u16string::npos; at = name.find(u"..", at))
        name.replace(at, 2, u"__");
    std::u16string folder = directory;
    // An empty directory stays empty and gives a name relative to the current directory; adding a
    // separator would point to the root instead. With "/tmp/", the effect "a/b..c" and counter 3,
    // the result is "/tmp/a_b__c3.bmp".
    if (!folder.empty() && folder.back() != u'/' && folder.back() != u'\\')
        folder = LuPathAddSeparator(folder);
    return folder + name + LuPreviewFormat(u"%d", counter) + u".bmp";
}

// --- commands ---

void LuPreviewDx9Manager::HandleViewerCommand(int command, intptr_t param)
{
    // Without a device every command is dropped, including those that only change a flag or a menu
    // text.
    if (!Device())
        return;
    ILuPreviewDx9View *view = m_window ? m_window->GetView() : nullptr;
    switch (command) {
    case LU_WIN_MSG_COLOR_CHANGED: {
        // The parameter carries the address of the sending widget. Messages from anything but the
        // picker now held in m_colorPicker are ignored, including those sent before that pointer
        // is set.
        if (!m_colorPicker || reinterpret_cast<QWidget *>(param) != m_colorPicker.data())
            return;
        uint32_t packed = 0;
        // Packs the four floats into one byte each, element 0 in the lowest byte, and truncates.
        // For example 1.0, 0.5, 0.0, 1.0 give 255, 127, 0, 255 and so 0xFF007FFF. The values are
        // expected to lie between 0 and 1.
        for (int i = 0; i < 4; ++i)
            packed |= (uint32_t(m_clearColorFloats[i] * 255.0f) & 0xFF) << (8 * i);
        m_clearColor = packed;
        Repaint();
        return;
    }
    case LU_PREVIEW_CMD_CLEAR_COLOR: {
        // One picker at a time: a second request brings the open one to the front.
        if (m_colorPicker) {
            m_colorPicker->raise();
            m_colorPicker->activateWindow();
            return;
        }
        QWidget *parent = view ? view->GetViewWidget() : nullptr;
        if (!parent)
            return;
        CLuColorPickerDlg *picker = new CLuColorPickerDlg;
        // The picker receives m_clearColorFloats itself, the same array that the colour-changed
        // case packs.
        if (!picker->Create(parent, u"DirectX Preview Clear Color", m_clearColorFloats, nullptr,
                            nullptr, nullptr, false, 0)) {
            delete picker;
            return;
        }
        picker->show();
        // Stored only after creation has succeeded, so m_colorPicker does not refer to the dialog
        // deleted on the failure path.
        m_colorPicker = picker;
        return;
    }
    case LU_PREVIEW_CMD_FIT_MODEL:
        FitModelToScreen();
        return;
    case LU_PREVIEW_CMD_ORIGINAL_VIEW:
        ResetCamera();
        return;
    case LU_PREVIEW_CMD_FRONT_VIEW:
    case LU_PREVIEW_CMD_BACK_VIEW:
    case LU_PREVIEW_CMD_LEFT_VIEW:
    case LU_PREVIEW_CMD_RIGHT_VIEW:
    case LU_PREVIEW_CMD_TOP_VIEW:
    case LU_PREVIEW_CMD_BOTTOM_VIEW:
        SetStandardView(command);
        return;
    case LU_PREVIEW_CMD_TRIAD:
        ToggleTriad();
        return;
    case LU_PREVIEW_CMD_BOUNDING_BOX:
        ToggleBoundingBox();
        return;
    case LU_PREVIEW_CMD_DEVICE_TYPE:
        // Switching to the reference device marks a frame as awaited, and AfterPresent reports
        // when it is done. Any other device type cancels that wait.
        m_frameRequested = param == LU_D3DDEVTYPE_REF;
        m_menu.Check(LU_PREVIEW_CMD_HAL, param == LU_D3DDEVTYPE_HAL);
        m_menu.Check(LU_PREVIEW_CMD_REF, param == LU_D3DDEVTYPE_REF);
        return;
    case LU_PREVIEW_CMD_CAMERA_SETTINGS:
        if (m_effect)
            if (ILuApplication *app = getLuApp())
                m_cameraEditor = app->OpenEditor(GetActiveCamera(), nullptr);
        return;
    default:
        return;
    }
}

// The menu text names what the next click will do, so it must change together with the flag.
void LuPreviewDx9Manager::ToggleTriad()
{
    m_showTriad = !m_showTriad;
    m_menu.SetText(LU_PREVIEW_CMD_TRIAD, m_showTriad ? u"Hide Triad" : u"Show Triad");
}

void LuPreviewDx9Manager::ToggleBoundingBox()
{
    m_showBoundingBox = !m_showBoundingBox;
    m_menu.SetText(LU_PREVIEW_CMD_BOUNDING_BOX,
                   m_showBoundingBox ? u"Hide Bounding Box" : u"Show Bounding Box");
}

// --- geometry of the overlays ---

void LuPreviewDx9Manager::CreateTriadBuffers()
{
    LuDx9Device *device = Device();
    // DrawTriad calls this on each draw, so an existing vertex buffer ends it early. After
    // ReleaseOverlayBuffers the next draw builds the buffers again.
    if (!device || m_triadVertices)
        return;
    // The origin appears three times because colour belongs to the vertex: a shared one would make
    // each line fade from one colour to another. The axes are 10 units long, and DrawTriad scales
    // them.
    const ColorVertex vertices[6] = {{0, 0, 0, 0x00FF00FF}, {10, 0, 0, 0x00FF00FF},
                                     {0, 0, 0, 0x0000FF00}, {0, 10, 0, 0x0000FF00},
                                     {0, 0, 0, 0x000000FF}, {0, 0, 10, 0x000000FF}};
    const uint16_t indices[6] = {0, 1, 2, 3, 4, 5};
    if (FillVertexBuffer(device, vertices, 6, &m_triadVertices))
        FillIndexBuffer(device, indices, 6, &m_triadIndices);
}

void LuPreviewDx9Manager::CreateBoundingBoxBuffers()
{
    LuDx9Device *device = Device();
    if (!device || m_boxVertices)
        return;
    const uint32_t green = 0x0000FF00;
    // A cube from -1 to 1 on each axis, so DrawBoundingBox can fit it to any bounds with a scale
    // by the half size and a move to the centre.
    const ColorVertex vertices[8] = {{-1, -1, -1, green}, {1, -1, -1, green}, {1, 1, -1, green},
                                     {-1, 1, -1, green},  {-1, -1, 1, green}, {1, -1, 1, green},
                                     {1, 1, 1, green},    {-1, 1, 1, green}};
    // Twelve edges as index pairs: four around the face at z = -1, four around the face at z = 1,
    // and four joining the two.
    const uint16_t indices[24] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6,
                                  6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};
    if (FillVertexBuffer(device, vertices, 8, &m_boxVertices))
        FillIndexBuffer(device, indices, 24, &m_boxIndices);
}

// Leaves all four pointers null, which makes the next DrawTriad or DrawBoundingBox create its
// buffers again.
void LuPreviewDx9Manager::ReleaseOverlayBuffers()
{
    ReleaseBuffer(m_triadVertices);
    ReleaseBuffer(m_triadIndices);
    ReleaseBuffer(m_boxVertices);
    ReleaseBuffer(m_boxIndices);
}

void LuPreviewDx9Manager::ReleaseQuadBuffers()
{
    ReleaseBuffer(m_quadVertices);
    ReleaseBuffer(m_quadIndices);
}

void LuPreviewDx9Manager::DrawTriad()
{
    LuDx9Device *device = Device();
    if (!device)
        return;
    CreateTriadBuffers();
    // The lines and labels rely on fixed-function transforms and texture stages, which an effect's
    // shaders would bypass. A failure is only logged and drawing goes on.
    if (LuFailed(device->SetVertexShader(nullptr)))
        LU_PREVIEW_LOG(u"FAILED to reset the vertex shader to NULL while drawing triad\n");
    if (LuFailed(device->SetPixelShader(nullptr)))
        LU_PREVIEW_LOG(u"FAILED to reset the pixel shader to NULL while drawing triad\n");
    LuCamera *camera = GetActiveCamera();
    // Scales with the camera's distance from the world origin, so the triad keeps about the same
    // size on screen when zooming. At a distance of 200, s is 1 and an axis is 10 units long, 5%
    // of the distance. Without a camera the triad shrinks to a point.
    float s = camera ? camera->GetPosition().Magnitude() * 0.005f : 0.0f;
    if (m_triadVertices && m_triadIndices) {
        device->SetFVF(kColorFvf);
        device->SetStreamSource(0, m_triadVertices, 0, sizeof(ColorVertex));
        device->SetIndices(m_triadIndices);
        LuMatrix4x4 world;
        world.Identity();
        world.Scale(s, s, s);
        LuD3DMatrix matrix;
        LuGfxConvertMatrix(matrix, world);
        device->SetTransform(LU_D3DTS_WORLD, &matrix);
        LuGfxConvertMatrix(matrix, m_activeView);
        device->SetTransform(LU_D3DTS_VIEW, &matrix);
        LuGfxConvertMatrix(matrix, m_activeProjection);
        device->SetTransform(LU_D3DTS_PROJECTION, &matrix);
        // No depth test, so the triad shows through the models.
        SetColorStates(device, false);
        device->DrawIndexedPrimitive(LU_D3DPT_LINELIST, 0, 0, 6, 0, 3);
    }
    // Has to follow the line drawing, because it switches texture stage 0 from plain vertex colour
    // to glyph texture. The shaders were already reset above, hence false.
    BeginFontDrawing(false);
    LuVector3D origin;
    if (!m_font || !ProjectToWindow(LuVector3D(0, 0, 0), origin))
        return;
    // The tips repeat the scaled line ends in world space, and the colours match the lines but
    // with full alpha.
    const struct
    {
        LuVector3D tip;
        const char16_t *label;
        uint32_t color;
    } axes[3] = {{LuVector3D(10 * s, 0, 0), u"X", 0xFFFF00FF},
                 {LuVector3D(0, 10 * s, 0), u"Y", 0xFF00FF00},
                 {LuVector3D(0, 0, 10 * s), u"Z", 0xFF0000FF}};
    for (const auto &axis : axes) {
        LuVector3D tip;
        if (!ProjectToWindow(axis.tip, tip))
            continue;
        LuVector3D d = tip - origin;
        d.Normalize();
        LuD3DRect rect;
        // Moves the label about 5 pixels outwards along the axis's screen direction, with a fixed
        // shift for the glyph's size. With a tip at (200, 150) and a direction of (1, 0), left is
        // 200 + 3 = 203 and top is 150 - 10 = 140.
        rect.left = int(tip.x) - int(-5 * d.x + 2);
        rect.top = int(tip.y) - int(-5 * d.y + 10);
        rect.right = rect.left + 100;
        rect.bottom = rect.top + 100;
        m_font->DrawText(device, axis.label, rect, 0x20, axis.color);
    }
}

// Uses the same view and projection matrices as the line drawing, which keeps the labels at the
// ends of the axes. Without a window or view the size passed on is 0 by 0.
bool LuPreviewDx9Manager::ProjectToWindow(const LuVector3D &point, LuVector3D &out)
{
    int width = 0, height = 0;
    if (m_window && m_window->GetView())
        m_window->GetView()->GetClientSize(width, height);
    return LuPreviewProjectToWindow(point, m_activeView, m_activeProjection, width, height, out);
}

void LuPreviewDx9Manager::DrawBoundingBox()
{
    LuDx9Device *device = Device();
    if (!device)
        return;
    CreateBoundingBoxBuffers();
    if (LuFailed(device->SetVertexShader(nullptr)))
        LU_PREVIEW_LOG(u"FAILED to reset the vertex shader to NULL while drawing BBox\n");
    if (LuFailed(device->SetPixelShader(nullptr)))
        LU_PREVIEW_LOG(u"FAILED to reset the pixel shader to NULL while drawing BBox\n");
    LuBoundBox bounds = ActiveCameraBounds();
    // Empty bounds give no usable size or centre, so nothing is drawn. The shaders have already
    // been reset by then.
    if (bounds.IsEmpty()) {
        LU_PREVIEW_LOG(u"BoundBox is empty\n");
        return;
    }
    if (!m_boxVertices || !m_boxIndices)
        return;
    device->SetFVF(kColorFvf);
    device->SetStreamSource(0, m_boxVertices, 0, sizeof(ColorVertex));
    device->SetIndices(m_boxIndices);
    // Depth test on, unlike the triad, so models hide the edges behind them.
    SetColorStates(device, true);
    // Maps the -1 to 1 cube onto the bounds. For a minimum of (0, 0, 0) and a maximum of (4, 2,
    // 6), half and centre are both (2, 1, 3), so corner -1 lands on the minimum and corner 1 on
    // the maximum. The scale comes before the move so that the centre itself is not scaled.
    LuVector3D half = (bounds.GetMax() - bounds.GetMin()) * 0.5f;
    LuVector3D centre = bounds.GetCenter();
    LuMatrix4x4 world;
    world.Identity();
    world.Scale(half.x, half.y, half.z);
    world.Translate(centre.x, centre.y, centre.z);
    LuD3DMatrix matrix;
    LuGfxConvertMatrix(matrix, world);
    device->SetTransform(LU_D3DTS_WORLD, &matrix);
    LuGfxConvertMatrix(matrix, m_activeView);
    device->SetTransform(LU_D3DTS_VIEW, &matrix);
    LuGfxConvertMatrix(matrix, m_activeProjection);
    device->SetTransform(LU_D3DTS_PROJECTION, &matrix);
    // Eight vertices and twelve lines, matching the 24 indices of CreateBoundingBoxBuffers.
    device->DrawIndexedPrimitive(LU_D3DPT_LINELIST, 0, 0, 8, 0, 12);
}

// --- text ---

void LuPreviewDx9Manager::BeginFontDrawing(bool resetShaders)
{
    LuDx9Device *device = Device();
    if (!device)
        return;
    // Callers that have already cleared both shaders, such as DrawTriad, pass false to skip this.
    if (resetShaders) {
        if (LuFailed(device->SetVertexShader(nullptr)))
            LU_PREVIEW_LOG(
                u"FAILED to reset the vertex shader to NULL while setting font drawing\n");
        if (LuFailed(device->SetPixelShader(nullptr)))
            LU_PREVIEW_LOG(
                u"FAILED to reset the pixel shader to NULL while setting font drawing\n");
    }
    // Multiplies the glyph texture by the diffuse colour, which is how the colour given to
    // DrawText tints the letters. SetColorStates leaves this stage ignoring textures, so text
    // drawn after lines needs these calls.
    device->SetTextureStageState(0, LU_D3DTSS_COLOROP, LU_D3DTOP_MODULATE);
    device->SetTextureStageState(0, LU_D3DTSS_ALPHAOP, LU_D3DTOP_MODULATE);
    device->SetTextureStageState(0, LU_D3DTSS_COLORARG1, LU_D3DTA_TEXTURE);
    device->SetTextureStageState(0, LU_D3DTSS_COLORARG2, LU_D3DTA_DIFFUSE);
    device->SetTextureStageState(0, LU_D3DTSS_ALPHAARG1, LU_D3DTA_TEXTURE);
    // The font's reset and lost handlers serve here as the start and end of a run of text;
    // EndFontDrawing makes the matching call.
    if (m_font && !m_font->OnResetDevice())
        LU_PREVIEW_LOG(u"FAILED to successfully start font rendering in the preview window\n");
}

void LuPreviewDx9Manager::EndFontDrawing()
{
    if (m_font && !m_font->OnLostDevice())
        LU_PREVIEW_LOG(u"FAILED to successfully finish rendering font in the preview window\n");
}

void LuPreviewDx9Manager::CreateRenderingFont()
{
    std::unique_ptr<LuPreviewDx9Font> font = LuPreviewDx9Font::Create(Device(), m_fontDescription);
    if (!font) {
        LuPreviewOutput(u"DirectX Preview window: Failed to create rendering font '%s'. Reverting "
                        u"to previous font.\n",
                        m_fontDescription.faceName.c_str());
        return;
    }
    // The old font is given up only once its replacement exists, so a face that can't be created
    // leaves the text drawn as before.
    ReleaseFont();
    m_font = std::move(font);
}

void LuPreviewDx9Manager::ReleaseFont()
{
    m_font.reset();
}

// The rate is kept outside the manager; this only feeds it the current frame number, and
// DrawStatistics reads the result back straight afterwards.
bool LuPreviewDx9Manager::UpdateFrameRate()
{
    return LuPreviewUpdateProcessFrameRate(m_frameNumber);
}

void LuPreviewDx9Manager::DrawStatistics()
{
    UpdateFrameRate();
    m_statisticsText =
        LuViewerStatisticsText(LuPreviewProcessFrameRate().Rate(), m_triangleCount, m_vertexCount);
    LuD3DRect rect = {5, 5, int32_t(m_viewportWidth), int32_t(m_viewportHeight)};
    if (!m_font || !m_font->DrawText(Device(), m_statisticsText, rect, 0, m_fontColor))
        LU_PREVIEW_LOG(u"FAILED to draw text while trying to display renderng statistics in the "
                       u"preview window\n");
}

void LuPreviewDx9Manager::DrawTextOverlay()
{
    // Starts 40 pixels down while the statistics are shown, so the two texts don't overlap.
    LuD3DRect rect = {0, m_showStatistics ? 40 : 0, int32_t(m_viewportWidth),
                      int32_t(m_viewportHeight)};
    if (!m_font || !m_font->DrawText(Device(), m_overlayText, rect, 0, m_fontColor))
        LU_PREVIEW_LOG(u"FAILED to draw text while trying to display rendering statistics in the "
                       u"preview window\n");
}

void LuPreviewDx9Manager::ReportRenderingErrors()
{
    // Acts only while no overlay text is shown. A fault that recurs on each frame therefore sets
    // the status text once, and text already on screen is not overwritten.
    if (m_showText)
        return;
    m_overlayText = u"RENDERING ERROR(s): \n";
    m_showText = true;
    if (ILuApplication *app = getLuApp())
        app->SetStatusText(u"DirectX Rendering: Found invalid conditions or errors for rendering "
                           u"resource setup - see output window for more details.");
}

void LuPreviewDx9Manager::AfterPresent()
{
    // Only a frame that was asked for is reported; ordinary repaints leave here.
    if (!m_frameRequested || !m_window)
        return;
    // The message is meant for slow frames: those of the reference device or those rendered on
    // demand. Otherwise the request stays pending.
    if (m_window->GetDeviceType() != LU_D3DDEVTYPE_REF && !m_renderOnDemand)
        return;
    LuPreviewOutputText(u"Done.\n");
    m_waitCursor.reset();
    // Cleared last, so "Done." is printed once for each request.
    m_frameRequested = false;
}

void LuPreviewDx9Manager::TakeSnapshot()
{
    if (!m_snapshotRequested)
        return;
    // Cleared before any work, so a snapshot that fails is not tried again on the next frame.
    m_snapshotRequested = false;
    std::u16string directory;
    ILuApplication *app = getLuApp();
    LuEffectWorkspace *workspace = Workspace();
    // The workspace's own path comes first, then the application's workspace directory. With
    // neither, the directory stays empty and the file name is relative.
    if (workspace && workspace->GetPath() && workspace->GetPath()[0]) {
        directory = workspace->GetPath();
    } else if (app) {
        // Zeroed, so it reads as an empty string if the call writes nothing.
        LuWChar buffer[1024] = {};
        app->GetWorkspaceDirectory(buffer, 1024);
        directory = buffer;
    }
    std::u16string effectName = Name(m_effect);
    // The counter advances even if saving fails later. It starts at 0 in each run, so a file from
    // an earlier run can have the same name and is then replaced.
    std::u16string file = LuPreviewSnapshotFileName(directory, effectName, g_snapshotCounter++);
    m_lastSnapshot = file;

    bool saved = false;
    LuDx9Device *device = Device();
    LuD3DSurfaceDesc desc = {};
    LuDx9Surface *copy = nullptr;
    // The back buffer can't be read directly in general, so it is copied into a system-memory
    // surface, which Direct3D requires to have the same size and format. The chain stops at the
    // first failure, which may leave copy null.
    if (device && m_backBuffer && LuSucceeded(m_backBuffer->GetDesc(&desc)) &&
        LuSucceeded(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                        LU_D3DPOOL_SYSTEMMEM, &copy)) &&
        LuSucceeded(device->GetRenderTargetData(m_backBuffer, copy))) {
        LuD3DLockedRect locked = {};
        // The pitch is passed along with the width because rows of a locked surface may be padded.
        if (LuSucceeded(copy->LockRect(&locked, nullptr, LU_D3DLOCK_READONLY)) && locked.pBits) {
            // Read in the surface's own format (16-bit and 10-bit back buffers too).
            QImage image = LuPreviewSnapshotImage(int(desc.Format), locked.pBits, locked.Pitch,
                                                  int(desc.Width), int(desc.Height));
            // The image is encoded after this call, so it must hold its own pixels and not point
            // into the locked surface.
            copy->UnlockRect();
            QByteArray bytes;
            // The bitmap is encoded in memory first, so an encoding failure leaves the target file
            // untouched.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!image.isNull() && image.save(&buffer, "BMP"))
                saved = LuPathWriteFileReplacing(file, bytes.constData(), size_t(bytes.size()));
        }
    }
    // Reached on success and failure alike, so the surface is released even when the copy or the
    // lock fails.
    if (copy)
        copy->Release();
    // Every failure above ends here, because saved becomes true only through the file write. The
    // log and the output window both get the effect and file names.
    if (!saved) {
        LU_PREVIEW_LOG(u"FAILED to take a snapshot of the contents of the preview window when "
                       u"rendering effect '%s' into the file '%s'\n",
                       effectName.c_str(), file.c_str());
        LuPreviewOutput(u"DirectX Preview window: ERROR writing contents of the preview window for "
                        u"effect '%s' into a bitmap named '%s'\n",
                        effectName.c_str(), file.c_str());
        return;
    }
    LuPreviewOutput(u"DirectX Preview window: Successfully written contents of the preview window "
                    u"for effect '%s' into a bitmap named '%s'\n",
                    effectName.c_str(), file.c_str());
}
