// One texture the generator has touched: the module binds the texture variable (its top node)
// to the generator window, when one is open, and holds the generation itself.
//
// A module made for a silent regeneration (a workspace was loaded) has no window and stays
// registered until the editors are closed; one made from the tree opens the window at once.
//
// Generation runs the texture's HLSL function, compiled for the texture-shader target tx_1_0,
// over every texel of every level of a Direct3D texture made on the shared device, and copies
// the result level by level into the texture variable's own image. Compile and generation
// messages go to the output window; a compile error line names the texture in a form the
// output window follows back to the generator window.
#pragma once

#include "LuD3DTypes.h"
#include "LuDx9TextureShader.h"
#include "LuEditorModule.h"
#include "LuTextureGeneratorData.h"

#include <memory>

class ILuTextureGeneratorWindow;
class LuDx9Device;
class LuTextureGeneratorPlugIn;
class LuTextureVariable;

class LuTextureGeneratorModule : public LuEditorModule
{
public:
    LuTextureGeneratorModule(LuTextureGeneratorPlugIn *plugIn, LuTextureVariable *texture);
    ~LuTextureGeneratorModule() override;

    LuTextureVariable *GetTexture() const { return texture; }
    LuTextureGeneratorPlugIn *GetPlugIn() const { return plugIn; }
    // The window while one is open.
    ILuTextureGeneratorWindow *GetGeneratorWindow() const;

    // Makes the generator window under parent (the kit's name for OpenEditorWindow); false
    // when no window came up.
    bool CreateEditorWindow(QWidget *parent, LuNode *node) override;
    bool OpenEditorWindow(QWidget *parent);

    // The module's messages: its own plug-in's broadcasts answer 1 at once; without a window
    // 0; node updated (1) and value changed (6), removed (3) and renamed (5) go to the window,
    // commit changes (39) and save state (40) store the window's settings in the texture.
    int MessageHandler(int message, intptr_t param1, intptr_t param2,
                       const LuPlugInID *sender) override;

    // silent false: activates the window, or opens it, and generates nothing (true).
    // silent true: generates the texture from its stored generator data; false without data of
    // this generator.
    bool RegenerateFromPlugInData(bool silent);

    // Writes the window's settings into the texture's generator data; nothing without a window.
    void StoreGeneratorData();
    // StoreGeneratorData, then announces the texture (node updated).
    void StoreAndNotify();
    // Asks whether to store the window's settings when they differ from what the texture holds
    // (or, for a texture without data, from the untouched defaults), and stores them on Yes.
    void PromptSaveGeneratorData();

    // --- generation ---
    // Compiles code for tx_1_0 and makes the texture shader on the shared device, writing the
    // compile messages. With keep the shader is returned (null on any failure); without keep it
    // is released and null returned. The caller holds the shared device's context current while
    // it keeps the shader (LuGfxSharedDeviceScope).
    std::unique_ptr<LuDx9TextureShader>
    CompileTextureShader(const std::u16string &code, const std::u16string &entryPoint, bool keep);
    // The whole generation of the texture from settings; silent leaves out the empty-code
    // message and the undo record.
    bool GenerateTexture(const LuTextureGeneratorSettings &settings, bool silent);
    bool Fill2DTexture(LuDx9Device *device, LuDx9TextureShader *shader, LuD3DFormat d3dFormat,
                       LuPixelFormatType format, int width, int height, bool mipChain);
    bool FillVolumeTexture(LuDx9Device *device, LuDx9TextureShader *shader, LuD3DFormat d3dFormat,
                           LuPixelFormatType format, int width, int height, int depth,
                           bool mipChain);
    bool FillCubeTexture(LuDx9Device *device, LuDx9TextureShader *shader, LuD3DFormat d3dFormat,
                         LuPixelFormatType format, int edge, bool mipChain);

private:
    // The output window's line for the texture (%s receives its name).
    void Output(const LuWChar *format);

    LuTextureGeneratorPlugIn *plugIn;
    LuTextureVariable *texture;
};
