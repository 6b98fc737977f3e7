// The dynamic variable editor's window in a docking pane: a collapsible setup section
// ("Options": rows, columns, clamping) above (or, for a fixed column vector, beside) a grid of
// value cells with their labels, which scrolls beyond 4 x 4 cells; OK and Cancel. Template
// 232 x 119 dialog units; the geometry is LuDynamicVariableLayout's.
#pragma once

#include "CLuDockPaneEditorWindow.h"
#include "LuDynamicVariableEditorModel.h"
#include "LuDynamicVariableLayout.h"

#include <memory>
#include <vector>

class CLuScrollWnd;
class CLuSliderEdit;
class LuControlPlacementContainer;
class QCheckBox;
class QGroupBox;
class QLabel;
class QSpinBox;

class CLuDynamicVariableEditorWindow : public CLuDockPaneEditorWindow
{
public:
    CLuDynamicVariableEditorWindow(LuEditorModule *module, LuDynamicVariable *variable);
    ~CLuDynamicVariableEditorWindow() override;

    // Reads the stored setup flag, builds the controls and the grid, and settles in the node's
    // pane; false when the host gave no pane.
    bool Create();

    // Node updated for the variable: title and a new grid (the shape may have changed).
    void Refresh(LuNode *node) override;
    // Renamed or value changed for the variable: title and the controls' values.
    void OnNodeRenamed(LuNode *node) override;
    void RefreshValues(LuNode *node);

    const LuDynamicVariableEditorModel &Model() const { return model; }
    int GetGridRows() const { return gridRows; }
    int GetGridColumns() const { return gridColumns; }
    QWidget *Cell(int row, int column) const;
    QLabel *CellLabel(int row, int column) const;
    CLuScrollWnd *GridHost() const { return gridHost; }

protected:
    void OnCancel() override;
    QWidget *FirstControl() const override;
    bool OnControlMessage(unsigned int message, intptr_t wParam, intptr_t lParam,
                          intptr_t *result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void ApplyOptions();
    void LayoutDialog();
    void BuildGrid();
    void ResizeLayout();
    void RefreshControls(bool force);
    void ShapeEdited(QSpinBox *edit, bool rows);
    void ClampClicked(bool checked);
    void NormalizeClicked(bool checked);

    LuDynamicVariableEditorModel model;
    LuDynamicLayoutTemplate layoutTemplate;
    LuDynamicLayoutMetrics metrics;
    std::unique_ptr<LuControlPlacementContainer> placement;
    bool cancelling = false;
    bool refreshing = false;

    QGroupBox *optionsGroup = nullptr;
    QCheckBox *optionsBox = nullptr;
    QLabel *rowsLabel = nullptr;
    QSpinBox *rowsEdit = nullptr;
    QLabel *columnsLabel = nullptr;
    QSpinBox *columnsEdit = nullptr;
    QGroupBox *clampingGroup = nullptr;
    QCheckBox *clampBox = nullptr;
    QLabel *minimumLabel = nullptr;
    CLuSliderEdit *minimumEdit = nullptr;
    QLabel *maximumLabel = nullptr;
    CLuSliderEdit *maximumEdit = nullptr;
    QCheckBox *normalizeBox = nullptr;
    QGroupBox *valuesGroup = nullptr;
    CLuScrollWnd *gridHost = nullptr;
    QWidget *grid = nullptr;

    int gridRows = 0;
    int gridColumns = 0;
    LuDynamicVariable::DynamicVariableType gridType = LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT;
    bool gridFixed = false;
    std::vector<QLabel *> labels; // row + column x rows
    std::vector<QWidget *> cells;
};
