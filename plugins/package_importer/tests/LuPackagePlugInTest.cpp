// The two modules as the program meets them: loaded by the host's plug-in manager from a
// plug-in folder, accepted with their descriptors, and driven through their plug-in objects.
#include "CLuPlugInManager.h"
#include "LuPackageTestFixture.h"
#include "LuPath.h"

namespace {

class LuPackagePlugInTest : public LuPackageTest
{
protected:
    void SetUp() override
    {
        LuPackageTest::SetUp();
        std::filesystem::create_directories(Path("plugins"));
        for (const char *name : {"LuPackageExporter.so", "LuPackageImporter.so"})
            ASSERT_TRUE(
                LuPathCopyFile(LuUtf8ToUtf16(std::string(LU_TEST_PLUGIN_MODULE_DIR "/") + name),
                               Text(std::string("plugins/") + name), false))
                << name;
        ASSERT_TRUE(manager.LoadPlugIns(Text("plugins/")));
    }
    void TearDown() override
    {
        manager.FreePlugIns();
        manager.UnloadPlugIns();
        LuPackageTest::TearDown();
    }

    CLuPlugInManager manager;
};

TEST_F(LuPackagePlugInTest, BothModulesAreAcceptedAndHandleOnlyTheWorkspace)
{
    ASSERT_EQ(manager.GetTypeList(LU_PLUGIN_TYPE_EXPORTER).size(), 1u);
    ASSERT_EQ(manager.GetTypeList(LU_PLUGIN_TYPE_IMPORTER).size(), 1u);
    CLuPlugInData *exporter = manager.GetTypeList(LU_PLUGIN_TYPE_EXPORTER).front();
    CLuPlugInData *importer = manager.GetTypeList(LU_PLUGIN_TYPE_IMPORTER).front();
    EXPECT_EQ(LuUtf16ToUtf8(exporter->info.name), "Package Exporter");
    EXPECT_EQ(LuUtf16ToUtf8(importer->info.name), "Package Importer");
    EXPECT_NE(exporter->info.plugInID, importer->info.plugInID);
    for (CLuPlugInData *record : {exporter, importer}) {
        EXPECT_EQ(record->info.numNodeTypes, 1);
        EXPECT_EQ(LuUtf16ToUtf8(record->info.nodeTypes[0].GetBuffer()), "LuEffectWorkspace");
        EXPECT_EQ(record->info.api[0], 0);
        EXPECT_TRUE(record->HandlesNode(host.workspace));
        EXPECT_FALSE(record->plugIn->HasPropertyDlg());
        EXPECT_EQ(record->plugIn->MessageHandler(LU_MSG_NODE_UPDATED, 0, 0, nullptr), 0);
    }

    ILuExporterPlugIn *exporterObject = dynamic_cast<ILuExporterPlugIn *>(exporter->plugIn);
    ILuImporterPlugIn *importerObject = dynamic_cast<ILuImporterPlugIn *>(importer->plugIn);
    ASSERT_NE(exporterObject, nullptr);
    ASSERT_NE(importerObject, nullptr);
    EXPECT_EQ(exporterObject->GetExportType(), 0);

    // Through the objects: a node that is not a workspace is refused, a cancelled dialog ends
    // the call as done.
    std::unique_ptr<LuNode> group(new LuEffectGroup);
    EXPECT_FALSE(exporterObject->Export(group.get()));
    EXPECT_FALSE(importerObject->Import(group.get()));
    ui.QueueSaveFileName(u"", false);
    EXPECT_TRUE(exporterObject->Export(host.workspace));
    ui.QueueOpenFileName(u"", false);
    EXPECT_TRUE(importerObject->Import(host.workspace));
    EXPECT_EQ(ui.GetCalls().size(), 2u);
    EXPECT_EQ(ui.GetPendingAnswerCount(), 0u);
}

// The module's exporter writes a package that the module's importer unpacks.
TEST_F(LuPackagePlugInTest, TheModulesCarryAPackageThere)
{
    ILuExporterPlugIn *exporter = dynamic_cast<ILuExporterPlugIn *>(
        manager.GetTypeList(LU_PLUGIN_TYPE_EXPORTER).front()->plugIn);
    ILuImporterPlugIn *importer = dynamic_cast<ILuImporterPlugIn *>(
        manager.GetTypeList(LU_PLUGIN_TYPE_IMPORTER).front()->plugIn);
    Write("fx/env.dds", Bytes("env", 5000));
    host.workspace->SetPath(Text("fx/").c_str());
    host.workspace->SetFile(u"Glass.luw");
    Lu2DTextureVariable *texture = new Lu2DTextureVariable;
    ASSERT_TRUE(host.workspace->AddChild(texture));
    texture->SetFileName(u"env.dds", true);

    ui.QueueSaveFileName(Text("Glass.zip"));
    ASSERT_TRUE(exporter->Export(host.workspace));
    ui.QueueOpenFileName(Text("Glass.zip"));
    std::filesystem::create_directories(Path("in"));
    ui.QueueFolder(Text("in"));
    // The module looks for the default header beside the program, which tests do not have;
    // the document is read without validation then, and the load still succeeds.
    ui.SetUnansweredResult(LU_IDOK);
    EXPECT_TRUE(importer->Import(host.workspace));
    EXPECT_EQ(Read(Path("in/Glass/env.dds")), Bytes("env", 5000));
    ASSERT_EQ(host.loadedFiles.size(), 1u);
    EXPECT_EQ(host.loadedFiles[0], Text("in/Glass/Glass.luw"));
    EXPECT_EQ(LuUtf16ToUtf8(host.workspace->GetPath()), Path("in/Glass/"));
}

} // namespace
