// What every plug-in object of the kit holds besides its descriptor: the list of open modules
// (one per open editor), opening an editor for a node, passing the host's messages to the
// modules, closing all editors, and the library's broadcasts with its one drag throttle.
//
// The editor plug-ins hold one through LuEditorPlugIn; the generator plug-ins, whose base
// interface is another, hold one themselves. Modules and windows reach it as their owner.
#pragma once

#include "ILuPlugIn.h"
#include "LuBroadcastThrottle.h"
#include "LuModule.h"

#include <functional>
#include <memory>

class LuEditorModule;

class LuEditorModuleHost
{
public:
    // id: the plug-in's own id, the sender of its broadcasts. dropOwnMessages: Dispatch ignores
    // every message whose sender is that id (the editors that broadcast with their id); the
    // others see their own broadcasts come back.
    LuEditorModuleHost(const LuPlugInID &id, bool dropOwnMessages);
    // Deletes the modules still listed (CloseAllEditors normally leaves none).
    ~LuEditorModuleHost();

    LuEditorModuleHost(const LuEditorModuleHost &) = delete;
    LuEditorModuleHost &operator=(const LuEditorModuleHost &) = delete;

    const LuPlugInID &GetPlugInID() const { return plugInID; }

    // --- modules ---
    void Init() { modules.Init(); }
    void Uninitialize() { modules.Uninitialize(); }
    // The first module in list order whose top node is the node or one of its ancestors.
    LuEditorModule *FindModule(LuNode *node);
    // The module that covers the node, else a new one from create(node) with its window made
    // under parent and appended to the list. A new module whose window did not come up is
    // closed and deleted instead, so that the node's editor stays openable: the result is then
    // null, as for a null node or when create refuses (returns null).
    LuEditorModule *OpenModule(QWidget *parent, LuNode *node,
                               const std::function<LuEditorModule *(LuNode *)> &create);
    // Appends a module that already has its window (a restored pane's editor).
    void RegisterModule(LuEditorModule *module);
    // Closes and deletes every module, in list order; afterwards the list is empty.
    void CloseAllEditors();
    // Called by a window that is being destroyed while it still has its module (the user
    // closed it): the module forgets the window, leaves the list and is deleted.
    void ReleaseModule(LuEditorModule *module);
    int GetNumModules() const { return modules.GetNumModules(); }
    LuModuleManager &GetModules() { return modules; }

    // The own-sender test (when asked for), then every module in list order. False when the
    // message was dropped as the plug-in's own, so the plug-in skips its own codes as well.
    bool Dispatch(int message, intptr_t param1, intptr_t param2, const LuPlugInID *sender);

    // --- broadcasts ---
    // With the node as first parameter and 0 as second; ownSender true sends the plug-in's
    // id, false a null sender. While one of them is being delivered IsSendingOwnBroadcast is
    // true, so the library's modules tell their own echoes from others' messages.
    void Broadcast(int message, LuNode *node, bool ownSender);
    // Through the library's drag throttle: at once when more than 10 ticks passed since the
    // last one, else when they are over (the last change of a drag always goes out). True when
    // it went out now.
    bool BroadcastThrottled(int message, LuNode *node, bool ownSender);
    // At once, whatever the throttle's stamp (a Cancel's restore is never held back); it also
    // stamps the throttle and replaces a waiting announcement of the same kind.
    void BroadcastNow(int message, LuNode *node, bool ownSender);
    bool IsSendingOwnBroadcast() const { return ownBroadcastDepth > 0; }
    LuBroadcastThrottle &GetThrottle() { return *throttle; }
    // Replaces the throttle's clock and timer (tests drive them by hand); waiting
    // announcements are dropped.
    void SetThrottleClock(LuBroadcastThrottle::Clock clock, LuBroadcastThrottle::Timer timer);

private:
    void SendBroadcast(int message, LuNode *node, const LuPlugInID *sender);

    LuPlugInID plugInID;
    bool dropOwnMessages;
    LuModuleManager modules;
    std::unique_ptr<LuBroadcastThrottle> throttle;
    int ownBroadcastDepth = 0;
};
