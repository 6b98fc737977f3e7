// An in-memory predefined or pre-linked variable list for tests: entries are added in code,
// and a variable is listed when an entry has its class name (or, for a fixed one-row or
// one-column dynamic table of 2 or 3 elements, LuFloat2Variable / LuFloat3Variable) and its
// semantic.
#pragma once

#include "ILuVariableManager.h"
#include "LuVariableEntry.h"

#include <vector>

class LuTestVariableManager : public ILuVariableManager
{
public:
    LuTestVariableManager();
    ~LuTestVariableManager() override;

    // Convenience for tests: AddEntry of (type name, name, "", semantic).
    void Add(const LuWChar *typeName, const LuWChar *name, const LuWChar *semantic);

    bool Load(const LuWChar *filePath) override;
    bool Clear() override;
    const LuVariableEntry *FindEntry(const LuVariableEntry *entry) override;
    const LuVariableEntry *IsListed(LuNode *node) override;
    LuLinkedList<LuVariableEntry *> *GetEntriesOfType(const LuWChar *typeName) override;
    bool FreeEntryList(LuLinkedList<LuVariableEntry *> *list) override;
    bool AddEntry(const LuVariableEntry *entry) override;
    bool RemoveEntry(const LuVariableEntry *entry) override;

private:
    std::vector<LuVariableEntry *> entries;
};
