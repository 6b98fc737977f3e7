// The capabilities the layer reports: what it really does on any OpenGL 4.5 context (the
// limits are the minimum maxima GL 4.5 guarantees, so they hold on every driver).
#pragma once

#include "LuD3DTypes.h"
#include "LuDx9API.h"

LU_DX9_API void LuDx9FillCaps(LuD3DDevType type, LuD3DCaps9 &caps);
