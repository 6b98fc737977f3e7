// Fixture of the workspace, effect, pass and state tests: a host that counts preview refreshes,
// the core's tables with the host's rules for the effect classes and the pass's children.
#pragma once

#include "ILuStateManager.h"
#include "LuCamera.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuGLPass.h"
#include "LuGLShader.h"
#include "LuHLSLShader.h"
#include "LuLightObject.h"
#include "LuMaterialObject.h"
#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuPass.h"
#include "LuRenderStateBlock.h"
#include "LuRenderTarget.h"
#include "LuSampler.h"
#include "LuShaderConstant.h"
#include "LuState.h"
#include "LuStreamMap.h"
#include "LuStreamMapReference.h"
#include "LuTestHost.h"
#include "LuTestHostEffectClasses.h"
#include "LuTestHostMediaClasses.h"
#include "LuTestHostShaderClasses.h"
#include "LuTestStateManager.h"
#include "LuTextureObject.h"

#include <map>
#include <string>
#include <tuple>

class LuEffectTestHost : public LuTestHost
{
public:
    void RefreshPreview() override { ++refreshes; }
    int refreshes = 0;
};

// A real node class placed in another API than its own (the pass refuses it).
template <class T> class LuForeignAPINode : public T
{
public:
    template <class... Args>
    LuForeignAPINode(const char16_t *apiText, Args... args)
        : T(args...)
    {
        this->SetAPI(apiText, false);
    }
};

class LuEffectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = new LuEffectTestHost;
        ASSERT_TRUE(LuEffectInit());
        LuAddEffectNodeClasses(host);
        LuAddShaderNodeClasses(*host);
        LuAddMediaNodeClasses(*host);
        host->AddNodeClass<LuCamera>(u"LuCamera");
        host->AddNodeClass<LuLightObject>(u"LuLightObject");
        host->AddNodeClass<LuMaterialObject>(u"LuMaterialObject");
        // The host's rules for the classes registered here.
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

    // A Direct3D shader, or an OpenGL one for "OpenGL".
    LuShader *Shader(const char16_t *nodeName, bool pixel, const char16_t *apiText = u"D3D")
    {
        if (std::u16string(apiText) == u"OpenGL")
            return new LuGLShader(nodeName, pixel);
        return new LuHLSLShader(nodeName, pixel);
    }
    // A texture, light or material object or a render target of the slot index.
    LuNode *Slotted(const char16_t *typePath, const char16_t *nodeName, int slot,
                    bool vertexTexture = false)
    {
        std::u16string type(typePath);
        LuNode *node = nullptr;
        if (type == u"LuTextureObject")
            node = new LuTextureObject(vertexTexture, slot, nullptr);
        else if (type == u"LuLightObject")
            node = new LuLightObject(slot, nullptr);
        else if (type == u"LuMaterialObject")
            node = new LuMaterialObject(slot, nullptr);
        else
            node = new LuRenderTarget(slot);
        node->SetName(nodeName);
        return node;
    }
    static int SlotOf(const LuNode *node)
    {
        int slot = 0;
        return node->GetSlotIndex(&slot) ? slot : -1;
    }

    LuEffectTestHost *host = nullptr;
};
