// The shader editor plug-in in this process, over a host with an MDI area: the life of its
// modules and frames (one per effect, released when a frame goes by itself, none kept for a
// frame that never came up), each frame's own close question, the host's messages it answers
// and follows, the per-effect records, and the settings reaching open editors.
#include "CLuShaderCodeControl.h"
#include "CLuShaderEditor.h"
#include "CLuShaderEditorKernel.h"
#include "CLuShaderEditorModule.h"
#include "CLuShaderEditorPlugIn.h"
#include "CLuShaderEditorPropertyDlg.h"
#include "CLuShaderPage.h"
#include "CLuShaderPassTab.h"
#include "LuGotoShaderLineData.h"
#include "LuMessageInterception.h"
#include "LuScriptedUiServices.h"
#include "LuShaderEditorEditingState.h"
#include "LuShaderEditorTestFixture.h"
#include "LuWindowMessage.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTabBar>

namespace {

// The host's MDI child as the program makes it: it fills its sub-window with its first child,
// and closing it closes the sub-window (which deletes both).
class TestChildFrame final : public QWidget
{
protected:
    // The first child may be an object that is not a widget, which is why it is cast and tested
    // before it gets the frame's full area.
    void resizeEvent(QResizeEvent *) override
    {
        if (!children().isEmpty())
            if (QWidget *child = qobject_cast<QWidget *>(children().first()))
                child->setGeometry(rect());
    }
    // The sub-window's close is queued, so it runs after this close event has been handled and not
    // inside it. Tests therefore call Settle before they look at the area.
    void closeEvent(QCloseEvent *event) override
    {
        QWidget::closeEvent(event);
        if (QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            QMetaObject::invokeMethod(sub, "close", Qt::QueuedConnection);
    }
};

// Stands in for the program and records what the plug-in asks of it: the frames requested, and the
// effects to compile in order. Setting refuseChildren makes it turn frames down.
class MdiHost final : public LuTestHost
{
public:
    QWidget *GetMDIClientWindow() override { return &area; }
    QWidget *CreateMDIChildFrame() override
    {
        // Counted before the refusal, so childrenMade is the number of requests, not of frames
        // that exist.
        ++childrenMade;
        if (refuseChildren)
            return nullptr;
        TestChildFrame *frame = new TestChildFrame;
        QMdiSubWindow *sub = area.addSubWindow(frame);
        // Closing the sub-window deletes it together with the frame inside, which is what empties
        // the area's list after Settle.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->resize(600, 400);
        sub->show();
        return frame;
    }
    void CompileEffect(LuEffect *effect) override
    {
        // Nothing is compiled here. The two messages follow in the order a compile has them, first
        // the commit of edited text, then the end, and both carry the effect.
        compiled.push_back(effect);
        Broadcast(LU_MSG_COMMIT_BEFORE_COMPILE, reinterpret_cast<intptr_t>(effect), 0, nullptr);
        Broadcast(LU_MSG_COMPILE_END, reinterpret_cast<intptr_t>(effect), 0, nullptr);
    }

    QMdiArea area;
    bool refuseChildren = false;
    int childrenMade = 0;
    std::vector<LuEffect *> compiled;
};

// Deferred deletions run (closed sub-windows go).
void Settle()
{
    // Several rounds, because handling one event can post the next: a queued close leads to a
    // deferred deletion. Deferred deletions are sent explicitly, as processEvents leaves them
    // waiting when no event loop runs around it.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

class LuShaderEditorPlugInGuiTest : public LuShaderEditorTestFixture
{
protected:
    static void SetUpTestSuite()
    {
        // QApplication keeps references to argc and argv, so both must live as long as it does;
        // hence static. An application that already exists is used again, since a process can have
        // just one.
        static int argc = 1;
        static char name[] = "LuShaderEditorPlugInGuiTest";
        static char *argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
    std::unique_ptr<LuTestHost> MakeHost() override { return std::make_unique<MdiHost>(); }
    void SetUp() override
    {
        LuShaderEditorTestFixture::SetUp();
        // The cast holds because MakeHost creates an MdiHost for this fixture.
        mdi = static_cast<MdiHost *>(host.get());
        // Answers with the widget's own geometry and visibility, so a frame on screen is recorded
        // as visible; the test of the records relies on that.
        registry.SetWindowGeometryReader([](QWidget *window, LuWindowGeometry &geometry) {
            QRect normal = window->geometry();
            geometry.normalX = normal.x();
            geometry.normalY = normal.y();
            geometry.normalWidth = normal.width();
            geometry.normalHeight = normal.height();
            geometry.visible = window->isVisible();
            return true;
        });
        ws.vertexShader->SetCode(u"float4 vs_main() : POSITION { return 0; }\n");
        ws.pixelShader->SetCode(u"float4 ps_main() : COLOR { return 1; }\n");
        ws.glShader->SetCode(u"void main() { gl_Position = ftransform(); }\n");
        // In place before the kernel and the plug-in start, so that questions and font choices get
        // scripted answers from the beginning.
        LuSetUiServices(&ui);
        ASSERT_TRUE(GetShaderEditorKernel().Init(nullptr, LU_SOURCE_DIR));
        plugIn = GetShaderEditorKernel().GetPlugIn();
        ASSERT_NE(nullptr, plugIn);
        plugIn->Initialize();
        host->AddPlugIn(plugIn);
        mdi->area.resize(1000, 800);
        mdi->area.show();
    }
    void TearDown() override
    {
        // The plug-in goes first, then Settle runs the deletions this leaves behind while the
        // kernel is still up. The services are unset because ui is a member of this fixture and
        // dies with it.
        GetShaderEditorKernel().FreePlugIn();
        Settle();
        GetShaderEditorKernel().Uninitialize();
        LuSetUiServices(nullptr);
        LuShaderEditorTestFixture::TearDown();
    }

    // The pointer travels as the message's first parameter. It need not be a node: the test of the
    // output line passes the address of a record this way.
    void Send(int message, LuNode *node, intptr_t param2 = 0)
    {
        host->Broadcast(message, reinterpret_cast<intptr_t>(node), param2, nullptr);
    }
    CLuShaderEditor *Frame(LuNode *node) { return plugIn->FindFrame(node); }
    // Null when the effect has no frame or the frame no current tab, so a test can ask without
    // checking each step.
    CLuShaderPage *CurrentPage(LuNode *node)
    {
        CLuShaderEditor *frame = Frame(node);
        CLuShaderPassTab *tab = frame ? frame->GetCurrentPassTab() : nullptr;
        return tab ? tab->GetCurrentPage() : nullptr;
    }
    // Collects from the whole test so far, not since the last call: after two questions, a step
    // that asks none still finds two.
    std::vector<LuUiCall> Questions()
    {
        std::vector<LuUiCall> questions;
        for (const LuUiCall &call : ui.GetMessageBoxes())
            if (call.text == u"Save changes?")
                questions.push_back(call);
        return questions;
    }

    MdiHost *mdi = nullptr;
    LuScriptedUiServices ui;
    CLuShaderEditorPlugIn *plugIn = nullptr;
};

TEST_F(LuShaderEditorPlugInGuiTest, OneFramePerEffectAndACompileOnlyForAnotherEffect)
{
    // The vertex and the pixel shader belong to one effect, so the second opening returns the same
    // widget and switches it to the other shader; the host is asked for one frame in all.
    QWidget *first = plugIn->OpenEditor(&mdi->area, ws.vertexShader);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1, plugIn->GetNumModules());
    EXPECT_TRUE(mdi->compiled.empty()); // the active effect
    QWidget *second = plugIn->OpenEditor(&mdi->area, ws.pixelShader);
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, plugIn->GetNumModules());
    EXPECT_EQ(ws.pixelShader, Frame(ws.pixelShader)->GetCurrentShader());
    EXPECT_EQ(1, mdi->childrenMade);

    // Opening a shader of an effect other than the active one compiles that effect. The second
    // opening of the same shader leaves the list at one entry.
    ASSERT_NE(nullptr, plugIn->OpenEditor(&mdi->area, ws.glShader));
    EXPECT_EQ(2, plugIn->GetNumModules());
    ASSERT_EQ(1u, mdi->compiled.size());
    EXPECT_EQ(ws.glEffect, mdi->compiled[0]);
    plugIn->OpenEditor(&mdi->area, ws.glShader);
    EXPECT_EQ(1u, mdi->compiled.size());
    // A GLSL frame has no target bar.
    EXPECT_EQ(nullptr, Frame(ws.glShader)->findChild<QWidget *>(QStringLiteral("TargetCombo")));
    EXPECT_NE(nullptr, Frame(ws.pixelShader)->findChild<QWidget *>(QStringLiteral("TargetCombo")));
}

TEST_F(LuShaderEditorPlugInGuiTest, AFrameClosingItselfReleasesItsModule)
{
    ASSERT_NE(nullptr, plugIn->OpenEditor(&mdi->area, ws.pixelShader));
    ASSERT_EQ(1, plugIn->GetNumModules());
    // The effect goes: its frame closes by itself and its module is gone at once.
    Send(LU_MSG_NODE_REMOVED, ws.effect);
    // Checked before Settle on purpose: the module has to be gone when the message returns, while
    // the sub-window may wait for the deferred deletion.
    EXPECT_EQ(0, plugIn->GetNumModules());
    Settle();
    EXPECT_TRUE(mdi->area.subWindowList().isEmpty());
    // Later messages reach no freed frame, and the effect opens again.
    Send(LU_MSG_NODE_UPDATED, ws.pixelShader);
    ASSERT_NE(nullptr, plugIn->OpenEditor(&mdi->area, ws.pixelShader));
    EXPECT_EQ(1, plugIn->GetNumModules());

    // A pass that loses its last listed shader leaves an effect without editor.
    ws.effect->RemoveChild(ws.pass);
    // The pass has left the tree before the message goes out, so a look at the effect no longer
    // finds the pass's shaders.
    Send(LU_MSG_NODE_REMOVED, ws.pass);
    EXPECT_EQ(0, plugIn->GetNumModules());
    Settle();
    EXPECT_TRUE(mdi->area.subWindowList().isEmpty());
    EXPECT_TRUE(Questions().empty());
    // Puts the pass back under its effect, so the workspace is whole again when the test ends.
    ASSERT_TRUE(ws.effect->AddChild(ws.pass));
}

TEST_F(LuShaderEditorPlugInGuiTest, AFrameThatNeverCameUpLeavesNoModule)
{
    mdi->refuseChildren = true;
    EXPECT_EQ(nullptr, plugIn->OpenEditor(&mdi->area, ws.pixelShader));
    EXPECT_EQ(0, plugIn->GetNumModules());
    // The second attempt shows that the failed one left nothing in the way: the count goes to 1,
    // not 2.
    mdi->refuseChildren = false;
    EXPECT_NE(nullptr, plugIn->OpenEditor(&mdi->area, ws.pixelShader));
    EXPECT_EQ(1, plugIn->GetNumModules());
}

TEST_F(LuShaderEditorPlugInGuiTest, EachFrameAsksItsOwnQuestionAndCloseEditorsAsksNone)
{
    ASSERT_NE(nullptr, plugIn->OpenEditor(&mdi->area, ws.pixelShader));
    ASSERT_NE(nullptr, plugIn->OpenEditor(&mdi->area, ws.glShader));
    CurrentPage(ws.pixelShader)->SetModified(true);
    CurrentPage(ws.glShader)->SetModified(true);
    // One answer for each modified frame, queued before the close because the questions come up
    // during it.
    ui.QueueMessageBoxResult(LU_IDNO);
    ui.QueueMessageBoxResult(LU_IDNO);
    mdi->area.closeAllSubWindows();
    Settle();
    std::vector<LuUiCall> questions = Questions();
    ASSERT_EQ(2u, questions.size());
    EXPECT_EQ(u"Save", questions[0].caption);
    EXPECT_EQ(0, plugIn->GetNumModules());

    // The workspace closing: modified frames go without a question and drop their text.
    ASSERT_NE(nullptr, plugIn->OpenEditor(&mdi->area, ws.pixelShader));
    CLuShaderPage *page = CurrentPage(ws.pixelShader);
    ASSERT_NE(nullptr, page);
    page->SetModified(true);
    Send(LU_MSG_CLOSE_EDITORS, nullptr);
    Settle();
    // Still the two questions from the first half, so closing through the message added none.
    EXPECT_EQ(2u, Questions().size());
    EXPECT_EQ(0, plugIn->GetNumModules());
    // The shader holds the code SetUp gave it, so the page's pending state was not written back.
    EXPECT_EQ(u"float4 ps_main() : COLOR { return 1; }\n",
              std::u16string(ws.pixelShader->GetShaderCode().GetBuffer()));
}

TEST_F(LuShaderEditorPlugInGuiTest, TheHostAsksTheMDIChildForItsShader)
{
    ASSERT_NE(nullptr, plugIn->OpenEditor(&mdi->area, ws.pixelShader));
    // The message goes to the host's frame, the widget inside the sub-window, and the shader comes
    // back as an integer to be compared with the pointer.
    QMdiSubWindow *sub = mdi->area.subWindowList().value(0);
    ASSERT_NE(nullptr, sub);
    EXPECT_EQ(reinterpret_cast<intptr_t>(ws.pixelShader),
              LuSendMessage(sub->widget(), LU_WIN_MSG_GET_ACTIVE_NODE, 0, 0));
    EXPECT_EQ(u"Shader Editor : Shiny", sub->widget()->windowTitle().toStdU16String());
    // Typing marks the title; a compile's end clears it.
    CurrentPage(ws.pixelShader)->SetModified(true);
    EXPECT_EQ(u"Shader Editor : Shiny*", sub->widget()->windowTitle().toStdU16String());
    Send(LU_MSG_COMPILE_END, ws.pixelShader);
    EXPECT_EQ(u"Shader Editor : Shiny", sub->widget()->windowTitle().toStdU16String());
    // A renamed effect renames its frame.
    LuString<LuWChar> old(u"Shiny");
    // The effect has its new name before the message is sent, and the message carries the old one
    // by address; the local string outlives the send.
    ws.effect->SetName(u"Glossy");
    Send(LU_MSG_NODE_RENAMED, ws.effect, reinterpret_cast<intptr_t>(&old));
    EXPECT_EQ(u"Shader Editor : Glossy", sub->widget()->windowTitle().toStdU16String());
}

TEST_F(LuShaderEditorPlugInGuiTest, AnOutputLineOpensItsShadersEditorOnTheLine)
{
    ws.pixelShader->SetCode(u"line 1\nline 2\nline 3\nline 4\n");
    LuGotoShaderLineData record{ws.pixelShader, u"Pass 1", 3, u"error"};
    Send(LU_MSG_GOTO_SHADER_LINE, reinterpret_cast<LuNode *>(&record));
    CLuShaderEditor *frame = Frame(ws.pixelShader);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(ws.pixelShader, frame->GetCurrentShader());
    QsciScintilla *code = CurrentPage(ws.pixelShader)->findChild<QsciScintilla *>();
    ASSERT_NE(nullptr, code);
    // Starts at -1, a value that is no line, so a position that was not filled in cannot pass for
    // a real one.
    int line = -1, index = -1;
    code->getCursorPosition(&line, &index);
    EXPECT_EQ(2, line); // 0-based: the record's line 3
}

TEST_F(LuShaderEditorPlugInGuiTest, RecordsFollowClosingSavingAndLoading)
{
    ASSERT_NE(nullptr, plugIn->OpenEditor(&mdi->area, ws.pixelShader));
    // Saving the workspace stores the open frame as visible.
    Send(LU_MSG_SAVE_STATE, nullptr);
    LuShaderEditorOpenState record;
    // Reads the record back from the effect's settings branch, which shows that the save stored it
    // outside the frame.
    LuLoadEditingState(LuGetEffectSettingsBranch(ws.effect, false), &record);
    EXPECT_EQ(ws.pixelShader, record.node);
    EXPECT_EQ(1, record.placement.visible);
    // The workspace closes and loads again: the frame comes back on its shader.
    Send(LU_MSG_CLOSE_EDITORS, nullptr);
    Settle();
    // With no module left here, the one counted after the load must come from the stored record.
    ASSERT_EQ(0, plugIn->GetNumModules());
    Send(LU_MSG_WORKSPACE_LOADED, nullptr);
    ASSERT_EQ(1, plugIn->GetNumModules());
    EXPECT_EQ(ws.pixelShader, Frame(ws.pixelShader)->GetCurrentShader());
    // Closed by the user, it stays closed at the next load.
    mdi->area.closeAllSubWindows();
    Settle();
    Send(LU_MSG_WORKSPACE_LOADED, nullptr);
    // What differs from the first round is how the frame closed. LU_MSG_CLOSE_EDITORS leaves the
    // record as visible, so the load brings the frame back; closing the sub-window itself does
    // not.
    EXPECT_EQ(0, plugIn->GetNumModules());
}

TEST_F(LuShaderEditorPlugInGuiTest, SettingsReachOpenEditorsAndStayUsable)
{
    ASSERT_NE(nullptr, plugIn->OpenEditor(&mdi->area, ws.pixelShader));
    QsciScintilla *code = CurrentPage(ws.pixelShader)->findChild<QsciScintilla *>();
    ASSERT_NE(nullptr, code);
    EXPECT_EQ(3, code->tabWidth());
    // The control was fetched before the change and is not fetched again, so the new width has to
    // reach the editor already open.
    GetShaderEditorKernel().SetTabSize(8);
    EXPECT_EQ(8, code->tabWidth());
    // A width below 1 would leave the control without tab stops.
    GetShaderEditorKernel().SetTabSize(0);
    EXPECT_EQ(1, code->tabWidth());
    EXPECT_EQ(1, GetShaderEditorKernel().GetTabSize());
    GetShaderEditorKernel().SetIndentSize(-4);
    // A negative size is raised to 1 in the same way as a tab size of 0.
    EXPECT_EQ(1, GetShaderEditorKernel().GetIndentSize());
    GetShaderEditorKernel().SetUseSpacesForTabs(false);
    EXPECT_TRUE(code->indentationsUseTabs());
    // The kernel is reached through a global function and shared by the tests of this process, so
    // the usual values are put back.
    GetShaderEditorKernel().SetTabSize(3);
    GetShaderEditorKernel().SetIndentSize(3);
    GetShaderEditorKernel().SetUseSpacesForTabs(true);
}

TEST_F(LuShaderEditorPlugInGuiTest, ThePreferencesPageAppliesOnOKOnly)
{
    ASSERT_NE(nullptr, plugIn->OpenEditor(&mdi->area, ws.pixelShader));
    QsciScintilla *code = CurrentPage(ws.pixelShader)->findChild<QsciScintilla *>();
    QWidget parent;
    // The page becomes a child of parent, which deletes it when the test ends; the test itself
    // must not.
    QWidget *page = plugIn->AddPropertyDlg(&parent);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(&parent, page->parentWidget());
    QLineEdit *tabs = page->findChild<QLineEdit *>(QStringLiteral("TabSizeEdit"));
    QRadioButton *keep = page->findChild<QRadioButton *>(QStringLiteral("KeepTabsRadio"));
    ASSERT_TRUE(tabs && keep);
    EXPECT_EQ(QStringLiteral("3"), tabs->text());
    // The default font is neither italic nor bold.
    for (QCheckBox *box : page->findChildren<QCheckBox *>())
        EXPECT_FALSE(box->isChecked()) << box->text().toStdString();

    tabs->setText(QStringLiteral("6"));
    keep->setChecked(true);
    // Nothing changes before OK; accepting without a new font keeps the font.
    EXPECT_EQ(3, code->tabWidth());
    // A copy of the font, not its pointer, so the comparison after OK is with the value from
    // before.
    QFont before = *GetShaderEditorKernel().GetEditorFont();
    // OK reaches the page as a command message; its answer of 1 says the page accepted, and the
    // new width is in the open control when the call returns.
    EXPECT_EQ(1, LuSendMessage(page, LU_WM_COMMAND, LU_IDOK, 0));
    EXPECT_EQ(6, code->tabWidth());
    EXPECT_TRUE(code->indentationsUseTabs());
    EXPECT_EQ(before, *GetShaderEditorKernel().GetEditorFont());

    // "Select..." takes the chosen font; OK hands it to every editor.
    LuFontChoice chosen;
    chosen.faceName = u"Monospace";
    chosen.height = -16;
    chosen.weight = 700;
    // The choice is queued first because OnSelectFont asks for it during the call. Its weight of
    // 700 is what makes IsBold true further down.
    ui.QueueFont(chosen);
    static_cast<CLuShaderEditorPropertyDlg *>(page)->OnSelectFont();
    EXPECT_EQ(QStringLiteral("Monospace"),
              page->findChild<QLineEdit *>(QStringLiteral("FontNameEdit"))->text());
    // Until now the font is a choice shown in the page's box; this second OK hands it to the
    // kernel, where the next lines look for it.
    LuSendMessage(page, LU_WM_COMMAND, LU_IDOK, 0);
    EXPECT_EQ(u"Monospace", GetShaderEditorKernel().GetFontName());
    EXPECT_TRUE(GetShaderEditorKernel().GetFontSpec().IsBold());
    // Undoes what both OKs changed in the shared kernel: the tab width, the use of tabs and the
    // font.
    GetShaderEditorKernel().SetTabSize(3);
    GetShaderEditorKernel().SetUseSpacesForTabs(true);
    GetShaderEditorKernel().SetEditorFont(LuShaderFontSpec::Default(96));
}

} // namespace
