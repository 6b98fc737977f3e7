// The state list of the state editor: one row per state that the host's tables know for the
// container's API (LuStateRows), with the state's name, its value in the shown container and its
// incoming value. A click in a row's "Value" cell (or Enter, F2 or Space on the current row)
// opens the editor of the state's kind: the value menu (LuBuildStateValueEditor) or an edit
// field over the cell (CLuStateEditCtrl). Commands of either change the container's state
// (LuApplyStateCommand); the list is refreshed by the broadcasts that follow. Delete (the key or
// the program's Delete command) clears the current row's state, as the menu's "Clear" does.
#pragma once

#include "CLuIconMenu.h"
#include "CLuStateEditCtrl.h"
#include "LuStateRows.h"
#include "LuString.h"

#include <QPointer>
#include <QTableWidget>

class LuNode;

class CLuStateEditorListCtrl final : public QTableWidget
{
    Q_OBJECT

public:
    static constexpr int kControlID = 4662;
    static constexpr int kEditControlID = 4663;

    // The rows of the node's kind (a render state block or a texture object) in the node's API;
    // none when the node lies in no effect. The node becomes the container.
    CLuStateEditorListCtrl(QWidget *parent, LuNode *node);
    ~CLuStateEditorListCtrl() override;

    // Shows the container's values and incoming values.
    void RefreshValues(LuNode *container);
    LuNode *GetContainer() const { return container; }
    // The container is leaving the tree: the list shows nothing of it until the next refresh.
    void ForgetContainer();
    // Opens the current row's editor with the menu's (or the field's) corner at the point, in
    // the list's coordinates.
    void ShowValueEditor(const QPoint &point);
    // Opens the row's editor at its "Value" cell, as a click there does.
    void EditRow(int row);
    // A command of the value menu or the edit field (LU_STATE_CMD_FIRST to LU_STATE_CMD_LAST);
    // false for other ids.
    bool OnCommand(unsigned int id);

    // For tests and tips.
    CLuStateEditCtrl *EditField() const { return field.data(); }
    CLuIconMenu &ValueMenu() { return menu; }
    QString RowTip(int row) const;
    int GetCurrentKind() const { return currentKind; }

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    LuStateRows Rows() const;
    void BuildRows();
    void FitColumns();
    void CloseField();
    void Refused(const LuStateRows &rows, int row, const std::u16string &text);

    LuString<LuWChar> nodeType;
    LuNode *container = nullptr;
    int builtRows = -1;
    int widestName = 0;
    bool userSized = false;
    bool fitting = false;
    int currentKind = -1;
    uint32_t flagStart = 0;
    CLuIconMenu menu;
    QPoint menuPoint;
    QPointer<CLuStateEditCtrl> field;
    std::u16string fieldShown;
    unsigned long lastPress[2] = {0, 0};
};
