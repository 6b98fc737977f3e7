/*
 * Answers the program's requests for boxes, dialogs and clipboard access with Qt's own classes.
 * Strings arrive as UTF-16, are turned into QString for Qt and back for the caller, and each modal
 * call takes its owner from DialogParent. The file and folder dialogs pass their result through
 * Picked, so a cancel returns false and leaves the caller's string untouched. The two clipboard
 * methods agree on a format's name through LuClipboardMimeType.
 */
#include "CLuQtUiServices.h"

#include "CLuFontDialog.h"
#include "ILuApplication.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// The window that owns a box or dialog: the active one, but never the splash screen, which
// goes while start-up runs (the main window owns the boxes of the start).
QWidget *DialogParent()
{
    QWidget *active = QApplication::activeWindow();
    // inherits compares class names from the meta-object, so this text must match the name of the
    // splash window's class, and that class needs its Q_OBJECT macro.
    if (!active || active->inherits("CLuSplashScreenWindow")) {
        ILuApplication *app = getLuApp();
        active = app ? app->GetMainWindow() : nullptr;
    }
    return active;
}

// A file dialog's answer: an empty one means the user cancelled, and chosen stays as it was.
bool Picked(const QString &path, std::u16string &chosen)
{
    // The caller's earlier choice survives a cancel, since chosen is written only below this test.
    if (path.isEmpty())
        return false;
    chosen = path.toStdU16String();
    return true;
}

} // namespace

// Turns pairs of description and patterns into Qt's form. For example
// "Images|*.png;*.jpg|All|*.*||" splits into Images, *.png;*.jpg, All, *.* and two empty parts,
// and gives "Images (*.png *.jpg);;All (*.*)".
QString LuQtNameFilters(const std::u16string &filter)
{
    QStringList parts = QString::fromStdU16String(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Takes two parts at a time; a last description without patterns is dropped, and an empty
    // description ends the list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString description = parts[i];
        // A description that already shows its patterns keeps them once.
        int open = description.lastIndexOf(QLatin1Char('('));
        // "Images (*.png)" is cut to "Images" before the patterns are added again. A description
        // that begins with its only bracket is kept whole, as cutting it would leave nothing.
        if (open > 0)
            description = description.left(open).trimmed();
        filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString LuClipboardMimeType(const std::u16string &format)
{
    // A format that is a MIME type already ("text/plain", the editors' text) is used as it is,
    // so that copied text reaches every other program and control as text.
    QString name = QString::fromStdU16String(format);
    if (name.contains(QLatin1Char('/')))
        return name;
    return QStringLiteral("application/x-lumora-") + name;
}

// flags packs separate fields, taken apart by masks: one picks the icon, one the set of buttons.
// The chosen set is a table that pairs Qt's buttons with the program's result codes; it is used
// first to build the box and then to translate the pressed button back.
int CLuQtUiServices::MessageBox(const std::u16string &text, const std::u16string &caption,
                                unsigned int flags)
{
    QMessageBox box(DialogParent());
    box.setWindowTitle(QString::fromStdU16String(caption));
    box.setText(QString::fromStdU16String(text));
    switch (flags & LU_MB_ICONMASK) {
    case LU_MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case LU_MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case LU_MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case LU_MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct Button
    {
        QMessageBox::StandardButton button;
        int result;
    };
    static const Button ok[] = {{QMessageBox::Ok, LU_IDOK}};
    static const Button okCancel[] = {{QMessageBox::Ok, LU_IDOK},
                                      {QMessageBox::Cancel, LU_IDCANCEL}};
    static const Button abortRetryIgnore[] = {{QMessageBox::Abort, LU_IDABORT},
                                              {QMessageBox::Retry, LU_IDRETRY},
                                              {QMessageBox::Ignore, LU_IDIGNORE}};
    static const Button yesNoCancel[] = {{QMessageBox::Yes, LU_IDYES},
                                         {QMessageBox::No, LU_IDNO},
                                         {QMessageBox::Cancel, LU_IDCANCEL}};
    static const Button yesNo[] = {{QMessageBox::Yes, LU_IDYES}, {QMessageBox::No, LU_IDNO}};
    static const Button retryCancel[] = {{QMessageBox::Retry, LU_IDRETRY},
                                         {QMessageBox::Cancel, LU_IDCANCEL}};
    // Starts as the plain OK box, which is also what an unknown type value gets.
    const Button *first = ok;
    size_t count = 1;
    auto use = [&first, &count](const Button *list, size_t n) {
        first = list;
        count = n;
    };
    switch (flags & LU_MB_TYPEMASK) {
    case LU_MB_OKCANCEL:
        use(okCancel, 2);
        break;
    case LU_MB_ABORTRETRYIGNORE:
        use(abortRetryIgnore, 3);
        break;
    case LU_MB_YESNOCANCEL:
        use(yesNoCancel, 3);
        break;
    case LU_MB_YESNO:
        use(yesNo, 2);
        break;
    case LU_MB_RETRYCANCEL:
        use(retryCancel, 2);
        break;
    default:
        use(ok, 1);
        break;
    }
    // One past the last button of the set; the loops below all walk from first to here.
    const Button *last = first + count;
    QMessageBox::StandardButtons standard;
    for (const Button *b = first; b != last; ++b)
        standard |= b->button;
    box.setStandardButtons(standard);
    // The default is found by result code, not by position. If the set has no button with this
    // code, none is set here and the choice is left to Qt.
    int defaultResult = LuMessageBoxDefaultResult(flags);
    for (const Button *b = first; b != last; ++b)
        if (b->result == defaultResult)
            box.setDefaultButton(b->button);
    box.exec();
    // Qt treats Escape as a press of the escape button it finds, such as Cancel. Where it finds
    // none, clickedButton is null and standardButton gives NoButton, which matches no table entry,
    // so the search goes on below.
    QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const Button *b = first; b != last; ++b)
        if (b->button == pressed)
            return b->result;
    // Closed with Escape or the title bar: the cancel-like answer where there is one.
    for (const Button *b = first; b != last; ++b)
        if (b->result == LU_IDCANCEL || b->result == LU_IDNO)
            return b->result;
    // Reached by sets without Cancel or No: OK alone gives LU_IDOK, and Abort, Retry, Ignore gives
    // LU_IDABORT.
    return first->result;
}

bool CLuQtUiServices::GetOpenFileName(const std::u16string &title, const std::u16string &filter,
                                      const std::u16string &initialDir, std::u16string &chosen)
{
    QString file = QFileDialog::getOpenFileName(DialogParent(), QString::fromStdU16String(title),
                                                QString::fromStdU16String(initialDir),
                                                LuQtNameFilters(filter));
    return Picked(file, chosen);
}

// filterIndex counts from 1 and works both ways: it names the filter shown first and receives the
// one in use when the user confirmed. After a cancel it keeps its value.
bool CLuQtUiServices::GetOpenFileNameWithFilter(const std::u16string &title,
                                                const std::u16string &filter,
                                                const std::u16string &initialPath, int &filterIndex,
                                                std::u16string &chosen)
{
    // Qt names the filter in use by its text, so the joined string is split again to turn an index
    // into a text and back.
    const QStringList filters = LuQtNameFilters(filter).split(QStringLiteral(";;"));
    // Index 2 selects filters[1]. Zero or an index beyond the list gives an empty text, which
    // leaves the first choice to the dialog.
    QString selected =
        filterIndex >= 1 && filterIndex <= filters.size() ? filters[filterIndex - 1] : QString();
    QString file = QFileDialog::getOpenFileName(DialogParent(), QString::fromStdU16String(title),
                                                QString::fromStdU16String(initialPath),
                                                filters.join(QStringLiteral(";;")), &selected);
    if (!Picked(file, chosen))
        return false;
    // The text is looked up in the same list. If two filters read the same, the index of the first
    // is reported; a text that is not in the list leaves filterIndex alone.
    const int index = static_cast<int>(filters.indexOf(selected));
    if (index >= 0)
        filterIndex = index + 1;
    return true;
}

bool CLuQtUiServices::GetSaveFileName(const std::u16string &title, const std::u16string &filter,
                                      const std::u16string &initialDir, std::u16string &chosen)
{
    QString file = QFileDialog::getSaveFileName(DialogParent(), QString::fromStdU16String(title),
                                                QString::fromStdU16String(initialDir),
                                                LuQtNameFilters(filter));
    return Picked(file, chosen);
}

bool CLuQtUiServices::BrowseForFolder(const std::u16string &title, const std::u16string &initialDir,
                                      std::u16string &chosen)
{
    QString folder = QFileDialog::getExistingDirectory(
        DialogParent(), QString::fromStdU16String(title), QString::fromStdU16String(initialDir));
    return Picked(folder, chosen);
}

// font goes in as the starting choice and comes out as the answer; both branches write it only
// after the user accepts, so a cancel changes nothing.
bool CLuQtUiServices::ChooseFont(LuFontChoice &font)
{
    // Heights are pixels of the screen the dialog's points are measured on.
    QScreen *screen = QGuiApplication::primaryScreen();
    // Ties points to pixels: an inch has 72 points, so at 96 pixels per inch 12 points are 16
    // pixels. 96 also stands in when there is no screen.
    double pixelsPerInch = screen ? screen->logicalDotsPerInchY() : 96.0;
    // Qt's standard font dialog offers no colour, so a choice with colour needs the program's own
    // dialog.
    if (font.withColor) {
        CLuFontDialog dialog(font, pixelsPerInch, DialogParent());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        dialog.ReadChoice(font);
        return true;
    }
    bool accepted = false;
    QFont chosen =
        QFontDialog::getFont(&accepted, LuFontOfChoice(font, pixelsPerInch), DialogParent());
    if (!accepted)
        return false;
    LuReadFontChoice(chosen, pixelsPerInch, font);
    return true;
}

bool CLuQtUiServices::SetClipboardData(const std::u16string &format, const std::string &bytes)
{
    QClipboard *clipboard = QApplication::clipboard();
    // An empty name is refused before the clipboard is touched, because it would not identify a
    // format.
    if (!clipboard || format.empty())
        return false;
    // The other formats on the clipboard stay: the new data joins a copy of them.
    auto *data = new QMimeData;
    if (const QMimeData *current = clipboard->mimeData())
        for (const QString &type : current->formats())
            data->setData(type, current->data(type));
    // Data already there under the same type is replaced, as it is set after the copies. The
    // length is passed along, so zero bytes inside the data are kept.
    data->setData(LuClipboardMimeType(format),
                  QByteArray(bytes.data(), static_cast<int>(bytes.size())));
    // Replaces the whole clipboard content, which is why the other formats had to be copied first.
    // The clipboard takes ownership of data, so it is not deleted here.
    clipboard->setMimeData(data);
    return true;
}

bool CLuQtUiServices::GetClipboardData(const std::u16string &format, std::string &bytes)
{
    QClipboard *clipboard = QApplication::clipboard();
    if (!clipboard)
        return false;
    const QMimeData *data = clipboard->mimeData();
    QString type = LuClipboardMimeType(format);
    // bytes stays untouched when the format is absent. A format that is present but holds nothing
    // still gives true, with bytes empty.
    if (!data || !data->hasFormat(type))
        return false;
    QByteArray content = data->data(type);
    // Copied by length, not up to the first zero, since the content may be binary.
    bytes.assign(content.constData(), static_cast<size_t>(content.size()));
    return true;
}
