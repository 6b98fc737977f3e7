// A list of variable descriptions read from a text file (the predefined variables, whose values
// the viewers supply, or the pre-linked ones) and the question whether a workspace variable is
// one of them. Each line of the file names one variable with four words: its default name, its
// node type, a scope word ("Pass" for values written per pass) and its semantic.
#pragma once

#include "ILuVariableManager.h"
#include "LuVariableEntry.h"

class CLuVariableManager : public ILuVariableManager
{
public:
    CLuVariableManager();
    // Deletes every entry.
    ~CLuVariableManager() override;

    // Empties the list, then reads the file line by line. A line of exactly four words adds an
    // entry (the first of two lines with the same type and semantic wins); any other non-empty
    // line is reported to the error log and skipped, so the lines after it keep their meaning.
    // A missing file leaves the list empty. Always true.
    bool Load(const LuWChar *filePath) override;
    bool Clear() override;
    const LuVariableEntry *FindEntry(const LuVariableEntry *entry) override;
    // Looks the variable up by its class name and semantic; a fixed-size dynamic variable of
    // one row or column counts as LuFloat2Variable (2 values) or LuFloat3Variable (3 values).
    const LuVariableEntry *IsListed(LuNode *node) override;
    LuLinkedList<LuVariableEntry *> *GetEntriesOfType(const LuWChar *typeName) override;
    bool FreeEntryList(LuLinkedList<LuVariableEntry *> *list) override;
    // Appends a copy unless the entry is null or the same entry is already stored; true when
    // the copy was added.
    bool AddEntry(const LuVariableEntry *entry) override;
    bool RemoveEntry(const LuVariableEntry *entry) override;

    int GetNumEntries() const { return entries.GetCount(); }

private:
    LuLinkedList<LuVariableEntry *> entries;
};
