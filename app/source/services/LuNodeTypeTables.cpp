/*
 * Keeps the node classes' names, child rules and ranks as tables, and applies the rules and the
 * core's ranks to LuNode. The factory links the tables to real classes:
 * LuDeclareStandardChildRules makes a temporary node for each rule's owner and declares the rule
 * through it. LuFillCoreNodeTypeOrder copies the core's ranks into LuNode's map, which must exist
 * by then, while the host's ranks are only handed out. The name, rule and rank lists are built on
 * first use and stay until the program ends, so callers may hold the returned references.
 */
#include "LuNodeTypeTables.h"

#include "Lu2DTextureVariable.h"
#include "Lu3DTextureVariable.h"
#include "LuBooleanVariable.h"
#include "LuCamera.h"
#include "LuCameraReference.h"
#include "LuClipboardNode.h"
#include "LuColorVariable.h"
#include "LuCubemapVariable.h"
#include "LuDynamicVariable.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuFloatVariable.h"
#include "LuGLPass.h"
#include "LuGLShader.h"
#include "LuHLSLShader.h"
#include "LuHLShader.h"
#include "LuIntegerVariable.h"
#include "LuLightObject.h"
#include "LuLightReference.h"
#include "LuLightVariable.h"
#include "LuMaterialObject.h"
#include "LuMaterialReference.h"
#include "LuMaterialVariable.h"
#include "LuMatrixVariable.h"
#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuPass.h"
#include "LuPlugInData.h"
#include "LuRegistryBranch.h"
#include "LuRenderStateBlock.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuSampler.h"
#include "LuShader.h"
#include "LuShaderConstant.h"
#include "LuState.h"
#include "LuStream.h"
#include "LuStreamChannel.h"
#include "LuStreamMap.h"
#include "LuStreamMapReference.h"
#include "LuStringToPtrMap.h"
#include "LuStringVariable.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuTextureVariable.h"
#include "LuVariable.h"
#include "LuVectorVariable.h"

#include <cstdint>
#include <new>

namespace {

// Both are values for maxCount: kAny sets no upper limit, and kNone forbids the chain for that
// owner.
const int kAny = -1;
const int kNone = 0;

// A plain function pointer, so that instances of Make for different classes fit in one constant
// array.
typedef LuNode *(*LuNodeCreator)();

// Gives every class the same signature. T must derive from LuNode and have an accessible default
// constructor, or its row in kFactory does not compile.
template <class T> LuNode *Make()
{
    // A failed allocation gives null instead of an exception, so callers of the factory must
    // expect null even for a known name. An exception from the constructor itself still passes
    // through.
    return new (std::nothrow) T;
}

// Pairs the text that is looked up with the function that makes the node. The two are written
// separately and nothing checks that they agree: a row with the wrong template argument would
// compile and make a node of another class under that name.
struct FactoryEntry
{
    const char16_t *name;
    LuNodeCreator create;
};

// The compare order of the factory.
const FactoryEntry kFactory[] = {
    {u"LuNode", Make<LuNode>},
    {u"LuVariable", Make<LuVariable>},
    {u"LuDynamicVariable", Make<LuDynamicVariable>},
    {u"LuVectorVariable", Make<LuVectorVariable>},
    {u"LuMatrixVariable", Make<LuMatrixVariable>},
    {u"LuFloatVariable", Make<LuFloatVariable>},
    {u"LuIntegerVariable", Make<LuIntegerVariable>},
    {u"LuStringVariable", Make<LuStringVariable>},
    {u"LuBooleanVariable", Make<LuBooleanVariable>},
    {u"LuTextureVariable", Make<LuTextureVariable>},
    {u"Lu2DTextureVariable", Make<Lu2DTextureVariable>},
    {u"LuCubemapVariable", Make<LuCubemapVariable>},
    {u"Lu3DTextureVariable", Make<Lu3DTextureVariable>},
    {u"LuColorVariable", Make<LuColorVariable>},
    {u"LuLightVariable", Make<LuLightVariable>},
    {u"LuLightObject", Make<LuLightObject>},
    {u"LuLightReference", Make<LuLightReference>},
    {u"LuMaterialVariable", Make<LuMaterialVariable>},
    {u"LuMaterialObject", Make<LuMaterialObject>},
    {u"LuMaterialReference", Make<LuMaterialReference>},
    {u"LuStreamChannel", Make<LuStreamChannel>},
    {u"LuStream", Make<LuStream>},
    {u"LuStreamMap", Make<LuStreamMap>},
    {u"LuStreamMapReference", Make<LuStreamMapReference>},
    {u"LuShaderConstant", Make<LuShaderConstant>},
    {u"LuSampler", Make<LuSampler>},
    {u"LuShader", Make<LuShader>},
    {u"LuHLShader", Make<LuHLShader>},
    {u"LuHLSLShader", Make<LuHLSLShader>},
    {u"LuGLShader", Make<LuGLShader>},
    {u"LuModelData", Make<LuModelData>},
    {u"LuModelReference", Make<LuModelReference>},
    {u"LuRenderableTexture", Make<LuRenderableTexture>},
    {u"LuRenderTarget", Make<LuRenderTarget>},
    {u"LuState", Make<LuState>},
    {u"LuTextureReference", Make<LuTextureReference>},
    {u"LuTextureObject", Make<LuTextureObject>},
    {u"LuRenderStateBlock", Make<LuRenderStateBlock>},
    {u"LuPass", Make<LuPass>},
    {u"LuGLPass", Make<LuGLPass>},
    {u"LuDirectXEffect", Make<LuDirectXEffect>},
    {u"LuOpenGLEffect", Make<LuOpenGLEffect>},
    {u"LuEffect", Make<LuEffect>},
    {u"LuEffectGroup", Make<LuEffectGroup>},
    {u"LuEffectWorkspace", Make<LuEffectWorkspace>},
    {u"LuRegistryBranch", Make<LuRegistryBranch>},
    {u"LuCamera", Make<LuCamera>},
    {u"LuCameraReference", Make<LuCameraReference>},
    {u"LuPlugInData", Make<LuPlugInData>},
    {u"LuClipboardNode", Make<LuClipboardNode>},
};

} // namespace

const std::vector<std::u16string> &LuNodeFactoryClassNames()
{
    // Built from kFactory in one pass on the first call, so a row added there appears here without
    // a second edit and in the same position.
    static const std::vector<std::u16string> names = [] {
        std::vector<std::u16string> list;
        for (const FactoryEntry &entry : kFactory)
            list.push_back(entry.name);
        return list;
    }();
    return names;
}

LuNode *LuCreateNodeByClassName(const LuWChar *typeName)
{
    // A string cannot be constructed from a null pointer, so this test must come first.
    if (!typeName)
        return nullptr;
    std::u16string name(typeName);
    // Accepts a whole type chain as well as a bare name: "LuNode.LuVariable.LuStringVariable" has
    // its last '.' at index 17, and erasing 18 characters leaves "LuStringVariable".
    size_t dot = name.rfind(u'.');
    // With a '.' only at the front the name stays as it is and matches no row, so ".LuNode" gives
    // null. "LuNode." is cut down to empty text and gives null too.
    if (dot != std::u16string::npos && dot > 0)
        name.erase(0, dot + 1);
    // The whole name must be equal; a base class is never used in place of an unknown subclass.
    // Since names are unique in the table, the order decides only how many comparisons are made.
    for (const FactoryEntry &entry : kFactory)
        if (name == entry.name)
            return entry.create();
    return nullptr;
}

const std::vector<LuNodeTypeChildRuleEntry> &LuStandardNodeTypeChildRules()
{
    // The owner is a bare class name, because it goes to the factory, while the child is a chain
    // of names starting at LuNode. Two rows have a minimum of 1: an LuPass needs exactly one
    // LuModelReference and one LuStreamMapReference. Rows are declared from top to bottom, and
    // under LuClipboardNode and LuPass the forbidden narrower chain stands before the wider one
    // that is allowed. Keep that order when adding rows, and make sure that a new owner also has a
    // row in kFactory, or its rules are skipped.
    static const std::vector<LuNodeTypeChildRuleEntry> rules = {
        {u"LuNode", u"LuNode.LuPlugInData", 0, 1},
        {u"LuNode", u"LuNode.LuVariable.LuStringVariable", 0, kAny},
        {u"LuClipboardNode", u"LuNode.LuClipboardNode", 0, kNone},
        {u"LuClipboardNode", u"LuNode", 0, kAny},
        {u"LuEffectWorkspace", u"LuNode.LuVariable", 0, kAny},
        {u"LuEffectWorkspace", u"LuNode.LuRenderableTexture", 0, kAny},
        {u"LuEffectWorkspace", u"LuNode.LuStreamMap", 0, kAny},
        {u"LuEffectWorkspace", u"LuNode.LuModelData", 0, kAny},
        {u"LuEffectWorkspace", u"LuNode.LuEffect.LuDirectXEffect", 0, 1},
        {u"LuEffectWorkspace", u"LuNode.LuEffect.LuOpenGLEffect", 0, 1},
        {u"LuEffectWorkspace", u"LuNode.LuEffectGroup", 0, kAny},
        {u"LuEffectWorkspace", u"LuNode.LuRegistryBranch", 0, 1},
        {u"LuEffectGroup", u"LuNode.LuVariable", 0, kAny},
        {u"LuEffectGroup", u"LuNode.LuRenderableTexture", 0, kAny},
        {u"LuEffectGroup", u"LuNode.LuStreamMap", 0, kAny},
        {u"LuEffectGroup", u"LuNode.LuModelData", 0, kAny},
        {u"LuEffectGroup", u"LuNode.LuEffect.LuDirectXEffect", 0, kAny},
        {u"LuEffectGroup", u"LuNode.LuEffect.LuOpenGLEffect", 0, kAny},
        {u"LuEffect", u"LuNode.LuCamera", 0, kAny},
        {u"LuEffect", u"LuNode.LuVariable", 0, kAny},
        {u"LuEffect", u"LuNode.LuRenderableTexture", 0, kAny},
        {u"LuEffect", u"LuNode.LuStreamMap", 0, kAny},
        {u"LuEffect", u"LuNode.LuModelData", 0, kAny},
        {u"LuEffect", u"LuNode.LuPass", 0, kAny},
        {u"LuPass", u"LuNode.LuCameraReference", 0, 1},
        {u"LuPass", u"LuNode.LuRenderTarget", 0, 4},
        {u"LuPass", u"LuNode.LuVariable.LuTextureVariable.Lu2DTextureVariable.LuRenderableTexture",
         0, kNone},
        {u"LuPass", u"LuNode.LuVariable", 0, kAny},
        {u"LuPass", u"LuNode.LuModelReference", 1, 1},
        {u"LuPass", u"LuNode.LuRenderStateBlock", 0, 1},
        {u"LuPass", u"LuNode.LuShader", 0, 2},
        {u"LuPass", u"LuNode.LuTextureObject", 0, 20},
        {u"LuPass", u"LuNode.LuLightObject", 0, kAny},
        {u"LuPass", u"LuNode.LuMaterialObject", 0, kAny},
        {u"LuPass", u"LuNode.LuStreamMapReference", 1, 1},
        {u"LuGLPass", u"LuNode.LuRenderTarget", 0, 1},
        {u"LuGLPass", u"LuNode.LuTextureObject", 0, 15},
        {u"LuGLPass", u"LuNode.LuShaderConstant", 0, kAny},
        {u"LuGLPass", u"LuNode.LuSampler", 0, kAny},
        {u"LuShader", u"LuNode.LuShaderConstant", 0, kAny},
        {u"LuHLShader", u"LuNode.LuSampler", 0, kAny},
        {u"LuGLShader", u"LuNode.LuShaderConstant", 0, kNone},
        {u"LuGLShader", u"LuNode.LuSampler", 0, kNone},
        {u"LuTextureObject", u"LuNode.LuTextureReference", 0, 1},
        {u"LuTextureObject", u"LuNode.LuState", 0, kAny},
        {u"LuLightObject", u"LuNode.LuLightReference", 0, 1},
        {u"LuMaterialObject", u"LuNode.LuMaterialReference", 0, 1},
        {u"LuRenderStateBlock", u"LuNode.LuState", 0, kAny},
        {u"LuStreamMap", u"LuNode.LuStream", 0, kAny},
        {u"LuStream", u"LuNode.LuStreamChannel", 0, kAny},
        {u"LuVariable", u"LuNode.LuVariable.LuStringVariable", 0, 1},
        {u"LuStringVariable", u"LuNode.LuVariable.LuStringVariable", 0, kNone},
        {u"LuRegistryBranch", u"LuNode.LuVariable.LuIntegerVariable", 0, kAny},
        {u"LuRegistryBranch", u"LuNode.LuVariable.LuBooleanVariable", 0, kAny},
        {u"LuRegistryBranch", u"LuNode.LuVariable.LuFloatVariable", 0, kAny},
        {u"LuRegistryBranch", u"LuNode.LuRegistryBranch", 0, kAny},
        {u"LuPlugInData", u"LuNode.LuVariable.LuIntegerVariable", 0, kAny},
        {u"LuPlugInData", u"LuNode.LuVariable.LuBooleanVariable", 0, kAny},
        {u"LuPlugInData", u"LuNode.LuVariable.LuFloatVariable", 0, kAny},
        {u"LuPlugInData", u"LuNode.LuVariable.LuVectorVariable", 0, kAny},
        {u"LuPlugInData", u"LuNode.LuPlugInData", 0, kNone},
    };
    return rules;
}

const LuNodeTypeRankTable &LuCoreNodeTypeOrder()
{
    // Classes that share a rank are not told apart by this table: six variable classes from
    // LuIntegerVariable to LuDynamicVariable all have 13. Six factory classes have no rank here:
    // LuNode, LuVariable, LuTextureVariable, LuHLShader, LuEffect and LuEffectWorkspace. To insert
    // a class between two ranks, the later ones must be renumbered.
    static const LuNodeTypeRankTable ranks = {
        {u"LuClipboardNode", 0},
        {u"LuRegistryBranch", 1},
        {u"LuPlugInData", 2},
        {u"LuStringVariable", 3},
        {u"LuOpenGLEffect", 4},
        {u"LuDirectXEffect", 4},
        {u"LuCamera", 5},
        {u"LuCameraReference", 6},
        {u"LuModelReference", 7},
        {u"LuRenderStateBlock", 8},
        {u"LuShader", 9},
        {u"LuHLSLShader", 9},
        {u"LuGLShader", 9},
        {u"LuRenderTarget", 10},
        {u"LuStreamMapReference", 11},
        {u"LuEffectGroup", 12},
        {u"LuIntegerVariable", 13},
        {u"LuBooleanVariable", 13},
        {u"LuFloatVariable", 13},
        {u"LuVectorVariable", 13},
        {u"LuMatrixVariable", 13},
        {u"LuDynamicVariable", 13},
        {u"LuColorVariable", 14},
        {u"Lu2DTextureVariable", 15},
        {u"LuCubemapVariable", 16},
        {u"Lu3DTextureVariable", 17},
        {u"LuLightVariable", 18},
        {u"LuMaterialVariable", 19},
        {u"LuRenderableTexture", 20},
        {u"LuStreamMap", 21},
        {u"LuModelData", 22},
        {u"LuPass", 23},
        {u"LuGLPass", 23},
        {u"LuTextureObject", 24},
        {u"LuTextureReference", 25},
        {u"LuLightObject", 26},
        {u"LuLightReference", 27},
        {u"LuMaterialObject", 28},
        {u"LuMaterialReference", 29},
        {u"LuState", 30},
        {u"LuStream", 31},
        {u"LuStreamChannel", 32},
        {u"LuSampler", 33},
        {u"LuShaderConstant", 34},
    };
    return ranks;
}

const LuNodeTypeRankTable &LuHostNodeTypeOrder()
{
    // Numbered independently of the core's table, so ranks from the two must not be compared:
    // LuClipboardNode is 0 there and 3 here, and the cubemap and 3D texture variables stand in the
    // opposite order. This table also ranks LuEffectWorkspace, LuVariable and LuEffect, but has no
    // entry for LuStream or LuStreamChannel.
    static const LuNodeTypeRankTable ranks = {
        {u"LuEffectWorkspace", 0},
        {u"LuRegistryBranch", 1},
        {u"LuPlugInData", 2},
        {u"LuClipboardNode", 3},
        {u"LuStringVariable", 4},
        {u"LuCamera", 5},
        {u"LuCameraReference", 6},
        {u"LuRenderTarget", 7},
        {u"LuVariable", 8},
        {u"LuBooleanVariable", 9},
        {u"LuFloatVariable", 9},
        {u"LuIntegerVariable", 9},
        {u"LuVectorVariable", 9},
        {u"LuMatrixVariable", 9},
        {u"LuDynamicVariable", 9},
        {u"LuColorVariable", 10},
        {u"Lu2DTextureVariable", 11},
        {u"Lu3DTextureVariable", 12},
        {u"LuCubemapVariable", 13},
        {u"LuLightVariable", 14},
        {u"LuMaterialVariable", 15},
        {u"LuRenderableTexture", 16},
        {u"LuStreamMap", 17},
        {u"LuModelData", 18},
        {u"LuModelReference", 19},
        {u"LuEffect", 20},
        {u"LuOpenGLEffect", 21},
        {u"LuDirectXEffect", 21},
        {u"LuEffectGroup", 22},
        {u"LuPass", 23},
        {u"LuGLPass", 23},
        {u"LuRenderStateBlock", 24},
        {u"LuShader", 25},
        {u"LuHLSLShader", 25},
        {u"LuGLShader", 25},
        {u"LuTextureObject", 26},
        {u"LuTextureReference", 27},
        {u"LuLightObject", 28},
        {u"LuLightReference", 29},
        {u"LuMaterialObject", 30},
        {u"LuMaterialReference", 31},
        {u"LuStreamMapReference", 32},
        {u"LuState", 33},
        {u"LuSampler", 34},
        {u"LuShaderConstant", 35},
    };
    return ranks;
}

int LuDeclareStandardChildRules()
{
    int declared = 0;
    // Each rule gets its own node, so LuPass is created and deleted eleven times for its eleven
    // rows. Nothing here remembers an earlier call: a second one goes through all the rules again.
    for (const LuNodeTypeChildRuleEntry &rule : LuStandardNodeTypeChildRules()) {
        LuNode *prototype = LuCreateNodeByClassName(rule.ownerClass.c_str());
        // An owner that the factory does not know, or a failed allocation, drops this rule and
        // goes on with the next. A result below the size of the rule table is the only sign of it.
        if (!prototype)
            continue;
        // The two text pointers belong to the static rule table and stay valid after the prototype
        // is gone.
        prototype->AddNodeTypeChildRule(rule.typeChain.c_str(), rule.minCount, rule.maxCount);
        delete prototype;
        ++declared;
    }
    return declared;
}

bool LuFillCoreNodeTypeOrder()
{
    LuStringToPtrMap *order = LuNode::GetNodeTypeOrderMap();
    if (!order)
        return false;
    // Emptying the map first removes names that the table does not hold, so a repeated call ends
    // with the same contents.
    order->RemoveAll();
    // The rank itself is stored in the pointer, widened to pointer size first; no memory is
    // allocated for it. Readers must cast the value back to an integer and never follow it.
    // LuClipboardNode's rank 0 becomes a null pointer, so the pointer value alone cannot tell that
    // entry from an absent one.
    for (const auto &rank : LuCoreNodeTypeOrder())
        order->SetAt(rank.first.c_str(),
                     reinterpret_cast<void *>(static_cast<intptr_t>(rank.second)));
    return true;
}
