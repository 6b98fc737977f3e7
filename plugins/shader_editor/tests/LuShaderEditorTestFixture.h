// A host with the program's registry manager and the test workspace (an HLSL effect "Shiny"
// with vertex and pixel shader in "Pass 1", a GLSL effect "Matte", both in "Group"), with the
// workspace's settings tree made as the program makes it when a workspace opens.
#pragma once

#include "CLuRegistryManager.h"
#include "LuRegistryBranch.h"
#include "LuTestHost.h"
#include "LuWorkspaceTestWorkspace.h"

#include <gtest/gtest.h>
#include <memory>

class LuShaderEditorTestFixture : public ::testing::Test
{
protected:
    // The host the test runs over; window tests give one with an MDI area.
    virtual std::unique_ptr<LuTestHost> MakeHost() { return std::make_unique<LuTestHost>(); }

    void SetUp() override
    {
        host = MakeHost();
        ASSERT_TRUE(LuEffectInit());
        LuPrepareWorkspaceHost(host.get());
        globalRoot = std::make_unique<LuRegistryBranch>();
        globalRoot->SetName(u"Lumora_Global_Registry");
        registry.InitGlobalRegistry(globalRoot.get());
        host->registryManager = &registry;
        ASSERT_TRUE(ws.Build(host.get()));
        ASSERT_TRUE(registry.InitLocalRegistry());
        host->broadcasts.clear();
    }
    void TearDown() override
    {
        host->registryManager = nullptr;
        delete ws.workspace;
        host->workspace = nullptr;
        globalRoot.reset();
        LuEffectUninitialize();
        host.reset();
    }

    std::unique_ptr<LuTestHost> host;
    CLuRegistryManager registry;
    std::unique_ptr<LuRegistryBranch> globalRoot;
    LuTestWorkspace ws;
};
