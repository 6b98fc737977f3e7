/*
 * Adds up the ALU and texture slots that assembly text uses, from a table keyed by lower-case
 * opcode. Parse strips the comments and cuts the text into lines, CountLine finds the opcode of a
 * line and looks it up, and the column that ModelOfVersion picks for m_version gives the cost. The
 * totals build up across Parse calls, so a fresh count needs InitInstructionCounts first, and the
 * version has to be set before the text is parsed.
 */
#include "LuMFCShaderASMParser.h"

namespace {

// Folds ASCII letters only, so the keys stored by AddInstruction and the lookups in
// FindInstruction agree whatever the locale.
std::u16string Lower(const std::u16string &text)
{
    std::u16string out(text);
    for (char16_t &c : out)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

bool IsWordChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

// '\n' is absent because Parse has already cut the text there; '\r' is present so that the rest of
// a CRLF ending counts as blank.
bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

} // namespace

LuMFCShaderASMParser::LuMFCShaderASMParser()
    : m_version(LU_MFC_ASM_VS_1_1)
    , m_aluCount(0)
    , m_texCount(0)
{}

LuMFCShaderASMParser::~LuMFCShaderASMParser() = default;

void LuMFCShaderASMParser::RemoveAll()
{
    LuMFCShaderSyntaxParser::RemoveAll();
    m_instructions.clear();
}

void LuMFCShaderASMParser::AddInstruction(const std::u16string &opcode,
                                          const Instruction &instruction)
{
    if (!opcode.empty())
        m_instructions[Lower(opcode)] = instruction;
}

const LuMFCShaderASMParser::Instruction *
LuMFCShaderASMParser::FindInstruction(const std::u16string &opcode) const
{
    auto it = m_instructions.find(Lower(opcode));
    return it == m_instructions.end() ? nullptr : &it->second;
}

LuMFCShaderASMParser::Model LuMFCShaderASMParser::ModelOfVersion(int version)
{
    switch (version) {
    case LU_MFC_ASM_VS_2_0:
    case LU_MFC_ASM_VS_2_SW:
        return MODEL_VS_2_X;
    case LU_MFC_ASM_VS_3_0:
    case LU_MFC_ASM_VS_3_SW:
        return MODEL_VS_3_0;
    case LU_MFC_ASM_PS_1_1:
    case LU_MFC_ASM_PS_1_2:
    case LU_MFC_ASM_PS_1_3:
        return MODEL_PS_1_X;
    case LU_MFC_ASM_PS_1_4:
        return MODEL_PS_1_4;
    case LU_MFC_ASM_PS_2_0:
        return MODEL_PS_2_0;
    case LU_MFC_ASM_PS_2_A:
    case LU_MFC_ASM_PS_2_B:
    case LU_MFC_ASM_PS_2_SW:
        return MODEL_PS_2_X;
    case LU_MFC_ASM_PS_3_0:
    case LU_MFC_ASM_PS_3_SW:
        return MODEL_PS_3_0;
    default:
        return MODEL_VS_1_1;
    }
}

void LuMFCShaderASMParser::InitInstructionCounts()
{
    m_aluCount = 0;
    m_texCount = 0;
}

// The block-comment state is local to the call, so a range that starts inside a comment is read as
// code.
void LuMFCShaderASMParser::Parse(const LuWChar *text, int length, int start, int end)
{
    if (!text || length <= 0)
        return;
    if (start < 0)
        start = 0;
    if (end > length)
        end = length;
    std::u16string line;
    bool inBlockComment = false;
    int i = start;
    while (i < end) {
        char16_t c = text[i];
        if (inBlockComment) {
            if (c == u'*' && i + 1 < end && text[i + 1] == u'/') {
                inBlockComment = false;
                i += 2;
            } else {
                // A line break inside a block comment still ends the line, so an opcode before the
                // comment and one after it on a later line are counted separately.
                if (c == u'\n') {
                    CountLine(line);
                    line.clear();
                }
                ++i;
            }
            continue;
        }
        if (c == u'\n') {
            CountLine(line);
            line.clear();
            ++i;
        } else if (c == u';' || (c == u'/' && i + 1 < end && text[i + 1] == u'/')) {
            // Stops on the '\n' without consuming it; the next round then counts the code that
            // stood before the comment.
            while (i < end && text[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < end && text[i + 1] == u'*') {
            inBlockComment = true;
            // The comment separates words like a blank does.
            line += u' ';
            i += 2;
        } else {
            line += c;
            ++i;
        }
    }
    // The last line may lack a '\n'. An empty line adds nothing.
    CountLine(line);
}

void LuMFCShaderASMParser::CountLine(const std::u16string &line)
{
    size_t i = 0;
    size_t n = line.size();
    while (i < n && IsBlank(line[i]))
        ++i;
    bool coIssued = false;
    if (i < n && line[i] == u'+') {
        coIssued = true;
        ++i;
        while (i < n && IsBlank(line[i]))
            ++i;
    }
    // Predicate: "(p0)", "(!p0.x)".
    if (i < n && line[i] == u'(') {
        size_t close = line.find(u')', i);
        if (close == std::u16string::npos)
            return;
        i = close + 1;
        while (i < n && IsBlank(line[i]))
            ++i;
    }
    size_t wordStart = i;
    while (i < n && IsWordChar(line[i]))
        ++i;
    if (i == wordStart)
        return;
    // "mul_sat" is looked up whole first; if that fails, the part before the first underscore,
    // "mul", is tried. A leading underscore leaves no stem to try.
    std::u16string word = line.substr(wordStart, i - wordStart);
    const Instruction *instruction = FindInstruction(word);
    if (!instruction) {
        size_t underscore = word.find(u'_');
        if (underscore == std::u16string::npos || underscore == 0)
            return;
        instruction = FindInstruction(word.substr(0, underscore));
        if (!instruction)
            return;
    }
    if (instruction->opClass == OP_DECL || coIssued)
        return;
    const Slots &slots = instruction->slots[ModelOfVersion(m_version)];
    int own = slots.own < 0 ? 1 : slots.own;
    int other = slots.own < 0 ? 0 : slots.other;
    // 'own' goes to the instruction's class and 'other' to the opposite one: a texture instruction
    // with own 1 and other 2 adds 1 to the texture count and 2 to the ALU count.
    if (instruction->opClass == OP_TEX) {
        m_texCount += own;
        m_aluCount += other;
    } else {
        m_aluCount += own;
        m_texCount += other;
    }
}
