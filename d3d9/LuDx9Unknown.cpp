/*
 * Counts references with a plain integer and deletes the object at zero.
 */
#include "LuDx9Unknown.h"

uint32_t LuDx9Unknown::AddRef()
{
    return ++m_refs;
}

uint32_t LuDx9Unknown::Release()
{
    if (m_refs == 0) {
        return 0;
    }
    uint32_t left = --m_refs;
    if (left == 0) {
        delete this;
    }
    return left;
}
