/*
 * Runs an OpenGL viewer window from frame creation to teardown, passing host messages, input and
 * size changes to a manager that does the drawing. Set-up goes through Create, InitializeManager
 * and InitializeView, and the last of these may have to wait until the view has a context. The
 * window context, the off-screen buffer and its context are shared state: GL work needs the window
 * context current, so most handlers make it so before calling the manager. Teardown runs in
 * reverse, with the manager destroyed while that context still exists.
 */
#include "LuPreviewGLWindow.h"

#include "ILuApplication.h"
#include "ILuDx9Target.h"
#include "ILuRegistryManager.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuPreviewGLFont.h"
#include "LuPreviewGLLog.h"
#include "LuPreviewGLPlugIn.h"
#include "LuPreviewGLSettings.h"
#include "LuRegistryBranch.h"
#include "LuUiServices.h"
#include "LuViewerPlacement.h"
#include "LuWindowPlacementData.h"

#include <algorithm>

namespace {

// Whether the frame was maximised at the last size change (one frame at a time shows a
// viewer, so this is kept for the process).
bool g_frameWasMaximized = false;

// The output window always gets its text; an empty box string suppresses the message box, which
// the set-up failures without advice for the user rely on.
void Warn(const std::u16string &output, const std::u16string &box)
{
    LuPreviewGLOutputText(output);
    if (!box.empty())
        LuGetUiServices()->MessageBox(box, u"Lumora", LU_MB_OK | LU_MB_ICONWARNING);
}

} // namespace

LuPreviewGLWindow::LuPreviewGLWindow() = default;

// The manager goes first, with the window context current, so that GL resources it still holds can
// be released. After OnDestroy the pointers are already empty and these steps do nothing.
LuPreviewGLWindow::~LuPreviewGLWindow()
{
    if (m_windowContext)
        MakeWindowContextCurrent();
    m_manager.reset();
    DestroyContexts();
}

void LuPreviewGLWindow::SetStoredClientSize(int width, int height)
{
    m_clientWidth = width;
    m_clientHeight = height;
}

void LuPreviewGLWindow::GetStoredClientSize(int &width, int &height) const
{
    width = m_clientWidth;
    height = m_clientHeight;
}

// --- set-up ---

bool LuPreviewGLWindow::Create(QWidget *mdiClient, LuNode *effect, bool workspaceLoading,
                               LuPreviewGLPlugIn *plugIn)
{
    if (!effect || !plugIn)
        return false;
    // A placement that was not found leaves the frame to its defaults. A hidden one blocks the
    // viewer only while a workspace loads; when a user opens the viewer, it is shown regardless.
    LuWindowPlacementData placement;
    const bool found = LoadEffectPlacement(effect, &placement);
    // A workspace being loaded reopens only the viewers that were showing when it was saved.
    if (found && placement.visible == 0 && workspaceLoading)
        return false;
    if (!CreateFrame(mdiClient, found ? &placement : nullptr))
        return false;
    // The starting size is stored so that OnSize can recognise a message that brings no change.
    int width = 0, height = 0;
    GetClientSize(width, height);
    SetStoredClientSize(width, height);
    m_plugIn = plugIn;
    return true;
}

// True means that set-up succeeded or was postponed, so a caller cannot conclude from it that GL
// is ready; m_glInitialized tells that. Effects of another API are refused before a manager is
// made.
bool LuPreviewGLWindow::InitializeManager(LuNode *effect)
{
    if (!effect || LuStdString(effect->GetAPI()) != u"OpenGL")
        return false;
    ILuApplication *app = getLuApp();
    m_manager.reset(new LuPreviewGLManager(app ? app->GetWorkspace() : nullptr));
    ILuDx9Target *target = GetTarget();
    if (!target || !target->MakeCurrent()) {
        // The view's context appears with its first showing; the set-up finishes then.
        m_waitingForView = true;
        return true;
    }
    return InitializeView();
}

// Safe to repeat: once GL is initialised, further calls return true without building anything
// again. The manager learns its window only after InitializeGL succeeds, and Render and OnEvent
// use GetWindow to tell whether it may be used.
bool LuPreviewGLWindow::InitializeView()
{
    if (!m_manager || m_glInitialized)
        return m_glInitialized;
    if (!InitializeGL())
        return false;
    m_manager->SetWindow(this);
    int width = 0, height = 0;
    GetClientSize(width, height);
    SetStoredClientSize(width, height);
    m_manager->SetViewportSize(width, height, true);
    m_manager->Initialize();
    m_manager->CaptureDefaultStates();
    // Hands over the camera mode that OnEvent stored, possibly before the manager could receive
    // messages. The number travels in the node pointer parameter and is cast back on arrival.
    m_manager->OnEvent(LU_MSG_CAMERA_MODE, reinterpret_cast<LuNode *>(intptr_t(m_cameraMode)), 0,
                       0);
    // In the postponed case the active effect is announced here. The flag is cleared first, and
    // the call goes through this window's own OnEvent, so placement and title are handled as well
    // as the manager.
    if (m_waitingForView) {
        m_waitingForView = false;
        ILuApplication *app = getLuApp();
        LuEffectWorkspace *workspace = app ? app->GetWorkspace() : nullptr;
        if (LuEffect *effect = workspace ? workspace->GetActiveEffect() : nullptr)
            OnEvent(LU_MSG_SHOW_EFFECT, effect, 0, 0);
    }
    return true;
}

// Each step depends on the one before: extensions can be queried only on a current context, and
// the off-screen context needs the finished buffer. A failure returns at once with m_glInitialized
// still false; what was built so far stays in the members until DestroyContexts.
bool LuPreviewGLWindow::InitializeGL()
{
    m_windowContext.reset(new LuPreviewGLContext(GetTarget(), GetProcAddressFunction()));
    if (!m_windowContext->CreateContext(GetTarget()))
        return false;
    if (!m_windowContext->MakeCurrent()) {
        Warn(u"OPENGL ERROR: Cannot create framebuffer context for the OpenGL window. Won't be "
             u"able to proceed with rendering in OpenGL.\n",
             u"");
        return false;
    }
    if (!m_windowContext->InitExtensions()) {
        Warn(u"OPENGL ERROR: OpenGL Shading Language extensions not detected - please update your "
             u"OpenGL driver. Won't be able to proceed with OpenGL rendering.\n",
             u"OpenGL Shading Language extensions not detected - please update your OpenGL "
             u"driver");
        return false;
    }
    LU_GL_LOG(u"LuPreviewGLWindow", u"Successfully created GLSL-compliant preview window\n");
    if (!LuGLLoadPBufferExtensions(m_windowContext.get())) {
        Warn(u"OPENGL ERROR: WGL PBuffer extensions not detected - please update your driver. "
             u"Won't be able to proceed with OpenGL rendering.\n",
             u"WGL PBuffer extensions not detected - please update your driver");
        return false;
    }
    if (!CreatePBuffer(LU_GL_PBUFFER_SIZE, LU_GL_PBUFFER_SIZE)) {
        Warn(u"OPENGL ERROR: Unable to allocate OpenGL pBuffer. Won't be able to proceed with "
             u"OpenGL rendering.\n",
             u"");
        return false;
    }
    m_pbufferContext.reset(new LuPreviewGLPBufferContext(GetTarget(), GetProcAddressFunction()));
    if (!m_pbufferContext->Create(m_pbuffer.get())) {
        Warn(u"OPENGL ERROR: Error creating PBuffer context. Won't be able to proceed with "
             u"OpenGL rendering.\n",
             u"");
        LU_GL_LOG(u"LuPreviewGLWindow", u"Error creating pBuffer context");
        return false;
    }
    if (!m_pbufferContext->MakeCurrent()) {
        Warn(u"OPENGL ERROR: Error creating PBuffer context. Won't be able to proceed with "
             u"OpenGL rendering.\n",
             u"");
        return false;
    }
    m_pbufferContext->InitExtensions();
    // The off-screen context was made current for its own extension set-up. The states and font
    // lists below belong to the window, so its context has to be current again first.
    if (!m_windowContext->MakeCurrent())
        return false;
    const LuGLEntryPoints &gl = m_windowContext->GL();
    gl.glEnable(GL_DEPTH_TEST);
    gl.glEnable(GL_CULL_FACE);
    gl.glFrontFace(GL_CCW);
    m_fontListBase = LuGLBuildFontLists(gl);
    // Missing font lists are logged and do not stop set-up; a base of 0 also tells DestroyContexts
    // that there is nothing to delete.
    if (m_fontListBase == 0)
        LU_GL_LOG(u"LuPreviewGLWindow", u"No display lists for the overlay font\n");
    m_glInitialized = true;
    return true;
}

// Builds the off-screen buffer as a framebuffer object with colour and combined depth-stencil
// storage. m_pbuffer is assigned only on success, so a failed attempt leaves the member as it was.
bool LuPreviewGLWindow::CreatePBuffer(int width, int height)
{
    if (!m_windowContext || !m_windowContext->HasFramebufferObjects() ||
        !m_windowContext->MakeCurrent())
        return false;
    const LuGLEntryPoints &gl = m_windowContext->GL();
    // The largest buffer the driver offers up to the size asked for.
    GLint largest = 0;
    gl.glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    if (largest > 0) {
        // Each side is limited separately: asking for 2048 x 512 where the driver allows 1024
        // gives 1024 x 512. The reduced size is what the buffer records.
        width = std::min(width, static_cast<int>(largest));
        height = std::min(height, static_cast<int>(largest));
    }
    std::unique_ptr<LuPreviewGLPBuffer> pbuffer(new LuPreviewGLPBuffer);
    pbuffer->width = width;
    pbuffer->height = height;
    gl.glGenRenderbuffers(1, &pbuffer->colorBuffer);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, pbuffer->colorBuffer);
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.glGenRenderbuffers(1, &pbuffer->depthStencilBuffer);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, pbuffer->depthStencilBuffer);
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.glGenFramebuffers(1, &pbuffer->framebuffer);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, pbuffer->framebuffer);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                 pbuffer->colorBuffer);
    // One renderbuffer holds both depth and stencil, so it is attached twice.
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                 pbuffer->depthStencilBuffer);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                 pbuffer->depthStencilBuffer);
    // The check concerns the framebuffer bound at this moment, so it has to come before the
    // window's own is bound again.
    const GLenum status = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The window's framebuffer is bound again at the next MakeCurrent.
    LuPreviewGLContext::ForgetCurrent();
    m_windowContext->MakeCurrent();
    // An incomplete framebuffer or a GL error along the way counts as failure, and the three GL
    // objects are deleted by name before the local holder goes out of scope.
    if (status != GL_FRAMEBUFFER_COMPLETE || !LUCheckAndClearGLError()) {
        gl.glDeleteFramebuffers(1, &pbuffer->framebuffer);
        gl.glDeleteRenderbuffers(1, &pbuffer->colorBuffer);
        gl.glDeleteRenderbuffers(1, &pbuffer->depthStencilBuffer);
        return false;
    }
    m_pbuffer = std::move(pbuffer);
    return true;
}

void LuPreviewGLWindow::DestroyContexts()
{
    // Remembered because GL objects can be deleted only on a current context. When it cannot be
    // made current, the delete calls are skipped and the members are still cleared.
    const bool current = m_windowContext && MakeWindowContextCurrent();
    // The off-screen context was created from a raw pointer to m_pbuffer, so it is destroyed
    // before the buffer.
    m_pbufferContext.reset();
    if (m_pbuffer && current) {
        const LuGLEntryPoints &gl = m_windowContext->GL();
        gl.glDeleteFramebuffers(1, &m_pbuffer->framebuffer);
        gl.glDeleteRenderbuffers(1, &m_pbuffer->colorBuffer);
        gl.glDeleteRenderbuffers(1, &m_pbuffer->depthStencilBuffer);
    }
    m_pbuffer.reset();
    if (m_fontListBase != 0 && current)
        m_windowContext->GL().glDeleteLists(m_fontListBase, 255);
    m_fontListBase = 0;
    m_windowContext.reset();
    m_glInitialized = false;
}

bool LuPreviewGLWindow::MakeWindowContextCurrent()
{
    return m_windowContext && m_windowContext->MakeCurrent();
}

// Call it after the manager has drawn, with the window context current. AfterSwap runs only when
// the swap reports success.
void LuPreviewGLWindow::Present()
{
    ILuDx9Target *target = GetTarget();
    const LuGLEntryPoints *gl = LuGLCurrent();
    if (gl && ComposesWithAlpha()) {
        // Where the window system blends the window by its alpha, leftover alpha from the effect
        // would let the background show through. This sets alpha to 1 over the whole window and
        // leaves the colours alone; the scissor test is switched off because it would limit the
        // clear. Push and pop keep the effect's mask, clear colour and scissor state unchanged.
        gl->glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
        gl->glDisable(GL_SCISSOR_TEST);
        gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        gl->glPopAttrib();
    }
    if (target && target->SwapBuffers(0) && m_manager)
        m_manager->AfterSwap();
}

int LuPreviewGLWindow::Render()
{
    // Without a usable context the error text is painted instead. A manager without a window means
    // set-up has not finished: that is logged as a failure and nothing is swapped.
    if (m_windowContext && MakeWindowContextCurrent()) {
        if (m_manager && m_manager->GetWindow()) {
            m_manager->Render();
            Present();
            return LU_GL_S_OK;
        }
        LU_GL_LOG(u"LuPreviewGLWindow", u"ERROR: trying to render in an invalid window\n");
        return LU_GL_E_FAIL;
    }
    PaintErrorText();
    return LU_GL_E_FAIL;
}

void LuPreviewGLWindow::OnPaint()
{
    // The window system may have bound a framebuffer of its own for the paint.
    LuPreviewGLContext::ForgetCurrent();
    Render();
}

// Uses the stored client size, so callers store the new size first. The full argument counts only
// during interactive sizing; in other cases the manager is told true.
int LuPreviewGLWindow::Resize(bool full)
{
    if (!m_manager) {
        LU_GL_LOG(u"LuPreviewGLWindow", u"ERROR: trying to resize an invalid GL window.\n");
        return LU_GL_E_FAIL;
    }
    MakeWindowContextCurrent();
    m_manager->SetViewportSize(m_clientWidth, m_clientHeight,
                               m_interactiveSizing == 1 ? full : true);
    return LU_GL_S_OK;
}

// --- placements ---

bool LuPreviewGLWindow::LoadEffectPlacement(LuNode *effect, LuWindowPlacementData *out)
{
    return LuViewerLoadEffectPlacement(kLuGLWindowSection, effect, out);
}

bool LuPreviewGLWindow::SaveEffectPlacement(bool markHidden)
{
    LuEffect *effect = m_manager ? m_manager->GetCurrentEffect() : nullptr;
    // No current effect means there is nothing to save, and that counts as success.
    if (!effect)
        return true;
    LuRegistryBranch *entry = LuViewerEmptyEffectPlacement(kLuGLWindowSection, effect);
    if (!entry)
        return false;
    LuWindowPlacementData data;
    if (!GetFramePlacement(&data))
        return false;
    // Changes only the saved copy, not the frame. Create reads this value to keep the viewer
    // closed when a workspace is loaded.
    if (markHidden)
        data.visible = 0;
    return LuViewerWriteEffectPlacement(entry, data);
}

// --- host messages ---

int LuPreviewGLWindow::OnEvent(int message, LuNode *param1, intptr_t param2, intptr_t param3)
{
    switch (message) {
    case LU_MSG_SHOW_EFFECT: {
        if (!m_manager)
            return 0;
        // The manager receives the message only at the end of this method, so here it still names
        // the outgoing effect, whose placement is saved as hidden before the frame takes on the
        // new one's.
        LuEffect *current = m_manager->GetCurrentEffect();
        if (current && param1 != current)
            SaveEffectPlacement(true);
        LuWindowPlacementData placement;
        if (LoadEffectPlacement(param1, &placement)) {
            SetFramePlacement(placement);
            int width = 0, height = 0;
            GetClientSize(width, height);
            // If the new placement changes the client size, the manager cleans up with the context
            // current before the size is replaced. Storing the size before Resize matters, because
            // Resize reads it from the members.
            if (width != m_clientWidth || height != m_clientHeight) {
                MakeWindowContextCurrent();
                m_manager->Cleanup(1);
                SetStoredClientSize(width, height);
                Resize(true);
            }
        }
        std::u16string title = u"OpenGL Preview";
        if (param1)
            title += u": " + LuStdString(param1->GetName()) + u" effect";
        SetFrameTitle(title);
        break;
    }
    // Stored even when the manager cannot take messages yet; InitializeView passes the value on
    // later.
    case LU_MSG_CAMERA_MODE:
        m_cameraMode = static_cast<int>(reinterpret_cast<intptr_t>(param1));
        break;
    case LU_MSG_RENDER_NOW:
        RenderNow();
        break;
    default:
        break;
    }
    if (m_manager && m_manager->GetWindow()) {
        // Messages may build or release GL resources: the window's context is current for them.
        MakeWindowContextCurrent();
        m_manager->OnEvent(message, param1, param2, param3);
    }
    return 0;
}

// --- window messages ---

void LuPreviewGLWindow::OnSize(int width, int height)
{
    // A zero side, as a minimised window can report, is ignored and the last usable size is kept.
    // An unchanged size does no work either.
    if (width == 0 || height == 0 || !m_manager ||
        (width == m_clientWidth && height == m_clientHeight))
        return;
    SetStoredClientSize(width, height);
    if (IsFrameMaximized()) {
        m_interactiveSizing = 0;
        g_frameWasMaximized = true;
        m_manager->SetRenderPending(true);
    } else if (g_frameWasMaximized) {
        // The first size change after a maximised state is the restore. Like maximising, it is a
        // single step and gets a full resize; later changes count as interactive dragging until
        // OnExitSizeMove.
        g_frameWasMaximized = false;
        m_interactiveSizing = 0;
        m_manager->SetRenderPending(true);
    } else {
        m_interactiveSizing = 1;
    }
    // Passing false takes effect only in the interactive case, where the manager is told that the
    // resize is not full. For maximise and restore, Resize turns it into true.
    Resize(false);
    RequestRepaint();
}

void LuPreviewGLWindow::OnExitSizeMove()
{
    int width = 0, height = 0;
    GetClientSize(width, height);
    // Compares with the size at the end of the previous sizing loop, since OnSize has already
    // updated the client size during the drag. A pure move therefore skips the work, and a changed
    // size gets the full resize that was held back.
    if (width != m_loopWidth || height != m_loopHeight) {
        // A zero size is not stored, so the Resize below then works with the last usable one.
        if (width != 0 && height != 0) {
            m_loopWidth = width;
            m_loopHeight = height;
            SetStoredClientSize(width, height);
        }
        // Has to be cleared before Resize, which looks at it.
        m_interactiveSizing = 0;
        if (m_manager)
            Resize(true);
    }
    m_interactiveSizing = 0;
}

void LuPreviewGLWindow::OnMouseMove(int x, int y, int keyFlags)
{
    if (!m_manager)
        return;
    m_manager->OnMouseMove(x, y, keyFlags);
    RequestRepaint();
}

void LuPreviewGLWindow::OnButtonDown(int x, int y, int button, int keyFlags)
{
    if (!m_manager)
        return;
    MakeWindowContextCurrent();
    m_manager->OnButtonDown(x, y, button, keyFlags);
    RequestRepaint();
}

void LuPreviewGLWindow::OnButtonUp(int x, int y, int button, int keyFlags)
{
    if (!m_manager)
        return;
    m_manager->OnButtonUp(x, y, button, keyFlags);
    RequestRepaint();
}

void LuPreviewGLWindow::OnMouseWheel(int delta)
{
    if (!m_manager)
        return;
    // Keeps the low 16 bits as a signed number, so a delta that arrives as 65416 is read as -120,
    // a turn in the opposite direction to 120.
    m_manager->OnMouseWheel(static_cast<short>(delta));
    RequestRepaint();
}

void LuPreviewGLWindow::OnKeyDown(int virtualKey)
{
    if (!m_manager)
        return;
    MakeWindowContextCurrent();
    m_manager->OnKeyDown(virtualKey);
    RequestRepaint();
}

// The manager is not told about released keys; the view is only repainted.
void LuPreviewGLWindow::OnKeyUp(int)
{
    if (m_manager)
        RequestRepaint();
}

bool LuPreviewGLWindow::OnCommand(unsigned int command, intptr_t param)
{
    // A colour change is the one command whose param is passed on. It is handled without making
    // the context current or asking for a repaint.
    if (command == LU_WIN_MSG_COLOR_CHANGED) {
        if (m_manager)
            m_manager->HandleViewerCommand(command, param);
        return true;
    }
    // The viewer's commands lie in two ranges plus two single numbers; others return false so that
    // they can be handled elsewhere. A viewer command counts as handled even when no manager
    // exists.
    const bool viewer = (command >= LU_GL_CMD_FIT_MODEL && command <= LU_GL_CMD_RIGHT_VIEW) ||
                        (command >= LU_GL_CMD_BOTTOM_VIEW && command <= LU_GL_CMD_CLEAR_COLOR) ||
                        command == LU_GL_CMD_CAMERA_SETTINGS || command == LU_GL_CMD_TOP_VIEW;
    if (!viewer)
        return false;
    if (m_manager) {
        MakeWindowContextCurrent();
        m_manager->HandleViewerCommand(command, 0);
        RequestRepaint();
    }
    return true;
}

void LuPreviewGLWindow::OnFrameDestroyed()
{
    // Can be reached directly or through OnDestroy; the flag makes the second call do nothing.
    if (m_frameDestroyed)
        return;
    m_frameDestroyed = true;
    // Saved before the manager is shut down, because the placement is stored under the manager's
    // current effect.
    SaveEffectPlacement(true);
    if (m_manager) {
        MakeWindowContextCurrent();
        m_manager->ResetRenderTargets();
        m_manager->Uninitialize();
    }
}

void LuPreviewGLWindow::OnDestroy()
{
    if (m_destroyed)
        return;
    // Does the frame's part of the teardown if it has not happened yet, while the manager and the
    // contexts still exist.
    OnFrameDestroyed();
    m_destroyed = true;
    if (m_windowContext)
        MakeWindowContextCurrent();
    // The manager is destroyed before the contexts, so that its remaining GL resources go while
    // the window context is current.
    m_manager.reset();
    DestroyContexts();
    if (ILuApplication *app = getLuApp())
        if (QWidget *frame = GetFrame())
            app->UnregisterWindow(frame);
    // Comes last, and no member of this object is used after it.
    if (m_plugIn)
        m_plugIn->ForgetWindow(this);
}
