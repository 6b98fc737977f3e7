// The repairs run over every loaded workspace: stage and pass numbering, the old predefined
// variable names, and states checked against the shipped state tables.
#include "LuWorkspaceChecks.h"

#include "CLuStateManager.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuFloatVariable.h"
#include "LuMatrixVariable.h"
#include "LuPass.h"
#include "LuRenderStateBlock.h"
#include "LuState.h"
#include "LuTestHostMediaClasses.h"
#include "LuTestHostVariables.h"
#include "LuTextureObject.h"
#include "LuUnicode.h"
#include "LuWorkspaceXMLFixture.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Runs the workspace repairs on a small tree built in memory and checks the nodes afterwards. The
// fixture makes a workspace with one effect, one pass, a render state block and a texture object,
// and makes it the host's workspace. The state tests add states to that tree and call
// CheckInvalidStates, which takes no arguments, while the semantic and numbering tests pass the
// workspace to the repair directly. The last test needs no tree and checks the conversion table
// alone. This helper turns a null text buffer into an empty string so that names can be compared.
std::string Utf8(const LuString<LuWChar> &text)
{
    return text.GetBuffer() ? LuUtf16ToUtf8(text.GetBuffer()) : "";
}

class LuWorkspaceChecksTest : public LuWorkspaceXMLFixture
{
protected:
    void AddNodeClasses() override
    {
        LuAddVariableNodeClasses(host);
        LuAddMediaNodeClasses(host);
    }
    void SetUp() override
    {
        // The base fixture must be set up first. After that the tree is built from the top down,
        // each node being attached before its own children are added.
        LuWorkspaceXMLFixture::SetUp();
        workspace.reset(new LuEffectWorkspace(u"W"));
        effect = new LuDirectXEffect;
        effect->SetName(u"E");
        ASSERT_TRUE(workspace->AddChild(effect));
        pass = new LuPass;
        pass->SetName(u"P");
        ASSERT_TRUE(effect->AddChild(pass));
        block = new LuRenderStateBlock;
        ASSERT_TRUE(pass->AddChild(block));
        texture = new LuTextureObject;
        ASSERT_TRUE(pass->AddChild(texture));
        host.workspace = workspace.get();
    }
    void TearDown() override
    {
        // The host's pointer is cleared before the tree is freed, so it never points at a deleted
        // workspace, and the base fixture is torn down last.
        host.workspace = nullptr;
        workspace.reset();
        LuWorkspaceXMLFixture::TearDown();
    }
    LuState *AddState(LuNode *parent, uint32_t id, const LuWChar *usage, const LuWChar *name)
    {
        LuState *state = new LuState(id, 0, usage);
        state->SetName(name);
        // This has to be EXPECT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns a pointer.
        EXPECT_TRUE(parent->AddChild(state));
        return state;
    }

    std::unique_ptr<LuEffectWorkspace> workspace;
    // These pointers are borrowed from the tree that workspace owns, and they are valid only until
    // it is reset.
    LuEffect *effect = nullptr;
    LuPass *pass = nullptr;
    LuRenderStateBlock *block = nullptr;
    LuTextureObject *texture = nullptr;
};

TEST_F(LuWorkspaceChecksTest, StatesAreRenamedConvertedOrRemovedWithOneMessage)
{
    CLuStateManager states;
    // The tables must be read before the check; with empty tables it leaves the states as they
    // are, as a later test shows.
    states.LoadStateTables(LuUtf8ToUtf16(LU_TEST_DATA_DIR).c_str());
    LuState *cull = AddState(block, 22, u"RENDER_STATE", u"Culling");
    AddState(block, 4000, u"RENDER_STATE", u"Unknown");
    LuState *address = AddState(texture, 13, u"TEXTURE_STATE", u"AddressU");
    AddState(texture, 29, u"TEXTURE_STATE", u"NoConversion");
    LuState *colorOp = AddState(texture, 1, u"TEXTURE_STATE", u"Op");
    LuState *filter = AddState(texture, 6, u"SAMPLER_STATE", u"Min");
    AddState(texture, 99, u"SAMPLER_STATE", u"NoSampler");

    // The result counts removals only: ids 4000, 29 and 99. The conversion of id 13 is added in
    // the message, 1 + 3 = 4, and the three states that only got a new name (22, 1 and 6) are
    // counted nowhere.
    EXPECT_EQ(CheckInvalidStates(), 3);
    EXPECT_EQ(Utf8(cull->GetName()), "D3DRS_CULLMODE");
    EXPECT_EQ(Utf8(colorOp->GetName()), "D3DTSS_COLOROP");
    EXPECT_EQ(Utf8(filter->GetName()), "D3DSAMP_MINFILTER");
    // Address U of older files is sampler state 1 now.
    EXPECT_EQ(address->GetStateType(), 1u);
    EXPECT_EQ(Utf8(address->GetUsage()), "SAMPLER_STATE");
    EXPECT_EQ(Utf8(address->GetName()), "D3DSAMP_ADDRESSU");
    // The same object is found under its new number, so the state was converted in place and not
    // replaced.
    EXPECT_EQ(texture->FindSamplerState(1), address);
    // The block had two states and lost one; the texture had five and lost two.
    EXPECT_EQ(block->GetNumChildren(), 1);
    EXPECT_EQ(texture->GetNumChildren(), 3);

    std::vector<LuUiCall> boxes = ui.GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(LuUtf16ToUtf8(boxes[0].text),
              "This workspace contained 4 invalid state(s).  1 have been fixed (converted), and 3 "
              "have been removed.");
    EXPECT_EQ(LuUtf16ToUtf8(boxes[0].caption), "Lumora");
}

TEST_F(LuWorkspaceChecksTest, AConversionAloneIsNotReported)
{
    CLuStateManager states;
    states.LoadStateTables(LuUtf8ToUtf16(LU_TEST_DATA_DIR).c_str());
    // One state is converted and none removed, so the count is 0 and no box appears. It takes a
    // removal to bring up the message.
    AddState(texture, 13, u"TEXTURE_STATE", u"AddressU");
    EXPECT_EQ(CheckInvalidStates(), 0);
    EXPECT_TRUE(ui.GetMessageBoxes().empty());
}

// With no tables no id can be recognised, and removing unknown states would empty the workspace.
// Both states stay, and the notice goes to the host's output instead of a message box.
TEST_F(LuWorkspaceChecksTest, EmptyTablesLeaveEveryStateAndSaySo)
{
    CLuStateManager states; // no description file read
    AddState(block, 22, u"RENDER_STATE", u"Culling");
    AddState(texture, 13, u"TEXTURE_STATE", u"AddressU");
    EXPECT_EQ(CheckInvalidStates(), 0);
    EXPECT_EQ(block->GetNumChildren(), 1);
    EXPECT_EQ(texture->GetNumChildren(), 1);
    EXPECT_TRUE(ui.GetMessageBoxes().empty());
    EXPECT_NE(LuUtf16ToUtf8(host.output).find("Direct3D state tables are empty"),
              std::string::npos);
}

TEST_F(LuWorkspaceChecksTest, OldPredefinedNamesGetTheirSemantic)
{
    struct Case
    {
        const LuWChar *name;
        const char *semantic;
    } cases[] = {{u"view_proj_matrix", "ViewProjection"},
                 {u"View_Proj_Matrix", ""}, // names compare case-sensitively
                 {u"time_0_X", "Time0_X"},
                 {u"world_view_proj_matrix", "WorldViewProjection"},
                 {u"mine", ""}};
    // Kept in the order of the cases, so that index i means the same row in both.
    std::vector<LuVariable *> variables;
    for (const Case &c : cases) {
        LuVariable *variable = new LuMatrixVariable;
        variable->SetName(c.name);
        ASSERT_TRUE(pass->AddChild(variable));
        variables.push_back(variable);
    }
    // Index 2 is time_0_X, which ends with the semantic Time0_X in place of Other.
    variables[2]->SetVariableSemantic(u"Other"); // replaced all the same
    ApplyPredefinedSemantics(workspace.get());
    for (size_t i = 0; i < variables.size(); ++i) {
        SCOPED_TRACE(LuUtf16ToUtf8(cases[i].name));
        EXPECT_EQ(Utf8(variables[i]->GetName()), LuUtf16ToUtf8(cases[i].name)); // name kept
        EXPECT_EQ(LuUtf16ToUtf8(variables[i]->GetVariableSemantic()), cases[i].semantic);
    }
}

TEST_F(LuWorkspaceChecksTest, StageAndPassNumbersAreRenumbered)
{
    // Stages 7 and 3 must become 0 and 1, and so must passes 5 and 9 below.
    texture->SetStageIndex(7);
    LuTextureObject *second = new LuTextureObject;
    second->SetStageIndex(3);
    ASSERT_TRUE(pass->AddChild(second));
    LuPass *other = new LuPass;
    other->SetName(u"Q");
    ASSERT_TRUE(effect->AddChild(other));
    pass->SetPassIndex(5);
    other->SetPassIndex(9);
    FixTextureStageIndices(workspace.get());
    FixPassIndices(workspace.get());
    // A set leaves open which node gets which number, yet two equal numbers would collapse into
    // one element and fail the comparison.
    std::set<int> stages = {texture->GetStageIndex(), second->GetStageIndex()};
    EXPECT_EQ(stages, (std::set<int>{0, 1}));
    std::set<int> passes = {pass->GetPassIndex(), other->GetPassIndex()};
    EXPECT_EQ(passes, (std::set<int>{0, 1}));
}

TEST(LuWorkspaceChecksTables, TextureStageConversionTable)
{
    // The arrays are read in pairs: 13 becomes 1, the address conversion tested above, and 25
    // becomes 3. The last four ids give 0, which means no sampler state corresponds; id 1, for
    // example, stays a texture state in the first test.
    const unsigned int from[] = {13, 14, 15, 16, 17, 18, 19, 20, 21, 25, 1, 22, 24, 26};
    const unsigned int to[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 3, 0, 0, 0, 0};
    for (size_t i = 0; i < sizeof from / sizeof from[0]; ++i)
        EXPECT_EQ(LuSamplerStateFromTextureStage(from[i]), to[i]) << from[i];
}

} // namespace
