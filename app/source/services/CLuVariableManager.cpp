/*
 * Keeps an owned list of variable descriptions, filled from a text file by Load or one at a time
 * by AddEntry, and answers whether a workspace variable matches one of them. Matching goes through
 * IsSameAs in FindEntry, which AddEntry also uses to refuse duplicates and IsListed to look up a
 * node. The list stores its own copies, so callers keep what they pass in; the lists given out by
 * GetEntriesOfType hold further copies, which go back through FreeEntryList.
 */
#include "CLuVariableManager.h"

#include "LuDynamicVariable.h"
#include "LuErrorLog.h"
#include "LuNode.h"
#include "LuParser.h"
#include "LuVariable.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

CLuVariableManager::CLuVariableManager() = default;

CLuVariableManager::~CLuVariableManager()
{
    Clear();
}

bool CLuVariableManager::Load(const LuWChar *filePath)
{
    // The old entries go even when the path is null or the file cannot be read, so pointers
    // obtained earlier from FindEntry or IsListed are invalid after any call.
    Clear();
    if (!filePath)
        return true;
    std::unique_ptr<_LuParser> parser(new (std::nothrow) _LuParser());
    if (!parser)
        return true;
    LuParserOpenFile(filePath, parser.get());
    parser->flags = LU_PARSER_SKIP_ALL_COMMENTS;

    // One line's words; a line that is not four words long is dropped on its own.
    std::vector<std::u16string> words;
    int wordsLine = 0;
    auto finishLine = [&]() {
        if (words.size() == 4) {
            // The file puts the name before the type, while the entry takes the type first, hence
            // words[1] before words[0].
            LuVariableEntry entry(words[1].c_str(), words[0].c_str(), words[2].c_str(),
                                  words[3].c_str());
            AddEntry(&entry);
        } else if (!words.empty()) {
            LuSetupErrorLog(u"" __FILE__, __LINE__, false, false);
            LuErrorLogExact(u"%s, line %d: %d words where a variable needs four (name, type, "
                            u"scope, semantic); the line is skipped.\n",
                            filePath, wordsLine, static_cast<int>(words.size()));
        }
        words.clear();
    };
    while (const LuWChar *token = LuParserGetNextToken(parser.get())) {
        // A token with a new line number closes the line before it. On the first token the word
        // list is still empty, so finishLine does nothing.
        if (parser->tokenLine != wordsLine)
            finishLine();
        wordsLine = parser->tokenLine;
        words.push_back(token);
    }
    // No later token closes the last line, so it is finished here; without this call its entry
    // would be lost.
    finishLine();
    LuParserFree(parser.get());
    return true;
}

bool CLuVariableManager::Clear()
{
    for (LuLinkedList<LuVariableEntry *>::iterator it = entries.Begin(); it != entries.End(); ++it)
        delete *it;
    entries.RemoveAll();
    return true;
}

// The result points at the stored entry, not a copy. It stays valid until that entry is removed or
// the list is cleared or loaded again.
const LuVariableEntry *CLuVariableManager::FindEntry(const LuVariableEntry *entry)
{
    if (!entry)
        return nullptr;
    for (LuLinkedList<LuVariableEntry *>::iterator it = entries.Begin(); it != entries.End(); ++it)
        if ((*it)->IsSameAs(*entry))
            return *it;
    return nullptr;
}

const LuVariableEntry *CLuVariableManager::IsListed(LuNode *node)
{
    if (!node || !node->IsKindOf(u"LuVariable"))
        return nullptr;
    LuVariable *variable = static_cast<LuVariable *>(node);
    LuVariableEntry entry(node->GetType().GetBuffer(), nullptr, nullptr,
                          variable->GetVariableSemantic());
    if (node->IsKindOf(u"LuDynamicVariable")) {
        LuDynamicVariable *dynamic = static_cast<LuDynamicVariable *>(node);
        int rows = dynamic->GetNumRows();
        int columns = dynamic->GetNumColumns();
        // Ordering the two sizes makes rows and columns interchangeable: 1 by 3 and 3 by 1 both
        // give smaller 1 and larger 3, thus LuFloat3Variable. A 1 by 4 or 2 by 2 variable keeps
        // its own class name for the lookup.
        int smaller = rows < columns ? rows : columns;
        int larger = rows < columns ? columns : rows;
        if (dynamic->IsFixedSize() && smaller == 1) {
            if (larger == 2)
                entry.typeName = u"LuFloat2Variable";
            else if (larger == 3)
                entry.typeName = u"LuFloat3Variable";
        }
    }
    return FindEntry(&entry);
}

LuLinkedList<LuVariableEntry *> *CLuVariableManager::GetEntriesOfType(const LuWChar *typeName)
{
    LuLinkedList<LuVariableEntry *> *list = new (std::nothrow) LuLinkedList<LuVariableEntry *>;
    if (!list)
        return nullptr;
    for (LuLinkedList<LuVariableEntry *>::iterator it = entries.Begin(); it != entries.End();
         ++it) {
        // A null type name selects every entry.
        if (typeName && (*it)->typeName != typeName)
            continue;
        LuVariableEntry *copy = new (std::nothrow) LuVariableEntry(**it);
        if (copy)
            list->PushBack(copy);
    }
    // No match gives null rather than an empty list, so a caller has to test the result before
    // walking it.
    if (list->IsEmpty()) {
        delete list;
        return nullptr;
    }
    return list;
}

bool CLuVariableManager::FreeEntryList(LuLinkedList<LuVariableEntry *> *list)
{
    if (!list)
        return true;
    for (LuLinkedList<LuVariableEntry *>::iterator it = list->Begin(); it != list->End(); ++it)
        delete *it;
    delete list;
    return true;
}

bool CLuVariableManager::AddEntry(const LuVariableEntry *entry)
{
    if (!entry || FindEntry(entry))
        return false;
    LuVariableEntry *copy = new (std::nothrow) LuVariableEntry(*entry);
    if (!copy)
        return false;
    entries.PushBack(copy);
    return true;
}

bool CLuVariableManager::RemoveEntry(const LuVariableEntry *entry)
{
    if (!entry)
        return false;
    for (LuLinkedList<LuVariableEntry *>::iterator it = entries.Begin(); it != entries.End();
         ++it) {
        if ((*it)->IsSameAs(*entry)) {
            // The pointer is saved because the iterator cannot be used after Erase. The argument
            // may be the stored entry itself, as FindEntry returns it, since it is not read again
            // after the delete.
            LuVariableEntry *stored = *it;
            entries.Erase(it);
            delete stored;
            return true;
        }
    }
    return false;
}
