// The matrix editor's window: the 16 elements of a matrix variable as a 4 x 4 grid of slider
// edits, "Set to Identity Matrix", OK and Cancel, in a docking pane (template 272 x 114 dialog
// units).
#pragma once

#include "CLuDockPaneEditorWindow.h"
#include "LuMatrixEditorModel.h"

class CLuSliderEdit;

class CLuMatrixEditorWindow : public CLuDockPaneEditorWindow
{
public:
    CLuMatrixEditorWindow(LuEditorModule *module, LuMatrixVariable *variable);
    ~CLuMatrixEditorWindow() override;

    // Takes the snapshot, loads the edits and settles in the node's pane; false when the host
    // gave no pane.
    bool Create();

    // The pane's title follows the variable (node updated, value changed); a change that
    // another party made (an Undo, another editor) is shown in the edits too.
    void Refresh(LuNode *node) override;
    void OnNodeRenamed(LuNode *node) override;
    // A close request to the dialog (the module's CloseWindow): Cancel.
    void OnCloseRequest() { OnCancel(); }

    const LuMatrixEditorModel &Model() const { return model; }
    CLuSliderEdit *Edit(int element) const { return edits[element]; }

protected:
    void OnCancel() override;
    QWidget *FirstControl() const override;
    bool OnControlMessage(unsigned int message, intptr_t wParam, intptr_t lParam,
                          intptr_t *result) override;

private:
    void LoadEdits(bool init);

    LuMatrixEditorModel model;
    CLuSliderEdit *edits[16] = {};
    bool closing = false;
};
