// The constant register list of an assembly page: 256 rows c0 .. c255 showing which variable is
// bound to each register and its current value. A click on a row's name opens the link menu:
// Clear unbinds the row's constant, a variable of the pass or an enclosing scope binds it. Both
// change the shader at once, announce the change and can be undone.
#pragma once

#include "LuShaderConstantRows.h"
#include "LuString.h"

#include <QWidget>
#include <memory>

class CLuIconMenu;
class CLuShaderEditorCommonData;
class LuNode;
class LuShader;
class LuShaderConstant;
class QTableWidget;

class CLuShaderASMConstantEditor final : public QWidget
{
public:
    explicit CLuShaderASMConstantEditor(QWidget *parent);
    ~CLuShaderASMConstantEditor() override;

    void SetShader(LuShader *shader);
    void RefreshAllRows();
    void FillConstantRows(LuShaderConstant *constant);
    // Unbinds and deletes the constants shown on the rows.
    void UnlinkRows(int first, int count);
    // Builds and shows the link menu for a row at a point of the list.
    void ShowLinkMenu(int row, int x, int y);

    void OnStructureChanged(LuNode *changed, LuNode *removed);
    void OnVariableAdded(LuNode *node);
    void OnVariableRenamed(LuNode *node);
    void OnValueChanged(LuNode *node);

    const LuShaderConstantRows &GetRows() const { return rows; }
    QTableWidget *GetList() const { return list; }
    int GetClickedRow() const { return clickedRow; }

    CLuShaderEditorCommonData *commonData = nullptr;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void OnCellClicked(int row, int column, const QPoint &point);
    void ShowRows();
    void ShowRow(int row);
    void Clear();
    void Link(int id);
    // The shader's constant for a variable node (its first constant of that name), or the
    // node itself when it is one of this shader's constants.
    LuShaderConstant *ConstantFor(LuNode *node);

    LuShader *shader = nullptr;
    LuShaderConstantRows rows;
    LuConstantLinkMenu menuMap;
    int clickedRow = -1;
    QTableWidget *list = nullptr;
};
