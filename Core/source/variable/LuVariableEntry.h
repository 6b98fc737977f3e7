// One entry of the host's predefined or pre-linked variable lists: which variable class, its
// default name, a third word the lists carry along, and the semantic it is recognised by.
#pragma once

#include "LuCoreAPI.h"
#include "LuString.h"

class LU_CORE_API LuVariableEntry
{
public:
    // All four texts empty.
    LuVariableEntry();
    LuVariableEntry(const LuWChar *typeName, const LuWChar *name, const LuWChar *third,
                    const LuWChar *semantic);
    LuVariableEntry(const LuVariableEntry &other) = default;
    LuVariableEntry &operator=(const LuVariableEntry &other) = default;
    ~LuVariableEntry();

    // Two entries are the same when type name and semantic are equal (exactly); the name and
    // the third word do not take part.
    bool IsSameAs(const LuVariableEntry &other) const;
    bool operator==(const LuVariableEntry &other) const { return IsSameAs(other); }

    LuString<LuWChar> typeName; // a node class name, or LuFloat2Variable / LuFloat3Variable
    LuString<LuWChar> name;     // the variable's default name
    LuString<LuWChar> third;    // the list line's third word, not interpreted
    LuString<LuWChar> semantic;
};
