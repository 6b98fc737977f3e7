// Replacements of single tokens that the analyses of the preprocessed source ask of the rewrite
// for glslang, which works on the source files as written. A token is found again by its file,
// its line and its place among the tokens of that line; a replacement is made only where the
// written line holds the same tokens as the preprocessed one (no macro changed it), so a line
// a macro wrote is left as it stands. Internal to the shader library.
#pragma once

#include "LuDx9HlslTokens.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class LuDx9HlslTokenEdits
{
public:
    // The tokens of one line and the replacements of some of them (by their place in the line).
    struct Line
    {
        std::vector<std::string> tokens;
        std::map<size_t, std::string> replacements;
    };

    // Replaces token index of tokens (files names their files) with text; an empty text removes
    // the token. Strings and pragma tokens do not count in a line.
    void Replace(const std::vector<LuDx9HlslToken> &tokens, size_t index,
                 const std::vector<std::string> &files, const std::string &text);
    // Puts text in front of token index (and of its replacement, when it has one).
    void Prefix(const std::vector<LuDx9HlslToken> &tokens, size_t index,
                const std::vector<std::string> &files, const std::string &text);
    // Puts text after token index (and after its replacement, when it has one).
    void Suffix(const std::vector<LuDx9HlslToken> &tokens, size_t index,
                const std::vector<std::string> &files, const std::string &text);

    bool Empty() const { return m_lines.empty(); }

    // The edits of a line of a file ("" the main source); null when it has none.
    const Line *Find(const std::string &file, int line) const;

private:
    // The replacement of token index (created as the token itself); null for a token that does
    // not count.
    std::string *Replacement(const std::vector<LuDx9HlslToken> &tokens, size_t index,
                             const std::vector<std::string> &files);

    std::map<std::pair<std::string, int>, Line> m_lines;
};
