#include "LuUtilSetResourceHandle.h"

namespace {
// Only ever touched on the user-interface thread.
void *g_current = nullptr;
} // namespace

LuUtilSetResourceHandle::LuUtilSetResourceHandle(void *module)
    : m_previous(g_current)
{
    g_current = module;
}

LuUtilSetResourceHandle::~LuUtilSetResourceHandle()
{
    g_current = m_previous;
}

void *LuUtilSetResourceHandle::GetCurrent()
{
    return g_current;
}
