// The WizardExporter plug-in object. The host creates it through the library's entry points and asks
// it for its descriptor; everything else it does starts in the methods below.
#pragma once

#include "ILuPlugIn.h"

class CWizardExporterPlugIn : public ILuExporterPlugIn
{
public:
    CWizardExporterPlugIn();
    ~CWizardExporterPlugIn() override;

    bool Initialize() override;
    void Uninitialize() override;
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int message, intptr_t param1, intptr_t param2,
                       const LuPlugInID *sender) override;

    bool Export(LuNode *node) override
    {
        (void)node;
        return false;
    }
    int GetExportType() override { return 0; }

private:
    // The descriptor comes first: the host copies it when it registers the plug-in.
    LuPlugInInfo info;
};
