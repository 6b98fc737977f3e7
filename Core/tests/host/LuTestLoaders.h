// Fake geometry and texture loader plug-ins for tests of the nodes that load media through the
// host. Each accepts file names with one extension (ignoring case), loads a small fixed content
// or fails as the test says, and records every file it was asked to load.
#pragma once

#include "ILuPlugIn.h"

#include <string>
#include <vector>

class LuFakeGeometryLoader : public ILuGeometryLoaderPlugIn
{
public:
    explicit LuFakeGeometryLoader(const std::u16string &acceptedExtension = u"x");

    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int, intptr_t, intptr_t, const LuPlugInID *) override { return 0; }
    void GetFileTypes(LuLinkedList<LuString<LuWChar>> *descriptions,
                      LuLinkedList<LuString<LuWChar>> *patterns) override;
    bool CanLoadFile(const LuWChar *fileName) override;
    // One triangle of three vertices, unless succeed is false.
    bool LoadGeometry(const LuWChar *fileName, LuMeshModelContainer *models) override;

    LuPlugInInfo info;
    std::u16string extension;
    bool succeed = true;
    std::vector<std::u16string> loaded; // every file LoadGeometry was called with
};

class LuFakeTextureLoader : public ILuTextureLoaderPlugIn
{
public:
    explicit LuFakeTextureLoader(const std::u16string &acceptedExtension = u"dds");

    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int, intptr_t, intptr_t, const LuPlugInID *) override { return 0; }
    void GetFileTypes(LuTextureType textureType, LuLinkedList<LuString<LuWChar>> *descriptions,
                      LuLinkedList<LuString<LuWChar>> *patterns) override;
    bool CanLoadFile(LuTextureType textureType, const LuWChar *fileName) override;
    // A 4 x 2 (2D), edge 4 (cube) or 4 x 2 x 2 (volume) A8R8G8B8 image with one level, unless
    // succeed is false.
    bool LoadTexture(const LuWChar *fileName, LuTexture *texture,
                     LuPixelFormatType pixelFormat) override;
    // refusal for a file it does not load (another extension, or succeed false).
    LuString<LuWChar> GetLoadError(LuTextureType textureType, const LuWChar *fileName) override;

    LuPlugInInfo info;
    std::u16string extension;
    bool succeed = true;
    std::u16string refusal;
    std::vector<std::u16string> loaded; // every file LoadTexture was called with
};
