#include "ILuStateManager.h"
#include "LuErrorLog.h"
#include "LuNodeTestClasses.h"
#include "LuTestTempDir.h"
#include "LuUnicode.h"

#include <memory>

namespace {

class TestPlugIn : public ILuEditorPlugIn
{
public:
    explicit TestPlugIn(uint8_t idByte)
    {
        info.plugInType = LU_PLUGIN_TYPE_EDITOR;
        info.plugInID.Data4[7] = idByte;
        info.nodeTypes[0] = u"LuVariable";
        info.numNodeTypes = 1;
    }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int message, intptr_t, intptr_t, const LuPlugInID *sender) override
    {
        // A plug-in ignores its own broadcasts.
        if (sender && LuIsEqualGUID(*sender, info.plugInID))
            return 0;
        messages.push_back(message);
        return 1;
    }
    QWidget *OpenEditor(QWidget *, LuNode *) override { return nullptr; }

    LuPlugInInfo info;
    std::vector<int> messages;
};

} // namespace

TEST(LuHostObject, GetLuAppFollowsTheHostObjectsLife)
{
    EXPECT_EQ(getLuApp(), nullptr);
    {
        LuTestHost host;
        EXPECT_EQ(getLuApp(), &host);
        {
            LuTestHost newer;
            EXPECT_EQ(getLuApp(), &newer);
        }
        EXPECT_EQ(getLuApp(), nullptr); // destroying any host object clears it
    }
    EXPECT_EQ(getLuApp(), nullptr);

    // Without a host, nodes still work: no identity, no rules, everything valid.
    LuNode orphan;
    EXPECT_TRUE(orphan.GetNodeID().IsNull());
    EXPECT_TRUE(orphan.IsNodeValid());
}

TEST(LuHostObject, UninitializeDebugHelperLeavesTheRecordEmpty)
{
    struct Host : LuTestHost
    {
        using ILuApplication::InitDebugHelper;
        using ILuApplication::UninitializeDebugHelper;
    };
    LuTestTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    LuSetErrorLogFileName(LuUtf8ToUtf16(dir.Path("Error.txt")).c_str());
    Host host;
    host.InitDebugHelper();
    LuErrorLogRecordStart();
    LuSetupErrorLog(u"host.cpp", 7, true, false);
    LuErrorLogExact(u"recorded %d", 1);
    EXPECT_NE(std::u16string(LuGetErrorLogRecord()), u"");
    host.UninitializeDebugHelper();
    EXPECT_EQ(std::u16string(LuGetErrorLogRecord()), u"");
    host.UninitializeDebugHelper();
    EXPECT_EQ(std::u16string(LuGetErrorLogRecord()), u"");
    // Nothing records any more.
    LuSetupErrorLog(u"host.cpp", 8, true, false);
    LuErrorLogExact(u"not recorded");
    EXPECT_EQ(std::u16string(LuGetErrorLogRecord()), u"");
    LuSetErrorLogFileName(u"Error.txt");
}

TEST(LuHostObject, TheLastConstructedStateManagerIsRegistered)
{
    struct Manager : ILuStateManager
    {
#define LU_TEST_GROUP(X)                                                                           \
    int GetNum##X##States(const LuWChar *) override                                                \
    {                                                                                              \
        return 0;                                                                                  \
    }                                                                                              \
    int Add##X##State(const LuWChar *, const LuWChar *, uint32_t, int) override                    \
    {                                                                                              \
        return -1;                                                                                 \
    }                                                                                              \
    uint32_t Get##X##StateID(const LuWChar *, int) override                                        \
    {                                                                                              \
        return 0xFFFFFFFFu;                                                                        \
    }                                                                                              \
    LuStateInfo *Get##X##StateInfo(const LuWChar *, int) override                                  \
    {                                                                                              \
        return nullptr;                                                                            \
    }                                                                                              \
    LuStateInfo *Find##X##State(const LuWChar *, uint32_t) override                                \
    {                                                                                              \
        return nullptr;                                                                            \
    }                                                                                              \
    LuStateValueType Get##X##StateType(const LuWChar *, uint32_t) override                         \
    {                                                                                              \
        return LU_STATE_VALUE_ENUM;                                                                \
    }                                                                                              \
    const LuWChar *Get##X##StateValueText(const LuWChar *, uint32_t, uint32_t) override            \
    {                                                                                              \
        return nullptr;                                                                            \
    }                                                                                              \
    int GetNum##X##StateValues(const LuWChar *, uint32_t) override                                 \
    {                                                                                              \
        return 0;                                                                                  \
    }                                                                                              \
    LuStateValueInfo *Get##X##StateValueInfo(const LuWChar *, uint32_t, int) override              \
    {                                                                                              \
        return nullptr;                                                                            \
    }                                                                                              \
    uint32_t Get##X##StateValue(const LuWChar *, uint32_t, int) override                           \
    {                                                                                              \
        return 0;                                                                                  \
    }                                                                                              \
    void Save##X##States(const LuWChar *, const LuWChar *) override                                \
    {}                                                                                             \
    void Load##X##States(const LuWChar *, const LuWChar *) override                                \
    {}
        LU_TEST_GROUP(Sampler)
        LU_TEST_GROUP(Texture)
        LU_TEST_GROUP(Render)
#undef LU_TEST_GROUP
    };
    EXPECT_EQ(LuGetStateManager(), nullptr);
    std::unique_ptr<Manager> first(new Manager);
    EXPECT_EQ(LuGetStateManager(), first.get());
    std::unique_ptr<Manager> second(new Manager);
    EXPECT_EQ(LuGetStateManager(), second.get());
    Manager copy(*first); // copies do not register
    EXPECT_EQ(LuGetStateManager(), second.get());
    second.reset();
    EXPECT_EQ(LuGetStateManager(), nullptr);
}

TEST_F(LuNodeTest, PlugInDefaultsAndBroadcastDelivery)
{
    TestPlugIn editor(1);
    TestPlugIn other(2);
    EXPECT_FALSE(editor.HasPropertyDlg());
    EXPECT_EQ(editor.AddPropertyDlg(nullptr), nullptr);
    host->AddPlugIn(&editor);
    host->AddPlugIn(&other);

    EXPECT_EQ(host->FindPlugIn(&other.info.plugInID), &other);
    LuPlugInID oneByteOff = other.info.plugInID;
    oneByteOff.Data4[0] ^= 1;
    EXPECT_EQ(host->FindPlugIn(&oneByteOff), nullptr);
    EXPECT_EQ(host->FindPlugIn(nullptr), nullptr);

    host->Broadcast(LU_MSG_NODE_UPDATED, 0, 0, &editor.info.plugInID);
    EXPECT_TRUE(editor.messages.empty()); // its own message
    EXPECT_EQ(other.messages, (std::vector<int>{LU_MSG_NODE_UPDATED}));

    host->BlockBroadcast(true);
    host->Broadcast(LU_MSG_NODE_ADDED, 0, 0, nullptr);
    host->Broadcast(LU_MSG_SAVE_STATE, 0, 0, nullptr);
    host->BroadcastToType(LU_PLUGIN_TYPE_EDITOR, LU_MSG_COMMIT_CHANGES, 0, 0, nullptr);
    host->BlockBroadcast(false);
    EXPECT_EQ(other.messages,
              (std::vector<int>{LU_MSG_NODE_UPDATED, LU_MSG_SAVE_STATE, LU_MSG_COMMIT_CHANGES}));
    ASSERT_EQ(host->BroadcastsOf(LU_MSG_NODE_ADDED).size(), 1u);
    EXPECT_FALSE(host->BroadcastsOf(LU_MSG_NODE_ADDED)[0].delivered);

    std::unique_ptr<TestNode> variable(Make(u"LuFloatVariable"));
    std::unique_ptr<TestNode> item(Make(u"LuItem"));
    EXPECT_EQ(host->GetEditorsForNode(variable.get()).GetCount(), 2);
    EXPECT_EQ(host->GetEditorsForNode(item.get()).GetCount(), 0);
    EXPECT_EQ(host->GetEditorsForNode(nullptr).GetCount(), 0);
}

TEST_F(LuNodeTest, OutputAndStatusTextAreKept)
{
    host->OutputText(u"%s compiled: %d error(s)\n", u"Pass 0", 2);
    host->OutputText(u"100%% %S", "done");
    EXPECT_EQ(LuTestText(host->output), "Pass 0 compiled: 2 error(s)\n100% done");
    host->SetStatusText(u"Ready");
    host->SetStatusText(nullptr);
    EXPECT_EQ(LuTestText(host->status), "Ready");
}

TEST_F(LuNodeTest, NodeDatabaseGoesByIdentityAndHonoursTheLock)
{
    Rule(u"LuTestContainer", u"LuNode", 0, -1);
    TestContainer root;
    TestNode *child = Make(u"LuItem");
    ASSERT_TRUE(root.AddChild(child));
    LuNodeID childID = child->GetNodeID();

    // A node carrying another node's identity neither takes the entry nor removes it.
    host->LockNodeDatabase();
    TestNode *twin = Make(u"LuItem"); // not registered while locked
    host->UnlockNodeDatabase();
    EXPECT_FALSE(host->IsRegistered(twin));
    twin->SetNodeID(childID);
    host->RegisterNode(twin, false); // the identity keeps its entry
    EXPECT_EQ(host->FindNode(&childID), child);
    delete twin;
    EXPECT_EQ(host->FindNode(&childID), child);

    // Renewing drops the entries under the old identities; the new ones wait for registration.
    host->RenewNodeIDs(&root, true);
    EXPECT_FALSE(child->GetNodeID() == childID);
    EXPECT_EQ(host->FindNode(&childID), nullptr);
    LuNodeID renewedID = child->GetNodeID();
    EXPECT_EQ(host->FindNode(&renewedID), nullptr);
    host->RegisterNode(&root, true);
    EXPECT_EQ(host->FindNode(&renewedID), child);

    host->SetBusy(true);
    host->SetBusy(true);
    host->SetBusy(false);
    EXPECT_TRUE(host->IsBusy());
    host->SetBusy(false);
    EXPECT_FALSE(host->IsBusy());

    host->BeginMessageBlock();
    host->BeginMessageBlock();
    host->EndMessageBlock();
    host->EndMessageBlock();
    EXPECT_EQ(host->BroadcastsOf(LU_MSG_BEGIN_MESSAGE_BLOCK).size(), 1u);
    EXPECT_EQ(host->BroadcastsOf(LU_MSG_END_MESSAGE_BLOCK).size(), 1u);
    host->nodeDatabase.erase(host->nodeDatabase.begin(), host->nodeDatabase.end());
}
