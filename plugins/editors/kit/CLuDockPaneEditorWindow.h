// The window of a docking-pane editor: a form with the editor's controls (inside a scroll host
// when the pane is smaller than the form) that lives in a host docking pane. The pane id is the
// node's (LuDockPaneSettings): the same node reopens in the same pane.
//
// A derived editor builds its controls on GetForm(), sizes the form, then calls
// CreateDockPane. Enter runs OnOK (an edit that has the focus keeps the editor open and commits
// its number; elsewhere the editor closes); Escape runs OnCancel.
//
// Destruction: whoever ends the window (CloseEditor, the user closing the pane, the host
// destroying registered dialogs when it replaces the workspace) runs the same steps once:
// store the pane id (when the style says so), unregister the window and the pane host from the
// host, and hand a module still attached back to the plug-in.
#pragma once

#include "ILuEditorWindow.h"
#include "LuDockPaneSettings.h"
#include "LuEditorUndoRecorder.h"
#include "LuEditorWindowLink.h"

#include <QWidget>

class CLuScrollWnd;
class QIcon;
class QPushButton;

struct LuDockPaneEditorStyle
{
    const LuWChar *section = nullptr;   // settings branch: the library's name
    const LuWChar *paneTitle = nullptr; // the pane's title while it is made
    bool ownIconCopy = true;            // the pane's icon is a copy drawn on white, owned
    bool scrollHost = true;             // the form sits in a scroll host
    bool storeOnClose = true;           // pane id stored by CloseEditor (else at destruction
                                        // and on save state)
    bool withShowSetup = false;         // the entry keeps "ShowSetup"
    const LuPlugInID *settingsSender = nullptr; // sender of the settings broadcasts
};

class CLuDockPaneEditorWindow : public QWidget, public ILuEditorWindow
{
public:
    CLuDockPaneEditorWindow(LuEditorModule *module, LuNode *node,
                            const LuDockPaneEditorStyle &style, const LuWChar *undoName);
    // The destruction steps, when nobody ran them before (the host deleted the window).
    ~CLuDockPaneEditorWindow() override;

    // Makes the pane, reusing the node's stored pane id (a new id is taken and stored at once
    // when there is none); the pane host gets the window (and the form through the scroll
    // host), the icon of the host's table at iconIndex, the node's name as title, and the host
    // knows the pane host (kind 3, Window menu) and the window (kind 1, keys first). False
    // when the host gives no pane.
    bool CreateDockPane(int iconIndex);

    QWidget *GetForm() const { return form; }
    CLuScrollWnd *GetScrollHost() const { return scroll; }
    int GetPaneID() const { return paneID; }
    LuNode *GetNode() const { return link.GetNode(); }
    LuEditorModuleHost *GetOwner() const { return link.GetOwner(); }
    // Stores the pane id (and "ShowSetup") under the node's entry.
    bool SaveDockPaneToRegistry();
    void SetShowSetup(bool shown) { showSetup = shown; }
    bool GetShowSetup() const { return showSetup; }
    // Reads the node's stored record before the window is made; false when there is none.
    bool FindStoredRecord(LuDockPaneRecord *record) const;

    // --- ILuEditorWindow ---
    QWidget *GetWindowHandle() override { return this; }
    void DetachModule() override { link.DetachModule(); }
    // Stores the pane id (storeOnClose), closes the pane, ends the window.
    void CloseEditor() override;
    // Shows the pane and puts the focus on the editor's first control.
    void Activate() override;
    void Refresh(LuNode *) override {}
    // Closes the editor when the node is the edited node or one of its ancestors.
    void OnNodeRemoved(LuNode *node) override;
    // The pane's title follows the edited node's name.
    void OnNodeRenamed(LuNode *node) override;
    // Stores the pane id when the style stores it at destruction.
    void OnSaveState() override;
    // Another party changed something: the next edit starts a new undo operation.
    void OnForeignMessage(int) override { undo.Break(); }

protected:
    // Enter: when an input field (not OK or Cancel) has the focus, it keeps it and shows its
    // committed number, and the editor stays open; otherwise the editor closes.
    virtual void OnOK();
    // Escape and Cancel.
    virtual void OnCancel() = 0;
    // The control that takes the focus when the editor is activated.
    virtual QWidget *FirstControl() const;
    // The OK and Cancel buttons, made by the derived editor (null until then).
    void SetButtons(QPushButton *ok, QPushButton *cancel);
    QPushButton *OKButton() const { return okButton; }
    QPushButton *CancelButton() const { return cancelButton; }
    // Sets the pane's title to the node's name.
    void UpdatePaneTitle();
    // Runs the destruction steps and lets the window go (it is deleted later, out of any
    // handler on its stack).
    void EndWindow();

    // A numbered message (LuSendMessage) reached the window or its form: a control's command
    // (LU_WM_COMMAND with its id and notification code), a slider edit's report. True when
    // handled, with the answer in result. Nothing is handled here.
    virtual bool OnControlMessage(unsigned int message, intptr_t wParam, intptr_t lParam,
                                  intptr_t *result);

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    LuEditorWindowLink link;
    LuEditorUndoRecorder undo;

private:
    void DestroySteps();

    LuDockPaneEditorStyle paneStyle;
    QWidget *form = nullptr;
    CLuScrollWnd *scroll = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QWidget *paneHost = nullptr; // compared only: the host owns it
    QIcon *ownedIcon = nullptr;
    int paneID = 0;
    bool showSetup = true;
    bool registered = false;
    bool destroyed = false;
};
