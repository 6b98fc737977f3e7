// The state editor's plug-in objects: one for render state blocks and one for texture objects,
// each with its own id, modules (one per effect) and settings section ("LuRenderStateBlockEditor"
// or "LuTextureObjectEditor" below the workspace's plug-in branch), where the placement of each
// effect's window ("NodeRepository") and the windows open at the last save
// ("EditNodeRepository") are kept. Every broadcast of the library goes out with a null sender and
// no message is dropped as its own.
#pragma once

#include "LuEditorPlugIn.h"
#include "LuString.h"

#include <string>

// The plug-ins' own ids: each object has one, so that the program's choice of a preferred
// editor tells them apart.
const LuPlugInID LU_PLUGIN_ID_RENDER_STATE_EDITOR = {
    0x3e9d27b4, 0x1c5a, 0x4f80, {0xa6, 0x71, 0x0b, 0x9e, 0x52, 0xd3, 0x48, 0xc0}};
const LuPlugInID LU_PLUGIN_ID_TEXTURE_STATE_EDITOR = {
    0x3e9d27b4, 0x1c5a, 0x4f80, {0xa6, 0x71, 0x0b, 0x9e, 0x52, 0xd3, 0x48, 0xc1}};

class CLuStateEditorPlugIn final : public LuEditorPlugIn
{
public:
    // nodeType: "LuRenderStateBlock" or "LuTextureObject".
    CLuStateEditorPlugIn(const LuWChar *nodeType, const LuPlugInID &id);
    ~CLuStateEditorPlugIn() override;

    // The editor of the node's effect: opened, or activated with the node's pass and container
    // shown.
    QWidget *OpenEditor(QWidget *parent, LuNode *node) override;

    const LuWChar *GetNodeType() const { return nodeType.GetBuffer(); }
    // "<node type>Editor".
    const LuWChar *GetSection() const { return section.c_str(); }

    // The settings records (run by HandleOwnMessage; exposed for tests).
    // Save state: the list of open editors, each with its placement.
    bool SaveOpenEditorList();
    // Workspace loaded: the listed editors open again; entries of missing nodes go.
    bool RestoreOpenEditorList();

protected:
    LuEditorModule *CreateModule(LuNode *node) override;
    // Node removed (3): purge; renamed (5): rename entries; workspace loaded (33): reopen;
    // save state (40): record.
    void HandleOwnMessage(int message, intptr_t param1, intptr_t param2) override;

private:
    LuString<LuWChar> nodeType;
    std::u16string section;
};
