#include "LuModule.h"

#include "LuNode.h"

#include <vector>

LuModule::LuModule()
    : topNode(nullptr)
{}

LuModule::~LuModule() = default;

LuModuleManager::LuModuleManager() = default;

LuModuleManager::~LuModuleManager() = default;

void LuModuleManager::Init()
{}

void LuModuleManager::Uninitialize()
{}

LuModule *LuModuleManager::GetModule(LuNode *node)
{
    if (!node)
        return nullptr;
    for (iterator it = modules.Begin(); it != modules.End(); ++it) {
        LuNode *top = (*it)->GetTopNode();
        if (top && top->IsParentOf(node))
            return *it;
    }
    return nullptr;
}

void LuModuleManager::RegisterModule(LuModule *module)
{
    modules.PushBack(module);
}

void LuModuleManager::UnregisterModule(LuModule *module)
{
    iterator it = modules.Begin();
    while (it != modules.End()) {
        if (*it == module)
            it = modules.Erase(it);
        else
            ++it;
    }
}

int LuModuleManager::MessageHandler(int message, intptr_t param1, intptr_t param2,
                                    const LuPlugInID *sender)
{
    // The entries are taken before the first call, and each module is called only while it is
    // still registered: a module may unregister (and delete) itself or others while it handles
    // the message, whatever list cells that frees, even when it was registered twice.
    std::vector<LuModule *> entries;
    for (iterator it = modules.Begin(); it != modules.End(); ++it)
        entries.push_back(*it);
    int result = 1;
    for (LuModule *module : entries)
        if (modules.Find(module) != modules.End())
            result = module->MessageHandler(message, param1, param2, sender);
    return result;
}
