// A small scanner that splits a text file into tokens with one token of lookahead. The host's
// render-state description files and variable lists are read with it. Callers own the record
// (usually on the stack) and read its lookahead and line fields directly, so the layout below is
// part of the interface.
#pragma once

#include "LuCoreAPI.h"

// Units in each token buffer, terminator included; longer tokens are cut to 1,023 units.
#define LU_PARSER_TOKEN_SIZE 1024

// Files larger than this are not loaded (the record stays empty and yields no tokens).
#define LU_PARSER_MAX_FILE_BYTES (64 * 1024 * 1024)

// Comment styles to skip, combined in _LuParser::flags after opening.
enum LuParserFlagType {
    LU_PARSER_SKIP_BLOCK_COMMENTS = 1,     // "/*" to "*/"
    LU_PARSER_SKIP_SLASH_COMMENTS = 2,     // "//" to the end of the line
    LU_PARSER_SKIP_BANG_COMMENTS = 4,      // "!" to the end of the line
    LU_PARSER_SKIP_SEMICOLON_COMMENTS = 8, // ";" to the end of the line
    LU_PARSER_SKIP_ALL_COMMENTS = 15,
};

struct _LuParser
{
    LuWChar token[LU_PARSER_TOKEN_SIZE];     // current token, returned by LuParserGetNextToken
    LuWChar nextToken[LU_PARSER_TOKEN_SIZE]; // lookahead token; callers may peek at it
    int flags;                               // LuParserFlagType bits; 0 after opening
    int position;                            // index of the next unread unit of content
    int tokenLine;                           // line on which the current token ends
    int line;                                // the scanner's line counter
    int length;                              // units of content
    LuWChar *content;                        // owned; length + 1 units, terminator at length
};
typedef _LuParser LuParser;

struct _LuToken
{
    LuWChar text[LU_PARSER_TOKEN_SIZE];
    int line;
};
typedef _LuToken LuToken;

// Clears the whole record and loads the file (UTF-8 path, either separator, case-insensitive
// lookup) as content: its bytes up to the first zero byte, decoded from UTF-8. Flags and position
// end up 0, line and token line 1. A file that cannot be opened or is larger than
// LU_PARSER_MAX_FILE_BYTES leaves the record cleared, so the first token is null. Always 1.
LU_CORE_API long LuParserOpenFile(const LuWChar *path, _LuParser *parser);

// Replaces the content with the text's first count units, stopping early at a terminator inside
// them (a count larger than the text is thus clamped to its length). Position, line and token
// line become 0; flags and tokens stay. 1 when loaded; 0, changing nothing, for a null parser or
// text or a negative count. The record must have been cleared or loaded before (its old content
// is released).
LU_CORE_API long LuParserSetContent(_LuParser *parser, const LuWChar *text, int count);

// Advances by one token and returns the current token (the record's token field, valid until the
// next call), or null at the end of the content. Tokens are words (a letter or '_' followed by
// letters, digits and '_'), numbers (digits with at most one '.'), the text between two double
// quotes (quotes removed; an empty pair yields nothing) and every other single character.
LU_CORE_API LuWChar *LuParserGetNextToken(_LuParser *parser);

// 1 when the text equals the current token exactly, else 0.
LU_CORE_API int LuParserMatchToken(_LuParser *parser, const LuWChar *text);

// Reads up to max tokens into the array with their token lines; returns how many were filled.
LU_CORE_API int LuParserTokenize(_LuParser *parser, _LuToken *tokens, int max);

// Releases the content and clears the record (flags 0, line and token line 1) for reuse.
LU_CORE_API void LuParserFree(_LuParser *parser);
