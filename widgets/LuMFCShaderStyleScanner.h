// Gives every byte of UTF-8 code a style number from the colouring rules and the keyword groups
// of a syntax parser. The scan always starts outside any block; the caller starts it at a
// place where no block is open (the start of the text or of a line that no multi-line block
// reaches). Style numbers: 0 plain text, 1 + i block i of the rules, 16 + g keyword group g.
#pragma once

#include "LuMFCShaderParsingRule.h"

#include <string>
#include <unordered_map>
#include <vector>

class LuMFCShaderSyntaxParser;

class LuMFCShaderStyleScanner
{
public:
    enum {
        STYLE_DEFAULT = 0,
        STYLE_BLOCK_FIRST = 1,
        STYLE_KEYWORD_FIRST = 16,
        MAX_KEYWORD_GROUPS = 16,
        STYLE_COUNT = 32
    };

    LuMFCShaderStyleScanner();
    ~LuMFCShaderStyleScanner();

    void SetRule(const LuMFCShaderParsingRule &rule);
    // Copies the parser's groups (at most MAX_KEYWORD_GROUPS; later groups stay plain).
    void SetKeywords(const LuMFCShaderSyntaxParser &parser);
    void ClearKeywords();

    // styles gets one style per byte of text[0, length).
    void Style(const char *text, int length, std::vector<unsigned char> &styles) const;
    // The style of a word on its own (keyword group or plain).
    int StyleOfWord(const std::string &word) const;

    bool IsMultiLineBlockStyle(int style) const;
    int GetBlockCount() const { return static_cast<int>(m_blocks.size()); }

private:
    struct Block
    {
        std::string open;
        std::string close;
        bool toEndOfLine;
        bool multiLine;
        char escape;
    };
    struct Pattern
    {
        std::string prefix;
        bool caseSensitive;
        int group;
    };

    int GroupOfWord(const std::string &word) const;
    int BlockEnd(const Block &block, const char *text, int length, int start) const;

    std::vector<Block> m_blocks;
    char m_modifierSeparator;
    std::unordered_map<std::string, int> m_exactWords;  // case-sensitive groups
    std::unordered_map<std::string, int> m_foldedWords; // others, in lower case
    std::vector<Pattern> m_patterns;
};
