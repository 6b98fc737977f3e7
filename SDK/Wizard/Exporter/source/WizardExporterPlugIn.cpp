#include "WizardExporterPlugIn.h"

#include "LuPlugInKernel.h"
#include "LuStr.h"
#include "WizardExporterResource.h"

// This plug-in's identifier. It must never change once the plug-in is in use: the host and
// the settings recognise the plug-in by it.
LuPlugInID plugInID = {
    0x5c72e1b0, 0x19aa, 0x4d62, {0x8e, 0x21, 0x4b, 0x9c, 0x03, 0x6f, 0xd2, 0x55}};

CWizardExporterPlugIn::CWizardExporterPlugIn()
{
    info.plugInType = LU_PLUGIN_TYPE_EXPORTER;
    info.plugInID = plugInID;
    info.nodeTypes[0] = u"LuEffectWorkspace";
    info.numNodeTypes = 1;
    info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    LuStrWtoW(info.name, WIZARDEXPORTER_NAME, LU_PLUGIN_MAX_TEXT - 1);
}

CWizardExporterPlugIn::~CWizardExporterPlugIn() = default;

bool CWizardExporterPlugIn::Initialize()
{
    return true;
}

void CWizardExporterPlugIn::Uninitialize()
{}

int CWizardExporterPlugIn::MessageHandler(int message, intptr_t param1, intptr_t param2,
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

LU_DEFINE_PLUGIN_LIBRARY(CWizardExporterPlugIn)
