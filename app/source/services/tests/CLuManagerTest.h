// Fixture: the core's test host (whose node database and undo calls go to the real managers)
// with plain LuNode accepting any node as a child.
#pragma once

#include "CLuNodeDatabaseManager.h"
#include "CLuUndoManager.h"
#include "LuTestHost.h"

class CLuManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = new LuTestHost;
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

    LuTestHost *host = nullptr;
};
