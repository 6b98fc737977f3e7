#include "WizardTextureLoaderPlugIn.h"

#include "LuPlugInKernel.h"
#include "LuStr.h"
#include "WizardTextureLoaderResource.h"

// This plug-in's identifier. It must never change once the plug-in is in use: the host and
// the settings recognise the plug-in by it.
LuPlugInID plugInID = {
    0x81b6f205, 0x4c3e, 0x4e91, {0x95, 0x5a, 0x0d, 0x37, 0xb8, 0x62, 0x1f, 0x7c}};

CWizardTextureLoaderPlugIn::CWizardTextureLoaderPlugIn()
{
    info.plugInType = LU_PLUGIN_TYPE_TEXTURE_LOADER;
    info.plugInID = plugInID;
    info.nodeTypes[0] = u"LuTextureVariable";
    info.numNodeTypes = 1;
    info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    LuStrWtoW(info.name, WIZARDTEXTURELOADER_NAME, LU_PLUGIN_MAX_TEXT - 1);
}

CWizardTextureLoaderPlugIn::~CWizardTextureLoaderPlugIn() = default;

bool CWizardTextureLoaderPlugIn::Initialize()
{
    return true;
}

void CWizardTextureLoaderPlugIn::Uninitialize()
{}

int CWizardTextureLoaderPlugIn::MessageHandler(int message, intptr_t param1, intptr_t param2,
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

LU_DEFINE_PLUGIN_LIBRARY(CWizardTextureLoaderPlugIn)
