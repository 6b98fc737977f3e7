// A module of the state editor: one per effect (its top node is the effect of the node it was
// opened for), so that every container of the effect opens in the same window.
#pragma once

#include "LuEditorModule.h"

class CLuStateEditorWnd;

class CLuStateEditorModule final : public LuEditorModule
{
public:
    // section: the plug-in's settings section.
    CLuStateEditorModule(LuEditorModuleHost *moduleHost, LuNode *node, const LuWChar *section);
    ~CLuStateEditorModule() override;

    // The window in a new MDI child frame of the host.
    bool CreateEditorWindow(QWidget *parent, LuNode *node) override;
    // Every message goes to the window whole. Answers 1.
    int MessageHandler(int message, intptr_t param1, intptr_t param2,
                       const LuPlugInID *sender) override;

    CLuStateEditorWnd *GetStateWindow() const;

private:
    void DetachWindow(CLuStateEditorWnd *made);

    const LuWChar *section;
};
