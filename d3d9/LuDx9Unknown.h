// Reference counting as Direct3D objects have it: an object is created with one reference,
// AddRef and Release return the new count, the last Release destroys it.
#pragma once

#include "LuDx9API.h"

#include <cstdint>

class LU_DX9_API LuDx9Unknown
{
public:
    virtual uint32_t AddRef();
    virtual uint32_t Release();

protected:
    LuDx9Unknown() = default;
    virtual ~LuDx9Unknown() = default;
    LuDx9Unknown(const LuDx9Unknown &) = delete;
    LuDx9Unknown &operator=(const LuDx9Unknown &) = delete;

    uint32_t RefCount() const { return m_refs; }

private:
    uint32_t m_refs = 1;
};

// Replaces the pointer held in *slot by value, adding a reference to value first and releasing
// the old one. Used for every binding the device keeps.
template <class T> void LuDx9Assign(T *&slot, T *value)
{
    if (slot == value) {
        return;
    }
    if (value) {
        value->AddRef();
    }
    T *old = slot;
    slot = value;
    if (old) {
        old->Release();
    }
}

// Adds a reference to object (null stays null) and returns it: what every Get* that hands out
// an object stores in its out parameter.
template <class T> T *LuDx9AddRefed(T *object)
{
    if (object) {
        object->AddRef();
    }
    return object;
}
