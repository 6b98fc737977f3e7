// The model file editor: where its dialog starts, the relative name it stores, the undo step,
// the filter it remembers, and that cancelling, choosing the same file or one that does not
// load changes nothing.
#include "CLuModelLoaderPlugIn.h"
#include "LuEditorTestFixture.h"
#include "LuModelData.h"
#include "LuModelFileChoice.h"
#include "LuScriptedUiServices.h"
#include "LuTestLoaders.h"

#include <gtest/gtest.h>

namespace {

TEST(LuModelFileChoiceTest, TheDialogStartsInTheFilesFolderProposingItsName)
{
    struct Case
    {
        const char16_t *file, *workspace, *start;
    };
    const Case cases[] = {
        {u".\\Media\\Models\\Torus.x", u"/ws/", u"/ws/Media/Models/Torus.x"},
        {u"Sphere.x", u"/ws/", u"/ws/Sphere.x"},
        {u"/abs/models/Box.x", u"/ws/", u"/abs/models/Box.x"},
        {u"", u"/ws", u"/ws/"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(test.file)));
        EXPECT_EQ(LuTestText(std::u16string(test.start)),
                  LuTestText(LuModelDialogStart(test.file, test.workspace)));
    }
}

TEST(LuModelFileChoiceTest, TheChosenFileIsStoredRelativeToTheWorkspace)
{
    struct Case
    {
        const char16_t *chosen, *base, *stored;
    };
    const Case cases[] = {
        {u"/ws/Torus.x", u"/ws/", u".\\Torus.x"},
        {u"/ws/Media/Models/Torus.x", u"/ws/", u".\\Media\\Models\\Torus.x"},
        {u"/other/Box.x", u"/ws/sub/", u"..\\..\\other\\Box.x"},
        // No common root (another drive): the full path.
        {u"D:\\models\\Box.x", u"C:\\ws\\", u"D:\\models\\Box.x"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(test.chosen)));
        EXPECT_EQ(LuTestText(std::u16string(test.stored)),
                  LuTestText(LuModelStoredFileName(test.chosen, test.base)));
    }
    EXPECT_EQ("/cwd/ws/", LuTestText(LuModelBaseDirectory(u"ws", u"/cwd/")));
    EXPECT_EQ("/abs/ws/", LuTestText(LuModelBaseDirectory(u"/abs/ws", u"/cwd/")));
}

class LuModelLoaderTest : public LuEditorTest
{
protected:
    void SetUp() override
    {
        LuEditorTest::SetUp();
        LuSetUiServices(&ui);
        host->AddPlugIn(&loader);
        host->workspacePath = u"/ws/";
        model = new LuModelData(u"Sphere", u".\\Sphere.x");
        ASSERT_TRUE(nodes.effect->AddChild(model));
        ClearBroadcasts();
    }
    void TearDown() override
    {
        LuSetUiServices(nullptr);
        LuEditorTest::TearDown();
    }
    std::string FileName() const { return LuTestText(model->GetFileName()); }

    LuScriptedUiServices ui;
    LuFakeGeometryLoader loader; // reads every .x file, whether it is there or not
    CLuModelLoaderPlugIn plugIn;
    LuModelData *model = nullptr;
};

TEST_F(LuModelLoaderTest, AChosenFileIsOneUndoStepAndTheFilterIsRemembered)
{
    ui.QueueOpenFileName(u"/ws/Media/Torus.x");
    ui.QueueOpenFileFilter(2);
    EXPECT_EQ(nullptr, plugIn.OpenEditor(nullptr, model));
    ASSERT_EQ(1u, ui.GetCalls().size());
    EXPECT_EQ(u"Open Model for Sphere", ui.GetCalls()[0].text);
    EXPECT_EQ(1, ui.GetCalls()[0].filterIndex);
    EXPECT_EQ(".\\Media\\Torus.x", FileName());
    EXPECT_EQ(1, host->GetNumUndoOps());
    EXPECT_TRUE(host->IsModified());
    EXPECT_EQ(1, CountBroadcasts(LU_MSG_NODE_UPDATED, model));
    // The next request, for any model, starts on the filter chosen last.
    ui.QueueOpenFileName(u"", false);
    plugIn.OpenEditor(nullptr, nodes.effect->GetFirstChildOfType(u"LuModelData"));
    EXPECT_EQ(2, ui.GetCalls()[1].filterIndex);
    host->Undo();
    EXPECT_EQ(".\\Sphere.x", FileName());
}

TEST_F(LuModelLoaderTest, CancellingOrChoosingTheSameFileChangesNothing)
{
    ui.QueueOpenFileName(u"", false);
    plugIn.OpenEditor(nullptr, model);
    ui.QueueOpenFileName(u"/ws/Sphere.x");
    plugIn.OpenEditor(nullptr, model);
    EXPECT_EQ(".\\Sphere.x", FileName());
    EXPECT_EQ(0, host->GetNumUndoOps());
    EXPECT_FALSE(host->IsModified());
    EXPECT_TRUE(host->broadcasts.empty());
    // A file that does not load leaves the model as it is, and a message box says why.
    loader.succeed = false;
    ui.QueueOpenFileName(u"/ws/Broken.x");
    plugIn.OpenEditor(nullptr, model);
    EXPECT_EQ(".\\Sphere.x", FileName());
    ASSERT_EQ(1u, ui.GetMessageBoxes().size());
    EXPECT_NE(std::u16string::npos,
              ui.GetMessageBoxes()[0].text.find(u"Lumora could not load the model file"));
    EXPECT_EQ(0, host->GetNumUndoOps());
    EXPECT_FALSE(host->IsModified());
    EXPECT_TRUE(host->broadcasts.empty());
    // Other nodes: no dialog.
    EXPECT_EQ(nullptr, plugIn.OpenEditor(nullptr, nodes.plainFloat));
    EXPECT_EQ(4u, ui.GetCalls().size());
}

} // namespace
