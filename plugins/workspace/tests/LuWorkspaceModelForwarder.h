#pragma once

#include "ILuPlugIn.h"
#include "LuWorkspaceTreeModel.h"

// Passes the host's broadcasts to the model, as the plug-in passes them to its window.
class LuWorkspaceModelForwarder : public ILuPlugIn
{
public:
    explicit LuWorkspaceModelForwarder(LuWorkspaceTreeModel *m)
        : model(m)
    {
        info.plugInType = LU_PLUGIN_TYPE_WORKSPACE_EDITOR;
    }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int message, intptr_t p1, intptr_t p2, const LuPlugInID *sender) override
    {
        return model->OnNodeEvent(message, p1, p2, sender);
    }

private:
    LuPlugInInfo info;
    LuWorkspaceTreeModel *model;
};
