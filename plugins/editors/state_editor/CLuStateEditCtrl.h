// The state list's in-place edit field over a row's "Value" cell: it takes only the characters
// of its input mode (LuStateEditAcceptsChar) and closes itself on Enter (commit), Escape
// (cancel), losing the focus, or a press elsewhere (commit); closing, it sends its closing
// command (LU_STATE_CMD_EDIT_COMMIT or LU_STATE_CMD_EDIT_CANCEL) to the list as LU_WM_COMMAND
// and goes away.
#pragma once

#include <QLineEdit>

class CLuStateEditCtrl final : public QLineEdit
{
    Q_OBJECT

public:
    // mode: an LuStateEditMode; owner: the list that gets the closing command.
    CLuStateEditCtrl(QWidget *parent, QWidget *owner, int mode);
    ~CLuStateEditCtrl() override;

    int GetInputMode() const { return mode; }
    // Closes the field with the command (once); the field deletes itself afterwards.
    void Close(unsigned int command);
    bool IsClosing() const { return closing; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QWidget *owner;
    int mode;
    bool closing = false;
};
