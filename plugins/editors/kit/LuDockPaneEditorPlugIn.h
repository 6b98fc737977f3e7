// The docking-pane variant of the kit's plug-in object (the scalar, matrix, texture and dynamic
// variable editors): each editor's window lives in a host docking pane whose id is kept per node
// in the workspace's settings (LuDockPaneSettings). After its modules, the plug-in handles:
//   node removed (3)     the entries of nodes gone from the workspace are purged (undoably
//                        inside an undo operation);
//   node renamed (5)     the entries of the node and its descendants follow the rename;
//   restore pane (7)     the host shows a restored pane without content: the editor of the node
//                        whose entry holds that pane id opens in it;
//   close editors (36)   every editor closes.
#pragma once

#include "LuEditorPlugIn.h"

class LuDockPaneEditorPlugIn : public LuEditorPlugIn
{
public:
    // section: the library's settings branch (its name). settingsOwnSender: the settings
    // broadcasts carry the plug-in's id (else a null sender).
    LuDockPaneEditorPlugIn(const LuPlugInID &id, std::initializer_list<const LuWChar *> nodeTypes,
                           const LuWChar *name, bool dropOwnMessages, const LuWChar *section,
                           bool settingsOwnSender);
    ~LuDockPaneEditorPlugIn() override;

    const LuWChar *GetSection() const { return section; }
    // The sender of the settings broadcasts.
    const LuPlugInID *GetSettingsSender() const;

    // Opens the editor of the node whose entry holds the pane id, in that pane (the host is
    // restoring it). Entries of vanished nodes met on the way are deleted. False when no entry
    // holds the id, no editor could be made, or the settings are missing.
    bool RestoreDockPane(int paneID);

protected:
    void HandleOwnMessage(int message, intptr_t param1, intptr_t param2) override;

private:
    const LuWChar *section;
    bool settingsOwnSender;
};
