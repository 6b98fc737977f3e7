/*
 * Stands between Qt and the text model: input events become plain numbers passed to m_model, which
 * reaches back through the ILuEditorView methods for repaints, scroll bars and the find dialog.
 * The model's first visible line and column are the real scroll position, and the bars only mirror
 * them. Each paint reads the model afresh and lays text, selection and caret on one grid of whole
 * cells, in layers whose order matters. Menu commands go straight to HandleCommand, while
 * SendCommand takes the message route through event() to the same handler.
 */
#include "LuEditorWindow.h"

#include "ILuApplication.h"
#include "LuEditorFindDialog.h"
#include "LuWindowMessage.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRawFont>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

namespace {

// Red is in the lowest byte, then green, then blue: 0x0000FF is pure red and 0xFF0000 pure blue.
// Higher bits are ignored.
QColor ToQColor(LuColorRef color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// Paints text units each in its own cell: unit i at x + i * cell width. Selection, caret and
// mouse all work in whole cells of the width the font metrics give as an integer, while the
// font's own advance is mostly fractional (hinting leaves it so): a run drawn as one string
// drifts a fraction of a pixel per character and, far along a line, whole columns away from
// its cells. Units the font has no glyph for (and surrogate pairs) fall back to the painter's
// text drawing in their cell, which finds them in another font.
void DrawInCells(QPainter &painter, const QRawFont &font, int x, int baseline, int cellWidth,
                 const LuWChar *units, int count)
{
    // Glyph index 0 is the font's missing glyph, so a zero here marks a unit that still needs the
    // fallback.
    std::vector<quint32> glyphs(static_cast<size_t>(count), 0);
    QList<quint32> placedGlyphs;
    QList<QPointF> positions;
    placedGlyphs.reserve(count);
    positions.reserve(count);
    int found = count;
    const QChar *chars = reinterpret_cast<const QChar *>(units);
    // Index i must stay tied to cell i, which needs one glyph per unit. Three units holding one
    // surrogate pair yield two glyphs, so found differs from count and the indexes no longer line
    // up; zeroing them sends the whole run through the fallback.
    if (!font.isValid() || !font.glyphIndexesForChars(chars, count, glyphs.data(), &found) ||
        found != count)
        glyphs.assign(static_cast<size_t>(count), 0); // surrogates: every unit looked at alone
    for (int i = 0; i < count; ++i) {
        const int left = x + i * cellWidth;
        const LuWChar unit = units[i];
        if (glyphs[static_cast<size_t>(i)] != 0) {
            placedGlyphs.append(glyphs[static_cast<size_t>(i)]);
            positions.append(QPointF(left, baseline));
            continue;
        }
        // A space leaves no mark, so it needs no fallback drawing.
        if (unit == u' ')
            continue;
        // The bound is tested before units[i + 1] is read, so a high surrogate that ends the run
        // is drawn alone.
        const bool pair =
            QChar::isHighSurrogate(unit) && i + 1 < count && QChar::isLowSurrogate(units[i + 1]);
        // This uses the painter's current font and pen, which the caller must have set.
        painter.drawText(QPoint(left, baseline), QString::fromUtf16(units + i, pair ? 2 : 1));
        // The low half is already drawn. A pair at unit 4 takes cells 4 and 5, and the next unit
        // still lands in cell 6.
        i += pair ? 1 : 0;
    }
    if (placedGlyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(placedGlyphs);
    run.setPositions(positions);
    // The positions already hold absolute coordinates, so the run's own origin has to be zero.
    painter.drawGlyphRun(QPointF(0, 0), run);
}

// The scroll request that a scroll-bar action stands for; -1 for none.
int ScrollRequest(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return LU_SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd:
        return LU_SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return LU_SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return LU_SB_PAGEDOWN;
    case QAbstractSlider::SliderMove:
        return LU_SB_THUMBTRACK;
    case QAbstractSlider::SliderToMinimum:
        return LU_SB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return LU_SB_BOTTOM;
    default:
        return -1;
    }
}

} // namespace

// Only the key itself is translated; modifiers travel separately. A result of 0 makes
// keyPressEvent skip KeyDown, though any text of the key still reaches Char.
int LuEditorVirtualKey(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return qtKey; // letters and digits have their ASCII codes in both
    }
    // Both numberings are consecutive, so the offset carries over: F5 lies 4 past F1 and gives
    // LU_VK_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return LU_VK_F1 + (qtKey - Qt::Key_F1);
    }
    switch (qtKey) {
    case Qt::Key_Backspace:
        return LU_VK_BACK;
    // Qt reports Shift+Tab as Key_Backtab. Both give the same code, and the shift flag passed
    // beside it tells them apart.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return LU_VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return LU_VK_RETURN;
    case Qt::Key_PageUp:
        return LU_VK_PRIOR;
    case Qt::Key_PageDown:
        return LU_VK_NEXT;
    case Qt::Key_End:
        return LU_VK_END;
    case Qt::Key_Home:
        return LU_VK_HOME;
    case Qt::Key_Left:
        return LU_VK_LEFT;
    case Qt::Key_Up:
        return LU_VK_UP;
    case Qt::Key_Right:
        return LU_VK_RIGHT;
    case Qt::Key_Down:
        return LU_VK_DOWN;
    case Qt::Key_Insert:
        return LU_VK_INSERT;
    case Qt::Key_Delete:
        return LU_VK_DELETE;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    default:
        return 0;
    }
}

// Built on the first call and then kept, so the cell size measured in the constructor and the text
// drawn in paintEvent come from the same font.
const QFont &LuEditorWindow::EditorFont()
{
    static const QFont font = [] {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setStyleHint(QFont::TypeWriter);
        fixed.setFixedPitch(true);
        return fixed;
    }();
    return font;
}

LuEditorWindow::LuEditorWindow(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("LuEditor"));
    setWindowTitle(QStringLiteral("LuEditor"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setCursor(Qt::IBeamCursor);
    // paintEvent fills the whole viewport itself, so a fill by Qt beforehand would be wasted.
    viewport()->setAutoFillBackground(false);

    // The metrics are measured once, by the first editor, and shared by all.
    const QFontMetrics metrics(EditorFont());
    // The height is the row pitch and the advance of one capital M the column pitch; in a
    // fixed-pitch font one character can stand for the rest.
    LuEditorModel::SetFontMetrics(metrics.height(), metrics.horizontalAdvance(QLatin1Char('M')));

    // Each window owns its menu, so destroying one editor leaves the others theirs.
    m_menu = new QMenu(this);
    const struct
    {
        const char *text;
        int command;
    } items[] = {
        {"&Copy", LU_EDITOR_CMD_COPY},
        {"&Clear", LU_EDITOR_CMD_CLEAR},
        {"&Select A&ll", LU_EDITOR_CMD_SELECT_ALL},
    };
    for (const auto &item : items) {
        // The lambda runs long after the loop has ended, so it captures a copy of the number
        // rather than the array item.
        const int command = item.command;
        QAction *action = m_menu->addAction(QString::fromUtf8(item.text));
        connect(action, &QAction::triggered, this, [this, command] { HandleCommand(command, 0); });
    }

    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(true, action); });
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(false, action); });

    // The view is attached once the menu and connections exist, because from here on the model can
    // call back into this window. Resize then gives it its first size.
    m_model.SetView(this);
    m_model.Resize(viewport()->width(), viewport()->height());
}

LuEditorWindow::~LuEditorWindow()
{
    // m_model is a member and outlives this body, so it is detached first and cannot call into a
    // window that is being torn down.
    m_model.SetView(nullptr);
    // The host keeps a window entry for the editor's parent; without a host there is none.
    ILuApplication *app = getLuApp();
    if (app && parentWidget()) {
        app->UnregisterWindow(parentWidget());
    }
}

// Both the context menu and LU_WM_COMMAND come through here. event() uses the returned value to
// decide whether the message counts as answered.
bool LuEditorWindow::HandleCommand(int command, intptr_t lParam)
{
    return m_model.Command(command, lParam);
}

// --- ILuEditorView ----------------------------------------------------------------------------

void LuEditorWindow::Repaint(bool)
{
    // update() only queues a paint event and merges repeated requests. The erase flag can be
    // ignored because every paint starts by filling the background.
    viewport()->update();
}

void LuEditorWindow::UpdateScrollBars()
{
    QScrollBar *vertical = verticalScrollBar();
    // Setting the bars does not loop back: the model listens only to user actions.
    vertical->setRange(0, m_model.GetVerticalMaximum());
    // A step of at least 1 keeps page clicks moving when the model reports a page of 0.
    vertical->setPageStep(std::max(1, m_model.GetVerticalPage()));
    vertical->setValue(m_model.GetFirstVisibleLine());
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setRange(0, m_model.GetHorizontalMaximum());
    horizontal->setPageStep(std::max(1, m_model.GetHorizontalPage()));
    horizontal->setValue(m_model.GetFirstVisibleColumn());
}

// Sending a message instead of calling HandleCommand lets registrations in LuMessageInterceptor
// see, redirect or block the command first.
void LuEditorWindow::SendCommand(int command)
{
    LuEditorDispatchCommand(this, command, 0);
}

bool LuEditorWindow::HasFocus()
{
    return hasFocus();
}

// The caret is not an object of its own but the last layer of paintEvent, so a change of its shape
// or place needs only a repaint.
void LuEditorWindow::RecreateCaret()
{
    viewport()->update();
}

// The find state is shared by all editors, so while a dialog is recorded there, a request from any
// editor opens no second one.
void LuEditorWindow::OpenFindDialog(bool replace)
{
    LuEditorFindState &find = LuEditorGetFindState();
    if (find.dialog) {
        return;
    }
    auto *dialog = new LuEditorFindDialog(this, replace);
    find.dialog = dialog;
    dialog->show();
}

// raise() lifts the dialog above other windows and activateWindow() asks for keyboard input. With
// no dialog recorded nothing happens.
void LuEditorWindow::ActivateFindDialog()
{
    auto *dialog = static_cast<QDialog *>(LuEditorGetFindState().dialog);
    if (dialog) {
        dialog->raise();
        dialog->activateWindow();
    }
}

// --- events ------------------------------------------------------------------------------------

void LuEditorWindow::OnScrollAction(bool vertical, int action)
{
    const int request = ScrollRequest(action);
    if (request < 0) {
        return;
    }
    QScrollBar *bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    if (vertical) {
        m_model.VerticalScroll(request, bar->sliderPosition());
        bar->setSliderPosition(m_model.GetFirstVisibleLine());
    } else {
        m_model.HorizontalScroll(request, bar->sliderPosition());
        bar->setSliderPosition(m_model.GetFirstVisibleColumn());
    }
}

void LuEditorWindow::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The viewport's size is used, not the window's, since the frame and scroll bars take their
    // share of the latter.
    m_model.Resize(viewport()->width(), viewport()->height());
}

// One press can reach the model twice, as KeyDown for the key and then as Char for each UTF-16
// unit of its text. A plain A gives KeyDown(0x41) and Char('a'), while Left has no text and gives
// KeyDown alone. An action handled in one call must therefore not be repeated in the other.
void LuEditorWindow::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    const int key = LuEditorVirtualKey(event->key());
    if (key != 0) {
        m_model.KeyDown(key, ctrl, shift);
    }
    const QString text = event->text();
    for (QChar c : text) {
        m_model.Char(c.unicode(), ctrl);
    }
    // Accepted even when the model did nothing with it, so the press does not go on to the parent
    // widget.
    event->accept();
}

void LuEditorWindow::mousePressEvent(QMouseEvent *event)
{
    // Any button takes the focus, but only the left one starts a selection or moves the caret
    // through the model.
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        const QPoint point = event->position().toPoint();
        m_model.MouseDown(point.x(), point.y());
    }
}

// The button is not passed on, so only the earlier MouseDown and MouseUp calls can tell the model
// whether a left drag is under way.
void LuEditorWindow::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    m_model.MouseMove(point.x(), point.y());
}

void LuEditorWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_model.MouseUp();
    } else if (event->button() == Qt::RightButton) {
        setFocus(Qt::MouseFocusReason);
        // popup() returns at once; the chosen command arrives later through the triggered
        // connection made in the constructor.
        m_menu->popup(event->globalPosition().toPoint());
    }
}

// Qt sends this in place of the second press, so the model sees MouseDown, MouseUp, DoubleClick,
// MouseUp.
void LuEditorWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint point = event->position().toPoint();
        m_model.DoubleClick(point.x(), point.y());
    }
}

void LuEditorWindow::wheelEvent(QWheelEvent *event)
{
    // The delta is in eighths of a degree, 120 for a usual notch and positive when turned away
    // from the user. The base handler is not called, since it would move the bars without the
    // model.
    m_model.MouseWheel(event->angleDelta().y());
    event->accept();
}

// The caret is drawn only with the focus, so gaining or losing it needs a repaint.
void LuEditorWindow::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void LuEditorWindow::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// False tells Qt that the focus did not move, so Tab goes on to keyPressEvent like other keys.
bool LuEditorWindow::focusNextPrevChild(bool)
{
    return false;
}

// --- painting ----------------------------------------------------------------------------------

void LuEditorWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const int width = viewport()->width();
    const int height = viewport()->height();
    const LuEditorModel &model = m_model;
    const QColor background = ToQColor(model.GetBackgroundColor());
    const QColor textColor = ToQColor(model.GetTextColor());
    painter.fillRect(0, 0, width, height, background);

    painter.setFont(EditorFont());
    const QFontMetrics metrics(EditorFont());
    const int lineHeight = LuEditorModel::GetLineHeight();
    const int charWidth = LuEditorModel::GetCharWidth();
    const int ascent = metrics.ascent();
    const int margin = model.GetMarginWidth();
    const int firstLine = model.GetFirstVisibleLine();
    const int firstColumn = model.GetFirstVisibleColumn();
    // The x of column 0, which lies further left the more the text is scrolled. With a margin of
    // 20, cells of 8 and first column 5 it is 20 - 40 = -20, which puts column 5 at 20, right at
    // the margin's edge.
    const int x0 = margin - firstColumn * charWidth;
    // One line past the last fully visible one, which may show in part.
    const int endLine = std::min(model.GetLineCount(), firstLine + model.GetVisibleLines() + 1);
    auto lineTop = [&](int line) { return (line - firstLine) * lineHeight; };
    const QRawFont rawFont = QRawFont::fromFont(EditorFont());
    auto drawUnits = [&](int line, int start, int count, const QColor &color) {
        // Callers pass differences that may be zero, such as the gap between two adjoining runs,
        // and rely on this test.
        if (count <= 0) {
            return;
        }
        painter.setPen(color);
        DrawInCells(painter, rawFont, x0 + start * charWidth, lineTop(line) + ascent, charWidth,
                    model.GetLine(line)->text + start, count);
    };

    // Highlight bands.
    const int bandRight = margin + (model.GetVisibleColumns() + 1) * charWidth;
    for (int line = firstLine; line < endLine; ++line) {
        const LuEditorLine *record = model.GetLine(line);
        if (record->highlighted) {
            // The band starts at column 0 and so may run under the margin, which is painted later.
            // On the right it reaches one column further than the visible ones, to cover a column
            // shown in part.
            painter.fillRect(QRect(x0, lineTop(line), bandRight - x0, lineHeight),
                             ToQColor(record->highlightColor));
        }
    }
    // Text with the keyword runs in their colours. Each character is drawn once: drawing
    // anti-aliased text twice in one place would thicken it. A highlighted line's text is drawn
    // only after the selection, in the band's complement.
    for (int line = firstLine; line < endLine; ++line) {
        const LuEditorLine *record = model.GetLine(line);
        if (record->highlighted) {
            continue;
        }
        const int length = model.GetLineLength(line);
        int column = 0;
        if (model.GetSyntaxColor()) {
            // A run with equal start and end closes the list. column only moves forward, so
            // overlaps go to the earlier run: with length 20 and runs 4-8 and 6-10, units 0-4 are
            // plain, 4-8 take the first colour, 8-10 the second and 10-20 are plain.
            for (const LuEditorRun *run = record->runs; run->start != run->end; ++run) {
                const int start = std::max(column, static_cast<int>(run->start));
                const int end = std::min(length, static_cast<int>(run->end));
                if (end <= start) {
                    continue;
                }
                drawUnits(line, column, start - column, textColor);
                drawUnits(line, start, end - start, ToQColor(run->color));
                column = end;
            }
        }
        // With syntax colouring off, column is still 0 and this draws the whole line.
        drawUnits(line, column, length - column, textColor);
    }
    // The selection in inverse video.
    if (model.HasSelection()) {
        int selFirstLine, selFirstColumn, selLastLine, selLastColumn;
        model.GetOrderedSelection(selFirstLine, selFirstColumn, selLastLine, selLastColumn);
        // Only lines on screen are visited; endLine is exclusive, hence the - 1.
        for (int line = std::max(selFirstLine, firstLine);
             line <= std::min(selLastLine, endLine - 1); ++line) {
            const int length = model.GetLineLength(line);
            int start = line == selFirstLine ? selFirstColumn : 0;
            // A line the selection runs past gets one extra cell for its line break. An empty line
            // in the middle thus has start 0 and end 1 and still shows as selected.
            int end = line == selLastLine ? selLastColumn : length + 1;
            start = std::min(start, length + 1);
            end = std::min(end, length + 1);
            if (end <= start) {
                continue;
            }
            painter.fillRect(
                QRect(x0 + start * charWidth, lineTop(line), (end - start) * charWidth, lineHeight),
                textColor);
            // The line-break cell holds no character, so the text stops at length. A selection
            // starting at the line's end gives a count of 0 and only the cell is filled.
            drawUnits(line, start, std::min(end, length) - start, background);
        }
    }
    // Highlighted lines' text in the band's complement.
    for (int line = firstLine; line < endLine; ++line) {
        const LuEditorLine *record = model.GetLine(line);
        if (record->highlighted) {
            // The mask keeps the complement within the three colour bytes: a yellow band,
            // 0x00FFFF, gets blue text, 0xFF0000.
            drawUnits(line, 0, model.GetLineLength(line),
                      ToQColor(~record->highlightColor & 0xFFFFFF));
        }
    }
    // The margin covers whatever was drawn under it.
    if (margin != 0) {
        painter.fillRect(QRect(0, 0, margin, height), ToQColor(model.GetMarginColor()));
        painter.setPen(ToQColor(model.GetMarginOutlineColor()));
        // A one-pixel outline extends one pixel beyond the rectangle's size, so the - 1 keeps it
        // inside the margin and viewport.
        painter.drawRect(QRect(0, 0, margin - 1, height - 1));
    }
    // The caret: two pixels wide, a character wide in overwrite mode; inverts what is under it.
    if (hasFocus()) {
        const int caretX = margin + (model.GetCaretColumn() - firstColumn) * charWidth;
        const int caretWidth = model.IsOverwriteMode() ? charWidth : 2;
        // A caret scrolled off to the left would otherwise be drawn over the margin.
        if (caretX >= margin) {
            // Difference with white turns each channel into 255 minus its value, so the caret
            // shows on dark and light alike. The mode would affect any later drawing, so the caret
            // comes last.
            painter.setCompositionMode(QPainter::CompositionMode_Difference);
            painter.fillRect(QRect(caretX, lineTop(model.GetCaretLine()), caretWidth, lineHeight),
                             Qt::white);
        }
    }
}

// --- the C interface's command path --------------------------------------------------------------

void LuEditorDispatchCommand(QWidget *hwnd, int command, intptr_t lParam)
{
    // The cast gives null for a null pointer or another kind of widget, and then nothing is sent.
    if (qobject_cast<LuEditorWindow *>(hwnd))
        LuSendMessage(hwnd, LU_WM_COMMAND, static_cast<intptr_t>(command), lParam);
}

bool LuEditorWindow::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        if (m_model.GetSignature() != LU_EDITOR_SIGNATURE)
            return true;
        // A command the window runs is answered, so that the sender does not pass it on (the
        // main frame would otherwise give it to the next window and the application).
        switch (message->Message()) {
        case LU_WM_COMMAND:
            // A result is set only for a command that ran; an unknown number leaves it unset so
            // the sender can try elsewhere.
            if (HandleCommand(static_cast<int>(message->WParam()), message->LParam()))
                message->SetResult(1);
            break;
        case LU_WM_COPY:
            m_model.Command(LU_EDITOR_CMD_COPY, 0);
            break;
        case LU_WM_CUT:
            m_model.Command(LU_EDITOR_CMD_CUT, 0);
            break;
        case LU_WM_PASTE:
            m_model.Command(LU_EDITOR_CMD_PASTE, 0);
            break;
        default:
            break;
        }
        // True means only that the message was consumed as an event; whether a command ran is told
        // by the result.
        return true;
    }
    return QAbstractScrollArea::event(event);
}
