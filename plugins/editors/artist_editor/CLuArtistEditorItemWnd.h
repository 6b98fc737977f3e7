// One panel of the artist editor: a name button with the variable's icon and name (and two
// swatches for a colour, two small pictures for a texture); expanded, the outside library's
// edit control that fits the variable below it (colour picker, value editor or texture control)
// and, when the variable has an artist-editable note, a notes frame whose button opens an edit
// field for the note's text. Clicking the icon collapses or expands the panel; clicking the
// panel selects its variable in the whole program. The right and bottom borders of an expanded
// panel drag within the limits the edit control reports.
#pragma once

#include "ILuPlugIn.h"
#include "LuMFCMessages.h"

#include <QFrame>
#include <QPointer>
#include <QSize>

class CLuArtistEditorItemListWnd;
class CLuColorPickerCtrl;
class CLuIconLabelButton;
class CLuTextureEditCtrl;
class CLuVariableEditCtrl;
class LuNode;
class LuStringVariable;
class QGroupBox;
class QIcon;
class QPlainTextEdit;

class CLuArtistEditorItemWnd final : public QFrame
{
    Q_OBJECT

public:
    // Builds the panel for the variable in the owner (expanded, notes closed). Without a
    // variable or an owner no window is made (IsValid false).
    CLuArtistEditorItemWnd(LuNode *variable, CLuArtistEditorItemListWnd *owner,
                           const LuPlugInID &sender);
    ~CLuArtistEditorItemWnd() override;

    bool IsValid() const { return valid; }
    LuNode *GetVariable() const { return variable; }
    LuStringVariable *GetNoteVariable() const { return noteVariable; }

    // Places the parts for the current state and sizes the panel; tells the owner (message
    // LU_WIN_MSG_CHILD_RESIZED) when the size changed.
    void Layout();
    // Gives the edit control the room of the panel (after the user resized it), then Layout.
    void FitEditor();
    // Reload after a change of the variable or of its note; null stands for every node.
    // Refresh reloads everything, UpdateValues only the values.
    void Refresh(LuNode *node);
    void UpdateValues(LuNode *node);
    // The selection mark.
    void SetSelected(bool selected);
    bool IsSelected() const;
    bool IsExpanded() const;
    bool AreNotesOpen() const;
    // As a click on the name button's icon, and on the notes button's.
    void ToggleExpanded();
    void ToggleNotes();
    // The panel's limits for the user's resizing, as window sizes.
    void GetTrackingLimits(QSize *minimum, QSize *maximum);

    CLuIconLabelButton *NameButton() const { return nameButton; }
    CLuIconLabelButton *NotesButton() const { return notesButton; }
    QWidget *EditControl() const { return editControl; }
    QGroupBox *NotesFrame() const { return notesFrame; }
    QPlainTextEdit *NoteEdit() const { return noteEdit; }
    // The tip the buttons show (the name button's, or the notes button's).
    QString TipText(QWidget *button) const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Build();
    // The button's content at the top left of the panel, its clicks going to ButtonClicked.
    void PlaceButton(CLuIconLabelButton *button, const QString &name, const QIcon &icon,
                     const QString &label);
    void MakeEditControl();
    void UpdateSwatches();
    void UpdateThumbnails();
    void FindNoteVariable();
    void UpdateNoteEdit(bool setText);
    void NoteEdited();
    // A click (twice: the second click of a double click) on the name or the notes button.
    void ButtonClicked(CLuIconLabelButton *button, bool twice);
    void Select();
    // Client coordinates (inside the frame) to the widget's own, and sizes back.
    QPoint Client(int x, int y) const;
    QSize WindowSize(const QSize &client) const;
    QRect ClientRect() const;

    LuNode *variable;
    CLuArtistEditorItemListWnd *owner;
    LuPlugInID sender;
    bool valid = false;
    CLuColorPickerCtrl *picker = nullptr;
    CLuVariableEditCtrl *valueEditor = nullptr;
    CLuTextureEditCtrl *textureControl = nullptr;
    QWidget *editControl = nullptr;
    CLuIconLabelButton *nameButton = nullptr;
    CLuIconLabelButton *notesButton = nullptr;
    QGroupBox *notesFrame = nullptr;
    QPlainTextEdit *noteEdit = nullptr;
    LuStringVariable *noteVariable = nullptr;
    bool updatingNote = false;
    // Resizing by the border.
    bool resizing = false;
    int resizedEdge = 0;
    QPoint lastMouse;
    QSize trackMinimum;
    QSize trackMaximum;
};
