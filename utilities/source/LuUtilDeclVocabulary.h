// The HLSL and GLSL vocabularies of the declaration parsers: what each registers with its
// lexer and the token kind numbers that follow from it. The kind numbers are an interface:
// editors compare data type ids with them (structures, vector types).
#pragma once

#include "ILuUtilLexer.h"

#include <string>
#include <vector>

struct LuUtilDeclVocabulary
{
    struct KeywordEntry
    {
        std::u16string word;
        int id;
        bool caseSensitive;
    };

    int keywordFirst; // IsKeyword range
    int keywordLast;
    int structKind; // the keyword "struct" and every structure's type id
    int typeFirst;  // built-in data types, IsDataType range
    int typeLast;
    // A variable read that fails after its type token leaves the index after both examined
    // tokens (HLSL) or after the type token only (GLSL).
    bool failedVariableSkipsName;
    std::vector<KeywordEntry> keywords; // non-type keywords in registration order
    std::vector<std::u16string> types;  // built-in type names, index = id - typeFirst

    const std::u16string &TypeName(int id) const
    {
        return types[static_cast<size_t>(id - typeFirst)];
    }
};

// Operator kinds shared by both languages.
enum LuUtilDeclOperatorKind {
    LU_DECL_OP_FIRST = 5,
    LU_DECL_OP_SEMICOLON = 5,
    LU_DECL_OP_OPEN_PAREN = 20,
    LU_DECL_OP_CLOSE_PAREN = 21,
    LU_DECL_OP_OPEN_BRACE = 24,
    LU_DECL_OP_CLOSE_BRACE = 25,
    LU_DECL_OP_COLON = 27,
    LU_DECL_OP_LAST = 34,
};

const LuUtilDeclVocabulary &LuUtilHLSLVocabulary();
const LuUtilDeclVocabulary &LuUtilGLSLVocabulary();

// Gives a lexer the language's comment styles, operators and keywords, in the fixed order.
void LuUtilRegisterVocabulary(ILuUtilLexer &lexer, const LuUtilDeclVocabulary &vocabulary);
