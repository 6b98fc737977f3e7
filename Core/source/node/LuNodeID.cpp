/*
 * Wraps a GUID as a plain value: default construction clears it to the state that IsNull reports,
 * and both equality and IsNull compare whole GUIDs through LuIsEqualGUID.
 */
#include "LuNodeID.h"

LuNodeID::LuNodeID()
{
    std::memset(&guid, 0, sizeof(guid));
}

LuNodeID::LuNodeID(const LuGUID &source)
    : guid(source)
{}

LuNodeID::LuNodeID(const LuNodeID &other)
    : guid(other.guid)
{}

LuNodeID::~LuNodeID() = default;

void LuNodeID::operator=(const LuNodeID &other)
{
    guid = other.guid;
}

bool LuNodeID::operator==(const LuNodeID &other) const
{
    return LuIsEqualGUID(guid, other.guid);
}

bool LuNodeID::IsNull() const
{
    static const LuGUID zero = {};
    return LuIsEqualGUID(guid, zero);
}
