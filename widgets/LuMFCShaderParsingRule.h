// The colouring rules of one language, read from a parsing-rule file ("data\hlsl_parser.xml"):
// the blocks that are coloured whole (comments, strings) and how words are cut. The file:
//
//   <ParsingRules language="HLSL" modifierSeparator="_">
//     <Block name="LineComment" open="//" toEndOfLine="true" color="#008000"/>
//     <Block name="BlockComment" open="/*" close="*/" multiLine="true" color="#008000"/>
//     <Block name="String" open="&quot;" close="&quot;" escape="\" color="#A31515"/>
//   </ParsingRules>
//
// A block opens at its open text and ends after its close text; a block that is not multiLine
// also ends at the end of its line, and a toEndOfLine block has no close text. The escape
// character makes the character after it part of the block. modifierSeparator (optional): a
// word that is no keyword is looked up again with the part before the separator ("mul_sat").
#pragma once

#include <string>
#include <vector>

class LuMFCShaderParsingRule
{
public:
    struct BlockRule
    {
        std::u16string name;
        std::u16string open;
        std::u16string close;
        bool toEndOfLine = false;
        bool multiLine = false;
        char16_t escape = 0;
        unsigned int color = 0; // 0xRRGGBB
    };

    // More blocks than this are not read (the control has one style per block).
    static const int kMaxBlocks = 15;
    // Files above this size are refused as not being rule files.
    static const long kMaxFileSize = 1024 * 1024;

    LuMFCShaderParsingRule();
    ~LuMFCShaderParsingRule();

    // Reads the file (a stored path, '\' or '/' separated, relative to the current folder).
    // On failure the rule is empty and the one-line reason is in GetError().
    bool Load(const std::u16string &file);
    // The same from text already in memory; name only serves the messages.
    bool LoadFromText(const std::string &utf8, const std::u16string &name);
    void Clear();

    bool IsEmpty() const { return m_blocks.empty(); }
    const std::u16string &GetLanguage() const { return m_language; }
    const std::vector<BlockRule> &GetBlocks() const { return m_blocks; }
    char16_t GetModifierSeparator() const { return m_modifierSeparator; }
    const std::u16string &GetError() const { return m_error; }

private:
    std::u16string m_language;
    std::vector<BlockRule> m_blocks;
    char16_t m_modifierSeparator;
    std::u16string m_error;
};
