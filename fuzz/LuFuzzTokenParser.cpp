// Feeds arbitrary UTF-16 text to the core's token scanner with every combination of comment
// flags and walks all tokens to the end, peeking at the lookahead and matching each token.
#include "LuParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Bytes pair into UTF-16 code units; zero units stay in, the scanner must stop at them.
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));

    static _LuParser *parser = new _LuParser();
    for (int flags = 0; flags <= LU_PARSER_SKIP_ALL_COMMENTS; ++flags) {
        LuParserFree(parser);
        if (!LuParserSetContent(parser, text.c_str(), static_cast<int>(text.size())))
            std::abort();
        parser->flags = flags;
        // Every call consumes at least one unit, so more tokens than units means a loop.
        size_t tokens = 0;
        while (const LuWChar *token = LuParserGetNextToken(parser)) {
            if (++tokens > text.size() + 1)
                std::abort();
            if (!LuParserMatchToken(parser, token))
                std::abort();
            std::char_traits<char16_t>::length(parser->nextToken);
        }
        if (LuParserGetNextToken(parser))
            std::abort();
    }

    // The array form over the same text, with a small array so that both ends are met.
    static _LuToken *tokens = new _LuToken[4];
    LuParserFree(parser);
    LuParserSetContent(parser, text.c_str(), static_cast<int>(text.size()));
    parser->flags = size > 0 ? data[0] & LU_PARSER_SKIP_ALL_COMMENTS : 0;
    while (LuParserTokenize(parser, tokens, 4) == 4) {
    }
    LuParserFree(parser);
    return 0;
}
