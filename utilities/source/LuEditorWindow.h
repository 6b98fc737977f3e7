// The editor window: a scroll area that feeds mouse, keyboard, wheel, scroll-bar and resize
// events to its LuEditorModel and paints the model's lines in the shared fixed-pitch font.
#pragma once

#include "LuEditorModel.h"

#include <QAbstractScrollArea>

class QMenu;

class LuEditorWindow final : public QAbstractScrollArea, public ILuEditorView
{
    Q_OBJECT
public:
    explicit LuEditorWindow(QWidget *parent);
    ~LuEditorWindow() override;

    LuEditorModel &Model() { return m_model; }
    // The window's context menu ("&Copy", "&Clear", "&Select A&ll"); each window has its own.
    QMenu *ContextMenu() const { return m_menu; }
    // Runs a numbered command as the window's command handler.
    // Runs a numbered command as the window's command handler; false for a number it has no
    // command for.
    bool HandleCommand(int command, intptr_t lParam);
    // A numbered LU_WM_COMMAND message (wParam the command) runs that command.
    bool event(QEvent *event) override;
    // The fixed-pitch font shared by every editor.
    static const QFont &EditorFont();

    // ILuEditorView
    void Repaint(bool erase) override;
    void UpdateScrollBars() override;
    void SendCommand(int command) override;
    bool HasFocus() override;
    void RecreateCaret() override;
    void OpenFindDialog(bool replace) override;
    void ActivateFindDialog() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Tab and Shift+Tab indent; they never move the focus out of the editor.
    bool focusNextPrevChild(bool next) override;

private:
    void OnScrollAction(bool vertical, int action);

    LuEditorModel m_model;
    QMenu *m_menu = nullptr;
};

// The virtual-key code of a Qt key, 0 for keys the editor has no code for.
int LuEditorVirtualKey(int qtKey);
