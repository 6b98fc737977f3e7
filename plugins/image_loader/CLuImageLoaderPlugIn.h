// The texture-loader plug-in: tells the host which files it reads and loads them, through the
// shared device, into the core's 2D, cube-map and volume containers. The file work is done by
// LuImageFileReader and LuImageLevelBuilder; this class only runs the steps and reports.
#pragma once

#include "ILuPlugIn.h"
#include "LuImageFileReader.h"
#include "LuPlugInKernel.h"

#include <cstdint>
#include <string>
#include <vector>

class CLuImageLoaderPlugIn : public ILuTextureLoaderPlugIn
{
public:
    CLuImageLoaderPlugIn();
    ~CLuImageLoaderPlugIn() override;

    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &m_info; }
    // Ignores every message.
    int MessageHandler(int, intptr_t, intptr_t, const LuPlugInID *) override { return 1; }

    // One description and one pattern per format: six for 2D, dds alone for volumes and cube
    // maps, none for any other type.
    void GetFileTypes(LuTextureType textureType, LuLinkedList<LuString<LuWChar>> *descriptions,
                      LuLinkedList<LuString<LuWChar>> *patterns) override;
    // By content, from the file's head: true when the file is an image of the kind asked for,
    // whatever its extension.
    bool CanLoadFile(LuTextureType textureType, const LuWChar *fileName) override;
    // Loads into an Lu2DTexture, LuCubemap or Lu3DTexture whose class matches the file's kind,
    // reading the file once; any other pairing, and a file that is no image, is false without a
    // message. Damaged data a common decoder reads past leave a warning in the output.
    bool LoadTexture(const LuWChar *fileName, LuTexture *texture,
                     LuPixelFormatType pixelFormat) override;
    // The reader's reason for refusing the file as a texture of the type (it decodes the file
    // to find it); empty when the file loads.
    LuString<LuWChar> GetLoadError(LuTextureType textureType, const LuWChar *fileName) override;

    // Whether the user must be asked to scale an image to power-of-two sides: the device can
    // mip-map only power-of-two textures (NONPOW2CONDITIONAL) and none of the sides that count
    // for the kind (width and height; for volumes also depth) is a power of two.
    static bool NeedsPowerOfTwoQuestion(uint32_t textureCaps, const LuImageFileInfo &info);
    // The question's text for a file and its size.
    static std::u16string PowerOfTwoQuestion(const LuWChar *fileName, int width, int height);

private:
    // The load proper from the file's bytes (freed once decoded) and their description.
    bool LoadKind(const LuWChar *fileName, std::vector<unsigned char> &bytes,
                  const LuImageFileInfo &info, LuTexture *texture, LuPixelFormatType pixelFormat);

    LuPlugInInfo m_info;
};

typedef LuPlugInKernel<CLuImageLoaderPlugIn> CLuImageLoaderKernel;
