// GL test harness: the layer's EGL surfaceless target (Mesa, OpenGL 4.5 compatibility profile)
// made current on the calling thread and set up with the device's conventions (top row in GL
// row 0, upper-left clip origin, depth 0..1, clockwise front faces), and an offscreen colour
// target to draw into and read back.
#pragma once

#include "LuDx9EglTarget.h"
#include "LuDx9GLName.h"

#include <memory>
#include <string>
#include <vector>

class LuDx9TestContext
{
public:
    LuDx9TestContext();
    // False, with the reason in Error(), when EGL gives no context: tests assert on it.
    bool Valid() const { return m_valid; }
    const std::string &Error() const { return m_error; }

private:
    LuDx9EglTarget m_target;
    bool m_valid = false;
    std::string m_error;
};

// An RGBA8 (or RGBA32F) framebuffer of the given size, bound for drawing while it lives.
class LuDx9TestTarget
{
public:
    LuDx9TestTarget(int width, int height, bool floatFormat = false, int colorBuffers = 1);
    ~LuDx9TestTarget();
    // RGBA of pixel (x, y), y counted from the top row as Direct3D counts it (GL row y).
    std::vector<float> Pixel(int x, int y, int buffer = 0) const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width, m_height;
    bool m_float;
    LuDx9GLFramebuffer m_fbo;
    std::vector<LuDx9GLTexture> m_textures;
};

class LuDx9ShaderProgram;

// One vertex element of interleaved float data, keyed by D3D usage like a vertex declaration.
struct LuDx9TestElement
{
    int usage;
    int usageIndex;
    int components;
};

// Draws triangles from interleaved float vertices with the program's attribute locations.
void LuDx9TestDraw(LuDx9ShaderProgram &program, const std::vector<LuDx9TestElement> &layout,
                   const std::vector<float> &vertices);

// A 2D RGBA8 texture filled with one colour (0..255 per channel), bound to a texture unit.
unsigned LuDx9TestTexture(unsigned unit, unsigned char r, unsigned char g, unsigned char b,
                          unsigned char a);
