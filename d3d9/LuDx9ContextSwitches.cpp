/*
 * Keeps one unsynchronised counter, which callers compare with an earlier reading.
 */
#include "LuDx9ContextSwitches.h"

namespace {
uint64_t g_switches = 0;
}

void LuDx9NoteContextSwitch()
{
    ++g_switches;
}

uint64_t LuDx9ContextSwitchCount()
{
    return g_switches;
}
