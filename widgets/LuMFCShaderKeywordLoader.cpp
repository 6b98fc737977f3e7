/*
 * Turns the text of a keyword file into keyword groups, and into instruction slot counts when the
 * target is an assembly parser. Load reads the file into memory under a size limit and hands it to
 * LoadFromText, which walks it line by line. The last valid group or instructions line decides how
 * the following lines are read. A bad line is counted and skipped, so one mistake does not cost
 * the rest of the file, and a single summary line is reported at the end.
 */
#include "LuMFCShaderKeywordLoader.h"

#include "LuFormat.h"
#include "LuMFCReport.h"
#include "LuMFCShaderASMParser.h"
#include "LuMFCShaderSyntaxParser.h"
#include "LuPath.h"
#include "LuUnicode.h"

#include <cstdio>
#include <sstream>
#include <vector>

namespace {

// Stream extraction skips all white space, so the '\r' of a CRLF line end disappears here as well
// and a blank line gives an empty list.
std::vector<std::string> SplitBlanks(const std::string &line)
{
    std::vector<std::string> parts;
    std::istringstream in(line);
    std::string part;
    while (in >> part)
        parts.push_back(part);
    return parts;
}

// Accepts exactly '#' and six hex digits, so "#008000" becomes 0x008000. The output is written
// only on success.
bool ParseColor(const std::string &text, unsigned int &color)
{
    if (text.size() != 7 || text[0] != '#')
        return false;
    unsigned int value = 0;
    for (size_t i = 1; i < 7; ++i) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * 16 + static_cast<unsigned int>(digit);
    }
    color = value;
    return true;
}

// Reads at most three digits from pos and moves pos past them, which keeps the value below 1000. A
// fourth digit is left in place, and ParseSlots then rejects it: "1234" stops at the '4', which is
// not '+'.
bool ParseCount(const std::string &text, size_t &pos, int &value)
{
    size_t start = pos;
    value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 3)
        value = value * 10 + (text[pos++] - '0');
    return pos > start;
}

// "N", "N+M" or "-".
bool ParseSlots(const std::string &text, LuMFCShaderASMParser::Slots &slots)
{
    // An own count of -1 marks an instruction the model lacks, as distinct from 0, which is a
    // valid count.
    if (text == "-") {
        slots.own = -1;
        slots.other = 0;
        return true;
    }
    size_t pos = 0;
    if (!ParseCount(text, pos, slots.own))
        return false;
    slots.other = 0;
    if (pos < text.size()) {
        if (text[pos] != '+')
            return false;
        ++pos;
        if (!ParseCount(text, pos, slots.other))
            return false;
    }
    // Text left over after the counts makes the column invalid: "2+1" gives own 2 and other 1,
    // while "2+1x" fails.
    return pos == text.size();
}

bool ParseClass(const std::string &text, LuMFCShaderASMParser::OpClass &opClass)
{
    if (text == "alu")
        opClass = LuMFCShaderASMParser::OP_ALU;
    else if (text == "tex")
        opClass = LuMFCShaderASMParser::OP_TEX;
    else if (text == "flow")
        opClass = LuMFCShaderASMParser::OP_FLOW;
    else if (text == "decl")
        opClass = LuMFCShaderASMParser::OP_DECL;
    else
        return false;
    return true;
}

} // namespace

LuMFCShaderKeywordLoader::LuMFCShaderKeywordLoader()
    : m_malformed(0)
{}

LuMFCShaderKeywordLoader::~LuMFCShaderKeywordLoader() = default;

// A null or empty file name takes the same path as an unreadable file: one report line and false.
// A null parser returns false without a report.
bool LuMFCShaderKeywordLoader::Load(const LuWChar *file, LuMFCShaderSyntaxParser *parser)
{
    m_malformed = 0;
    if (!parser)
        return false;
    // Emptied before the file is opened, so a failed load leaves no words from an earlier file.
    parser->RemoveAll();
    std::u16string name = file ? std::u16string(file) : std::u16string();
    std::string content;
    bool ok = false;
    bool tooLarge = false;
    if (!name.empty()) {
        if (FILE *f = LuPathOpenFile(name, "rb")) {
            char buffer[16384];
            ok = true;
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
                // Tested before appending, so content never grows past the limit; a file of
                // exactly kMaxFileSize bytes is still accepted.
                if (content.size() + n > static_cast<size_t>(kMaxFileSize)) {
                    tooLarge = true;
                    ok = false;
                    break;
                }
                content.append(buffer, n);
            }
            // A read error also ends the loop above, so without this test a partly read file would
            // load as if it were complete.
            if (std::ferror(f))
                ok = false;
            std::fclose(f);
        }
    }
    if (!ok) {
        LuMFCReportLine(tooLarge ? u"Keyword file '" + name +
                                       u"' is larger than 1 MB and was not read; its words "
                                       u"stay uncoloured."
                                 : u"Keyword file '" + name +
                                       u"' could not be read; its words stay uncoloured.");
        return false;
    }
    return LoadFromText(content, name, parser);
}

bool LuMFCShaderKeywordLoader::LoadFromText(const std::string &utf8, const std::u16string &name,
                                            LuMFCShaderSyntaxParser *parser)
{
    m_malformed = 0;
    if (!parser)
        return false;
    parser->RemoveAll();
    // Null for other parsers; their instruction lines are still checked and supply words, but the
    // slot counts are dropped.
    auto *asmParser = dynamic_cast<LuMFCShaderASMParser *>(parser);
    int group = -1;
    bool instructions = false;
    int firstBad = 0;
    size_t pos = 0;
    // Skips a UTF-8 byte order mark, which would otherwise stick to the first word and make that
    // statement unrecognisable.
    if (utf8.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos = 3;
    int lineNumber = 0;
    // With "<=" an empty text passes once as one empty line. After the last line pos is size + 1,
    // so the loop also ends when that line is left through continue.
    while (pos <= utf8.size()) {
        size_t eol = utf8.find('\n', pos);
        if (eol == std::string::npos)
            eol = utf8.size();
        std::string line = utf8.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNumber;
        std::vector<std::string> parts = SplitBlanks(line);
        if (parts.empty() || parts[0][0] == ';')
            continue;
        bool good = true;
        if (parts[0] == "comment-color") {
            unsigned int color;
            good = parts.size() == 2 && ParseColor(parts[1], color);
            if (good)
                parser->SetCommentColor(color);
        } else if (parts[0] == "group" || parts[0] == "instructions") {
            unsigned int color = 0;
            bool isTable = parts[0] == "instructions";
            bool noCase = isTable;
            // The name may not contain blanks, since the line was split at them. An instructions
            // line is case-insensitive with or without the "nocase" word.
            good = (parts.size() == 3 || (parts.size() == 4 && parts[3] == "nocase")) &&
                   ParseColor(parts[2], color);
            if (parts.size() == 4)
                noCase = true;
            if (good) {
                group = parser->AddKeywordGroup(LuUtf8ToUtf16(parts[1]), color, !noCase);
                instructions = isTable;
            }
        } else if (group < 0) {
            good = false;
        } else if (instructions) {
            LuMFCShaderASMParser::Instruction instruction;
            good = parts.size() >= 2 && ParseClass(parts[1], instruction.opClass);
            // A full line has the opcode, the class and one column per model. Only a decl line may
            // stop after the class, and then no slots are parsed.
            if (good && parts.size() != 2 + LuMFCShaderASMParser::MODEL_COUNT)
                good = parts.size() == 2 && instruction.opClass == LuMFCShaderASMParser::OP_DECL;
            for (size_t m = 0; good && m + 2 < parts.size(); ++m)
                good = ParseSlots(parts[m + 2], instruction.slots[m]);
            // Reached only after all columns have parsed, so a bad line adds neither the word nor
            // its counts.
            if (good) {
                std::u16string opcode = LuUtf8ToUtf16(parts[0]);
                parser->AddKeyword(group, opcode);
                if (asmParser)
                    asmParser->AddInstruction(opcode, instruction);
            }
        } else {
            for (const std::string &word : parts)
                parser->AddKeyword(group, LuUtf8ToUtf16(word));
        }
        if (!good) {
            if (m_malformed == 0)
                firstBad = lineNumber;
            ++m_malformed;
        }
        if (eol == utf8.size())
            break;
    }
    if (m_malformed > 0) {
        LuWChar text[512];
        // The name is cut to 300 units so that the fixed text and both numbers still fit into the
        // 512-unit buffer.
        LuFormat(text, 512,
                 u"Keyword file '%s': %d malformed line(s) skipped, the first is line %d.",
                 name.substr(0, 300).c_str(), m_malformed, firstBad);
        LuMFCReportLine(text);
    }
    return true;
}
