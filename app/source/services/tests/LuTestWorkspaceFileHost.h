// The application's side of the workspace-file operations for tests: it owns the active
// workspace of a test host (a new or destroyed workspace replaces it) and keeps the workspace-
// open flag; the window-related steps do nothing. Tests that look at those steps override them.
#pragma once

#include "CLuWorkspaceFiles.h"
#include "LuEffectWorkspace.h"
#include "LuTestHost.h"

class LuTestWorkspaceFileHost : public ILuWorkspaceFileHost
{
public:
    explicit LuTestWorkspaceFileHost(LuTestHost &testHost)
        : host(testHost)
    {}
    ~LuTestWorkspaceFileHost() override
    {
        delete host.workspace;
        host.workspace = nullptr;
    }

    bool IsWorkspaceOpen() override { return open; }
    void SetWorkspaceOpen(bool flag) override { open = flag; }
    bool CloseWorkspace() override
    {
        NewWorkspace();
        return true;
    }
    void NewWorkspace() override
    {
        delete host.workspace;
        host.workspace = new LuEffectWorkspace(u"Effect Workspace");
    }
    void DestroyActiveWorkspace() override { NewWorkspace(); }
    void SetWorkspaceDirectory(const LuWChar *) override {}
    void SaveDockingLayout() override {}
    void RestoreDockingLayout() override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void ProgressBegin(const LuWChar *) override {}
    void ProgressCaption(const LuWChar *) override {}
    void ProgressPosition(int) override {}
    void ProgressEnd() override {}
    void PostQuit(int) override {}

    LuTestHost &host;
    bool open = false;
};
