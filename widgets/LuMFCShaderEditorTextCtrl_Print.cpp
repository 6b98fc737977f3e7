// Printing of the shader code control: the text is laid out on pages with the control's own
// styles (colours on white) and drawn page by page.
#include "LuMFCShaderEditorTextCtrl.h"

#include <QPainter>
#include <QPrinter>

// Measures the text without drawing it and records in m_pageStarts the position where each page
// begins. OnPrint depends on this list, so this must run first, with the same painter and
// drawRect.
void LuMFCShaderEditorTextCtrl::OnBeginPrinting(QPainter &painter, LuMFCPrintInfo &info)
{
    m_pageStarts.clear();
    // Colours the whole text now, since Scintilla otherwise styles it only as it is needed for
    // display.
    SendScintilla(SCI_COLOURISE, 0UL, static_cast<long>(-1));
    long length = SendScintilla(SCI_GETLENGTH);
    long pos = 0;
    // An empty text still prints one (empty) page.
    do {
        m_pageStarts.push_back(pos);
        // With 0 the call only measures; it returns the position of the first character that did
        // not fit on the page.
        long next = SendScintilla(SCI_FORMATRANGE, 0UL, &painter, info.drawRect, pos, length);
        if (next <= pos)
            break; // the area cannot hold a single line
        pos = next;
    } while (pos < length);
    info.minPage = 1;
    info.maxPage = static_cast<int>(m_pageStarts.size());
}

bool LuMFCShaderEditorTextCtrl::OnPrint(QPainter &painter, LuMFCPrintInfo &info)
{
    if (info.currentPage < 1 || info.currentPage > static_cast<int>(m_pageStarts.size()))
        return false;
    long length = SendScintilla(SCI_GETLENGTH);
    long start = m_pageStarts[static_cast<size_t>(info.currentPage - 1)];
    // A page ends where the next one starts, and the last ends at the text length. With starts 0,
    // 900, 1750 and length 2000, page 2 covers 900 to 1750 and page 3 covers 1750 to 2000.
    long end = info.currentPage < static_cast<int>(m_pageStarts.size())
                   ? m_pageStarts[static_cast<size_t>(info.currentPage)]
                   : length;
    SendScintilla(SCI_FORMATRANGE, 1UL, &painter, info.drawRect, start, end);
    return true;
}

void LuMFCShaderEditorTextCtrl::OnEndPrinting(QPainter &, LuMFCPrintInfo &)
{
    m_pageStarts.clear();
}

bool LuMFCShaderEditorTextCtrl::PrintDocument(QPrinter &printer)
{
    LuString<LuWChar> title = GetCodeTitle();
    printer.setDocName(QString::fromUtf16(title.GetBuffer(), title.GetLength()));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    LuMFCPrintInfo info;
    info.drawRect = QRect(0, 0, painter.device()->width(), painter.device()->height());
    OnBeginPrinting(painter, info);
    bool ok = true;
    for (info.currentPage = info.minPage; info.currentPage <= info.maxPage; ++info.currentPage) {
        // painter.begin already opened the first page, so a new one is requested only from the
        // second page on.
        if (info.currentPage > info.minPage && !printer.newPage()) {
            ok = false;
            break;
        }
        if (!OnPrint(painter, info)) {
            ok = false;
            break;
        }
    }
    OnEndPrinting(painter, info);
    if (!ok)
        printer.abort();
    painter.end();
    return ok;
}
