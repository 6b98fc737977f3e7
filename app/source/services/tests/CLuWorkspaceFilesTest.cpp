// Opening, saving and closing workspace files through the real XML manager and registry
// manager, with the application's side played by a recording host; and the importer of
// version-1.0 files on fixtures written here.
#include "CLuWorkspaceFiles.h"

#include "CLuLegacyImporter.h"
#include "CLuRegistryManager.h"
#include "Lu2DTextureVariable.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuFloatVariable.h"
#include "LuHLSLShader.h"
#include "LuMessageType.h"
#include "LuModelReference.h"
#include "LuPass.h"
#include "LuPath.h"
#include "LuRegistryBranch.h"
#include "LuSampler.h"
#include "LuShaderConstant.h"
#include "LuTestHostMediaClasses.h"
#include "LuTestHostShaderClasses.h"
#include "LuTestHostVariables.h"
#include "LuTestLoaders.h"
#include "LuTestWorkspaceFileHost.h"
#include "LuTextureObject.h"
#include "LuWorkspaceXMLFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A null pointer takes its own branch and does not reach the conversion.
std::string Utf8(const LuWChar *text)
{
    return text ? LuUtf16ToUtf8(text) : "";
}

std::string Utf8(const LuString<LuWChar> &text)
{
    return Utf8(text.GetBuffer());
}

// The application's side: owns the active workspace in the test host and records what it was
// asked to do.
class LuRecordingFileHost : public LuTestWorkspaceFileHost
{
public:
    explicit LuRecordingFileHost(LuTestHost &testHost)
        : LuTestWorkspaceFileHost(testHost)
    {}

    bool CloseWorkspace() override
    {
        // The question comes before anything is replaced: when the user cancels, false goes back
        // and the workspace is untouched. This uses the files pointer, which the fixture must have
        // set by then.
        if (!files->QuerySaveWorkspace(host.IsModified()))
            return false;
        NewWorkspace();
        return true;
    }
    void DestroyActiveWorkspace() override
    {
        // Sent while the old workspace still exists, so listeners can let go of its nodes before
        // NewWorkspace replaces it.
        host.Broadcast(LU_MSG_WORKSPACE_RESET, 0, 0, nullptr);
        NewWorkspace();
    }
    void SetWorkspaceDirectory(const LuWChar *directory) override
    {
        // A std::u16string cannot be assigned from a null pointer, so null is mapped first.
        workspaceDirectory = directory ? directory : u"";
    }
    void SaveDockingLayout() override { ++layoutsSaved; }
    void RestoreDockingLayout() override { ++layoutsRestored; }
    // Begin and end move a counter instead of a flag, so a test can tell a missing end (above 0)
    // from one too many (below 0).
    void BeginWaitCursor() override { ++waitDepth; }
    void EndWaitCursor() override { --waitDepth; }
    // Titles, captions, percentages and the end marker go into one log, which keeps their relative
    // order; a finished operation leaves "end" as the last item.
    void ProgressBegin(const LuWChar *title) override { progress.push_back(Utf8(title)); }
    void ProgressCaption(const LuWChar *caption) override { progress.push_back(Utf8(caption)); }
    void ProgressPosition(int percent) override { progress.push_back(std::to_string(percent)); }
    void ProgressEnd() override { progress.push_back("end"); }
    void PostQuit(int) override { quit = true; }
    void BeginMediaLoad() override { ++mediaDepth; }
    void EndMediaLoad() override { --mediaDepth; }

    // Points back to the object under test and is not owned. It is filled in after construction
    // because CLuWorkspaceFiles itself needs the host first.
    CLuWorkspaceFiles *files = nullptr;
    int mediaDepth = 0;
    std::u16string workspaceDirectory;
    int layoutsSaved = 0, layoutsRestored = 0, waitDepth = 0;
    std::vector<std::string> progress;
    bool quit = false;
};

// Wires a real registry manager and a real CLuWorkspaceFiles to the recording host and starts with
// a new workspace. User answers are queued on ui before the call that will ask for them;
// afterwards the tests read the message boxes, broadcasts and counters.
class CLuWorkspaceFilesTest : public LuWorkspaceXMLFixture
{
protected:
    void AddNodeClasses() override
    {
        LuAddVariableNodeClasses(host);
        LuAddMediaNodeClasses(host);
        LuAddShaderNodeClasses(host);
        // The registry is a tree of nodes too, so its branch class is registered along with the
        // workspace classes.
        host.AddNodeClass<LuRegistryBranch>(u"LuRegistryBranch");
    }
    void SetUp() override
    {
        LuWorkspaceXMLFixture::SetUp();
        registry.SetHeaderFile(LuUtf8ToUtf16(LU_TEST_DATA_DIR "/LuDTDHeader.luw"));
        LuSettingsLocation location;
        // Settings are directed to a file in the scratch folder, and this is done before
        // InitGlobalRegistry runs.
        location.shippedFile = File("settings.luw");
        registry.SetSettingsLocation(location);
        root.reset(new LuRegistryBranch);
        root->SetName(u"Lumora_Global_Registry");
        ASSERT_TRUE(registry.InitGlobalRegistry(root.get()));
        fileHost.reset(new LuRecordingFileHost(host));
        files.reset(new CLuWorkspaceFiles(*fileHost, registry));
        files->SetHeaderFile(LuUtf8ToUtf16(LU_TEST_DATA_DIR "/LuDTDHeader.luw"));
        // Has to precede the first file operation, because the host's CloseWorkspace goes through
        // this pointer.
        fileHost->files = files.get();
        ASSERT_TRUE(files->NewWorkspaceFile(false));
    }
    void TearDown() override
    {
        fileHost.reset();
        // The test host keeps a raw pointer to the workspace. It is cleared once the file host is
        // gone, so the base teardown cannot follow it.
        host.workspace = nullptr;
        root.reset();
        LuWorkspaceXMLFixture::TearDown();
    }
    // The active workspace with an effect "E" holding a pass "P".
    LuEffectWorkspace *Fill()
    {
        // Parents are attached before their children, and the nodes are left to the tree after
        // AddChild. Making the effect active gives the save something to record, which the opening
        // test later expects to find restored.
        LuEffectWorkspace *workspace = host.workspace;
        LuDirectXEffect *effect = new LuDirectXEffect;
        effect->SetName(u"E");
        // EXPECT instead of ASSERT: the fatal form returns without a value and does not compile in
        // a function that returns one.
        EXPECT_TRUE(workspace->AddChild(effect));
        LuPass *pass = new LuPass;
        pass->SetName(u"P");
        EXPECT_TRUE(effect->AddChild(pass));
        workspace->SetActiveEffect(effect);
        return workspace;
    }
    // Keeps the broadcasts that were really delivered, in sending order, with both ends of the
    // range included. Tests clear host.broadcasts first to leave out what setup and saving sent.
    std::vector<int> Delivered(int from, int to) const
    {
        std::vector<int> messages;
        for (const LuTestHost::BroadcastRecord &record : host.broadcasts)
            if (record.delivered && record.message >= from && record.message <= to)
                messages.push_back(record.message);
        return messages;
    }
    // The texts come in the order shown and pile up until ui.ClearCalls, so a test that counts
    // boxes clears them between steps.
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> texts;
        for (const LuUiCall &call : ui.GetMessageBoxes())
            texts.push_back(LuUtf16ToUtf8(call.text));
        return texts;
    }
    void WriteText(const char *name, const std::string &text)
    {
        FILE *file = std::fopen((dir + "/" + name).c_str(), "wb");
        // Writes by length, not up to a terminator, so bytes of value zero inside the text reach
        // the file. An existing file is replaced.
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }

    CLuRegistryManager registry;
    std::unique_ptr<LuRegistryBranch> root;
    std::unique_ptr<LuRecordingFileHost> fileHost;
    std::unique_ptr<CLuWorkspaceFiles> files;
};

TEST_F(CLuWorkspaceFilesTest, OpeningSendsItsEventsInOrderAndRestoresTheActiveEffect)
{
    Fill();
    // A path given here skips the file dialog.
    ASSERT_TRUE(files->SaveWorkspaceAs(File("one.luw").c_str()));
    host.broadcasts.clear();

    ASSERT_TRUE(files->OpenWorkspace(File("one.luw").c_str()));
    // The whole sequence is compared, including the repeated 35 at its end. Message 34 comes
    // first, and it is also the one message in this range that a missing file produces.
    EXPECT_EQ(Delivered(32, 38), (std::vector<int>{34, 37, 36, 32, 38, 33, 35, 35}));
    LuEffectWorkspace *opened = host.workspace;
    // The full path is split on opening: the file name alone here, and the folder with its
    // trailing slash in GetPath.
    EXPECT_EQ(Utf8(opened->GetFile()), "one.luw");
    EXPECT_EQ(Utf8(opened->GetPath()), dir + "/");
    ASSERT_NE(opened->GetActiveEffect(), nullptr);
    EXPECT_EQ(Utf8(opened->GetActiveEffect()->GetName()), "E");
    EXPECT_TRUE(fileHost->open);
    EXPECT_EQ(fileHost->layoutsRestored, 1);
    // Wait cursor and busy count are both back at zero, so each begin on the way through the open
    // had its end.
    EXPECT_EQ(fileHost->waitDepth, 0);
    EXPECT_EQ(host.busyCount, 0);
    EXPECT_EQ(Utf8(fileHost->workspaceDirectory.c_str()), dir + "/");
    LuWChar recent[512];
    // Index 0 is the newest entry of the recent file list.
    registry.GetRecentFile(root.get(), 0, recent, 512);
    EXPECT_EQ(Utf8(recent), dir + "/one.luw");
    EXPECT_EQ(Utf8(host.statusLog.back().c_str()), "Ready");
    EXPECT_TRUE(Boxes().empty());
}

// The texture loader of the test: notes whether the host was inside a media load each time it
// was asked for a file.
class LuScopeTextureLoader : public LuFakeTextureLoader
{
public:
    // Binds to the host's counter itself, not to a copy, so LoadTexture sees the depth at the
    // moment of the call. The host must therefore outlive the loader.
    explicit LuScopeTextureLoader(const int &depth)
        : mediaDepth(depth)
    {}
    bool LoadTexture(const LuWChar *fileName, LuTexture *texture,
                     LuPixelFormatType pixelFormat) override
    {
        // The depth is noted before the fake loader does its work, so a load that fails is
        // recorded too.
        depths.push_back(mediaDepth);
        return LuFakeTextureLoader::LoadTexture(fileName, texture, pixelFormat);
    }
    const int &mediaDepth;
    std::vector<int> depths;
};

// Opening and loading a workspace bring its media nodes up to date inside a media load of the
// host, where files named by many nodes are decoded once; nothing stays open afterwards.
TEST_F(CLuWorkspaceFilesTest, MediaLoadsHappenInsideTheHostsMediaLoad)
{
    // The loader is a local object registered by address; the plug-in list is emptied at the end
    // of the test so that no pointer to it is left for the teardown.
    LuScopeTextureLoader loader(fileHost->mediaDepth);
    host.AddPlugIn(&loader);
    WriteText("tiles.dds", "pixels");
    LuEffectWorkspace *workspace = Fill();
    // Two variables name the same file, by a relative path with a backslash, so opening asks the
    // loader twice.
    for (const char16_t *name : {u"one", u"two"}) {
        Lu2DTextureVariable *texture = new Lu2DTextureVariable;
        texture->SetName(name);
        texture->SetFileName(u".\\tiles.dds", false);
        ASSERT_TRUE(workspace->AddChild(texture));
    }
    ASSERT_TRUE(files->SaveWorkspaceAs(File("media.luw").c_str()));

    // Forgets the loads made while the workspace was built and saved; what follows counts those of
    // opening.
    loader.depths.clear();
    ASSERT_TRUE(files->OpenWorkspace(File("media.luw").c_str()));
    ASSERT_EQ(loader.depths.size(), 2u);
    for (int depth : loader.depths)
        EXPECT_GT(depth, 0);
    EXPECT_EQ(fileHost->mediaDepth, 0);

    // The second round calls LoadWorkspaceFile directly, without OpenWorkspace around it, to show
    // that this entry point opens a media load of its own.
    loader.depths.clear();
    LuEffectWorkspace *again = new LuEffectWorkspace(u"again");
    delete host.workspace;
    host.workspace = again;
    // The texture names are relative, so the workspace is told its folder before it is read.
    again->SetPath((LuUtf8ToUtf16(dir) + u"/").c_str());
    ASSERT_TRUE(files->LoadWorkspaceFile(again, File("media.luw").c_str(), nullptr, false));
    EXPECT_FALSE(loader.depths.empty());
    for (int depth : loader.depths)
        EXPECT_GT(depth, 0);
    EXPECT_EQ(fileHost->mediaDepth, 0);
    host.plugIns.clear();
}

TEST_F(CLuWorkspaceFilesTest, AMissingFileIsReportedAndTheWorkspaceStays)
{
    LuEffectWorkspace *before = Fill();
    EXPECT_FALSE(files->OpenWorkspace(File("none.luw").c_str()));
    // Comparing pointers shows that the workspace was not even rebuilt; an equal copy would fail.
    EXPECT_EQ(host.workspace, before);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0],
              "Error opening workspace:\n\n" + dir + "/none.luw\n\nFile does not exist.");
    // After the first event the open stops, so none of the events that go with a replaced
    // workspace are sent.
    EXPECT_EQ(Delivered(32, 38), (std::vector<int>{34}));

    // A folder of that name is no missing file: the box says what it is.
    mkdir((dir + "/folder.luw").c_str(), 0755);
    // Drops the box of the missing file, so that the count below is again 1.
    ui.ClearCalls();
    EXPECT_FALSE(files->OpenWorkspace(File("folder.luw").c_str()));
    EXPECT_EQ(host.workspace, before);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "Error opening workspace:\n\n" + dir +
                              "/folder.luw\n\nIt is a folder, not a workspace file.");
}

TEST_F(CLuWorkspaceFilesTest, AFileThatFailsValidationIsReadWithAWarning)
{
    Fill();
    ASSERT_TRUE(files->SaveWorkspaceAs(File("v.luw").c_str()));
    std::string text = ReadSaved("v.luw");
    // An attribute the document type does not declare.
    size_t at = text.find("<LuPass ");
    ASSERT_NE(at, std::string::npos);
    // "<LuPass " is 8 characters long, so the attribute lands right behind the space and in front
    // of the existing ones. The file stays well-formed and fails validation alone.
    text.insert(at + 8, "EXTRA=\"1\" ");
    WriteText("v.luw", text);
    ui.ClearCalls();

    ASSERT_TRUE(files->OpenWorkspace(File("v.luw").c_str()));
    std::vector<std::string> boxes = Boxes();
    ASSERT_GE(boxes.size(), 2u); // the parse error, then the warning
    EXPECT_EQ(boxes.back(), "Warning, this Lumora XML Workspace file failed validation.\n"
                            "Resulting workspace may be modified and/or corrupt.");
    // Failing validation does not stop the read: the pass whose tag was altered is there.
    EXPECT_NE(host.workspace->GetDescendant(u"P", false), nullptr);
}

TEST_F(CLuWorkspaceFilesTest, SaveRefusesDirectoriesAndReadOnlyFiles)
{
    Fill();
    mkdir((dir + "/folder.luw").c_str(), 0755);
    EXPECT_FALSE(files->SaveWorkspaceAs(File("folder.luw").c_str()));
    EXPECT_EQ(Utf8(host.output.c_str()), "Save FAILED: " + dir + "/folder.luw is a DIRECTORY.\n");
    // The message names the file and the reason.
    EXPECT_EQ(Boxes().back(), "Unable to save the workspace!\n\n" + dir +
                                  "/folder.luw\n\nA folder of that name is in the way.");

    WriteText("locked.luw", "old");
    chmod((dir + "/locked.luw").c_str(), 0444);
    ui.ClearCalls();
    // The answer is queued before the call, because the box is shown and answered inside
    // WriteWorkspaceFile.
    ui.QueueMessageBoxResult(LU_IDCANCEL);
    // Cancelled: nothing written, and the caller must not take the workspace as saved.
    EXPECT_FALSE(files->WriteWorkspaceFile(host.workspace, File("locked.luw").c_str()));
    EXPECT_EQ(ReadSaved("locked.luw"), "old");
    EXPECT_EQ(Boxes()[0], "This file is read-only. You must save to a different filename.\n");

    // OK leads on to a file dialog, so two answers are queued. The dialog returns "other", which
    // becomes other.luw on disk while the read-only file keeps its text.
    ui.QueueMessageBoxResult(LU_IDOK);
    ui.QueueSaveFileName(File("other"));
    EXPECT_TRUE(files->WriteWorkspaceFile(host.workspace, File("locked.luw").c_str()));
    EXPECT_EQ(ReadSaved("locked.luw"), "old");
    EXPECT_TRUE(LuPathFileExists(File("other.luw"))); // the dialog's default extension
    // The progress display is closed after the detour through the second file name as well.
    EXPECT_EQ(fileHost->progress.back(), "end");
}

// Save As chose a read-only file, and the user then wrote another one: that file, not the
// untouched read-only one, is the newest recent file.
TEST_F(CLuWorkspaceFilesTest, SaveAsOntoAReadOnlyFileListsTheFileWritten)
{
    Fill();
    WriteText("locked.luw", "old");
    chmod((dir + "/locked.luw").c_str(), 0444);
    // The answers are used in this order: the first dialog picks locked.luw, the read-only box is
    // confirmed, and the second dialog picks written.luw.
    ui.QueueSaveFileName(File("locked.luw"));
    ui.QueueMessageBoxResult(LU_IDOK);
    ui.QueueSaveFileName(File("written.luw"));
    ASSERT_TRUE(files->SaveWorkspaceAs(nullptr));
    EXPECT_EQ(ReadSaved("locked.luw"), "old");
    LuWChar recent[512];
    // Ends the buffer up front, so it reads as an empty name if the registry writes nothing into
    // it.
    recent[0] = 0;
    registry.GetRecentFile(root.get(), 0, recent, 512);
    EXPECT_EQ(LuPathGetFileName(recent), u"written.luw");
    EXPECT_EQ(Utf8(host.workspace->GetFile()), "written.luw");
}

TEST_F(CLuWorkspaceFilesTest, SaveAsMovesTheWorkspaceAndRestoresItWhenTheWriteFails)
{
    LuEffectWorkspace *workspace = Fill();
    mkdir((dir + "/sub").c_str(), 0755);
    // One queued name is enough: SaveWorkspace finds no file name on the workspace and goes
    // through the dialog once.
    ui.QueueSaveFileName(File("sub/moved.luw"));
    host.broadcasts.clear();
    ASSERT_TRUE(files->SaveWorkspace()); // no name yet: Save As
    EXPECT_EQ(Utf8(workspace->GetFile()), "moved.luw");
    EXPECT_EQ(Utf8(workspace->GetPath()), dir + "/sub/");
    // Counts broadcasts whether or not they were delivered, unlike Delivered. A Save that turns
    // into a Save As makes two requests.
    int requested = 0;
    for (const LuTestHost::BroadcastRecord &record : host.broadcasts)
        requested += record.message == LU_MSG_SAVE_REQUESTED ? 1 : 0;
    EXPECT_EQ(requested, 2);

    // A folder with the chosen name makes the write fail. The workspace must then carry its
    // earlier name and folder again, or the next plain Save would aim at blocked.luw.
    mkdir((dir + "/blocked.luw").c_str(), 0755);
    ui.QueueSaveFileName(File("blocked.luw"));
    EXPECT_FALSE(files->SaveWorkspaceAs(nullptr));
    EXPECT_EQ(Utf8(workspace->GetFile()), "moved.luw");
    EXPECT_EQ(Utf8(workspace->GetPath()), dir + "/sub/");
    // The block count must return to zero on the failing path too.
    EXPECT_EQ(host.blockCount, 0);
}

TEST_F(CLuWorkspaceFilesTest, ClosingAsksAndHonoursTheAnswer)
{
    LuEffectWorkspace *workspace = Fill();
    // Cancel is the answer that makes the query return false, which tells the caller to stop
    // closing.
    ui.QueueMessageBoxResult(LU_IDCANCEL);
    EXPECT_FALSE(files->QuerySaveWorkspace(true));
    EXPECT_EQ(host.workspace, workspace);

    ui.QueueMessageBoxResult(LU_IDYES);
    // Yes means saving, and this workspace has no name yet, so the file dialog needs an answer
    // too.
    ui.QueueSaveFileName(File("asked.luw"));
    host.broadcasts.clear();
    EXPECT_TRUE(files->QuerySaveWorkspace(true));
    EXPECT_TRUE(LuPathFileExists(File("asked.luw")));
    EXPECT_EQ(host.workspace->GetDescendant(u"E", false), nullptr); // a new empty workspace
    EXPECT_FALSE(fileHost->open);
    // The range reaches one message further than in the other tests. Just the two ends are
    // checked, so what is sent between closing and closed may change.
    std::vector<int> events = Delivered(32, 39);
    EXPECT_EQ(events.front(), LU_MSG_WORKSPACE_CLOSING);
    EXPECT_EQ(events.back(), LU_MSG_WORKSPACE_CLOSED);
}

TEST_F(CLuWorkspaceFilesTest, AFailedReadRunsNoPostLoadSteps)
{
    // The tag is cut off in the middle, so the parser fails before a node tree exists.
    WriteText("broken.luw", "<LUMORA><nothing");
    host.broadcasts.clear();
    EXPECT_FALSE(
        files->LoadWorkspaceFile(host.workspace, File("broken.luw").c_str(), nullptr, false));
    // Messages 33 to 35 belong to a completed open and must not follow a failed read; the busy
    // count still has to be released.
    EXPECT_TRUE(Delivered(33, 35).empty());
    EXPECT_EQ(host.busyCount, 0);
}

TEST_F(CLuWorkspaceFilesTest, DefaultEffectDirectory)
{
    LuWChar buffer[512];
    setenv("LUMORA_EFFECT_DIRECTORY", "/srv/effects", 1);
    GetDefaultEffectDirectory(buffer, 512);
    // The variable is set without a trailing slash and the function adds it, so callers can append
    // a file name directly.
    EXPECT_EQ(Utf8(buffer), "/srv/effects/");
    // The size counts the terminator: of "/srv/effects/" five characters fit into 6, which leaves
    // "/srv/".
    GetDefaultEffectDirectory(buffer, 6);
    EXPECT_EQ(Utf8(buffer), "/srv/");
    // Removing the variable selects the fallback beside the module and keeps the setting from
    // reaching later tests.
    unsetenv("LUMORA_EFFECT_DIRECTORY");
    GetDefaultEffectDirectory(buffer, 512);
    EXPECT_EQ(Utf8(buffer), Utf8(LuPathGetModuleDirectory().c_str()) + "Examples/");
}

// A version-1.0 file covering the element kinds; ELEMENT children give vector components.
std::string LegacyFile(const std::string &extraInPass)
{
    // The text of extraInPass goes in at the end of the second pass, so a test can add one element
    // to a file that is otherwise complete.
    return "<?xml version=\"1.0\"?>\n<LUMORA>\n"
           "<WORKSPACE DESC=\"Old\" VALIDATION=\"v1\">\n"
           " <EFFECT_GROUP DESC=\"Group\">\n"
           "  <EFFECT DESC=\"Fx\" CURRENT_EFFECT=\"TRUE\">\n"
           "   <MODEL DESC=\"Teapot\">teapot.x</MODEL>\n"
           "   <TEXTURE DESC=\"Base\" ARTIST_EDITABLE=\"TRUE\">base.tga</TEXTURE>\n"
           "   <VARIABLE DESC=\"view_proj_matrix\" ARTIST_EDITABLE=\"FALSE\" TYPE=\"MATRIX\" "
           "MATRIX_TYPE=\"FLOAT\">" +
           [] {
               // A lambda called on the spot builds the matrix children inside the concatenation:
               // 16 elements with the values 0 to 15.
               std::string elements;
               for (int i = 0; i < 16; ++i)
                   elements += "<ELEMENT TYPE=\"FLOAT\" CURRENT=\"" + std::to_string(i) + "\"/>";
               return elements;
           }() +
           "</VARIABLE>\n"
           "   <VARIABLE DESC=\"note\" ARTIST_EDITABLE=\"FALSE\" TYPE=\"TEXT\"/>\n"
           "   <VARIABLE DESC=\"scale\" ARTIST_EDITABLE=\"TRUE\" TYPE=\"FLOAT\" CURRENT=\"2.5\"/>\n"
           "   <PASS DESC=\"First\" PASS_DISABLED=\"FALSE\"/>\n"
           "   <PASS DESC=\"Second\" PASS_DISABLED=\"TRUE\">\n"
           "    <TEXTURE_OBJECT DESC=\"Stage\">\n"
           "     <TEXTURE_UNIT TYPE=\"INT\" CURRENT=\"0\"/>\n"
           "     <TEXTURE_REF DESC=\"ref\">Base</TEXTURE_REF>\n"
           "     <SAMPLER_STATE DESC=\"s\"><STATE TYPE=\"UINT\" CURRENT=\"5\"/>"
           "<VALUE TYPE=\"UINT\" CURRENT=\"2\"/></SAMPLER_STATE>\n"
           "    </TEXTURE_OBJECT>\n"
           "    <PIXEL_SHADER DESC=\"ps\" ASM=\"FALSE\" TARGET=\"ps_2_0\" ENTRYPOINT=\"main\">\n"
           "     <CODE>float4 main() : COLOR { return scale; }</CODE>\n"
           "     <CONSTANT DESC=\"scale\"><REGISTER TYPE=\"INT\" CURRENT=\"4\"/></CONSTANT>\n"
           "     <SAMPLER DESC=\"baseMap\"/>\n"
           "    </PIXEL_SHADER>\n" +
           extraInPass +
           "   </PASS>\n"
           "  </EFFECT>\n"
           " </EFFECT_GROUP>\n"
           "</WORKSPACE>\n</LUMORA>\n";
}

TEST_F(CLuWorkspaceFilesTest, VersionOneFilesAreImportedAndConverted)
{
    WriteText("old.luw", LegacyFile(""));
    ASSERT_TRUE(files->OpenWorkspace(File("old.luw").c_str()));
    EXPECT_EQ(Boxes().back(), "This workspace has been converted from an earlier file format.\n"
                              "All subsequent saves will be in the latest file format.");
    LuEffectWorkspace *workspace = host.workspace;
    EXPECT_EQ(Utf8(workspace->GetName()), "Old");
    EXPECT_EQ(Utf8(workspace->GetValidationString()), "v1");
    ASSERT_NE(workspace->GetActiveEffect(), nullptr);
    EXPECT_EQ(Utf8(workspace->GetActiveEffect()->GetName()), "Fx");
    EXPECT_EQ(workspace->GetDescendant(u"note", false), nullptr); // TEXT variables are skipped

    LuVariable *matrix =
        dynamic_cast<LuVariable *>(workspace->GetDescendant(u"view_proj_matrix", false));
    ASSERT_NE(matrix, nullptr);
    // The old file gives this variable no semantic; the importer derives it from the name
    // view_proj_matrix.
    EXPECT_EQ(Utf8(matrix->GetVariableSemantic()), "ViewProjection");
    // The shader constant in the second pass is called scale as well, so the class name is passed
    // to pick the variable.
    LuFloatVariable *scale = dynamic_cast<LuFloatVariable *>(
        workspace->GetDescendant(u"scale", u"LuFloatVariable", false));
    ASSERT_NE(scale, nullptr);
    EXPECT_FLOAT_EQ(scale->GetValue(), 2.5f);
    EXPECT_TRUE(scale->IsArtistEditable());

    LuPass *second = dynamic_cast<LuPass *>(workspace->GetDescendant(u"Second", false));
    ASSERT_NE(second, nullptr);
    // Pass indices start at 0 and count disabled passes, so the second one has index 1.
    EXPECT_EQ(second->GetPassIndex(), 1);
    // The file states the opposite sense: PASS_DISABLED="TRUE" turns into not enabled.
    EXPECT_FALSE(second->IsEnabled());
    // The pass had no model reference: one named after the effect's model was added.
    LuNode *reference = second->GetFirstChildOfType(u"LuModelReference");
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(Utf8(reference->GetName()), "Teapot");
    // A texture object takes its texture reference's name.
    LuNode *stage = second->GetFirstChildOfType(u"LuTextureObject");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(Utf8(stage->GetName()), "Base");

    LuHLSLShader *shader =
        dynamic_cast<LuHLSLShader *>(second->GetFirstChildOfType(u"LuHLSLShader"));
    ASSERT_NE(shader, nullptr);
    // rfind with start position 0 can match at the very beginning alone, so this is a test for a
    // prefix.
    EXPECT_EQ(Utf8(shader->GetShaderCode()).rfind("// Begin Declaration Block\n", 0), 0u);
    // The 4 in c4 comes from the REGISTER child of the constant. The sampler has no such child and
    // is declared without a register. The block stands in front of the original code, after a
    // blank line.
    EXPECT_NE(Utf8(shader->GetShaderCode())
                  .find("float scale: register(c4);\n"
                        "sampler baseMap;\n// End Declaration Block\n\n"
                        "float4 main()"),
              std::string::npos);
}

// A failed open says so once, naming the file and what the parser found, and never shows the
// bytes of a file that is no text.
TEST_F(CLuWorkspaceFilesTest, AFailedOpenGivesOneBoxWithTheFileAndTheReason)
{
    // The reason is a part of the expected message, not the whole, so the parser's exact wording
    // may vary around it.
    struct Case
    {
        const char *name;
        std::string bytes;
        const char *reason;
    };
    std::string binary;
    // The factor 7919 is odd, so 256 steps in a row give each byte value once and the 512 bytes
    // hold each twice, control characters and zero included. The data starts with 13, 252, 235,
    // which is no start of a tag.
    for (int i = 0; i < 512; ++i)
        binary += static_cast<char>((i * 7919 + 13) & 0xff);
    const Case cases[] = {
        {"garbage.luw", binary, "Start tag expected"},
        {"truncated.luw", "<?xml version=\"1.0\"?>\n<LUMORA>\n<LuEffectWorkspace NAME=\"x\"",
         "(line "},
        {"empty.luw", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(c.name, c.bytes);
        ui.ClearCalls();
        EXPECT_FALSE(files->OpenWorkspace(File(c.name).c_str()));
        ASSERT_EQ(Boxes().size(), 1u);
        const std::string box = Boxes()[0];
        EXPECT_EQ(
            box.rfind("An Error occurred while opening this workspace!\n\n" + dir + "/" + c.name,
                      0),
            0u)
            << box;
        EXPECT_NE(box.find(c.reason), std::string::npos) << box;
        // Read as unsigned: where char is signed, the bytes of a non-ASCII path would be negative
        // and fail the lower bound.
        for (unsigned char ch : box)
            EXPECT_TRUE(ch >= 0x20 || ch == '\n') << "a raw byte in the box";
    }
}

TEST_F(CLuWorkspaceFilesTest, MalformedVersionOneElementsFailTheImport)
{
    // Each fragment has one flaw and is placed in an otherwise complete file, so the failure can
    // be traced to it. One bad element rejects the whole file; the importer does not skip it.
    const char *cases[] = {
        "<VARIABLE DESC=\"f\" ARTIST_EDITABLE=\"FALSE\" TYPE=\"FLOAT\"/>\n", // no CURRENT
        "<VARIABLE DESC=\"m\" ARTIST_EDITABLE=\"FALSE\" TYPE=\"MATRIX\" MATRIX_TYPE=\"FLOAT\">"
        "<ELEMENT TYPE=\"FLOAT\" CURRENT=\"1\"/></VARIABLE>\n", // not 16 elements
        "<VARIABLE DESC=\"i\" TYPE=\"INT\"/>\n",                // no ARTIST_EDITABLE
        "<VARIABLE DESC=\"t\" ARTIST_EDITABLE=\"FALSE\"/>\n",   // no TYPE
        "<RENDER_STATE_BLOCK DESC=\"b\"><RENDER_STATE DESC=\"r\">"
        "<STATE TYPE=\"INT\" CURRENT=\"5\"/></RENDER_STATE></RENDER_STATE_BLOCK>\n",
    };
    for (const char *extra : cases) {
        SCOPED_TRACE(extra);
        WriteText("bad.luw", LegacyFile(extra));
        ui.ClearCalls();
        EXPECT_FALSE(files->OpenWorkspace(File("bad.luw").c_str()));
        // One box, naming the file.
        ASSERT_EQ(Boxes().size(), 1u);
        // These files are well-formed XML, so there is no parser position to report and the
        // general sentence stands in its place.
        EXPECT_EQ(Boxes().back(), "An Error occurred while opening this workspace!\n\n" + dir +
                                      "/bad.luw\n\nThe file holds no Lumora workspace, in this or "
                                      "an earlier format.");
        EXPECT_EQ(Utf8(host.workspace->GetFile()), "");
        // The new empty workspace left behind is usable as after New (it can be saved).
        EXPECT_TRUE(fileHost->open);
    }
}

TEST(CLuLegacyImporterTest, DeclarationBlockOfConstantsAndSamplers)
{
    LuTestHost host;
    // The effect library, node classes and child rules are set up before the first AddChild, whose
    // result is asserted.
    ASSERT_TRUE(LuEffectInit());
    LuAddShaderNodeClasses(host);
    host.DeclareChildRules(LuTestHost::StandardChildRules());
    {
        // The inner block destroys the shader and its children before LuEffectUninitialize runs.
        LuHLSLShader shader(u"ps", true);
        shader.SetCode(u"code");
        // The last argument is the register: 4 becomes "register(c4)", while -1 for world leaves
        // the register out. The string variable adds no line to the block although it has register
        // 2.
        ASSERT_TRUE(shader.AddChild(new LuShaderConstant(u"scale", u"LuFloatVariable", 4)));
        ASSERT_TRUE(shader.AddChild(new LuShaderConstant(u"world", u"LuMatrixVariable", -1)));
        ASSERT_TRUE(shader.AddChild(new LuShaderConstant(u"text", u"LuStringVariable", 2)));
        LuSampler *sampler = new LuSampler;
        sampler->SetName(u"baseMap");
        ASSERT_TRUE(shader.AddChild(sampler));
        // Constants are written first, then samplers, and the shader's own code is kept behind the
        // block.
        InsertDeclarationBlock(&shader);
        EXPECT_EQ(Utf8(shader.GetShaderCode()),
                  "// Begin Declaration Block\nfloat scale: register(c4);\nfloat4x4 world;\n"
                  "sampler baseMap;\n"
                  "// End Declaration Block\n\ncode");
    }
    LuEffectUninitialize();
}

} // namespace
