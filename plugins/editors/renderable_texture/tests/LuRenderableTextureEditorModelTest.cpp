// The renderable texture editor's edits: the 37 formats, clamped sizes and ratios, the switch
// to viewport dimensions with its power-of-two question, Cancel.
#include "LuRenderableTextureEditorModel.h"

#include "LuEditorModuleHost.h"
#include "LuEditorPlugInIDs.h"
#include "LuEditorTestFixture.h"
#include "LuEditorUndoRecorder.h"
#include "LuScriptedUiServices.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Each test starts from a 300 x 200 texture of format 21 with a fixed size and mip maps on, so
// neither side is a power of two and the question can come up. Message boxes are answered from the
// script in ui, not by a user.
class LuRenderableTextureEditorModelTest : public LuEditorTest
{
protected:
    void SetUp() override
    {
        LuEditorTest::SetUp();
        LuSetUiServices(&ui);
        // The throttle reads its time from now and the second callback does nothing, so time
        // passes only where a test adds to now.
        owner.SetThrottleClock([this] { return now; }, [](uint32_t) {});
        texture = new LuRenderableTexture(u"target", 300, 200, 21, false, true);
        ASSERT_TRUE(nodes.effect->AddChild(texture));
        model = std::make_unique<LuRenderableTextureEditorModel>(texture, &owner, &undo);
        // Open has to come before the edits: Cancel goes back to its snapshot, and unchecking the
        // viewport box needs a remembered size.
        model->Open();
        // Drops what the setup itself sent, so Updates counts from zero.
        ClearBroadcasts();
    }
    void TearDown() override
    {
        // ui is a member of this fixture, so the global pointer to it is taken back before the
        // fixture is destroyed.
        LuSetUiServices(nullptr);
        LuEditorTest::TearDown();
    }
    int Updates() const { return CountBroadcasts(LU_MSG_NODE_UPDATED, texture); }

    uint32_t now = 1000;
    LuScriptedUiServices ui;
    LuEditorModuleHost owner{LU_PLUGIN_ID_RENDERABLE_TEXTURE_EDITOR, false};
    LuEditorUndoRecorder undo{u"Renderable Texture Editor"};
    LuRenderableTexture *texture = nullptr;
    std::unique_ptr<LuRenderableTextureEditorModel> model;
};

TEST_F(LuRenderableTextureEditorModelTest, TheFormatListHolds37CodesInItsOrder)
{
    ASSERT_EQ(37, LuRenderableTextureEditorModel::GetNumFormats());
    struct Case
    {
        int index;
        const char16_t *name;
        unsigned int code;
    };
    // The list does not follow the numeric codes: L16 (81) sits at 20, between L8 (50) at 19 and
    // A8L8 (51) at 21. An index therefore can't be worked out from a code by order.
    const Case cases[] = {{0, u"R8G8B8", 20},         {1, u"A8R8G8B8", 21},
                          {17, u"A8P8", 40},          {19, u"L8", 50},
                          {20, u"L16", 81},           {21, u"A8L8", 51},
                          {26, u"Q16W16V16U16", 110}, {27, u"CxV8U8", 117},
                          {28, u"L6V5U5", 61},        {30, u"A2W10V10U10", 67},
                          {31, u"R16F", 111},         {36, u"A32B32G32R32F", 116}};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.index);
        EXPECT_EQ(std::u16string(test.name),
                  std::u16string(LuRenderableTextureEditorModel::GetFormatName(test.index)));
        EXPECT_EQ(test.code, LuRenderableTextureEditorModel::GetFormatCode(test.index));
        EXPECT_EQ(test.index, LuRenderableTextureEditorModel::GetFormatIndex(test.code));
    }
    // A set drops duplicates, so 37 entries prove that no two formats share a code and that a code
    // can lead back to a single index.
    std::set<unsigned int> codes;
    for (int i = 0; i < 37; ++i)
        codes.insert(LuRenderableTextureEditorModel::GetFormatCode(i));
    EXPECT_EQ(37u, codes.size());
    // A code not in the list shows the first entry.
    EXPECT_EQ(0, LuRenderableTextureEditorModel::GetFormatIndex(999));
    EXPECT_EQ(0, LuRenderableTextureEditorModel::GetFormatIndex(0));
}

TEST_F(LuRenderableTextureEditorModelTest, SizesAreTruncatedAndClampedRatiosToo)
{
    struct Case
    {
        double typed;
        int stored;
    };
    // The rows run on one texture, each starting from the width the last one left. 1e30 and -1e30
    // don't fit an int, and C++ leaves such a conversion undefined, so they check that the limits
    // hold there too.
    const Case sizes[] = {{0.0, 1},     {-5.0, 1},    {5000.0, 2048}, {2048.0, 2048},
                          {640.9, 640}, {1e30, 2048}, {-1e30, 1}};
    for (const Case &test : sizes) {
        SCOPED_TRACE(test.typed);
        now += 100;
        EXPECT_EQ(test.stored, model->SetWidth(test.typed));
        EXPECT_EQ(test.stored, texture->GetWidth());
    }
    now += 100;
    EXPECT_EQ(0.001f, model->SetWidthRatio(0.0f));
    now += 100;
    EXPECT_EQ(2048.0f, model->SetHeightRatio(3000.0f));
    now += 100;
    EXPECT_EQ(0.5f, model->SetHeightRatio(0.5f));
}

TEST_F(LuRenderableTextureEditorModelTest, TheNodesOwnNumberSendsNothing)
{
    EXPECT_EQ(300, model->SetWidth(300.0));
    EXPECT_EQ(200, model->SetHeight(200.4)); // truncated to the node's
    // 21 is the format SetUp gave the texture, so this counts as no change, and no undo entry is
    // made either.
    model->SetFormat(21);
    EXPECT_EQ(0, Updates());
    EXPECT_EQ(0, host->GetNumUndoOps());
}

TEST_F(LuRenderableTextureEditorModelTest, NoKeepsMipMapsAndPromotesTheSizeUncheckingRestoresIt)
{
    // The answer is queued first because the question is asked and answered inside SetUseViewport.
    ui.QueueMessageBoxResult(LU_IDNO);
    model->SetUseViewport(true);
    ASSERT_EQ(1u, ui.GetMessageBoxes().size());
    const LuUiCall question = ui.GetMessageBoxes()[0];
    EXPECT_EQ(LuRenderableTextureEditorModel::Pow2QuestionText(), question.text);
    EXPECT_NE(std::u16string::npos, question.text.find(u"largets power-of-two"));
    EXPECT_EQ(LU_MB_ICONWARNING | LU_MB_YESNO, question.flags);
    // Each side goes up to the next power of two: 300 to 512 and 200 to 256.
    EXPECT_EQ(512, texture->GetWidth());
    EXPECT_EQ(256, texture->GetHeight());
    EXPECT_TRUE(texture->GenerateMipMaps());
    EXPECT_NE(std::u16string::npos,
              host->output.find(u"Keeping mip map chain for renderable texture 'target' but new "
                                u"texture dimensions are 512 x 256."));
    EXPECT_EQ(1, Updates());
    now += 100;
    model->SetUseViewport(false);
    // The size from before the promotion returns, not 512 x 256.
    EXPECT_EQ(300, texture->GetWidth());
    EXPECT_EQ(200, texture->GetHeight());
    EXPECT_FALSE(texture->UseViewportDimensions());
}

TEST_F(LuRenderableTextureEditorModelTest, YesDisablesMipMaps)
{
    ui.QueueMessageBoxResult(LU_IDYES);
    model->SetUseViewport(true);
    EXPECT_FALSE(texture->GenerateMipMaps());
    // With mip maps given up there is no need to promote, so the width stays 300.
    EXPECT_EQ(300, texture->GetWidth());
    EXPECT_NE(std::u16string::npos,
              host->output.find(u"Disabling mip mapping for renderable texture 'target'"));
}

TEST_F(LuRenderableTextureEditorModelTest, OnePowerOfTwoSideOrNoMipMapsAsksNothing)
{
    // 256 x 200 has one power-of-two side, which is enough to skip the question.
    texture->SetWidth(256);
    model->SetUseViewport(true);
    // Switched back on the node itself, so the model's restoring of the remembered size plays no
    // part in the second case.
    texture->SetUseViewportDimensions(false);
    texture->SetWidth(300);
    // At 300 x 200 the sides alone would raise the question, so mip maps being off is what
    // prevents it here.
    texture->SetGenerateMipMaps(false);
    model->SetUseViewport(true);
    EXPECT_TRUE(ui.GetMessageBoxes().empty());
}

TEST_F(LuRenderableTextureEditorModelTest, CancelRestoresEveryFieldAndAnnouncesAtOnce)
{
    model->SetWidth(640.0);
    model->SetFormat(113);
    model->SetGenerateMipMaps(false);
    // Clears the edits' own announcements, so the one counted below is Cancel's. now has not moved
    // since the edits, so it can't depend on throttle time passing.
    ClearBroadcasts();
    model->Cancel();
    EXPECT_EQ(300, texture->GetWidth());
    EXPECT_EQ(21u, texture->GetFormat());
    EXPECT_TRUE(texture->GenerateMipMaps());
    EXPECT_EQ(1, Updates());
}

} // namespace
