// The rendering and resource core of the OpenGL viewer. The window creates one manager once its
// contexts exist, hands it every host message, key, size change and paint, and deletes it when
// it goes. The manager holds the effect being shown, the run-time resources built for it (GLSL
// shader and program objects, textures, renderable textures, models), the preview camera, the
// context menu, the default render and sampler states every frame starts from, the predefined
// variables in use, the frame statistics and the status text of the last validation.
//
// Its operations are split by concern over several source files: LuPreviewGLManager.cpp (the
// class, host messages, effects, compiling, keys), _Camera (camera, mouse, context menu),
// _Targets (pass targets and the screen quad), _Overlay (overlays, timing, on-demand mode),
// _Render (the frame and the passes, states, reloads, validation), _Variables (predefined
// variables), _Resources (the resource lists) and _Updates (node changes).
#pragma once

#include "LuBoundBox.h"
#include "LuMFCMessages.h"
#include "LuMatrix4x4.h"
#include "LuPreviewGLClock.h"
#include "LuRenderStateBlock.h"
#include "LuUtilTrackball.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class LuCamera;
class LuEffect;
class LuGLPass;
class LuModelData;
class LuNode;
class LuPass;
class LuPreviewGLFragmentResource;
class LuPreviewGLModelResource;
class LuPreviewGLProgramResource;
class LuPreviewGLRenderableTextureResource;
class LuPreviewGLShaderResource;
class LuPreviewGLTextureBase;
class LuPreviewGLTextureResource;
class LuPreviewGLVertexResource;
class LuPreviewGLWindow;
class LuRenderTarget;
class LuRenderableTexture;
class LuShader;
class LuState;
class LuStreamMap;
class LuTextureObject;
class LuTextureReference;
class LuUtilWaitCursor;

// Commands of the viewer's context menu.
enum LuPreviewGLCommand : unsigned int {
    LU_GL_CMD_FIT_MODEL = 20001,
    LU_GL_CMD_ORIGINAL_VIEW = 20002,
    LU_GL_CMD_FRONT_VIEW = 20003,
    LU_GL_CMD_BACK_VIEW = 20004,
    LU_GL_CMD_LEFT_VIEW = 20005,
    LU_GL_CMD_RIGHT_VIEW = 20006,
    LU_GL_CMD_BOTTOM_VIEW = 20008,
    LU_GL_CMD_TRIAD = 20009,
    LU_GL_CMD_BOUNDING_BOX = 20010,
    LU_GL_CMD_CLEAR_COLOR = 20011,
    LU_GL_CMD_CAMERA_SETTINGS = 20013,
    LU_GL_CMD_TOP_VIEW = 20017
};

// Mouse key flags as the window passes them.
const int LU_MK_CONTROL = 8;

// One item of the context menu; command 0 is a separator.
struct LuPreviewGLMenuItem
{
    unsigned int command;
    std::u16string text;
};

class LuPreviewGLManager
{
public:
    // The workspace argument is not used.
    explicit LuPreviewGLManager(LuNode *workspace);
    // Releases every resource; node handles were cleared by Uninitialize before.
    ~LuPreviewGLManager();
    LuPreviewGLManager(const LuPreviewGLManager &) = delete;
    LuPreviewGLManager &operator=(const LuPreviewGLManager &) = delete;

    // --- the class, effects, compiling and keys ---
    int OnEvent(int message, LuNode *param1, intptr_t param2, intptr_t param3);
    void SetEffect(LuNode *effect);
    void Cleanup(int mode);
    // Mode 0: everything but the effect's node handles is released (the caller forgets the
    // effect); 1: shader, program and renderable-texture resources released, handles cleared,
    // effect forgotten; 2: everything released, handles cleared, effect forgotten.
    void CleanupAllResources(int mode);
    void Uninitialize();
    void ResetRenderTargets();
    void SetViewportSize(int width, int height, bool resizeTargets);
    void OnKeyDown(int virtualKey);
    void CompileShadersHandler(LuNode *node);
    void CompileAllEffects();
    void CompileEffect(LuNode *effect, bool isCurrent);
    // Links again every pass of the current effect but except that draws with the shader.
    void RelinkPassesUsing(LuShader *shader, LuGLPass *except);
    void CompilePass(LuGLPass *pass, bool isCurrent);
    void CompileShader(LuNode *shader, bool isCurrent);
    void CreateEffectResources(LuEffect *effect);
    // The cleaning line; the renderable-texture, shader and program resources and both
    // variable lists released (models and textures stay).
    void ReleaseShaderResources();
    // The handles of the current effect (and of the default effect) cleared; no current effect.
    void ForgetEffect();
    void ResetEffectHandles(LuEffect *effect);
    void ResizeRenderableTextures();

    void SetWindow(LuPreviewGLWindow *window) { m_window = window; }
    LuPreviewGLWindow *GetWindow() const { return m_window; }
    LuEffect *GetCurrentEffect() const { return m_effect; }
    bool IsRenderPending() const { return m_renderPending; }
    void SetRenderPending(bool pending) { m_renderPending = pending; }
    bool IsSoftwareRendering() const { return m_softwareRendering; }
    int GetViewMode() const { return m_viewMode; }
    int GetViewportWidth() const { return m_viewportWidth; }
    int GetViewportHeight() const { return m_viewportHeight; }
    int GetPassGridSize() const { return m_passGridSize; }
    int GetPassViewportWidth() const { return m_passViewportWidth; }
    int GetPassViewportHeight() const { return m_passViewportHeight; }
    const std::u16string &GetStatusText() const { return m_statusText; }
    bool HasErrors() const { return m_hasErrors; }
    bool IsTriadShown() const { return m_triadShown; }
    bool IsBoundingBoxShown() const { return m_boundingBoxShown; }
    bool AreStatisticsShown() const { return m_statisticsShown; }
    float *GetClearColor() { return m_clearColor; }
    int GetVertexCount() const { return m_vertexCount; }
    int GetTriangleCount() const { return m_triangleCount; }
    double GetFramesPerSecond() const { return m_frameRate.Rate(); }
    const std::u16string &GetStatisticsText() const { return m_statisticsText; }

    // --- camera, mouse and context menu ---
    void Initialize();
    void ResetCamera();
    void FitModelToScreen();
    void SetStandardView(int command);
    LuCamera *GetActiveCamera() const;
    LuCamera *GetPassCamera(LuPass *pass) const;
    LuCamera *GetPreviewCamera() const { return m_previewCamera.get(); }
    void ComputeViewMatrix(LuPass *pass);
    void ComputeProjection(LuPass *pass);
    void OnButtonDown(int x, int y, int button, int keyFlags);
    void OnMouseMove(int x, int y, int keyFlags);
    void OnButtonUp(int x, int y, int button, int keyFlags);
    void OnMouseWheel(int delta);
    void HandleViewerCommand(unsigned int command, intptr_t param);
    void ToggleTriad();
    void ToggleBoundingBox();
    const std::vector<LuPreviewGLMenuItem> &GetContextMenu() const { return m_menu; }
    int GetCameraMode() const { return m_cameraMode; }
    int GetDragMode() const { return m_dragMode; }
    int GetMouseX() const { return m_mouseX; }
    int GetMouseY() const { return m_mouseY; }
    int GetLeftButton() const { return m_leftButton; }
    int GetMiddleButton() const { return m_middleButton; }
    int GetRightButton() const { return m_rightButton; }
    const LuMatrix4x4 &GetViewMatrix() const { return m_view; }
    const LuMatrix4x4 &GetProjectionMatrix() const { return m_projection; }
    QWidget *GetColorPicker() const { return m_colorPicker; }

    // --- pass targets ---
    bool SetupPassRenderTarget(LuPass *pass, bool allowTextureTarget);
    void FinishPassTarget(LuPass *pass);
    // Back to the window after a pass that drew into the pbuffer, whether or not it finished.
    void RestoreWindowTarget();
    void DrawTextureQuad(LuPreviewGLTextureBase *texture, bool linear);
    void DrawPassModel(LuPass *pass);
    bool IsModelResourceUsed(LuPreviewGLModelResource *resource) const;
    static bool IsShaderValueNode(LuNode *node);

    // --- overlays, timing and on-demand mode ---
    void BeginOverlay();
    void EndOverlay();
    void DrawOverlayText(const std::u16string &text);
    void DrawStatusText();
    void DrawStatistics();
    void DrawTriad();
    void DrawBoundingBox();
    LuBoundBox GetActiveCameraBounds() const;
    void ClearFrame();
    void DrawOverlaysOnly();
    bool UpdateFrameRate();
    float GetCycleTime(float *period);
    void ComputePassViewportSize();
    void UpdateSoftwareRenderingMode(bool quiet);
    void AfterSwap();

    // --- the frame and the passes ---
    void Render();
    void RenderPasses();
    void DrawEffectPasses(LuEffect *effect);
    void RenderPassArray();
    bool RenderTargetThumbnails();
    bool RenderPass(LuPass *pass, bool allowTextureTarget);
    void CaptureDefaultStates();
    void ApplyDefaultRenderingStates(LuState *state);
    void ApplyDefaultSamplerStates(LuState *state);
    void ApplyPassRenderStates(LuPass *pass);
    void ApplyPassSamplerStates(LuPass *pass);
    void ApplyTextureSamplerStates(LuTextureObject *object);
    void ApplyEffectStates(LuEffect *effect);
    void ReloadModels();
    void ReloadTextures();
    void CopyRenderableTexture(LuRenderableTexture *texture);
    void ValidateEffect();
    void ValidatePassProgram(LuGLPass *pass);
    void AddStatusError();
    void CountGeometry();
    LuRenderStateBlock &GetDefaultRenderStates() { return m_defaultStates; }
    const std::vector<LuTextureObject *> &GetDefaultTextureObjects() const
    {
        return m_defaultTextureObjects;
    }

    // --- predefined variables ---
    void CollectPredefinedVariables(LuGLPass *pass);
    void RebuildPredefinedVariableLists();
    void UpdateFrameVariables();
    void UpdatePassVariables(LuPass *pass);
    void UpdateMatrixVariables(LuPass *pass);
    const std::vector<LuNode *> &GetEffectVariables() const { return m_effectVariables; }
    const std::vector<LuNode *> &GetPassVariables() const { return m_passVariables; }

    // --- resource lists ---
    LuPreviewGLTextureResource *FindTextureResource(LuNode *variable) const;
    LuPreviewGLRenderableTextureResource *FindRenderableTextureResource(LuNode *texture) const;
    LuPreviewGLModelResource *FindModelResource(LuModelData *model, LuStreamMap *map) const;
    LuPreviewGLProgramResource *FindProgramResource(LuPass *pass) const;
    std::vector<LuPreviewGLModelResource *> ModelResourcesOfModel(LuModelData *model) const;
    std::vector<LuPreviewGLModelResource *> ModelResourcesOfStreamMap(LuStreamMap *map) const;
    // The list's resource of the shader, made and compiled when missing (*created tells).
    LuPreviewGLShaderResource *
    GetOrCreateShaderResource(std::vector<std::unique_ptr<LuPreviewGLShaderResource>> &list,
                              LuShader *shader, bool fragment, bool *created);
    LuPreviewGLShaderResource *GetOrCreateVertexResource(LuShader *shader, bool *created);
    LuPreviewGLShaderResource *GetOrCreateFragmentResource(LuShader *shader, bool *created);
    bool ObtainVertexResource(LuPass *pass, LuShader *shader, bool compile, bool *created);
    bool ObtainFragmentResource(LuPass *pass, LuShader *shader, bool compile, bool *created);
    LuPreviewGLProgramResource *GetOrCreateProgram(LuPass *pass, bool *created);
    bool ObtainProgram(LuPass *pass, bool relink, bool *created);
    LuPreviewGLTextureResource *GetOrCreateTextureResource(LuNode *variable, bool deferLoad);
    LuPreviewGLTextureResource *UpdateTextureResource(LuNode *variable, bool reload);
    LuPreviewGLRenderableTextureResource *GetOrCreateRenderableTextureResource(LuNode *texture);
    LuPreviewGLRenderableTextureResource *UpdateRenderableTexture(LuNode *texture, bool force);
    LuPreviewGLModelResource *GetOrCreateModelResource(LuModelData *model, LuStreamMap *map,
                                                       bool deferBuild);
    void ReleaseTextureResources();
    void ReleaseRenderableTextureResources(bool resetHandles);
    void ReleaseModelResources();
    void ReleaseVertexResources();
    void ReleaseFragmentResources();
    void ReleaseProgramResources();
    void ReleaseTextureResourceOf(LuNode *variable);
    void ReleaseTextureResource(LuPreviewGLTextureResource *resource);
    void ReleaseRenderableTextureResourceOf(LuNode *texture);
    void ReleaseRenderableTextureResource(LuPreviewGLRenderableTextureResource *resource);
    void ReleaseModelResource(LuPreviewGLModelResource *resource);
    // The list's resource of the shader released and every handle to it cleared.
    void ReleaseShaderResourceOf(std::vector<std::unique_ptr<LuPreviewGLShaderResource>> &list,
                                 LuShader *shader);
    void ReleaseVertexResourceOf(LuShader *shader);
    void ReleaseFragmentResourceOf(LuShader *shader);
    void ReleaseProgramResourceOf(LuPass *pass);
    void CreatePassShaders(LuPass *pass);
    bool CreatePassRenderTarget(LuPass *pass);
    bool CreatePassTextures(LuPass *pass);
    size_t GetNumTextureResources() const { return m_textures.size(); }
    size_t GetNumRenderableTextureResources() const { return m_renderableTextures.size(); }
    size_t GetNumModelResources() const { return m_models.size(); }
    size_t GetNumVertexResources() const { return m_vertexShaders.size(); }
    size_t GetNumFragmentResources() const { return m_fragmentShaders.size(); }
    size_t GetNumProgramResources() const { return m_programs.size(); }

    // --- uniforms and samplers ---
    void ClearRenderableTextureGreen(LuTextureReference *reference, LuRenderableTexture *texture);

    // --- node changes ---
    void OnNodeChanged(LuNode *node, int message);
    void OnNodeAddedOrRemoved(LuNode *node);
    bool IsNodeRelevant(LuNode *node) const;
    bool RefreshPassConstants(LuNode *pass);
    void UpdateTextureVariable(LuNode *variable);
    void UpdateTextureReference(LuTextureReference *reference);
    void UpdateTextureObject(LuTextureObject *object);
    void UpdateRenderableTextureForPasses(LuNode *texture, bool force);
    void UpdateRenderTarget(LuRenderTarget *target);
    void UpdateModelData(LuModelData *model);
    void UpdateStreamMap(LuStreamMap *map);
    // The pass holding a model or stream map reference (what it is, for the log).
    LuPass *PassOfReference(LuNode *reference, const char16_t *what);
    // The pass's model resource after one of its references changed: the resource of its model
    // and stream map when the reference names the pass's own (current) and both are set; none
    // otherwise.
    void AttachPassModel(LuPass *pass, LuNode *reference, bool current, const char16_t *what);
    void UpdateModelReference(LuNode *reference);
    void UpdateStreamMapReference(LuNode *reference);
    void UpdatePass(LuGLPass *pass);
    void UpdateShader(LuShader *shader);
    void ReleaseStreamMap(LuStreamMap *map);
    void ReleaseStreamMapReference(LuNode *reference);
    void ReleaseModelData(LuModelData *model);
    void ReleaseModelReference(LuNode *reference);
    void ReleaseTextureVariable(LuNode *variable);
    void ReleaseTextureReference(LuTextureReference *reference);
    void ReleaseTextureObject(LuTextureObject *object);
    void ReleaseRenderableTexture(LuNode *texture);
    void ReleaseShader(LuShader *shader);
    void ReleasePass(LuGLPass *pass);

private:
    void RequestRepaint();
    void BuildContextMenu();
    void SetMenuText(unsigned int command, const char16_t *text);
    LuEffect *GetDefaultOpenGLEffect() const;
    // Clears, everywhere in the workspace, the node handles that point at one of the resources.
    void ForgetHandlesTo(const std::unordered_set<intptr_t> &resources);
    // The window's cell of pass number index in the pass array.
    void PassCell(int index, int &x, int &y) const;
    void DrawOverlayLabel(const std::u16string &text);
    void WriteCleaningLine();
    int GetFontListBase() const;

    // frame statistics
    int m_vertexCount = 0;
    int m_triangleCount = 0;
    LuEffect *m_effect = nullptr;
    LuPreviewGLWindow *m_window = nullptr;
    float m_clearColor[4] = {0, 0, 0, 0};
    QPointer<QWidget> m_colorPicker;
    int m_viewportWidth = 1;
    int m_viewportHeight = 1;
    int m_passGridSize = 1;
    int m_mouseX = 0;
    int m_mouseY = 0;
    int m_rightButton = 0;
    int m_leftButton = 0;
    int m_middleButton = 0;
    bool m_cameraMoved = false;
    int m_viewMode = 0;
    bool m_triadShown = false;
    bool m_statisticsShown = false;
    int m_textX = 5;
    int m_textY = 15;
    int m_cameraMode = 1;
    int m_dragMode = 0;
    LuUtilTrackball m_trackball;
    std::unique_ptr<LuCamera> m_previewCamera;
    QPointer<QWidget> m_cameraEditor;
    LuMatrix4x4 m_view;
    LuMatrix4x4 m_projection;
    LuMatrix4x4 m_activeView;
    LuMatrix4x4 m_activeProjection;
    std::vector<LuPreviewGLMenuItem> m_menu;

    std::vector<std::unique_ptr<LuPreviewGLTextureResource>> m_textures;
    std::vector<std::unique_ptr<LuPreviewGLRenderableTextureResource>> m_renderableTextures;
    std::vector<std::unique_ptr<LuPreviewGLModelResource>> m_models;
    std::vector<std::unique_ptr<LuPreviewGLShaderResource>> m_vertexShaders;
    std::vector<std::unique_ptr<LuPreviewGLShaderResource>> m_fragmentShaders;
    std::vector<std::unique_ptr<LuPreviewGLProgramResource>> m_programs;

    LuRenderStateBlock m_defaultStates;
    std::vector<LuTextureObject *> m_defaultTextureObjects; // owned, exactly eight
    std::u16string m_statisticsText;
    std::u16string m_statusText;
    bool m_hasErrors = false;
    bool m_boundingBoxShown = false;
    std::unique_ptr<LuUtilWaitCursor> m_waitCursor;
    int m_passViewportWidth = 0;
    int m_passViewportHeight = 0;
    std::vector<LuNode *> m_effectVariables;
    std::vector<LuNode *> m_passVariables;
    unsigned int m_savedProgram = 0;
    bool m_savedDepthTest = false;
    bool m_savedBlend = false;
    bool m_savedAlphaTest = false;
    bool m_renderPending = true;
    bool m_softwareRendering = false;
    // The window's GL state is pushed while a pass draws into the pbuffer.
    bool m_targetStatePushed = false;
    // Time and rate are made current at most once per drawn frame, however many readers ask.
    bool m_frameTimeStale = true;
    // The number of the frame being drawn; the rate counts each number once.
    uint64_t m_frameNumber = 0;
    LuViewerFrameRate m_frameRate{LuPreviewGLViewerClock()};
    float m_frameTime = 0.0f;
    float m_framePeriod = 0.0f;
};
