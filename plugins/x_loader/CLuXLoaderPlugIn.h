// The geometry-loader plug-in of the LuXLoader library: DirectX .x files. A thin shell over
// LuXGeometryLoader.
#pragma once

#include "ILuPlugIn.h"
#include "LuString.h"

class CLuXLoaderPlugIn : public ILuGeometryLoaderPlugIn
{
public:
    CLuXLoaderPlugIn();
    ~CLuXLoaderPlugIn() override;

    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &m_info; }
    // Ignores every message.
    int MessageHandler(int, intptr_t, intptr_t, const LuPlugInID *) override { return 1; }

    // "DirectX X File (*.x)" and "*.x".
    void GetFileTypes(LuLinkedList<LuString<LuWChar>> *descriptions,
                      LuLinkedList<LuString<LuWChar>> *patterns) override;
    // True when the file's first three bytes are "xof".
    bool CanLoadFile(const LuWChar *fileName) override;
    bool LoadGeometry(const LuWChar *fileName, LuMeshModelContainer *models) override;
    // The reader's reason for refusing the file (it reads the file to find it); empty when the
    // file reads.
    LuString<LuWChar> GetLoadError(const LuWChar *fileName) override;

    // The file of the last load; every message of a load names it.
    const LuString<LuWChar> &GetFileName() const { return m_fileName; }

private:
    LuPlugInInfo m_info;
    LuString<LuWChar> m_fileName;
};
