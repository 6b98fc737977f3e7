/*
 * Keeps the library's open modules in a list and deletes them when they leave it, whether through
 * the destructor, CloseAllEditors or ReleaseModule. The host's messages come in through Dispatch.
 * The library's own go out through SendBroadcast, directly or by way of the throttle, and a depth
 * counter is raised meanwhile so that modules can recognise the echoes.
 */
#include "LuEditorModuleHost.h"

#include "ILuApplication.h"
#include "ILuEditorWindow.h"
#include "LuEditorModule.h"

LuEditorModuleHost::LuEditorModuleHost(const LuPlugInID &id, bool dropOwn)
    : plugInID(id)
    , dropOwnMessages(dropOwn)
{
    // Builds the first throttle the same way as a later replacement, so the pointer is set before
    // any broadcast uses it.
    SetThrottleClock(LuBroadcastThrottle::Clock(), LuBroadcastThrottle::Timer());
}

LuEditorModuleHost::~LuEditorModuleHost()
{
    // The throttle goes first: a waiting announcement must not fire into a half-gone object.
    throttle.reset();
    for (LuModuleManager::iterator it = modules.BeginModule(); it != modules.EndModule();) {
        LuEditorModule *module = static_cast<LuEditorModule *>(*it);
        it = modules.EraseModuleItr(it);
        module->ClearWindow();
        delete module;
    }
}

LuEditorModule *LuEditorModuleHost::FindModule(LuNode *node)
{
    return static_cast<LuEditorModule *>(modules.GetModule(node));
}

LuEditorModule *
LuEditorModuleHost::OpenModule(QWidget *parent, LuNode *node,
                               const std::function<LuEditorModule *(LuNode *)> &create)
{
    if (!node)
        return nullptr;
    if (LuEditorModule *module = FindModule(node))
        return module;
    LuEditorModule *module = create ? create(node) : nullptr;
    if (!module)
        return nullptr;
    if (!module->CreateEditorWindow(parent, node) || !module->GetWindow() ||
        !module->GetWindow()->GetWindowHandle()) {
        // Kept registered, such a module would answer every later request for the node with
        // no editor: close what was made and forget it.
        module->CloseWindow();
        // The module was not registered yet, so there is no list entry to take out.
        delete module;
        return nullptr;
    }
    // Registered last: until its window is up, Dispatch and FindModule do not see the new module.
    modules.RegisterModule(module);
    return module;
}

void LuEditorModuleHost::RegisterModule(LuEditorModule *module)
{
    modules.RegisterModule(module);
}

void LuEditorModuleHost::CloseAllEditors()
{
    for (LuModuleManager::iterator it = modules.BeginModule(); it != modules.EndModule();) {
        LuEditorModule *module = static_cast<LuEditorModule *>(*it);
        // CloseWindow detaches the window first, so its destruction does not come back through
        // ReleaseModule and change the list under this iterator.
        module->CloseWindow();
        delete module;
        it = modules.EraseModuleItr(it);
    }
}

void LuEditorModuleHost::ReleaseModule(LuEditorModule *module)
{
    if (!module)
        return;
    module->ClearWindow();
    modules.UnregisterModule(module);
    delete module;
}

bool LuEditorModuleHost::Dispatch(int message, intptr_t param1, intptr_t param2,
                                  const LuPlugInID *sender)
{
    // A null sender passes this test, so broadcasts made with ownSender false still come back to
    // the modules when dropOwnMessages is set.
    if (dropOwnMessages && sender && *sender == plugInID)
        return false;
    modules.MessageHandler(message, param1, param2, sender);
    return true;
}

void LuEditorModuleHost::SendBroadcast(int message, LuNode *node, const LuPlugInID *sender)
{
    ILuApplication *app = getLuApp();
    if (!app)
        return;
    // The throttle hands over a copy of the id that lives only while it sends; the plug-in's
    // own outlives every receiver.
    if (sender && *sender == plugInID)
        sender = &plugInID;
    // A counter and not a flag, because a receiver may broadcast again: the inner call goes from 1
    // to 2 and back to 1, and the rest of the outer delivery still counts as the library's own.
    ++ownBroadcastDepth;
    app->Broadcast(message, reinterpret_cast<intptr_t>(node), 0, sender);
    --ownBroadcastDepth;
}

void LuEditorModuleHost::Broadcast(int message, LuNode *node, bool ownSender)
{
    SendBroadcast(message, node, ownSender ? &plugInID : nullptr);
}

bool LuEditorModuleHost::BroadcastThrottled(int message, LuNode *node, bool ownSender)
{
    return throttle->Broadcast(message, node, ownSender ? &plugInID : nullptr);
}

void LuEditorModuleHost::BroadcastNow(int message, LuNode *node, bool ownSender)
{
    throttle->BroadcastNow(message, node, ownSender ? &plugInID : nullptr);
}

void LuEditorModuleHost::SetThrottleClock(LuBroadcastThrottle::Clock clock,
                                          LuBroadcastThrottle::Timer timer)
{
    // Announcements the throttle held back also leave through SendBroadcast, so they count as the
    // library's own too. The callback captures this, so the throttle must not outlive the host.
    throttle = std::make_unique<LuBroadcastThrottle>(
        std::move(clock), std::move(timer),
        [this](int message, LuNode *node, const LuPlugInID *sender) {
            SendBroadcast(message, node, sender);
        });
}
