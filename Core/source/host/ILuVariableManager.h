// A list of variable descriptions (predefined or pre-linked variables) and the question whether
// a workspace variable is one of them. Entries match on type name and semantic, exactly.
#pragma once

#include "LuCoreAPI.h"
#include "LuLinkedList.h"

class LuNode;
class LuVariableEntry;

class LU_CORE_API ILuVariableManager
{
public:
    ILuVariableManager();
    virtual ~ILuVariableManager();

    // Replaces the list by the file's entries; a missing file gives an empty list.
    virtual bool Load(const LuWChar *filePath) = 0;
    virtual bool Clear() = 0;
    // The first stored entry with the same type name and semantic, or null (also for null).
    virtual const LuVariableEntry *FindEntry(const LuVariableEntry *entry) = 0;
    // The stored entry that matches the variable node, or null (also for a non-variable).
    virtual const LuVariableEntry *IsListed(LuNode *node) = 0;
    // A new list of copies of the entries of that type (all for null); null instead of an empty
    // list. The caller frees it with FreeEntryList.
    virtual LuLinkedList<LuVariableEntry *> *GetEntriesOfType(const LuWChar *typeName) = 0;
    virtual bool FreeEntryList(LuLinkedList<LuVariableEntry *> *list) = 0;
    virtual bool AddEntry(const LuVariableEntry *entry) = 0;
    virtual bool RemoveEntry(const LuVariableEntry *entry) = 0;
};
