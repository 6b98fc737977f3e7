/*
 * Describes the importer to the host through the info record filled in the constructor, and
 * forwards each Import call to a CLuPackageImporter made for that call, so nothing carries over
 * from one import to the next.
 */
#include "CLuPackageImporterPlugIn.h"

#include "CLuPackageImporter.h"
#include "LuPlugInKernel.h"
#include "LuStr.h"

CLuPackageImporterPlugIn::CLuPackageImporterPlugIn()
{
    info.plugInType = LU_PLUGIN_TYPE_IMPORTER;
    info.plugInID = LU_PLUGIN_ID_PACKAGE_IMPORTER;
    info.nodeTypes[0] = u"LuEffectWorkspace";
    info.numNodeTypes = 1;
    info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    LuStrWtoW(info.name, u"Package Importer", LU_PLUGIN_MAX_TEXT - 1);
}

CLuPackageImporterPlugIn::~CLuPackageImporterPlugIn() = default;

bool CLuPackageImporterPlugIn::Import(LuNode *node)
{
    CLuPackageImporter importer;
    return importer.Import(node);
}

LU_DEFINE_PLUGIN_LIBRARY(CLuPackageImporterPlugIn)
