#include "WizardImporterPlugIn.h"

#include "LuPlugInKernel.h"
#include "LuStr.h"
#include "WizardImporterResource.h"

// This plug-in's identifier. It must never change once the plug-in is in use: the host and
// the settings recognise the plug-in by it.
LuPlugInID plugInID = {
    0x6e04a913, 0x2f7b, 0x4a18, {0xb3, 0x47, 0x58, 0x1e, 0xc9, 0x0a, 0x66, 0x2d}};

CWizardImporterPlugIn::CWizardImporterPlugIn()
{
    info.plugInType = LU_PLUGIN_TYPE_IMPORTER;
    info.plugInID = plugInID;
    info.nodeTypes[0] = u"LuEffectWorkspace";
    info.numNodeTypes = 1;
    info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    LuStrWtoW(info.name, WIZARDIMPORTER_NAME, LU_PLUGIN_MAX_TEXT - 1);
}

CWizardImporterPlugIn::~CWizardImporterPlugIn() = default;

bool CWizardImporterPlugIn::Initialize()
{
    return true;
}

void CWizardImporterPlugIn::Uninitialize()
{}

int CWizardImporterPlugIn::MessageHandler(int message, intptr_t param1, intptr_t param2,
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

LU_DEFINE_PLUGIN_LIBRARY(CWizardImporterPlugIn)
