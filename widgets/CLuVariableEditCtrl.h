// The value editor of a variable: a grid of cells with a label each (LuVariableEditModel says
// which), slider edits for numbers and check boxes for booleans. Every change the user makes
// is written into the variable at once and announced as value changed with the given sender
// (held back by the drag throttle LuBroadcastThrottle while changes follow each other quickly).
// The control has the size its grid needs; when that size changes it tells its parent with
// LU_WIN_MSG_CHILD_RESIZED (9134), and it reports that size as both its limits when asked
// (LU_MFC_WM_GETMINMAXINFO).
#pragma once

#include "ILuPlugIn.h"
#include "LuMFCMessages.h"
#include "LuVariableEditModel.h"

#include <QWidget>
#include <vector>

class CLuSliderEdit;
class LuNode;
class QCheckBox;
class QLabel;

class CLuVariableEditCtrl : public QWidget
{
public:
    // Cell (row, column) has the control id kFirstCellId + row x columns + column.
    static constexpr int kFirstCellId = 0x8000;

    CLuVariableEditCtrl();
    ~CLuVariableEditCtrl() override;

    // parent: where the control lives; variable: one of the variables LuVariableEditModel
    // takes; reserved is kept for the callers' form and has no effect; sender: the plug-in id
    // the broadcasts carry (null: none). False for a null parent, a variable the editor does
    // not take, or a second creation.
    bool Create(QWidget *parent, LuNode *variable, bool reserved, const LuPlugInID *sender);
    // Lays the grid out for the variable's current shape (a dynamic variable may have changed
    // rows or columns), then tells the parent when the control's size changed.
    void ShowSetup();
    // Loads every cell from the variable; without force a cell keeps its text while it shows
    // the variable's number.
    void InitializeControls(bool force);

    const LuVariableEditModel &Model() const { return m_model; }
    int GetCellCount() const { return static_cast<int>(m_cells.size()); }
    // The cell's window (a CLuSliderEdit or a QCheckBox); null outside the grid.
    QWidget *GetCell(int row, int column) const;
    QLabel *GetLabel(int row, int column) const;

protected:
    bool event(QEvent *event) override;

private:
    void Build();
    void CellChanged(int row, int column, float value);

    LuVariableEditModel m_model{nullptr};
    LuPlugInID m_sender{};
    bool m_hasSender = false;
    int m_rows = 0;
    int m_columns = 0;
    std::vector<QWidget *> m_cells;
    std::vector<QLabel *> m_labels;
};
