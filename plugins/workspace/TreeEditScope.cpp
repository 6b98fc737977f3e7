#include "TreeEditScope.h"

#include "ILuApplication.h"
#include "LuMessageBlockUndoOp.h"
#include "LuUtilMessageBlock.h"

namespace {

// A marker becomes a child of the record that is open, and is closed at once.
void AddMarker(LuUndoOp *marker)
{
    ILuApplication *app = getLuApp();
    if (!app || !app->IsUndoOpOpen()) {
        delete marker;
        return;
    }
    // A refused marker belongs to the host already (it is a child or was deleted).
    if (app->AddUndoOp(marker))
        app->EndUndoOp();
}

} // namespace

TreeEditScope::TreeEditScope(LuWorkspaceTreeModel *treeModel)
    : tree(treeModel)
{
    if (tree)
        batch = std::make_unique<LuWorkspaceTreeModel::BatchGuard>(tree);
    messageBlock = std::make_unique<LuUtilMessageBlock>();
    AddMarker(new LuBeginMessageBlockUndoOp);
}

TreeEditScope::~TreeEditScope()
{
    AddMarker(new LuEndMessageBlockUndoOp);
    messageBlock.reset();
    batch.reset();
}
