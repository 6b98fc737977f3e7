// One colour block of the code control (a comment or string kind of its parsing rule), as the
// control hands it out through GetBlcokList. The control owns the blocks; a new colour takes
// effect at once in the control that owns the block.
#pragma once

#include <string>

class LuMFCShaderLexer;

class LuMFCShaderColorBlock
{
public:
    LuMFCShaderColorBlock(LuMFCShaderLexer *owner, int style, const std::u16string &name,
                          const std::u16string &openText, const std::u16string &closeText,
                          unsigned int color);
    ~LuMFCShaderColorBlock();

    const std::u16string &GetName() const { return m_name; }
    const std::u16string &GetOpenText() const { return m_openText; }
    // Empty for a block that runs to the end of its line.
    const std::u16string &GetCloseText() const { return m_closeText; }
    // 0xRRGGBB.
    unsigned int GetColor() const { return m_color; }
    void SetColor(unsigned int color);
    // The control's style number of the block's text.
    int GetStyle() const { return m_style; }

private:
    LuMFCShaderLexer *m_owner;
    int m_style;
    std::u16string m_name;
    std::u16string m_openText;
    std::u16string m_closeText;
    unsigned int m_color;
};
