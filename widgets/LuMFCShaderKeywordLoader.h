// Reads a keyword file into a syntax parser. The file is UTF-8 text, one statement per line:
//
//   ; a comment line
//   comment-color #RRGGBB              the colour the language gives its comments
//   group <name> #RRGGBB [nocase]      opens a keyword group; the lines after it hold its words,
//                                      separated by blanks
//   instructions <name> #RRGGBB        opens the instruction table (assembly): one line per
//                                      opcode, "opcode class" and eight slot columns
//
// Instruction lines: class is alu, tex, flow or decl; the columns are the slots in vs_1_1,
// vs_2_x, vs_3_0, ps_1_x, ps_1_4, ps_2_0, ps_2_x and ps_3_0 ("N", "N+M" with M slots of the
// other counting class, or "-" where the model lacks the instruction); decl lines may omit them.
// Instruction table groups are case-insensitive. Every opcode is also a word of its group, so a
// parser that does not count instructions still colours them.
#pragma once

#include "LuCoreAPI.h"

#include <string>

class LuMFCShaderSyntaxParser;

class LuMFCShaderKeywordLoader
{
public:
    // Files above this size are refused as not being keyword files.
    static const long kMaxFileSize = 1024 * 1024;

    LuMFCShaderKeywordLoader();
    ~LuMFCShaderKeywordLoader();

    // Empties the parser and fills it from the file (a stored path, '\' or '/' separated,
    // relative to the current folder). False, with one line of output, when the file cannot be
    // read; malformed lines are skipped and reported in one line, and the rest still loads.
    bool Load(const LuWChar *file, LuMFCShaderSyntaxParser *parser);
    // The same from text already in memory; name only serves the messages.
    bool LoadFromText(const std::string &utf8, const std::u16string &name,
                      LuMFCShaderSyntaxParser *parser);

    // Lines skipped by the last load.
    int GetMalformedLineCount() const { return m_malformed; }

private:
    int m_malformed;
};
