/*
 * Anchors the vtable of an interface whose operations are otherwise pure.
 */
#include "ILuRegistryManager.h"

ILuRegistryManager::ILuRegistryManager() = default;

ILuRegistryManager::~ILuRegistryManager() = default;
