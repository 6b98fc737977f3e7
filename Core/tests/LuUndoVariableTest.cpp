// The undo records against real variable nodes: the semantic change and the value change.
#include "LuFloatVariable.h"
#include "LuSemanticChangeUndoOp.h"
#include "LuSnapshotUndoOp.h"
#include "LuTestHost.h"

TEST_F(LuHostTest, SemanticChangeRestoresAndAnnouncesTheSemantic)
{
    LuFloatVariable variable;
    variable.SetVariableSemantic(u"Time0_X");
    // The record is given only the new semantic, so Time0_X has to come from the variable.
    // Creating the record after the SetVariableSemantic call below would lose it.
    host->AddUndoOp(new LuSemanticChangeUndoOp(&variable, u"PassIndex"));
    host->EndUndoOp();
    variable.SetVariableSemantic(u"PassIndex");

    struct Step
    {
        bool undo;
        const char16_t *semantic;
    };
    // The second undo shows that a redo leaves the record able to go back again.
    const Step steps[] = {{true, u"Time0_X"}, {false, u"PassIndex"}, {true, u"Time0_X"}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.undo ? "undo" : "redo");
        host->broadcasts.clear();
        if (step.undo)
            host->Undo();
        else
            host->Redo();
        EXPECT_EQ(LuTestText(std::u16string(variable.GetVariableSemantic())),
                  LuTestText(std::u16string(step.semantic)));
        // A fatal assertion, because the checks below read element 0.
        ASSERT_EQ(host->broadcasts.size(), 1u); // no commit request
        EXPECT_EQ(host->broadcasts[0].message, LU_MSG_SEMANTIC_CHANGED);
        EXPECT_EQ(host->broadcasts[0].param1, reinterpret_cast<intptr_t>(&variable));
    }
}

// The ID resolves to a plain LuNode, which has no semantic to restore. The undo must then do
// nothing: no broadcast, and the status reads Ready.
TEST_F(LuHostTest, SemanticChangeIgnoresANodeThatIsNoVariable)
{
    LuFloatVariable *variable = new LuFloatVariable;
    LuNodeID id = variable->GetNodeID();
    host->AddUndoOp(new LuSemanticChangeUndoOp(variable, u"FPS"));
    host->EndUndoOp();
    delete variable;
    // Another class now answers to the identity.
    LuNode impostor;
    host->UnregisterNode(&impostor, false);
    impostor.SetNodeID(id);
    host->RegisterNode(&impostor, false);
    host->broadcasts.clear();
    host->Undo();
    EXPECT_TRUE(host->broadcasts.empty());
    EXPECT_EQ(host->status, u"Ready");
    host->UnregisterNode(&impostor, false);

    // A null node is accepted at construction and the name is still available. This record is not
    // handed to the host, so the test deletes it.
    LuUndoOp *none = new LuSemanticChangeUndoOp(nullptr, u"FPS");
    EXPECT_EQ(LuTestText(none->GetOpName()), "Semantic Change");
    delete none;
}

// Unlike the semantic record, this one is never told the new value. It is made at 1.5, yet Redo
// brings back 4.0, so it must pick that up from the variable after the change.
TEST_F(LuHostTest, ValueChangeRestoresTheVariablesValue)
{
    LuFloatVariable variable;
    variable.SetValue(1.5f);
    host->AddUndoOp(new LuNodeValueChangeUndoOp(&variable, u"Edit value"));
    host->EndUndoOp();
    variable.SetValue(4.0f);
    host->Undo();
    EXPECT_EQ(variable.GetValue(), 1.5f);
    host->Redo();
    EXPECT_EQ(variable.GetValue(), 4.0f);
    // A second undo shows that the redo did not overwrite the stored 1.5.
    host->Undo();
    EXPECT_EQ(variable.GetValue(), 1.5f);
}
