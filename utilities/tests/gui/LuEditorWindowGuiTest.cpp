// The editor window under Xvfb: typing, mouse and keyboard selection, copy, the context menu,
// the find dialog and painting, driven through real Qt events.
#include "LuEditor.h"
#include "LuEditorFindDialog.h"
#include "LuEditorWindow.h"
#include "LuScriptedUiServices.h"
#include "LuTestHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The window tests' shared application object (made before the first test).
QApplication &App()
{
    return *static_cast<QApplication *>(QApplication::instance());
}

void SaveScreenshot(QWidget *widget, const char *name)
{
    QDir().mkpath(QStringLiteral(LU_SCREENSHOT_DIR));
    const QString path = QStringLiteral(LU_SCREENSHOT_DIR "/") + QString::fromUtf8(name);
    EXPECT_TRUE(widget->grab().save(path)) << path.toStdString();
}

std::u16string Line(QWidget *editor, int line)
{
    const LuWChar *text = LuEditorGetLine(editor, line);
    return text ? std::u16string(text) : std::u16string(u"<none>");
}

struct DoubleClick
{
    std::u16string text;
    int line;
};
std::vector<DoubleClick> g_doubleClicks;
void OnDoubleClick(const LuWChar *text, int line)
{
    g_doubleClicks.push_back({text, line});
}

class LuEditorWindowGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        LuSetUiServices(&ui);
        parent = std::make_unique<QWidget>();
        parent->resize(640, 300);
        editor =
            LuEditorCreateWindow(parent.get(), LU_WS_CHILD | LU_WS_VISIBLE | LU_WS_CLIPCHILDREN);
        ASSERT_NE(editor, nullptr);
        window = qobject_cast<LuEditorWindow *>(editor);
        ASSERT_NE(window, nullptr);
        editor->setGeometry(0, 0, 640, 300);
        parent->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.get()));
        parent->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(parent.get()));
        editor->setFocus();
        QApplication::processEvents();
        charWidth = LuEditorModel::GetCharWidth();
        lineHeight = LuEditorModel::GetLineHeight();
    }
    void TearDown() override
    {
        parent.reset();
        QApplication::processEvents();
        LuSetUiServices(nullptr);
    }

    QWidget *Viewport() const { return window->viewport(); }
    // The middle of the character cell at (line, column) in viewport coordinates.
    QPoint Cell(int line, int column) const
    {
        const LuEditorModel &model = window->Model();
        return QPoint(model.GetMarginWidth() +
                          (column - model.GetFirstVisibleColumn()) * charWidth + charWidth / 2,
                      (line - model.GetFirstVisibleLine()) * lineHeight + lineHeight / 2);
    }
    QImage Grab() const { return Viewport()->grab().toImage(); }
    std::string Clipboard()
    {
        std::string bytes;
        ui.GetClipboardData(LU_EDITOR_CLIPBOARD_FORMAT, bytes);
        return bytes;
    }

    LuScriptedUiServices ui;
    std::unique_ptr<QWidget> parent;
    QWidget *editor = nullptr;
    LuEditorWindow *window = nullptr;
    int charWidth = 0;
    int lineHeight = 0;
};

} // namespace

TEST_F(LuEditorWindowGuiTest, TypesSelectsCopiesAndFinds)
{
    ASSERT_GT(charWidth, 0);
    ASSERT_GT(lineHeight, 0);
    LuEditorAddKeyword(editor, u"float4", 0xC00000); // blue
    LuEditorAddKeyword(editor, u"return", 0x0000C0); // red
    LuEditorAddBinding(editor, 'c', EDITOR_COPY);
    LuEditorAddBinding(editor, 'f', EDITOR_FIND);
    LuEditorAddBinding(editor, 'n', EDITOR_FIND_NEXT);

    // Typing: characters, Enter and Tab (which indents rather than leaving the window).
    QTest::keyClicks(editor, QStringLiteral("float4 main() : COLOR"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("{"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Tab);
    QTest::keyClicks(editor, QStringLiteral("return float4(1, 0, 0, 1);"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("}"));
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(Line(editor, 0), u"float4 main() : COLOR");
    EXPECT_EQ(Line(editor, 2), u"   return float4(1, 0, 0, 1);");
    EXPECT_EQ(Line(editor, 3), u"}");
    EXPECT_EQ(LuEditorIsModified(editor), 1);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, QStringLiteral("};"));
    EXPECT_EQ(Line(editor, 3), u"};");

    // Mouse selection of "main" on line 0, then copy with the bound Ctrl+C.
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, Cell(0, 7));
    QTest::mouseMove(Viewport(), Cell(0, 11));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, Cell(0, 11));
    const LuEditorModel &model = window->Model();
    EXPECT_EQ(model.GetAnchorColumn(), 7);
    EXPECT_EQ(model.GetActiveColumn(), 11);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "main");

    // Keyboard selection across two lines.
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "float4 main() : COLOR\r\n{");

    // Painted: the margin's grey, the selection's inverse video on line 0 and the keyword's
    // colour somewhere in the cells of "return" on line 2.
    QApplication::processEvents();
    QImage image = Grab();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0xC8, 0xC8, 0xC8));
    const QPoint selected = Cell(0, 3);
    EXPECT_EQ(image.pixelColor(selected.x(), 1), QColor(Qt::black));
    bool sawRed = false;
    for (int x = Cell(2, 3).x() - charWidth / 2; x < Cell(2, 9).x(); ++x) {
        for (int y = 2 * lineHeight; y < 3 * lineHeight; ++y) {
            const QColor c = image.pixelColor(x, y);
            sawRed = sawRed || (c.red() > 120 && c.green() < 60 && c.blue() < 60);
        }
    }
    EXPECT_TRUE(sawRed);

    // The find dialog: prefilled from the word at the caret, searching with its fields.
    QTest::keyClick(editor, Qt::Key_Left); // clears the selection
    LuEditorSetCursorPos(editor, 2, 5);
    QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
    auto *dialog = static_cast<LuEditorFindDialog *>(LuEditorGetFindState().dialog);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->FindEdit()->text(), QStringLiteral("return"));
    dialog->FindEdit()->setText(QStringLiteral("FLOAT4"));
    QTest::mouseClick(dialog->FindNextButton(), Qt::LeftButton);
    EXPECT_EQ(model.GetCaretLine(), 2);
    EXPECT_EQ(model.GetAnchorColumn(), 10);
    EXPECT_EQ(model.GetActiveColumn(), 16);
    // Match case: "FLOAT4" is nowhere, reported once.
    dialog->MatchCase()->setChecked(true);
    QTest::mouseClick(dialog->FindNextButton(), Qt::LeftButton);
    ASSERT_EQ(ui.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(ui.GetMessageBoxes()[0].text, u"Cannot find sting 'FLOAT4'.");
    EXPECT_EQ(model.GetAnchorColumn(), 10);
    // Find next from the keyboard wraps to line 0 with the dialog's text and options.
    dialog->FindEdit()->setText(QStringLiteral("float4"));
    QTest::mouseClick(dialog->FindNextButton(), Qt::LeftButton);
    EXPECT_EQ(model.GetCaretLine(), 0);
    QTest::keyClick(editor, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(model.GetCaretLine(), 2);
    EXPECT_EQ(model.GetAnchorColumn(), 10);

    QApplication::processEvents();
    SaveScreenshot(parent.get(), "LuEditorWindow.png");
    SaveScreenshot(dialog, "LuEditorFindDialog.png");

    // Closing the dialog lets the next one open.
    dialog->close();
    QApplication::processEvents();
    EXPECT_EQ(LuEditorGetFindState().dialog, nullptr);
    editor->activateWindow();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
    auto *again = static_cast<QWidget *>(LuEditorGetFindState().dialog);
    ASSERT_NE(again, nullptr);
    again->close();
    QApplication::processEvents();
    EXPECT_EQ(LuEditorGetFindState().dialog, nullptr);
}

TEST_F(LuEditorWindowGuiTest, ReadOnlyOutputWindowWithDoubleClickAndHighlights)
{
    LuEditorSetEditable(editor, 0);
    LuEditorClearKeywords(editor);
    LuEditorAddText(editor, u"KORVAN LUMORA\n");
    for (int i = 0; i < 40; ++i) {
        LuEditorAddText(editor, u"\n\tCOMPILE ERROR: API(HLSL) /../Effect/Pass/Shader (12): "
                                u"error X3000: syntax error");
    }
    LuEditorAddText(editor, u"\n");
    EXPECT_EQ(Line(editor, 1), u"");
    EXPECT_EQ(Line(editor, 2).substr(0, 18), u"   COMPILE ERROR: ");
    EXPECT_EQ(LuEditorFindLine(editor, -1, u"   COMPILE ERROR:"), 2);

    // Typing changes nothing in a read-only editor; the view follows the appended text.
    QTest::keyClicks(editor, QStringLiteral("xyz"));
    EXPECT_EQ(Line(editor, 42), u"");
    EXPECT_EQ(window->verticalScrollBar()->maximum(), 42);
    EXPECT_EQ(window->verticalScrollBar()->value(), window->Model().GetFirstVisibleLine());
    EXPECT_GT(window->Model().GetFirstVisibleLine(), 0);

    // A double-click goes to the callback.
    g_doubleClicks.clear();
    LuEditorRegisterDoubleClickCB(editor, &OnDoubleClick);
    const int first = window->Model().GetFirstVisibleLine();
    QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, Cell(first + 1, 4));
    ASSERT_EQ(g_doubleClicks.size(), 1u);
    EXPECT_EQ(g_doubleClicks[0].line, first + 1);
    EXPECT_EQ(g_doubleClicks[0].text, Line(editor, first + 1));

    // The wheel scrolls three lines per notch.
    const int before = window->Model().GetFirstVisibleLine();
    QWheelEvent wheel(QPointF(50, 50), Viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Viewport(), &wheel);
    EXPECT_EQ(window->Model().GetFirstVisibleLine(), before - 3);

    // A highlight band, painted in its colour with the text in the complement.
    const int band = window->Model().GetFirstVisibleLine() + 2;
    LuEditorHighlightLine(editor, band, 0x00FFFF); // yellow
    QApplication::processEvents();
    const QImage image = Grab();
    const QPoint inBand = Cell(band, 60);
    EXPECT_EQ(image.pixelColor(inBand), QColor(255, 255, 0));
    SaveScreenshot(parent.get(), "LuEditorOutputWindow.png");
}

// Every character is painted inside the cell that selection, caret and mouse give it, however
// far along the line: a line of "M" at even columns with blanks between keeps every blank
// cell clear of ink, the selected "M" far to the right shows inside its inverse band, and the
// band leaves no ink of the unselected painting beside it.
TEST_F(LuEditorWindowGuiTest, GlyphsStayInTheirCellsAndUnderTheSelection)
{
    LuEditorSetEditable(editor, 0);
    LuEditorClearKeywords(editor);
    const int columns = (Viewport()->width() - window->Model().GetMarginWidth()) / charWidth - 1;
    ASSERT_GT(columns, 60) << "the line must be long enough for a drift to show";
    std::u16string line;
    for (int column = 0; column < columns; ++column)
        line += column % 2 == 0 ? u'M' : u' ';
    LuEditorSetContent(editor, line.c_str());
    // The "M" two cells before the last one, selected with Shift+Right.
    const int selected = (columns - 3) & ~1;
    LuEditorSetCursorPos(editor, 0, selected);
    QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(window->Model().GetAnchorColumn(), selected);
    ASSERT_EQ(window->Model().GetActiveColumn(), selected + 1);
    editor->clearFocus(); // no caret over the cells
    QApplication::processEvents();
    const QImage image = Grab();
    SaveScreenshot(parent.get(), "LuEditorWindow_cells.png");

    const QColor white(Qt::white);
    auto cellLeft = [&](int column) { return Cell(0, column).x() - charWidth / 2; };
    // Whether a cell, between its edges (one pixel in from each side for anti-aliasing),
    // holds a pixel other than the colour.
    auto cellHolds = [&](int column, const QColor &colour) {
        for (int x = cellLeft(column) + 1; x < cellLeft(column) + charWidth - 1; ++x)
            for (int y = 0; y < lineHeight; ++y)
                if (image.pixelColor(x, y) != colour)
                    return true;
        return false;
    };
    std::string inked;
    for (int column = 1; column < columns; column += 2)
        if (column != selected + 1 && cellHolds(column, white))
            inked += " " + std::to_string(column);
    EXPECT_EQ("", inked) << "blank cells with ink (the glyphs drift out of their cells)";
    // The selected cell is black with the "M" in white inside it; its blank neighbours stay
    // clear of black ink.
    const int bandLeft = cellLeft(selected);
    EXPECT_EQ(image.pixelColor(bandLeft + 1, 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(bandLeft + charWidth - 1, 1), QColor(Qt::black));
    EXPECT_TRUE(cellHolds(selected, QColor(Qt::black))) << "no glyph inside the band";
    EXPECT_FALSE(cellHolds(selected + 1, white)) << "ink right of the band";
    EXPECT_FALSE(cellHolds(selected - 1, white)) << "ink left of the band";
}

TEST_F(LuEditorWindowGuiTest, EachWindowKeepsItsOwnContextMenu)
{
    LuEditorSetContent(editor, u"alpha\nbeta");
    QWidget *second = LuEditorCreateWindow(parent.get(), LU_WS_CHILD | LU_WS_VISIBLE);
    auto *secondWindow = qobject_cast<LuEditorWindow *>(second);
    ASSERT_NE(secondWindow, nullptr);
    QMenu *menu = window->ContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu, secondWindow->ContextMenu());
    QStringList texts;
    for (QAction *action : menu->actions()) {
        texts << action->text();
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("&Copy"), QStringLiteral("&Clear"),
                                  QStringLiteral("&Select A&ll")}));
    delete second;
    QApplication::processEvents();

    // The first window's menu outlives the second window and still works.
    QTest::mouseClick(Viewport(), Qt::RightButton, Qt::NoModifier, Cell(1, 1));
    QTRY_VERIFY(menu->isVisible());
    menu->actions().at(2)->trigger(); // select all
    menu->hide();
    EXPECT_EQ(window->Model().GetActiveLine(), 1);
    EXPECT_EQ(window->Model().GetActiveColumn(), 4);
    menu->actions().at(0)->trigger(); // copy
    EXPECT_EQ(Clipboard(), "alpha\r\nbeta");
    menu->actions().at(1)->trigger(); // clear
    EXPECT_EQ(LuEditorGetContentSize(editor), 2);
}

TEST_F(LuEditorWindowGuiTest, DestroyingUnregistersTheParentOnlyWhenAHostExists)
{
    struct RecordingHost : LuTestHost
    {
        void UnregisterWindow(QWidget *window) override { unregistered.push_back(window); }
        std::vector<QWidget *> unregistered;
    };
    // No host: destruction must not reach for one.
    ASSERT_EQ(getLuApp(), nullptr);
    delete LuEditorCreateWindow(parent.get(), LU_WS_CHILD);

    RecordingHost host;
    QWidget *hosted = LuEditorCreateWindow(parent.get(), LU_WS_CHILD);
    delete hosted;
    ASSERT_EQ(host.unregistered.size(), 1u);
    EXPECT_EQ(host.unregistered[0], parent.get());

    // Functions on a window that is not an editor do nothing.
    QWidget plain;
    LuEditorAddText(&plain, u"x");
    EXPECT_EQ(LuEditorGetLine(&plain, 0), nullptr);
    EXPECT_EQ(LuEditorGetContentSize(&plain), 0);
    EXPECT_EQ(LuEditorFindLine(&plain, -1, u""), -1);
    EXPECT_EQ(LuEditorGetFilename(nullptr), nullptr);
}

TEST_F(LuEditorWindowGuiTest, ReplaceDialogReplacesAndEscapeClosesIt)
{
    LuEditorSetContent(editor, u"int a = b;\nint c = b + b;");
    LuEditorAddBinding(editor, 'h', EDITOR_REPLACE);
    LuEditorSetCursorPos(editor, 0, 8);
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    auto *dialog = static_cast<LuEditorFindDialog *>(LuEditorGetFindState().dialog);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->ReplaceEdit(), nullptr);
    EXPECT_EQ(dialog->FindEdit()->text(), QStringLiteral("b"));
    dialog->ReplaceEdit()->setText(QStringLiteral("value"));
    dialog->WholeWord()->setChecked(true);
    // The word at the caret is selected: each press replaces the selection and selects the
    // next whole-word occurrence.
    QTest::mouseClick(dialog->ReplaceButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->ReplaceButton(), Qt::LeftButton);
    EXPECT_EQ(Line(editor, 0), u"int a = value;");
    EXPECT_EQ(Line(editor, 1), u"int c = value + b;");
    EXPECT_EQ(window->Model().GetAnchorLine(), 1);
    EXPECT_EQ(window->Model().GetAnchorColumn(), 16);
    EXPECT_TRUE(ui.GetMessageBoxes().empty());

    // Escape closes the dialog and frees the process-wide slot.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_COMPARE(LuEditorGetFindState().dialog, static_cast<void *>(nullptr));
}
