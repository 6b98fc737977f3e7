/*
 * Stores replacement texts for single tokens under the file name and line they stand in. The three
 * editing methods go through Replacement, which hands back the stored text, starting as the token
 * itself, so later edits of one token build on earlier ones, except that Replace discards them.
 * Find gives a reader the recorded line, whose token texts it can compare with its own before it
 * applies a replacement.
 */
#include "LuDx9HlslTokenEdits.h"

namespace {

// Tokens the rewrite's own reading of a file does not see.
bool Counts(const LuDx9HlslToken &t)
{
    return t.kind != LuDx9HlslToken::LU_END && !t.text.empty() && t.text[0] != '"' &&
           t.text[0] != '#';
}

} // namespace

void LuDx9HlslTokenEdits::Replace(const std::vector<LuDx9HlslToken> &tokens, size_t index,
                                  const std::vector<std::string> &files, const std::string &text)
{
    if (std::string *replacement = Replacement(tokens, index, files))
        *replacement = text;
}

void LuDx9HlslTokenEdits::Prefix(const std::vector<LuDx9HlslToken> &tokens, size_t index,
                                 const std::vector<std::string> &files, const std::string &text)
{
    if (std::string *replacement = Replacement(tokens, index, files))
        replacement->insert(0, text);
}

void LuDx9HlslTokenEdits::Suffix(const std::vector<LuDx9HlslToken> &tokens, size_t index,
                                 const std::vector<std::string> &files, const std::string &text)
{
    if (std::string *replacement = Replacement(tokens, index, files))
        *replacement += text;
}

std::string *LuDx9HlslTokenEdits::Replacement(const std::vector<LuDx9HlslToken> &tokens,
                                              size_t index, const std::vector<std::string> &files)
{
    if (index >= tokens.size() || !Counts(tokens[index]))
        return nullptr;
    const LuDx9HlslToken &at = tokens[index];
    const std::string file =
        at.file > 0 && static_cast<size_t>(at.file) < files.size() ? files[at.file] : "";
    Line &line = m_lines[std::make_pair(file, at.line)];
    // The first edit of a line records its countable tokens; the list is never empty afterwards,
    // because the edited token itself counts, so later edits skip this.
    if (line.tokens.empty()) {
        size_t first = index;
        while (first > 0 && tokens[first - 1].line == at.line && tokens[first - 1].file == at.file)
            --first;
        for (size_t k = first;
             k < tokens.size() && tokens[k].line == at.line && tokens[k].file == at.file; ++k)
            if (Counts(tokens[k]))
                line.tokens.push_back(tokens[k].text);
    }
    // Place leaves out what Counts rejects: in a "s" b the token b has place 1, not 2.
    size_t place = 0;
    for (size_t k = index; k > 0 && tokens[k - 1].line == at.line && tokens[k - 1].file == at.file;
         --k)
        if (Counts(tokens[k - 1]))
            ++place;
    // A text already stored is kept, so Prefix with f( and then Suffix with ) turns m into f(m).
    auto replacement = line.replacements.find(place);
    if (replacement == line.replacements.end())
        replacement = line.replacements.emplace(place, at.text).first;
    return &replacement->second;
}

const LuDx9HlslTokenEdits::Line *LuDx9HlslTokenEdits::Find(const std::string &file, int line) const
{
    auto it = m_lines.find(std::make_pair(file, line));
    return it == m_lines.end() ? nullptr : &it->second;
}
