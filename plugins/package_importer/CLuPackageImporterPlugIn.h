// The package importer plug-in: an importer (type 3) for the workspace root. It only describes
// itself and hands Import to CLuPackageImporter.
#pragma once

#include "ILuPlugIn.h"

// The plug-in's fixed identifier.
const LuPlugInID LU_PLUGIN_ID_PACKAGE_IMPORTER = {
    0xb07d878e, 0x2569, 0x47b7, {0xa9, 0x5d, 0xc9, 0xd6, 0x25, 0x46, 0x8b, 0x2f}};

class CLuPackageImporterPlugIn final : public ILuImporterPlugIn
{
public:
    CLuPackageImporterPlugIn();
    ~CLuPackageImporterPlugIn() override;

    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    // The importer keeps no state, so no message concerns it.
    int MessageHandler(int, intptr_t, intptr_t, const LuPlugInID *) override { return 0; }
    bool Import(LuNode *node) override;

private:
    LuPlugInInfo info;
};
