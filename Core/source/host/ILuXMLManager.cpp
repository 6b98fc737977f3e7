/*
 * Supplies refusing defaults for the in-memory and silent operations, so a manager that overrides
 * none of them reports failure without touching the document.
 */
#include "ILuXMLManager.h"

ILuXMLManager::ILuXMLManager() = default;

ILuXMLManager::~ILuXMLManager() = default;

bool ILuXMLManager::LoadFromMemory(LuXMLDocHandle, const std::string &, LuString<LuWChar> *error)
{
    if (error)
        *error = u"Reading XML from memory is not supported.";
    return false;
}

bool ILuXMLManager::SaveToMemory(LuXMLDocHandle, std::string *)
{
    // The output string stays unchanged; only the result signals the refusal.
    return false;
}

bool ILuXMLManager::LoadFileSilently(LuXMLDocHandle, const LuWChar *, LuString<LuWChar> *message,
                                     LuString<LuWChar> *reason)
{
    if (message)
        *message = u"Reading XML files without a message is not supported.";
    if (reason)
        *reason = u"Reading XML files without a message is not supported.";
    return false;
}
