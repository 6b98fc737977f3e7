// The matrix editor's edits: elements by control id, one unthrottled announcement with a null
// sender per change, the identity, undo and Cancel.
#include "LuMatrixEditorModel.h"

#include "LuEditorModuleHost.h"
#include "LuEditorPlugInIDs.h"
#include "LuEditorTestFixture.h"
#include "LuEditorUndoRecorder.h"

#include <gtest/gtest.h>

namespace {

// Runs the model without a window on a matrix whose elements each start equal to their own index,
// so a restored value shows which element it came from.
class LuMatrixEditorModelTest : public LuEditorTest
{
protected:
    void SetUp() override
    {
        LuEditorTest::SetUp();
        variable = nodes.matrix;
        for (int k = 0; k < 16; ++k)
            variable->SetValue(k, static_cast<float>(k));
        model = std::make_unique<LuMatrixEditorModel>(variable, &owner, &undo);
        model->Open();
        // Drops whatever the setup broadcast, so each test counts from zero.
        ClearBroadcasts();
    }
    int Announcements() const { return CountBroadcasts(LU_MSG_NODE_VALUE_CHANGED, variable); }

    // The model keeps pointers to owner and undo. Both are declared before it, so they are
    // destroyed after it.
    LuEditorModuleHost owner{LU_PLUGIN_ID_MATRIX_EDITOR, false};
    LuEditorUndoRecorder undo{u"Matrix Editor"};
    LuMatrixVariable *variable = nullptr;
    std::unique_ptr<LuMatrixEditorModel> model;
};

TEST_F(LuMatrixEditorModelTest, ControlIDsRunDownTheColumnsTwoApart)
{
    struct Case
    {
        int element, id;
    };
    // Element 12 is column 0, row 3: 5000 + 6 = 5006. Element 15 is column 3, row 3: 5032 + 6 =
    // 5038. The last two cases lie just outside the range.
    const Case cases[] = {{0, 5000}, {1, 5016},  {2, 5024},  {3, 5032}, {4, 5002},
                          {5, 5018}, {12, 5006}, {15, 5038}, {16, -1},  {-1, -1}};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.element);
        EXPECT_EQ(test.id, LuMatrixEditorModel::ControlIDOfElement(test.element));
        // The way back is checked only for real ids, since -1 stands for every element out of
        // range.
        if (test.id > 0) {
            EXPECT_EQ(test.element, LuMatrixEditorModel::ElementOfControlID(test.id));
        }
    }
    EXPECT_EQ(-1, LuMatrixEditorModel::ElementOfControlID(5008)); // the identity button
    // An odd id between those of elements 0 and 4 belongs to no edit.
    EXPECT_EQ(-1, LuMatrixEditorModel::ElementOfControlID(5001));
}

TEST_F(LuMatrixEditorModelTest, EveryChangeIsAnnouncedAtOnceWithANullSender)
{
    EXPECT_TRUE(model->SetElement(4, 2.5f));
    EXPECT_TRUE(model->SetElement(4, 2.75f));
    // Row 1, column 0 is the same element as index 4.
    EXPECT_EQ(2.75f, variable->GetValue(1, 0));
    EXPECT_EQ(2, Announcements());
    EXPECT_EQ(nullptr, host->broadcasts.back().sender);
    // The number the element already has: nothing.
    EXPECT_FALSE(model->SetElement(4, 2.75f));
    // Index 16 is one past the end and is refused before the variable is read.
    EXPECT_FALSE(model->SetElement(16, 1.0f));
    EXPECT_EQ(2, Announcements());
}

TEST_F(LuMatrixEditorModelTest, IdentityIsOneAnnouncementAndOneUndoStep)
{
    model->SetIdentity();
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(k % 5 == 0 ? 1.0f : 0.0f, variable->GetValue(k)) << k;
    EXPECT_EQ(1, Announcements());
    EXPECT_EQ(1, host->GetNumUndoOps());
    host->Undo();
    // Element 7 is off the diagonal, so the identity made it 0 and only the undo can bring back 7.
    EXPECT_EQ(7.0f, variable->GetValue(7));
}

TEST_F(LuMatrixEditorModelTest, EachElementsBurstUndoesOnItsOwn)
{
    model->SetElement(0, 10.0f);
    model->SetElement(0, 11.0f);
    model->SetElement(5, 20.0f);
    // Three changes make two operations, because the two on element 0 belong to one burst.
    EXPECT_EQ(2, host->GetNumUndoOps());
    host->Undo();
    EXPECT_EQ(5.0f, variable->GetValue(5));
    EXPECT_EQ(11.0f, variable->GetValue(0));
    // The second undo takes element 0 from 11 straight to 0, without stopping at 10.
    host->Undo();
    EXPECT_EQ(0.0f, variable->GetValue(0));
}

TEST_F(LuMatrixEditorModelTest, CancelPutsBackEveryElementAndAnnouncesIt)
{
    model->SetElement(3, -1.0f);
    model->SetIdentity();
    // Forgets the announcements of the two edits above, leaving only the one from Cancel to count.
    ClearBroadcasts();
    model->Cancel();
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(static_cast<float>(k), variable->GetValue(k)) << k;
    EXPECT_EQ(1, Announcements());
}

} // namespace
