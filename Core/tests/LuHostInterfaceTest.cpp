/*
 * Exercises state that host-side objects share through global lookups: the current application,
 * the error log record and the registered state manager. Constructing an object registers it and
 * destroying one clears the entry, so the tests read the lookups before, during and after each
 * lifetime. Small subclasses supply the required overrides and leave the base class behaviour to
 * be checked. Because the lookups outlive a single test, each test expects to start with nothing
 * registered and has to leave it that way.
 */
#include "ILuStateManager.h"
#include "LuErrorLog.h"
#include "LuNodeTestClasses.h"
#include "LuTestTempDir.h"
#include "LuUnicode.h"

#include <memory>

namespace {

// An editor that overrides only what the interface requires.
class TestPlugIn : public ILuEditorPlugIn
{
public:
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    // The caller gets a pointer into this object, so it must not be freed and is good only while
    // the plug-in lives.
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int, intptr_t, intptr_t, const LuPlugInID *) override { return 1; }
    QWidget *OpenEditor(QWidget *, LuNode *) override { return nullptr; }

    LuPlugInInfo info;
};

} // namespace

// The lookup holds one pointer, not a stack of hosts: a newer host replaces the older one, and the
// older one does not come back when the newer one goes.
TEST(LuHostObject, GetLuAppFollowsTheHostObjectsLife)
{
    // This holds only if no earlier test in the same process has left a host alive.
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
    // The node is built after both hosts are gone, so its ID cannot come from an application and
    // stays null.
    EXPECT_TRUE(orphan.GetNodeID().IsNull());
    EXPECT_TRUE(orphan.IsNodeValid());
}

// Recording is started, filled with one message and then shut down, to show that the shutdown both
// discards the text and stops further recording.
TEST(LuHostObject, UninitializeDebugHelperLeavesTheRecordEmpty)
{
    // The using declarations make the two helpers callable from the test through the derived type.
    struct Host : LuTestHost
    {
        using ILuApplication::InitDebugHelper;
        using ILuApplication::UninitializeDebugHelper;
    };
    LuTestTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    // The log file is redirected before the first message, so what this test logs goes to the
    // temporary directory.
    LuSetErrorLogFileName(LuUtf8ToUtf16(dir.Path("Error.txt")).c_str());
    Host host;
    host.InitDebugHelper();
    LuErrorLogRecordStart();
    // The source file and line are handed over first, and the message follows in a separate call;
    // the pair has to stay together and in this order.
    LuSetupErrorLog(u"host.cpp", 7, true, false);
    LuErrorLogExact(u"recorded %d", 1);
    // Without this check the later comparisons with an empty text would also pass if recording had
    // never worked.
    EXPECT_NE(std::u16string(LuGetErrorLogRecord()), u"");
    host.UninitializeDebugHelper();
    EXPECT_EQ(std::u16string(LuGetErrorLogRecord()), u"");
    // A second shutdown has nothing left to release and must be harmless.
    host.UninitializeDebugHelper();
    EXPECT_EQ(std::u16string(LuGetErrorLogRecord()), u"");
    // Nothing records any more.
    LuSetupErrorLog(u"host.cpp", 8, true, false);
    LuErrorLogExact(u"not recorded");
    EXPECT_EQ(std::u16string(LuGetErrorLogRecord()), u"");
    // The file name is global and would otherwise still point into the temporary directory after
    // that is gone.
    LuSetErrorLogFileName(u"Error.txt");
}

// Like the application lookup, the manager lookup remembers a single pointer, which the most
// recent construction overwrites.
TEST(LuHostObject, TheLastConstructedStateManagerIsRegistered)
{
    struct Manager : ILuStateManager
    {
// Sampler, texture and render states need the same twelve functions, differing only in the word
// pasted in for X: Sampler turns GetNum##X##States into GetNumSamplerStates. The bodies return
// empty answers because the test looks only at registration.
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
    // The lookup must still give the second manager here, so a copy made for temporary use cannot
    // displace the real one.
    Manager copy(*first); // copies do not register
    EXPECT_EQ(LuGetStateManager(), second.get());
    second.reset();
    // The first manager is still alive at this point, yet the lookup gives null and does not fall
    // back to it.
    EXPECT_EQ(LuGetStateManager(), nullptr);
}

TEST(LuPlugInBase, DefaultsOfThePlugInBaseAndTheDescriptor)
{
    TestPlugIn editor;
    // TestPlugIn does not override the property dialog functions, so these answers come from the
    // base class: no dialog, and a null result when one is requested.
    EXPECT_FALSE(editor.HasPropertyDlg());
    EXPECT_EQ(editor.AddPropertyDlg(nullptr), nullptr);

    // A descriptor starts with every number zero and every text empty.
    LuPlugInInfo info;
    EXPECT_EQ(info.plugInType, LU_PLUGIN_TYPE_GENERIC);
    // The comparison is with a value-initialized ID, which stands for "no ID set".
    EXPECT_TRUE(LuIsEqualGUID(info.plugInID, LuPlugInID()));
    EXPECT_EQ(info.numNodeTypes, 0);
    EXPECT_EQ(info.majorVersion, 0);
    EXPECT_EQ(info.minorVersion, 0);
    // The whole arrays are checked, not just the first character, so leftover bytes behind the
    // terminator would be noticed.
    for (int i = 0; i < LU_PLUGIN_MAX_TEXT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(info.api[i], 0);
        EXPECT_EQ(info.name[i], 0);
    }
    // The first and last entries stand in for the whole array of node type names.
    EXPECT_EQ(info.nodeTypes[0].GetLength(), 0);
    EXPECT_EQ(info.nodeTypes[LU_PLUGIN_MAX_NODE_TYPES - 1].GetLength(), 0);
}
