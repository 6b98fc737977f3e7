// What a viewer test runs against: the core's test host with every node class and the program's
// own state, predefined-variable and registry managers; a view over an EGL surfaceless context
// (no display); the plug-in with a window on that view; and helpers that build effects in code
// and read the presented frame back.
#pragma once

#include "CLuRegistryManager.h"
#include "CLuStateManager.h"
#include "CLuVariableManager.h"
#include "CLuXMLManager.h"
#include "ILuPreviewDx9View.h"
#include "LuDx9EglTarget.h"
#include "LuPreviewDx9PlugIn.h"
#include "LuRegistryBranch.h"
#include "LuTestHost.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Lu2DTextureVariable;
class LuColorVariable;
class LuDirectXEffect;
class LuEffectGroup;
class LuEffectWorkspace;
class LuHLSLShader;
class LuModelData;
class LuPass;
class LuPreviewDx9Manager;
class LuPreviewDx9Window;
class LuRenderTarget;
class LuRenderableTexture;
class LuStreamMap;
class LuTextureObject;

// The host with the settings a viewer reads that the core's test host answers with constants.
class LuPreviewTestHost : public LuTestHost
{
public:
    float timeCycle = 0.0f;
    int cameraMode = 4;
    float GetTimeCyclePeriod() override { return timeCycle; }
    int GetCameraMode() override { return cameraMode; }
};

class LuPreviewTestView final : public ILuPreviewDx9View
{
public:
    LuDx9EglTarget target;
    int invalidations = 0;
    int renders = 0;
    int menuAnswer = 0; // the command the context menu "chooses"
    int menusShown = 0;
    bool captured = false;
    bool maximized = false;
    std::u16string caption;
    std::vector<std::u16string> menuTexts; // the texts of the last menu shown

    ILuDx9Target *GetTarget() override { return &target; }
    bool IsTargetReady() override { return true; }
    void GetClientSize(int &width, int &height) override { target.GetSize(width, height); }
    void Invalidate() override { ++invalidations; }
    void RenderNow() override { ++renders; }
    QWidget *GetViewWidget() override { return nullptr; }
    QWidget *GetFrame() override { return nullptr; }
    QWidget *GetPlacementWindow() override { return nullptr; }
    bool IsFrameMaximized() override { return maximized; }
    void SetFrameCaption(const std::u16string &text) override { caption = text; }
    void SetMouseCapture(bool capture) override { captured = capture; }
    int ShowContextMenu(const LuPreviewMenu &menu) override;
    void SetViewFocus() override {}
};

// 0xAARRGGBB pixels of a presented frame, top row first.
struct LuPreviewFrame
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
    // Pixels that differ from the colour by more than tolerance in some channel.
    int CountNot(uint32_t color, int tolerance = 8) const;
};
bool LuPreviewColorNear(uint32_t a, uint32_t b, int tolerance = 8);
std::string LuPreviewColorText(uint32_t color);

class LuPreviewTestWorld
{
public:
    LuPreviewTestWorld();
    ~LuPreviewTestWorld();

    // The host, the managers and the EGL view of the given size; false with the reason.
    bool SetUp(int width, int height, std::string *error);
    // A window on the view (with the plug-in's settings) that has attached effect and made its
    // device, then shows the effect (LU_MSG_SHOW_EFFECT). Returns the window; null on failure.
    // Another view than the world's own EGL one may be given (it must outlive the window).
    LuPreviewDx9Window *OpenWindow(LuNode *effect, ILuPreviewDx9View *otherView = nullptr);
    void CloseWindow();
    // Renders one frame and reads back what was presented.
    LuPreviewFrame Frame();
    LuPreviewDx9Manager *Manager() const;

    // --- building workspaces ---
    LuEffectWorkspace *workspace = nullptr;
    LuEffectGroup *group = nullptr;
    // A workspace with one group, made the host's workspace.
    void NewWorkspace();
    LuDirectXEffect *AddEffect(const char16_t *name);
    // A pass with an HLSL vertex and pixel shader (either code may be empty: no shader).
    LuPass *AddPass(LuDirectXEffect *effect, const char16_t *name, const std::string &vertex,
                    const std::string &pixel, const char *vsTarget = "vs_2_0",
                    const char *psTarget = "ps_2_0");
    // A stream map "Positions" of one stream: position (float3) and one texture coordinate.
    LuStreamMap *AddStreamMap(LuNode *owner, const char16_t *name);
    // Model data without a file holding one mesh: a quad in the z = 0 plane from (-s, -s) to
    // (s, s) with texture coordinates (0, 1 at the bottom), two triangles.
    LuModelData *AddQuadModel(LuNode *owner, const char16_t *name, float size);
    // References of the pass to the model and the stream map (bound by name).
    void UseModel(LuPass *pass, const char16_t *model, const char16_t *streamMap);
    LuColorVariable *AddColor(LuNode *owner, const char16_t *name, float r, float g, float b,
                              float a);
    // A 2D texture variable without a file whose image is width x height of one colour
    // (0xAARRGGBB).
    Lu2DTextureVariable *AddTexture(LuNode *owner, const char16_t *name, int width, int height,
                                    uint32_t color);
    LuRenderableTexture *AddRenderableTexture(LuNode *owner, const char16_t *name, int width,
                                              int height);
    LuRenderTarget *AddRenderTarget(LuPass *pass, int index, LuRenderableTexture *texture);
    LuTextureObject *AddTextureObject(LuPass *pass, int stage, const char16_t *name,
                                      const char16_t *reference, bool vertex = false);
    // Binds every reference by name, as a loaded workspace does.
    void Bind();
    // Loads the plug-in module (a file in the built plug-ins folder) and hands its object to
    // the host, as the program's plug-in manager does; false with the reason.
    bool LoadPlugInModule(const std::string &name, std::string *error);
    // Reads a workspace file (media through the loaded plug-ins) and makes it the host's
    // workspace; false when it does not load.
    bool LoadWorkspace(const std::string &path);

    LuPreviewTestHost host;
    CLuStateManager states;
    CLuVariableManager predefined;
    CLuRegistryManager registry;
    std::unique_ptr<LuRegistryBranch> globalRoot;
    std::unique_ptr<LuPreviewDx9PlugIn> plugIn;
    LuPreviewTestView view;
    CLuXMLManager xml;
    LuPreviewDx9Window *window = nullptr;
    bool effectInitialized = false;

private:
    struct Module
    {
        void *handle = nullptr;
        ILuPlugIn *plugIn = nullptr;
    };
    std::vector<Module> modules;
    bool sharedDevice = false;
};

// A full-screen quad's vertex shader (positions pass through) and a pixel shader returning the
// colour variable "tint".
extern const char kLuPreviewPassThroughVS[];
extern const char kLuPreviewTintPS[];
