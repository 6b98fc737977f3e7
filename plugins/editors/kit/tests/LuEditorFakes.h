// Test doubles of the kit's three parties: a window that records the module's calls and "is
// destroyed" on CloseEditor or when the test closes it as a user would, a module that makes such
// windows (or fails to), and a plug-in that makes such modules.
#pragma once

#include "ILuEditorWindow.h"
#include "LuEditorModule.h"
#include "LuEditorPlugIn.h"
#include "LuEditorWindowLink.h"
#include "LuFloatingEditorSettings.h"
#include "LuNode.h"

#include <memory>
#include <string>
#include <vector>

struct LuFakeEditorLog
{
    int modulesDeleted = 0;
    int windowsDestroyed = 0;
    int placementsSaved = 0;
    std::vector<std::string> calls; // "refresh <node>", "removed <node>", ...
    std::vector<int> foreignMessages;
};

class LuFakeEditorWindow : public ILuEditorWindow
{
public:
    LuFakeEditorWindow(LuEditorModule *module, LuNode *node, LuFakeEditorLog *record, bool made)
        : link(module, node)
        , log(record)
        , hasWindow(made)
    {}

    QWidget *GetWindowHandle() override
    {
        // Never dereferenced: an address that tells windows apart.
        return hasWindow && !destroyed ? reinterpret_cast<QWidget *>(this) : nullptr;
    }
    void DetachModule() override { link.DetachModule(); }
    void CloseEditor() override { Destroy(); }
    void Activate() override { ++activations; }
    void Refresh(LuNode *node) override { Note("refresh", node); }
    void OnNodeRemoved(LuNode *node) override
    {
        Note("removed", node);
        if (link.IsEditedNodeOrAncestor(node))
            Destroy();
    }
    void OnNodeRenamed(LuNode *node) override { Note("renamed", node); }
    void OnSaveState() override { log->calls.push_back("save"); }
    void OnForeignMessage(int message) override { log->foreignMessages.push_back(message); }
    // Floating editors keep a placement: stored under placementSection when one is set.
    bool SavePlacement() override
    {
        ++log->placementsSaved;
        return placementSection &&
               LuSaveEditorPlacement(placementSection, u"NodeRepository", link.GetNode(),
                                     GetWindowHandle(), false, nullptr);
    }

    // The user closes the window (its close button): the window goes, the module stays with it.
    void Destroy()
    {
        if (destroyed)
            return;
        destroyed = true;
        ++log->windowsDestroyed;
        link.ReleaseModule();
    }

    LuEditorWindowLink link;
    LuFakeEditorLog *log;
    bool hasWindow;
    bool destroyed = false;
    int activations = 0;
    const LuWChar *placementSection = nullptr;

private:
    void Note(const char *what, LuNode *node)
    {
        std::string name;
        for (const LuWChar *c = node->GetName().GetBuffer(); c && *c; ++c)
            name += static_cast<char>(*c);
        log->calls.push_back(std::string(what) + " " + name);
    }
};

class LuFakeEditorModule : public LuEditorModule
{
public:
    LuFakeEditorModule(LuEditorModuleHost *plugIn, LuNode *node, LuFakeEditorLog *record,
                       std::vector<std::unique_ptr<LuFakeEditorWindow>> *store, bool windowWorks)
        : LuEditorModule(plugIn, node)
        , log(record)
        , windows(store)
        , works(windowWorks)
    {}
    ~LuFakeEditorModule() override { ++log->modulesDeleted; }

    bool CreateEditorWindow(QWidget *, LuNode *node) override
    {
        windows->push_back(std::make_unique<LuFakeEditorWindow>(this, node, log, works));
        SetWindow(windows->back().get());
        return works;
    }

private:
    LuFakeEditorLog *log;
    std::vector<std::unique_ptr<LuFakeEditorWindow>> *windows;
    bool works;
};

class LuFakeEditorPlugIn : public LuEditorPlugIn
{
public:
    static constexpr LuPlugInID kID = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};

    explicit LuFakeEditorPlugIn(bool dropOwnMessages)
        : LuEditorPlugIn(kID, {u"LuFloatVariable", u"LuMatrixVariable"}, u"Fake Editor",
                         dropOwnMessages)
    {}

    // The window of the module editing node (null when none).
    LuFakeEditorWindow *WindowOf(LuNode *node)
    {
        LuEditorModule *module = host.FindModule(node);
        return module ? static_cast<LuFakeEditorWindow *>(module->GetWindow()) : nullptr;
    }

    LuFakeEditorLog log;
    std::vector<std::unique_ptr<LuFakeEditorWindow>> windows;
    bool refuse = false;
    bool windowsWork = true;
    std::vector<int> ownMessages;

protected:
    LuEditorModule *CreateModule(LuNode *node) override
    {
        if (refuse)
            return nullptr;
        return new LuFakeEditorModule(&host, node, &log, &windows, windowsWork);
    }
    void HandleOwnMessage(int message, intptr_t, intptr_t) override
    {
        ownMessages.push_back(message);
    }
};
