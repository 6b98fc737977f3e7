// Fixture of the workspace, effect, pass and state tests: a host that counts preview refreshes,
// the core's tables with the host's rules for the classes under test, stand-in nodes for the
// pass's children whose classes live elsewhere (they carry the type chain and answer the pass's
// field queries), and a state manager with small tables.
#pragma once

#include "ILuStateManager.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuGLPass.h"
#include "LuNodeCast.h"
#include "LuPass.h"
#include "LuPassChildFields.h"
#include "LuRenderStateBlock.h"
#include "LuState.h"
#include "LuTestHost.h"
#include "LuTestHostEffectClasses.h"

#include <map>
#include <string>
#include <tuple>

class LuEffectTestHost : public LuTestHost
{
public:
    void RefreshPreview() override { ++refreshes; }
    int refreshes = 0;
};

// A node of a pass-child class (chain "LuNode." + typePath) with the fields the pass reads.
class StandInNode : public LuNode, public ILuPassChildFields
{
public:
    StandInNode(const char16_t *typePath, const char16_t *nodeName)
    {
        SetType(typePath);
        name = nodeName;
    }
    bool IsPixelShader() const override { return pixel; }
    bool IsVertexTexture() const override { return vertexTexture; }
    int GetSlotIndex() const override { return slot; }
    void SetSlotIndex(int index) override { slot = index; }
    bool IsRenderToScreen() const override { return toScreen; }
    int GetRegister() const override { return shaderRegister; }
    LuNode *GetReferencedNode() const override { return referenced; }
    bool IsNodeValid() override { return valid; }
    void SetTestAPI(const char16_t *text) { SetAPI(text, false); }

    bool pixel = false;
    bool vertexTexture = false;
    int slot = 0;
    bool toScreen = false;
    int shaderRegister = -1;
    LuNode *referenced = nullptr;
    bool valid = true;
};

template <class T> T *As(StandInNode *node)
{
    return LuNodeAs<T>(node);
}

// Render, texture-stage and sampler tables keyed by (API, identifier); unlisted identifiers
// have type 0, as the host's manager answers.
class TestStateManager : public ILuStateManager
{
public:
    std::map<std::tuple<std::u16string, int, uint32_t>, LuStateValueType> types; // kind 0/1/2
    std::map<std::tuple<std::u16string, int, uint32_t, uint32_t>, std::u16string> texts;

    LuStateValueType Type(int kind, const LuWChar *api, uint32_t id)
    {
        auto found = types.find({api ? api : u"", kind, id});
        return found == types.end() ? LU_STATE_VALUE_ENUM : found->second;
    }
    const LuWChar *Text(int kind, const LuWChar *api, uint32_t id, uint32_t value)
    {
        auto found = texts.find({api ? api : u"", kind, id, value});
        return found == texts.end() ? nullptr : found->second.c_str();
    }

    // Sampler states: kind 0.
    int GetNumSamplerStates(const LuWChar *) override { return 0; }
    int AddSamplerState(const LuWChar *, const LuWChar *, uint32_t, int) override { return -1; }
    uint32_t GetSamplerStateID(const LuWChar *, int) override { return 0xFFFFFFFF; }
    LuStateInfo *GetSamplerStateInfo(const LuWChar *, int) override { return nullptr; }
    LuStateInfo *FindSamplerState(const LuWChar *, uint32_t) override { return nullptr; }
    LuStateValueType GetSamplerStateType(const LuWChar *api, uint32_t id) override
    {
        return Type(0, api, id);
    }
    const LuWChar *GetSamplerStateValueText(const LuWChar *api, uint32_t id, uint32_t v) override
    {
        return Text(0, api, id, v);
    }
    int GetNumSamplerStateValues(const LuWChar *, uint32_t) override { return 0; }
    LuStateValueInfo *GetSamplerStateValueInfo(const LuWChar *, uint32_t, int) override
    {
        return nullptr;
    }
    uint32_t GetSamplerStateValue(const LuWChar *, uint32_t, int) override { return 0; }
    void SaveSamplerStates(const LuWChar *, const LuWChar *) override {}
    void LoadSamplerStates(const LuWChar *, const LuWChar *) override {}

    // Texture-stage states: kind 1.
    int GetNumTextureStates(const LuWChar *) override { return 0; }
    int AddTextureState(const LuWChar *, const LuWChar *, uint32_t, int) override { return -1; }
    uint32_t GetTextureStateID(const LuWChar *, int) override { return 0xFFFFFFFF; }
    LuStateInfo *GetTextureStateInfo(const LuWChar *, int) override { return nullptr; }
    LuStateInfo *FindTextureState(const LuWChar *, uint32_t) override { return nullptr; }
    LuStateValueType GetTextureStateType(const LuWChar *api, uint32_t id) override
    {
        return Type(1, api, id);
    }
    const LuWChar *GetTextureStateValueText(const LuWChar *api, uint32_t id, uint32_t v) override
    {
        return Text(1, api, id, v);
    }
    int GetNumTextureStateValues(const LuWChar *, uint32_t) override { return 0; }
    LuStateValueInfo *GetTextureStateValueInfo(const LuWChar *, uint32_t, int) override
    {
        return nullptr;
    }
    uint32_t GetTextureStateValue(const LuWChar *, uint32_t, int) override { return 0; }
    void SaveTextureStates(const LuWChar *, const LuWChar *) override {}
    void LoadTextureStates(const LuWChar *, const LuWChar *) override {}

    // Render states: kind 2.
    int GetNumRenderStates(const LuWChar *) override { return 0; }
    int AddRenderState(const LuWChar *, const LuWChar *, uint32_t, int) override { return -1; }
    uint32_t GetRenderStateID(const LuWChar *, int) override { return 0xFFFFFFFF; }
    LuStateInfo *GetRenderStateInfo(const LuWChar *, int) override { return nullptr; }
    LuStateInfo *FindRenderState(const LuWChar *, uint32_t) override { return nullptr; }
    LuStateValueType GetRenderStateType(const LuWChar *api, uint32_t id) override
    {
        return Type(2, api, id);
    }
    const LuWChar *GetRenderStateValueText(const LuWChar *api, uint32_t id, uint32_t v) override
    {
        return Text(2, api, id, v);
    }
    int GetNumRenderStateValues(const LuWChar *, uint32_t) override { return 0; }
    LuStateValueInfo *GetRenderStateValueInfo(const LuWChar *, uint32_t, int) override
    {
        return nullptr;
    }
    uint32_t GetRenderStateValue(const LuWChar *, uint32_t, int) override { return 0; }
    void SaveRenderStates(const LuWChar *, const LuWChar *) override {}
    void LoadRenderStates(const LuWChar *, const LuWChar *) override {}
};

class LuEffectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = new LuEffectTestHost;
        ASSERT_TRUE(LuEffectInit());
        LuAddEffectNodeClasses(host);
        // The host's rules for the classes under test (the stand-ins share LuNode's list, so
        // their own rules are left out).
        std::vector<LuTestHost::ChildRule> rules;
        for (const LuTestHost::ChildRule &rule : LuTestHost::StandardChildRules())
            if (host->factory.count(rule.ownerClass) || rule.ownerClass == u"LuNode")
                rules.push_back(rule);
        host->AddNodeClass<LuNode>(u"LuNode");
        host->DeclareChildRules(rules);
        host->FillNodeTypeOrderMap(LuTestHost::StandardNodeTypeOrder());
    }

    void TearDown() override
    {
        LuEffectUninitialize();
        delete host;
        host = nullptr;
    }

    StandInNode *Make(const char16_t *typePath, const char16_t *nodeName)
    {
        return new StandInNode(typePath, nodeName);
    }
    StandInNode *Shader(const char16_t *nodeName, bool pixel)
    {
        StandInNode *shader = Make(u"LuShader", nodeName);
        shader->pixel = pixel;
        return shader;
    }
    StandInNode *Slotted(const char16_t *typePath, const char16_t *nodeName, int slot)
    {
        StandInNode *node = Make(typePath, nodeName);
        node->slot = slot;
        return node;
    }

    LuEffectTestHost *host = nullptr;
};
