// The texture viewer's window: the control library's texture edit control (picture, file,
// origin) above OK and Cancel, straight in a docking pane. The texture's changes are made by
// the control; Cancel puts the texture back, with its children, as it was when the user began
// this edit: when the viewer was opened on it, or when someone else last changed it (a
// generator, an undo), so that Cancel takes back the viewer's own changes and nobody else's.
#pragma once

#include "CLuDockPaneEditorWindow.h"
#include "LuEditorSnapshot.h"

class CLuTextureEditCtrl;
class LuTextureVariable;

class CLuTextureViewerDlg : public CLuDockPaneEditorWindow
{
public:
    CLuTextureViewerDlg(LuEditorModule *module, LuTextureVariable *texture);
    ~CLuTextureViewerDlg() override;

    // Makes the texture control, fits the dialog to it, settles in the node's pane and takes
    // the snapshot; false when the host gave no pane.
    bool Create();

    // Node updated, renamed or value changed for the texture by someone else: the pane's title
    // and the control's picture follow it, and the edit starts from it.
    void Refresh(LuNode *node) override;
    void OnNodeRenamed(LuNode *node) override { Refresh(node); }
    // The viewer opened on the texture (again): the edit starts from what it holds now.
    void Activate() override;

    // The host's icon for the texture's kind: 30 renderable, 21 cube map, 20 volume, 19 2D.
    static int IconIndexOf(const LuNode *texture);
    // The layout for a client size: the control's rectangle, then OK's and Cancel's top-left
    // corners for buttons of buttonSize.
    struct Layout
    {
        QRect control;
        QPoint ok;
        QPoint cancel;
    };
    static Layout LayoutFor(const QSize &client, const QSize &buttonSize);

    CLuTextureEditCtrl *Control() const { return control; }

protected:
    void OnCancel() override;
    bool OnControlMessage(unsigned int message, intptr_t wParam, intptr_t lParam,
                          intptr_t *result) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void LayoutControls();
    // Whether the texture holds other than the snapshot in what the control changes: its file
    // (a new one drops a generator's settings) and its origin.
    bool DiffersFromSnapshot() const;

    LuTextureVariable *texture;
    CLuTextureEditCtrl *control = nullptr;
    LuEditorSnapshot<LuNode> snapshot;
    bool sized = false;
};
