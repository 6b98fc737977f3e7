// The shader code control on screen: colouring from the shipped rule and keyword files,
// completion lists, hover tips, the highlighted line, the text hooks with non-ASCII text, and
// printing to a PDF file. Writes build/screenshots/LuMFCShaderEditorTextCtrl.png.
#include "LuMFCShaderASMParser.h"
#include "LuMFCShaderColorBlock.h"
#include "LuMFCShaderEditorTextCtrl.h"
#include "LuMFCShaderGLSLParser.h"
#include "LuMFCShaderHLSLParser.h"
#include "LuMFCShaderKeywordLoader.h"
#include "LuMFCTestFiles.h"
#include "LuTestHost.h"
#include "LuUnicode.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <Qsci/qscilexer.h>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Creates the application object that widgets need, once for the whole run. If one exists already
// it is used as it is, and m_app stays null so that TearDown does not delete an object it does not
// own.
class QtEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // QApplication keeps references to argc and argv for its whole life, so they are static
        // and not locals of SetUp.
        static int argc = 1;
        static char name[] = "LuMFCUtilitiesGuiTests";
        static char *argv[] = {name, nullptr};
        if (!QApplication::instance())
            m_app = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication *m_app = nullptr;
};

// The call runs while globals are initialised, before the tests start. GoogleTest takes ownership
// of the environment, calls its SetUp before the first test and deletes it at the end, so nothing
// here may delete it.
const ::testing::Environment *const g_qt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// A control that records its hooks and answers completion and tip requests.
class TestCtrl : public LuMFCShaderEditorTextCtrl
{
public:
    // One text change as the hook reported it. The offset and the text are in UTF-16 units, and
    // inserted is false for a deletion.
    struct Change
    {
        int offset;
        std::u16string text;
        bool inserted;
    };

    std::vector<Change> changes;
    int caretMoves = 0;
    // Stays -1 until the control asks for a completion list.
    int completionOffset = -1;
    // A point in viewport coordinates that the tip hook tries when the real cursor is not over a
    // word.
    QPoint mousePoint;
    std::u16string title = u"Effect/Pass/Shader";

    void OnAfterTextChanged(int offset, const std::u16string &text, bool inserted) override
    {
        changes.push_back({offset, text, inserted});
    }
    void OnSetCaret() override { ++caretMoves; }
    LuString<LuWChar> GetCodeTitle() override { return LuString<LuWChar>(title.c_str()); }
    bool OnFillIntelliSenseList(int offset, std::vector<LuMFCIntelliSenseData> &list) override
    {
        // Keeps the offset the control passed in, so that a test can check where the request was
        // made.
        completionOffset = offset;
        for (const char16_t *member : {u"x", u"y", u"z", u"w"})
            list.push_back({member, 0, 0});
        return true;
    }
    bool OnGetTipText(std::u16string &text) override
    {
        std::u16string word;
        // The cursor's screen position is mapped into the viewport first; mousePoint is tried when
        // no word is found there. With no word at either place there is no tip.
        if (!GetWordFromPoint(viewport()->mapFromGlobal(QCursor::pos()), word) &&
            !GetWordFromPoint(mousePoint, word))
            return false;
        if (word != u"tex2D")
            return false;
        text = u"tex2D(s, t) Samples a 2D texture.";
        return true;
    }
};

unsigned int Rgb(const QColor &color)
{
    // QColor::rgb() has the alpha in its top byte, so opaque green is 0xFF008000. The mask leaves
    // 0x008000, the form the expected colours use.
    return static_cast<unsigned int>(color.rgb()) & 0xFFFFFF;
}

// Sets up a control for a language from the shipped files.
template <class Parser>
void SetUpLanguage(LuMFCShaderEditorTextCtrl &ctrl, Parser &parser, const char *keywords,
                   const char *rules)
{
    LuMFCShaderKeywordLoader loader;
    ASSERT_TRUE(loader.Load(LuMFCTestDataFile(keywords).c_str(), &parser));
    // The block list is filled from the rule file, so this load has to come before the loop that
    // sets the comment colours; without it the list is empty and the loop does nothing.
    ASSERT_TRUE(ctrl.LoadParsingRule(LuMFCTestDataFile(rules).c_str()));
    ctrl.LoadKeywords(&parser);
    // As the editors do: comment blocks take the language's comment colour.
    for (LuMFCShaderColorBlock *block : ctrl.GetBlcokList())
        if (block->GetOpenText() == u"//" || block->GetOpenText() == u"/*")
            block->SetColor(parser.GetCommentColor());
    // PrintsToAPdfFile relies on this 3: it expects a tab to come out as three spaces.
    ctrl.SetTabSize(3);
    ctrl.UseSpaceForTabs(true);
    ctrl.SetIndentSize(3);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    ctrl.SetActiveFont(&font);
}

// A piece of code to look for and the look it should have. Occurrence 0 is the first match, style
// is the style number in the control, and color is 0xRRGGBB.
struct Token
{
    const char *text; // UTF-8, found in the code
    int occurrence;
    int style;
    unsigned int color;
};

void CheckTokens(LuMFCShaderEditorTextCtrl &ctrl, const std::string &code,
                 const std::vector<Token> &tokens)
{
    // Positions are UTF-8 bytes, both in the std::string and in GetStyleAt, so no conversion is
    // needed even behind an accented letter.
    for (const Token &token : tokens) {
        SCOPED_TRACE(token.text);
        size_t at = code.find(token.text);
        // The test for npos also ends the loop early: npos + 1 wraps to 0, and the search would
        // begin again at the start of the code and report a wrong match.
        for (int k = 0; k < token.occurrence && at != std::string::npos; ++k)
            at = code.find(token.text, at + 1);
        ASSERT_NE(at, std::string::npos);
        // Each byte is checked, both bytes of an é included, so a style that stops in the middle
        // of a token is noticed.
        for (size_t i = at; i < at + std::strlen(token.text); ++i)
            EXPECT_EQ(ctrl.GetStyleAt(static_cast<int>(i)), token.style) << "byte " << i;
        // A control without rules has no lexer, so this stops before the null pointer is used.
        ASSERT_NE(ctrl.lexer(), nullptr);
        EXPECT_EQ(Rgb(ctrl.lexer()->color(token.style)), token.color);
    }
}

// The two é of the first line take two bytes each, so from the second line on a byte position is 2
// higher than the UTF-16 offset. A mix-up of the two would shift the expected styles.
const std::string kHLSL = u8"// Café shading, é in a comment\n"
                          u8"sampler2D s;\n"
                          u8"float4 main(float2 uv : TEXCOORD0) : COLOR\n"
                          u8"{\n"
                          u8"   /* two\n      lines */\n"
                          u8"   float4 c = tex2D(s, uv); // sample\n"
                          u8"   return c * 0.5f;\n"
                          u8"}\n";
const std::string kGLSL = u8"uniform sampler2D tex; // naïve\n"
                          u8"varying vec2 uv;\n"
                          u8"void main()\n"
                          u8"{\n"
                          u8"   vec4 c = texture2D(tex, uv);\n"
                          u8"   gl_FragColor = mix(c, gl_Color, 0.5);\n"
                          u8"}\n";
// Covers both comment forms, the semicolon and the double slash, a modifier suffix in mul_sat and
// an opcode in capitals.
const std::string kASM = u8"ps_2_0\n"
                         u8"; déjà vu\n"
                         u8"dcl t0.xy\n"
                         u8"dcl_2d s0\n"
                         u8"texld r0, t0, s0\n"
                         u8"mul_sat r1, r0, c0 // scale\n"
                         u8"MOV oC0, r1\n";

std::u16string U16(const std::string &utf8)
{
    return LuUtf8ToUtf16(utf8);
}

class LuMFCShaderEditorTextCtrlGui : public ::testing::Test
{
protected:
    // The screenshot and the PDF file are both written here; mkpath also succeeds when the
    // directory exists.
    void SetUp() override { QDir().mkpath(QStringLiteral(LU_TEST_SCREENSHOT_DIR)); }
};

TEST_F(LuMFCShaderEditorTextCtrlGui, ColoursTheThreeLanguagesAndShowsListTipAndHighlight)
{
    // Collects the messages the controls and loaders report. It is declared before the widgets and
    // so destroyed after them.
    LuTestHost host;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Shader code control"));
    auto *layout = new QHBoxLayout(&window);
    auto *hlslCtrl = new TestCtrl;
    auto *glslCtrl = new TestCtrl;
    auto *asmCtrl = new TestCtrl;
    // Adding a control to the layout makes it a child of the window, which deletes it; the test
    // must not.
    layout->addWidget(hlslCtrl);
    layout->addWidget(glslCtrl);
    layout->addWidget(asmCtrl);
    window.resize(1260, 600);
    window.move(0, 0);

    LuMFCShaderHLSLParser hlsl;
    LuMFCShaderGLSLParser glsl;
    LuMFCShaderASMParser assembly;
    SetUpLanguage(*hlslCtrl, hlsl, "UserData/hlsl_keyword.txt", "data/hlsl_parser.xml");
    SetUpLanguage(*glslCtrl, glsl, "UserData/glsl_keyword.txt", "data/glsl_parser.xml");
    SetUpLanguage(*asmCtrl, assembly, "UserData/asm_keyword.txt", "data/asm_parser.xml");
    // Loading the six shipped files reported no problem.
    EXPECT_EQ(host.output, u"");

    hlslCtrl->SetWindowText(U16(kHLSL));
    glslCtrl->SetWindowText(U16(kGLSL));
    asmCtrl->SetWindowText(U16(kASM));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Colours of the shipped files: keywords blue, types teal, intrinsics purple, semantics and
    // built-ins brown, comments green, assembly registers purple.
    CheckTokens(*hlslCtrl, kHLSL,
                {{"// Café shading, é in a comment", 0, 1, 0x008000},
                 {"sampler2D", 0, 17, 0x2B91AF},
                 {"float4", 0, 17, 0x2B91AF},
                 {"main", 0, 0, 0x000000},
                 {"TEXCOORD0", 0, 19, 0xA0522D},
                 {"/* two\n      lines */", 0, 2, 0x008000},
                 {"tex2D", 0, 18, 0x8B008B},
                 {"return", 0, 16, 0x0000FF}});
    CheckTokens(*glslCtrl, kGLSL,
                {{"uniform", 0, 16, 0x0000FF},
                 {"sampler2D", 0, 17, 0x2B91AF},
                 {"// naïve", 0, 1, 0x008000},
                 {"vec4", 0, 17, 0x2B91AF},
                 {"texture2D", 0, 18, 0x8B008B},
                 {"gl_FragColor", 0, 19, 0xA0522D},
                 {"gl_Color", 0, 19, 0xA0522D},
                 {"void", 0, 17, 0x2B91AF}});
    // Style numbers belong to one language: 17 is teal for HLSL and GLSL types but blue for the
    // assembly version word. The suffix of mul_sat takes the colour of its opcode, and MOV is
    // matched regardless of case.
    CheckTokens(*asmCtrl, kASM,
                {{"ps_2_0", 0, 17, 0x0000FF},
                 {"; déjà vu", 0, 3, 0x008000},
                 {"dcl_2d", 0, 16, 0x0000FF},
                 {"texld", 0, 16, 0x0000FF},
                 {"r0", 0, 18, 0x8B008B},
                 {"mul_sat", 0, 16, 0x0000FF},
                 {"MOV", 0, 16, 0x0000FF},
                 {"oC0", 0, 18, 0x8B008B},
                 {"// scale", 0, 1, 0x008000}});

    // A new comment colour through the block list recolours at once.
    for (LuMFCShaderColorBlock *block : hlslCtrl->GetBlcokList())
        if (block->GetOpenText() == u"/*")
            block->SetColor(0x808080);
    EXPECT_EQ(Rgb(hlslCtrl->lexer()->color(2)), 0x808080u);
    // Puts the comment colour back, so that the screenshot shows the normal colours.
    for (LuMFCShaderColorBlock *block : hlslCtrl->GetBlcokList())
        if (block->GetOpenText() == u"/*")
            block->SetColor(hlsl.GetCommentColor());

    // Highlighted line: lines <= 0 are ignored, later ones clamped.
    hlslCtrl->HighlightLine(7);
    EXPECT_EQ(hlslCtrl->GetHighlightedLine(), 7);
    EXPECT_EQ(hlslCtrl->GetCurRow(), 6);
    hlslCtrl->HighlightLine(0);
    hlslCtrl->HighlightLine(-3);
    EXPECT_EQ(hlslCtrl->GetHighlightedLine(), 7);
    hlslCtrl->HighlightLine(500);
    // The code has 10 lines, counting the empty one after the last line break, so 500 becomes 10.
    EXPECT_EQ(hlslCtrl->GetHighlightedLine(), hlslCtrl->lines());
    // Back to the line with tex2D, which the pixel check and the screenshot use.
    hlslCtrl->HighlightLine(7);
    QApplication::processEvents();
    {
        // The band fills the line right across the view, past its text.
        long pos = hlslCtrl->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 6UL);
        int y = static_cast<int>(
            hlslCtrl->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
        int h = static_cast<int>(hlslCtrl->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 6UL));
        QImage view = hlslCtrl->viewport()->grab().toImage();
        QColor band = view.pixelColor(view.width() - 20, y + h / 2);
        EXPECT_EQ(Rgb(band), 0xFFE678u) << band.name().toStdString();
        QColor plain = view.pixelColor(view.width() - 20, y + h + h / 2);
        EXPECT_EQ(Rgb(plain), 0xFFFFFFu) << plain.name().toStdString();
    }

    // Completion list: typing "." after a name asks the caller with the UTF-16 offset.
    glslCtrl->EnableIntelliSense(true);
    // The keys below need the focus here, and the completion list has to stay open until the
    // screenshot is taken.
    glslCtrl->setFocus();
    const std::u16string glslText = glslCtrl->GetWindowText();
    // The 5 is the length of "mix(c", so this is the offset right behind the c.
    const int afterC = static_cast<int>(glslText.find(u"mix(c")) + 5;
    // Scintilla wants a byte position. The ï in the first line takes two bytes, so it is one
    // higher than the UTF-16 offset.
    glslCtrl->SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                            static_cast<unsigned long>(glslCtrl->OffsetToByte(afterC)));
    QTest::keyClick(glslCtrl, '.');
    // The hook is called with the offset behind the dot that was just typed, hence one more.
    EXPECT_EQ(glslCtrl->completionOffset, afterC + 1);
    EXPECT_TRUE(glslCtrl->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));

    // Hover tip: resting the mouse on tex2D in the HLSL control.
    hlslCtrl->EnableToolTips(true);
    // The mouse has to rest for 200 ms before the tip is requested.
    hlslCtrl->SendScintilla(QsciScintillaBase::SCI_SETMOUSEDWELLTIME, 200UL);
    {
        // Two bytes into the word, so that the point lies inside tex2D and not on its edge. The
        // byte position comes straight from the UTF-8 text.
        long pos = static_cast<long>(kHLSL.find("tex2D")) + 2;
        int x = static_cast<int>(
            hlslCtrl->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos));
        int y = static_cast<int>(
            hlslCtrl->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
        // The y value is the top of the line; 5 pixels lower the point is within the line.
        hlslCtrl->mousePoint = QPoint(x, y + 5);
        QTest::mouseMove(hlslCtrl->viewport(), hlslCtrl->mousePoint);
        // One pixel further, so there is a change of position even if the cursor was already at
        // the first point.
        QTest::mouseMove(hlslCtrl->viewport(), hlslCtrl->mousePoint + QPoint(1, 0));
    }
    // Returns as soon as the tip is up. The result is checked without ending the test, so the
    // screenshot is saved even when no tip came.
    bool tipShown = QTest::qWaitFor(
        [&] { return hlslCtrl->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE) != 0; }, 5000);
    EXPECT_TRUE(tipShown);

    // Screenshot of the whole screen so the list and tip popups are on it.
    QApplication::processEvents();
    QTest::qWait(100);
    QPixmap shot = window.screen()->grabWindow(0);
    EXPECT_TRUE(shot.save(QStringLiteral(LU_TEST_SCREENSHOT_DIR "/LuMFCShaderEditorTextCtrl.png")));

    // Choosing the first item inserts it.
    QTest::keyClick(glslCtrl, Qt::Key_Return);
    // The first entry is x, so Return turns "mix(c." into "mix(c.x" and leaves the rest of the
    // call as it was.
    EXPECT_NE(glslCtrl->GetWindowText().find(u"mix(c.x, gl_Color"), std::u16string::npos);
}

TEST_F(LuMFCShaderEditorTextCtrlGui, HooksCountUtf16OffsetsOnNonAsciiLines)
{
    TestCtrl ctrl;
    ctrl.resize(500, 300);
    ctrl.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ctrl));
    // Replacing the text calls no hook and leaves the control unmodified.
    ctrl.SetWindowText(u"// 日本 é\nfloat4 \U0001D11E = 1;\n");
    EXPECT_TRUE(ctrl.changes.empty());
    EXPECT_FALSE(ctrl.IsModified());

    const std::u16string text = ctrl.GetWindowText();
    // The first line has 8 units and "float4 " 7, so the clef begins at 15 and this offset is 17.
    // In UTF-8 the same place is byte 24, which OffsetToByte has to supply.
    const int afterClef = static_cast<int>(text.find(u" = 1"));
    ctrl.setFocus();
    ctrl.SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                       static_cast<unsigned long>(ctrl.OffsetToByte(afterClef)));
    QApplication::processEvents();
    EXPECT_EQ(ctrl.GetCurRow(), 1);
    EXPECT_EQ(ctrl.GetCurColumn(), 9); // "float4 " is 7 units, the clef 2
    EXPECT_EQ(ctrl.GetCurOffset(), afterClef);
    // Checks that the hook was called, not how often, since one move may report the caret more
    // than once.
    EXPECT_GT(ctrl.caretMoves, 0);

    QTest::keyClicks(&ctrl, QStringLiteral("x"));
    ASSERT_EQ(ctrl.changes.size(), 1u);
    // An insertion is reported at the place where the new text begins, not where the caret ends
    // up.
    EXPECT_EQ(ctrl.changes[0].offset, afterClef);
    EXPECT_EQ(ctrl.changes[0].text, u"x");
    EXPECT_TRUE(ctrl.changes[0].inserted);
    EXPECT_TRUE(ctrl.IsModified());

    // Deleting the clef reports both of its units at its UTF-16 offset.
    QTest::keyClick(&ctrl, Qt::Key_Left);
    QTest::keyClick(&ctrl, Qt::Key_Backspace);
    ASSERT_EQ(ctrl.changes.size(), 2u);
    // The deletion starts at 17 - 2 = 15. The surrogate pair comes as one change; two changes with
    // half a character each would be invalid text.
    EXPECT_EQ(ctrl.changes[1].offset, afterClef - 2);
    EXPECT_EQ(ctrl.changes[1].text, u"\U0001D11E");
    EXPECT_FALSE(ctrl.changes[1].inserted);

    // Words by UTF-16 offset, also after non-ASCII text.
    std::u16string word;
    const std::u16string now = ctrl.GetWindowText();
    // Three units into the word still gives the whole word.
    EXPECT_TRUE(ctrl.GetWordFromOffset(static_cast<int>(now.find(u"float4")) + 3, word));
    EXPECT_EQ(word, u"float4");
    // This offset is directly behind the x that was typed, on the space. A word's end does not
    // count as part of it, and the old result in word has to be emptied.
    EXPECT_FALSE(ctrl.GetWordFromOffset(static_cast<int>(now.find(u" = ")), word));
    EXPECT_EQ(word, u"");
    // An offset far past the end is refused.
    EXPECT_FALSE(ctrl.GetWordFromOffset(100000, word));

    ctrl.SetModified(false);
    EXPECT_FALSE(ctrl.IsModified());
    ctrl.SetModified(true);
    EXPECT_TRUE(ctrl.IsModified());
    // Starts the read-only part unmodified, so that the check below shows the typing changed
    // nothing.
    ctrl.SetModified(false);

    ctrl.SetReadOnly(true);
    QTest::keyClicks(&ctrl, QStringLiteral("zz"));
    EXPECT_EQ(ctrl.GetWindowText(), now);
    EXPECT_FALSE(ctrl.IsModified());
    // A read-only control (the disassembly view) still takes new text from its owner.
    ctrl.SetWindowText(u"mov r0, c0");
    EXPECT_EQ(ctrl.GetWindowText(), u"mov r0, c0");
    // SetWindowText does not leave the control writable after putting in the new text.
    EXPECT_TRUE(ctrl.isReadOnly());
}

TEST_F(LuMFCShaderEditorTextCtrlGui, MissingRuleFileLeavesTheControlWorkingUncoloured)
{
    LuTestHost host;
    TestCtrl ctrl;
    LuMFCShaderHLSLParser parser;
    LuMFCShaderKeywordLoader loader;
    EXPECT_FALSE(loader.Load(u"UserData\\missing_keyword.txt", &parser));
    EXPECT_FALSE(ctrl.LoadParsingRule(u"data\\missing_parser.xml"));
    // Neither rules nor keywords are loaded at this point. The call must add no message of its own
    // and create no lexer, as the next checks show.
    ctrl.LoadKeywords(&parser);
    // One message for each failed load, in the order of the calls. The paths appear as they were
    // given, with their backslashes.
    EXPECT_EQ(host.output, u"Keyword file 'UserData\\missing_keyword.txt' could not be read; its "
                           u"words stay uncoloured.\n"
                           u"Parsing rule file 'data\\missing_parser.xml' could not be read; the "
                           u"code stays uncoloured.\n");
    EXPECT_EQ(ctrl.lexer(), nullptr);
    EXPECT_TRUE(ctrl.GetBlcokList().empty());
    ctrl.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ctrl));
    ctrl.setFocus();
    QTest::keyClicks(&ctrl, QStringLiteral("float4 x; // y"));
    EXPECT_EQ(ctrl.GetWindowText(), u"float4 x; // y");
    EXPECT_EQ(ctrl.GetStyleAt(0), 0);
    // Position 12 is the space after the two slashes, inside what would be a comment. Without
    // rules it has style 0, like the rest.
    EXPECT_EQ(ctrl.GetStyleAt(12), 0);

    // A later good rule file colours the same control.
    EXPECT_TRUE(ctrl.LoadParsingRule(LuMFCTestDataFile("data/hlsl_parser.xml").c_str()));
    EXPECT_NE(ctrl.lexer(), nullptr);
    // The text typed earlier is styled again by the load itself: position 12 now has the style of
    // a // comment.
    EXPECT_EQ(ctrl.GetStyleAt(12), 1);
}

TEST_F(LuMFCShaderEditorTextCtrlGui, PrintsToAPdfFile)
{
    // The control is never shown, so printing has to work without a visible window.
    TestCtrl ctrl;
    LuMFCShaderHLSLParser parser;
    SetUpLanguage(ctrl, parser, "UserData/hlsl_keyword.txt", "data/hlsl_parser.xml");
    std::string code = kHLSL;
    // Enough lines for several pages, the last one marked, and a tab to expand.
    for (int i = 0; i < 150; ++i)
        code += "\tfloat f" + std::to_string(i) + " = " + std::to_string(i) + ".0;\n";
    code += "// last line of the shader\n";
    ctrl.SetWindowText(U16(code));
    // PrintDocument asks GetCodeTitle for this text and makes it the document name of the printer.
    ctrl.title = u"Effect 1/Pass 0/Pixel Shader";

    const QString pdf = QStringLiteral(LU_TEST_SCREENSHOT_DIR "/LuMFCShaderEditorTextCtrl.pdf");
    // Removes the file of an earlier run, which could otherwise satisfy the checks below.
    QFile::remove(pdf);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(ctrl.PrintDocument(printer));
    EXPECT_EQ(printer.docName(), QStringLiteral("Effect 1/Pass 0/Pixel Shader"));

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with these five characters.
    EXPECT_TRUE(file.read(5) == "%PDF-");
    file.close();

    // A missing tool fails the test with this message; the content checks are not skipped
    // silently.
    ASSERT_TRUE(std::strlen(LU_TEST_PDFTOTEXT) > 0) << "pdftotext (poppler-utils) is needed";
    QProcess extract;
    // The final "-" sends the text to standard output. With -layout the spacing of the page is
    // kept, which the tab check at the end needs.
    extract.start(QStringLiteral(LU_TEST_PDFTOTEXT),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // False if the tool does not start or takes longer than 30 seconds.
    ASSERT_TRUE(extract.waitForFinished(30000));
    const QString text = QString::fromUtf8(extract.readAllStandardOutput());
    // Text from the first lines, the last of the 150 generated lines and the closing comment, so a
    // print that stops early is noticed. The accents show that non-ASCII text survives.
    for (const char *expected :
         {"Café shading, é in a comment", "float4 main(float2 uv : TEXCOORD0)", "return c * 0.5f;",
          "float f149 = 149.0;", "last line of the shader"}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected)));
    }
    // Several pages, in order.
    EXPECT_GE(text.count(QLatin1Char('\f')), 2);
    // The " =" after the number keeps f10 from matching f100 to f109.
    EXPECT_LT(text.indexOf(QStringLiteral("f10 =")), text.indexOf(QStringLiteral("f140 =")));
    // Tabs come out as spaces to the tab size of 3.
    EXPECT_TRUE(text.contains(QStringLiteral("   float f0 = 0.0;")));
}

} // namespace
