// The workspace editor plug-in: one object per library, of type workspace editor, owning the
// pane's window object for the life of the program.
#pragma once

#include "CLuWorkspaceEditorWnd.h"
#include "ILuPlugIn.h"

class CLuWorkspacePlugIn final : public ILuWorkspaceEditorPlugIn
{
public:
    CLuWorkspacePlugIn();
    ~CLuWorkspacePlugIn() override;

    bool Initialize() override;
    void Uninitialize() override;
    LuPlugInInfo *GetPlugInInfo() override;
    // Restore-pane (7) for pane 1000 recreates the pane; every other message, the plug-in's own
    // ones too, goes to the window.
    int MessageHandler(int message, intptr_t param1, intptr_t param2,
                       const LuPlugInID *sender) override;
    bool HasPropertyDlg() override;
    QWidget *AddPropertyDlg(QWidget *parent) override;
    // The pane's widget; null (and the focus cleared) when it does not exist.
    QWidget *OpenEditor(QWidget *parent, LuNode *node) override;
    // Finds or makes pane 1000 and builds the editor in it; the tree always shows the host's
    // active workspace, whatever is passed.
    QWidget *CreateEditorPane(LuNode *workspace) override;

    CLuWorkspaceEditorWnd &Window() { return window; }

private:
    LuPlugInInfo info; // first data member: the host reads the descriptor through it
    CLuWorkspaceEditorWnd window;
};
