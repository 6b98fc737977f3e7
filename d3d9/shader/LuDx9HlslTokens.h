// The tokens of preprocessed DX9-style HLSL as the front end's analyses read them: identifiers,
// numbers, one-character punctuation (an operator of two characters comes as two tokens; begin
// tells whether they touch) and string literals, each with the line and file it stands in.
// Internal to the shader library.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct LuDx9HlslToken
{
    enum KindType { LU_IDENT, LU_NUMBER, LU_PUNCT, LU_END };
    KindType kind = LU_END;
    std::string text; // a string literal keeps its quotes; "#row" and "#col" stand for the
                      // packing pragmas (#pragma pack_matrix(row_major / column_major))
    int line = 1;
    int file = 0;     // index into the file names; 0 is the main source
    size_t begin = 0; // byte offset in the text
};

// The tokens of text, ending in one LU_END token. Comments are skipped; of the preprocessor
// lines, #line sets the numbering and the file ("#line N "name"", "" naming the main source, as
// glslang's preprocessor writes them) and #pragma pack_matrix becomes its token; the others are
// skipped. files receives the file names by index (files[0] is empty: the main source).
std::vector<LuDx9HlslToken> LuDx9TokenizeHlsl(const std::string &text,
                                              std::vector<std::string> &files);

// True when tokens a and b of text touch (no blank between them): "<" "=" is then "<=".
inline bool LuDx9HlslTokensTouch(const LuDx9HlslToken &a, const LuDx9HlslToken &b)
{
    return a.begin + a.text.size() == b.begin && a.kind != LuDx9HlslToken::LU_END &&
           b.kind != LuDx9HlslToken::LU_END;
}
