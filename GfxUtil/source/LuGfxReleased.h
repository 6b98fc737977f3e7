#pragma once

// Holds one reference to a Direct3D layer object and gives it back when the scope ends, so an
// early return cannot leak the object.
template <class T> struct LuGfxReleased
{
    T *object = nullptr;
    LuGfxReleased() = default;
    LuGfxReleased(const LuGfxReleased &) = delete;
    LuGfxReleased &operator=(const LuGfxReleased &) = delete;
    ~LuGfxReleased()
    {
        if (object) {
            object->Release();
        }
    }
};
