// Where the viewer draws in the tests: an EGL surfaceless context (no X) and a framebuffer
// object with colour, depth and stencil that the test reads back. Kept apart from the viewer's
// headers: it talks to GL through libepoxy, the viewer through its own entry points.
#pragma once

#include "ILuDx9Target.h"
#include "LuDx9EglTarget.h"

#include <cstdint>
#include <string>
#include <vector>

class LuPreviewGLTestSurface final : public ILuDx9Target
{
public:
    ~LuPreviewGLTestSurface() override;
    // A context and a width x height framebuffer; false with the reason in *error.
    bool Create(int width, int height, std::string *error);
    // A new framebuffer size (contents undefined).
    void Resize(int width, int height);

    bool MakeCurrent() override;
    unsigned int DefaultFramebuffer() override { return m_framebuffer; }
    void GetSize(int &width, int &height) override;
    bool SwapBuffers(int) override;
    uint64_t ContextGeneration() override { return 0; }
    bool NeedsOpaqueAlpha() override { return false; }

    // The pixel at (x, y), y counted from the top row, as 0xAARRGGBB.
    uint32_t Pixel(int x, int y);
    // The whole framebuffer, top row first.
    std::vector<uint32_t> Pixels();
    int Swaps() const { return m_swaps; }

private:
    void DestroyBuffers();

    LuDx9EglTarget m_egl;
    unsigned int m_framebuffer = 0;
    unsigned int m_color = 0;
    unsigned int m_depthStencil = 0;
    int m_width = 0;
    int m_height = 0;
    int m_swaps = 0;
};

// The EGL lookup of GL functions, as the viewer's get-proc-address.
void (*LuPreviewGLTestProcAddress(const char *name))();
