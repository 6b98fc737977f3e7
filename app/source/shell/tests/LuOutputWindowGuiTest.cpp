// The application's output window under Xvfb: the read-only editor it writes into, message
// lines followed back to their shader by double-click and by the next-message key, and the
// activation that writing leaves alone. No main frame exists here, so the editor lives in the
// application's own window for it, which is never on screen but can be photographed.
#include "CLuApplication.h"
#include "CLuPlugInManager.h"
#include "LuEditor.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuGotoShaderLineData.h"
#include "LuInProcessPlugIns.h"
#include "LuMainFrameCommands.h"
#include "LuPass.h"
#include "LuShader.h"
#include "LuStr.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Hands every test the same QApplication, since Qt allows only one at a time. It is created on the
// first call and never deleted, so it outlasts each fixture.
QApplication *LuOutputGuiTestApp()
{
    // Static because QApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "LuShellOutputGuiTests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return app;
}

namespace {

// Owns copies of the texts, so an entry can be read after the broadcast has ended. The node stays
// a plain pointer and is only compared.
struct GotoLine
{
    LuNode *node;
    std::u16string pass;
    int line;
    std::u16string message;
};

// Copies every go-to-line record it is sent (the record lives only during the broadcast).
class GotoRecorder : public ILuPlugIn
{
public:
    GotoRecorder()
    {
        info.plugInType = LU_PLUGIN_TYPE_GENERIC;
        info.plugInID = {0x676f746f, 0x6c69, 0x6e65, {1, 2, 3, 4, 5, 6, 7, 8}};
        // The count below must match the number of slots filled here.
        info.nodeTypes[0] = u"LuNode";
        info.numNodeTypes = 1;
        info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
        info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    // The record arrives as a pointer packed into param1. Other messages, and a null record, are
    // passed over with the same result of 0.
    int MessageHandler(int message, intptr_t param1, intptr_t, const LuPlugInID *) override
    {
        if (message != LU_MSG_GOTO_SHADER_LINE || !param1)
            return 0;
        const LuGotoShaderLineData *record = reinterpret_cast<const LuGotoShaderLineData *>(param1);
        // Null texts are stored as empty ones, because a string cannot be built from a null
        // pointer. A test can therefore not tell a missing message from an empty one here.
        received.push_back({record->node, record->passName ? record->passName : u"", record->line,
                            record->message ? record->message : u""});
        return 0;
    }

    LuPlugInInfo info;
    std::vector<GotoLine> received;
};

// Fixture with one default effect, Fx/P0/Ps, in the application's own workspace and a recorder
// plugged into that application. Tests write output, trigger a jump by mouse, key or command, and
// then read which node, line and message the recorder was sent.
class LuOutputWindowGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come first: Qt widgets cannot be created without a QApplication, and the output
        // window is one.
        LuOutputGuiTestApp();
        ASSERT_TRUE(LuEffectInit());
        app.reset(new CLuApplication);
        ASSERT_TRUE(app->CreateNodeDatabase());
        // Creates the workspace that the lines below fill, so it has to run before GetWorkspace is
        // used.
        app->NewWorkspace();
        LuEffect *effect = static_cast<LuEffect *>(app->CreateNode(u"LuDirectXEffect"));
        effect->SetName(u"Fx");
        ASSERT_TRUE(app->GetWorkspace()->AddDefaultEffect(effect));
        LuPass *pass = static_cast<LuPass *>(app->CreateNode(u"LuPass"));
        pass->SetName(u"P0");
        ASSERT_TRUE(effect->AddChild(pass));
        shader = static_cast<LuShader *>(app->CreateNode(u"LuHLSLShader"));
        shader->SetName(u"Ps");
        shader->SetIsPixelShader(true);
        ASSERT_TRUE(pass->AddChild(shader));
        app->GetWorkspace()->Update(LU_NODE_UPDATE_GENERAL, nullptr);
        LuWChar *name = shader->GetFullNameWithAPI();
        // Copied first, as the buffer has to be released with LuStrFreeW.
        fullName = name;
        LuStrFreeW(name);

        ASSERT_TRUE(inProcess.CreateManagerWith(*app, {&recorder}));
    }
    void TearDown() override
    {
        app->ExitInstance();
        app.reset();
        LuEffectUninitialize();
    }

    // What the Direct3D viewer writes for a failed compile.
    std::u16string ErrorText(int line, const char16_t *text)
    {
        // Works for a single digit only: u'0' + 7 is the character '7', while 10 would give ':'.
        // The leading line break puts the marker at the start of a line of its own, and there is
        // none at the end, so the caller adds it.
        return u"\n\tCOMPILE ERROR: " + fullName + u" (" + std::u16string(1, u'0' + line) +
               u"): error X3000: " + text;
    }
    std::u16string Line(int index)
    {
        // A null line from the editor is turned into an empty string, so a wrong index fails a
        // comparison instead of crashing.
        const LuWChar *text = LuEditorGetLine(app->GetOutputWindow(), index);
        return text ? text : u"";
    }

    // Declared before the application and the plug-in helper, so it is destroyed after both; they
    // are handed its address.
    GotoRecorder recorder;
    std::unique_ptr<CLuApplication> app;
    LuInProcessPlugIns inProcess;
    LuShader *shader = nullptr;
    std::u16string fullName;
};

} // namespace

TEST_F(LuOutputWindowGuiTest, OutputGoesIntoAReadOnlyEditorWithTabsAsThreeBlanks)
{
    // Every new workspace has its output window, cleared (its banner too).
    ASSERT_NE(app->GetOutputWindow(), nullptr);
    // A cleared output reads back as a single line break, not as empty text.
    EXPECT_EQ(app->GetOutputText(), u"\n");
    app->OutputText(u"Compiling pixel shader %s%s\n", fullName.c_str(),
                    ErrorText(4, u"syntax error").c_str());
    QWidget *editor = app->GetOutputWindow();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Line(0), u"Compiling pixel shader " + fullName);
    // The tab has become three blanks, and this is the form in which a message line is read back
    // from the editor.
    EXPECT_EQ(Line(1), u"   COMPILE ERROR: " + fullName + u" (4): error X3000: syntax error");

    // Read-only: typing changes nothing.
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("typed"));
    EXPECT_EQ(Line(0), u"Compiling pixel shader " + fullName);

    // QPixmap::save does not create directories. Its result is not checked, so the picture is no
    // condition for passing.
    QDir().mkpath(QStringLiteral(LU_SCREENSHOT_DIR));
    editor->window()->grab().save(QStringLiteral(LU_SCREENSHOT_DIR "/Lumora_output_window.png"));

    app->ClearOutput();
    EXPECT_EQ(app->GetOutputText(), u"\n");
    // -1 means that no message line has been visited.
    EXPECT_EQ(app->GetLastCompileMessageLine(), -1);
}

TEST_F(LuOutputWindowGuiTest, DoubleClickOnAMessageLineGoesToTheShaderLine)
{
    app->OutputText(u"%s\n", ErrorText(7, u"undeclared identifier 'x'").c_str());
    app->OutputText(u"plain line\n");
    QWidget *editor = app->GetOutputWindow();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());

    // Line 1 holds the message (the empty line before the tab, the message).
    ASSERT_EQ(Line(1).substr(0, 18), u"   COMPILE ERROR: ");
    // The plain line goes first, while the recorder is still empty, so that any record at all
    // would show as an error.
    LuEditorEmulateDblClick(editor, 2);
    EXPECT_TRUE(recorder.received.empty()) << "a plain line names no shader";
    LuEditorEmulateDblClick(editor, 1);
    // ASSERT, because the lines below index the first entry.
    ASSERT_EQ(recorder.received.size(), 1u);
    EXPECT_EQ(recorder.received[0].node, shader);
    EXPECT_EQ(recorder.received[0].pass, u"P0");
    EXPECT_EQ(recorder.received[0].line, 7);
    EXPECT_EQ(recorder.received[0].message, u" undeclared identifier 'x'");
    EXPECT_EQ(app->GetLastCompileMessageLine(), 1);

    // The mouse: a double-click on the first line of a cleared output.
    app->ClearOutput();
    app->OutputText(u"\tCOMPILE ERROR: %s (5): error X1: first line\n", fullName.c_str());
    QAbstractScrollArea *area = qobject_cast<QAbstractScrollArea *>(editor);
    ASSERT_NE(area, nullptr);
    // Sent to the viewport, since that is the widget that receives the mouse events of a scroll
    // area.
    QTest::mouseDClick(area->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 4));
    ASSERT_EQ(recorder.received.size(), 2u);
    EXPECT_EQ(recorder.received[1].line, 5);
    // The remembered line follows the click: it was 1 before the output was cleared.
    EXPECT_EQ(app->GetLastCompileMessageLine(), 0);
}

TEST_F(LuOutputWindowGuiTest, NextMessageKeyAlternatesBetweenErrorsAndFindsNothingWithoutThem)
{
    app->OutputText(u"nothing to see\n");
    // The command counts as handled even when there is no message to go to.
    ASSERT_TRUE(app->OnCommand(LU_CMD_NEXT_COMPILE_MESSAGE));
    EXPECT_EQ(app->GetLastCompileMessageLine(), -1);
    EXPECT_TRUE(recorder.received.empty());

    app->ClearOutput();
    app->OutputText(u"Compiling%s%s\n", ErrorText(1, u"first").c_str(),
                    ErrorText(2, u"second").c_str());
    // Lines: 0 "Compiling", 1 first error, 2 second error, 3 empty.
    std::vector<int> visited;
    for (int i = 0; i < 3; ++i) {
        app->OnNextCompileMessage();
        visited.push_back(app->GetLastCompileMessageLine());
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 1}));
    ASSERT_EQ(recorder.received.size(), 3u);
    EXPECT_EQ(recorder.received[0].line, 1);
    EXPECT_EQ(recorder.received[1].line, 2);
    EXPECT_EQ(recorder.received[2].line, 1);
    EXPECT_EQ(recorder.received[1].message, u" second");
}

TEST_F(LuOutputWindowGuiTest, WritingOutputLeavesAnotherWindowActive)
{
    QWidget other;
    other.setWindowTitle(QStringLiteral("Other"));
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    // The window system grants activation some time after the request, so the test waits for it;
    // without it the final check would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other))
        << "the display gives no window the activation, so the check cannot run";
    app->OutputText(u"first text creates the output window\n");
    app->OutputText(u"more text\n");
    // Delivers events still in the queue, so that an activation caused by the writing would have
    // taken effect before the check.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &other);
}
