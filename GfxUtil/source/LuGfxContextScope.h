// Which OpenGL context is current on the user-interface thread. Direct3D devices have no
// notion of a current context, but every device of our layer draws with the context of its
// target: work on the shared device runs inside a scope that makes the shared device's
// context current and afterwards gives the thread back whatever context the caller had (a
// viewer's context with its texture bound, or none).
#pragma once

#include "LuGfxUtilAPI.h"

class ILuDx9Target;

class LU_GFX_API LuGfxContextScope
{
public:
    // Remembers the current EGL context and surfaces, then makes target's context current
    // (a null target only remembers).
    explicit LuGfxContextScope(ILuDx9Target *target);
    // Restores what was current at construction; releases the context when none was.
    ~LuGfxContextScope();
    LuGfxContextScope(const LuGfxContextScope &) = delete;
    LuGfxContextScope &operator=(const LuGfxContextScope &) = delete;

    // True when the target's context was made current.
    bool IsCurrent() const { return m_current; }

private:
    void *m_display = nullptr;
    void *m_draw = nullptr;
    void *m_read = nullptr;
    void *m_context = nullptr;
    bool m_current = false;
};

// The scope of the shared device (LuGfxGetD3DDevice): callers that use the shared device or
// its resources outside this library's own functions run their calls inside one.
class LU_GFX_API LuGfxSharedDeviceScope
{
public:
    LuGfxSharedDeviceScope();
    // False when there is no shared device or its context could not be made current.
    bool IsCurrent() const { return m_scope.IsCurrent(); }

private:
    LuGfxContextScope m_scope;
};
