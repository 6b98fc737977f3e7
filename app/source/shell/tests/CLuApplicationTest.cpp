/*
 * Tests the application object with plug-ins that live in the test program, so broadcasts and
 * plug-in look-ups run against recorders instead of loaded libraries. The fixture starts the
 * effect library, then the application and its node database. A test that needs plug-ins adds them
 * first, loads them together, acts on the application and compares the recorded messages. Other
 * tests create nodes through the application and check them against the factory, rule and rank
 * tables. Shut-down is order-bound, because the application still messages its plug-ins while it
 * exits.
 */
#include "CLuApplication.h"

#include "CLuPlugInManager.h"
#include "LuDynamicVariable.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuInProcessPlugIns.h"
#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuNodeTypeTables.h"
#include "LuPass.h"
#include "LuShader.h"
#include "LuStringToPtrMap.h"
#include "LuTextureObject.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Narrows each unit to its low byte, so it fits the ASCII class names and titles compared here.
std::string Utf8(const std::u16string &text)
{
    std::string out;
    for (char16_t c : text)
        out += static_cast<char>(c);
    return out;
}

// A plug-in living in the test program that records every message it receives.
class RecordingPlugIn : public ILuPlugIn
{
public:
    // One received message. The handler drops the second parameter and the plug-in id, so tests
    // cannot check those.
    struct Message
    {
        int message;
        intptr_t param1;
    };

    RecordingPlugIn(int type, const char16_t *nodeType, unsigned char idByte)
    {
        info.plugInType = type;
        // Recorders share this id but for its last byte, so plug-ins of one test need different
        // idByte values to be told apart.
        info.plugInID = {0x4c756d6f, 0x7261, 0x5465, {1, 2, 3, 4, 5, 6, 7, idByte}};
        info.nodeTypes[0] = nodeType;
        info.numNodeTypes = 1;
        info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
        info.minorVersion = LU_PLUGIN_MINOR_VERSION;
    }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int message, intptr_t param1, intptr_t, const LuPlugInID *) override
    {
        received.push_back({message, param1});
        return 0;
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const Message &m : received)
            codes.push_back(m.message);
        return codes;
    }

    LuPlugInInfo info;
    std::vector<Message> received;
};

class CLuApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LuEffectInit());
        app.reset(new CLuApplication);
        ASSERT_TRUE(app->CreateNodeDatabase());
    }
    void TearDown() override
    {
        // The plug-ins must outlive both ExitInstance and the application object. Left to the
        // destructor, the members would go in reverse order of declaration, owned before app.
        // Nodes held by locals of the test body are already gone here.
        app->ExitInstance();
        app.reset();
        owned.clear();
        LuEffectUninitialize();
    }

    // A plug-in the fixture owns until the application has shut down (which still messages it).
    RecordingPlugIn &AddPlugIn(int type, const char16_t *nodeType, unsigned char idByte)
    {
        // The vector may move its pointers when it grows, but the recorders stay where they are,
        // so references returned earlier remain good.
        owned.emplace_back(new RecordingPlugIn(type, nodeType, idByte));
        return *owned.back();
    }

    // A plug-in manager whose only library is the test program itself, with the added plug-ins.
    void LoadPlugIns()
    {
        std::vector<ILuPlugIn *> plugIns;
        for (const auto &plugIn : owned)
            plugIns.push_back(plugIn.get());
        // Call this after the last AddPlugIn, since the pointers are gathered once. The ASSERT
        // ends just this helper; the calling test goes on after a failure.
        ASSERT_TRUE(inProcess.CreateManagerWith(*app, plugIns));
    }

    // Creates a node by class name, names it and then attaches it. With a null parent the caller
    // has to hold or attach the node. A refused AddChild is reported, yet the node is still
    // returned. The cast is unchecked, so T must be the named class or one of its bases.
    template <class T> T *Make(const char16_t *type, LuNode *parent, const char16_t *name)
    {
        LuNode *node = app->CreateNode(type);
        EXPECT_NE(node, nullptr) << Utf8(type);
        if (!node)
            return nullptr;
        node->SetName(name);
        if (parent) {
            EXPECT_TRUE(parent->AddChild(node)) << Utf8(type);
        }
        return static_cast<T *>(node);
    }

    std::unique_ptr<CLuApplication> app;
    LuInProcessPlugIns inProcess;
    std::vector<std::unique_ptr<RecordingPlugIn>> owned;
};

} // namespace

// --- factory ---

TEST_F(CLuApplicationTest, FactoryMakesEachOfTheFiftyClassesByName)
{
    // The names come from the factory's own list, so the literal 50 is what catches a class
    // dropped from it or added to it.
    const std::vector<std::u16string> &names = LuNodeFactoryClassNames();
    ASSERT_EQ(names.size(), 50u);
    for (const std::u16string &name : names) {
        SCOPED_TRACE(Utf8(name));
        std::unique_ptr<LuNode> node(app->CreateNode(name.c_str()));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(Utf8(node->GetType().GetBuffer()), Utf8(name));
    }
}

// The factory looks at the piece after the last dot and ignores what stands before it, so
// "Anything.LuPass" gives a LuPass. A name ending in a dot leaves an empty piece and gives no
// node, as do a changed case and a surplus letter.
TEST_F(CLuApplicationTest, FactoryUsesTheTextAfterTheLastDotAndExactCase)
{
    struct Case
    {
        const char16_t *name;
        const char *type; // null: no node
    };
    const Case cases[] = {
        {u"LuNode.LuEffect.LuDirectXEffect", "LuDirectXEffect"},
        {u"LuNode.LuVariable.LuFloatVariable", "LuFloatVariable"},
        {u"Anything.LuPass", "LuPass"},
        {u"ludirectxeffect", nullptr},
        {u"LuNode.LuEffect.ludirectxeffect", nullptr},
        {u"LuDirectXEffect.", nullptr},
        {u".LuNode", nullptr}, // a leading '.' is kept
        {u"LuHLSLShaderX", nullptr},
        {u"LuTexture", nullptr},
        {u"", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Utf8(c.name));
        std::unique_ptr<LuNode> node(app->CreateNode(c.name));
        if (!c.type) {
            EXPECT_EQ(node, nullptr);
            continue;
        }
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(Utf8(node->GetType().GetBuffer()), c.type);
    }
    EXPECT_EQ(app->CreateNode(nullptr), nullptr);
}

// --- child rules and order tables ---

TEST_F(CLuApplicationTest, EveryClassCarriesItsRulesInDeclarationOrder)
{
    const std::vector<LuNodeTypeChildRuleEntry> &rules = LuStandardNodeTypeChildRules();
    ASSERT_EQ(rules.size(), 61u);
    std::vector<std::u16string> owners;
    // A new owner starts wherever the name differs from the row before. A class whose rows were
    // split into two runs would be listed twice and break the count of 20.
    for (const LuNodeTypeChildRuleEntry &rule : rules)
        if (owners.empty() || owners.back() != rule.ownerClass)
            owners.push_back(rule.ownerClass);
    EXPECT_EQ(owners.size(), 20u);
    // Runs on across the prototypes without starting again for each class, so their rules laid end
    // to end must equal the table. The final check on it catches rows left over at the end.
    size_t next = 0;
    for (const std::u16string &owner : owners) {
        SCOPED_TRACE(Utf8(owner));
        std::unique_ptr<LuNode> prototype(app->CreateNode(owner.c_str()));
        ASSERT_NE(prototype, nullptr);
        for (auto it = prototype->BeginNodeTypeChildRule(); it != prototype->EndNodeTypeChildRule();
             ++it, ++next) {
            ASSERT_LT(next, rules.size());
            const LuNodeTypeChildRuleStruct *declared = *it;
            EXPECT_EQ(rules[next].ownerClass, owner);
            EXPECT_EQ(Utf8(std::u16string(declared->typeChain)), Utf8(rules[next].typeChain));
            EXPECT_EQ(declared->minCount, rules[next].minCount);
            EXPECT_EQ(declared->maxCount, rules[next].maxCount);
        }
    }
    EXPECT_EQ(next, rules.size());
}

TEST_F(CLuApplicationTest, RulesLimitChildrenAsDeclared)
{
    LuEffectWorkspace *workspace = Make<LuEffectWorkspace>(u"LuEffectWorkspace", nullptr, u"W");
    std::unique_ptr<LuNode> owner(workspace);
    EXPECT_NE(Make<LuNode>(u"LuDirectXEffect", workspace, u"A"), nullptr);
    // Nodes that are to be refused sit in a unique_ptr, because a failed AddChild leaves the node
    // with the test, which has to delete it.
    std::unique_ptr<LuNode> second(app->CreateNode(u"LuDirectXEffect"));
    EXPECT_FALSE(workspace->AddChild(second.get())); // at most 1
    LuNode *effect = workspace->GetChild(0);
    LuNode *pass = Make<LuNode>(u"LuPass", effect, u"P");
    std::unique_ptr<LuNode> renderable(app->CreateNode(u"LuRenderableTexture"));
    EXPECT_FALSE(pass->AddChild(renderable.get())); // not allowed in a pass
    std::unique_ptr<LuNode> group(app->CreateNode(u"LuEffectGroup"));
    EXPECT_FALSE(pass->AddChild(group.get())); // no rule for it
    EXPECT_NE(Make<LuNode>(u"LuFloatVariable", pass, u"f"), nullptr);
}

TEST_F(CLuApplicationTest, OrderTablesHoldTheirRanks)
{
    ASSERT_EQ(LuCoreNodeTypeOrder().size(), 44u);
    ASSERT_EQ(LuHostNodeTypeOrder().size(), 45u);
    // The map keeps the rank itself in the pointer value, so it is cast back to a number and must
    // not be dereferenced. Lookup's result counts too: LuClipboardNode has rank 0, which looks
    // like the untouched null.
    LuStringToPtrMap *core = LuNode::GetNodeTypeOrderMap();
    ASSERT_NE(core, nullptr);
    for (const auto &rank : LuCoreNodeTypeOrder()) {
        SCOPED_TRACE(Utf8(rank.first));
        void *value = nullptr;
        ASSERT_TRUE(core->Lookup(rank.first.c_str(), value));
        EXPECT_EQ(reinterpret_cast<intptr_t>(value), rank.second);
    }
    for (const auto &rank : LuHostNodeTypeOrder())
        EXPECT_EQ(app->GetNodeTypeOrder(rank.first.c_str()), rank.second) << Utf8(rank.first);

    // The two tables are independent: literal ranks where they differ.
    struct Case
    {
        const char16_t *type;
        int core;
        int host;
    };
    const Case cases[] = {
        {u"LuCubemapVariable", 16, 13}, {u"Lu3DTextureVariable", 17, 12},
        {u"LuClipboardNode", 0, 3},     {u"LuShaderConstant", 34, 35},
        {u"LuDirectXEffect", 4, 21},    {u"LuStreamMapReference", 11, 32},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Utf8(c.type));
        void *value = nullptr;
        ASSERT_TRUE(core->Lookup(c.type, value));
        EXPECT_EQ(reinterpret_cast<intptr_t>(value), c.core);
        EXPECT_EQ(app->GetNodeTypeOrder(c.type), c.host);
    }
    // The host look-up answers 0 for an unknown name, a wrongly cased one and null, so 0 does not
    // tell that a type is listed.
    EXPECT_EQ(app->GetNodeTypeOrder(u"LuEffectWorkspace"), 0);
    EXPECT_EQ(app->GetNodeTypeOrder(u"LuNoSuchNode"), 0);
    EXPECT_EQ(app->GetNodeTypeOrder(u"luvariable"), 0);
    EXPECT_EQ(app->GetNodeTypeOrder(nullptr), 0);
}

// --- CompareNodes ---

TEST_F(CLuApplicationTest, CompareNodesReturnsRanksKindsAndPositions)
{
    LuEffectWorkspace *workspace = Make<LuEffectWorkspace>(u"LuEffectWorkspace", nullptr, u"W");
    std::unique_ptr<LuNode> owner(workspace);
    // Creation order matters from here on, because positions enter the expected values: fa is 0, v
    // 1, fb 2, c 3, d1 to d6 are 4 to 9, and E is 10.
    LuNode *floatA = Make<LuNode>(u"LuFloatVariable", workspace, u"fa");
    LuNode *vector = Make<LuNode>(u"LuVectorVariable", workspace, u"v");
    LuNode *floatB = Make<LuNode>(u"LuFloatVariable", workspace, u"fb");
    LuNode *color = Make<LuNode>(u"LuColorVariable", workspace, u"c");
    auto dynamic = [&](const char16_t *name, LuDynamicVariable::DynamicVariableType type, int rows,
                       int columns, bool fixed) {
        LuDynamicVariable *d = Make<LuDynamicVariable>(u"LuDynamicVariable", workspace, name);
        d->SetDynamicVariableType(type);
        d->SetNumRows(rows);
        d->SetNumColumns(columns);
        d->SetIsFixedSize(fixed);
        return d;
    };
    LuNode *float3 = dynamic(u"d1", LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 1, 3, true);
    LuNode *float3b = dynamic(u"d2", LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 3, 1, true);
    LuNode *int3 = dynamic(u"d3", LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER, 1, 3, true);
    LuNode *bool44 = dynamic(u"d4", LuDynamicVariable::LU_DYNAMIC_VARIABLE_BOOLEAN, 4, 4, true);
    LuNode *loose = dynamic(u"d5", LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 2, 3, false);
    LuNode *float23 = dynamic(u"d6", LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER, 2, 3, true);
    LuDirectXEffect *effect = Make<LuDirectXEffect>(u"LuDirectXEffect", workspace, u"E");
    LuNode *inEffect = Make<LuNode>(u"LuFloatVariable", effect, u"fe");
    LuPass *first = Make<LuPass>(u"LuPass", effect, u"P1");
    LuPass *second = Make<LuPass>(u"LuPass", effect, u"P2");
    // The indices run against the order of creation: by index the result is 2 - 1 = 1, by position
    // it would be negative. The shaders and texture stages below are also created in reverse, so
    // ordering them by position would give the wrong sign.
    first->SetPassIndex(2);
    second->SetPassIndex(1);
    // A pass holds one shader of each kind: the kind is set before the shader is added.
    LuShader *pixel = Make<LuShader>(u"LuHLSLShader", nullptr, u"ps");
    LuShader *vertex = Make<LuShader>(u"LuHLSLShader", nullptr, u"vs");
    pixel->SetIsPixelShader(true);
    vertex->SetIsPixelShader(false);
    EXPECT_TRUE(first->AddChild(pixel));
    EXPECT_TRUE(first->AddChild(vertex));
    LuTextureObject *stage1 = Make<LuTextureObject>(u"LuTextureObject", first, u"t1");
    LuTextureObject *stage0 = Make<LuTextureObject>(u"LuTextureObject", first, u"t0");
    stage1->SetStageIndex(1);
    stage0->SetStageIndex(0);
    std::unique_ptr<LuNode> plainA(app->CreateNode(u"LuNode"));
    std::unique_ptr<LuNode> plainB(app->CreateNode(u"LuNode"));

    struct Case
    {
        const char *what;
        LuNode *a;
        LuNode *b;
        int expected;
    };
    // Within one rank the result is the difference of the kind codes, and for equal codes that of
    // the positions: float against vector is 2 - 11 = -9, fa against fb 0 - 2 = -2. The loose d5
    // has code 21 + 2 = 23, and 23 - 11 = 12. Different ranks give just a sign: the effect has
    // host rank 21 and the vector 9, yet the result is 1. A listed class sorts after an unlisted
    // one.
    const Case cases[] = {
        {"null", nullptr, floatA, 0},
        {"float before vector: codes 2 and 11", floatA, vector, -9},
        {"vector after float", vector, floatA, 9},
        {"same kind: sibling positions", floatA, floatB, -2},
        {"rank 9 before rank 10", floatA, color, -1},
        {"rank 10 after rank 9", color, vector, 1},
        {"fixed 3 floats after fixed 3 integers: 8 and 7", float3, int3, 1},
        {"3 floats in a row or a column: same code, then positions", float3, float3b, -1},
        {"fixed 4x4 booleans: 18", bool44, floatA, 16},
        {"not of fixed size: 21 + 2", loose, vector, 12},
        {"fixed and neither: 21 + 1", float23, vector, 11},
        {"climbing: the effect ranks after the workspace's vector", inEffect, vector, 1},
        {"passes by pass index, not position", first, second, 1},
        {"vertex shader first", vertex, pixel, -1},
        {"texture stages", stage1, stage0, 1},
        {"only b listed", plainA.get(), floatA, -1},
        {"only a listed", floatA, plainA.get(), 1},
        {"neither listed", plainA.get(), plainB.get(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app->CompareNodes(c.a, c.b), c.expected);
    }

    // Siblings of an unlisted class compare equal whatever their positions.
    std::unique_ptr<LuNode> clipboard(app->CreateNode(u"LuClipboardNode"));
    LuNode *x = Make<LuNode>(u"LuNode", clipboard.get(), u"x");
    LuNode *y = Make<LuNode>(u"LuNode", clipboard.get(), u"y");
    // Proves that both nodes were really attached, so the 0 below comes from their class being
    // unlisted and not from a missing parent.
    ASSERT_TRUE(x && y && x->GetParent() == clipboard.get());
    EXPECT_EQ(app->CompareNodes(x, y), 0);
}

// --- broadcasts ---

TEST_F(CLuApplicationTest, BlockedBroadcastsPassOnlySaveStateAndTypedOnesAlways)
{
    RecordingPlugIn &viewer = AddPlugIn(LU_PLUGIN_TYPE_EFFECT_VIEWER, u"LuEffect", 1);
    RecordingPlugIn &editor = AddPlugIn(LU_PLUGIN_TYPE_EDITOR, u"LuVariable", 2);
    LoadPlugIns();

    // The first update arrives. Two blocks less one release leave the count at 1, so the second
    // update is lost, while the save-state message passes and the typed compile message reaches
    // the viewer alone. The last release lets the selection change through.
    app->Broadcast(LU_MSG_NODE_UPDATED, 0, 0, nullptr);
    app->BlockBroadcast(true);
    app->BlockBroadcast(true);
    app->BlockBroadcast(false);
    EXPECT_TRUE(app->IsBroadcastBlocked());
    app->Broadcast(LU_MSG_NODE_UPDATED, 0, 0, nullptr);
    app->Broadcast(LU_MSG_SAVE_STATE, 0, 0, nullptr);
    app->BroadcastToType(LU_PLUGIN_TYPE_EFFECT_VIEWER, LU_MSG_COMPILE, 0, 0, nullptr);
    app->BlockBroadcast(false);
    EXPECT_FALSE(app->IsBroadcastBlocked());
    app->Broadcast(LU_MSG_SELECTION_CHANGED, 0, 0, nullptr);

    // The literal numbers also pin the values of the message constants. A single 1 shows that the
    // blocked update was dropped, not held back for later.
    EXPECT_EQ(viewer.Codes(), (std::vector<int>{1, 40, 49, 13}));
    EXPECT_EQ(editor.Codes(), (std::vector<int>{1, 40, 13}));
}

// Two begins and two ends reach the plug-in as one 11 and one 12; the inner end sends nothing and
// leaves the block open.
TEST_F(CLuApplicationTest, NestedMessageBlocksAnnounceOnlyTheOutermost)
{
    RecordingPlugIn &plugIn = AddPlugIn(LU_PLUGIN_TYPE_GENERIC, u"LuNode", 1);
    LoadPlugIns();
    app->BeginMessageBlock();
    app->BeginMessageBlock();
    EXPECT_TRUE(app->IsInMessageBlock());
    app->EndMessageBlock();
    EXPECT_TRUE(app->IsInMessageBlock());
    app->EndMessageBlock();
    EXPECT_FALSE(app->IsInMessageBlock());
    EXPECT_EQ(plugIn.Codes(), (std::vector<int>{11, 12}));
}

// Node messages carry the node's address in param1, which tells the references apart. Three passes
// refer to the model, so one broadcast must arrive as four messages: the added node, then a value
// change for each reference in pass order.
TEST_F(CLuApplicationTest, AddedNodeIsFollowedByValueChangesOfItsReferences)
{
    RecordingPlugIn &plugIn = AddPlugIn(LU_PLUGIN_TYPE_GENERIC, u"LuNode", 1);
    LoadPlugIns();
    app->NewWorkspace();
    LuEffectWorkspace *workspace = app->GetWorkspace();
    ASSERT_NE(workspace, nullptr);
    LuModelData *model = Make<LuModelData>(u"LuModelData", workspace, u"Teapot");
    LuNode *effect = Make<LuNode>(u"LuDirectXEffect", workspace, u"E");
    std::vector<LuModelReference *> references;
    for (const char16_t *name : {u"P1", u"P2", u"P3"}) {
        LuNode *pass = Make<LuNode>(u"LuPass", effect, name);
        references.push_back(Make<LuModelReference>(u"LuModelReference", pass, u"Model"));
        references.back()->SetReference(model);
        ASSERT_EQ(references.back()->GetReference(), model);
    }
    // Drops whatever the set-up has sent, so the counts below belong to the broadcast alone.
    plugIn.received.clear();

    app->Broadcast(LU_MSG_NODE_ADDED, reinterpret_cast<intptr_t>(model), 0, nullptr);
    ASSERT_EQ(plugIn.received.size(), 4u);
    EXPECT_EQ(plugIn.received[0].message, LU_MSG_NODE_ADDED);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plugIn.received[i + 1].message, LU_MSG_NODE_VALUE_CHANGED);
        EXPECT_EQ(plugIn.received[i + 1].param1, reinterpret_cast<intptr_t>(references[i]));
    }

    // A blocked node-added message has no follow-up either.
    plugIn.received.clear();
    app->BlockBroadcast(true);
    app->Broadcast(LU_MSG_NODE_ADDED, reinterpret_cast<intptr_t>(model), 0, nullptr);
    app->BlockBroadcast(false);
    EXPECT_TRUE(plugIn.received.empty());

    // Reference changes: only nodes in one of the two lists are announced.
    LuLinkedList<LuNodeID *> before, after;
    // Before holds the references of P1 and P2, after those of P2 and P3. The one in both lists
    // stays silent; P1's and P3's are announced, in that order.
    before.PushBack(new LuNodeID(references[0]->GetNodeID()));
    before.PushBack(new LuNodeID(references[1]->GetNodeID()));
    after.PushBack(new LuNodeID(references[1]->GetNodeID()));
    after.PushBack(new LuNodeID(references[2]->GetNodeID()));
    app->BroadcastReferenceChanges(&before, &after);
    ASSERT_EQ(plugIn.received.size(), 2u);
    EXPECT_EQ(plugIn.received[0].param1, reinterpret_cast<intptr_t>(references[0]));
    EXPECT_EQ(plugIn.received[1].param1, reinterpret_cast<intptr_t>(references[2]));
    // The lists hold plain pointers and the broadcast leaves the ids to its caller, so they are
    // deleted here.
    for (LuLinkedList<LuNodeID *> *list : {&before, &after}) {
        for (auto it = list->Begin(); it != list->End(); ++it)
            delete *it;
        list->RemoveAll();
    }
}

TEST_F(CLuApplicationTest, ReferencingNodesNeedAWorkspaceAndEmptyTheListFirst)
{
    std::unique_ptr<LuNode> model(app->CreateNode(u"LuModelData"));
    LuLinkedList<LuNodeID *> out;
    // With one id in the list beforehand, finding it empty proves that the call clears it and does
    // not merely add nothing.
    out.PushBack(new LuNodeID(app->CreateNodeID()));
    app->CollectReferencingNodes(model.get(), &out); // no active workspace
    EXPECT_TRUE(out.IsEmpty());
    app->CollectReferencingNodes(nullptr, &out);
    app->CollectReferencingNodes(model.get(), nullptr);
    EXPECT_TRUE(out.IsEmpty());
}

// --- plug-ins for nodes, counters ---

TEST_F(CLuApplicationTest, PlugInsForNodesKeepListOrderAndIdsMatchExactly)
{
    RecordingPlugIn &first = AddPlugIn(LU_PLUGIN_TYPE_EDITOR, u"LuVariable", 1);
    RecordingPlugIn &second = AddPlugIn(LU_PLUGIN_TYPE_EDITOR, u"LuFloatVariable", 2);
    AddPlugIn(LU_PLUGIN_TYPE_EDITOR, u"LuPass", 3);
    AddPlugIn(LU_PLUGIN_TYPE_GENERATOR, u"LuVariable", 4);
    LoadPlugIns();
    std::unique_ptr<LuNode> variable(app->CreateNode(u"LuFloatVariable"));

    // A plug-in registered for a base class also serves derived nodes, so the LuVariable and
    // LuFloatVariable editors both match, in the order they were added. The LuVariable generator
    // turns up in the generator list instead.
    LuLinkedList<ILuPlugIn *> editors = app->GetEditorsForNode(variable.get());
    std::vector<ILuPlugIn *> found;
    for (auto it = editors.Begin(); it != editors.End(); ++it)
        found.push_back(*it);
    EXPECT_EQ(found, (std::vector<ILuPlugIn *>{&first, &second}));
    EXPECT_EQ(app->GetGeneratorsForNode(variable.get()).GetCount(), 1);
    EXPECT_TRUE(app->GetImportersForNode(variable.get()).IsEmpty());
    EXPECT_TRUE(app->GetEditorsForNode(nullptr).IsEmpty());

    // Works on a copy, so the plug-in keeps its id. The flipped bit turns the last byte from 2
    // into 0x82, which none of the four plug-ins has.
    LuPlugInID id = second.info.plugInID;
    EXPECT_EQ(app->FindPlugIn(&id), &second);
    id.Data4[7] ^= 0x80;
    EXPECT_EQ(app->FindPlugIn(&id), nullptr);
    EXPECT_EQ(app->FindPlugIn(nullptr), nullptr);
}

// Two calls with true need two with false, so one release still leaves the application busy. The
// last three checks read the state before anything is opened.
TEST_F(CLuApplicationTest, BusyIsACounter)
{
    EXPECT_FALSE(app->IsBusy());
    app->SetBusy(true);
    app->SetBusy(true);
    app->SetBusy(false);
    EXPECT_TRUE(app->IsBusy());
    app->SetBusy(false);
    EXPECT_FALSE(app->IsBusy());
    EXPECT_FALSE(app->IsDebugMode());
    EXPECT_EQ(app->GetCameraMode(), 4);
    EXPECT_EQ(app->GetWorkspace(), nullptr);
}

// A new workspace has no file yet, so the title stays the bare program name. After SetFile the
// next call appends " : " and the file name.
TEST_F(CLuApplicationTest, TitleNamesTheWorkspaceFileOnlyWhenThereIsOne)
{
    EXPECT_EQ(Utf8(app->GetTitleText()), "Korvan Lumora 1.6");
    app->NewWorkspace();
    EXPECT_EQ(Utf8(app->GetTitleText()), "Korvan Lumora 1.6");
    app->GetWorkspace()->SetFile(u"a.luw");
    EXPECT_EQ(Utf8(app->GetTitleText()), "Korvan Lumora 1.6 : a.luw");
}
