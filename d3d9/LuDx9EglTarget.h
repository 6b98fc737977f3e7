// A device target without a window: an EGL surfaceless Mesa context (no X needed) drawing into
// a framebuffer object of a given size. Used by the tests and by hidden devices.
#pragma once

#include "ILuDx9Target.h"
#include "LuDx9API.h"
#include "LuDx9GLName.h"

#include <cstdint>
#include <string>
#include <vector>

class LU_DX9_API LuDx9EglTarget final : public ILuDx9Target
{
public:
    LuDx9EglTarget() = default;
    ~LuDx9EglTarget() override;
    LuDx9EglTarget(const LuDx9EglTarget &) = delete;
    LuDx9EglTarget &operator=(const LuDx9EglTarget &) = delete;

    // Makes an OpenGL 4.5 compatibility context and a width x height framebuffer and makes
    // the context current. False, with the reason in *error, when EGL cannot provide one.
    bool Create(int width, int height, std::string *error = nullptr);
    // Gives the framebuffer a new size (its contents become undefined).
    void Resize(int width, int height);
    // Destroys the context and makes a new one of the same kind in its place (with a new
    // framebuffer of the same size), as a window system may do under a widget; every object
    // of the old context is gone and the context generation changes. False, with the reason,
    // when the new context cannot be made (the target then has none).
    bool ReplaceContext(std::string *error = nullptr);

    bool MakeCurrent() override;
    unsigned int DefaultFramebuffer() override { return m_framebuffer.Get(); }
    void GetSize(int &width, int &height) override;
    bool SwapBuffers(int interval) override;
    uint64_t ContextGeneration() override { return m_generation; }
    // The framebuffer is read back with its alpha: an X back buffer must show up opaque.
    bool NeedsOpaqueAlpha() override { return true; }

    // The presented frame, top row first, one 0xAARRGGBB value per pixel.
    bool ReadPresented(std::vector<uint32_t> &pixels);
    int SwapCount() const { return m_swapCount; }
    int LastSwapInterval() const { return m_lastInterval; }

private:
    bool CreateContext(std::string *error);
    void DestroyContext();

    void *m_display = nullptr;
    void *m_context = nullptr;
    LuDx9GLFramebuffer m_framebuffer;
    LuDx9GLRenderbuffer m_colorBuffer;
    int m_width = 0;
    int m_height = 0;
    int m_swapCount = 0;
    int m_lastInterval = -1;
    uint64_t m_generation = 0;
};
