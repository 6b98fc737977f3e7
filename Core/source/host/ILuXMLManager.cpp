#include "ILuXMLManager.h"

ILuXMLManager::ILuXMLManager() = default;

ILuXMLManager::~ILuXMLManager() = default;
