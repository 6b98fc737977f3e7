/*
 * Defines the interface's constructor and virtual destructor, both defaulted, in the library.
 */
#include "ILuVariableManager.h"

ILuVariableManager::ILuVariableManager() = default;

ILuVariableManager::~ILuVariableManager() = default;
