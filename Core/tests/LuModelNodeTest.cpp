/*
 * Pins down when a model node reads its geometry file, and how it names, describes, copies and
 * saves itself. A node joins a workspace tree, an update reaches it, and the fake loader notes
 * each attempt in its loaded list while the host collects the output text. Both records grow
 * through a test, so a later count depends on the steps before it. Nodes given to AddChild belong
 * to the tree, which the fixture deletes at the end; copies that never join a tree are deleted by
 * hand.
 */
#include "LuMediaTestFixture.h"
#include "LuMeshModelContainer.h"
#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuPath.h"
#include "LuTestXMLManager.h"

namespace {

std::string Text(const LuWChar *text)
{
    return LuUtf16ToUtf8(text);
}

// A model without a mesh container also gives 0, so a result of 0 does not tell a missing
// container from an empty one. Tests that care check GetMeshContainer as well.
int Vertices(const LuModelData &model)
{
    int vertices = 0;
    int primitives = 0;
    if (model.GetMeshContainer())
        model.GetMeshContainer()->GetGeometryStatistics(vertices, primitives);
    return vertices;
}

} // namespace

// With no file name there is nothing to read, so the node counts as loaded and LoadModel succeeds
// without calling the loader or writing output.
TEST_F(LuMediaTest, ModelWithoutFileIsValidAndLoadedWithoutLoader)
{
    LuModelData *model = new LuModelData;
    ASSERT_TRUE(workspace->AddChild(model));
    EXPECT_TRUE(model->IsNodeValid());
    EXPECT_TRUE(model->IsLoaded());
    EXPECT_TRUE(model->LoadModel());
    EXPECT_TRUE(geometryLoader.loaded.empty());
    EXPECT_EQ(host->output, u"");
    EXPECT_EQ(Text(model->GetDescription()),
              "Model: No associated file, with 0 vertices and 0 primitives, LHS orientation");
    // A description that was set replaces only the leading part, "Model: No associated file". The
    // counts and the orientation are still appended.
    model->SetDescription(u"Teapot stand-in");
    model->SetOrientation(LU_MODEL_ORIENTATION_RHS);
    EXPECT_EQ(Text(model->GetDescription()),
              "Teapot stand-in, with 0 vertices and 0 primitives, RHS orientation");
}

TEST_F(LuMediaTest, ModelOrientationComesFromThePreferences)
{
    // Set before the model is constructed, since a new model starts with the preferred
    // orientation.
    host->generalPreferences.modelOrientation = LU_MODEL_ORIENTATION_RHS;
    LuModelData model;
    EXPECT_EQ(model.GetOrientation(), LU_MODEL_ORIENTATION_RHS);
    EXPECT_EQ(model.GetName(), u"Model");
}

TEST_F(LuMediaTest, ModelLoadsLazilyInTheActiveWorkspace)
{
    std::u16string file = File("teapot.x");
    LuModelData *model = new LuModelData(u"Teapot", file.c_str());
    // Construction alone reads nothing, even though the file exists. Joining the active workspace
    // triggers the load, with no call to UpdateAll.
    EXPECT_FALSE(model->IsLoaded());
    ASSERT_TRUE(workspace->AddChild(model));
    ASSERT_EQ(geometryLoader.loaded.size(), 1u);
    // The node keeps the relative name, while the loader is handed the full path in the workspace
    // folder.
    EXPECT_EQ(geometryLoader.loaded[0], FullPath("teapot.x"));
    EXPECT_TRUE(model->IsLoaded());
    EXPECT_EQ(Vertices(*model), 3);
    EXPECT_EQ(host->output, u"Loading Model \"" + FullPath("teapot.x") + u"\"...Done\n");
    EXPECT_TRUE(model->IsNodeValid());
    EXPECT_EQ(Text(model->GetDescription()),
              "Model: \"teapot.x\", with 3 vertices and 1 primitives, LHS orientation");
    // Loaded: further updates read nothing.
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    EXPECT_EQ(geometryLoader.loaded.size(), 1u);
}

TEST_F(LuMediaTest, ModelsOutsideTheActiveWorkspaceNeverLoad)
{
    std::u16string file = File("teapot.x");
    // A template or clipboard copy: a workspace tree that is not the host's active one.
    LuEffectWorkspace copy(u"Template");
    LuModelData *model = new LuModelData(u"Teapot", file.c_str());
    ASSERT_TRUE(copy.AddChild(model));
    copy.UpdateAll(LU_NODE_UPDATE_GENERAL, &copy);
    // True here means only that nothing went wrong. Whether geometry is present has to be asked
    // with IsLoaded, which stays false.
    EXPECT_TRUE(model->LoadModel());
    EXPECT_FALSE(model->IsLoaded());
    EXPECT_TRUE(geometryLoader.loaded.empty());
    EXPECT_EQ(host->output, u"");
}

TEST_F(LuMediaTest, FailedModelLoadIsRetriedOnlyAfterTheFileChanges)
{
    geometryLoader.succeed = false;
    std::u16string file = File("broken.x");
    LuModelData *model = new LuModelData(u"Broken", file.c_str());
    ASSERT_TRUE(workspace->AddChild(model));
    // The list records attempts, so a failed load counts too.
    ASSERT_EQ(geometryLoader.loaded.size(), 1u);
    EXPECT_FALSE(model->IsLoaded());
    // Without the memory of the failure, each general update would try the broken file again and
    // the count would reach 4.
    for (int i = 0; i < 3; ++i)
        workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    EXPECT_EQ(geometryLoader.loaded.size(), 1u);

    // The loader still fails, so the second attempt comes from the newer modification time alone.
    Touch("broken.x");
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    EXPECT_EQ(geometryLoader.loaded.size(), 2u);

    geometryLoader.succeed = true;
    std::u16string other = File("other.x");
    // A different name lifts the block as well: the new file is tried at once, with no change on
    // disk.
    model->SetFileName(other.c_str(), true);
    EXPECT_EQ(geometryLoader.loaded.size(), 3u);
    EXPECT_TRUE(model->IsLoaded());
}

TEST_F(LuMediaTest, ModelFileNameChanges)
{
    std::u16string first = File("a.x");
    std::u16string second = File("b.x");
    LuModelData *model = new LuModelData(u"M", first.c_str());
    ASSERT_TRUE(workspace->AddChild(model));
    // Lets the model take one plug-in data child. Whether that child survives shows if a name
    // change was treated as a new file.
    model->AddNodeTypeChildRule(u"LuNode.LuPlugInData", 0, 1);
    ASSERT_TRUE(model->AddChild(new TestNode(u"LuPlugInData", u"Settings")));
    ASSERT_EQ(geometryLoader.loaded.size(), 1u);

    // The same name: nothing happens, the plug-in data stays.
    model->SetFileName(first.c_str(), true);
    EXPECT_EQ(geometryLoader.loaded.size(), 1u);
    EXPECT_EQ(model->GetNumChildren(), 1);

    // A new name while broadcasts are blocked: stored, still loaded, nobody told.
    host->BlockBroadcast(true);
    // The model now carries the name b.x but still holds the geometry read from a.x, which is why
    // the loader count stays at 1.
    model->SetFileName(second.c_str(), true);
    host->BlockBroadcast(false);
    EXPECT_EQ(model->GetFileName(), second.c_str());
    EXPECT_TRUE(model->IsLoaded());
    EXPECT_EQ(geometryLoader.loaded.size(), 1u);
    EXPECT_EQ(model->GetNumChildren(), 0) << "a new file drops the generator's settings";

    // A new name with notification reloads at once.
    model->SetFileName(first.c_str(), true);
    EXPECT_EQ(geometryLoader.loaded.size(), 2u);
    EXPECT_TRUE(model->IsLoaded());

    // Without notification the node waits for the next general update.
    model->SetFileName(second.c_str(), false);
    EXPECT_FALSE(model->IsLoaded());
    EXPECT_EQ(geometryLoader.loaded.size(), 2u);
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    EXPECT_TRUE(model->IsLoaded());
}

TEST_F(LuMediaTest, ModelFileNamesReachTheOutputAsText)
{
    // The percent signs must come out unchanged. Used as a printf format, the name would be read
    // as conversions with no arguments behind them.
    std::u16string file = File("100%s %d.x");
    LuModelData *model = new LuModelData(u"M", file.c_str());
    ASSERT_TRUE(workspace->AddChild(model));
    EXPECT_EQ(host->output, u"Loading Model \"" + FullPath("100%s %d.x") + u"\"...Done\n");
}

TEST_F(LuMediaTest, MissingModelFileIsDescribedAndInvalid)
{
    // The model stands in no tree and never tries to load, so the verdict comes from looking for
    // the file itself.
    LuModelData model(u"M", u"missing.x");
    EXPECT_FALSE(model.IsNodeValid());
    EXPECT_EQ(Text(model.GetDescription()), "Error: File not found\nModel: \"missing.x\", with 0 "
                                            "vertices and 0 primitives, LHS orientation");
    // This file exists, but the fake loader does not take its type, which gives a different error
    // from a missing file.
    std::u16string unknown = File("mesh.obj");
    model.SetFileName(unknown.c_str(), false);
    EXPECT_FALSE(model.IsNodeValid());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test and leaves the rest of the description open.
    EXPECT_EQ(Text(model.GetDescription())
                  .rfind("Error: Unable to load model file\nModel: "
                         "\"mesh.obj\"",
                         0),
              0u);
}

TEST_F(LuMediaTest, FullFileNames)
{
    struct Case
    {
        const char16_t *workspacePath;
        const char16_t *file;
        const char16_t *expected;
    };
    const Case cases[] = {
        {u"C:\\ws\\", u"\\tex\\a.x", u"C:\\ws\\tex\\a.x"},
        {u"C:\\ws\\", u"tex\\a.x", u"C:\\ws\\tex\\a.x"},
        {u"C:\\ws\\fx\\", u"..\\tex\\.\\a.x", u"C:\\ws\\tex\\a.x"},
        {u"C:\\ws\\", u"D:\\models\\a.x", u"D:\\models\\a.x"},
        {u"C:\\ws", u"a.x", u"C:\\ws\\a.x"},
        {u"/home/u/ws/", u"models/a.x", u"/home/u/ws/models/a.x"},
        {u"/home/u/ws/", u"/opt/a.x", u"/opt/a.x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuUtf16ToUtf8(c.file));
        host->workspacePath = c.workspacePath;
        LuModelData model(u"M", c.file);
        LuWChar out[LU_MEDIA_MAX_PATH];
        model.GetFullFileName(out, LU_MEDIA_MAX_PATH);
        EXPECT_EQ(std::u16string(out), c.expected);
    }
    // A relative workspace folder is taken from the current folder.
    host->workspacePath = u"ws\\";
    // The expected path is joined without a separator, so it relies on the current folder ending
    // in one.
    EXPECT_EQ(LuMediaFullFileName(u"a.x"),
              LuPathCanonicalize(LuPathGetCurrentDirectory() + u"ws\\a.x"));
    // A short buffer gets the first characters, terminated.
    host->workspacePath = u"C:\\ws\\";
    LuModelData model(u"M", u"tex\\a.x");
    // Ten characters include the terminator, which leaves nine of C:\ws\tex\a.x: C:\ws\tex.
    LuWChar out[10];
    model.GetFullFileName(out, 10);
    EXPECT_EQ(std::u16string(out), u"C:\\ws\\tex");
}

TEST_F(LuMediaTest, ModelReferencesBindByNameAndFollowRenames)
{
    LuModelData *model = new LuModelData(u"Teapot", nullptr);
    ASSERT_TRUE(workspace->AddChild(model));
    // The reference sits one level below the model's own level, so binding by name has to look
    // beyond its siblings.
    TestContainer *pass = new TestContainer(u"LuTestContainer", u"Pass 0");
    ASSERT_TRUE(workspace->AddChild(pass));
    LuModelReference *reference = new LuModelReference(u"Teapot");
    ASSERT_TRUE(pass->AddChild(reference));
    EXPECT_EQ(reference->GetReference(), model);
    EXPECT_TRUE(reference->IsNodeValid());
    EXPECT_EQ(Text(reference->GetDescription()), "References Teapot model with no associated file");

    // A rename of the model carries over to the reference and the binding holds.
    model->SetName(u"Pot");
    EXPECT_EQ(reference->GetName(), u"Pot");
    EXPECT_EQ(reference->GetReference(), model);

    // Renaming the reference works the other way: it looks for a model of the new name, finds none
    // and is left unbound.
    reference->SetName(u"Nothing");
    EXPECT_EQ(reference->GetReference(), nullptr);
    EXPECT_FALSE(reference->IsNodeValid());
    EXPECT_EQ(Text(reference->GetDescription()), "Invalid model reference");

    // Binding by pointer also takes over the model's name, so name and target agree again.
    reference->SetReference(model);
    EXPECT_EQ(reference->GetName(), u"Pot");
    EXPECT_EQ(reference->GetReference(), model);

    // Deleting the model leaves the reference unbound, never dangling.
    workspace->DeleteChild(model);
    EXPECT_EQ(reference->GetReference(), nullptr);
}

TEST_F(LuMediaTest, ModelCopies)
{
    std::u16string file = File("teapot.x");
    LuModelData *model = new LuModelData(u"Teapot", file.c_str());
    ASSERT_TRUE(workspace->AddChild(model));
    model->SetOrientation(LU_MODEL_ORIENTATION_RHS);
    ASSERT_EQ(Vertices(*model), 3);

    host->LockNodeDatabase();
    // A bare copy takes the file name and the orientation but no geometry, and has no mesh
    // container at all.
    LuModelData *bare = dynamic_cast<LuModelData *>(model->Clone(false));
    LuModelData *deep = dynamic_cast<LuModelData *>(model->Clone(true));
    host->UnlockNodeDatabase();
    ASSERT_TRUE(bare && deep);
    EXPECT_EQ(bare->GetFileName(), model->GetFileName());
    EXPECT_EQ(bare->GetOrientation(), LU_MODEL_ORIENTATION_RHS);
    EXPECT_EQ(bare->GetMeshContainer(), nullptr);
    EXPECT_FALSE(bare->IsLoaded());
    // Without a container the counts are left out of the text, where an empty container would give
    // 0 vertices and 0 primitives.
    EXPECT_EQ(Text(bare->GetDescription()), "Model: \"teapot.x\", RHS orientation");
    ASSERT_TRUE(bare->CreateMeshModelContainer());
    EXPECT_NE(bare->GetMeshContainer(), nullptr);

    EXPECT_TRUE(deep->IsLoaded());
    ASSERT_NE(deep->GetMeshContainer(), nullptr);
    // The deep copy has a container of its own. Sharing it would make the delete below destroy the
    // original's geometry, which the last vertex count rules out.
    EXPECT_NE(deep->GetMeshContainer(), model->GetMeshContainer());
    EXPECT_EQ(Vertices(*deep), 3);
    // Neither copy joins a tree, so both have their IDs invalidated and are then deleted by hand.
    bare->InvalidateNodeID(true);
    deep->InvalidateNodeID(true);
    delete bare;
    delete deep;
    EXPECT_EQ(Vertices(*model), 3);

    // A bare copy inside the active workspace loads its own geometry on its next update.
    LuModelData *placed = dynamic_cast<LuModelData *>(model->Clone(false));
    // The copy gets new IDs before it joins the workspace that already holds the original.
    host->RenewNodeIDs(placed, true);
    placed->SetName(u"Copy");
    ASSERT_TRUE(workspace->AddChild(placed));
    // AddChild already brings the update that loads the file, so no separate UpdateAll is needed.
    EXPECT_TRUE(placed->IsLoaded());
    EXPECT_EQ(Vertices(*placed), 3);
}

TEST_F(LuMediaTest, ModelXML)
{
    LuTestXMLManager xml;
    host->xmlManager = &xml;
    LuXMLDocHandle doc = xml.CreateDocument();
    ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", nullptr));

    LuModelData model(u"Teapot", u"models\\teapot.x");
    model.SetOrientation(LU_MODEL_ORIENTATION_RHS);
    LuString<LuWChar> element;
    // element receives the path of the new element. Saving, loading and removing attributes below
    // all address the element through it.
    ASSERT_TRUE(xml.AddElement(doc, u"/LUMORA[1]", u"LuModelData", &element));
    ASSERT_TRUE(model.SaveXMLData(doc, element.GetBuffer()));
    // The right-handed orientation is stored as the number 1, and API is written even when it is
    // empty.
    EXPECT_EQ(xml.Dump(doc), u"LUMORA(){LuModelData(NAME=\"Teapot\",API=\"\",FILE_NAME=\"models\\"
                             u"teapot.x\",ORIENTATION=\"1\")}");

    LuModelData read;
    ASSERT_TRUE(read.LoadXMLData(doc, element.GetBuffer(), u"Lumora 1.6"));
    EXPECT_EQ(read.GetName(), u"Teapot");
    EXPECT_EQ(read.GetFileName(), u"models\\teapot.x");
    EXPECT_EQ(read.GetOrientation(), LU_MODEL_ORIENTATION_RHS);
    // Reading the XML restores the name of the file but does not open it.
    EXPECT_FALSE(read.IsLoaded());

    // FILE_NAME is required, ORIENTATION is not.
    ASSERT_TRUE(xml.RemoveAttribute(doc, element.GetBuffer(), u"ORIENTATION"));
    // The document was saved with RHS, so an LHS result can only come from the preference and not
    // from a leftover value.
    host->generalPreferences.modelOrientation = LU_MODEL_ORIENTATION_LHS;
    LuModelData noOrientation;
    EXPECT_TRUE(noOrientation.LoadXMLData(doc, element.GetBuffer(), u"Lumora 1.6"));
    EXPECT_EQ(noOrientation.GetOrientation(), LU_MODEL_ORIENTATION_LHS);
    ASSERT_TRUE(xml.RemoveAttribute(doc, element.GetBuffer(), u"FILE_NAME"));
    LuModelData noFile;
    // The failure is reported through the return value, though the element still has its NAME.
    EXPECT_FALSE(noFile.LoadXMLData(doc, element.GetBuffer(), u"Lumora 1.6"));
    xml.ReleaseDocument(doc);
    // xml is local to this test, so the host has to let go of it before the test returns.
    host->xmlManager = nullptr;
}
