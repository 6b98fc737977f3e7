// The importer's dialogs and its dealings with the host: the folder question, cancelling at each
// step, a refused package, and a package whose last file is not a workspace.
#include "CLuPackageImporter.h"

#include "LuMessageType.h"
#include "LuPackageTestFixture.h"
#include "LuTestZip.h"

namespace {

// Fills in the name and the data and leaves the other fields of LuTestZipEntry at their defaults.
LuTestZipEntry Entry(const std::string &name, const std::string &data)
{
    LuTestZipEntry entry;
    entry.name = name;
    entry.data = data;
    return entry;
}

// Tests queue the user's answers on ui before calling the importer, then read back from ui which
// dialogs were shown and from host what the importer did to the program.
class CLuPackageImporterTest : public LuPackageTest
{
protected:
    // Makes work, the folder most tests give as the answer to the folder dialog. The package's own
    // folder below it, work/Glass, is left for the importer to make.
    void SetUp() override
    {
        LuPackageTest::SetUp();
        std::filesystem::create_directories(Path("work"));
    }
    // A package of two files whose last entry is not a workspace document.
    void WriteTexturePackage()
    {
        // The order matters: the importer opens the last entry as the workspace, so b.dds is the
        // file that the tests expect the host to be asked to load.
        ASSERT_TRUE(
            LuWriteTestZip(Path("Glass.zip"), {Entry("a.dds", "first"), Entry("b.dds", "second")}));
    }
    // Gives one element per matching broadcast, so the size of the result is the number of
    // deliveries. Broadcasts recorded as not delivered are skipped.
    std::vector<int> Delivered(int message) const
    {
        std::vector<int> found;
        for (const LuTestHost::BroadcastRecord &record : host.broadcasts)
            if (record.delivered && record.message == message)
                found.push_back(record.message);
        return found;
    }

    CLuPackageImporter importer;
};

// Import asks in a fixed order: package, save question, folder. Each round answers one step
// further than the round before and cancels there.
TEST_F(CLuPackageImporterTest, CancellingADialogImportsNothingAndSucceeds)
{
    WriteTexturePackage();
    // Comparing this pointer shows that the workspace was not replaced. It serves only while
    // nothing was closed; after a real close a new workspace could get the same address, so the
    // last round checks just for non-null.
    LuEffectWorkspace *before = host.workspace;

    // The package dialog: the open workspace stays.
    ui.QueueOpenFileName(u"", false);
    // A cancelled dialog counts as done, so the result is true; false is kept for failures.
    EXPECT_TRUE(importer.Import(host.workspace));
    EXPECT_EQ(host.workspace, before);
    EXPECT_EQ(host.closeCalls, 0);
    ASSERT_EQ(ui.GetCalls().size(), 1u);
    EXPECT_EQ(ui.GetCalls()[0].type, LU_UI_OPEN_FILE);
    EXPECT_EQ(ui.GetCalls()[0].filter, u"Packaged Files (*.zip)|*.zip|All Files (*.*)|*.*||");

    // The save question of the host's close: the open workspace stays.
    host.SetModified(true);
    // The modified flag set above is what makes the host's close ask about saving, so this round
    // needs a message box answer as well as a file name.
    ui.QueueOpenFileName(Text("Glass.zip"));
    ui.QueueMessageBoxResult(LU_IDCANCEL);
    EXPECT_TRUE(importer.Import(host.workspace));
    EXPECT_EQ(host.workspace, before);
    // The counter records the attempt to close, even though the cancelled question left the
    // workspace open.
    EXPECT_EQ(host.closeCalls, 1);
    // With the flag cleared the next close asks nothing, so the last round needs no message box
    // answer.
    host.SetModified(false);

    // The folder dialog: the workspace is already closed, nothing is unpacked.
    ui.ClearCalls();
    ui.QueueOpenFileName(Text("Glass.zip"));
    ui.QueueFolder(u"", false);
    EXPECT_TRUE(importer.Import(host.workspace));
    EXPECT_NE(host.workspace, nullptr);
    // One call from the cancelled close before and one from this round, which went through.
    EXPECT_EQ(host.closeCalls, 2);
    // The package dialog is call 0 and the folder dialog call 1; a save question would have made a
    // third.
    ASSERT_EQ(ui.GetCalls().size(), 2u);
    EXPECT_EQ(ui.GetCalls()[1].type, LU_UI_BROWSE_FOLDER);
    EXPECT_EQ(ui.GetCalls()[1].text, u"Package will be unpacked into selected folder:");
    // The folder dialog starts in the folder that holds the package, written with a trailing
    // slash.
    EXPECT_EQ(ui.GetCalls()[1].initialDir, LuUtf8ToUtf16(root + "/"));
    EXPECT_FALSE(std::filesystem::exists(Path("work/Glass")));
    EXPECT_TRUE(host.loadedFiles.empty());

    // Only a workspace imports.
    EXPECT_FALSE(importer.Import(nullptr));
    // Nothing left in the queue means that each answer queued above was really asked for.
    EXPECT_EQ(ui.GetPendingAnswerCount(), 0u);
}

// Calls UnpackPackage directly, which takes the package path as given, so no package dialog needs
// an answer here.
TEST_F(CLuPackageImporterTest, AnExistingFolderIsOverwrittenOnlyWhenTheUserSaysSo)
{
    WriteTexturePackage();
    Write("work/Glass/a.dds", "old");
    // The unpacking folder is the chosen folder plus the package's name without its extension:
    // work and Glass.zip give work/Glass/.
    const std::string question = "Unpacking Directory already exists:\n\n" + Path("work/Glass/") +
                                 "\n\nDo you wish to continue and overwrite any duplicated files?";

    ui.QueueFolder(Text("work"));
    ui.QueueMessageBoxResult(LU_IDNO);
    EXPECT_TRUE(importer.UnpackPackage(Text("Glass.zip"), host.workspace));
    ASSERT_EQ(Boxes(), std::vector<std::string>{question});
    EXPECT_EQ(ui.GetMessageBoxes()[0].flags, LU_MB_YESNO | LU_MB_ICONQUESTION);
    EXPECT_EQ(ui.GetMessageBoxes()[0].caption, u"Lumora");
    // The old a.dds is untouched and b.dds is absent, so the answer No stopped the unpacking
    // before its first file.
    EXPECT_EQ(Snapshot(Path("work/Glass")), (std::map<std::string, std::string>{{"a.dds", "old"}}));
    EXPECT_TRUE(host.loadedFiles.empty());

    ui.ClearCalls();
    ui.QueueFolder(Text("work"));
    ui.QueueMessageBoxResult(LU_IDYES);
    // Set so that the check at the end of the test can tell that the importer cleared the flag,
    // although the load fails.
    host.SetModified(true);
    host.broadcasts.clear();
    // The last file is a texture: its load as a workspace fails, and the host is still told.
    EXPECT_FALSE(importer.UnpackPackage(Text("Glass.zip"), host.workspace));
    EXPECT_EQ(Snapshot(Path("work/Glass")),
              (std::map<std::string, std::string>{{"a.dds", "first"}, {"b.dds", "second"}}));
    ASSERT_EQ(host.loadedFiles.size(), 1u);
    EXPECT_EQ(host.loadedFiles[0], Text("work/Glass/b.dds"));
    // The workspace takes the new folder and file name even when the document in that file cannot
    // be loaded.
    EXPECT_EQ(LuUtf16ToUtf8(host.workspace->GetPath()), Path("work/Glass/"));
    EXPECT_EQ(LuUtf16ToUtf8(host.workspace->GetFile()), "b.dds");
    EXPECT_EQ(Delivered(LU_MSG_NODE_UPDATED).size(), 1u);
    EXPECT_EQ(host.titleUpdates, 1);
    EXPECT_FALSE(host.IsModified());
}

TEST_F(CLuPackageImporterTest, ARefusedPackageIsReportedAndLeavesNoFolder)
{
    // From work/Glass the second name would climb two folders to escape.dds in the root, which
    // lies inside the snapshot compared below. The sound entry ahead of it would show up there if
    // files were written before the refusal.
    ASSERT_TRUE(LuWriteTestZip(Path("Glass.zip"),
                               {Entry("a.dds", "first"), Entry("../../escape.dds", "evil")}));
    const auto before = Snapshot(root);
    ui.QueueFolder(Text("work"));

    EXPECT_FALSE(importer.UnpackPackage(Text("Glass.zip"), host.workspace));

    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"Unable to unpack the package:\n\n" + Path("Glass.zip") +
                                       "\n\nThe entry \"../../escape.dds\" would be "
                                       "written outside the unpacking folder."});
    EXPECT_EQ(ui.GetMessageBoxes()[0].flags, LU_MB_OK | LU_MB_ICONERROR);
    EXPECT_EQ(Snapshot(root), before);
    EXPECT_TRUE(host.loadedFiles.empty());
}

TEST_F(CLuPackageImporterTest, AFolderThatCannotBeMadeIsReported)
{
    WriteTexturePackage();
    // A file, and a link to a folder elsewhere, where the package's folder would go.
    Write("work/Glass", "a file");
    std::filesystem::create_directories(Path("elsewhere"));
    std::filesystem::create_directories(Path("links"));
    std::filesystem::create_directory_symlink(Path("elsewhere"), Path("links/Glass"));
    // A plain file and a link to a folder both block the name Glass, and both must give the same
    // message rather than the overwrite question.
    for (const char *folder : {"work", "links"}) {
        SCOPED_TRACE(folder);
        // Drops the boxes of the previous round, so that Boxes() holds this round's message alone.
        ui.ClearCalls();
        ui.QueueFolder(Text(folder));
        EXPECT_FALSE(importer.UnpackPackage(Text("Glass.zip"), host.workspace));
        EXPECT_EQ(Boxes(), std::vector<std::string>{"Unable to create the unpacking folder:\n\n" +
                                                    Path(folder) + "/Glass/"});
    }
    // An importer that followed the link would have put the package's files here.
    EXPECT_TRUE(std::filesystem::is_empty(Path("elsewhere")));
    EXPECT_EQ(Read(Path("work/Glass")), "a file");
}

} // namespace
