#include "LuModule.h"

#include "LuNode.h"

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
    int result = 1;
    iterator it = modules.Begin();
    while (it != modules.End()) {
        iterator next = it;
        ++next;
        result = (*it)->MessageHandler(message, param1, param2, sender);
        it = next;
    }
    return result;
}
