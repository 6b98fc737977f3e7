// The compile commands, camera commands and preview refresh as the plug-ins see them: which
// messages arrive, in which order, with which node, and what the output holds afterwards. The
// application runs without a display, so its output is the text it keeps.
#include "CLuApplication.h"
#include "CLuPlugInManager.h"
#include "LuCompileRequests.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuInProcessPlugIns.h"
#include "LuMainFrameCommands.h"
#include "LuPass.h"
#include "LuShader.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// One message as a plug-in got it. param1 carries a node pointer cast to an integer, a camera
// mode, or 0; the second parameter is not kept.
struct Received
{
    int message;
    intptr_t param1;
    bool operator==(const Received &other) const
    {
        return message == other.message && param1 == other.param1;
    }
};

// GoogleTest prints a failed comparison through this operator. Any non-zero param1 prints as
// "node", so a camera mode of 3 does too; the comparison itself still uses the exact value.
std::ostream &operator<<(std::ostream &out, const Received &r)
{
    return out << "{" << r.message << ", " << (r.param1 ? "node" : "0") << "}";
}

// Only idByte differs between the IDs made here, so plug-ins used together must each be given
// their own.
void InitInfo(LuPlugInInfo &info, int type, unsigned char idByte)
{
    info.plugInType = type;
    info.plugInID = {0x636f6d70, 0x696c, 0x6554, {1, 2, 3, 4, 5, 6, 7, idByte}};
    info.nodeTypes[0] = u"LuNode";
    info.numNodeTypes = 1;
    info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
    info.minorVersion = LU_PLUGIN_MINOR_VERSION;
}

// Records every message; writes a line to the output window for the messages it is given.
class RecordingPlugIn : public ILuPlugIn
{
public:
    RecordingPlugIn(int type, unsigned char idByte) { InitInfo(info, type, idByte); }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int message, intptr_t param1, intptr_t, const LuPlugInID *) override
    {
        // Recorded before anything is written, so the list follows the order of arrival.
        received.push_back({message, param1});
        // Each matching pair is written, in list order. The text goes in as an argument of "%s",
        // so a percent sign in it is not taken as a format.
        for (const auto &say : writes)
            if (say.first == message)
                getLuApp()->OutputText(u"%s", say.second.c_str());
        return 0;
    }

    LuPlugInInfo info;
    std::vector<Received> received;
    std::vector<std::pair<int, std::u16string>> writes;
};

// An effect viewer of one API: it records its messages and the viewers it is asked to create.
class RecordingViewer : public ILuEffectViewerPlugIn
{
public:
    RecordingViewer(const char16_t *api, unsigned char idByte)
    {
        InitInfo(info, LU_PLUGIN_TYPE_EFFECT_VIEWER, idByte);
        std::u16string text = api;
        // u16string::copy writes no terminator, hence the zero set by hand after it. The API name
        // must leave room for that zero in info.api.
        text.copy(info.api, text.size());
        info.api[text.size()] = 0;
    }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int message, intptr_t param1, intptr_t, const LuPlugInID *) override
    {
        received.push_back({message, param1});
        // The line names the viewer's API, so the output text shows which viewers compiled, in
        // which order, and on which side of a clear.
        if (message == LU_MSG_COMPILE)
            getLuApp()->OutputText(u"\n\tCOMPILE ERROR: compiled by %s\n", info.api);
        return 0;
    }
    void SetRefreshMode(int) override {}
    int GetRefreshMode() override { return 0; }
    void Reserved() override {}
    // Notes the effect and hands back no widget: the tests need to know only which viewer was
    // asked, and there is no display to show one on.
    QWidget *CreateViewer(QWidget *, LuNode *effect) override
    {
        created.push_back(effect);
        return nullptr;
    }
    QWidget *GetViewerFrame() override { return nullptr; }

    LuPlugInInfo info;
    std::vector<Received> received;
    std::vector<LuNode *> created;
};

// Gives each test an application with the tree workspace, "Grp", "Fx", "P0", "Ps" and four
// recording plug-ins: an editor, a generic one and two viewers. A test acts on app and then
// compares the received lists and the output text.
class LuCompileCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the application and its nodes are made; TearDown undoes the two in the
        // opposite order.
        ASSERT_TRUE(LuEffectInit());
        app.reset(new CLuApplication);
        ASSERT_TRUE(app->CreateNodeDatabase());
        app->NewWorkspace();
        LuEffectWorkspace *workspace = app->GetWorkspace();
        ASSERT_NE(workspace, nullptr);
        LuNode *group = app->CreateNode(u"LuEffectGroup");
        group->SetName(u"Grp");
        ASSERT_TRUE(workspace->AddChild(group));
        // The DirectX kind matters to the refresh test, which expects the "D3D" viewer, not the
        // "OpenGL" one, to be asked for a view of this effect.
        effect = static_cast<LuEffect *>(app->CreateNode(u"LuDirectXEffect"));
        effect->SetName(u"Fx");
        ASSERT_TRUE(group->AddChild(effect));
        LuNode *pass = app->CreateNode(u"LuPass");
        pass->SetName(u"P0");
        ASSERT_TRUE(effect->AddChild(pass));
        shader = static_cast<LuShader *>(app->CreateNode(u"LuHLSLShader"));
        shader->SetName(u"Ps");
        ASSERT_TRUE(pass->AddChild(shader));
        workspace->Update(LU_NODE_UPDATE_GENERAL, nullptr);

        // The plug-ins join after the tree is complete, so building it puts nothing into their
        // received lists.
        ASSERT_TRUE(inProcess.CreateManagerWith(*app, {&editor, &generic, &d3dViewer, &glViewer}));
        // Drops whatever start-up wrote, so that tests can compare the whole output text and not
        // just its end.
        app->ClearOutput();
    }
    void TearDown() override
    {
        // The plug-ins are members of the fixture and still exist here, so the application can
        // call them while it closes.
        app->ExitInstance();
        app.reset();
        LuEffectUninitialize();
    }
    // Empties only the received lists. The created lists and the writes of a plug-in stay, and the
    // refresh test relies on that to count viewers over two refreshes.
    void Forget()
    {
        editor.received.clear();
        generic.received.clear();
        d3dViewer.received.clear();
        glViewer.received.clear();
    }
    intptr_t P(LuNode *node) { return reinterpret_cast<intptr_t>(node); }

    // Declared before app, so they are destroyed after it; the last argument gives each its own
    // plug-in ID.
    RecordingPlugIn editor{LU_PLUGIN_TYPE_EDITOR, 1};
    RecordingPlugIn generic{LU_PLUGIN_TYPE_GENERIC, 2};
    RecordingViewer d3dViewer{u"D3D", 3};
    RecordingViewer glViewer{u"OpenGL", 4};
    std::unique_ptr<CLuApplication> app;
    LuInProcessPlugIns inProcess;
    // Both point into the node tree that SetUp builds; the fixture never deletes them itself.
    LuEffect *effect = nullptr;
    LuShader *shader = nullptr;
};

// The steps of a compile sequence as text.
class StepRecorder : public ILuCompileSteps
{
public:
    void BeginCompile() override { steps.push_back("begin"); }
    void EndCompile() override { steps.push_back("end"); }
    void Broadcast(int message, LuNode *node) override
    {
        // Message 62 with a node becomes "all 62 node", without one "all 62 null". The numbers are
        // the raw message values, so renumbering a message makes the sequence test fail.
        steps.push_back("all " + std::to_string(message) + (node ? " node" : " null"));
    }
    void BroadcastToViewers(int message, LuNode *node) override
    {
        steps.push_back("viewers " + std::to_string(message) + (node ? " node" : " null"));
    }
    void ShowOutput() override { steps.push_back("show output"); }
    void ClearOutput() override { steps.push_back("clear output"); }

    std::vector<std::string> steps;
};

} // namespace

TEST(LuCompileRequestsTest, EachCommandRunsItsFixedSequence)
{
    LuNode *node = reinterpret_cast<LuNode *>(0x1000); // only passed along, never read
    struct Case
    {
        const char *what;
        std::function<void(ILuCompileSteps &)> run;
        std::vector<std::string> expected;
    };
    // The two sequences differ on purpose: the request for one node shows and clears the output
    // after its first two broadcasts, the request for all does so before them and also swaps those
    // broadcasts. A null node runs no step, not even begin and end.
    const Case cases[] = {
        {"one shader or effect",
         [node](ILuCompileSteps &s) { LuRunCompileRequest(s, node); },
         {"begin", "all 62 node", "all 50 node", "show output", "clear output", "viewers 49 node",
          "all 51 node", "end"}},
        {"no node", [](ILuCompileSteps &s) { LuRunCompileRequest(s, nullptr); }, {}},
        {"all shaders",
         [](ILuCompileSteps &s) { LuRunCompileAllRequest(s); },
         {"begin", "show output", "clear output", "all 50 null", "all 62 null", "viewers 49 null",
          "all 51 null", "end"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StepRecorder recorder;
        c.run(recorder);
        EXPECT_EQ(recorder.steps, c.expected);
    }
}

TEST_F(LuCompileCommandsTest,
       CompileShaderReachesEditorsAndViewersInOrderAndLeavesOnlyTheViewersText)
{
    // The texts are markers for the moment of the clear: "committing" and "beginning" must vanish
    // together with "earlier text", while "ended" is written later and must remain.
    editor.writes = {{LU_MSG_COMMIT_BEFORE_COMPILE, u"committing\n"},
                     {LU_MSG_COMPILE_BEGIN, u"beginning\n"},
                     {LU_MSG_COMPILE_END, u"ended\n"}};
    app->OutputText(u"earlier text\n");
    app->CompileShader(shader);
    const std::vector<Received> everybody = {{LU_MSG_COMMIT_BEFORE_COMPILE, P(shader)},
                                             {LU_MSG_COMPILE_BEGIN, P(shader)},
                                             {LU_MSG_COMPILE_END, P(shader)}};
    EXPECT_EQ(editor.received, everybody);
    EXPECT_EQ(generic.received, everybody);
    // Viewers get one message more than the other plug-ins: LU_MSG_COMPILE, between begin and end.
    const std::vector<Received> viewer = {{LU_MSG_COMMIT_BEFORE_COMPILE, P(shader)},
                                          {LU_MSG_COMPILE_BEGIN, P(shader)},
                                          {LU_MSG_COMPILE, P(shader)},
                                          {LU_MSG_COMPILE_END, P(shader)}};
    EXPECT_EQ(d3dViewer.received, viewer);
    EXPECT_EQ(glViewer.received, viewer);
    // The output was cleared after compile-begin and before the viewers compiled.
    EXPECT_EQ(app->GetOutputText(), u"\n\tCOMPILE ERROR: compiled by D3D\n"
                                    u"\n\tCOMPILE ERROR: compiled by OpenGL\n"
                                    u"ended\n");

    // The lists still hold the first compile, so they are emptied to show that a null shader or
    // effect sends nothing at all.
    Forget();
    app->CompileShader(nullptr);
    app->CompileEffect(nullptr);
    EXPECT_TRUE(editor.received.empty());
    EXPECT_TRUE(d3dViewer.received.empty());
}

TEST_F(LuCompileCommandsTest, CompileAllClearsFirstAndAnnouncesBeforeTheEditorsCommit)
{
    // Here the same marker has to survive, because this command clears the output before it
    // announces the compile; only "earlier text" is lost.
    editor.writes = {{LU_MSG_COMPILE_BEGIN, u"beginning\n"}};
    app->OutputText(u"earlier text\n");
    ASSERT_TRUE(app->OnCommand(LU_CMD_COMPILE_ALL));
    // A param1 of 0 means that no single node is meant. Begin comes before commit, the reverse of
    // the order for one shader.
    const std::vector<Received> everybody = {
        {LU_MSG_COMPILE_BEGIN, 0}, {LU_MSG_COMMIT_BEFORE_COMPILE, 0}, {LU_MSG_COMPILE_END, 0}};
    EXPECT_EQ(editor.received, everybody);
    const std::vector<Received> viewer = {{LU_MSG_COMPILE_BEGIN, 0},
                                          {LU_MSG_COMMIT_BEFORE_COMPILE, 0},
                                          {LU_MSG_COMPILE, 0},
                                          {LU_MSG_COMPILE_END, 0}};
    EXPECT_EQ(d3dViewer.received, viewer);
    EXPECT_EQ(app->GetOutputText(), u"beginning\n"
                                    u"\n\tCOMPILE ERROR: compiled by D3D\n"
                                    u"\n\tCOMPILE ERROR: compiled by OpenGL\n");
}

TEST_F(LuCompileCommandsTest, ActiveShaderAndEffectCommandsSayWhatIsMissing)
{
    // No editor frame is active: nothing is compiled.
    ASSERT_TRUE(app->OnCommand(LU_CMD_COMPILE_SHADER));
    // With nothing selected the command still counts as handled, but its only effect is the line
    // in the output.
    EXPECT_TRUE(d3dViewer.received.empty());
    EXPECT_EQ(app->GetOutputText(), u"Can't compile shader: no shader selected.\n");

    app->ClearOutput();
    ASSERT_TRUE(app->OnCommand(LU_CMD_COMPILE_EFFECT));
    EXPECT_TRUE(d3dViewer.received.empty());
    EXPECT_EQ(app->GetOutputText(),
              u"Can't compile shaders in the active effect: no active effect selected.\n");

    app->SetBusy(true); // no preview refresh while the active effect is set
    app->GetWorkspace()->SetActiveEffect(effect);
    app->SetBusy(false);
    ASSERT_TRUE(app->OnCommand(LU_CMD_COMPILE_EFFECT));
    // The list was never emptied in this test, so an exact match also shows that the two refused
    // commands and the change of active effect sent this viewer nothing.
    const std::vector<Received> viewer = {{LU_MSG_COMMIT_BEFORE_COMPILE, P(effect)},
                                          {LU_MSG_COMPILE_BEGIN, P(effect)},
                                          {LU_MSG_COMPILE, P(effect)},
                                          {LU_MSG_COMPILE_END, P(effect)}};
    EXPECT_EQ(d3dViewer.received, viewer);
}

TEST_F(LuCompileCommandsTest, CameraCommandsGoStraightToTheViewersEvenWhenBroadcastsAreBlocked)
{
    struct Case
    {
        int command;
        Received expected;
        // The camera mode the application must report after the command, which is not always the
        // parameter sent: the home command sends 0 and leaves the mode alone.
        int mode;
    };
    // The order of the rows matters. Row i holds mode i + 1, which the check marks below use as an
    // index, and the home row expects the 5 left by the row before it.
    const Case cases[] = {
        {LU_CMD_CAMERA_ROTATE, {LU_MSG_CAMERA_MODE, 1}, 1},
        {LU_CMD_CAMERA_MOVE, {LU_MSG_CAMERA_MODE, 2}, 2},
        {LU_CMD_CAMERA_ZOOM, {LU_MSG_CAMERA_MODE, 3}, 3},
        {LU_CMD_CAMERA_OVERLOADED, {LU_MSG_CAMERA_MODE, 4}, 4},
        {LU_CMD_CAMERA_MOUSE_INPUT, {LU_MSG_CAMERA_MODE, 5}, 5},
        {LU_CMD_CAMERA_HOME, {LU_MSG_CAMERA_HOME, 0}, 5},
    };
    // Stays on for the whole loop, so a camera message sent as an ordinary broadcast would leave
    // the viewers' lists empty.
    app->BlockBroadcast(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        Forget();
        ASSERT_TRUE(app->OnCommand(c.command));
        EXPECT_EQ(d3dViewer.received, std::vector<Received>{c.expected});
        EXPECT_EQ(glViewer.received, std::vector<Received>{c.expected});
        EXPECT_TRUE(editor.received.empty());
        EXPECT_TRUE(generic.received.empty());
        EXPECT_EQ(app->GetCameraMode(), c.mode);
        // Exactly one camera command carries the check mark. With mode 3, cases[2] is the zoom
        // row, so zoom gives 1 and the other four give 0; after the home command mouse input keeps
        // its mark.
        for (int command : {LU_CMD_CAMERA_ROTATE, LU_CMD_CAMERA_MOVE, LU_CMD_CAMERA_ZOOM,
                            LU_CMD_CAMERA_OVERLOADED, LU_CMD_CAMERA_MOUSE_INPUT})
            EXPECT_EQ(LuGetCommandCheck(command, app->GetCommandState()),
                      command == cases[c.mode - 1].command ? 1 : 0);
    }
    app->BlockBroadcast(false);
}

TEST_F(LuCompileCommandsTest, RefreshPreviewCreatesTheViewerOfTheEffectsApiAndShowsTheEffect)
{
    // Being busy holds back the refresh that a new active effect would start, so the explicit
    // RefreshPreview is the only one counted.
    app->SetBusy(true);
    app->GetWorkspace()->SetActiveEffect(effect);
    app->SetBusy(false);
    app->RefreshPreview();
    // Creating a view and showing the effect reach different sets: only the viewer of the matching
    // API is asked to create, but both viewers get LU_MSG_SHOW_EFFECT.
    EXPECT_EQ(d3dViewer.created, std::vector<LuNode *>{effect});
    EXPECT_TRUE(glViewer.created.empty());
    EXPECT_EQ(d3dViewer.received, (std::vector<Received>{{LU_MSG_SHOW_EFFECT, P(effect)}}));
    EXPECT_EQ(glViewer.received, (std::vector<Received>{{LU_MSG_SHOW_EFFECT, P(effect)}}));
    EXPECT_TRUE(editor.received.empty());

    // Without an active effect the viewers are told so.
    Forget();
    app->SetBusy(true);
    app->GetWorkspace()->SetActiveEffect(nullptr);
    app->SetBusy(false);
    app->RefreshPreview();
    EXPECT_EQ(d3dViewer.received, (std::vector<Received>{{LU_MSG_SHOW_EFFECT, 0}}));
    // Forget leaves this list alone, so a size of 1 means that the second refresh created no
    // further viewer.
    EXPECT_EQ(d3dViewer.created.size(), 1u);
    EXPECT_FALSE(app->IsPreviewVisible());
}
