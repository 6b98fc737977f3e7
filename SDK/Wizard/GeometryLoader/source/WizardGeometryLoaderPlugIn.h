// The WizardGeometryLoader plug-in object. The host creates it through the library's entry points and asks
// it for its descriptor; everything else it does starts in the methods below.
#pragma once

#include "ILuPlugIn.h"

class CWizardGeometryLoaderPlugIn : public ILuGeometryLoaderPlugIn
{
public:
    CWizardGeometryLoaderPlugIn();
    ~CWizardGeometryLoaderPlugIn() override;

    bool Initialize() override;
    void Uninitialize() override;
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int message, intptr_t param1, intptr_t param2,
                       const LuPlugInID *sender) override;

    void GetFileTypes(LuLinkedList<LuString<LuWChar>> *descriptions,
                      LuLinkedList<LuString<LuWChar>> *patterns) override
    {
        // One description and one pattern per file type this loader reads.
        if (descriptions && patterns) {
            descriptions->PushBack(LuString<LuWChar>(u"Example geometry (*.example)"));
            patterns->PushBack(LuString<LuWChar>(u"*.example"));
        }
    }
    bool CanLoadFile(const LuWChar *fileName) override
    {
        (void)fileName;
        return false;
    }
    bool LoadGeometry(const LuWChar *fileName, LuMeshModelContainer *models) override
    {
        (void)fileName;
        (void)models;
        return false;
    }

private:
    // The descriptor comes first: the host copies it when it registers the plug-in.
    LuPlugInInfo info;
};
