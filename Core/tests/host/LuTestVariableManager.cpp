/*
 * Keeps a list of variable entries in memory and answers whether a node matches one of them. The
 * manager owns a heap copy of each entry, so callers keep ownership of what they pass in. Lookups
 * by entry or node return pointers into the list, while a query by type returns copies that the
 * caller hands back to FreeEntryList.
 */
#include "LuTestVariableManager.h"

#include "LuDynamicVariable.h"
#include "LuVariable.h"

LuTestVariableManager::LuTestVariableManager() = default;

LuTestVariableManager::~LuTestVariableManager()
{
    Clear();
}

// The local entry may go out of scope because AddEntry stores a copy.
void LuTestVariableManager::Add(const LuWChar *typeName, const LuWChar *name,
                                const LuWChar *semantic)
{
    LuVariableEntry entry(typeName, name, u"", semantic);
    AddEntry(&entry);
}

// The path is ignored; loading just empties the list.
bool LuTestVariableManager::Load(const LuWChar *)
{
    Clear();
    return true;
}

bool LuTestVariableManager::Clear()
{
    for (LuVariableEntry *entry : entries)
        delete entry;
    entries.clear();
    return true;
}

// The result still belongs to the manager and dangles once that entry is removed or the list is
// cleared.
const LuVariableEntry *LuTestVariableManager::FindEntry(const LuVariableEntry *entry)
{
    if (!entry)
        return nullptr;
    for (LuVariableEntry *stored : entries)
        if (stored->IsSameAs(*entry))
            return stored;
    return nullptr;
}

// Builds a probe entry from the node's type and semantic and looks it up; a node that is not a
// variable is never listed.
const LuVariableEntry *LuTestVariableManager::IsListed(LuNode *node)
{
    LuVariable *variable = dynamic_cast<LuVariable *>(node);
    if (!variable)
        return nullptr;
    LuVariableEntry probe;
    probe.typeName = node->GetType();
    probe.semantic = variable->GetVariableSemantic();
    if (LuDynamicVariable *table = dynamic_cast<LuDynamicVariable *>(node)) {
        int rows = table->GetNumRows();
        int columns = table->GetNumColumns();
        // Sorting the two sizes treats rows and columns alike: 1 x 3 and 3 x 1 both give shorter 1
        // and longer 3, hence LuFloat3Variable. A 1 x 4 table keeps its own type name.
        int shorter = rows < columns ? rows : columns;
        int longer = rows < columns ? columns : rows;
        if (table->IsFixedSize() && shorter == 1 && longer == 2)
            probe.typeName = u"LuFloat2Variable";
        else if (table->IsFixedSize() && shorter == 1 && longer == 3)
            probe.typeName = u"LuFloat3Variable";
    }
    return FindEntry(&probe);
}

// A null type name selects all entries. No match gives null rather than an empty list.
LuLinkedList<LuVariableEntry *> *LuTestVariableManager::GetEntriesOfType(const LuWChar *typeName)
{
    LuLinkedList<LuVariableEntry *> *list = new LuLinkedList<LuVariableEntry *>;
    for (LuVariableEntry *stored : entries)
        if (!typeName || stored->typeName == typeName)
            list->PushBack(new LuVariableEntry(*stored));
    if (list->GetCount() == 0) {
        delete list;
        return nullptr;
    }
    return list;
}

bool LuTestVariableManager::FreeEntryList(LuLinkedList<LuVariableEntry *> *list)
{
    if (!list)
        return true;
    for (LuLinkedList<LuVariableEntry *>::iterator it = list->Begin(); it != list->End(); ++it)
        delete *it;
    delete list;
    return true;
}

bool LuTestVariableManager::AddEntry(const LuVariableEntry *entry)
{
    // An entry that matches a stored one is not added again.
    if (entry && !FindEntry(entry))
        entries.push_back(new LuVariableEntry(*entry));
    return false;
}

bool LuTestVariableManager::RemoveEntry(const LuVariableEntry *entry)
{
    if (!entry)
        return false;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if ((*it)->IsSameAs(*entry)) {
            // The entry is freed before its pointer is erased, and the loop ends at once because
            // erase invalidates the iterator.
            delete *it;
            entries.erase(it);
            return true;
        }
    return false;
}
