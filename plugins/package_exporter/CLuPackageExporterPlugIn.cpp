/*
 * Fills in the plug-in's description once, in the constructor, and gives each Export call a fresh
 * exporter with default options; its result goes back to the caller unchanged, so nothing carries
 * over from one export to the next.
 */
#include "CLuPackageExporterPlugIn.h"

#include "CLuPackageExporter.h"
#include "LuPlugInKernel.h"
#include "LuStr.h"

CLuPackageExporterPlugIn::CLuPackageExporterPlugIn()
{
    info.plugInType = LU_PLUGIN_TYPE_EXPORTER;
    info.plugInID = LU_PLUGIN_ID_PACKAGE_EXPORTER;
    info.nodeTypes[0] = u"LuEffectWorkspace";
    info.numNodeTypes = 1;
    info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    LuStrWtoW(info.name, u"Package Exporter", LU_PLUGIN_MAX_TEXT - 1);
}

CLuPackageExporterPlugIn::~CLuPackageExporterPlugIn() = default;

bool CLuPackageExporterPlugIn::Export(LuNode *node)
{
    CLuPackageExporter exporter;
    return exporter.Export(node);
}

LU_DEFINE_PLUGIN_LIBRARY(CLuPackageExporterPlugIn)
