// The viewer's text on its device (what D3DX fonts do for Direct3D): the glyphs of a font
// rendered once into a managed texture, and text drawn as textured quads in window pixels with
// alpha blending. Glyphs come from the system's fonts through Qt, so the face, size, weight and
// italic of the overlay font setting are honoured; characters outside Latin-1 show as '?'.
#pragma once

#include "LuD3DTypes.h"
#include "LuPreviewDx9Settings.h"

#include <memory>
#include <string>
#include <vector>

class LuDx9Device;
class LuDx9Texture;

// Text formats the viewer uses (DT_* numbering).
constexpr uint32_t LU_PREVIEW_DT_SINGLELINE = 0x20;

class LuPreviewDx9Font
{
public:
    // Null when the glyphs or their texture cannot be made.
    static std::unique_ptr<LuPreviewDx9Font> Create(LuDx9Device *device,
                                                    const LuPreviewDx9FontDesc &description);
    ~LuPreviewDx9Font();

    // Draws text from the rectangle's top left, line by line (one line with
    // LU_PREVIEW_DT_SINGLELINE), in colour (0xAARRGGBB); glyphs outside the rectangle are left
    // out. Sets the vertex and pixel shader to none, as a sprite does. False when drawing fails.
    bool DrawText(LuDx9Device *device, const std::u16string &text, const LuD3DRect &rect,
                  uint32_t format, uint32_t color);
    // The texture is managed, so resets keep it: these exist for the frame's begin and end of
    // text drawing and always succeed.
    bool OnLostDevice() { return true; }
    bool OnResetDevice() { return true; }

    int LineHeight() const { return m_lineHeight; }
    // Width in pixels of one line of text.
    int TextWidth(const std::u16string &text) const;

private:
    struct Glyph
    {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int width = 0;   // the cell drawn
        int advance = 0; // the pen's step
    };
    LuPreviewDx9Font() = default;
    const Glyph &GlyphOf(char16_t c) const;

    LuDx9Texture *m_texture = nullptr;
    std::vector<Glyph> m_glyphs; // characters 0 to 255
    int m_lineHeight = 0;
};
