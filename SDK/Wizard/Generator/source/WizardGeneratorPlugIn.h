// The WizardGenerator plug-in object. The host creates it through the library's entry points and asks
// it for its descriptor; everything else it does starts in the methods below.
#pragma once

#include "ILuPlugIn.h"

class CWizardGeneratorPlugIn : public ILuGeneratorPlugIn
{
public:
    CWizardGeneratorPlugIn();
    ~CWizardGeneratorPlugIn() override;

    bool Initialize() override;
    void Uninitialize() override;
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int message, intptr_t param1, intptr_t param2,
                       const LuPlugInID *sender) override;

    bool Generate(LuNode *node, bool silent) override
    {
        (void)node;
        (void)silent;
        return false;
    }

private:
    // The descriptor comes first: the host copies it when it registers the plug-in.
    LuPlugInInfo info;
};
