#include "WizardGeometryLoaderPlugIn.h"

#include "LuMeshModelContainer.h"
#include "LuPlugInKernel.h"
#include "LuStr.h"
#include "WizardGeometryLoaderResource.h"

// This plug-in's identifier. It must never change once the plug-in is in use: the host and
// the settings recognise the plug-in by it.
LuPlugInID plugInID = {
    0x3a1c5e27, 0x6b0d, 0x4f3e, {0x9a, 0x11, 0x2c, 0x5d, 0x7e, 0x80, 0x41, 0x13}};

CWizardGeometryLoaderPlugIn::CWizardGeometryLoaderPlugIn()
{
    info.plugInType = LU_PLUGIN_TYPE_GEOMETRY_LOADER;
    info.plugInID = plugInID;
    info.nodeTypes[0] = u"LuModelData";
    info.numNodeTypes = 1;
    info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    LuStrWtoW(info.name, WIZARDGEOMETRYLOADER_NAME, LU_PLUGIN_MAX_TEXT - 1);
}

CWizardGeometryLoaderPlugIn::~CWizardGeometryLoaderPlugIn() = default;

bool CWizardGeometryLoaderPlugIn::Initialize()
{
    return true;
}

void CWizardGeometryLoaderPlugIn::Uninitialize()
{}

int CWizardGeometryLoaderPlugIn::MessageHandler(int message, intptr_t param1, intptr_t param2,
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

LU_DEFINE_PLUGIN_LIBRARY(CWizardGeometryLoaderPlugIn)
