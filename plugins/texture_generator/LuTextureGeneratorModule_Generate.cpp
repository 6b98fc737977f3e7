// The texture generator's generation: compiling the texture function, filling a Direct3D
// texture with it on the shared device, and copying the levels into the texture variable.
#include "ILuApplication.h"
#include "Lu2DTexture.h"
#include "Lu3DTexture.h"
#include "Lu3DTextureVariable.h"
#include "LuCubemap.h"
#include "LuCubemapVariable.h"
#include "LuDx9Device.h"
#include "LuDx9HlslCompiler.h"
#include "LuDx9Surface.h"
#include "LuDx9Texture.h"
#include "LuDx9TextureFill.h"
#include "LuDx9TextureShader.h"
#include "LuErrorLog.h"
#include "LuGfxContextScope.h"
#include "LuGfxCopy.h"
#include "LuGfxFormat.h"
#include "LuGfxReleased.h"
#include "LuGfxUtilD3D.h"
#include "LuSnapshotUndoOp.h"
#include "LuTextureGeneratorModule.h"
#include "LuTextureVariable.h"
#include "LuUnicode.h"
#include "LuUtilWaitCursor.h"

#include <new>
#include <string>
#include <vector>

namespace {

// The error log names the generator's source unit, as its users know it.
const LuWChar *const kLogUnit = u"LuTextureGeneratorPlugIn";

// What differs between the three kinds of texture in their messages.
struct LuFillKind
{
    // The texts are filled in by position, so a new field needs its text at the same place in k2D,
    // kVolume and kCube.
    const LuWChar *missingContainer; // error log, %s the texture
    // Chosen by CreationText for LU_E_OUTOFMEMORY.
    const LuWChar *outOfMemory;
    const LuWChar *outOfVideoMemory;
    const LuWChar *notSupported; // creation refused by the device
    // Also written when a level of the finished Direct3D texture cannot be fetched, for 2D and
    // volume textures.
    const LuWChar *fillFailed;
    const LuWChar *wrongResult; // format or size differs from the request
    // Written when the variable's own image cannot be created again after Destroy.
    const LuWChar *storage;
    // Written when the pixels of one level cannot be copied into the image.
    const LuWChar *copyFailed;
};

const LuFillKind k2D = {
    u"Invalid texture stored in texture variable '%s'",
    u"Procedural texture generator: FAILED to create texture '%s' due to not having enough "
    u"memory to perform the operation.\n",
    u"Procedural texture generator: FAILED to create texture '%s' due Microsoft\u00ae "
    u"Direct3D\u00ae does not have enough display memory to perform the operation.\n",
    u"Procedural texture generator: FAILED to create texture '%s' due to the device not "
    u"supporting 2D texture creation.\n",
    u"Procedural texture generator: FAILED to fill texture '%s' due to the device not supporting "
    u"2D texture creation.\n",
    u"Procedural texture generator: FAILED to create texture '%s' - invalid format or "
    u"dimension.\n",
    u"Procedural texture generator: Error creating texture storage for texture '%s'\n",
    u"Procedural texture generator: Failed to generate texture '%s' procedurally.\n",
};

const LuFillKind kVolume = {
    u"Invalid volume texture stored in texture variable '%s'",
    u"Procedural texture generator: FAILED to create volume texture '%s' due to not having enough "
    u"memory to perform the operation.\n",
    u"Procedural texture generator: FAILED to create volume texture '%s' due Microsoft\u00ae "
    u"Direct3D\u00ae does not have enough display memory to perform the operation.\n",
    u"Procedural texture generator: FAILED to create volume texture '%s' due to the device not "
    u"supporting 2D texture creation.\n",
    u"Procedural texture generator: FAILED to fill volume texture '%s' due to the device not "
    u"supporting 2D texture creation.\n",
    u"Procedural texture generator: FAILED to create volume texture '%s' - invalid format or "
    u"dimension.\n",
    u"Procedural texture generator: Error creating volume texture storage for texture '%s'\n",
    u"Procedural texture generator: Failed to generate volume texture '%s' procedurally.\n",
};

const LuFillKind kCube = {
    u"Invalid cubemap stored in texture variable '%s'",
    u"Procedural texture generator: FAILED to create cubemap texture '%s' due to not having "
    u"enough memory to perform the operation.\n",
    u"Procedural texture generator: FAILED to create cubemap texture '%s' due Microsoft\u00ae "
    u"Direct3D\u00ae does not have enough display memory to perform the operation.\n",
    u"Procedural texture generator: FAILED to create cubemap texture '%s' due to the device not "
    u"supporting texture creation.\n",
    u"Procedural texture generator: FAILED to fill cubemap texture '%s' due to the device not "
    u"supporting 2D texture creation.\n",
    u"Procedural texture generator: FAILED to create cubemap texture '%s' - invalid format or "
    u"dimension.\n",
    u"Procedural texture generator: Error creating cubemap texture storage for texture '%s'\n",
    u"Procedural texture generator: Failed to generate cubemap texture '%s' procedurally.\n",
};

// Has no %s for the texture name, so it goes straight to OutputText instead of through Output.
const LuWChar *const kCubeFaceFailed =
    u"Procedural texture generator: FAILED to generate texture: unable to process the cubemap.\n";

// Groups the two codes that are reported as the device not supporting the request; other failures
// are told apart or stay without a text of their own.
bool IsRefusal(LuHResult result)
{
    return result == LU_D3DERR_NOTAVAILABLE || result == LU_D3DERR_INVALIDCALL;
}

// The text of a creation failure; null for a code that writes nothing.
const LuWChar *CreationText(const LuFillKind &kind, LuHResult result)
{
    if (result == LU_E_OUTOFMEMORY)
        return kind.outOfMemory;
    if (result == LU_D3DERR_OUTOFVIDEOMEMORY)
        return kind.outOfVideoMemory;
    if (IsRefusal(result))
        return kind.notSupported;
    // The caller then writes nothing itself, and the user sees only the closing line of
    // GenerateTexture.
    return nullptr;
}

// The caller passes its own __LINE__, so the log entry points at the check that failed and not at
// this helper. LuSetupErrorLog sets unit and line for the entry that follows, so the two calls
// belong together in this order.
void LogMissing(const LuFillKind &kind, int line, const LuWChar *name)
{
    LuSetupErrorLog(kLogUnit, line, true, false);
    LuErrorLogExact(kind.missingContainer, name);
}

} // namespace

// Works in three stages, each of which can end the call with null: checking the inputs and the
// device, compiling to byte code, and making the shader object from that byte code. Apart from a
// missing application or texture, each failure writes its own message, so callers need not explain
// it again.
std::unique_ptr<LuDx9TextureShader>
LuTextureGeneratorModule::CompileTextureShader(const std::u16string &code,
                                               const std::u16string &entryPoint, bool keep)
{
    ILuApplication *app = getLuApp();
    if (!app || !texture)
        return nullptr;
    const LuWChar *name = texture->GetName().GetBuffer();
    // The compiler takes bytes and a byte count, so the size must come from the UTF-8 text and not
    // from code: an "é" in a comment is one UTF-16 unit but two bytes.
    const std::string source = LuUtf16ToUtf8(code);
    if (source.empty()) {
        Output(u"Cannot generate a new procedural texture for texture '%s' without a specified "
               u"function.\n");
        return nullptr;
    }
    const std::string entry = LuUtf16ToUtf8(entryPoint);
    if (entry.empty()) {
        Output(u"Cannot generate a new procedural texture for texture '%s': invalid function "
               u"definition / entry point.\n");
        return nullptr;
    }
    // Asked before compiling, so that no compile result is reported for a shader that could not be
    // made anyway.
    if (!LuGfxGetD3DDevice()) {
        Output(u"Procedural Texture Generator: Unable to create D3D - cannot generate texture for "
               u"node '%s'");
        return nullptr;
    }
    // The line is left open on purpose: "... success" completes it, while the error and warning
    // texts begin with a line break of their own.
    Output(u"Compiling procedural texture shader on %s ");
    std::vector<uint8_t> function;
    std::string messages;
    // On success function holds the byte code for the shader object. messages can be filled on
    // success too, which is how warnings are recognised below.
    const bool compiled =
        LuDx9CompileShader(source.data(), source.size(), nullptr, entry.c_str(), "tx_1_0", 0,
                           &function, &messages, nullptr, LuUtf16ToUtf8(name).c_str());
    // Errors and warnings share this prefix, which lets the output window lead from the line back
    // to the texture.
    const std::u16string prefix = LuBuildErrorPrefix(texture);
    if (!compiled) {
        // A compile that gives no message still names the texture, so the line can be followed.
        std::u16string text = LuUtf8ToUtf16(messages.empty() ? "(no compiler message)" : messages);
        app->OutputText(u"\n   PROCEDURAL TEXTURE COMPILE ERROR: %s %s\n", prefix.c_str(),
                        text.c_str());
        return nullptr;
    }
    // Warnings do not stop the work: the byte code is valid and the shader is still made.
    if (!messages.empty())
        app->OutputText(u"\n   PROCEDURAL TEXTURE COMPILE WARNING: %s %s\n", prefix.c_str(),
                        LuUtf8ToUtf16(messages).c_str());
    else
        app->OutputText(u"... success\n");

    // Declared before shader, so the shader is destroyed first if the function leaves early. When
    // the shader is kept, it outlives this scope, and the caller's own LuGfxSharedDeviceScope must
    // already be holding the context, as in GenerateTexture.
    LuGfxSharedDeviceScope scope;
    std::string error;
    std::unique_ptr<LuDx9TextureShader> shader;
    // A context that could not be made current leaves shader null and ends in the same message as
    // a refused shader.
    if (scope.IsCurrent())
        shader = LuDx9TextureShader::Create(function.data(), function.size(), &error);
    if (!shader) {
        Output(u"Procedural texture generator for texture '%s': Failed to create texture function "
               u"in DirectX.\n");
        return nullptr;
    }
    // Released while the context is still current. The null that follows says nothing about
    // success, so a caller passing keep as false learns the outcome from the messages only.
    if (!keep)
        shader.reset();
    return shader;
}

// Runs the steps as a chain: the first failure sets failed and its text, later steps are skipped,
// and control still reaches the common end. There the status text is reset, the undo operation
// closed, the shader released and the reason written once. Only a missing application or texture
// and empty code return before that.
bool LuTextureGeneratorModule::GenerateTexture(const LuTextureGeneratorSettings &settings,
                                               bool silent)
{
    ILuApplication *app = getLuApp();
    if (!app || !texture)
        return false;
    // Checked ahead of the chain, so a silent call on a texture without code leaves no trace in
    // the output window.
    if (settings.code.empty()) {
        if (!silent)
            app->OutputText(u"Procedural texture generator: Cannot generate texture with an empty "
                            u"shader.\n");
        return false;
    }
    LuUtilWaitCursor wait;
    const std::u16string name = LuStdString(texture->GetName());
    std::u16string failure = u"Failed to generate the texture.";
    bool failed = false;
    bool undoOpened = false;

    // The shader lives in the shared device's context: the scope outlasts it.
    LuGfxSharedDeviceScope scope;
    std::unique_ptr<LuDx9TextureShader> shader;
    // Must stay ahead of the cast to LuPixelFormatType below: 0, negative numbers and values from
    // LU_NUM_PIXEL_FORMATS upward never become an enumerator.
    if (settings.format < 1 || settings.format >= LU_NUM_PIXEL_FORMATS) {
        failure = u"Invalid texture format selected. Cannot generate the texture";
        failed = true;
    }
    if (!failed) {
        // keep is true because the scope above stays open until the shader has been used and
        // released.
        shader = CompileTextureShader(settings.code, settings.entryPoint, true);
        if (!shader) {
            failure = u"Cannot generate the texture: shader function doesn't compile.";
            failed = true;
        }
    }
    LuDx9Device *device = failed ? nullptr : LuGfxGetD3DDevice();
    // The compile step uses a scope of its own, so the scope of this function is tested separately
    // before the fill functions use the device.
    if (!failed && (!device || !scope.IsCurrent())) {
        failure = u"Unable to create D3D - cannot generate texture for node " + name;
        failed = true;
    }
    if (!failed) {
        const LuPixelFormatType format = static_cast<LuPixelFormatType>(settings.format);
        const LuD3DFormat d3dFormat = LuGfxToD3DFormat(format);
        const std::u16string progress = u"Generating procedural texture contents using function '" +
                                        settings.entryPoint + u"'..." + u" for texture '" + name +
                                        u"\n";
        // The text is passed as an argument and not as the format, so a percent sign in a texture
        // or function name is printed as it stands.
        app->OutputText(u"%s", progress.c_str());
        app->SetStatusText(progress.c_str());
        if (!silent) {
            const std::u16string opName = u"Procedural texture generation using function '" +
                                          settings.entryPoint + u"' for texture '" + name;
            // The undo operation is added before any fill function runs, because those destroy the
            // current image. Its result is kept so that EndUndoOp is called only for an operation
            // opened here.
            undoOpened = app->AddUndoOp(new LuUpdateNodeUndoOp(texture, opName.c_str()));
            // The user's generation changes the workspace; a silent one (a workspace was
            // opened) only remakes what its file holds.
            app->SetModified(true);
        }
        // Code 1 asks for the full chain and any other value for one level: a 256 x 256 texture
        // gets 9 levels with it and 1 without.
        const bool mipChain = settings.mipmapCode == 1;
        const std::u16string type = LuStdString(texture->GetType());
        // The type name picks the fill function and which sizes count: 2D uses width and height, a
        // cubemap takes width as its edge, and a volume needs all three. Sizes below 1 are refused
        // here because the fill functions cast to unsigned, where -1 would turn into 4294967295.
        if (type == u"Lu2DTextureVariable") {
            if (settings.width < 1 || settings.height < 1) {
                failure = u"Invalid texture dimensions selected. Cannot generate the texture.\n";
                failed = true;
            } else if (!Fill2DTexture(device, shader.get(), d3dFormat, format, settings.width,
                                      settings.height, mipChain)) {
                failure = u"Failed to create the texture.";
                failed = true;
            }
        } else if (type == u"LuCubemapVariable") {
            if (settings.width < 1) {
                failure =
                    u"Invalid texture dimensions selected. Cannot generate the cubemap texture.\n";
                failed = true;
            } else if (!FillCubeTexture(device, shader.get(), d3dFormat, format, settings.width,
                                        mipChain)) {
                failure = u"Cannot generate the cubemap texture.\n";
                failed = true;
            }
        } else if (type == u"Lu3DTextureVariable") {
            if (settings.width < 1 || settings.height < 1 || settings.depth < 1) {
                failure =
                    u"Invalid texture dimensions selected. Cannot generate the volume texture.\n";
                failed = true;
            } else if (!FillVolumeTexture(device, shader.get(), d3dFormat, format, settings.width,
                                          settings.height, settings.depth, mipChain)) {
                failure = u"Failed to create the volume texture.";
                failed = true;
            }
        }
        if (!failed)
            app->OutputText(u"Done.\n");
    }
    // Reached on success and on failure alike, so the progress text does not stay in the status
    // bar.
    app->SetStatusText(u"Ready");
    // The operation may have been closed in the meantime, so the application is asked before it is
    // ended.
    if (undoOpened && app->IsUndoOpOpen())
        app->EndUndoOp();
    // Released by hand while the scope still holds the context current.
    shader.reset();
    // Follows any more detailed message already written by the compile or fill step and gives the
    // overall reason.
    if (failed)
        app->OutputText(u"Procedural texture generator for texture '%s': %s\n", name.c_str(),
                        failure.c_str());
    return !failed;
}

// Builds the result in a Direct3D texture first and touches the variable's image only once that
// texture is filled and checked. Failures up to that point leave the old image as it was; the
// volume and cube versions keep the same order.
bool LuTextureGeneratorModule::Fill2DTexture(LuDx9Device *device, LuDx9TextureShader *shader,
                                             LuD3DFormat d3dFormat, LuPixelFormatType format,
                                             int width, int height, bool mipChain)
{
    if (!texture || !device || !shader || !texture->GetTexture())
        return false;
    const LuWChar *name = texture->GetName().GetBuffer();
    // The variable hands out a general texture, so the cast makes sure that it really holds a 2D
    // image before anything is created.
    Lu2DTexture *image = dynamic_cast<Lu2DTexture *>(texture->GetTexture());
    if (!image) {
        LogMissing(k2D, __LINE__, name);
        return false;
    }
    LuGfxReleased<LuDx9Texture> made;
    // A level count of 0 asks Direct3D for the full chain down to 1 x 1: 256 x 64 gives 9 levels,
    // following the larger side. A count of 1 makes only the top level.
    LuHResult result =
        device->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                              mipChain ? 0 : 1, 0, d3dFormat, LU_D3DPOOL_MANAGED, &made.object);
    if (LuFailed(result)) {
        if (const LuWChar *text = CreationText(k2D, result))
            Output(text);
        return false;
    }
    result = LuDx9FillTextureTX(made.object, shader);
    if (LuFailed(result)) {
        // Other failure codes write nothing here and still return false, which GenerateTexture
        // reports.
        if (IsRefusal(result))
            Output(k2D.fillFailed);
        return false;
    }
    // With a chain the count comes from the texture, since 0 was passed at creation and the real
    // number is known only to Direct3D.
    const int levels = mipChain ? static_cast<int>(made.object->GetLevelCount()) : 1;
    LuD3DSurfaceDesc desc{};
    // Level 0 must have exactly the requested format and size, because the image below is created
    // from the request and not from the description.
    if (LuFailed(made.object->GetLevelDesc(0, &desc)) || desc.Format != d3dFormat ||
        desc.Width != static_cast<uint32_t>(width) ||
        desc.Height != static_cast<uint32_t>(height)) {
        Output(k2D.wrongResult);
        return false;
    }
    // From here on the former pixels are gone, and a later failure does not bring them back. The
    // image is created anew with the level count of the Direct3D texture, so that each source
    // level has a target.
    image->Destroy();
    if (!image->Create(format, width, height, levels)) {
        Output(k2D.storage);
        return false;
    }
    // A texture with its origin at the bottom left stores its rows the other way up from the
    // Direct3D surface, so the copy turns them over.
    const bool flip = texture->GetOrigin() == LU_TEXTURE_ORIGIN_BOTTOM_LEFT;
    for (int level = 0; level < levels; ++level) {
        // Declared inside the loop, so each level has a holder of its own that starts out empty.
        LuGfxReleased<LuDx9Surface> surface;
        result = made.object->GetSurfaceLevel(static_cast<uint32_t>(level), &surface.object);
        if (LuFailed(result)) {
            if (IsRefusal(result))
                Output(k2D.fillFailed);
            return false;
        }
        // The level is compared with the image's own count first, so GetMipmap is not asked for a
        // level the image does not have.
        if (level >= image->GetNumMipmaps() ||
            !LuGfxSetLuSurface(image->GetMipmap(level), surface.object, flip)) {
            Output(k2D.copyFailed);
            return false;
        }
    }
    return true;
}

// Follows the same order as Fill2DTexture with depth as a third size, and copies whole volume
// levels instead of surfaces.
bool LuTextureGeneratorModule::FillVolumeTexture(LuDx9Device *device, LuDx9TextureShader *shader,
                                                 LuD3DFormat d3dFormat, LuPixelFormatType format,
                                                 int width, int height, int depth, bool mipChain)
{
    if (!texture || !device || !shader)
        return false;
    const LuWChar *name = texture->GetName().GetBuffer();
    // The image is reached through the 3D variable, so a variable of another type and a variable
    // without an image both end as a missing container.
    auto *variable = dynamic_cast<Lu3DTextureVariable *>(texture);
    Lu3DTexture *image = variable ? variable->Get3DTexture() : nullptr;
    if (!image) {
        LogMissing(kVolume, __LINE__, name);
        return false;
    }
    LuGfxReleased<LuDx9VolumeTexture> made;
    // The full chain follows the largest of the three sizes: 32 x 16 x 8 gives 6 levels, the last
    // being 1 x 1 x 1.
    LuHResult result = device->CreateVolumeTexture(
        static_cast<uint32_t>(width), static_cast<uint32_t>(height), static_cast<uint32_t>(depth),
        mipChain ? 0 : 1, 0, d3dFormat, LU_D3DPOOL_MANAGED, &made.object);
    if (LuFailed(result)) {
        if (const LuWChar *text = CreationText(kVolume, result))
            Output(text);
        return false;
    }
    // Any failure is reported here, whereas Fill2DTexture writes its text only for the refusal
    // codes.
    if (LuFailed(LuDx9FillVolumeTextureTX(made.object, shader))) {
        Output(kVolume.fillFailed);
        return false;
    }
    const int levels = mipChain ? static_cast<int>(made.object->GetLevelCount()) : 1;
    LuD3DVolumeDesc desc{};
    // Depth is compared as well, so a volume with fewer slices than requested is turned down
    // before the old image is destroyed.
    if (LuFailed(made.object->GetLevelDesc(0, &desc)) || desc.Format != d3dFormat ||
        desc.Width != static_cast<uint32_t>(width) ||
        desc.Height != static_cast<uint32_t>(height) ||
        desc.Depth != static_cast<uint32_t>(depth)) {
        Output(kVolume.wrongResult);
        return false;
    }
    // The point of no return for the old volume: all checks on the Direct3D side have to come
    // before it.
    image->Destroy();
    if (!image->Create(format, width, height, depth, levels)) {
        Output(kVolume.storage);
        return false;
    }
    const bool flip = texture->GetOrigin() == LU_TEXTURE_ORIGIN_BOTTOM_LEFT;
    for (int level = 0; level < levels; ++level) {
        LuGfxReleased<LuDx9Volume> volume;
        if (LuFailed(made.object->GetVolumeLevel(static_cast<uint32_t>(level), &volume.object))) {
            Output(kVolume.fillFailed);
            return false;
        }
        // A level the image lacks goes to the error log as an invalid volume; a failed copy goes
        // to the output window instead.
        if (level >= image->GetNumMipmaps()) {
            LogMissing(kVolume, __LINE__, name);
            return false;
        }
        if (!LuGfxSetLuVolume(image->GetMipmap(level), volume.object, flip)) {
            Output(kVolume.copyFailed);
            return false;
        }
    }
    return true;
}

// One edge length serves for width and height, and the copy runs over the faces within each level.
// Otherwise the order is that of Fill2DTexture.
bool LuTextureGeneratorModule::FillCubeTexture(LuDx9Device *device, LuDx9TextureShader *shader,
                                               LuD3DFormat d3dFormat, LuPixelFormatType format,
                                               int edge, bool mipChain)
{
    if (!texture || !device || !shader)
        return false;
    const LuWChar *name = texture->GetName().GetBuffer();
    auto *variable = dynamic_cast<LuCubemapVariable *>(texture);
    // A null image covers both a variable that is not a cubemap variable and one that holds no
    // cubemap.
    LuCubemap *image = variable ? variable->GetCubemap() : nullptr;
    if (!image) {
        LogMissing(kCube, __LINE__, name);
        return false;
    }
    LuGfxReleased<LuDx9CubeTexture> made;
    // An edge of 128 with a full chain gives 8 levels for each face, from 128 down to 1.
    LuHResult result = device->CreateCubeTexture(static_cast<uint32_t>(edge), mipChain ? 0 : 1, 0,
                                                 d3dFormat, LU_D3DPOOL_MANAGED, &made.object);
    if (LuFailed(result)) {
        if (const LuWChar *text = CreationText(kCube, result))
            Output(text);
        return false;
    }
    if (LuFailed(LuDx9FillCubeTextureTX(made.object, shader))) {
        Output(kCube.fillFailed);
        return false;
    }
    const int levels = mipChain ? static_cast<int>(made.object->GetLevelCount()) : 1;
    LuD3DSurfaceDesc desc{};
    // Both sides are compared with edge, as the faces have to be square.
    if (LuFailed(made.object->GetLevelDesc(0, &desc)) || desc.Format != d3dFormat ||
        desc.Width != static_cast<uint32_t>(edge) || desc.Height != static_cast<uint32_t>(edge)) {
        Output(kCube.wrongResult);
        return false;
    }
    // The old faces are given up only after the new ones are filled and checked.
    image->Destroy();
    if (!image->Create(format, edge, levels)) {
        Output(kCube.storage);
        return false;
    }
    const bool flip = texture->GetOrigin() == LU_TEXTURE_ORIGIN_BOTTOM_LEFT;
    for (int level = 0; level < levels; ++level) {
        // The same index is cast to the Direct3D face type and to the image's own, so both
        // enumerations must list the faces in the same order. If one changed, pictures would land
        // on the wrong sides.
        for (int face = 0; face < LU_NUM_CUBEMAP_FACES; ++face) {
            LuGfxReleased<LuDx9Surface> surface;
            if (LuFailed(made.object->GetCubeMapSurface(static_cast<LuD3DCubemapFace>(face),
                                                        static_cast<uint32_t>(level),
                                                        &surface.object))) {
                if (ILuApplication *app = getLuApp())
                    app->OutputText(u"%s", kCubeFaceFailed);
                return false;
            }
            // A level beyond the image's count gives null without asking the image, and so shares
            // the error path of a face that has no surface.
            LuSurface *target =
                level < image->GetNumMipmaps()
                    ? image->GetFaceSurface(static_cast<LuCubemapFaceType>(face), level)
                    : nullptr;
            if (!target) {
                if (ILuApplication *app = getLuApp())
                    app->OutputText(u"%s", kCubeFaceFailed);
                return false;
            }
            // The first failed copy ends the work, and faces copied before it keep their new
            // contents.
            if (!LuGfxSetLuSurface(target, surface.object, flip)) {
                Output(kCube.copyFailed);
                return false;
            }
        }
    }
    return true;
}
