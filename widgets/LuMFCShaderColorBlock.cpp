/*
 * Holds one colour block's texts, style number and colour, and passes a changed colour on to the
 * owning lexer. Constructor and setter both mask to 24 bits, so 0xFF123456 is kept as 0x123456.
 */
#include "LuMFCShaderColorBlock.h"

#include "LuMFCShaderLexer.h"

LuMFCShaderColorBlock::LuMFCShaderColorBlock(LuMFCShaderLexer *owner, int style,
                                             const std::u16string &name,
                                             const std::u16string &openText,
                                             const std::u16string &closeText, unsigned int color)
    : m_owner(owner)
    , m_style(style)
    , m_name(name)
    , m_openText(openText)
    , m_closeText(closeText)
    , m_color(color & 0xFFFFFF)
{}

LuMFCShaderColorBlock::~LuMFCShaderColorBlock() = default;

void LuMFCShaderColorBlock::SetColor(unsigned int color)
{
    m_color = color & 0xFFFFFF;
    if (m_owner)
        m_owner->SetStyleColor(m_style, m_color);
}
