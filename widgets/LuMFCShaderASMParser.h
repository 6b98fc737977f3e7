// The Direct3D 9 assembly keyword holder of the code control. Besides the keywords it keeps the
// instruction table of "UserData\asm_keyword.txt" and counts the instruction slots that code
// uses, split into arithmetic (ALU) and texture slots, for one shader version at a time.
//
// Counting rules (the file documents the table itself):
// - one instruction per line; "//" and ";" comment to the end of the line, "/*" to "*/";
// - the opcode is the first word of the line after an optional co-issue "+" and an optional
//   predicate "(p0...)"; modifiers after "_" ("mul_sat", "texld_pp", "if_gt", "dcl_2d") are
//   ignored unless the whole word is in the table;
// - a co-issued instruction ("+" prefix) shares the slot of the instruction before it;
// - an opcode that is not in the table counts nothing; an instruction that the version lacks
//   ("-" in the table) counts one slot of its class.
#pragma once

#include "LuMFCShaderSyntaxParser.h"

#include <string>
#include <unordered_map>

// The version numbers SetShaderVersion takes (the shader editor's numbering of the targets).
enum LuMFCShaderASMVersion {
    LU_MFC_ASM_VS_1_1 = 1,
    LU_MFC_ASM_VS_2_0 = 2,
    LU_MFC_ASM_VS_2_SW = 3,
    LU_MFC_ASM_VS_3_0 = 4,
    LU_MFC_ASM_VS_3_SW = 5,
    LU_MFC_ASM_PS_1_1 = 6,
    LU_MFC_ASM_PS_1_2 = 7,
    LU_MFC_ASM_PS_1_3 = 8,
    LU_MFC_ASM_PS_1_4 = 9,
    LU_MFC_ASM_PS_2_0 = 10,
    LU_MFC_ASM_PS_2_A = 11,
    LU_MFC_ASM_PS_2_B = 12,
    LU_MFC_ASM_PS_2_SW = 13,
    LU_MFC_ASM_PS_3_0 = 14,
    LU_MFC_ASM_PS_3_SW = 15,
};

class LuMFCShaderASMParser : public LuMFCShaderSyntaxParser
{
public:
    // The slot columns of the instruction table, one per shader model.
    enum Model {
        MODEL_VS_1_1,
        MODEL_VS_2_X, // vs_2_0, vs_2_sw
        MODEL_VS_3_0, // vs_3_0, vs_3_sw
        MODEL_PS_1_X, // ps_1_1, ps_1_2, ps_1_3
        MODEL_PS_1_4,
        MODEL_PS_2_0,
        MODEL_PS_2_X, // ps_2_a, ps_2_b, ps_2_sw
        MODEL_PS_3_0, // ps_3_0, ps_3_sw
        MODEL_COUNT
    };

    enum OpClass {
        OP_ALU,  // arithmetic
        OP_TEX,  // texture load, address and kill
        OP_FLOW, // flow control: counted with the arithmetic slots
        OP_DECL, // version, declarations, constants, phase: no slot
    };

    // Slots of one instruction in one model: 'own' in the instruction's class, 'other' in the
    // other counting class (a texture instruction with an arithmetic part); own < 0: the model
    // lacks the instruction.
    struct Slots
    {
        int own = 0;
        int other = 0;
    };

    struct Instruction
    {
        OpClass opClass = OP_ALU;
        Slots slots[MODEL_COUNT];
    };

    LuMFCShaderASMParser();
    ~LuMFCShaderASMParser() override;

    void RemoveAll() override;

    // Adds or replaces an instruction (opcodes compare ignoring ASCII case).
    void AddInstruction(const std::u16string &opcode, const Instruction &instruction);
    const Instruction *FindInstruction(const std::u16string &opcode) const;
    int GetInstructionCount() const { return static_cast<int>(m_instructions.size()); }

    void SetShaderVersion(int version) { m_version = version; }
    int GetShaderVersion() const { return m_version; }
    // The table column of a version; unknown versions count as vs_1_1.
    static Model ModelOfVersion(int version);

    void InitInstructionCounts();
    // Adds the slots of the instructions in text[start, end) to the counts.
    void Parse(const LuWChar *text, int length, int start, int end) override;
    int GetALUOpCount() const { return m_aluCount; }
    int GetTexOpCount() const { return m_texCount; }

private:
    void CountLine(const std::u16string &line);

    std::unordered_map<std::u16string, Instruction> m_instructions; // keys in lower case
    int m_version;
    int m_aluCount;
    int m_texCount;
};
