// The artist editor plug-in: a workspace editor (plug-in type 2) that fills the host's docking
// pane 1001 with one panel per artist-editable variable of the active effect. It has no modules;
// it owns its one window, which the host destroys with the other dialog windows when the
// workspace is replaced and which CreateEditorPane makes again.
#pragma once

#include "CLuArtistEditorWnd.h"
#include "ILuPlugIn.h"

#include <QPointer>

// The library's own id, the sender of its broadcasts.
const LuPlugInID LU_PLUGIN_ID_ARTIST_EDITOR = {
    0x8a1f3c52, 0x6d0e, 0x4b7a, {0x93, 0x2c, 0x51, 0xe4, 0x07, 0xb8, 0x6f, 0x1d}};

class CLuArtistEditorPlugIn final : public ILuWorkspaceEditorPlugIn
{
public:
    CLuArtistEditorPlugIn();
    ~CLuArtistEditorPlugIn() override;

    bool Initialize() override;
    void Uninitialize() override;
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    // Drops the plug-in's own broadcasts; restore pane (7) for pane 1001 makes the pane again;
    // every other message goes to the window. Value changes that the panels announce mark the
    // workspace modified on their way back.
    int MessageHandler(int message, intptr_t param1, intptr_t param2,
                       const LuPlugInID *sender) override;
    // The window, or null (and the focus cleared) when there is none.
    QWidget *OpenEditor(QWidget *parent, LuNode *node) override;
    // Finds or creates pane 1001 ("Artist Editor", docked right) and makes the window in it;
    // returns the pane's host window, null when the pane cannot be made.
    QWidget *CreateEditorPane(LuNode *workspace) override;

    CLuArtistEditorWnd *Window() const { return window.data(); }

private:
    LuPlugInInfo info; // first data member: the host reads the descriptor through it
    QPointer<CLuArtistEditorWnd> window;
};
