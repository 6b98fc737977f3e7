// Missing media files found again while a workspace loads.

#include "Lu2DTextureVariable.h"
#include "LuMediaTestFixture.h"
#include "LuModelData.h"
#include "LuScriptedUiServices.h"
#include "LuUiServices.h"

#include <cstring>

namespace {

// Message boxes go to a script for the test's life.
struct ScriptedUi
{
    // The body runs once ui is constructed, and the destructor takes the pointer back before ui is
    // destroyed. A failed ASSERT returns early from the test, and even then the services never
    // point at a dead object.
    ScriptedUi() { LuSetUiServices(&ui); }
    ~ScriptedUi() { LuSetUiServices(nullptr); }
    LuScriptedUiServices ui;
};

// u16string::copy writes no terminator, so the field is zeroed first and at most 259 of its 260
// characters are filled. A longer path is cut, and the last character stays zero.
void SetDirectory(LuWChar (&field)[260], const std::u16string &path)
{
    std::memset(field, 0, sizeof(field));
    path.copy(field, 259);
}

} // namespace

// Repair and loading are two separate steps: a general update while the host is busy only replaces
// the name, and the first one after that reads the file.
TEST_F(LuMediaTest, MissingModelIsRelocatedWhileBusyAndLoadedAfterwards)
{
    ScriptedUi script;
    LuScriptedUiServices &ui = script.ui;
    std::filesystem::create_directories(dir.Path("ws"));
    std::filesystem::create_directories(dir.Path("media/sub"));
    File("media/sub/teapot.x");
    host->workspacePath = FullPath("ws/");
    SetDirectory(host->generalPreferences.defaultModelDirectory, FullPath("media/"));

    // Busy has to be set before AddChild, because adding a model to the active workspace loads it
    // at once.
    host->SetBusy(true);
    // The name means ws/models/teapot.x, which does not exist. The search below media/ finds
    // media/sub/teapot.x, and seen from ws/ that is ..\media\sub\teapot.x.
    LuModelData *model = new LuModelData(u"Teapot", u"models\\teapot.x");
    ASSERT_TRUE(workspace->AddChild(model));
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    EXPECT_EQ(model->GetFileName(), u"..\\media\\sub\\teapot.x");
    EXPECT_FALSE(model->IsLoaded());
    EXPECT_TRUE(geometryLoader.loaded.empty()) << "nothing loads while the host is busy";
    EXPECT_EQ(ui.GetMessageBoxes().size(), 1u);
    host->SetBusy(false);

    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    EXPECT_TRUE(model->IsLoaded());
    ASSERT_EQ(geometryLoader.loaded.size(), 1u);

    // A file found nowhere keeps its name and tells nobody.
    host->SetBusy(true);
    // No lost.x exists below media/, so the search fails. The box count of 1 further down is still
    // the teapot's, as the recorded calls are not cleared in between.
    LuModelData *lost = new LuModelData(u"Lost", u"models\\lost.x");
    ASSERT_TRUE(workspace->AddChild(lost));
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    host->SetBusy(false);
    EXPECT_EQ(lost->GetFileName(), u"models\\lost.x");
    EXPECT_EQ(ui.GetMessageBoxes().size(), 1u);
}

// A file that is there keeps its name while the workspace loads, though no loader reads it and
// a file of its name lies in the default folder; its load then tells why it failed.
TEST_F(LuMediaTest, AFileThatIsThereButNoLoaderReadsKeepsItsName)
{
    ScriptedUi script;
    std::filesystem::create_directories(dir.Path("ws/odd"));
    std::filesystem::create_directories(dir.Path("media"));
    for (const char *name :
         {"ws/odd/stone.png", "media/stone.png", "ws/odd/teapot.obj", "media/teapot.obj"})
        File(name);
    host->workspacePath = FullPath("ws/");
    SetDirectory(host->generalPreferences.defaultTextureDirectory, FullPath("media/"));
    SetDirectory(host->generalPreferences.defaultModelDirectory, FullPath("media/"));
    // This text has to turn up in the output once the load is really tried.
    textureLoader.refusal = u"the file is no image of this test";

    host->SetBusy(true);
    auto *texture = new Lu2DTextureVariable(u"diffuse", u"odd\\stone.png");
    auto *model = new LuModelData(u"Teapot", u"odd\\teapot.obj");
    ASSERT_TRUE(workspace->AddChild(texture));
    ASSERT_TRUE(workspace->AddChild(model));
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    host->SetBusy(false);
    EXPECT_EQ(LuTestText(texture->GetFileName()), "odd\\stone.png");
    EXPECT_EQ(LuTestText(model->GetFileName()), "odd\\teapot.obj");
    EXPECT_TRUE(script.ui.GetMessageBoxes().empty()) << "nothing was missing";

    // Clearing the output here ties the message found below to the update after the busy phase.
    host->output.clear();
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    EXPECT_FALSE(texture->IsLoaded());
    EXPECT_NE(host->output.find(u"FAILED: the file is no image of this test.\n"),
              std::u16string::npos)
        << LuTestText(host->output);
}

// The same two steps as for a model, but the search starts from the default texture folder.
TEST_F(LuMediaTest, MissingTextureIsRelocatedWhileBusy)
{
    ScriptedUi script;
    LuScriptedUiServices &ui = script.ui;
    std::filesystem::create_directories(dir.Path("ws"));
    std::filesystem::create_directories(dir.Path("textures/stone"));
    File("textures/stone/stone.dds");
    host->workspacePath = FullPath("ws/");
    SetDirectory(host->generalPreferences.defaultTextureDirectory, FullPath("textures/"));

    host->SetBusy(true);
    // ws/old/ does not exist. The file is found one level down in textures/stone/, so the new name
    // climbs out of ws/ first.
    Lu2DTextureVariable *texture = new Lu2DTextureVariable(u"diffuse", u"old\\stone.dds");
    ASSERT_TRUE(workspace->AddChild(texture));
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    host->SetBusy(false);
    EXPECT_EQ(texture->GetFileName(), u"..\\textures\\stone\\stone.dds");
    EXPECT_EQ(ui.GetMessageBoxes().size(), 1u);
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    EXPECT_TRUE(texture->IsLoaded());
    // The count covers both updates, so the file was read once in all.
    EXPECT_EQ(textureLoader.loaded.size(), 1u);
}
