// The state editor's plug-in objects: one for render state blocks and one for texture objects,
// each with its own id, modules (one per effect) and settings section ("LuRenderStateBlockEditor"
// or "LuTextureObjectEditor" below the workspace's plug-in branch). The records are the kit's
// floating-dialog records: the placement of each effect's window ("NodeRepository") and the
// editors open at the last save ("EditNodeRepository"), each named by the container its list
// showed, so that it reopens on that container. Every broadcast of the library goes out with a
// null sender and no message is dropped as its own.
#pragma once

#include "LuFloatingEditorPlugIn.h"
#include "LuString.h"

// The plug-ins' own ids: each object has one, so that the program's choice of a preferred
// editor tells them apart.
const LuPlugInID LU_PLUGIN_ID_RENDER_STATE_EDITOR = {
    0x3e9d27b4, 0x1c5a, 0x4f80, {0xa6, 0x71, 0x0b, 0x9e, 0x52, 0xd3, 0x48, 0xc0}};
const LuPlugInID LU_PLUGIN_ID_TEXTURE_STATE_EDITOR = {
    0x3e9d27b4, 0x1c5a, 0x4f80, {0xa6, 0x71, 0x0b, 0x9e, 0x52, 0xd3, 0x48, 0xc1}};

class CLuStateEditorPlugIn final : public LuFloatingEditorPlugIn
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
    static const LuWChar *SectionOf(const LuWChar *nodeType);

    // Save state: "EditNodeRepository" lists the container each open editor shows, and each
    // window's placement is stored.
    bool SaveOpenEditorList();

protected:
    LuEditorModule *CreateModule(LuNode *node) override;
    // Save state (40) as above; node removed (3), renamed (5) and workspace loaded (33) as the
    // floating-dialog variant does.
    void HandleOwnMessage(int message, intptr_t param1, intptr_t param2) override;

private:
    LuString<LuWChar> nodeType;
};
