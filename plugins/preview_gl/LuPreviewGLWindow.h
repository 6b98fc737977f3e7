// The view of the OpenGL viewer: a window filling an editor frame that the host creates. It sets
// up OpenGL on its host's context (the window context and the 2048 x 2048 off-screen pbuffer
// context of render-to-texture passes), owns the rendering manager, draws a frame on every paint,
// passes mouse, keys, menu commands and host messages on to the manager, and keeps the frame's
// placement per effect in the workspace settings.
//
// This class is the view's logic. What only a window system can do (the GL context and its
// framebuffer, repaints, mouse capture, the context menu, the frame) is asked of the derived
// class: the Qt view in the program, an EGL surface in the tests.
#pragma once

#include "LuPreviewGLExt.h"
#include "LuPreviewGLManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class ILuDx9Target;
class LuNode;
class LuPreviewGLPlugIn;
struct LuWindowPlacementData;

// Result codes of Render and Resize.
const int LU_GL_S_OK = 0;
const int LU_GL_E_FAIL = static_cast<int>(0x80004005u);

// The size the off-screen buffer is asked for.
const int LU_GL_PBUFFER_SIZE = 2048;

class LuPreviewGLWindow
{
public:
    LuPreviewGLWindow();
    // Releases the manager and the contexts (with the host's context current).
    virtual ~LuPreviewGLWindow();
    LuPreviewGLWindow(const LuPreviewGLWindow &) = delete;
    LuPreviewGLWindow &operator=(const LuPreviewGLWindow &) = delete;

    // --- what the window system provides ---
    // Where the GL context lives; null before it exists.
    virtual ILuDx9Target *GetTarget() = 0;
    virtual LuGLGetProcAddressFunc GetProcAddressFunction() = 0;
    // Asks for a paint at the next opportunity.
    virtual void RequestRepaint() = 0;
    // Draws one frame now (a paint outside the event loop).
    virtual void RenderNow() = 0;
    virtual void SetMouseCapture(bool capture) = 0;
    // Shows the menu at the mouse; the chosen command, 0 for none.
    virtual unsigned int TrackPopupMenu(const std::vector<LuPreviewGLMenuItem> &items) = 0;
    // The view (owner of the colour picker) and the frame the host made; null without.
    virtual QWidget *GetView() = 0;
    virtual QWidget *GetFrame() = 0;
    virtual void SetFrameTitle(const std::u16string &title) = 0;
    // The view's client size in pixels.
    virtual void GetClientSize(int &width, int &height) = 0;
    virtual bool IsFrameMaximized() = 0;
    // Moves the frame to the placement and shows it with the placement's show command.
    virtual void SetFramePlacement(const LuWindowPlacementData &placement) = 0;
    // The frame's placement as the registry stores it.
    virtual bool GetFramePlacement(LuWindowPlacementData *out) = 0;
    // Paints "ERROR: Invalid / Unsupported Rendering Context" without OpenGL.
    virtual void PaintErrorText() = 0;
    // Whether the picture is composed over what lies behind the view by its alpha (a Qt
    // widget): the frame's alpha is then made opaque before it is shown, so that the clear
    // colour's alpha of 0 or an effect writing alpha does not let the background through.
    virtual bool ComposesWithAlpha() { return false; }

    // --- set-up ---
    // Makes the frame and the view; false (no window) when the effect's saved placement says
    // hidden while a workspace is loading.
    bool Create(QWidget *mdiClient, LuNode *effect, bool workspaceLoading,
                LuPreviewGLPlugIn *plugIn);
    // A new manager; with OpenGL ready at once it is initialised now, otherwise when the view's
    // context appears (InitializeView). False for an effect that is not an OpenGL effect.
    bool InitializeManager(LuNode *effect);
    // Called once the view's GL context exists: OpenGL set-up and the manager's window; shows
    // the workspace's active effect when the set-up had to wait for the context.
    bool InitializeView();
    bool InitializeGL();
    bool CreatePBuffer(int width, int height);
    void DestroyContexts();
    bool MakeWindowContextCurrent();
    void Present();
    int Render();
    int Resize(bool full);
    bool LoadEffectPlacement(LuNode *effect, LuWindowPlacementData *out);
    bool SaveEffectPlacement(bool markHidden);
    int OnEvent(int message, LuNode *param1, intptr_t param2, intptr_t param3);

    // --- window messages ---
    void OnPaint();
    void OnSize(int width, int height);
    void OnExitSizeMove();
    void OnMouseMove(int x, int y, int keyFlags);
    void OnButtonDown(int x, int y, int button, int keyFlags);
    void OnButtonUp(int x, int y, int button, int keyFlags);
    void OnMouseWheel(int delta);
    void OnKeyDown(int virtualKey);
    void OnKeyUp(int virtualKey);
    // A menu command (20001 to 20017) or LU_WIN_MSG_COLOR_CHANGED; true when handled.
    bool OnCommand(unsigned int command, intptr_t param);
    // The frame is going: its placement is saved as hidden and the manager lets go of the nodes.
    void OnFrameDestroyed();
    // The view is going: manager and contexts are released and the host forgets the frame.
    void OnDestroy();

    LuPreviewGLManager *GetManager() const { return m_manager.get(); }
    LuPreviewGLContext *GetWindowContext() const { return m_windowContext.get(); }
    LuPreviewGLContext *GetPBufferContext() const { return m_pbufferContext.get(); }
    const LuPreviewGLPBuffer *GetPBuffer() const { return m_pbuffer.get(); }
    LuPreviewGLPlugIn *GetPlugIn() const { return m_plugIn; }
    void SetPlugIn(LuPreviewGLPlugIn *plugIn) { m_plugIn = plugIn; }
    int GetCameraMode() const { return m_cameraMode; }
    GLuint GetFontListBase() const { return m_fontListBase; }
    bool IsGLInitialized() const { return m_glInitialized; }
    void SetStoredClientSize(int width, int height);
    void GetStoredClientSize(int &width, int &height) const;

protected:
    // Makes the frame and the view (placement: the saved one, or null for the first open).
    virtual bool CreateFrame(QWidget *mdiClient, const LuWindowPlacementData *placement) = 0;

private:
    LuPreviewGLPlugIn *m_plugIn = nullptr;
    std::unique_ptr<LuPreviewGLManager> m_manager;
    int m_interactiveSizing = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_loopWidth = 0;
    int m_loopHeight = 0;
    int m_cameraMode = 1;
    std::unique_ptr<LuPreviewGLContext> m_windowContext;
    std::unique_ptr<LuPreviewGLPBufferContext> m_pbufferContext;
    std::unique_ptr<LuPreviewGLPBuffer> m_pbuffer;
    GLuint m_fontListBase = 0;
    bool m_glInitialized = false;
    bool m_waitingForView = false;
    bool m_frameDestroyed = false;
    bool m_destroyed = false;
};
