// The scalar editor's window: the value as a slider edit, the clamp box with the range's two
// slider edits, OK and Cancel, in a docking pane (template 279 x 44 dialog units).
#pragma once

#include "CLuDockPaneEditorWindow.h"
#include "LuScalarEditorModel.h"

class CLuSliderEdit;
class QCheckBox;
class QLabel;

class CLuScalarEditorWindow : public CLuDockPaneEditorWindow
{
public:
    CLuScalarEditorWindow(LuEditorModule *module, LuFloatVariable *variable);
    ~CLuScalarEditorWindow() override;

    // Takes the snapshot, loads the controls and settles in the node's pane; false when the
    // host gave no pane.
    bool Create();

    // Reloads every control from the variable (node updated and value changed, for any node).
    void Refresh(LuNode *node) override;

    const LuScalarEditorModel &Model() const { return model; }
    CLuSliderEdit *ValueEdit() const { return valueEdit; }
    CLuSliderEdit *MinimumEdit() const { return minimumEdit; }
    CLuSliderEdit *MaximumEdit() const { return maximumEdit; }
    QCheckBox *ClampBox() const { return clampBox; }

protected:
    void OnCancel() override;
    QWidget *FirstControl() const override;
    bool OnControlMessage(unsigned int message, intptr_t wParam, intptr_t lParam,
                          intptr_t *result) override;

private:
    // Every control from the variable: SetData on the edits (init: Init), the box.
    void LoadControls(bool init);
    void ClampClicked(bool checked);

    LuScalarEditorModel model;
    CLuSliderEdit *valueEdit = nullptr;
    CLuSliderEdit *minimumEdit = nullptr;
    CLuSliderEdit *maximumEdit = nullptr;
    QCheckBox *clampBox = nullptr;
    QLabel *toLabel = nullptr;
};
