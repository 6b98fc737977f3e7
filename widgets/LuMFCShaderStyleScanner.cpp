/*
 * Computes a style number for each byte of a UTF-8 text. SetRule and SetKeywords convert the
 * UTF-16 rules and words to UTF-8 once, so that Style can compare bytes directly. Style walks
 * forward, taking either a whole word, whose style comes from the keyword lookup, or a whole
 * block, whose end comes from BlockEnd; other bytes keep the default style. It assumes that no
 * block is open at the first byte, so the caller must choose such a start.
 */
#include "LuMFCShaderStyleScanner.h"

#include "LuMFCShaderSyntaxParser.h"
#include "LuUnicode.h"

#include <cstring>

namespace {

// Bytes from 0x80 up belong to multi-byte UTF-8 characters; counting them as word bytes keeps such
// characters whole.
bool IsWordByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c >= 0x80;
}

// Folds ASCII letters only, which leaves the bytes of multi-byte characters intact.
std::string Lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool AllDigits(const std::string &text, size_t from)
{
    // Nothing after the prefix is no match, so a pattern needs at least one digit.
    if (from >= text.size())
        return false;
    for (size_t i = from; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

} // namespace

LuMFCShaderStyleScanner::LuMFCShaderStyleScanner()
    : m_modifierSeparator(0)
{}

LuMFCShaderStyleScanner::~LuMFCShaderStyleScanner() = default;

void LuMFCShaderStyleScanner::SetRule(const LuMFCShaderParsingRule &rule)
{
    m_blocks.clear();
    for (const LuMFCShaderParsingRule::BlockRule &source : rule.GetBlocks()) {
        Block block;
        block.open = LuUtf16ToUtf8(source.open);
        block.close = LuUtf16ToUtf8(source.close);
        block.toEndOfLine = source.toEndOfLine;
        // toEndOfLine wins over multiLine; otherwise BlockEnd would run past the line end, since
        // these blocks do not look for a close text.
        block.multiLine = source.multiLine && !source.toEndOfLine;
        // The scan compares single bytes, and a character from 0x80 up takes several in UTF-8, so
        // such an escape is switched off. The separator below is treated the same way.
        block.escape = source.escape < 0x80 ? static_cast<char>(source.escape) : 0;
        m_blocks.push_back(block);
    }
    char16_t separator = rule.GetModifierSeparator();
    m_modifierSeparator = separator < 0x80 ? static_cast<char>(separator) : 0;
}

void LuMFCShaderStyleScanner::ClearKeywords()
{
    m_exactWords.clear();
    m_foldedWords.clear();
    m_patterns.clear();
}

void LuMFCShaderStyleScanner::SetKeywords(const LuMFCShaderSyntaxParser &parser)
{
    ClearKeywords();
    const auto &groups = parser.GetKeywordGroups();
    for (size_t g = 0; g < groups.size() && g < MAX_KEYWORD_GROUPS; ++g) {
        int group = static_cast<int>(g);
        for (const std::u16string &word : groups[g].words) {
            std::string text = LuUtf16ToUtf8(word);
            // A trailing '#' stands for a number: "TEXCOORD#" is stored as the prefix "TEXCOORD"
            // and matches "TEXCOORD0" or "TEXCOORD12", but not "TEXCOORD". A lone "#" stays an
            // ordinary word.
            if (text.size() > 1 && text.back() == '#') {
                text.pop_back();
                m_patterns.push_back(
                    {groups[g].caseSensitive ? text : Lower(text), groups[g].caseSensitive, group});
            } else if (groups[g].caseSensitive) {
                m_exactWords.emplace(text, group); // an earlier group keeps the word
            } else {
                m_foldedWords.emplace(Lower(text), group);
            }
        }
    }
}

// Looks in the exact words, the folded words and the patterns, and returns the lowest group index
// that matches, or -1. The order of the groups in the keyword file therefore decides when a word
// fits several.
int LuMFCShaderStyleScanner::GroupOfWord(const std::string &word) const
{
    int best = -1;
    auto exact = m_exactWords.find(word);
    if (exact != m_exactWords.end())
        best = exact->second;
    std::string folded = Lower(word);
    auto fold = m_foldedWords.find(folded);
    if (fold != m_foldedWords.end() && (best < 0 || fold->second < best))
        best = fold->second;
    for (const Pattern &pattern : m_patterns) {
        // A pattern from the same or a later group cannot improve the result, so its comparison is
        // skipped.
        if (best >= 0 && pattern.group >= best)
            continue;
        const std::string &subject = pattern.caseSensitive ? word : folded;
        if (subject.size() > pattern.prefix.size() &&
            subject.compare(0, pattern.prefix.size(), pattern.prefix) == 0 &&
            AllDigits(subject, pattern.prefix.size()))
            best = pattern.group;
    }
    return best;
}

int LuMFCShaderStyleScanner::StyleOfWord(const std::string &word) const
{
    // Words that start with a digit are numbers, such as "2" or "0x1F", and are not looked up.
    if (word.empty() || (word[0] >= '0' && word[0] <= '9'))
        return STYLE_DEFAULT;
    int group = GroupOfWord(word);
    // The full word has priority; only if it is unknown is the part before the first separator
    // tried. With '_', "mul_sat" is cut at 3 and looked up as "mul", while "_x" is not cut, as
    // nothing would remain.
    if (group < 0 && m_modifierSeparator) {
        size_t cut = word.find(m_modifierSeparator);
        if (cut != std::string::npos && cut > 0)
            group = GroupOfWord(word.substr(0, cut));
    }
    return group < 0 ? STYLE_DEFAULT : STYLE_KEYWORD_FIRST + group;
}

// Lets the lexer step back over a block that began on an earlier line. Default, keyword and unused
// block styles give false.
bool LuMFCShaderStyleScanner::IsMultiLineBlockStyle(int style) const
{
    int block = style - STYLE_BLOCK_FIRST;
    return block >= 0 && block < static_cast<int>(m_blocks.size()) &&
           m_blocks[static_cast<size_t>(block)].multiLine;
}

// The offset just after the block that opens at start.
int LuMFCShaderStyleScanner::BlockEnd(const Block &block, const char *text, int length,
                                      int start) const
{
    int i = start + static_cast<int>(block.open.size());
    const int closeLength = static_cast<int>(block.close.size());
    while (i < length) {
        char c = text[i];
        if (c == '\n' && !block.multiLine)
            return i; // the line end is not part of the block
        if (block.escape && c == block.escape) {
            // Skips the escaped character: in "a\"b" with its quotes, the escape at 2 jumps to 4
            // and the quote at 5 closes, giving 6. A newline is not skipped, so a single-line
            // block still ends there.
            i += (i + 1 < length && text[i + 1] != '\n') ? 2 : 1;
            continue;
        }
        if (!block.toEndOfLine && closeLength > 0 && i + closeLength <= length &&
            std::memcmp(text + i, block.close.data(), static_cast<size_t>(closeLength)) == 0)
            return i + closeLength;
        ++i;
    }
    // A block without its close text extends to the end of the given text.
    return length;
}

void LuMFCShaderStyleScanner::Style(const char *text, int length,
                                    std::vector<unsigned char> &styles) const
{
    styles.assign(static_cast<size_t>(length > 0 ? length : 0), STYLE_DEFAULT);
    int i = 0;
    while (i < length) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Words are tried before blocks, so a block whose open text begins with a word byte is not
        // found.
        if (IsWordByte(c)) {
            int end = i;
            while (end < length && IsWordByte(static_cast<unsigned char>(text[end])))
                ++end;
            int style = StyleOfWord(std::string(text + i, static_cast<size_t>(end - i)));
            std::memset(styles.data() + i, style, static_cast<size_t>(end - i));
            i = end;
            continue;
        }
        bool matched = false;
        // The first block in rule order that matches wins, so a longer open text must come before
        // a shorter one that it starts with.
        for (size_t b = 0; b < m_blocks.size(); ++b) {
            const Block &block = m_blocks[b];
            int openLength = static_cast<int>(block.open.size());
            if (i + openLength <= length &&
                std::memcmp(text + i, block.open.data(), static_cast<size_t>(openLength)) == 0) {
                int end = BlockEnd(block, text, length, i);
                std::memset(styles.data() + i, STYLE_BLOCK_FIRST + static_cast<int>(b),
                            static_cast<size_t>(end - i));
                i = end;
                matched = true;
                break;
            }
        }
        if (!matched)
            ++i;
    }
}
