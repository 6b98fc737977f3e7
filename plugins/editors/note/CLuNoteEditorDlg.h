// The note editor's window: one multi-line field holding the note's text, OK and Cancel, in a
// resizable floating dialog (280 x 124 dialog units at first).
#pragma once

#include "CLuFloatingEditorWindow.h"
#include "LuNoteEditorModel.h"

class QPlainTextEdit;

class CLuNoteEditorDlg : public CLuFloatingEditorWindow
{
public:
    CLuNoteEditorDlg(LuEditorModule *module, LuStringVariable *note, QWidget *parent);
    ~CLuNoteEditorDlg() override;

    // Registers the window (listed as "Note Editor"), takes the snapshot, places the window
    // where the note's editor last stood, fills the field and shows the window. False without
    // a note.
    bool Create();

    // The title follows the note's name; a text that another party wrote (an Undo) replaces the
    // field's, the editor's own echo leaves the field alone.
    void Refresh(LuNode *node) override;
    // The kit closing the editor: the window goes at once.
    void CloseEditor() override { EndWindow(); }

    QPlainTextEdit *Field() const { return field; }
    const LuNoteEditorModel &Model() const { return model; }

protected:
    void OnOK() override;
    void OnCancel() override;
    // The close button: the text is committed, then the window goes.
    void OnCloseRequest() override;
    QWidget *FirstControl() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Commit();
    void Layout();

    LuNoteEditorModel model;
    QPlainTextEdit *field = nullptr;
    bool loading = false;
};
