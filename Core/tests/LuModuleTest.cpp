/*
 * Exercises how a module manager picks the module for a node and how it passes a message down its
 * list while modules leave that list. The stub modules write number * 100 + message into one
 * shared log, so the vector shows who was called and in what order, and each returns a fixed
 * answer that shows whose reply came back. Some stubs call the manager again from inside their
 * handler, so dispatch is entered while the list changes. The log must outlive every dispatch, and
 * a module that deletes itself must come from new.
 */
#include "LuModule.h"

#include "LuNodeTestClasses.h"

#include <memory>

namespace {

// Records the messages it receives.
class TestModule : public LuModule
{
public:
    TestModule(LuModuleManager *owner, int answer, std::vector<int> *log, int id)
        : manager(owner)
        , result(answer)
        , received(log)
        , number(id)
    {}

    void CloseWindow() override {}
    int MessageHandler(int message, intptr_t, intptr_t, const LuPlugInID *) override
    {
        // Module 2 receiving message 5 logs 205. Messages have to stay below 100 for the two parts
        // to remain readable.
        received->push_back(number * 100 + message);
        return result;
    }

    LuModuleManager *manager;
    int result;
    std::vector<int> *received;
    int number;
};

// Unregisters and deletes itself while it handles a message.
class LeavingModule : public TestModule
{
public:
    using TestModule::TestModule;
    int MessageHandler(int message, intptr_t, intptr_t, const LuPlugInID *) override
    {
        received->push_back(number * 100 + message);
        manager->UnregisterModule(this);
        // Everything that reads a member has to come before this delete, which is why the return
        // value below is a constant and not result.
        delete this;
        return 7;
    }
};

} // namespace

TEST_F(LuNodeTest, GetModuleReturnsTheEarliestModuleCoveringTheNode)
{
    Rule(u"LuTestContainer", u"LuNode", 0, -1);
    TestContainer workspace(u"LuTestContainer", u"W");
    TestContainer *effect = new TestContainer(u"LuTestContainer", u"E");
    TestContainer *pass = new TestContainer(u"LuTestContainer", u"P");
    TestNode *shader = Make(u"LuItem", u"S");
    TestNode *outside = Make(u"LuItem", u"O");
    ASSERT_TRUE(workspace.AddChild(effect));
    ASSERT_TRUE(effect->AddChild(pass));
    ASSERT_TRUE(pass->AddChild(shader));
    ASSERT_TRUE(workspace.AddChild(outside));

    std::vector<int> log;
    LuModuleManager manager;
    TestModule effectModule(&manager, 1, &log, 1);
    TestModule passModule(&manager, 1, &log, 2);
    effectModule.SetTopNode(effect);
    passModule.SetTopNode(pass);
    // A top node alone is not enough: both modules have one here, but neither is in the manager's
    // list yet.
    EXPECT_EQ(manager.GetModule(shader), nullptr);
    manager.RegisterModule(&effectModule);
    manager.RegisterModule(&passModule);
    // The shader lies below both top nodes, so both modules cover it and the order of registration
    // has to break the tie.
    EXPECT_EQ(manager.GetModule(shader), &effectModule);
    EXPECT_EQ(manager.GetModule(effect), &effectModule);
    EXPECT_EQ(manager.GetModule(outside), nullptr);
    // Coverage runs downwards from the top node, so the parent of a top node is not covered.
    EXPECT_EQ(manager.GetModule(&workspace), nullptr);
    EXPECT_EQ(manager.GetModule(nullptr), nullptr);

    manager.UnregisterModule(&effectModule);
    EXPECT_EQ(manager.GetModule(shader), &passModule);
    EXPECT_EQ(manager.GetModule(effect), nullptr);
    // Registration order decides, not how close the top node is.
    manager.RegisterModule(&effectModule);
    EXPECT_EQ(manager.GetModule(shader), &passModule);
    EXPECT_EQ(manager.GetModule(effect), &effectModule);
}

TEST(LuModuleManager, DispatchSurvivesAModuleLeavingDuringItsOwnMessage)
{
    std::vector<int> log;
    std::unique_ptr<LuModuleManager> manager(new LuModuleManager);
    EXPECT_EQ(manager->MessageHandler(5, 0, 0, nullptr), 1); // no module: 1

    TestModule first(manager.get(), 3, &log, 1);
    // Allocated with new because it deletes itself in the first dispatch; the pointer must not be
    // used after that.
    TestModule *leaving = new LeavingModule(manager.get(), 4, &log, 2);
    TestModule last(manager.get(), 9, &log, 3);
    manager->RegisterModule(&first);
    manager->RegisterModule(leaving);
    manager->RegisterModule(&last);
    EXPECT_EQ(manager->GetNumModules(), 3);

    // The leaving module answers 7 in the middle of the list, and 9 replaces it because a later
    // module still gets the message.
    EXPECT_EQ(manager->MessageHandler(5, 0, 0, nullptr), 9); // the last module's answer
    EXPECT_EQ(log, (std::vector<int>{105, 205, 305}));
    EXPECT_EQ(manager->GetNumModules(), 2);

    // Registering twice lists twice; unregistering removes every entry.
    manager->RegisterModule(&first);
    EXPECT_EQ(manager->GetNumModules(), 3);
    manager->UnregisterModule(&first);
    EXPECT_EQ(manager->GetNumModules(), 1);
    LuModuleManager::iterator it = manager->BeginModule();
    EXPECT_EQ(*it, &last);
    // The list holds one entry at this point, so erasing it must yield the end position.
    EXPECT_TRUE(manager->EraseModuleItr(it) == manager->EndModule());

    // The manager never deletes its modules.
    manager->RegisterModule(&first);
    manager.reset();
    log.clear();
    // This works without a manager because the plain stub's handler does not touch its manager
    // pointer.
    EXPECT_EQ(first.MessageHandler(1, 0, 0, nullptr), 3);
}

TEST(LuModuleManager, AModuleListedTwiceMayLeaveDuringItsOwnMessage)
{
    // The leaving module's second entry goes with the first, and the module with it: the
    // message must reach it once and still reach the modules after it.
    std::vector<int> log;
    LuModuleManager manager;
    TestModule first(&manager, 3, &log, 1);
    TestModule *leaving = new LeavingModule(&manager, 4, &log, 2);
    TestModule last(&manager, 9, &log, 3);
    manager.RegisterModule(&first);
    manager.RegisterModule(leaving);
    manager.RegisterModule(leaving);
    manager.RegisterModule(&last);

    EXPECT_EQ(manager.MessageHandler(6, 0, 0, nullptr), 9);
    EXPECT_EQ(log, (std::vector<int>{106, 206, 306}));
    // Four entries less the two of the leaving module.
    EXPECT_EQ(manager.GetNumModules(), 2);

    // A module that removes another one while it handles the message: the removed module is
    // not called any more.
    class RemovingModule : public TestModule
    {
    public:
        using TestModule::TestModule;
        int MessageHandler(int message, intptr_t, intptr_t, const LuPlugInID *) override
        {
            received->push_back(number * 100 + message);
            manager->UnregisterModule(victim);
            return 5;
        }
        // Set after construction, since the inherited constructor has no parameter for it. It is
        // not owned: the handler unregisters it without deleting it.
        LuModule *victim = nullptr;
    };
    log.clear();
    LuModuleManager other;
    RemovingModule remover(&other, 5, &log, 4);
    TestModule victim(&other, 6, &log, 5);
    remover.victim = &victim;
    other.RegisterModule(&remover);
    // Registered after the remover, so its turn is still to come when it is removed; the result is
    // then the remover's 5, not 6.
    other.RegisterModule(&victim);
    EXPECT_EQ(other.MessageHandler(7, 0, 0, nullptr), 5);
    EXPECT_EQ(log, (std::vector<int>{407}));
}
