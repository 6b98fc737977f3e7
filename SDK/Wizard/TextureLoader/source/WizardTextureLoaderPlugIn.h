// The WizardTextureLoader plug-in object. The host creates it through the library's entry points and asks
// it for its descriptor; everything else it does starts in the methods below.
#pragma once

#include "ILuPlugIn.h"

class CWizardTextureLoaderPlugIn : public ILuTextureLoaderPlugIn
{
public:
    CWizardTextureLoaderPlugIn();
    ~CWizardTextureLoaderPlugIn() override;

    bool Initialize() override;
    void Uninitialize() override;
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int message, intptr_t param1, intptr_t param2,
                       const LuPlugInID *sender) override;

    void GetFileTypes(LuTextureType textureType, LuLinkedList<LuString<LuWChar>> *descriptions,
                      LuLinkedList<LuString<LuWChar>> *patterns) override
    {
        (void)textureType;
        if (descriptions && patterns) {
            descriptions->PushBack(LuString<LuWChar>(u"Example image (*.example)"));
            patterns->PushBack(LuString<LuWChar>(u"*.example"));
        }
    }
    bool CanLoadFile(LuTextureType textureType, const LuWChar *fileName) override
    {
        (void)textureType;
        (void)fileName;
        return false;
    }
    bool LoadTexture(const LuWChar *fileName, LuTexture *texture,
                     LuPixelFormatType pixelFormat) override
    {
        (void)fileName;
        (void)texture;
        (void)pixelFormat;
        return false;
    }

private:
    // The descriptor comes first: the host copies it when it registers the plug-in.
    LuPlugInInfo info;
};
