// The geometry-loader plug-in of the LuVSKLoader library: VSK mesh files of the normal-map
// tool. A thin shell over LuVSKLoader; its messages go to the standard error stream.
#pragma once

#include "ILuPlugIn.h"

class CLuVSKLoaderPlugIn : public ILuGeometryLoaderPlugIn
{
public:
    CLuVSKLoaderPlugIn();
    ~CLuVSKLoaderPlugIn() override;

    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &m_info; }
    // Ignores every message.
    int MessageHandler(int, intptr_t, intptr_t, const LuPlugInID *) override { return 1; }

    // "Vaskel File (*.VSK)" and "*.vsk".
    void GetFileTypes(LuLinkedList<LuString<LuWChar>> *descriptions,
                      LuLinkedList<LuString<LuWChar>> *patterns) override;
    bool CanLoadFile(const LuWChar *fileName) override;
    bool LoadGeometry(const LuWChar *fileName, LuMeshModelContainer *models) override;

private:
    LuPlugInInfo m_info;
};
