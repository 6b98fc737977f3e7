/*
 * Keeps a text field and a string variable in step in both directions. An edit in the field goes
 * through Commit to the model at once, while a change made elsewhere arrives through Refresh. The
 * loading flag, raised around each setPlainText, keeps text put in by the program from being
 * committed as an edit. OK and the close button commit once more before the window ends; Cancel
 * has the model put its snapshot back instead.
 */
#include "CLuNoteEditorDlg.h"

#include "LuDialogUnits.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const LuWChar kSection[] = u"NoteEditor";
const int kIconIndex = 43;
const int kButtonGap = 4;

} // namespace

CLuNoteEditorDlg::CLuNoteEditorDlg(LuEditorModule *module, LuStringVariable *note, QWidget *parent)
    : CLuFloatingEditorWindow(module, note, kSection, u"Note Editor", parent)
    , model(note, link.GetOwner(), &undo)
{
    setObjectName(QStringLiteral("CLuNoteEditorDlg"));
    setWindowTitle(QStringLiteral("Note Editor"));
    setSizeGripEnabled(true);
    const LuDialogUnits units(fontMetrics());
    resize(units.X(280), units.Y(124));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->resize(units.X(50), units.Y(14));
    cancel->resize(units.X(50), units.Y(14));
    SetButtons(ok, cancel);
}

CLuNoteEditorDlg::~CLuNoteEditorDlg() = default;

bool CLuNoteEditorDlg::Create()
{
    LuStringVariable *note = model.GetNote();
    if (!note)
        return false;
    // Registered under the dialog's own caption, which the Window menu keeps showing.
    Register(kIconIndex, kIconIndex);
    setWindowTitle(QString::fromUtf16(note->GetName().GetBuffer()));
    // Taken before the field is connected, so the snapshot holds the text from before any edit
    // made here.
    model.Open();
    PlaceFromSettings(true);

    field = new QPlainTextEdit(this);
    field->setObjectName(QStringLiteral("note"));
    field->setLineWrapMode(QPlainTextEdit::NoWrap);
    field->setTabChangesFocus(true);
    field->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    loading = true;
    field->setPlainText(QString::fromStdU16String(model.GetText()));
    loading = false;
    QObject::connect(field, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading)
            Commit();
    });
    Layout();
    show();
    return true;
}

void CLuNoteEditorDlg::Commit()
{
    if (field)
        model.Commit(field->toPlainText().toStdU16String());
}

void CLuNoteEditorDlg::Refresh(LuNode *node)
{
    LuStringVariable *note = model.GetNote();
    if (!note || node != note)
        return;
    setWindowTitle(QString::fromUtf16(note->GetName().GetBuffer()));
    if (!field)
        return;
    const QString text = QString::fromStdU16String(model.GetText());
    // Writing equal text back would move the cursor to the start and clear the field's own undo
    // history in the middle of typing.
    if (field->toPlainText() == text)
        return;
    loading = true;
    field->setPlainText(text);
    loading = false;
}

QWidget *CLuNoteEditorDlg::FirstControl() const
{
    return field;
}

void CLuNoteEditorDlg::OnOK()
{
    // Enter belongs to the text.
    if (field && field->hasFocus())
        return;
    Commit();
    EndWindow();
}

void CLuNoteEditorDlg::OnCancel()
{
    model.Cancel();
    EndWindow();
}

void CLuNoteEditorDlg::OnCloseRequest()
{
    Commit();
    EndWindow();
}

void CLuNoteEditorDlg::Layout()
{
    // The field does not exist until Create makes it, and a layout may be asked for earlier.
    if (!field)
        return;
    const int width = this->width();
    const int height = this->height();
    const QSize button = OKButton()->size();
    // In a 400 x 200 window with 80 x 22 buttons the field is 200 - 22 - 4 = 174 high, and the
    // buttons stand at y 178, OK at x 118 and Cancel at x 202, 4 pixels apart.
    field->setGeometry(0, 0, width, height - button.height() - kButtonGap);
    OKButton()->move(width / 2 - button.width() - 2, height - button.height());
    CancelButton()->move(width / 2 + 2, height - button.height());
    update();
}

void CLuNoteEditorDlg::resizeEvent(QResizeEvent *event)
{
    CLuFloatingEditorWindow::resizeEvent(event);
    Layout();
}
