// The model orientation and texture origin records against the real model and texture nodes.
#include "Lu2DTextureVariable.h"
#include "LuOrientationUndoOp.h"
#include "LuTestHost.h"

#include <functional>

// The record's constructor gets the node and the new value but not the old one, so it must be
// built while the node still holds the old value. That is why each case keeps creation and change
// as separate callables.
TEST_F(LuHostTest, OrientationAndOriginRecordsSwitchTheStoredValue)
{
    LuModelData model;
    Lu2DTextureVariable texture;
    model.SetOrientation(LU_MODEL_ORIENTATION_LHS);
    texture.SetOrigin(LU_TEXTURE_ORIGIN_TOP_LEFT);
    struct Case
    {
        const char *kind;
        std::function<LuUndoOp *()> record; // made before the change
        std::function<void()> change;
        std::function<bool()> isOld;
        LuNode *node;
        int message;
    };
    const Case cases[] = {
        {"model",
         [&] { return new LuModelOrientationChangeUndoOp(&model, LU_MODEL_ORIENTATION_RHS); },
         [&] { model.SetOrientation(LU_MODEL_ORIENTATION_RHS); },
         [&] { return model.GetOrientation() == LU_MODEL_ORIENTATION_LHS; }, &model,
         LU_MSG_MODEL_ORIENTATION_CHANGED},
        {"texture",
         [&] { return new LuTextureOriginChangeUndoOp(&texture, LU_TEXTURE_ORIGIN_BOTTOM_LEFT); },
         [&] { texture.SetOrigin(LU_TEXTURE_ORIGIN_BOTTOM_LEFT); },
         [&] { return texture.GetOrigin() == LU_TEXTURE_ORIGIN_TOP_LEFT; }, &texture,
         LU_MSG_TEXTURE_ORIGIN_CHANGED},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        LuUndoOp *op = c.record();
        EXPECT_EQ(LuTestText(op->GetOpName()), "Orientation Change");
        // The host takes the record over, so the test never deletes it. EndUndoOp closes the step
        // that one Undo call then reverts.
        host->AddUndoOp(op);
        host->EndUndoOp();
        c.change();
        for (bool undo : {true, false}) {
            // Clearing here leaves only what the next Undo or Redo sends, so the count of one
            // below is not disturbed by an earlier step.
            host->broadcasts.clear();
            if (undo)
                host->Undo();
            else
                host->Redo();
            // The loop flag doubles as the expected result: after the undo the old value is back,
            // after the redo it is gone.
            EXPECT_EQ(c.isOld(), undo);
            // Only the change's own broadcast: no commit request, no node update.
            ASSERT_EQ(host->broadcasts.size(), 1u);
            EXPECT_EQ(host->broadcasts[0].message, c.message);
            // The message carries the node's address as an integer, hence the cast.
            EXPECT_EQ(host->broadcasts[0].param1, reinterpret_cast<intptr_t>(c.node));
        }
    }
}

// The record outlives its node, and another class then takes over the node's ID. Undo must check
// the class it finds, not just that the ID resolves.
TEST_F(LuHostTest, OrientationRecordIgnoresANodeOfAnotherClass)
{
    LuModelData *model = new LuModelData;
    // The ID has to be read before the model is deleted.
    LuNodeID id = model->GetNodeID();
    host->AddUndoOp(new LuModelOrientationChangeUndoOp(model, LU_MODEL_ORIENTATION_RHS));
    host->EndUndoOp();
    delete model;
    Lu2DTextureVariable impostor;
    // The impostor leaves the registry before its ID changes and enters again under the dead
    // model's ID, so a lookup of that ID finds the texture.
    host->UnregisterNode(&impostor, false);
    impostor.SetNodeID(id);
    host->RegisterNode(&impostor, false);
    host->broadcasts.clear();
    host->Undo();
    EXPECT_TRUE(host->broadcasts.empty());
    EXPECT_EQ(host->status, u"Ready");
    host->UnregisterNode(&impostor, false);
}
