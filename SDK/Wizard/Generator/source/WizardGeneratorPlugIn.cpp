#include "WizardGeneratorPlugIn.h"

#include "LuPlugInKernel.h"
#include "LuStr.h"
#include "WizardGeneratorResource.h"

// This plug-in's identifier. It must never change once the plug-in is in use: the host and
// the settings recognise the plug-in by it.
LuPlugInID plugInID = {
    0x92e8a7d6, 0x5a41, 0x4c2f, {0x87, 0x6e, 0x3f, 0xa1, 0x4d, 0x08, 0xbb, 0x90}};

CWizardGeneratorPlugIn::CWizardGeneratorPlugIn()
{
    info.plugInType = LU_PLUGIN_TYPE_GENERATOR;
    info.plugInID = plugInID;
    info.nodeTypes[0] = u"LuTextureVariable";
    info.numNodeTypes = 1;
    info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    LuStrWtoW(info.name, WIZARDGENERATOR_NAME, LU_PLUGIN_MAX_TEXT - 1);
}

CWizardGeneratorPlugIn::~CWizardGeneratorPlugIn() = default;

bool CWizardGeneratorPlugIn::Initialize()
{
    return true;
}

void CWizardGeneratorPlugIn::Uninitialize()
{}

int CWizardGeneratorPlugIn::MessageHandler(int message, intptr_t param1, intptr_t param2,
                                           const LuPlugInID *sender)
{
    // Messages this plug-in sent itself come back too.
    if (sender && LuIsEqualGUID(*sender, info.plugInID))
        return 0;
    (void)message;
    (void)param1;
    (void)param2;
    return 0;
}

LU_DEFINE_PLUGIN_LIBRARY(CWizardGeneratorPlugIn)
