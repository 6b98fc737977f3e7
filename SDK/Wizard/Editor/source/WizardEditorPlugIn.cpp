#include "WizardEditorPlugIn.h"

#include "LuPlugInKernel.h"
#include "LuStr.h"
#include "WizardEditorResource.h"

// This plug-in's identifier. It must never change once the plug-in is in use: the host and
// the settings recognise the plug-in by it.
LuPlugInID plugInID = {
    0x7f9d3c41, 0x8e25, 0x4b07, {0xa6, 0x3c, 0x71, 0x0f, 0x2b, 0x94, 0xe8, 0x3a}};

CWizardEditorPlugIn::CWizardEditorPlugIn()
{
    info.plugInType = LU_PLUGIN_TYPE_EDITOR;
    info.plugInID = plugInID;
    info.nodeTypes[0] = u"LuVariable";
    info.numNodeTypes = 1;
    info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    LuStrWtoW(info.name, WIZARDEDITOR_NAME, LU_PLUGIN_MAX_TEXT - 1);
}

CWizardEditorPlugIn::~CWizardEditorPlugIn() = default;

bool CWizardEditorPlugIn::Initialize()
{
    return true;
}

void CWizardEditorPlugIn::Uninitialize()
{}

int CWizardEditorPlugIn::MessageHandler(int message, intptr_t param1, intptr_t param2,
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

LU_DEFINE_PLUGIN_LIBRARY(CWizardEditorPlugIn)
