// A count of the context switches made through the layer (its targets and devices), so a
// device drawing inside a scene can tell cheaply whether its context may no longer be current
// instead of asking EGL before every draw. Targets call LuDx9NoteContextSwitch whenever they
// actually make a context current. One thread, as the layer is.
#pragma once

#include "LuDx9API.h"

#include <cstdint>

LU_DX9_API void LuDx9NoteContextSwitch();
LU_DX9_API uint64_t LuDx9ContextSwitchCount();
