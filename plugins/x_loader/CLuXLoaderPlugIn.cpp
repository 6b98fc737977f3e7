/*
 * Presents the .x reader to the plug-in host as a geometry loader. The constructor fills in the
 * record that identifies the plug-in, a signature check decides whether a file is accepted, and
 * loading is handed to a loader object made afresh for each call. No error is kept between calls,
 * so asking for the reason of a failure reads the file once more.
 */
#include "CLuXLoaderPlugIn.h"

#include "LuPlugInKernel.h"
#include "LuStr.h"
#include "LuUnicode.h"
#include "LuXFileReader.h"
#include "LuXGeometryLoader.h"

CLuXLoaderPlugIn::CLuXLoaderPlugIn()
{
    m_info.plugInType = LU_PLUGIN_TYPE_GEOMETRY_LOADER;
    m_info.plugInID = {
        0x6c7a1e30, 0x4b2d, 0x4f1a, {0x9e, 0x51, 0x2d, 0x8c, 0x0a, 0x77, 0x13, 0x01}};
    m_info.nodeTypes[0] = u"LuModelData";
    m_info.numNodeTypes = 1;
    m_info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    m_info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    LuStrWtoW(m_info.name, u"DirectX X Geometry Loader", LU_PLUGIN_MAX_TEXT - 1);
}

CLuXLoaderPlugIn::~CLuXLoaderPlugIn() = default;

void CLuXLoaderPlugIn::GetFileTypes(LuLinkedList<LuString<LuWChar>> *descriptions,
                                    LuLinkedList<LuString<LuWChar>> *patterns)
{
    // Either list may be null. Entries are appended, one to each list, so a description and its
    // pattern match by position when the caller passes lists of equal length.
    if (descriptions)
        descriptions->PushBack(LuString<LuWChar>(u"DirectX X File (*.x)"));
    if (patterns)
        patterns->PushBack(LuString<LuWChar>(u"*.x"));
}

bool CLuXLoaderPlugIn::CanLoadFile(const LuWChar *fileName)
{
    return LuXFileReader::HasSignature(fileName);
}

bool CLuXLoaderPlugIn::LoadGeometry(const LuWChar *fileName, LuMeshModelContainer *models)
{
    // Stored before loading starts, so the name is available during the load and after a failed
    // one; a null name becomes an empty string.
    m_fileName = fileName ? fileName : u"";
    LuXGeometryLoader loader;
    return loader.LoadGeometry(m_fileName.GetBuffer(), models);
}

LuString<LuWChar> CLuXLoaderPlugIn::GetLoadError(const LuWChar *fileName)
{
    LuXFileReader reader;
    // Works without an earlier LoadGeometry. A file that reads well but failed later, while its
    // models were being made, also gives an empty string.
    if (!fileName || reader.ReadFile(fileName))
        return LuString<LuWChar>();
    return LuString<LuWChar>(LuUtf8ToUtf16(reader.GetError()).c_str());
}

LU_DEFINE_PLUGIN_LIBRARY(CLuXLoaderPlugIn)
