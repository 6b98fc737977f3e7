/*
 * Carries out one clear or set on a state and keeps tree, undo stack and broadcasts in step.
 * LuApplyStateCommand branches to Clear, to Add or to a plain value change, and each hands Record
 * its undo operation at the point where the state is in the condition the record needs. A null
 * application is allowed: the tree still changes, but nothing is broadcast, recorded or marked
 * modified.
 */
#include "LuStateEditCommand.h"

#include "ILuApplication.h"
#include "LuBranchUndoOp.h"
#include "LuMessageType.h"
#include "LuSnapshotUndoOp.h"
#include "LuState.h"

namespace {

void Broadcast(ILuApplication *app, int message, LuNode *node)
{
    if (app)
        app->Broadcast(message, reinterpret_cast<intptr_t>(node), 0, nullptr);
}

// Puts the record on the undo stack as one step; without a host it is dropped.
void Record(ILuApplication *app, LuUndoOp *op)
{
    if (!app) {
        delete op;
        return;
    }
    if (app->AddUndoOp(op))
        app->EndUndoOp();
}

bool Clear(ILuApplication *app, LuNode *container, LuState *state)
{
    if (!state || state->GetParent() != container)
        return false;
    // Read before RemoveChild, while the state still has an index: for a state at index 2 this
    // asks for child 3, the neighbour it stood before.
    LuNode *next = container->GetChild(container->GetChildNodeIndex(state) + 1);
    Broadcast(app, LU_MSG_NODE_REMOVING, state);
    container->RemoveChild(state);
    // Made while the state still names its parent, before it is deleted.
    Record(app, new LuDeleteNodeUndoOp(state, next, u"Clear State"));
    // Receivers get the pointer itself, so the state must stay allocated until this broadcast
    // returns.
    Broadcast(app, LU_MSG_NODE_REMOVED, state);
    delete state;
    return true;
}

LuState *Add(ILuApplication *app, const LuStateTable &table, LuNode *container,
             const LuStateRow &row, uint32_t value)
{
    LuState *state = new LuState(row.id, value, table.GetUsage());
    if (const LuStateInfo *record = table.GetInfo(row.tableIndex))
        state->SetName(record->name);
    if (!table.AddState(container, state)) {
        delete state;
        return nullptr;
    }
    // The record copies the state as it is now, value included, so that redo brings it back so.
    Record(app, new LuAddNodeUndoOp(state, u"Add State", nullptr));
    Broadcast(app, LU_MSG_NODE_ADDED, state);
    return state;
}

} // namespace

bool LuApplyStateCommand(const LuStateTable &table, LuNode *container, const LuStateRow &row,
                         const LuStateCommandResult &result)
{
    if (!container)
        return false;
    ILuApplication *app = getLuApp();
    LuState *state = row.state;
    switch (result.action) {
    case LU_STATE_ACTION_CLEAR:
        if (!Clear(app, container, state))
            return false;
        break;
    case LU_STATE_ACTION_SET:
        if (!state) {
            state = Add(app, table, container, row, result.value);
            if (!state)
                return false;
        } else if (state->GetValue() != result.value) {
            // Recorded before SetValue, while the state still holds its old value; an equal value
            // adds no undo step but is still broadcast.
            Record(app, new LuNodeValueChangeUndoOp(state, u"State Change"));
        }
        state->SetValue(result.value);
        Broadcast(app, LU_MSG_NODE_UPDATED, state);
        break;
    default:
        return false;
    }
    if (app)
        app->SetModified(true);
    return true;
}
