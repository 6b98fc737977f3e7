// The package exporter on workspaces built here, with media files written here: what the
// archive holds and in which order, the document's rewritten references, the untouched open
// workspace, and the failures that must leave no package behind.
#include "CLuPackageExporter.h"

#include "LuPackageTestFixture.h"
#include "LuTestZip.h"

#include <ctime>
#include <utime.h>

namespace {

std::string Utf8(const LuString<LuWChar> &text)
{
    return LuUtf16ToUtf8(text.GetBuffer());
}

// Gives each test a saved workspace in the scratch folder fx, holding one group with one effect.
// Models go under the group and textures under the effect; packages are written to the separate
// folder out, so a test can check that folder for leftovers.
class CLuPackageExporterTest : public LuPackageTest
{
protected:
    void SetUp() override
    {
        LuPackageTest::SetUp();
        options.headerFile = Header();
        // Borrowed: the fixture's file host deletes the workspace, and a new workspace in the host
        // would leave this pointer and the group and effect below it dangling.
        workspace = host.workspace;
        std::filesystem::create_directories(Path("fx"));
        std::filesystem::create_directories(Path("out"));
        // Relative media names are looked up from this folder, so "env.dds" means fx/env.dds and
        // "..\models\teapot.x" means models/teapot.x beside fx.
        workspace->SetPath(Text("fx/").c_str());
        workspace->SetFile(u"Glass.luw");
        ASSERT_TRUE(files->SaveWorkspaceAs(Text("fx/Glass.luw").c_str()));
        group = workspace->AddEffectGroup(u"Group");
        ASSERT_NE(group, nullptr);
        effect = new LuDirectXEffect;
        effect->SetName(u"Effect");
        ASSERT_TRUE(group->AddChild(effect));
    }

    LuModelData *AddModel(const char16_t *name, const std::u16string &file)
    {
        // The helpers check with EXPECT because gtest's ASSERT macros return without a value and
        // so cannot stand in a function that returns a node.
        LuModelData *model = new LuModelData(name, file.c_str());
        EXPECT_TRUE(group->AddChild(model));
        return model;
    }
    Lu2DTextureVariable *AddTexture(const char16_t *name, const std::u16string &file)
    {
        Lu2DTextureVariable *texture = new Lu2DTextureVariable;
        texture->SetName(name);
        EXPECT_TRUE(effect->AddChild(texture));
        // The name is set after the texture has joined the tree, unlike a model, which gets its
        // file name in the constructor.
        texture->SetFileName(file.c_str(), true);
        return texture;
    }

    // The archive's entry names in order.
    static std::vector<std::string> EntryNames(const std::vector<LuTestZipContent> &entries)
    {
        std::vector<std::string> names;
        for (const LuTestZipContent &entry : entries)
            names.push_back(entry.name);
        return names;
    }

    // The document stored last, read back through the XML manager with validation.
    std::unique_ptr<LuEffectWorkspace> ReadDocument(const std::vector<LuTestZipContent> &entries)
    {
        // LoadFile takes a path, so the entry's bytes go through a scratch file first. The entries
        // must not be empty, because the last one is taken unchecked.
        Write("document.luw", entries.back().data);
        LuXMLDocHandle doc = xml.CreateDocument();
        // Validation has to be switched on before LoadFile, since it acts during the parse.
        xml.SetValidateOnParse(doc, true);
        std::unique_ptr<LuEffectWorkspace> loaded(new LuEffectWorkspace);
        host.SetBusy(true);
        // Nodes are built only if the parse succeeded. Neither failure returns early, so the busy
        // flag is cleared and the document released on each outcome.
        bool ok = xml.LoadFile(doc, Text("document.luw").c_str()) &&
                  loaded->LoadXMLNode(doc, u"/LUMORA/LuEffectWorkspace", u"Lumora 1.6");
        host.SetBusy(false);
        xml.ReleaseDocument(doc);
        EXPECT_TRUE(ok) << "the stored document does not load with validation";
        // Null tells the caller that loading failed; the test asserts on it before it uses the
        // workspace.
        return ok ? std::move(loaded) : nullptr;
    }

    LuPackageExportOptions options;
    LuEffectWorkspace *workspace = nullptr;
    LuEffectGroup *group = nullptr;
    LuDirectXEffect *effect = nullptr;
};

TEST_F(CLuPackageExporterTest, StoresTheMediaUnderBareNamesThenTheRewrittenDocument)
{
    // Both sizes exceed the writer's block of 4096 bytes and are no multiple of it: 5000 is 4096 +
    // 904, and 9000 is two blocks and 808. A copy that lost or repeated a block would show in the
    // comparison below.
    const std::string teapot = Bytes("teapot", 5000);
    const std::string env = Bytes("env", 9000);
    Write("models/teapot.x", teapot);
    Write("fx/env.dds", env);
    // Shares its bare name with fx/env.dds but not its bytes, so the comparison shows which of the
    // two was stored.
    Write("tex/env.dds", Bytes("other env", 700));
    // These two names differ only in case and must both be stored. They lie in separate folders so
    // that they would not collide on a file system that ignores case.
    Write("a/Wall.dds", Bytes("Wall", 10));
    Write("b/wall.dds", Bytes("wall", 20));
    Write(u8"fx/\u015ctone.dds", Bytes("stone", 30));
    Write("fx/empty.dds", "");

    AddModel(u"Teapot", u"..\\models\\teapot.x");
    // A node without a file name adds no entry and is no error; its reference stays empty in the
    // document.
    AddModel(u"NoModel", u"");
    // The order of these three matters: the first stores env.dds, and the next two find that name
    // taken. The document then points envAbsolute at the bytes of fx/env.dds.
    AddTexture(u"envMap", u"env.dds");
    AddTexture(u"envAbsolute", Text("tex/env.dds"));
    AddTexture(u"envAgain", u".\\env.dds");
    AddTexture(u"upper", Text("a/Wall.dds"));
    AddTexture(u"lower", Text("b/wall.dds"));
    AddTexture(u"stone", u"\u015ctone.dds");
    AddTexture(u"empty", u"empty.dds");
    AddTexture(u"none", u"");

    CLuPackageExporter exporter(options);
    ASSERT_TRUE(exporter.ExportWorkspace(workspace, Text("out/Glass.zip")));
    EXPECT_TRUE(Boxes().empty());

    std::vector<LuTestZipContent> entries = LuReadTestZip(Path("out/Glass.zip"));
    // Ten nodes give seven entries: two have no file, two repeat env.dds, and the document is
    // added at the end. Models come before textures, each in the order they were added.
    ASSERT_EQ(EntryNames(entries),
              (std::vector<std::string>{"teapot.x", "env.dds", "Wall.dds", "wall.dds",
                                        u8"\u015ctone.dds", "empty.dds", "Glass.luw"}));
    const std::map<std::string, std::string> expected = {{"teapot.x", teapot},
                                                         {"env.dds", env},
                                                         {"Wall.dds", Bytes("Wall", 10)},
                                                         {"wall.dds", Bytes("wall", 20)},
                                                         {u8"\u015ctone.dds", Bytes("stone", 30)},
                                                         {"empty.dds", ""}};
    for (const LuTestZipContent &entry : entries) {
        SCOPED_TRACE(entry.name);
        EXPECT_TRUE(entry.whole);
        EXPECT_EQ(entry.method, 8u);
        EXPECT_EQ(entry.flag & 0x800, 0x800u) << "the name is not flagged as UTF-8";
        EXPECT_EQ(entry.externalAttributes, 0u);
        EXPECT_EQ(entry.extraBytes, 0u);
        EXPECT_EQ(entry.commentBytes, 0u);
        // The document has no expected bytes here; it is checked by loading it below.
        if (expected.count(entry.name)) {
            EXPECT_EQ(entry.data, expected.at(entry.name));
        }
    }

    std::unique_ptr<LuEffectWorkspace> document = ReadDocument(entries);
    ASSERT_NE(document, nullptr);
    // Keyed by node name, so the names given to the nodes above must differ, or one reference
    // would hide another.
    std::map<std::string, std::string> references;
    LuLinkedList<LuNode *> models = document->GetDescendantListByType(u"LuModelData");
    for (auto it = models.Begin(); it != models.End(); ++it)
        references[Utf8((*it)->GetName())] = Utf8(static_cast<LuModelData *>(*it)->GetFileName());
    // Asks for LuTextureVariable although the nodes were made as Lu2DTextureVariable; the expected
    // map holds only if the list includes derived types.
    LuLinkedList<LuNode *> textures = document->GetDescendantListByType(u"LuTextureVariable");
    for (auto it = textures.Begin(); it != textures.End(); ++it)
        references[Utf8((*it)->GetName())] =
            Utf8(static_cast<LuTextureVariable *>(*it)->GetFileName());
    // Models keep a ".\" in front of the bare name, textures do not.
    EXPECT_EQ(references, (std::map<std::string, std::string>{{"Teapot", ".\\teapot.x"},
                                                              {"NoModel", ""},
                                                              {"envMap", "env.dds"},
                                                              {"envAbsolute", "env.dds"},
                                                              {"envAgain", "env.dds"},
                                                              {"upper", "Wall.dds"},
                                                              {"lower", "wall.dds"},
                                                              {"stone", u8"\u015ctone.dds"},
                                                              {"empty", "empty.dds"},
                                                              {"none", ""}}));
    EXPECT_EQ(Utf8(document->GetName()), Utf8(workspace->GetName()));
}

TEST_F(CLuPackageExporterTest, TheOpenWorkspaceAndTheHostAreLeftAsTheyWere)
{
    Write("fx/env.dds", Bytes("env", 100));
    Write("models/teapot.x", Bytes("teapot", 100));
    LuModelData *model = AddModel(u"Teapot", u"..\\models\\teapot.x");
    Lu2DTextureVariable *texture = AddTexture(u"envMap", u"env.dds");
    // Set beforehand, so an export that cleared the flag would be noticed.
    host.SetModified(true);
    // Drops the messages caused by building the workspace, so that the loop below judges the
    // export alone.
    host.broadcasts.clear();

    CLuPackageExporter exporter(options);
    ASSERT_TRUE(exporter.ExportWorkspace(workspace, Text("out/Glass.zip")));

    EXPECT_EQ(Utf8(model->GetFileName()), "..\\models\\teapot.x");
    EXPECT_EQ(Utf8(texture->GetFileName()), "env.dds");
    EXPECT_EQ(LuUtf16ToUtf8(workspace->GetPath()), Path("fx/"));
    EXPECT_EQ(LuUtf16ToUtf8(workspace->GetFile()), "Glass.luw");
    EXPECT_TRUE(host.IsModified());
    // Zero means that each block set during the export was lifted again.
    EXPECT_EQ(host.blockCount, 0);
    // A message may be recorded as long as it was not delivered; the export works on a clone, and
    // nobody should hear of it.
    for (const LuTestHost::BroadcastRecord &record : host.broadcasts)
        EXPECT_FALSE(record.delivered) << "message " << record.message << " went out";
    // The node database is unlocked again: a new node is registered.
    std::unique_ptr<LuNode> probe(new LuNode);
    EXPECT_TRUE(host.IsRegistered(probe.get()));
    EXPECT_TRUE(host.IsRegistered(model));
    EXPECT_EQ(xml.GetNumDocuments(), 0);
}

TEST_F(CLuPackageExporterTest, AWorkspaceWithoutMediaHoldsOnlyItsDocument)
{
    CLuPackageExporter exporter(options);
    ASSERT_TRUE(exporter.ExportWorkspace(workspace, Text("out/Plain.zip")));
    std::vector<LuTestZipContent> entries = LuReadTestZip(Path("out/Plain.zip"));
    // The document takes its name from the package, Plain.zip, and not from the workspace file,
    // Glass.luw.
    EXPECT_EQ(EntryNames(entries), (std::vector<std::string>{"Plain.luw"}));
    EXPECT_NE(entries.back().data.find("<LuEffectWorkspace"), std::string::npos);
}

// Each entry is dated with its file's modification time (local time, as zip dates are, in
// two-second steps); times outside the years the record holds are brought within them. The
// workspace document is written for the export, so it is dated now.
TEST_F(CLuPackageExporterTest, EachEntryCarriesItsFilesModificationTime)
{
    // The times are in the order of std::tm: second, minute, hour, day, month from 0, year from
    // 1900. So 31, 45, 13, 15, 5, 104 is 15 June 2004, 13:45:31, and reads back with second 30.
    // Year 75 is 1975, before the first year a record can hold. The -1 lets mktime find out
    // whether summer time applies.
    struct Case
    {
        const char *file;
        std::tm modified;  // local time
        const char *dated; // as read back: year-month-day hour:minute:second
    } cases[] = {
        {"wall.dds", {31, 45, 13, 15, 5, 104, 0, 0, -1, 0, nullptr}, "2004-6-15 13:45:30"},
        {"sky.dds", {0, 0, 0, 1, 0, 80, 0, 0, -1, 0, nullptr}, "1980-1-1 0:0:0"},
        {"old.dds", {12, 30, 8, 3, 2, 75, 0, 0, -1, 0, nullptr}, "1980-1-1 0:0:0"},
    };
    for (Case &c : cases) {
        Write(std::string("fx/") + c.file, c.file);
        const time_t when = std::mktime(&c.modified);
        // Access and modification time are set alike; the writer reads the modification time.
        const struct utimbuf times = {when, when};
        ASSERT_EQ(utime(Path(std::string("fx/") + c.file).c_str(), &times), 0);
        AddTexture(LuUtf8ToUtf16(c.file).c_str(), LuUtf8ToUtf16(c.file));
    }
    // Taken before the export starts, as the lower bound for the document's day.
    const time_t exported = std::time(nullptr);
    CLuPackageExporter exporter(options);
    ASSERT_TRUE(exporter.ExportWorkspace(workspace, Text("out/Dated.zip")));

    // Unpacks the 32-bit date: from the top, 7 bits of years since 1980, 4 of month, 5 of day, 5
    // of hour, 6 of minute and 5 of halved seconds. The year 2004 is stored as 24, and second 30
    // as 15.
    auto dated = [](unsigned long dos) {
        return std::to_string((dos >> 25) + 1980) + "-" + std::to_string((dos >> 21) & 15) + "-" +
               std::to_string((dos >> 16) & 31) + " " + std::to_string((dos >> 11) & 31) + ":" +
               std::to_string((dos >> 5) & 63) + ":" + std::to_string((dos & 31) * 2);
    };
    std::vector<LuTestZipContent> entries = LuReadTestZip(Path("out/Dated.zip"));
    ASSERT_EQ(entries.size(), 4u);
    // Covers the three textures, stored in the order they were added; the fourth entry is the
    // document.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].file);
        EXPECT_EQ(entries[i].name, cases[i].file);
        EXPECT_EQ(dated(entries[i].dosDate), cases[i].dated);
    }
    // The document's day is that of the export (taken before and after, for a midnight).
    auto day = [](time_t when) {
        std::tm local{};
        localtime_r(&when, &local);
        return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
               std::to_string(local.tm_mday);
    };
    const std::string document = dated(entries.back().dosDate);
    // Cuts at the blank, so "2004-6-15 13:45:30" leaves "2004-6-15". The time of day is not
    // compared, since it depends on when the test runs.
    const std::string documentDay = document.substr(0, document.find(' '));
    EXPECT_TRUE(documentDay == day(exported) || documentDay == day(std::time(nullptr))) << document;
}

// Every failure names its cause, and neither a partial package nor a scratch file is left:
// an older package of the same name keeps its bytes.
TEST_F(CLuPackageExporterTest, AFailedExportNamesItsCauseAndLeavesNoPackage)
{
    struct Case
    {
        const char *label;
        std::vector<std::u16string> textures; // file names as the nodes store them
        std::string package;
        std::string message;
    };
    // Readable, so the first case must not list it, while both names after it must appear: one
    // unreadable file does not end the search for others.
    Write("fx/present.dds", "x");
    const std::vector<Case> cases = {
        {"missing media",
         {u"present.dds", u"gone.dds", u"lost.dds"},
         "out/Glass.zip",
         "Unable to export the package: these media files cannot be read:\n\n" +
             Path("fx/gone.dds") + "\n" + Path("fx/lost.dds")},
        {"media that is a folder",
         {u"sub"},
         "out/Glass.zip",
         "Unable to export the package: these media files cannot be read:\n\n" + Path("fx/sub")},
        {"no such folder for the package",
         {},
         "nowhere/Glass.zip",
         "Unable to create the package file:\n\n" + Path("nowhere/Glass.zip")},
    };
    // Opening a folder for reading can succeed, so this case reaches the writer's test for a
    // regular file.
    std::filesystem::create_directories(Path("fx/sub"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Written anew for each case, so that each starts with an older package in place. The last
        // case exports elsewhere and must leave this one alone as well.
        Write("out/Glass.zip", "older package");
        // The effect is shared by the cases, so the textures of the previous one have to go.
        effect->DeleteAllChildren();
        for (size_t i = 0; i < c.textures.size(); ++i)
            AddTexture((u"t" + LuIntToUtf16(static_cast<long long>(i))).c_str(), c.textures[i]);
        // Forgets the previous case's message boxes; exactly one is expected below.
        ui.ClearCalls();
        // Taken after the setup and right before the export. Comparing everything below the root
        // catches a changed older package, a leftover temporary archive and a newly made folder
        // alike.
        const auto before = Snapshot(root);

        CLuPackageExporter exporter(options);
        EXPECT_FALSE(exporter.ExportWorkspace(workspace, Text(c.package)));

        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0], c.message);
        EXPECT_EQ(ui.GetMessageBoxes()[0].caption, u"Lumora");
        EXPECT_EQ(Snapshot(root), before);
        // A failed export has to lift its blocks and release its XML document just as a successful
        // one does.
        EXPECT_EQ(host.blockCount, 0);
        EXPECT_EQ(xml.GetNumDocuments(), 0);
    }
}

TEST_F(CLuPackageExporterTest, TheSaveDialogChoosesThePackage)
{
    CLuPackageExporter exporter(options);

    // Cancelled: nothing written, and the export counts as done.
    ui.QueueSaveFileName(u"", false);
    EXPECT_TRUE(exporter.Export(workspace));
    // One call in all: the dialog, and no message box after the cancel.
    ASSERT_EQ(ui.GetCalls().size(), 1u);
    EXPECT_EQ(ui.GetCalls()[0].type, LU_UI_SAVE_FILE);
    EXPECT_EQ(ui.GetCalls()[0].filter, u"Packaged Files (*.zip)|*.zip|All Files (*.*)|*.*||");
    EXPECT_EQ(ui.GetCalls()[0].initialDir, Text("fx/"));
    EXPECT_EQ(ui.GetCalls()[0].text, u"Save As");
    EXPECT_TRUE(std::filesystem::is_empty(Path("out")));

    // A name without extension gets ".zip"; the document is named after the package.
    ui.QueueSaveFileName(Text("out/Shipped"));
    EXPECT_TRUE(exporter.Export(workspace));
    EXPECT_EQ(EntryNames(LuReadTestZip(Path("out/Shipped.zip"))),
              (std::vector<std::string>{"Shipped.luw"}));

    // Without a folder of its own the dialog starts in the host's workspace directory.
    workspace->SetPath(u"");
    host.workspacePath = Text("out/");
    // Without this, index 0 below would still be the first dialog of this test.
    ui.ClearCalls();
    ui.QueueSaveFileName(u"", false);
    EXPECT_TRUE(exporter.Export(workspace));
    EXPECT_EQ(ui.GetCalls()[0].initialDir, Text("out/"));

    // Only a workspace can be exported.
    EXPECT_FALSE(exporter.Export(effect));
    EXPECT_FALSE(exporter.Export(nullptr));
}

} // namespace
