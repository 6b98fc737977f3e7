/*
 * Wraps a Scintilla editor with switchable colouring, a highlighted line, completion and hover
 * tips, and translates between its UTF-8 byte positions and the UTF-16 offsets callers use. The
 * constructor connects the component's signals to private handlers, which filter them, convert
 * positions where needed and call the virtual hooks; the default hooks do nothing or report no
 * result, so a subclass supplies the behaviour. The lexer exists from construction on but is
 * attached only while a rule is loaded. SetWindowText raises m_settingText so that its own
 * replacement does not reach OnAfterTextChanged.
 */
#include "LuMFCShaderEditorTextCtrl.h"

#include "LuMFCReport.h"
#include "LuMFCShaderColorBlock.h"
#include "LuMFCShaderLexer.h"
#include "LuMFCShaderParsingRule.h"
#include "LuMFCShaderSyntaxParser.h"
#include "LuMFCTextOffsets.h"
#include "LuUnicode.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace {

QString ToQString(const std::u16string &text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string FromQString(const QString &text)
{
    return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()),
                          static_cast<size_t>(text.size()));
}

const int kDwellMilliseconds = 500; // ms of rest before a hover tip
const char kWordChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";

} // namespace

LuMFCShaderEditorTextCtrl::LuMFCShaderEditorTextCtrl(QWidget *parent)
    : QsciScintilla(parent)
    , m_lexer(new LuMFCShaderLexer(this))
    , m_hasRule(false)
    , m_settingText(false)
    , m_forcedModified(false)
    , m_intelliSense(false)
    , m_toolTips(false)
    , m_tipShown(false)
    , m_imageCount(0)
    , m_lastCaret(-1)
{
    setUtf8(true);
    setMarginWidth(1, 0);
    SendScintilla(SCI_SETWORDCHARS, 0UL, kWordChars);
    markerDefine(QsciScintilla::Background, kHighlightMarker);
    setMarkerBackgroundColor(QColor(255, 230, 120), kHighlightMarker);
    SendScintilla(SCI_SETPRINTCOLOURMODE, static_cast<unsigned long>(SC_PRINT_COLOURONWHITE));
    // InvokeIntelliSense builds its list with these same two characters, so they must change
    // together. Neither is likely in an entry, unlike the component's defaults, a space and '?'.
    SendScintilla(SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>('\n'));
    SendScintilla(SCI_AUTOCSETTYPESEPARATOR, static_cast<unsigned long>('\x1f'));
    // Shows the entries in the order the hook supplied them; the default order expects a list that
    // is already sorted.
    SendScintilla(SCI_AUTOCSETORDER, static_cast<unsigned long>(SC_ORDER_CUSTOM));
    SetTabSize(3);
    UseSpaceForTabs(true);
    SetIndentSize(3);

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *text, int length, int, int, int, int, int,
                   int) { OnModified(position, type, text, length); });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this,
            [this](int updated) { OnUpdateUI(updated); });
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this,
            [this](int character) { OnCharAdded(character); });
    connect(this, &QsciScintillaBase::SCN_DWELLSTART, this,
            [this](int position, int x, int y) { OnDwellStart(position, x, y); });
    connect(this, &QsciScintillaBase::SCN_DWELLEND, this, [this](int, int, int) { OnDwellEnd(); });
}

LuMFCShaderEditorTextCtrl::~LuMFCShaderEditorTextCtrl()
{
    // The lexer is a child object; detach it before the editor part goes.
    setLexer(nullptr);
}

// ----- colouring -----

bool LuMFCShaderEditorTextCtrl::LoadParsingRule(const LuWChar *file)
{
    LuMFCShaderParsingRule rule;
    bool ok = rule.Load(file ? std::u16string(file) : std::u16string());
    if (!ok) {
        LuMFCReportLine(rule.GetError());
        rule.Clear();
    }
    // After a failure the cleared rule is handed over too, so the lexer does not keep the previous
    // one.
    m_lexer->SetRule(rule);
    m_hasRule = ok;
    QFont font = m_lexer->defaultFont();
    if (ok) {
        if (lexer() != m_lexer)
            setLexer(m_lexer);
    } else if (lexer()) {
        // Detaching the lexer resets the component's styles, so the font read from the lexer above
        // is applied again to the plain editor.
        setLexer(nullptr);
        QsciScintilla::setFont(font);
    }
    return ok;
}

void LuMFCShaderEditorTextCtrl::LoadKeywords(const LuMFCShaderSyntaxParser *parser)
{
    if (!parser)
        return;
    // The lexer receives the keywords even while it is detached. A null parser leaves the current
    // ones in place.
    m_lexer->SetKeywords(*parser);
}

std::vector<LuMFCShaderColorBlock *> LuMFCShaderEditorTextCtrl::GetBlcokList() const
{
    return m_lexer->GetBlocks();
}

int LuMFCShaderEditorTextCtrl::GetStyleAt(int bytePosition)
{
    // Make sure the position has been styled, as it would be for painting.
    SendScintilla(SCI_COLOURISE, 0UL, static_cast<long>(-1));
    return static_cast<int>(
        SendScintilla(SCI_GETSTYLEAT, static_cast<unsigned long>(bytePosition)));
}

// ----- settings -----

void LuMFCShaderEditorTextCtrl::SetTabSize(int size)
{
    setTabWidth(size > 0 ? size : 1);
}

void LuMFCShaderEditorTextCtrl::UseSpaceForTabs(bool spaces)
{
    setIndentationsUseTabs(!spaces);
}

void LuMFCShaderEditorTextCtrl::SetIndentSize(int size)
{
    // Width 0 makes the component indent by the tab width.
    setIndentationWidth(size > 0 ? size : 0);
}

void LuMFCShaderEditorTextCtrl::SetActiveFont(const QFont *font)
{
    if (!font)
        return;
    // The lexer gets the font even while detached, so a later LoadParsingRule finds it there. The
    // editor's own font matters only when no lexer is attached.
    m_lexer->SetTextFont(*font);
    if (!lexer())
        QsciScintilla::setFont(*font);
}

void LuMFCShaderEditorTextCtrl::SetReadOnly(bool readOnly)
{
    setReadOnly(readOnly);
}

// ----- text and state -----

void LuMFCShaderEditorTextCtrl::SetWindowText(const std::u16string &text)
{
    // The component reports the replacement while setText runs, and OnModified drops those reports
    // because of this flag. Caret moves are not held back: OnSetCaret can still follow.
    m_settingText = true;
    setText(ToQString(text));
    m_settingText = false;
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    m_forcedModified = false;
}

std::u16string LuMFCShaderEditorTextCtrl::GetWindowText() const
{
    return FromQString(text());
}

void LuMFCShaderEditorTextCtrl::SetModified(bool modified)
{
    // The component only knows "unchanged since the save point"; a caller may also declare
    // the text changed, which holds until the next SetModified(false).
    m_forcedModified = modified;
    if (!modified)
        SendScintilla(SCI_SETSAVEPOINT);
}

bool LuMFCShaderEditorTextCtrl::IsModified() const
{
    // Undoing back to the save point resets isModified() but not the forced flag.
    return m_forcedModified || isModified();
}

void LuMFCShaderEditorTextCtrl::HighlightLine(int line)
{
    if (line <= 0)
        return;
    int count = lines();
    if (count <= 0)
        return;
    if (line > count)
        line = count;
    SendScintilla(SCI_MARKERDELETEALL, static_cast<unsigned long>(kHighlightMarker));
    SendScintilla(SCI_MARKERADD, static_cast<unsigned long>(line - 1),
                  static_cast<long>(kHighlightMarker));
    SendScintilla(SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<unsigned long>(line - 1));
    // This also moves the caret, so OnSetCaret can run as a result of highlighting.
    SendScintilla(SCI_GOTOLINE, static_cast<unsigned long>(line - 1));
}

int LuMFCShaderEditorTextCtrl::GetHighlightedLine()
{
    long line = SendScintilla(SCI_MARKERNEXT, 0UL, static_cast<long>(1 << kHighlightMarker));
    return line < 0 ? 0 : static_cast<int>(line) + 1;
}

void LuMFCShaderEditorTextCtrl::ClearHighlight()
{
    SendScintilla(SCI_MARKERDELETEALL, static_cast<unsigned long>(kHighlightMarker));
}

void LuMFCShaderEditorTextCtrl::UpdateVertScrollBar()
{
    // The component keeps its scroll range itself; after a replacement the view only has to
    // come back within the new text and show the caret.
    long first = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    long count = SendScintilla(SCI_GETLINECOUNT);
    if (first >= count)
        SendScintilla(SCI_SETFIRSTVISIBLELINE,
                      static_cast<unsigned long>(count > 0 ? count - 1 : 0));
    SendScintilla(SCI_SCROLLCARET);
    viewport()->update();
}

// ----- caret, words, offsets -----

const char *LuMFCShaderEditorTextCtrl::DocumentBytes(int &length)
{
    length = static_cast<int>(SendScintilla(SCI_GETLENGTH));
    // The pointer leads into the component's own buffer and holds only until the text changes, so
    // callers use it at once and never free it.
    return static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
}

int LuMFCShaderEditorTextCtrl::ByteToOffset(int bytePosition)
{
    int length;
    const char *bytes = DocumentBytes(length);
    // For the text "é=1", byte position 3 gives offset 2, because "é" takes two bytes but one
    // UTF-16 unit.
    return LuMFCTextOffsets::Utf8ToUtf16(bytes, length, bytePosition);
}

int LuMFCShaderEditorTextCtrl::OffsetToByte(int offset)
{
    int length;
    const char *bytes = DocumentBytes(length);
    return LuMFCTextOffsets::Utf16ToUtf8(bytes, length, offset);
}

int LuMFCShaderEditorTextCtrl::GetCurRow()
{
    long pos = SendScintilla(SCI_GETCURRENTPOS);
    return static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
}

int LuMFCShaderEditorTextCtrl::GetCurColumn()
{
    long pos = SendScintilla(SCI_GETCURRENTPOS);
    long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    int length;
    const char *bytes = DocumentBytes(length);
    // Converts only the bytes between the line start and the caret. With the caret before the x of
    // "é x" that is 3 bytes and column 2; a tab counts as one column.
    return LuMFCTextOffsets::Utf8ToUtf16(bytes + start, static_cast<int>(pos - start),
                                         static_cast<int>(pos - start));
}

int LuMFCShaderEditorTextCtrl::GetCurOffset()
{
    return ByteToOffset(static_cast<int>(SendScintilla(SCI_GETCURRENTPOS)));
}

bool LuMFCShaderEditorTextCtrl::GetWordFromOffset(int offset, std::u16string &word)
{
    word.clear();
    int length;
    const char *bytes = DocumentBytes(length);
    // The end of the text is refused as well, since no character stands there.
    if (!bytes || offset < 0 || offset >= ByteToOffset(length))
        return false;
    long pos = LuMFCTextOffsets::Utf16ToUtf8(bytes, length, offset);
    // The last argument restricts both searches to word characters. In "a+b", offset 1 gives start
    // 0 and end 1, so the test below rejects the "+"; offset 0 gives 0 and 1, the word "a".
    long start = SendScintilla(SCI_WORDSTARTPOSITION, static_cast<unsigned long>(pos), 1L);
    long end = SendScintilla(SCI_WORDENDPOSITION, static_cast<unsigned long>(pos), 1L);
    if (end <= pos || start > pos)
        return false; // the character at the offset is not part of a word
    word = LuUtf8ToUtf16(bytes + start, end - start);
    return !word.empty();
}

bool LuMFCShaderEditorTextCtrl::GetWordFromPoint(const QPoint &point, std::u16string &word)
{
    word.clear();
    // The CLOSE form answers -1 when no character is near the point, so empty space beside a line
    // does not yield that line's last word.
    long pos = SendScintilla(SCI_CHARPOSITIONFROMPOINTCLOSE, static_cast<unsigned long>(point.x()),
                             static_cast<long>(point.y()));
    if (pos < 0)
        return false;
    return GetWordFromOffset(ByteToOffset(static_cast<int>(pos)), word);
}

// ----- completion and tips -----

void LuMFCShaderEditorTextCtrl::EnableIntelliSense(bool enable)
{
    m_intelliSense = enable;
}

void LuMFCShaderEditorTextCtrl::SetIntelliSenseImgList(const std::vector<QPixmap> &images)
{
    clearRegisteredImages();
    // The registered number is the index in the vector, which is what an entry's image field
    // refers to.
    for (size_t i = 0; i < images.size(); ++i)
        registerImage(static_cast<int>(i), images[i]);
    m_imageCount = static_cast<int>(images.size());
}

// Builds one string for the whole list. With three images, "float" with image 2 and "half" with
// image 7 give "float", '\x1f', "2", '\n', "half": an image number out of range leaves the entry
// without an icon. False means that no list was shown.
bool LuMFCShaderEditorTextCtrl::InvokeIntelliSense()
{
    std::vector<LuMFCIntelliSenseData> list;
    if (!OnFillIntelliSenseList(GetCurOffset(), list) || list.empty())
        return false;
    std::string items;
    for (const LuMFCIntelliSenseData &item : list) {
        if (item.text.empty())
            continue;
        // Writing the separator before each entry but the first keeps skipped empty texts from
        // leaving blank rows.
        if (!items.empty())
            items += '\n';
        items += LuUtf16ToUtf8(item.text);
        if (m_imageCount > 0 && item.image >= 0 && item.image < m_imageCount)
            items += '\x1f' + std::to_string(item.image);
    }
    if (items.empty())
        return false;
    // The 0 says that no characters of the entry have been typed yet, so a choice inserts its full
    // text at the caret and replaces nothing.
    SendScintilla(SCI_AUTOCSHOW, 0UL, items.c_str());
    return true;
}

void LuMFCShaderEditorTextCtrl::EnableToolTips(bool enable)
{
    m_toolTips = enable;
    // SC_TIME_FOREVER stops the dwell notifications altogether.
    SendScintilla(SCI_SETMOUSEDWELLTIME,
                  static_cast<unsigned long>(enable ? kDwellMilliseconds : SC_TIME_FOREVER));
}

void LuMFCShaderEditorTextCtrl::OnCharAdded(int character)
{
    // The '.' is already in the text at this point, so the hook receives the offset just after it.
    if (m_intelliSense && character == '.')
        InvokeIntelliSense();
}

void LuMFCShaderEditorTextCtrl::OnDwellStart(int position, int, int)
{
    // The position is negative when the mouse rests away from the text.
    if (!m_toolTips || position < 0)
        return;
    std::u16string tip;
    if (!OnGetTipText(tip) || tip.empty())
        return;
    SendScintilla(SCI_CALLTIPSHOW, static_cast<unsigned long>(position),
                  LuUtf16ToUtf8(tip).c_str());
    // Lets OnDwellEnd cancel only a tip that was opened here.
    m_tipShown = true;
}

void LuMFCShaderEditorTextCtrl::OnDwellEnd()
{
    if (m_tipShown) {
        SendScintilla(SCI_CALLTIPCANCEL);
        m_tipShown = false;
    }
}

void LuMFCShaderEditorTextCtrl::keyPressEvent(QKeyEvent *event)
{
    // Only the Ctrl bit is tested, so Ctrl+Shift+Space matches too. The key is consumed even when
    // no list appears; with IntelliSense off it goes to the base class.
    if (m_intelliSense && event->key() == Qt::Key_Space &&
        (event->modifiers() & Qt::ControlModifier)) {
        InvokeIntelliSense();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

void LuMFCShaderEditorTextCtrl::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (!menu)
        return;
    EditPopupMenu(menu);
    // exec returns once the menu has closed, so the menu can be deleted right after it. An
    // override of EditPopupMenu must not keep the pointer.
    menu->exec(event->globalPos());
    delete menu;
}

// ----- notifications -----

void LuMFCShaderEditorTextCtrl::OnModified(int position, int type, const char *text, int length)
{
    if (m_settingText)
        return;
    bool inserted = (type & SC_MOD_INSERTTEXT) != 0;
    bool deleted = (type & SC_MOD_DELETETEXT) != 0;
    // Style and marker changes arrive through the same signal and end here.
    if (!inserted && !deleted)
        return;
    // The length is passed along because the reported text need not end in a zero byte.
    std::u16string changed = text && length > 0 ? LuUtf8ToUtf16(text, length) : std::u16string();
    // The document has already changed here, but the bytes before the position are the same as
    // before, so the offset is right for insertions and deletions alike. The component does not
    // accept text changes during this notification, so an override should only take note of the
    // edit.
    OnAfterTextChanged(ByteToOffset(position), changed, inserted);
}

void LuMFCShaderEditorTextCtrl::OnUpdateUI(int updated)
{
    // Typing moves the caret with the text (the component then reports a content update only).
    if (!(updated & (SC_UPDATE_SELECTION | SC_UPDATE_CONTENT)))
        return;
    long caret = SendScintilla(SCI_GETCURRENTPOS);
    // Filters out updates that leave the caret at the same byte, such as edits behind it. The
    // initial -1 matches no position, so the first update that gets this far calls the hook.
    if (caret == m_lastCaret)
        return;
    // Stored before the hook runs, so an update raised from inside it for the same caret does not
    // call it again.
    m_lastCaret = caret;
    OnSetCaret();
}

// ----- default hooks -----

void LuMFCShaderEditorTextCtrl::OnAfterTextChanged(int, const std::u16string &, bool)
{}

void LuMFCShaderEditorTextCtrl::OnSetCaret()
{}

void LuMFCShaderEditorTextCtrl::EditPopupMenu(QMenu *)
{}

LuString<LuWChar> LuMFCShaderEditorTextCtrl::GetCodeTitle()
{
    return LuString<LuWChar>();
}

// With this default, typing '.' shows nothing, while Ctrl+Space is still consumed if IntelliSense
// is on.
bool LuMFCShaderEditorTextCtrl::OnFillIntelliSenseList(int, std::vector<LuMFCIntelliSenseData> &)
{
    return false;
}

// False makes OnDwellStart return before it opens a tip.
bool LuMFCShaderEditorTextCtrl::OnGetTipText(std::u16string &)
{
    return false;
}
