/*
 * Presents the VSK loader as a geometry-loader plug-in: the constructor fills the info record that
 * describes it to the host, and the file queries go straight to the static functions of
 * LuVSKLoader, so the object keeps nothing about any file.
 */
#include "CLuVSKLoaderPlugIn.h"

#include "LuPlugInKernel.h"
#include "LuStr.h"
#include "LuVSKLoader.h"

#include <iostream>

CLuVSKLoaderPlugIn::CLuVSKLoaderPlugIn()
{
    m_info.plugInType = LU_PLUGIN_TYPE_GEOMETRY_LOADER;
    m_info.plugInID = {
        0x2f9d4c61, 0x8a3e, 0x4d07, {0xb2, 0x6c, 0x51, 0xe0, 0x3f, 0x98, 0x27, 0x02}};
    m_info.numNodeTypes = 0;
    m_info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    m_info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    LuStrWtoW(m_info.name, u"VSK Loader", LU_PLUGIN_MAX_TEXT - 1);
}

CLuVSKLoaderPlugIn::~CLuVSKLoaderPlugIn() = default;

void CLuVSKLoaderPlugIn::GetFileTypes(LuLinkedList<LuString<LuWChar>> *descriptions,
                                      LuLinkedList<LuString<LuWChar>> *patterns)
{
    // Either list may be null and is then skipped. With both given, each gains one entry, so
    // description and pattern stay in step.
    if (descriptions)
        descriptions->PushBack(LuString<LuWChar>(u"Vaskel File (*.VSK)"));
    if (patterns)
        patterns->PushBack(LuString<LuWChar>(u"*.vsk"));
}

bool CLuVSKLoaderPlugIn::CanLoadFile(const LuWChar *fileName)
{
    return LuVSKLoader::CanLoadFile(fileName);
}

bool CLuVSKLoaderPlugIn::LoadGeometry(const LuWChar *fileName, LuMeshModelContainer *models)
{
    return LuVSKLoader::LoadGeometry(fileName, models, std::cerr);
}

LU_DEFINE_PLUGIN_LIBRARY(CLuVSKLoaderPlugIn)
