// The window of a floating editor: a modeless dialog over the main window, registered with the
// host as a dialog window (its keys come first; it is listed in the Window menu), whose
// placement is kept per node (LuFloatingEditorSettings).
//
// A derived editor builds its controls, then calls Register and PlaceFromSettings in the order
// the editor needs. Enter runs OnOK; Escape and the Cancel button OnCancel; the caption's close
// button OnCloseRequest (by default: the window goes, the node keeps its edits).
//
// Destruction: whoever ends the window (OK, Cancel, the close button, the kit's CloseWindow,
// the node's removal, the host destroying registered dialogs when it replaces the workspace)
// runs the same steps once: store the placement, unregister the window, hand a module still
// attached back to the plug-in.
#pragma once

#include "ILuEditorWindow.h"
#include "LuEditorUndoRecorder.h"
#include "LuEditorWindowLink.h"

#include <QDialog>

class QPushButton;

class CLuFloatingEditorWindow : public QDialog, public ILuEditorWindow
{
public:
    // section: the library's settings section; parent: the host's window the dialog stands
    // over (the MDI client the host passes to OpenEditor). repository: where the placements
    // stand in the section ("NodeRepository"; null: in the section itself); hiddenOnDestroy:
    // the placement stored when the window goes says it is not visible; undoWithChildren: the
    // editor's undo steps record the node's children too.
    CLuFloatingEditorWindow(LuEditorModule *module, LuNode *node, const LuWChar *section,
                            const LuWChar *undoName, QWidget *parent,
                            const LuWChar *repository = u"NodeRepository",
                            bool hiddenOnDestroy = false, bool undoWithChildren = false);
    ~CLuFloatingEditorWindow() override;

    LuNode *GetNode() const { return link.GetNode(); }
    LuEditorModuleHost *GetOwner() const { return link.GetOwner(); }

    // Registers the window with the host: a dialog window listed in the Window menu, with the
    // host icon iconIndex (none for -1) in that list; the window's own icon is the host's
    // windowIcon (none for -1).
    void Register(int listIcon, int windowIcon);
    // Moves the window to the node's stored place (and to the stored size with withSize);
    // false, with the window where it is, when nothing is stored or the place is off screen.
    bool PlaceFromSettings(bool withSize);

    // --- ILuEditorWindow ---
    QWidget *GetWindowHandle() override { return this; }
    void DetachModule() override { link.DetachModule(); }
    // The module lets go and closes the editor: a close request (OnCloseRequest).
    void CloseEditor() override { OnCloseRequest(); }
    // Shows the dialog in front with the focus on its first control.
    void Activate() override;
    // The title follows the edited node's name.
    void Refresh(LuNode *node) override;
    void OnNodeRemoved(LuNode *node) override;
    void OnNodeRenamed(LuNode *node) override { Refresh(node); }
    bool SavePlacement() override;
    void OnForeignMessage(int) override { undo.Break(); }

    // Runs the destruction steps and lets the window go (deleted once out of every handler).
    void EndWindow();

protected:
    // Enter and OK: when an input field (not OK or Cancel) has the focus, it commits and the
    // dialog stays open; otherwise the window goes.
    virtual void OnOK();
    virtual void OnCancel() = 0;
    // The close button and a close request: the window goes, the node keeps its edits.
    virtual void OnCloseRequest() { EndWindow(); }
    // Whether the widget counts as one of the dialog's value fields for OK.
    virtual bool IsValueField(QWidget *widget) const;
    // The control that takes the focus when the editor is activated.
    virtual QWidget *FirstControl() const;
    void SetButtons(QPushButton *ok, QPushButton *cancel);
    QPushButton *OKButton() const { return okButton; }
    QPushButton *CancelButton() const { return cancelButton; }

    void reject() override { OnCancel(); }
    void accept() override { OnOK(); }
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    LuEditorWindowLink link;
    LuEditorUndoRecorder undo;

private:
    void DestroySteps();

    const LuWChar *section;
    const LuWChar *repository;
    bool hiddenOnDestroy;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
    bool registered = false;
    bool destroyed = false;
};
