// The core test host with its node database and undo slots forwarded to the real managers, so
// that the managers run with real nodes and the core's undo operations.
#pragma once

#include "CLuNodeDatabaseManager.h"
#include "CLuUndoManager.h"
#include "LuTestHost.h"

class CLuManagerTestHost : public LuTestHost
{
public:
    CLuManagerTestHost()
    {
        database.Initialize();
        undo.Initialize();
    }
    // The operations go while the host still answers their nodes' destructors.
    ~CLuManagerTestHost() override { undo.Uninitialize(); }

    LuNodeID CreateNodeID() override { return CLuNodeDatabaseManager::CreateNodeID(); }
    LuNode *FindNode(const LuNodeID *id) override { return id ? database.FindNode(*id) : nullptr; }
    void RegisterNode(LuNode *node, bool recursive) override
    {
        database.RegisterNode(node, recursive);
    }
    void UnregisterNode(LuNode *node, bool recursive) override
    {
        database.UnregisterNode(node, recursive);
    }
    void LockNodeDatabase() override { database.Lock(); }
    void UnlockNodeDatabase() override { database.Unlock(); }
    void RenewNodeIDs(LuNode *node, bool recursive) override
    {
        database.RenewNodeIDs(node, recursive);
    }

    bool BeginUndoGroup(const LuWChar *name) override { return undo.BeginNamedUndoOp(name); }
    bool AddUndoOp(LuUndoOp *op) override { return undo.BeginUndoOp(op); }
    void EndUndoOp() override { undo.EndUndoOp(); }
    void AddUndoChild(LuUndoOp *op) override { undo.AddUndoOp(op); }
    bool CanUndo() override { return undo.CanUndo(); }
    bool CanRedo() override { return undo.CanRedo(); }
    void Undo() override { undo.Undo(); }
    void Redo() override { undo.Redo(); }
    bool IsUndoOpOpen() override { return undo.IsUndoOpOpen(); }

    CLuNodeDatabaseManager database;
    CLuUndoManager undo;
};

// Fixture: the host above with plain LuNode accepting any node as a child.
class CLuManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = new CLuManagerTestHost;
        ASSERT_TRUE(LuEffectInit());
        host->AddNodeClass<LuNode>(u"LuNode");
        LuNode prototype;
        prototype.AddNodeTypeChildRule(u"LuNode", 0, -1);
    }
    void TearDown() override
    {
        LuEffectUninitialize();
        delete host;
        host = nullptr;
    }

    CLuManagerTestHost *host = nullptr;
};
