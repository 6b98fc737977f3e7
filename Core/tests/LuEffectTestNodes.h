// Fixture of the workspace, effect, pass and state tests: a host that counts preview refreshes,
// the core's tables with the host's rules for the classes under test, stand-in nodes for the
// pass's children whose classes live elsewhere (they carry the type chain and answer the pass's
// field queries).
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
#include "LuTestStateManager.h"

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
