// Base of the code control's syntax parsers: the keyword holders from which the control colours
// words. A parser keeps named keyword groups, each with a colour and a case rule, and the colour
// its language uses for comments (callers copy it onto the control's comment blocks). Parse is
// the hook through which a language reads code; the base reads nothing.
//
// Colours are 0xRRGGBB. A group word that ends in '#' stands for its prefix followed by one or
// more decimal digits ("TEXCOORD#" matches "TEXCOORD0" and "TEXCOORD12").
#pragma once

#include "LuCoreAPI.h"

#include <string>
#include <vector>

class LuMFCShaderSyntaxParser
{
public:
    struct KeywordGroup
    {
        std::u16string name;
        unsigned int color = 0;
        bool caseSensitive = true;
        std::vector<std::u16string> words; // in file order, without duplicates
    };

    LuMFCShaderSyntaxParser();
    virtual ~LuMFCShaderSyntaxParser();

    // Forgets every group and restores the default comment colour.
    virtual void RemoveAll();

    // Adds a group (or returns the index of the group of that name, updating its colour and
    // case rule) and returns its index.
    int AddKeywordGroup(const std::u16string &name, unsigned int color, bool caseSensitive);
    // Adds a word to a group; false for a bad index, an empty word or one with blanks.
    bool AddKeyword(int group, const std::u16string &word);

    const std::vector<KeywordGroup> &GetKeywordGroups() const { return m_groups; }
    int GetKeywordCount() const;
    // The index of the first group holding the word (patterns included), or -1.
    int FindKeyword(const std::u16string &word) const;

    unsigned int GetCommentColor() const { return m_commentColor; }
    void SetCommentColor(unsigned int color) { m_commentColor = color; }

    // Reads text[start, end) (UTF-16 indices, clamped to length). The base reads nothing.
    virtual void Parse(const LuWChar *text, int length, int start, int end);

    static const unsigned int kDefaultCommentColor = 0x008000;

private:
    std::vector<KeywordGroup> m_groups;
    unsigned int m_commentColor;
};
