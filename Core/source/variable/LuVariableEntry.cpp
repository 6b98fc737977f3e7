/*
 * Builds list entries, turning null texts into empty ones, and compares them by type name and
 * semantic, so entries that differ only in name or third word match.
 */
#include "LuVariableEntry.h"

LuVariableEntry::LuVariableEntry() = default;

LuVariableEntry::LuVariableEntry(const LuWChar *typeName_, const LuWChar *name_,
                                 const LuWChar *third_, const LuWChar *semantic_)
    : typeName(typeName_ ? typeName_ : u"")
    , name(name_ ? name_ : u"")
    , third(third_ ? third_ : u"")
    , semantic(semantic_ ? semantic_ : u"")
{}

LuVariableEntry::~LuVariableEntry() = default;

bool LuVariableEntry::IsSameAs(const LuVariableEntry &other) const
{
    return typeName == other.typeName && semantic == other.semantic;
}
