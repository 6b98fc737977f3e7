// Feeds arbitrary UTF-16 text to the HLSL and GLSL declaration parsers (and through them the
// lexer) and to the tokenizer, then queries the result at every token position.
#include "ILuUtilGLSLParser.h"
#include "ILuUtilHLSLParser.h"
#include "LuUtilTokenizer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Query(ILuUtilDeclParser &parser, const std::u16string &text)
{
    const int tokens = parser.Parse(text.c_str());
    for (int i = 0; i < tokens; ++i) {
        const ILuUtilDeclParser::IToken *token = parser.GetToken(i);
        if (token->IsIdentifier())
            parser.FindVariable(token->GetPosition(), token->GetText().GetBuffer());
    }
    for (int i = 0; i < parser.GetDataTypeCount(); ++i) {
        auto *type = dynamic_cast<const ILuUtilDeclParser::IStructType *>(parser.GetDataType(i));
        for (int m = 0; type && m < type->GetMemberCount(); ++m)
            type->GetMember(m)->GetDataType()->GetName();
    }
    for (int f = 0; f < parser.GetFunctionCount(); ++f)
        parser.FindFunctionAt(parser.GetFunction(f)->GetEndPosition() - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Bytes pair into UTF-16 code units; a zero unit ends the text as it would for a caller.
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const char16_t c = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        if (c == 0)
            break;
        text.push_back(c);
    }
    static ILuUtilHLSLParser *hlsl = ILuUtilHLSLParser::CreateHLSLParser();
    static ILuUtilGLSLParser *glsl = ILuUtilGLSLParser::CreateGLSLParser();
    Query(*hlsl, text);
    Query(*glsl, text);

    static LuUtilTokenizer *tokenizer = [] {
        auto *t = new LuUtilTokenizer;
        t->Initialize();
        t->AddComment(u"//", u"\n");
        t->AddComment(u"/*", u"*/");
        t->AddKeyword(u"float4", 0);
        t->AddOperator(u"(", 0);
        t->AddOperator(u"<<", 1);
        t->AddOperator(u"<", 2);
        return t;
    }();
    tokenizer->BeginParsing(text.c_str(), static_cast<int>(text.size()));
    for (size_t guard = 0; guard <= text.size() && !tokenizer->IsEndReached(); ++guard)
        tokenizer->ParseNext();
    tokenizer->EndParsing();
    return 0;
}
