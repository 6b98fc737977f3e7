/*
 * Stores named keyword groups in the order they are added and looks words up in them.
 * AddKeywordGroup returns an index that AddKeyword takes and FindKeyword gives back, and it stays
 * valid until RemoveAll empties the list. A lookup goes through the groups and their words in
 * order and compares each entry either as plain text or as a digit pattern, under the case rule of
 * its group.
 */
#include "LuMFCShaderSyntaxParser.h"

#include <algorithm>

namespace {

// Only A to Z are folded; other letters must match exactly even in a group that ignores case.
char16_t FoldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameText(const std::u16string &a, const std::u16string &b, bool caseSensitive)
{
    if (a.size() != b.size())
        return false;
    if (caseSensitive)
        return a == b;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

// A pattern "PREFIX#" matches the prefix followed by at least one decimal digit.
bool MatchesPattern(const std::u16string &pattern, const std::u16string &word, bool caseSensitive)
{
    // The '#' itself is left out, so pattern must not be empty. For "TEXCOORD#" the prefix is 8,
    // and a word of 8 units or fewer is refused because it has no digit.
    size_t prefix = pattern.size() - 1;
    if (word.size() <= prefix)
        return false;
    if (!SameText(pattern.substr(0, prefix), word.substr(0, prefix), caseSensitive))
        return false;
    return std::all_of(word.begin() + static_cast<long>(prefix), word.end(),
                       [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

LuMFCShaderSyntaxParser::LuMFCShaderSyntaxParser()
    : m_commentColor(kDefaultCommentColor)
{}

LuMFCShaderSyntaxParser::~LuMFCShaderSyntaxParser() = default;

void LuMFCShaderSyntaxParser::RemoveAll()
{
    m_groups.clear();
    m_commentColor = kDefaultCommentColor;
}

int LuMFCShaderSyntaxParser::AddKeywordGroup(const std::u16string &name, unsigned int color,
                                             bool caseSensitive)
{
    for (size_t i = 0; i < m_groups.size(); ++i) {
        if (m_groups[i].name == name) {
            // A known name keeps its index and its words; bits above the 24 colour bits are
            // dropped.
            m_groups[i].color = color & 0xFFFFFF;
            m_groups[i].caseSensitive = caseSensitive;
            return static_cast<int>(i);
        }
    }
    KeywordGroup group;
    group.name = name;
    group.color = color & 0xFFFFFF;
    group.caseSensitive = caseSensitive;
    m_groups.push_back(group);
    return static_cast<int>(m_groups.size()) - 1;
}

bool LuMFCShaderSyntaxParser::AddKeyword(int group, const std::u16string &word)
{
    if (group < 0 || group >= static_cast<int>(m_groups.size()) || word.empty())
        return false;
    for (char16_t c : word)
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
            return false;
    std::vector<std::u16string> &words = m_groups[static_cast<size_t>(group)].words;
    // Adding a word twice still answers true. The comparison is exact, so "Float" and "float" both
    // enter a group that ignores case.
    if (std::find(words.begin(), words.end(), word) == words.end())
        words.push_back(word);
    return true;
}

int LuMFCShaderSyntaxParser::GetKeywordCount() const
{
    int count = 0;
    for (const KeywordGroup &group : m_groups)
        count += static_cast<int>(group.words.size());
    return count;
}

int LuMFCShaderSyntaxParser::FindKeyword(const std::u16string &word) const
{
    if (word.empty())
        return -1;
    for (size_t g = 0; g < m_groups.size(); ++g) {
        const KeywordGroup &group = m_groups[g];
        for (const std::u16string &entry : group.words) {
            // A lone "#" has no prefix and counts as an ordinary word.
            bool pattern = entry.size() > 1 && entry.back() == u'#';
            if (pattern ? MatchesPattern(entry, word, group.caseSensitive)
                        : SameText(entry, word, group.caseSensitive))
                return static_cast<int>(g);
        }
    }
    return -1;
}

void LuMFCShaderSyntaxParser::Parse(const LuWChar *, int, int, int)
{}
