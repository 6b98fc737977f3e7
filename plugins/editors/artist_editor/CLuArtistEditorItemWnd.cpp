/*
 * Shows one variable as a framed panel: a name button, an edit control chosen by the variable's
 * kind, and an optional note. Layout works from the contents outwards, placing the parts from top
 * to bottom, sizing the panel around them and reporting a new size to the list. FitEditor works
 * the other way, from the panel's size to the edit control, and ends in Layout so that both agree.
 * Dragging an edge resizes the panel within limits asked from the edit control and then calls
 * FitEditor. Note and colour edits mark the workspace as modified.
 */
#include "CLuArtistEditorItemWnd.h"

#include "CLuArtistEditorItemListWnd.h"
#include "CLuArtistEditorWnd.h"
#include "CLuColorPickerCtrl.h"
#include "CLuIconLabelButton.h"
#include "CLuTextureEditCtrl.h"
#include "CLuVariableEditCtrl.h"
#include "ILuApplication.h"
#include "LuArtistPanelGeometry.h"
#include "LuBooleanVariable.h"
#include "LuColorVariable.h"
#include "LuDynamicVariable.h"
#include "LuGfxThumbnail.h"
#include "LuMessageType.h"
#include "LuSmartErase.h"
#include "LuStringVariable.h"
#include "LuTextureVariable.h"
#include "LuWindowMessage.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolTip>

namespace {

// Tips hold at most this many characters.
const int kTipMax = 4095;
// Host icon of the notes button.
const int kNoteIcon = 43;

QString FromLu(const LuWChar *text)
{
    // Null text becomes an empty string, so callers can pass a missing name or description.
    return text ? QString::fromUtf16(text) : QString();
}

QIcon HostIcon(int index)
{
    ILuApplication *app = getLuApp();
    const QIcon *icon = app ? app->GetIcon(index, 0) : nullptr;
    return icon ? *icon : QIcon();
}

QIcon NodeIcon(LuNode *node)
{
    ILuApplication *app = getLuApp();
    return app ? HostIcon(app->GetNodeIconIndex(node)) : QIcon();
}

// The note's text as the edit shows it (line ends as LF) and as the variable keeps it (CR LF).
QString NoteShown(const LuString<LuWChar> &value)
{
    QString text = FromLu(value.GetBuffer());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::u16string NoteStored(const QString &shown)
{
    // Existing CR LF pairs are reduced to LF first, or the second replacement would turn them into
    // CR CR LF. A text with CR LF after one line and LF after the next ends up with CR LF after
    // both.
    QString text = shown;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text.toStdU16String();
}

// The panels' control ids: a counter of the library from 1000, one per panel.
int NextPanelID()
{
    static int next = 1000;
    return next++;
}

bool IsResizeEdge(int hit)
{
    // Left and top edges do not count, because the list fixes each panel's top left corner when it
    // stacks them.
    return hit == LU_ARTIST_HIT_RIGHT || hit == LU_ARTIST_HIT_TOPRIGHT ||
           hit == LU_ARTIST_HIT_BOTTOM || hit == LU_ARTIST_HIT_BOTTOMLEFT ||
           hit == LU_ARTIST_HIT_BOTTOMRIGHT;
}

// The edge a border hit drags: top right drags the right edge, bottom left the bottom.
int DraggedEdge(int hit)
{
    if (hit == LU_ARTIST_HIT_TOPRIGHT)
        return LU_ARTIST_HIT_RIGHT;
    if (hit == LU_ARTIST_HIT_BOTTOMLEFT)
        return LU_ARTIST_HIT_BOTTOM;
    return hit;
}

Qt::CursorShape EdgeCursor(int edge)
{
    switch (edge) {
    case LU_ARTIST_HIT_RIGHT:
        return Qt::SizeHorCursor;
    case LU_ARTIST_HIT_BOTTOM:
        return Qt::SizeVerCursor;
    case LU_ARTIST_HIT_BOTTOMRIGHT:
        return Qt::SizeFDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

CLuArtistEditorItemWnd::CLuArtistEditorItemWnd(LuNode *node, CLuArtistEditorItemListWnd *list,
                                               const LuPlugInID &id)
    : QFrame(list)
    , variable(node)
    , owner(list)
    , sender(id)
{
    // A panel without a variable or a list stays invalid and gets no parts; the list deletes it
    // right after construction.
    if (!variable || !owner)
        return;
    // Set before Build, since the Layout call at its end does nothing on an invalid panel.
    valid = true;
    Build();
}

CLuArtistEditorItemWnd::~CLuArtistEditorItemWnd() = default;

// Turns a position inside the frame into widget coordinates. With a frame width of 2, client (32,
// 24) is widget (34, 26).
QPoint CLuArtistEditorItemWnd::Client(int x, int y) const
{
    return QPoint(x + frameWidth(), y + frameWidth());
}

QSize CLuArtistEditorItemWnd::WindowSize(const QSize &client) const
{
    // The frame counts on both sides: with a width of 2, a client area of 234 by 62 needs a panel
    // of 238 by 66.
    return client + QSize(2 * frameWidth(), 2 * frameWidth());
}

QRect CLuArtistEditorItemWnd::ClientRect() const
{
    return QRect(QPoint(0, 0), size() - QSize(2 * frameWidth(), 2 * frameWidth()));
}

void CLuArtistEditorItemWnd::Build()
{
    // Looked up before the parts are made, because the notes button and the note edit are filled
    // from it below.
    FindNoteVariable();
    setObjectName(QStringLiteral("artistPanel_") + FromLu(variable->GetName().GetBuffer()));
    setProperty("controlID", NextPanelID());
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    LuAddSmartEraseWindow(this, palette().color(QPalette::Button), true);

    nameButton = new CLuIconLabelButton(this);
    // The panel starts expanded: the down state of this button is what IsExpanded reads.
    nameButton->SetDown(true);
    // The edit control decides whether the name button shows swatches or pictures, which its
    // size depends on.
    MakeEditControl();
    PlaceButton(nameButton, QStringLiteral("artistNameButton"), NodeIcon(variable),
                FromLu(variable->GetName().GetBuffer()));

    notesFrame = new QGroupBox(this);
    notesFrame->setObjectName(QStringLiteral("artistNotesFrame"));
    notesFrame->setGeometry(0, 0, 100, 0);
    LuAddSmartEraseIncludeWindow(notesFrame, false);

    notesButton = new CLuIconLabelButton(this);
    PlaceButton(notesButton, QStringLiteral("artistNotesButton"), HostIcon(kNoteIcon),
                QStringLiteral("Node Note"));

    noteEdit = new QPlainTextEdit(this);
    noteEdit->setObjectName(QStringLiteral("artistNoteEdit"));
    noteEdit->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    noteEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    noteEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    noteEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    noteEdit->hide();
    LuAddSmartEraseExcludeWindow(noteEdit, true);
    // Connected before the first fill below; the updatingNote flag keeps that fill from being
    // taken for typing.
    connect(noteEdit, &QPlainTextEdit::textChanged, this, [this] { NoteEdited(); });

    if (noteVariable) {
        notesButton->SetContent(HostIcon(kNoteIcon), FromLu(noteVariable->GetName().GetBuffer()),
                                false, true);
        notesButton->resize(notesButton->GetIdealSize());
        UpdateNoteEdit(true);
    }
    // The first real placement, possible now that the parts exist; it also reports the panel's
    // size to the list.
    Layout();

    // The filter lets the panel answer the tool tips of both buttons itself.
    nameButton->installEventFilter(this);
    notesButton->installEventFilter(this);
    show();
}

void CLuArtistEditorItemWnd::PlaceButton(CLuIconLabelButton *button, const QString &name,
                                         const QIcon &icon, const QString &label)
{
    button->setObjectName(name);
    button->Create(icon, label, false, true, Client(2, 2).x(), Client(2, 2).y());
    // Both signals lead to one handler, which learns from its last argument whether it was a
    // double click.
    connect(button, &QAbstractButton::clicked, this,
            [this, button] { ButtonClicked(button, false); });
    connect(button, &CLuIconLabelButton::doubleClicked, this,
            [this, button] { ButtonClicked(button, true); });
}

void CLuArtistEditorItemWnd::MakeEditControl()
{
    // Makes at most one of the three controls, and editControl points to the same object for code
    // that does not care about its kind. When Create fails, the control is deleted and its pointer
    // cleared, so the null tests elsewhere skip it. Kinds not named here, and renderable textures,
    // get no control.
    LuPlugInID *id = &sender;
    if (variable->IsKindOf(u"LuColorVariable")) {
        LuColorVariable *colour = static_cast<LuColorVariable *>(variable);
        picker = new CLuColorPickerCtrl;
        // The picker edits the variable's four floats in place, as its own setter would.
        if (picker->Create(this, nullptr, const_cast<float *>(colour->GetValue()), nullptr,
                           variable, id, false, 0, false, true)) {
            editControl = picker;
            // Set before the name button is created and measured, because swatches change its
            // ideal size.
            nameButton->SetSwatches(true);
            UpdateSwatches();
        } else {
            delete picker;
            picker = nullptr;
        }
    } else if (variable->IsKindOf(u"LuBooleanVariable") ||
               variable->IsKindOf(u"LuIntegerVariable") || variable->IsKindOf(u"LuFloatVariable") ||
               variable->IsKindOf(u"LuVectorVariable") || variable->IsKindOf(u"LuMatrixVariable") ||
               variable->IsKindOf(u"LuDynamicVariable")) {
        valueEditor = new CLuVariableEditCtrl;
        if (valueEditor->Create(this, variable, false, id)) {
            editControl = valueEditor;
        } else {
            delete valueEditor;
            valueEditor = nullptr;
        }
    } else if (variable->IsKindOf(u"LuTextureVariable") &&
               !variable->IsKindOf(u"LuRenderableTexture")) {
        textureControl = new CLuTextureEditCtrl;
        if (textureControl->Create(this, static_cast<LuTextureVariable *>(variable), id)) {
            editControl = textureControl;
            nameButton->SetThumbnails(true);
            UpdateThumbnails();
        } else {
            delete textureControl;
            textureControl = nullptr;
        }
    }
    if (editControl)
        editControl->setObjectName(QStringLiteral("artistEditControl"));
}

void CLuArtistEditorItemWnd::UpdateSwatches()
{
    if (!picker || !nameButton)
        return;
    uint32_t colour = 0, alpha = 0;
    LuArtistSwatchColors(static_cast<LuColorVariable *>(variable)->GetValue(), &colour, &alpha);
    nameButton->SetColors(colour, alpha);
}

void CLuArtistEditorItemWnd::UpdateThumbnails()
{
    if (!textureControl || !nameButton)
        return;
    LuTextureVariable *texture = static_cast<LuTextureVariable *>(variable);
    // Both bitmaps are made anew at each call, so this has to run again whenever the texture's
    // picture changes.
    nameButton->SetBitmaps(LuGfxCreateTextureBitmap(texture, 15, 15, Qt::white, false, 0, -1),
                           LuGfxCreateTextureBitmap(texture, 15, 15, Qt::white, true, 0, -1));
}

void CLuArtistEditorItemWnd::FindNoteVariable()
{
    // The note is the first string variable among the children. If that one is not open to artists
    // the panel has no note, even when a later string child would qualify.
    LuNode *note = variable ? variable->GetFirstChildOfType(u"LuStringVariable") : nullptr;
    noteVariable =
        note && note->IsArtistEditable() ? static_cast<LuStringVariable *>(note) : nullptr;
}

void CLuArtistEditorItemWnd::UpdateNoteEdit(bool setText)
{
    if (!noteEdit)
        return;
    if (setText && noteVariable) {
        QString text = NoteShown(noteVariable->GetValue());
        // Equal text is left alone, because setPlainText moves the cursor to the start and clears
        // the undo history.
        if (noteEdit->toPlainText() != text) {
            // setPlainText emits textChanged before it returns; the flag makes NoteEdited ignore
            // it, so showing a value does not write it back or mark the workspace as modified.
            updatingNote = true;
            noteEdit->setPlainText(text);
            updatingNote = false;
        }
    }
}

void CLuArtistEditorItemWnd::NoteEdited()
{
    if (updatingNote || !noteVariable)
        return;
    // Compared in the stored form with CR LF, since that is what the variable holds.
    std::u16string text = NoteStored(noteEdit->toPlainText());
    std::u16string before = noteVariable->GetValue().GetBuffer();
    // Qt can emit textChanged for changes of format alone; without this test they would be
    // broadcast as edits.
    if (text == before)
        return;
    noteVariable->SetValue(text.c_str());
    if (ILuApplication *app = getLuApp()) {
        // The plug-in's id goes with the message, so the receiving editor can recognise it as its
        // own.
        app->Broadcast(LU_MSG_NODE_VALUE_CHANGED, reinterpret_cast<intptr_t>(noteVariable), 0,
                       &sender);
        app->SetModified(true);
    }
}

bool CLuArtistEditorItemWnd::IsSelected() const
{
    return nameButton && nameButton->IsSelected();
}

bool CLuArtistEditorItemWnd::IsExpanded() const
{
    // The button's down state is the one record of being expanded, just as the notes button holds
    // whether the notes are open. Code that changes either must call Layout afterwards.
    return nameButton && nameButton->IsDown();
}

bool CLuArtistEditorItemWnd::AreNotesOpen() const
{
    return notesButton && notesButton->IsDown();
}

void CLuArtistEditorItemWnd::SetSelected(bool selected)
{
    if (nameButton)
        nameButton->SetSelected(selected);
}

void CLuArtistEditorItemWnd::Layout()
{
    // A size message that arrives before Build has made the parts changes nothing.
    if (!valid || !nameButton || !editControl || !notesFrame || !notesButton || !noteEdit)
        return;
    CLuSuspendArtistEditorRedrawWindow cover(owner->Window());
    int fw = frameWidth();
    // Child geometry is in widget coordinates; subtracting the frame width gives the client
    // coordinates in which the extents are summed.
    auto inClient = [fw](QWidget *child) { return child->geometry().translated(-fw, -fw); };

    nameButton->SetContent(NodeIcon(variable), FromLu(variable->GetName().GetBuffer()), false,
                           true);
    // Measured again each time, because the variable's name or icon may have changed and the parts
    // below hang from this button's bottom edge.
    nameButton->resize(nameButton->GetIdealSize());
    QRect button = inClient(nameButton);
    // Right and bottom edges are exclusive, as the platform's rectangles have them.
    int extentRight = button.right() + 1;
    // Qt's right and bottom name the last pixel inside. A button at client (2, 2) of 100 by 20 has
    // bottom 21, so the extent is 22.
    int extentBottom = button.bottom() + 1;

    if (IsExpanded()) {
        // With the button ending at 22, the editor goes to (32, 24). An editor of 200 by 30 then
        // extends to 232 and 54, and without a note the client area becomes 234 by 62 after the
        // margins below.
        editControl->move(Client(32, button.bottom() + 1 + 2));
        editControl->show();
        QRect editor = inClient(editControl);
        extentRight = std::max(extentRight, editor.right() + 1);
        extentBottom = std::max(extentBottom, editor.bottom() + 1);
        if (noteVariable) {
            notesButton->SetContent(HostIcon(kNoteIcon),
                                    FromLu(noteVariable->GetName().GetBuffer()), false, true);
            QSize ideal = notesButton->GetIdealSize();
            notesButton->setGeometry(QRect(Client(36, extentBottom + 2), ideal));
            // Closed, the frame just surrounds the button, with 4 pixels to its left and right;
            // open, it has a fixed size that the note edit fills below the button.
            QSize frameSize =
                AreNotesOpen() ? QSize(256, 128) : QSize(ideal.width() + 8, ideal.height() + 2);
            notesFrame->setGeometry(QRect(Client(32, extentBottom + 2), frameSize));
            QRect frame = inClient(notesFrame);
            QRect notes = inClient(notesButton);
            int editTop = notes.bottom() + 1;
            // The zero bounds matter when the notes are closed: the frame then ends 2 pixels below
            // the button, and taking off the 4 pixel margin would give a height of -2. Open, with
            // a button 20 high, the edit gets 248 by 104.
            noteEdit->setGeometry(QRect(Client(frame.left() + 4, editTop),
                                        QSize(std::max(0, frame.width() - 8),
                                              std::max(0, frame.bottom() + 1 - editTop - 4))));
            UpdateNoteEdit(false);
            extentRight = std::max(extentRight, frame.right() + 1);
            extentBottom = std::max(extentBottom, frame.bottom() + 1);
            notesFrame->show();
            notesButton->show();
            // The frame, the button and the edit are siblings that overlap, so the button and the
            // edit have to be raised above the frame.
            notesButton->raise();
            noteEdit->setVisible(AreNotesOpen());
            noteEdit->raise();
        } else {
            notesButton->hide();
            notesFrame->hide();
            noteEdit->hide();
        }
        // This bottom margin of 8 and the right margin of 2 are taken off again in FitEditor and
        // used in GetTrackingLimits; all three must change together.
        extentBottom += 8;
    } else {
        // Collapsed, the extents stay those of the name button, so the panel shrinks around it.
        // The edit control keeps its size for the next expansion.
        editControl->hide();
        notesButton->hide();
        notesFrame->hide();
        noteEdit->hide();
    }
    extentRight += 2;

    QSize wanted = WindowSize(QSize(extentRight, extentBottom));
    // The list hears of a real change of size and nothing else, which also stops size messages
    // from going round in circles.
    if (wanted != size()) {
        resize(wanted);
        LuSendMessage(owner, LU_WIN_MSG_CHILD_RESIZED, reinterpret_cast<intptr_t>(this), 0);
    }
}

// The inverse of Layout: takes the margins, the name button and the note frame off the panel's
// client area and gives the rest to the edit control.
void CLuArtistEditorItemWnd::FitEditor()
{
    if (!IsExpanded() || !valid || !nameButton || !editControl || !notesFrame || !notesButton ||
        !noteEdit)
        return;
    QRect client = ClientRect();
    int buttonBottom = nameButton->geometry().bottom() + 1 - frameWidth();
    // For a client area of 234 by 62 with the button ending at 22, this gives 200 by 30, the size
    // from which Layout would build the same panel.
    int width = client.width() - 2 - 32;
    int height = client.height() - 8 - (buttonBottom + 2);
    // The note frame keeps its height, so a drag of the bottom edge goes to the editor; the 2 is
    // the gap above the frame.
    if (noteVariable)
        height -= notesFrame->height() + 2;
    // The control may end up with another size than asked, since Qt keeps a widget within its
    // minimum and maximum. The Layout call then sizes the panel around what the control really
    // took.
    editControl->resize(std::max(0, width), std::max(0, height));
    Layout();
}

void CLuArtistEditorItemWnd::GetTrackingLimits(QSize *minimum, QSize *maximum)
{
    // A collapsed panel keeps equal limits, which tells the callers that neither direction can be
    // dragged.
    QSize low = size(), high = size();
    if (IsExpanded() && nameButton) {
        int fw = frameWidth();
        int right = nameButton->geometry().right() + 1 - fw;
        int bottom = nameButton->geometry().bottom() + 1 - fw;
        if (!editControl) {
            // With nothing to resize, the panel is fixed at the size of its name button plus the
            // right margin.
            low = high = WindowSize(QSize(right + 2, bottom));
        } else {
            LuMinMaxInfo info;
            // The edit control writes its limits into this local structure, so the message has to
            // be handled before the call returns.
            intptr_t answer = LuSendMessage(editControl, LU_MFC_WM_GETMINMAXINFO, 0,
                                            reinterpret_cast<intptr_t>(&info));
            // A nonzero answer is taken as no limits from the control: the panel may shrink to its
            // name button and margins and grow to the size of the screen.
            if (answer != 0) {
                low = WindowSize(QSize(right + 2, bottom + 8));
                QScreen *screen = this->screen();
                high = screen ? screen->size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            } else {
                // Without a note this is Qt's invalid size of -1 by -1, not an empty frame of 0 by
                // 0.
                QSize frame = noteVariable && notesFrame ? notesFrame->size() : QSize();
                LuArtistLimits limits =
                    LuArtistEditorLimits(right, bottom, QSize(info.minWidth, info.minHeight),
                                         QSize(info.maxWidth, info.maxHeight), frame);
                low = WindowSize(limits.minimum);
                high = WindowSize(limits.maximum);
            }
        }
    }
    if (minimum)
        *minimum = low;
    if (maximum)
        *maximum = high;
}

// Reloads what depends on the given node, or everything for null. Unlike UpdateValues it also sets
// the controls up again, looks for the note anew and lays the panel out.
void CLuArtistEditorItemWnd::Refresh(LuNode *node)
{
    // Read before FindNoteVariable can change it, since the last step depends on whether a note
    // was shown on entry.
    bool wasShowingNote = noteVariable != nullptr;
    if (!node || node == variable) {
        if (picker) {
            // The picker gets its own colour pointer back, which makes it read the values again.
            LuSendMessage(picker, LU_WIN_MSG_COLOR_CHANGED, reinterpret_cast<intptr_t>(this),
                          reinterpret_cast<intptr_t>(picker->GetColor()));
            UpdateSwatches();
        }
        if (valueEditor) {
            valueEditor->ShowSetup();
            valueEditor->InitializeControls(false);
            update();
        }
        if (textureControl) {
            textureControl->UpdateTexture(true);
            UpdateThumbnails();
        }
    }
    // A string variable directly under this one counts even when it is not the current note, so a
    // newly added note is noticed.
    bool noteNode = !node || node == noteVariable ||
                    (node->IsKindOf(u"LuStringVariable") && node->GetParent() == variable);
    if (noteNode) {
        LuStringVariable *before = noteVariable;
        FindNoteVariable();
        if (noteVariable)
            UpdateNoteEdit(true);
        // A note that appeared, vanished or was replaced changes the parts shown. Layout sets the
        // frame's new height first, because FitEditor subtracts it.
        if (before != noteVariable) {
            Layout();
            FitEditor();
            return;
        }
    }
    if (!node || node == variable || wasShowingNote) {
        Layout();
        FitEditor();
    }
}

// The lighter path for changed values: the controls show them again, but setup, thumbnails and
// layout stay as they are.
void CLuArtistEditorItemWnd::UpdateValues(LuNode *node)
{
    if (!node || node == variable) {
        if (picker) {
            LuSendMessage(picker, LU_WIN_MSG_COLOR_CHANGED, reinterpret_cast<intptr_t>(this),
                          reinterpret_cast<intptr_t>(picker->GetColor()));
            UpdateSwatches();
        }
        if (valueEditor) {
            valueEditor->InitializeControls(false);
            update();
        }
        if (textureControl)
            textureControl->UpdateOrigin();
    }
    if ((!node || node == noteVariable) && noteVariable)
        UpdateNoteEdit(true);
}

void CLuArtistEditorItemWnd::Select()
{
    // Passed as a selection from inside, so the list marks and announces it but does not scroll.
    if (owner)
        owner->SelectVariable(variable, true);
}

void CLuArtistEditorItemWnd::ToggleExpanded()
{
    // Flipped before Layout, which reads this state to decide what to show.
    nameButton->SetDown(!nameButton->IsDown());
    Layout();
    // Scrolling comes after Layout, because the panel has its new height only then.
    if (IsExpanded() && owner)
        owner->ScrollIntoView(this);
}

void CLuArtistEditorItemWnd::ToggleNotes()
{
    // Opening the notes grows the frame, for example from 22 to 128 with a button 20 high. Layout
    // enlarges the panel by those 106 pixels, and FitEditor subtracts the larger frame, so the
    // editor keeps its height.
    notesButton->SetDown(!notesButton->IsDown());
    Layout();
    FitEditor();
}

void CLuArtistEditorItemWnd::ButtonClicked(CLuIconLabelButton *button, bool twice)
{
    // Any button other than the name button toggles the notes. The signals carry no position, so
    // the cursor is asked where the click fell.
    void (CLuArtistEditorItemWnd::*toggle)() = button == nameButton
                                                   ? &CLuArtistEditorItemWnd::ToggleExpanded
                                                   : &CLuArtistEditorItemWnd::ToggleNotes;
    // A click on the icon toggles, as does each click of a double click on it; a click on the
    // label selects, and a double click there selects and toggles.
    if (button->HitTest(QCursor::pos()) == CLuIconLabelButton::kIcon) {
        (this->*toggle)();
        return;
    }
    if (!twice) {
        Select();
        return;
    }
    // A panel that already has the mark is not selected and announced a second time.
    if (!IsSelected())
        Select();
    (this->*toggle)();
}

QString CLuArtistEditorItemWnd::TipText(QWidget *button) const
{
    QString text;
    if (!variable)
        return text;
    if (button == nameButton) {
        text = QStringLiteral("Full Node Name: ") + FromLu(variable->GetNameChain().GetBuffer()) +
               QStringLiteral("\n") + FromLu(variable->GetDescription());
    } else if (button == notesButton && noteVariable && !AreNotesOpen()) {
        // The note appears as a tip just while the notes are closed; open, the edit shows the same
        // text.
        text = NoteShown(noteVariable->GetValue());
    }
    // The cut is made on the plain text, before escaping, so it cannot split an escape or a line
    // break tag.
    return text.left(kTipMax);
}

bool CLuArtistEditorItemWnd::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip && (watched == nameButton || watched == notesButton)) {
        QString tip = TipText(static_cast<QWidget *>(watched));
        QHelpEvent *help = static_cast<QHelpEvent *>(event);
        // An empty tip also takes away one still on screen. The text is escaped before line ends
        // become break tags; in the other order the tags themselves would be escaped and shown as
        // text.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(
                help->globalPos(),
                tip.toHtmlEscaped().replace(QStringLiteral("\n"), QStringLiteral("<br>")),
                static_cast<QWidget *>(watched));
        // Handled here, so the button does not go on to show a tip of its own.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

bool CLuArtistEditorItemWnd::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        // The sender in WParam tells the picker's report apart from other colour messages. The
        // cast to QWidget makes the compared address that of the widget base.
        if (message->Message() == LU_WIN_MSG_COLOR_CHANGED &&
            message->WParam() == reinterpret_cast<intptr_t>(static_cast<QWidget *>(picker))) {
            UpdateSwatches();
            // The picker announced the change with the plug-in's id, which the artist editor
            // drops: the workspace is marked changed here.
            if (ILuApplication *app = getLuApp())
                app->SetModified(true);
            message->SetResult(1);
            return true;
        }
        // Sent by a child whose size changed; the panel arranges itself around it and, if its own
        // size changes, passes the news on to the list.
        if (message->Message() == LU_WIN_MSG_CHILD_RESIZED) {
            Layout();
            message->SetResult(1);
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn)
        Select();
    return QFrame::event(event);
}

void CLuArtistEditorItemWnd::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        QSize minimum, maximum;
        // Taken at the press and kept for the whole drag, so the limits do not shift while the
        // edge moves.
        GetTrackingLimits(&minimum, &maximum);
        // Equal minimum and maximum in a direction tell the hit test that this direction is fixed.
        int hit = LuArtistPanelHitTest(
            QRect(mapToGlobal(QPoint(0, 0)), size()), event->globalPosition().toPoint(),
            minimum.width() == maximum.width(), minimum.height() == maximum.height());
        if (IsExpanded() && IsResizeEdge(hit)) {
            resizing = true;
            resizedEdge = DraggedEdge(hit);
            trackMinimum = minimum;
            trackMaximum = maximum;
            // The cursor jumps onto the dragged edge, so that the edge follows it exactly.
            QPoint edge = event->globalPosition().toPoint();
            // Width and height, not the last pixel, so the corner lies on the exclusive right and
            // bottom edges.
            QPoint corner = mapToGlobal(QPoint(width(), height()));
            if (resizedEdge == LU_ARTIST_HIT_RIGHT || resizedEdge == LU_ARTIST_HIT_BOTTOMRIGHT)
                edge.setX(corner.x());
            if (resizedEdge == LU_ARTIST_HIT_BOTTOM || resizedEdge == LU_ARTIST_HIT_BOTTOMRIGHT)
                edge.setY(corner.y());
            QCursor::setPos(edge);
            // Moving the cursor causes a move event of its own; with this position stored, that
            // event is not taken for a drag.
            lastMouse = edge;
            setCursor(EdgeCursor(resizedEdge));
            event->accept();
            return;
        }
    }
    // A press that starts no drag selects the panel, with whatever mouse button.
    Select();
    QFrame::mousePressEvent(event);
}

void CLuArtistEditorItemWnd::mouseMoveEvent(QMouseEvent *event)
{
    QPoint global = event->globalPosition().toPoint();
    if (resizing) {
        if (global != lastMouse) {
            lastMouse = global;
            QRect window(mapToGlobal(QPoint(0, 0)), size());
            QRect sized = LuArtistResize(window, resizedEdge, global, trackMinimum, trackMaximum);
            // Past a limit the size stays the same, and nothing needs to be fitted or reported.
            if (sized.size() != size()) {
                resize(sized.size());
                // The panel takes the dragged size first, as FitEditor reads it to size the edit
                // control.
                FitEditor();
                // Sent here because Layout stays silent when the size already matches, and the
                // list must still move the panels below.
                LuSendMessage(owner, LU_WIN_MSG_CHILD_RESIZED, reinterpret_cast<intptr_t>(this), 0);
            }
        }
        event->accept();
        return;
    }
    // Mouse tracking delivers moves without a pressed button, so the cursor can show which edge a
    // press would drag.
    QSize minimum, maximum;
    GetTrackingLimits(&minimum, &maximum);
    int hit = LuArtistPanelHitTest(QRect(mapToGlobal(QPoint(0, 0)), size()), global,
                                   minimum.width() == maximum.width(),
                                   minimum.height() == maximum.height());
    Qt::CursorShape shape =
        IsExpanded() && IsResizeEdge(hit) ? EdgeCursor(DraggedEdge(hit)) : Qt::ArrowCursor;
    if (cursor().shape() != shape)
        setCursor(shape);
    QFrame::mouseMoveEvent(event);
}

void CLuArtistEditorItemWnd::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing another button does not end the drag.
    if (resizing && event->button() == Qt::LeftButton) {
        resizing = false;
        setCursor(Qt::ArrowCursor);
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}
