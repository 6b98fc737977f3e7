// The rendering manager behind one Direct3D viewer window: it builds the run-time resources of
// the effect shown (shaders, textures, renderable textures, models, vertex declarations, one per
// node, remembered in the nodes' handle slots), draws one frame of it per paint in three view
// modes, keeps the preview live as the workspace changes (the host's messages), validates the
// effect and tells the user what keeps it from rendering, drives the camera from the mouse, and
// draws the overlays. The window owns the device and the manager; the manager never outlives it.
//
// The manager's operations are spread by concern over LuPreviewDx9Manager_*.cpp: resources,
// frame, events, camera, overlays, states, predefined variables and passes.
#pragma once

#include "LuBoundBox.h"
#include "LuD3DTypes.h"
#include "LuMatrix4x4.h"
#include "LuPreviewDx9Dispatch.h"
#include "LuPreviewDx9Font.h"
#include "LuPreviewDx9Menu.h"
#include "LuPreviewDx9Settings.h"
#include "LuRenderStateBlock.h"
#include "LuUtilTrackball.h"
#include "LuViewerCamera.h"
#include "LuViewerMouse.h"
#include "LuViewerReport.h"
#include "LuViewerResourceList.h"

#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LuCamera;
class LuDx9Device;
class LuDx9IndexBuffer;
class LuDx9Surface;
class LuDx9VertexBuffer;
class LuEffect;
class LuEffectWorkspace;
class LuModelData;
class LuNode;
class LuPass;
class LuPreviewDx9ModelResource;
class LuPreviewDx9PixelShader;
class LuPreviewDx9RenderableTextureResource;
class LuPreviewDx9ShaderResource;
class LuPreviewDx9StreamMapResource;
class LuPreviewDx9TextureResource;
class LuPreviewDx9VertexShader;
class LuPreviewDx9Window;
class LuRenderTarget;
class LuRenderableTexture;
class LuShader;
class LuState;
class LuStreamMap;
class LuTextureObject;
class LuTextureReference;
class LuTextureVariable;
class LuUtilWaitCursor;
class QWidget;

// View modes.
enum LuPreviewViewModeType {
    LU_PREVIEW_VIEW_PASSES = 0,     // the enabled passes
    LU_PREVIEW_VIEW_PASS_ARRAY = 1, // every pass and render target in a cell of its own
    LU_PREVIEW_VIEW_THUMBNAILS = 2  // the passes, then every renderable texture as a thumbnail
};

// Camera drag modes.
class LuPreviewDx9Manager : public ILuPreviewDx9Handlers
{
public:
    explicit LuPreviewDx9Manager(LuPreviewDx9Window *window);
    virtual ~LuPreviewDx9Manager();

    // The host's messages (see LuPreviewDx9Dispatch for which handler each reaches).
    virtual int OnEvent(int message, intptr_t param1, intptr_t param2, const void *sender);

    // --- settings (the window hands them over) ---
    void SetClearColor(uint32_t colorref);
    uint32_t GetClearColor() const { return m_clearColor; }
    void EnableDepthClear(bool enabled);
    void EnableStencilClear(bool enabled);
    void SetDepthClearValue(float value);
    void SetStencilClearValue(int value);
    void SetOnDemandRendering(bool onDemand);
    void SetFontColor(uint32_t argb);
    void SetFontDescription(const LuPreviewDx9FontDesc &font);
    void SetHLSLIncludePath(const std::u16string &path);
    void CopyCameraSettings(const LuPreviewDx9CameraSettings &camera);
    void SetViewportSize(int width, int height);
    // The refresh-mode switch: rebuilds the device and the effect when the mode changed.
    void SwitchRefreshMode(int mode);

    // --- effect (frame part) ---
    void SetEffect(LuNode *effect);
    LuEffect *GetEffect() const { return m_effect; }
    void Cleanup(int mode) override;
    void UpdateAllResources(LuEffect *effect);
    bool BuildPassShaders(LuPass *pass);
    bool BuildPassRenderTargets(LuPass *pass);
    bool BuildPassTextures(LuPass *pass);
    void RenderFrame();
    void RenderPasses();
    void RenderPassArray();
    void RenderTargetThumbnails();
    void ComputeThumbnailLayout();
    void ValidateEffect();
    void ReleaseDeviceObjects();
    void RestoreDeviceObjects();
    void RestoreRenderableTextures();
    void RebuildPredefinedVariableLists();
    void AfterPresent();
    // Called by the window after the device was made: captures its default states.
    void CaptureDefaultStates(LuDx9Device *device);
    // Back to the home view, view mode 0, triad and bounding box off, the counter frequency.
    void ResetViewState();

    // --- the rendering-error state the validation keeps ---
    bool HasRenderingError() const { return m_renderingError; }
    const std::u16string &GetOverlayText() const { return m_overlayText; }
    int GetResetRequest() const { return m_resetRequest; }

    // --- camera ---
    void ResetCamera() override;
    void FitModelToScreen();
    void SetStandardView(int command);
    LuCamera *GetActiveCamera();
    LuCamera *GetPassCamera(LuPass *pass);
    LuCamera *GetPreviewCamera() const { return m_previewCamera.get(); }
    void ComputeViewMatrix(LuPass *pass);
    void ComputeProjection(LuPass *pass);
    void OnButtonDown(int x, int y, int button, unsigned keyFlags);
    void OnButtonUp(int x, int y, int button, unsigned keyFlags);
    void OnMouseMove(int x, int y, unsigned keyFlags);
    void OnMouseWheel(int x, int y, int delta, unsigned keyFlags);
    int GetCameraMode() const { return m_cameraMode; }
    int GetDragMode() const { return m_mouse.drag; }
    const LuMatrix4x4 &GetPassView() const { return m_passView; }
    const LuMatrix4x4 &GetPassProjection() const { return m_passProjection; }
    const LuMatrix4x4 &GetActiveView() const { return m_activeView; }
    const LuMatrix4x4 &GetActiveProjection() const { return m_activeProjection; }

    // --- overlays and the context menu ---
    void HandleViewerCommand(int command, intptr_t param);
    void ToggleTriad() override;
    void ToggleBoundingBox() override;
    void DrawTriad();
    void DrawBoundingBox();
    void DrawStatistics();
    void DrawTextOverlay();
    void BeginFontDrawing(bool resetShaders);
    void EndFontDrawing();
    void CreateRenderingFont();
    void ReleaseFont();
    void ReportRenderingErrors();
    bool UpdateFrameRate();
    void TakeSnapshot();
    bool ProjectToWindow(const LuVector3D &point, LuVector3D &out);
    const LuPreviewMenu &GetMenu() const { return m_menu; }
    const std::u16string &GetStatisticsText() const { return m_statisticsText; }
    bool IsTriadShown() const { return m_showTriad; }
    bool IsBoundingBoxShown() const { return m_showBoundingBox; }
    bool AreStatisticsShown() const { return m_showStatistics; }
    bool IsFrameRequested() const { return m_frameRequested; }
    int GetViewMode() const { return m_viewMode; }
    // The file the last snapshot went to (empty before the first).
    const std::u16string &GetLastSnapshotFile() const { return m_lastSnapshot; }

    // --- states ---
    void ApplyDefaultRenderStates(LuState *filter);
    void ApplyDefaultTextureStageStates(LuState *filter);
    void ApplyDefaultSamplerStates(LuState *filter);
    void ResetDeviceStates();
    void ApplyPassRenderStates(LuPass *pass);
    void ApplyPassTextureStates(LuPass *pass);
    void ApplyTextureObject(LuTextureObject *object, uint32_t sampler, bool statesOnly);
    void BindPassTextures(LuPass *pass, LuPreviewDx9ShaderResource *shader);
    void UpdateVertexProcessing();
    LuRenderStateBlock &GetDefaultStateBlock()
    {
        m_flatDefaultsStale = true;
        return m_defaultStates;
    }

    // --- predefined variables ---
    void CollectPredefinedVariables(LuPass *pass);
    void UpdateFrameVariables();
    void UpdateMatrixVariables(LuPass *pass);
    void UpdatePassVariables(LuPass *pass);
    void GetCycleTime(float &t, float &period);
    const std::vector<LuNode *> &GetEffectVariables() const { return m_effectVariables; }
    const std::vector<LuNode *> &GetPassVariables() const { return m_passVariables; }

    // --- passes and layouts ---
    bool SetupPass(LuPass *pass);
    bool RenderPassWithTargets(LuPass *pass, const LuD3DViewport9 &mainViewport);
    bool SetPassRenderTargets(LuPass *pass);
    void SetMainTarget();
    bool SetIntermediateTarget(LuDx9Surface *backBuffer, LuDx9Surface *depth,
                               const LuD3DViewport9 &viewport);
    bool SetCellTarget(LuDx9Surface *backBuffer, const LuD3DViewport9 &viewport);
    bool ClearBuffers(const LuD3DRect *rects, uint32_t count);
    void DrawPassModel(LuPass *pass);
    void DrawRenderTargetPreview(LuRenderTarget *target);
    void DrawPreviewQuad();
    void DrawTargetIcon(const LuD3DViewport9 &viewport);
    void ComputePassArrayLayout();
    LuD3DViewport9 NextCell(const LuD3DViewport9 &mainViewport, int &row, int &column,
                            bool passArray);
    void CollectRenderableTextures(LuEffect *effect, std::vector<LuRenderableTexture *> &textures,
                                   std::vector<LuRenderTarget *> *targets);
    void DrawCameraFrame();
    void DrawCameraFrameIfIdle();
    void FillErrorRenderableTexture(LuRenderableTexture *texture);
    void ComputeStatistics();
    int GetVertexCount() const { return m_vertexCount; }
    int GetTriangleCount() const { return m_triangleCount; }
    int GetPassArrayCellWidth() const { return m_passArrayCellWidth; }
    int GetPassArrayCellHeight() const { return m_passArrayCellHeight; }
    int GetThumbnailCellWidth() const { return m_thumbnailCellWidth; }
    int GetThumbnailCellHeight() const { return m_thumbnailCellHeight; }

    // --- run-time resources ---
    LuPreviewDx9TextureResource *FindTextureResource(LuNode *node);
    LuPreviewDx9RenderableTextureResource *FindRenderableTextureResource(LuNode *node);
    LuPreviewDx9ModelResource *FindModelResource(LuModelData *model, LuStreamMap *streamMap);
    LuPreviewDx9VertexShader *FindVertexShaderResource(LuShader *node);
    LuPreviewDx9PixelShader *FindPixelShaderResource(LuShader *node);
    LuPreviewDx9StreamMapResource *FindStreamMapResource(LuStreamMap *node);
    LuPreviewDx9TextureResource *CreateTextureResource(LuTextureVariable *node);
    LuPreviewDx9RenderableTextureResource *
    CreateRenderableTextureResource(LuRenderableTexture *node);
    LuPreviewDx9ModelResource *CreateModelResource(LuModelData *model, LuStreamMap *streamMap,
                                                   bool build);
    LuPreviewDx9VertexShader *CreateVertexShaderResource(LuShader *node, bool onDevice);
    LuPreviewDx9PixelShader *CreatePixelShaderResource(LuShader *node, bool onDevice);
    LuPreviewDx9StreamMapResource *CreateStreamMapResource(LuStreamMap *node, bool build);
    LuPreviewDx9TextureResource *UpdateTextureResource(LuTextureVariable *node, bool recreate);
    LuPreviewDx9RenderableTextureResource *
    UpdateRenderableTextureResource(LuRenderableTexture *node, bool force);
    LuPreviewDx9StreamMapResource *UpdateStreamMapResource(LuStreamMap *node, bool rebuild);
    bool UpdateVertexShaderResource(LuShader *node, bool recreate);
    bool UpdatePixelShaderResource(LuShader *node, bool recreate);
    void RecompileVertexShader(LuShader *node);
    void RecompilePixelShader(LuShader *node);
    void CreateVertexShaderOnDevice(LuPreviewDx9VertexShader *shader);
    void CreatePixelShaderOnDevice(LuPreviewDx9PixelShader *shader);
    void ReleaseTextureResource(LuNode *node);
    void ReleaseRenderableTextureResource(LuNode *node);
    void ReleaseModelResource(LuPreviewDx9ModelResource *resource);
    void ReleaseVertexShaderResource(LuShader *node);
    void ReleasePixelShaderResource(LuShader *node);
    void ReleaseStreamMapResource(LuStreamMap *node);
    void ReleaseAllTextureResources();
    void ReleaseAllRenderableTextureResources(bool resetHandles);
    void ReleaseAllModelResources();
    void ReleaseAllVertexShaderResources();
    void ReleaseAllPixelShaderResources();
    void ReleaseAllStreamMapResources();
    void CleanupAllResources(int mode);
    void ReloadModels() override;
    void ReloadTextures() override;
    void CopyRenderableTexture(LuRenderableTexture *node);
    bool IsNodeUsedByEffect(LuNode *node);
    static bool IsPlainVariable(LuNode *node);
    bool IsModelResourceInUse(LuPreviewDx9ModelResource *resource);
    std::vector<LuPreviewDx9ModelResource *> FindModelResourcesOfModel(LuModelData *model);
    std::vector<LuPreviewDx9ModelResource *> FindModelResourcesOfStreamMap(LuStreamMap *map);
    // Releases the texture and model resources made for the node or any node below it, and
    // clears the handles that named them (used when nodes go away whatever effect is shown).
    void ReleaseResourcesOfRemovedNode(LuNode *node);
    size_t GetNumTextureResources() const { return m_textures.size(); }
    size_t GetNumRenderableTextureResources() const { return m_renderableTextures.size(); }
    size_t GetNumModelResources() const { return m_models.size(); }
    size_t GetNumVertexShaderResources() const { return m_vertexShaders.size(); }
    size_t GetNumPixelShaderResources() const { return m_pixelShaders.size(); }
    size_t GetNumStreamMapResources() const { return m_streamMaps.size(); }

    // --- events and keys (the dispatch tables call these) ---
    void OnNodeChanged(LuNode *node, int message) override;
    void OnNodeAddedOrRemoved(LuNode *node) override;
    void OnSemanticChanged() override;
    void OnMessageBlockEnd() override;
    void OnWorkspaceReset() override;
    bool HasDevice() override;
    void ShowEffect(LuNode *effect) override;
    void CompileShaders(LuNode *node) override;
    void SetCameraMode(int mode) override;
    void ReadBack(LuNode *texture) override;
    void OnWindowsTiled() override;
    void RequestFrame() override;
    void ShowHelp() override;
    void RequestSnapshot() override;
    void TogglePassArray() override;
    void ToggleThumbnails() override;
    void ToggleStatistics() override;
    void RebuildAll() override;
    void OnKeyDown(int key);
    void CompileEffect(LuEffect *effect);

private:
    friend class LuPreviewDx9ManagerAccess;

    LuDx9Device *Device() const;
    void Repaint();
    LuEffectWorkspace *Workspace() const;
    LuEffect *DefaultEffect() const;
    // Passes of an effect in index order.
    void UpdateTextureVariable(LuTextureVariable *variable);
    void UpdateRenderableTexture(LuRenderableTexture *texture, bool validate);
    void UpdateTextureReference(LuTextureReference *reference);
    void UpdateRenderTarget(LuRenderTarget *target);
    void UpdateStreamMap(LuStreamMap *map);
    void UpdateModelData(LuModelData *model);
    void UpdateModelReference(LuNode *reference);
    void UpdateStreamMapReference(LuNode *reference);
    void RebuildPass(LuPass *pass);
    void RemoveTextureReference(LuTextureReference *reference);
    void RemoveStreamMapReference(LuNode *reference);
    void RemoveModelReference(LuNode *reference);
    void RemovePass(LuPass *pass);
    // Clears every texture reference of the shown and the default effect that holds this
    // resource: a reference whose texture was just removed no longer names it, but still holds
    // the address.
    void ClearReferenceHandles(const void *resource);
    void ValidateShader(std::u16string &errors, LuPass *pass, LuShader *shader);
    LuTextureVariable *ValidateTextureObject(std::u16string &errors, LuPass *pass, LuShader *shader,
                                             LuTextureObject *object);
    void AddError(std::u16string &errors, const std::u16string &line);
    bool IsInheritedShader(LuPass *pass, LuShader *shader);
    int RenderTargetLimit() const;
    void CreateTriadBuffers();
    void CreateBoundingBoxBuffers();
    void ReleaseOverlayBuffers();
    void ReleaseQuadBuffers();
    void LoadTargetIcon();
    LuBoundBox ActiveCameraBounds();
    void RecomputeLayout();
    void DrawPassArrayCells();
    void DrawPassesUpTo(LuPass *last, const LuD3DViewport9 &cell);

    LuPreviewDx9Window *m_window;
    LuEffect *m_effect = nullptr;

    // Statistics.
    int m_vertexCount = 0;
    int m_triangleCount = 0;

    // Clear settings.
    uint32_t m_clearColor = 0xFF000000; // red in bits 0 to 7
    QPointer<QWidget> m_colorPicker;
    float m_clearColorFloats[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    bool m_clearDepth = true;
    bool m_clearStencil = false;
    float m_depthClearValue = 1.0f;
    int m_stencilClearValue = 0;

    // Viewport and mouse.
    float m_viewportWidth = 0.0f;
    float m_viewportHeight = 0.0f;
    float m_inverseWidth = 1.0f;
    float m_inverseHeight = 1.0f;
    LuViewerMouse m_mouse;
    // The validation report last written to the Output pane.
    LuViewerReport m_report;

    // View flags.
    int m_viewMode = LU_PREVIEW_VIEW_PASSES;
    bool m_showTriad = false;
    bool m_showStatistics = false;
    bool m_showBoundingBox = false;
    bool m_showText = false;
    bool m_frameRequested = true;
    bool m_renderOnDemand = false;
    int m_refreshMode = 0;

    // Camera.
    int m_cameraMode = 4;
    std::unique_ptr<LuCamera> m_previewCamera;
    QPointer<QWidget> m_cameraEditor;
    LuUtilTrackball m_trackball;
    LuMatrix4x4 m_passView;
    LuMatrix4x4 m_passProjection;
    LuMatrix4x4 m_activeView;
    LuMatrix4x4 m_activeProjection;

    // Device surfaces.
    LuDx9Surface *m_backBuffer = nullptr;
    LuDx9Surface *m_depthSurface = nullptr;
    LuDx9Surface *m_targetIcon = nullptr;

    LuPreviewMenu m_menu;
    int64_t m_counterFrequency = 1;
    uint64_t m_frameNumber = 0;

    // Resources.
    // Each gives its device objects back (Release) before it is destroyed.
    LuViewerResourceList<LuPreviewDx9TextureResource> m_textures;
    LuViewerResourceList<LuPreviewDx9RenderableTextureResource> m_renderableTextures;
    LuViewerResourceList<LuPreviewDx9ModelResource> m_models;
    LuViewerResourceList<LuPreviewDx9VertexShader> m_vertexShaders;
    LuViewerResourceList<LuPreviewDx9PixelShader> m_pixelShaders;
    LuViewerResourceList<LuPreviewDx9StreamMapResource> m_streamMaps;

    // Defaults captured from the device.
    LuRenderStateBlock m_defaultStates;
    std::vector<LuTextureObject *> m_defaultTextureObjects;       // owned, samplers 0 to 15
    std::vector<LuTextureObject *> m_defaultVertexTextureObjects; // owned, samplers 257 to 260
    // The same defaults as plain (slot, state, value) rows, what a frame resets the device with;
    // remade when the state nodes above may have changed.
    struct FlatState
    {
        uint32_t slot;
        uint32_t state;
        uint32_t value;
    };
    std::vector<FlatState> m_flatRenderDefaults, m_flatStageDefaults, m_flatSamplerDefaults;
    bool m_flatDefaultsStale = true;
    void FlattenDefaultStates();
    template <class Set>
    void ApplyDefaultRows(const std::vector<FlatState> &rows, LuState *filter, Set set,
                          const char16_t *failure);

    // Overlay geometry.
    LuDx9VertexBuffer *m_triadVertices = nullptr;
    LuDx9IndexBuffer *m_triadIndices = nullptr;
    LuDx9VertexBuffer *m_boxVertices = nullptr;
    LuDx9IndexBuffer *m_boxIndices = nullptr;
    LuDx9VertexBuffer *m_quadVertices = nullptr;
    LuDx9IndexBuffer *m_quadIndices = nullptr;

    // Font.
    std::unique_ptr<LuPreviewDx9Font> m_font;
    uint32_t m_fontColor = 0xFFFF0000;
    LuPreviewDx9FontDesc m_fontDescription;

    // Texts.
    std::u16string m_statisticsText;
    std::u16string m_overlayText;

    // Misc.
    std::unique_ptr<LuUtilWaitCursor> m_waitCursor;
    int m_passArrayCellWidth = 0;
    int m_passArrayCellHeight = 0;
    int m_thumbnailCellWidth = 0;
    int m_thumbnailCellHeight = 0;
    bool m_snapshotRequested = false;
    std::u16string m_lastSnapshot;
    int m_resetRequest = 0; // bit 0: reset before the next frame; bit 1: targets did not match
    bool m_renderingError = false;
    bool m_timeRead = false;
    float m_frameTime = 0.0f;
    float m_framePeriod = 0.0f;

    // Predefined variables.
    std::vector<LuNode *> m_effectVariables;
    std::vector<LuNode *> m_passVariables;
};

// The process-wide counter of snapshots (the number in the next snapshot's file name).
int LuPreviewSnapshotCounter();
// The snapshot file: directory + the effect's name + counter + ".bmp", the name made safe to use
// as one file name (no folder separators, no "..", no control characters).
std::u16string LuPreviewSnapshotFileName(const std::u16string &directory,
                                         const std::u16string &effectName, int counter);
