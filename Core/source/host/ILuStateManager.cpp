#include "ILuStateManager.h"

namespace {
ILuStateManager *registeredStateManager = nullptr;
}

ILuStateManager::ILuStateManager()
{
    registeredStateManager = this;
}

ILuStateManager::ILuStateManager(const ILuStateManager &)
{}

ILuStateManager &ILuStateManager::operator=(const ILuStateManager &)
{
    return *this;
}

ILuStateManager::~ILuStateManager()
{
    // An older manager going away leaves a newer registration in place.
    if (registeredStateManager == this)
        registeredStateManager = nullptr;
}

ILuStateManager *LuGetStateManager()
{
    return registeredStateManager;
}
