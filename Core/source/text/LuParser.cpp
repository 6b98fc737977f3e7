/*
 * Splits loaded text into tokens through two buffers in the caller's record: a scan step copies
 * the lookahead into the current token, skips blanks and enabled comments, then reads the next
 * lookahead. Loading installs a terminated content block and rewinds the position, and all state
 * lives in the record. An uninitialised record must go through LuParserOpenFile first, which
 * overwrites it unread; flags are set next, before the first token is fetched, and LuParserFree
 * ends the cycle. A position greater than the length marks the content as used up.
 */
#include "LuParser.h"

#include "LuPath.h"
#include "LuUnicode.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

// ASCII only: an accented letter fails here and comes out of ScanLookahead as a one-unit token.
bool IsAsciiLetter(LuWChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsDigit(LuWChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsWordChar(LuWChar c)
{
    return IsAsciiLetter(c) || IsDigit(c) || c == u'_';
}

// Forgets the content pointer without releasing it, so content must be released beforehand. The
// memset also requires the record to stay plain data, without members that have constructors.
void ClearRecord(_LuParser *parser)
{
    std::memset(parser, 0, sizeof(*parser));
}

// Takes ownership of nothing: copies the units into a fresh content block with its terminator.
bool LoadContent(_LuParser *parser, const LuWChar *text, int count)
{
    // The new block is filled before the old one is deleted, so a failed allocation leaves the
    // record as it was and text may even point into the old content.
    LuWChar *content = new (std::nothrow) LuWChar[static_cast<size_t>(count) + 1];
    if (!content)
        return false;
    if (count > 0)
        std::memcpy(content, text, static_cast<size_t>(count) * sizeof(LuWChar));
    content[count] = 0;
    delete[] parser->content;
    parser->content = content;
    parser->length = count;
    parser->position = 0;
    return true;
}

// Skips blanks, line ends and the enabled comment styles, counting line feeds. Reads at most the
// terminator at index length, never beyond it.
void SkipBlanksAndComments(_LuParser *parser)
{
    const LuWChar *text = parser->content;
    const int length = parser->length;
    int &pos = parser->position;
    while (pos < length) {
        const LuWChar c = text[pos];
        if (c == u'\t' || c == u'\r' || c == u' ') {
            ++pos;
            continue;
        }
        if (c == u'\n') {
            ++parser->line;
            ++pos;
            continue;
        }
        // Looking one unit ahead is within bounds: pos is below length, so pos + 1 is at most the
        // terminator.
        if ((parser->flags & LU_PARSER_SKIP_BLOCK_COMMENTS) && c == u'/' && text[pos + 1] == u'*') {
            // The search starts on the opening '*', so "/*/" is a whole comment.
            int i = pos + 1;
            while (i < length && !(text[i] == u'*' && text[i + 1] == u'/')) {
                if (text[i] == u'\n')
                    ++parser->line;
                ++i;
            }
            // An unclosed comment swallows the rest of the content.
            pos = i < length ? i + 2 : length;
            continue;
        }
        const bool lineComment = ((parser->flags & LU_PARSER_SKIP_SLASH_COMMENTS) && c == u'/' &&
                                  text[pos + 1] == u'/') ||
                                 ((parser->flags & LU_PARSER_SKIP_BANG_COMMENTS) && c == u'!') ||
                                 ((parser->flags & LU_PARSER_SKIP_SEMICOLON_COMMENTS) && c == u';');
        if (lineComment) {
            while (pos < length && text[pos] != u'\n')
                ++pos;
            // The line feed that ends the comment is consumed here, so it must be counted here
            // too.
            if (pos < length) {
                ++pos;
                ++parser->line;
            }
            continue;
        }
        break;
    }
}

// EmptyQuotes means that the position moved past a pair of quotes but nextToken was left
// untouched, so the caller has to scan again.
enum class ScanResult { Token, EmptyQuotes };

// Scans the lookahead from the position into nextToken.
ScanResult ScanLookahead(_LuParser *parser)
{
    const LuWChar *text = parser->content;
    const int length = parser->length;
    int &pos = parser->position;
    int start = pos;
    int count = 0;

    if (pos >= length) {
        // The terminator yields an empty lookahead and moves the position past the end.
        pos = length + 1;
    } else if (IsDigit(text[pos])) {
        // Only the first point belongs to the number: "1.2.3" gives "1.2", "." and "3". A sign is
        // never included, so "-5" gives "-" and "5".
        bool seenPoint = false;
        int i = pos;
        while (i < length) {
            if (IsDigit(text[i])) {
                ++i;
            } else if (text[i] == u'.' && !seenPoint) {
                seenPoint = true;
                ++i;
            } else {
                break;
            }
        }
        count = i - pos;
        // Digits are tested before word characters, so a word cannot start with one: "12ab" gives
        // "12" and "ab".
        pos = i;
    } else if (IsWordChar(text[pos])) {
        int i = pos;
        while (i < length && IsWordChar(text[i]))
            ++i;
        count = i - pos;
        pos = i;
    } else if (text[pos] == u'"') {
        // No escapes; an unclosed string runs to the end and leaves the position past it.
        int i = pos + 1;
        while (i < length && text[i] != u'"')
            ++i;
        start = pos + 1;
        count = i - start;
        pos = i + 1;
        if (count == 0)
            return ScanResult::EmptyQuotes;
    } else {
        count = 1;
        ++pos;
    }

    // The position has already passed the whole token, so the excess is dropped and does not
    // become a token of its own: a 1,500-unit word keeps 1,023 units and loses 477.
    if (count > LU_PARSER_TOKEN_SIZE - 1)
        count = LU_PARSER_TOKEN_SIZE - 1;
    std::memcpy(parser->nextToken, text + start, static_cast<size_t>(count) * sizeof(LuWChar));
    parser->nextToken[count] = 0;
    return ScanResult::Token;
}

void CopyToken(LuWChar *dest, const LuWChar *src)
{
    int i = 0;
    for (; i < LU_PARSER_TOKEN_SIZE - 1 && src[i]; ++i)
        dest[i] = src[i];
    dest[i] = 0;
}

} // namespace

long LuParserOpenFile(const LuWChar *path, _LuParser *parser)
{
    if (!parser)
        return 1;
    // The record may be uninitialised stack memory, so its old content pointer cannot be released
    // here. Call LuParserFree before reopening a record that still holds content.
    ClearRecord(parser);
    parser->line = 1;
    parser->tokenLine = 1;
    if (!path)
        return 1;

    FILE *file = LuPathOpenFile(std::u16string(path), "rb");
    if (!file)
        return 1;
    std::string bytes;
    char chunk[65536];
    bool tooLarge = false;
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof(chunk), file);
        if (got == 0)
            break;
        // Checked before appending, so bytes never grows beyond the limit; a file of exactly the
        // limit is accepted. The loop is left with break so that the file is still closed.
        if (bytes.size() + got > static_cast<size_t>(LU_PARSER_MAX_FILE_BYTES)) {
            tooLarge = true;
            break;
        }
        bytes.append(chunk, got);
    }
    std::fclose(file);
    if (tooLarge)
        return 1;

    // The content ends at the file's first zero byte, so the scanner never meets a terminator
    // before its length.
    const size_t zero = bytes.find('\0');
    if (zero != std::string::npos)
        bytes.resize(zero);
    const std::u16string text = LuUtf8ToUtf16(bytes);
    // If this allocation fails, content stays null and LuParserGetNextToken returns null.
    LoadContent(parser, text.data(), static_cast<int>(text.size()));
    return 1;
}

long LuParserSetContent(_LuParser *parser, const LuWChar *text, int count)
{
    if (!parser || !text || count < 0)
        return 0;
    int length = 0;
    // Testing the count first means that text need not be terminated when it holds at least count
    // units.
    while (length < count && text[length])
        ++length;
    if (!LoadContent(parser, text, length))
        return 0;
    parser->line = 0;
    parser->tokenLine = 0;
    return 1;
}

LuWChar *LuParserGetNextToken(_LuParser *parser)
{
    if (!parser || !parser->content)
        return nullptr;

    bool repeated = false;
    for (;;) {
        // Reached once the end has been scanned as a lookahead. The token field is not cleared on
        // this path and still holds the last token.
        if (parser->position > parser->length)
            return nullptr;

        ScanResult scanned;
        do {
            // Repeating this after empty quotes is harmless, because nextToken has not changed.
            CopyToken(parser->token, parser->nextToken);
            parser->tokenLine = parser->line;
            SkipBlanksAndComments(parser);
            if (parser->position >= parser->length && parser->token[0] == 0)
                return nullptr;
            scanned = ScanLookahead(parser);
        } while (scanned == ScanResult::EmptyQuotes);

        // Right after loading, the first call fills the lookahead twice so that the first token
        // becomes current.
        if (parser->token[0] == 0 && parser->nextToken[0] != 0 && !repeated) {
            repeated = true;
            continue;
        }
        return parser->token;
    }
}

int LuParserMatchToken(_LuParser *parser, const LuWChar *text)
{
    if (!parser || !text)
        return 0;
    const LuWChar *token = parser->token;
    int i = 0;
    for (; i < LU_PARSER_TOKEN_SIZE && token[i] && token[i] == text[i]; ++i) {
    }
    // Both must end together: token "abc" against "ab" stops at index 2, where 'c' differs from
    // the terminator. Text longer than 1,023 units cannot match, since tokens are cut to that
    // length.
    return (i < LU_PARSER_TOKEN_SIZE && token[i] == text[i]) ? 1 : 0;
}

int LuParserTokenize(_LuParser *parser, _LuToken *tokens, int max)
{
    if (!parser || !tokens)
        return 0;
    int filled = 0;
    // No token is fetched once the array is full, so another call continues with the next one. A
    // max of zero or less reads nothing.
    while (filled < max) {
        const LuWChar *token = LuParserGetNextToken(parser);
        if (!token)
            break;
        // A copy is needed because the next fetch overwrites the record's token buffer.
        CopyToken(tokens[filled].text, token);
        tokens[filled].line = parser->tokenLine;
        ++filled;
    }
    return filled;
}

void LuParserFree(_LuParser *parser)
{
    if (!parser)
        return;
    delete[] parser->content;
    // Clearing also nulls the content pointer, so freeing the same record twice does no harm.
    ClearRecord(parser);
    parser->line = 1;
    parser->tokenLine = 1;
}
