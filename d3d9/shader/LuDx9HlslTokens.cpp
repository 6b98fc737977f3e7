/*
 * Splits preprocessed source into tokens in one pass over the bytes. Each round of the loop skips
 * a blank, a comment or a directive, or appends one token stamped with the current line, file and
 * offset. Directives change that line and file for what follows, so the order of the tests
 * matters: a # is read as a directive before it can fall through to punctuation.
 */
#include "LuDx9HlslTokens.h"

#include <cstdlib>

namespace {

bool IsAlpha(char c)
{
    // Plain ASCII ranges: a byte outside them, such as part of a UTF-8 character, becomes a
    // punctuation token of its own.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsAlnum(char c)
{
    return IsAlpha(c) || IsDigit(c);
}

} // namespace

std::vector<LuDx9HlslToken> LuDx9TokenizeHlsl(const std::string &s, std::vector<std::string> &files)
{
    std::vector<LuDx9HlslToken> out;
    out.reserve(s.size() / 4 + 1);
    int line = 1;
    int file = 0;
    files.assign(1, std::string());
    size_t i = 0;
    const size_t n = s.size();
    // Stays true across leading blanks, so an indented # still opens a directive; after a token or
    // comment on the line, # is punctuation.
    bool lineStart = true;
    while (i < n) {
        const char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
            lineStart = true;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        if (lineStart && c == '#') {
            // Preprocessor lines: #line keeps the numbering right, #pragma pack_matrix is kept as
            // a token stream the parser understands, everything else is skipped.
            size_t e = s.find('\n', i);
            if (e == std::string::npos)
                e = n;
            std::string dir = s.substr(i + 1, e - i - 1);
            size_t p = dir.find_first_not_of(" \t");
            dir = p == std::string::npos ? std::string() : dir.substr(p);
            if (dir.compare(0, 4, "line") == 0) {
                int l = atoi(dir.c_str() + 4);
                if (l > 0) {
                    line = l - 1;
                }
                // #line N "name": the text that follows comes from that file ("" the main one).
                const size_t q = dir.find('"');
                const size_t q2 = q == std::string::npos ? q : dir.find('"', q + 1);
                if (q2 != std::string::npos) {
                    const std::string name = dir.substr(q + 1, q2 - q - 1);
                    // A name seen before gets its old index back, and "" finds index 0; a #line
                    // without a quoted name leaves the file as it was.
                    file = -1;
                    for (size_t f = 0; f < files.size(); ++f)
                        if (files[f] == name)
                            file = static_cast<int>(f);
                    if (file < 0) {
                        files.push_back(name);
                        file = static_cast<int>(files.size()) - 1;
                    }
                }
            } else if (dir.compare(0, 6, "pragma") == 0 &&
                       dir.find("pack_matrix") != std::string::npos) {
                LuDx9HlslToken t;
                t.kind = LuDx9HlslToken::LU_PUNCT;
                t.text = dir.find("row_major") != std::string::npos ? "#row" : "#col";
                t.line = line;
                t.file = file;
                t.begin = i;
                out.push_back(t);
            }
            // Stops on the newline, not past it, so the main loop counts it and sets lineStart
            // again.
            i = e;
            continue;
        }
        lineStart = false;
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            while (i < n && s[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            i += 2;
            // Newlines inside the comment are counted to keep later line numbers right. An
            // unclosed comment leaves i at or past n, which ends the main loop.
            while (i + 1 < n && !(s[i] == '*' && s[i + 1] == '/')) {
                if (s[i] == '\n')
                    ++line;
                ++i;
            }
            i += 2;
            continue;
        }
        LuDx9HlslToken t;
        t.line = line;
        t.file = file;
        t.begin = i;
        if (IsAlpha(c)) {
            size_t b = i;
            while (i < n && IsAlnum(s[i]))
                ++i;
            t.kind = LuDx9HlslToken::LU_IDENT;
            t.text = s.substr(b, i - b);
        } else if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(s[i + 1]))) {
            size_t b = i;
            // Letters and dots are all taken, so suffixes and malformed numbers stay in one token.
            // A sign joins only after an exponent's e: 1e+2 is one token, but 0x1e+2 is three,
            // since that e is a hex digit.
            while (i < n &&
                   (IsAlnum(s[i]) || s[i] == '.' ||
                    ((s[i] == '+' || s[i] == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E') &&
                     !(s[b] == '0' && b + 1 < n && (s[b + 1] == 'x' || s[b + 1] == 'X')))))
                ++i;
            t.kind = LuDx9HlslToken::LU_NUMBER;
            t.text = s.substr(b, i - b);
        } else if (c == '"') {
            size_t b = i++;
            // An unclosed string ends before the newline, which the main loop then counts.
            while (i < n && s[i] != '"' && s[i] != '\n')
                ++i;
            if (i < n && s[i] == '"')
                ++i;
            t.kind = LuDx9HlslToken::LU_PUNCT;
            t.text = s.substr(b, i - b);
        } else {
            t.kind = LuDx9HlslToken::LU_PUNCT;
            t.text = std::string(1, c);
            ++i;
        }
        out.push_back(std::move(t));
    }
    // Keeps the default LU_END kind and empty text, and gives readers a last line and file to
    // report at.
    LuDx9HlslToken end;
    end.line = line;
    end.file = file;
    end.begin = n;
    out.push_back(end);
    return out;
}
