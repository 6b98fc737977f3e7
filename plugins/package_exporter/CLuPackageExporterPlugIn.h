// The package exporter plug-in: an exporter (type 4, export type 0) for the workspace root. It
// only describes itself and hands Export to CLuPackageExporter.
#pragma once

#include "ILuPlugIn.h"

// The plug-in's fixed identifier.
const LuPlugInID LU_PLUGIN_ID_PACKAGE_EXPORTER = {
    0x8f3efa30, 0xd32d, 0x49a1, {0x9c, 0x19, 0x6b, 0x3e, 0xf2, 0xee, 0x73, 0x7b}};

class CLuPackageExporterPlugIn final : public ILuExporterPlugIn
{
public:
    CLuPackageExporterPlugIn();
    ~CLuPackageExporterPlugIn() override;

    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    // The exporter keeps no state, so no message concerns it.
    int MessageHandler(int, intptr_t, intptr_t, const LuPlugInID *) override { return 0; }
    bool Export(LuNode *node) override;
    int GetExportType() override { return 0; }

private:
    LuPlugInInfo info;
};
