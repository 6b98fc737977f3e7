/*
 * Paints the drawable Latin-1 characters into one atlas texture and draws strings from it as
 * textured quads. Create first assigns every glyph a cell, because the image height follows from
 * that layout, then paints, uploads and records texture coordinates and pen steps. Measuring and
 * drawing look glyphs up in that same table and use the same tab stops. Drawing changes device
 * state and restores only part of it.
 */
#include "LuPreviewDx9Font.h"

#include "LuDx9Device.h"
#include "LuDx9Texture.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const int kAtlasWidth = 512;
const int kTabColumns = 8;

// The field order and the 28-byte size must match kFontFvf: position with rhw, colour, then one
// texture coordinate pair. With rhw the positions are already window pixels, so no matrices apply.
struct FontVertex
{
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
const uint32_t kFontFvf = LU_D3DFVF_XYZRHW | LU_D3DFVF_DIFFUSE | LU_D3DFVF_TEX1;

// Leaves out the control codes 0 to 31 and 127 to 159. Layout, painting and lookup all use this
// test, so a change here keeps them in step.
bool Drawable(int c)
{
    return (c >= 32 && c < 127) || (c >= 160 && c < 256);
}

} // namespace

std::unique_ptr<LuPreviewDx9Font> LuPreviewDx9Font::Create(LuDx9Device *device,
                                                           const LuPreviewDx9FontDesc &desc)
{
    // Fonts need the GUI application; without it (a tool, a test without Qt) there is no text.
    if (!device || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    QFont font(QString::fromStdU16String(desc.faceName.substr(0, 31)));
    // A negative height is the character height, a positive one the cell height.
    int pixels = desc.height < 0   ? -desc.height
                 : desc.height > 0 ? std::max(1, desc.height * 4 / 5)
                                   : 13;
    // A height of -13 gives 13 pixels, 20 gives 20 * 4 / 5 = 16, and 0 gives the default 13.
    font.setPixelSize(std::max(1, pixels));
    font.setBold(desc.weight >= 600);
    font.setItalic(desc.italic != 0);
    font.setStyleStrategy(QFont::PreferAntialias);
    QFontMetrics metrics(font);
    std::unique_ptr<LuPreviewDx9Font> result(new LuPreviewDx9Font);
    result->m_lineHeight = std::max(1, metrics.height());
    // The two extra rows, like the two extra columns below, leave a one-pixel margin around each
    // glyph.
    int cellHeight = result->m_lineHeight + 2;

    // Lay the glyphs out in rows of the atlas.
    struct Place
    {
        int x, y, width;
    };
    std::vector<Place> places(256, Place{0, 0, 0});
    int x = 0, y = 0;
    for (int c = 0; c < 256; ++c) {
        if (!Drawable(c))
            continue;
        int width = std::max(1, metrics.horizontalAdvance(QChar(c))) + 2;
        // A cell may end exactly at 512; at x = 505 a cell 10 wide would end at 515, so it starts
        // the next row.
        if (x + width > kAtlasWidth) {
            x = 0;
            y += cellHeight;
        }
        places[size_t(c)] = {x, y, width};
        x += width;
    }
    // Rounds the used height up to a power of two: a last row at y = 40 with 18-pixel cells needs
    // 58 and gets 64.
    int height = 1;
    while (height < y + cellHeight)
        height *= 2;

    QImage image(kAtlasWidth, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image's pixels are read.
        QPainter painter(&image);
        painter.setFont(font);
        // White keeps the texture's colour neutral, so modulating by the vertex colour tints the
        // text, while alpha carries the glyph's coverage.
        painter.setPen(Qt::white);
        for (int c = 0; c < 256; ++c)
            if (Drawable(c))
                painter.drawText(places[size_t(c)].x + 1,
                                 places[size_t(c)].y + 1 + metrics.ascent(), QString(QChar(c)));
    }

    if (LuFailed(device->CreateTexture(kAtlasWidth, uint32_t(height), 1, 0, LU_D3DFMT_A8R8G8B8,
                                       LU_D3DPOOL_MANAGED, &result->m_texture)))
        return nullptr;
    // The surface's pitch may exceed the 2048 bytes of an image row, so rows are copied one at a
    // time.
    LuD3DLockedRect locked = {};
    if (LuFailed(result->m_texture->LockRect(0, &locked, nullptr, 0)) || !locked.pBits)
        return nullptr;
    // Format_ARGB32 stores each pixel as the 32-bit value 0xAARRGGBB, as A8R8G8B8 does.
    for (int row = 0; row < height; ++row)
        std::memcpy(static_cast<uint8_t *>(locked.pBits) + size_t(row) * locked.Pitch,
                    image.constScanLine(row), size_t(kAtlasWidth) * 4);
    result->m_texture->UnlockRect(0);

    // All 256 slots exist, so a lookup needs no bounds check; the slots of undrawable codes stay
    // zero.
    result->m_glyphs.assign(256, Glyph());
    for (int c = 0; c < 256; ++c) {
        if (!Drawable(c))
            continue;
        const Place &p = places[size_t(c)];
        Glyph &g = result->m_glyphs[size_t(c)];
        g.width = p.width;
        // The pen step leaves out the margin: an advance of 7 goes with a cell 9 wide, so
        // neighbouring quads overlap by their margins.
        g.advance = std::max(1, metrics.horizontalAdvance(QChar(c)));
        g.u0 = float(p.x) / kAtlasWidth;
        g.v0 = float(p.y) / float(height);
        g.u1 = float(p.x + p.width) / kAtlasWidth;
        g.v1 = float(p.y + cellHeight) / float(height);
    }
    return result;
}

// Also runs when Create fails after making the texture, so that path releases it too.
LuPreviewDx9Font::~LuPreviewDx9Font()
{
    if (m_texture)
        m_texture->Release();
}

const LuPreviewDx9Font::Glyph &LuPreviewDx9Font::GlyphOf(char16_t c) const
{
    return m_glyphs[Drawable(c) ? size_t(c) : size_t('?')];
}

// Line breaks add nothing and do not restart the count, so text of several lines yields the sum of
// their widths.
int LuPreviewDx9Font::TextWidth(const std::u16string &text) const
{
    int width = 0;
    for (char16_t c : text) {
        if (c == u'\t') {
            int tab = GlyphOf(u' ').advance * kTabColumns;
            // Moves to the next tab stop, even from an exact one: with stops every 32 pixels, 40
            // becomes 64 and 32 also becomes 64.
            width = (width / tab + 1) * tab;
        } else if (c != u'\r' && c != u'\n') {
            width += GlyphOf(c).advance;
        }
    }
    return width;
}

// Collects the quads of the whole text first and submits them in one draw call, so the device is
// left untouched when nothing is visible.
bool LuPreviewDx9Font::DrawText(LuDx9Device *device, const std::u16string &text,
                                const LuD3DRect &rect, uint32_t format, uint32_t color)
{
    if (!device || !m_texture)
        return false;
    std::vector<FontVertex> vertices;
    vertices.reserve(text.size() * 6);
    int cellHeight = m_lineHeight + 2;
    int penX = 0, line = 0;
    int tab = GlyphOf(u' ').advance * kTabColumns;
    for (char16_t c : text) {
        if (c == u'\n') {
            // In single-line mode the break is dropped and the next character follows without a
            // gap.
            if (format & LU_PREVIEW_DT_SINGLELINE)
                continue;
            ++line;
            penX = 0;
            continue;
        }
        if (c == u'\r')
            continue;
        if (c == u'\t') {
            penX = (penX / tab + 1) * tab;
            continue;
        }
        const Glyph &g = GlyphOf(c);
        // Stepping back one pixel offsets the cell's margin: with rect.left = 10 the first cell
        // starts at 9 and its glyph origin falls on 10.
        int left = rect.left + penX - 1;
        int top = rect.top + line * m_lineHeight - 1;
        // Advances before the test below, so spaces and skipped glyphs still take up their room.
        penX += g.advance;
        // Only the cell's top left is tested, against the right and bottom edges; a glyph that
        // starts inside is drawn whole.
        if (c == u' ' || left >= rect.right || top >= rect.bottom)
            continue;
        // Pixel centres sit on integer positions: half a pixel back maps texels onto pixels.
        float x0 = float(left) - 0.5f, y0 = float(top) - 0.5f;
        float x1 = x0 + float(g.width), y1 = y0 + float(cellHeight);
        FontVertex a = {x0, y0, 0.0f, 1.0f, color, g.u0, g.v0};
        FontVertex b = {x1, y0, 0.0f, 1.0f, color, g.u1, g.v0};
        FontVertex d = {x0, y1, 0.0f, 1.0f, color, g.u0, g.v1};
        FontVertex e = {x1, y1, 0.0f, 1.0f, color, g.u1, g.v1};
        vertices.insert(vertices.end(), {a, b, d, b, e, d});
    }
    if (vertices.empty())
        return true;
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    // Without depth, stencil, alpha and fog effects the text lands on top of whatever the frame
    // already holds.
    device->SetRenderState(LU_D3DRS_ZENABLE, 0);
    device->SetRenderState(LU_D3DRS_CULLMODE, LU_D3DCULL_NONE);
    device->SetRenderState(LU_D3DRS_LIGHTING, 0);
    device->SetRenderState(LU_D3DRS_ALPHATESTENABLE, 0);
    device->SetRenderState(LU_D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(LU_D3DRS_SRCBLEND, LU_D3DBLEND_SRCALPHA);
    device->SetRenderState(LU_D3DRS_DESTBLEND, LU_D3DBLEND_INVSRCALPHA);
    device->SetRenderState(LU_D3DRS_FOGENABLE, 0);
    device->SetRenderState(LU_D3DRS_STENCILENABLE, 0);
    device->SetRenderState(LU_D3DRS_COLORWRITEENABLE, 0xF);
    device->SetTexture(0, m_texture);
    device->SetTextureStageState(0, LU_D3DTSS_COLOROP, LU_D3DTOP_MODULATE);
    device->SetTextureStageState(0, LU_D3DTSS_COLORARG1, LU_D3DTA_TEXTURE);
    device->SetTextureStageState(0, LU_D3DTSS_COLORARG2, LU_D3DTA_DIFFUSE);
    device->SetTextureStageState(0, LU_D3DTSS_ALPHAOP, LU_D3DTOP_MODULATE);
    device->SetTextureStageState(0, LU_D3DTSS_ALPHAARG1, LU_D3DTA_TEXTURE);
    device->SetTextureStageState(0, LU_D3DTSS_ALPHAARG2, LU_D3DTA_DIFFUSE);
    device->SetTextureStageState(1, LU_D3DTSS_COLOROP, LU_D3DTOP_DISABLE);
    // Each texel covers exactly one pixel, so point sampling keeps glyphs sharp and does not mix
    // in neighbouring cells.
    device->SetSamplerState(0, LU_D3DSAMP_MINFILTER, LU_D3DTEXF_POINT);
    device->SetSamplerState(0, LU_D3DSAMP_MAGFILTER, LU_D3DTEXF_POINT);
    device->SetSamplerState(0, LU_D3DSAMP_MIPFILTER, LU_D3DTEXF_NONE);
    device->SetFVF(kFontFvf);
    // Each glyph adds six vertices, so 5 glyphs give 30 vertices and 10 triangles.
    LuHResult hr = device->DrawPrimitiveUP(LU_D3DPT_TRIANGLELIST, uint32_t(vertices.size() / 3),
                                           vertices.data(), sizeof(FontVertex));
    // Only the texture binding and blending are undone; the caller must set the other states, the
    // shaders and the vertex format again before drawing geometry.
    device->SetTexture(0, nullptr);
    device->SetRenderState(LU_D3DRS_ALPHABLENDENABLE, 0);
    return LuSucceeded(hr);
}
