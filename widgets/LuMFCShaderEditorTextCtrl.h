// The shader code control: a QScintilla editor that colours HLSL, GLSL or assembly code from a
// parsing-rule file and a syntax parser's keywords, offers completion lists and hover tips
// through virtual hooks, marks a highlighted line, and prints its text.
//
// Offsets the control hands out or takes (OnAfterTextChanged, OnFillIntelliSenseList,
// GetWordFromOffset, GetCurOffset, GetCurColumn) are UTF-16 indices into the text, as the
// system's parsers count; the edit component itself counts UTF-8 bytes.
//
// Without its rule file the control stays uncoloured (one line of output says why); without
// keywords only the rule's blocks (comments, strings) are coloured.
#pragma once

#include "LuCoreAPI.h"
#include "LuString.h"

#include <QPixmap>
#include <QRect>
#include <Qsci/qsciscintilla.h>
#include <cstdint>
#include <string>
#include <vector>

class LuMFCShaderColorBlock;
class LuMFCShaderLexer;
class LuMFCShaderSyntaxParser;
class QMenu;
class QPainter;
class QPrinter;

// One entry of a completion list.
struct LuMFCIntelliSenseData
{
    std::u16string text;
    int image = 0;     // index into the image list given with SetIntelliSenseImgList
    intptr_t data = 0; // the caller's value
};

// The page bookkeeping of one print job (OnBeginPrinting fills the page range).
struct LuMFCPrintInfo
{
    QRect drawRect; // printable area in device pixels
    int minPage = 1;
    int maxPage = 0;
    int currentPage = 1;
};

class LuMFCShaderEditorTextCtrl : public QsciScintilla
{
public:
    explicit LuMFCShaderEditorTextCtrl(QWidget *parent = nullptr);
    ~LuMFCShaderEditorTextCtrl() override;

    // --- colouring ---
    // Reads the colouring rules (a stored path relative to the current folder). False, with
    // one line of output, when the file is missing or malformed: the control is uncoloured.
    bool LoadParsingRule(const LuWChar *file);
    // Colours the parser's keyword groups (a copy is taken; the parser may go away).
    void LoadKeywords(const LuMFCShaderSyntaxParser *parser);
    // The colour blocks of the current rule, owned by the control; valid until the next
    // LoadParsingRule. A block's SetColor recolours the control.
    std::vector<LuMFCShaderColorBlock *> GetBlcokList() const;
    // The style the control gives the byte at a UTF-8 position (for checks and tools).
    int GetStyleAt(int bytePosition);

    // --- editing settings ---
    void SetTabSize(int size);
    void UseSpaceForTabs(bool spaces);
    void SetIndentSize(int size);
    // The font of every style; the caller keeps the font object.
    void SetActiveFont(const QFont *font);
    void SetReadOnly(bool readOnly);

    // --- text and state ---
    // Replaces the whole text without calling OnAfterTextChanged; the undo history starts
    // afresh and the control is not modified afterwards.
    void SetWindowText(const std::u16string &text);
    std::u16string GetWindowText() const;
    void SetModified(bool modified);
    bool IsModified() const;

    // Marks line (1-based) with the highlight band, moves the caret to its start and scrolls
    // it into view. Lines <= 0 are ignored; lines past the end mean the last line. One line
    // is highlighted at a time.
    void HighlightLine(int line);
    // The highlighted line (1-based), 0 when none.
    int GetHighlightedLine();
    // Takes the highlight band away.
    void ClearHighlight();
    // Brings the scroll range and position in line with the text after a replacement.
    void UpdateVertScrollBar();

    // --- caret and words ---
    int GetCurRow();    // 0-based line of the caret
    int GetCurColumn(); // 0-based UTF-16 column of the caret
    int GetCurOffset(); // UTF-16 offset of the caret in the text
    // The word (letters, digits, "_") at a UTF-16 offset / at a point of the viewport; false
    // and an empty word when there is none.
    bool GetWordFromOffset(int offset, std::u16string &word);
    bool GetWordFromPoint(const QPoint &point, std::u16string &word);

    // Conversions between the component's byte positions and UTF-16 offsets of the text.
    int ByteToOffset(int bytePosition);
    int OffsetToByte(int offset);

    // --- completion and tips ---
    // With IntelliSense on, typing "." or pressing Ctrl+Space asks OnFillIntelliSenseList.
    void EnableIntelliSense(bool enable);
    bool IsIntelliSenseEnabled() const { return m_intelliSense; }
    void SetIntelliSenseImgList(const std::vector<QPixmap> &images);
    // Asks OnFillIntelliSenseList for the caret and shows the list; false when there is none.
    bool InvokeIntelliSense();
    // With tool tips on, resting the mouse over the text asks OnGetTipText.
    void EnableToolTips(bool enable);

    // --- printing ---
    // Lays the text out on pages of info.drawRect (the painter's device) and sets the page range.
    void OnBeginPrinting(QPainter &painter, LuMFCPrintInfo &info);
    // Draws page info.currentPage; false for a page outside the range.
    bool OnPrint(QPainter &painter, LuMFCPrintInfo &info);
    void OnEndPrinting(QPainter &painter, LuMFCPrintInfo &info);
    // Prints every page to the printer as one document named GetCodeTitle(); false when the
    // printer cannot start the document or a page fails.
    bool PrintDocument(QPrinter &printer);

    // --- hooks for the callers ---
    // After every insertion (inserted true) or deletion of text at a UTF-16 offset.
    virtual void OnAfterTextChanged(int offset, const std::u16string &text, bool inserted);
    // After every caret move.
    virtual void OnSetCaret();
    // Lets the caller add its items to the context menu before it shows.
    virtual void EditPopupMenu(QMenu *menu);
    // The document name of print jobs.
    virtual LuString<LuWChar> GetCodeTitle();
    // Fills the completion list for the caret's UTF-16 offset; true when there is a list.
    virtual bool OnFillIntelliSenseList(int offset, std::vector<LuMFCIntelliSenseData> &list);
    // The hover tip text for the current mouse position; true when there is one.
    virtual bool OnGetTipText(std::u16string &text);

    // The marker number of the highlight band.
    static const int kHighlightMarker = 1;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void OnModified(int position, int type, const char *text, int length);
    void OnUpdateUI(int updated);
    void OnCharAdded(int character);
    void OnDwellStart(int position, int x, int y);
    void OnDwellEnd();
    const char *DocumentBytes(int &length);

    LuMFCShaderLexer *m_lexer;
    bool m_hasRule;
    bool m_settingText;
    bool m_forcedModified;
    bool m_intelliSense;
    bool m_toolTips;
    bool m_tipShown;
    int m_imageCount;
    long m_lastCaret;
    std::vector<long> m_pageStarts;
};
