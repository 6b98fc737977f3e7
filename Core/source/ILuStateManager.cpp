/*
 * Keeps a global pointer that the default constructor sets and LuGetStateManager hands out
 * unowned; it is null until a manager has been constructed.
 */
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
    registeredStateManager = nullptr;
}

ILuStateManager *LuGetStateManager()
{
    return registeredStateManager;
}
