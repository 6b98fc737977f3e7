/*
 * Checks the tokenizer by turning its output into one readable string per input and comparing that
 * with an expected string. The helper Tokens runs a whole parse, from BeginParsing through
 * repeated ParseNext calls to EndParsing, and the tests differ mainly in the keywords, operators,
 * comments and character table set up beforehand. Initialize comes first on a tokenizer built from
 * nothing. The number test steps through ParseNext itself, because it also reads the numeric
 * values of the first token.
 */
#include "LuUtilTokenizer.h"

#include "LuUnicode.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Tokens as "type:text#id", the end as "END".
std::string Tokens(LuUtilTokenizer &tokenizer, const std::u16string &text)
{
    tokenizer.BeginParsing(text.c_str(), static_cast<int>(text.size()));
    std::string all;
    // The bound keeps a tokenizer that never reports the end from hanging the test: the string
    // then lacks "END" and the comparison fails.
    for (int guard = 0; guard < 10000; ++guard) {
        tokenizer.ParseNext();
        const LuUtilTokenizer::Token *token = tokenizer.GetCurrentToken();
        if (!all.empty())
            all += " ";
        if (token->GetTokenType() == LuUtilTokenizer::LU_TOKEN_END) {
            all += "END";
            break;
        }
        all += std::to_string(token->GetTokenType()) + ":" +
               LuUtf16ToUtf8(token->GetText().GetBuffer(), token->GetText().GetLength());
        // Other token types are written without an id, since keywords and operators are the ones
        // registered with a number.
        if (token->GetTokenType() == LuUtilTokenizer::LU_TOKEN_KEYWORD ||
            token->GetTokenType() == LuUtilTokenizer::LU_TOKEN_OPERATOR)
            all += "#" + std::to_string(token->GetID());
    }
    tokenizer.EndParsing();
    return all;
}

// The registrations of the workspace tree editor.
void RegisterEditorVocabulary(LuUtilTokenizer &tokenizer)
{
    tokenizer.AddComment(u"//", u"\n");
    tokenizer.AddComment(u"/*", u"*/");
    // The three keywords share id 0, so the token's text is what tells them apart.
    for (const char16_t *type : {u"float", u"float4", u"int"})
        tokenizer.AddKeyword(type, 0);
    tokenizer.AddOperator(u"(", 0);
    tokenizer.AddOperator(u")", 1);
    tokenizer.AddOperator(u"{", 2);
    tokenizer.AddOperator(u"}", 3);
}

// A table that reads digits as numbers, as a subclass may install.
class NumberTokenizer : public LuUtilTokenizer
{
protected:
    void SetDefaultCharTypes() override
    {
        // The base table is laid down first and the ten digits are then overridden. Under the
        // default table a digit is a word character, so "1" comes out as "3:1" there and as "5:1"
        // here.
        LuUtilTokenizer::SetDefaultCharTypes();
        for (LuWChar c = u'0'; c <= u'9'; ++c)
            SetCharType(c, LU_CHAR_NUMBER);
    }
};

} // namespace

TEST(LuUtilTokenizer, DefaultTableWithEditorRegistrations)
{
    LuUtilTokenizer tokenizer;
    tokenizer.Initialize();
    RegisterEditorVocabulary(tokenizer);
    struct Case
    {
        const char16_t *text;
        const char *expected;
    };
    // In the expected strings 0 is an unmatched run, 1 a keyword, 2 an operator and 3 a word. In
    // "x(// y z" the "(" matches, so parsing resumes at "//" and finds a comment. In "x;// y z"
    // nothing matches at ";", so the run takes the slashes with it and y and z become words.
    const Case cases[] = {
        {u"float4 pos;", "1:float4#0 3:pos 0:; END"},
        {u"x = 1", "3:x 0:= 3:1 END"},
        {u"Float float", "3:Float 1:float#0 END"},
        {u"a\r\nb", "3:a 3:b END"}, // carriage return is white space
        {u"(\r\n)", "2:(#0 2:)#1 END"},
        {u"a\ab\x0d", "3:a 3:b END"},
        {u"a // x y\nb", "3:a 3:b END"},
        {u"a /* x", "3:a END"},
        {u"a/*x*/b", "3:a 3:b END"},
        {u"();{", "2:(#0 2:)#1 0:;{ END"}, // an unmatched run is consumed whole
        {u"(){", "2:(#0 2:)#1 2:{#2 END"},
        {u"x;// y z\n", "3:x 0:;// 3:y 3:z END"}, // a comment glued to an operator run
        {u"x(// y z\n", "3:x 2:(#0 END"},
        {u"_a1 9b \u00e9t\u00e9", "3:_a1 3:9b 3:\u00e9t\u00e9 END"},
        {u"a.b", "3:a 0:. 3:b END"},
        {u"", "END"},
        {u"   ", "END"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuUtf16ToUtf8(c.text));
        EXPECT_EQ(Tokens(tokenizer, c.text), c.expected);
    }
    // Tokens has already called EndParsing, so the end state must survive that call.
    EXPECT_TRUE(tokenizer.IsEndReached());
    tokenizer.ParseNext();
    EXPECT_EQ(tokenizer.GetCurrentToken()->GetTokenType(), LuUtilTokenizer::LU_TOKEN_END)
        << "after the end every ParseNext yields the end again";
    // Uninitialize drops the registrations: "float" is a plain word again and "//" an unmatched
    // run, so the c behind it is no longer hidden.
    tokenizer.Uninitialize();
    EXPECT_EQ(Tokens(tokenizer, u"float // c"), "3:float 0:// 3:c END");
}

TEST(LuUtilTokenizer, LongestOperatorMatch)
{
    LuUtilTokenizer tokenizer;
    tokenizer.Initialize();
    tokenizer.AddOperator(u"<", 1);
    tokenizer.AddOperator(u"<<", 2);
    tokenizer.AddOperator(u"<", 3); // a later duplicate never wins
    EXPECT_EQ(Tokens(tokenizer, u"<<"), "2:<<#2 END");
    EXPECT_EQ(Tokens(tokenizer, u"<="), "2:<#1 0:= END");
    EXPECT_EQ(Tokens(tokenizer, u"<<<"), "2:<<#2 2:<#1 END");
    // No operator starts at "=", so the whole run is one unmatched token, although "<" inside it
    // is registered.
    EXPECT_EQ(Tokens(tokenizer, u"=<"), "0:=< END");
}

TEST(LuUtilTokenizer, NumbersWithANumberTable)
{
    NumberTokenizer tokenizer;
    tokenizer.Initialize();
    struct Case
    {
        const char16_t *text;
        int integer;
        double value;
        const char *rest;
    };
    // A number takes at most one decimal point: "1.2.3" gives 1.2, then a lone "." and the number
    // 3. The integer drops the fraction, and a value too large for an int stops at 2147483647 in
    // both forms.
    const Case cases[] = {
        {u"42", 42, 42.0, "END"},
        {u"1.5f", 1, 1.5, "3:f END"},
        {u"2.", 2, 2.0, "END"},
        {u"1.2.3", 1, 1.2, "0:. 5:3 END"},
        {u"99999999999999999999", 2147483647, 2147483647.0, "END"},
        {u"7x", 7, 7.0, "3:x END"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuUtf16ToUtf8(c.text));
        const std::u16string text = c.text;
        tokenizer.BeginParsing(text.c_str(), static_cast<int>(text.size()));
        tokenizer.ParseNext();
        const LuUtilTokenizer::Token *token = tokenizer.GetCurrentToken();
        EXPECT_EQ(token->GetTokenType(), LuUtilTokenizer::LU_TOKEN_NUMBER);
        EXPECT_EQ(token->GetIntegerNumber(), c.integer);
        // Needs double precision: 1.2 rounded to a float would already be too far off to pass.
        EXPECT_DOUBLE_EQ(token->GetFloatNumber(), c.value);
        std::string rest;
        for (int guard = 0; guard < 10; ++guard) {
            tokenizer.ParseNext();
            const LuUtilTokenizer::Token *t = tokenizer.GetCurrentToken();
            if (!rest.empty())
                rest += " ";
            if (t->GetTokenType() == LuUtilTokenizer::LU_TOKEN_END) {
                rest += "END";
                break;
            }
            rest += std::to_string(t->GetTokenType()) + ":" +
                    LuUtf16ToUtf8(t->GetText().GetBuffer(), t->GetText().GetLength());
        }
        EXPECT_EQ(rest, c.rest);
    }
}

TEST(LuUtilTokenizer, OverlongRunsAreCut)
{
    NumberTokenizer tokenizer;
    tokenizer.Initialize();
    const std::u16string word(1000, u'w');
    const std::u16string run(600, u';');
    const std::u16string digits(700, u'5');
    // The 745 characters beyond the limit are swallowed, not returned as a second token, so z
    // comes next. Words and unmatched runs keep 255 characters, numbers 256.
    EXPECT_EQ(Tokens(tokenizer, word + u" z"), "3:" + std::string(255, 'w') + " 3:z END");
    EXPECT_EQ(Tokens(tokenizer, run + u"z"), "0:" + std::string(255, ';') + " 3:z END");
    EXPECT_EQ(Tokens(tokenizer, digits + u" z"), "5:" + std::string(256, '5') + " 3:z END");
}

TEST(LuUtilTokenizer, CopiesAddEntriesOfTheirOwn)
{
    LuUtilTokenizer source;
    source.Initialize();
    source.AddKeyword(u"float", 7);
    source.AddOperator(u"(", 1);
    source.AddComment(u"#", u"\n");

    // The copy gets no Initialize call of its own before it parses.
    LuUtilTokenizer copy(source);
    source.Uninitialize(); // the copy's entries are its own
    EXPECT_EQ(Tokens(copy, u"float( # c\nx"), "1:float#7 2:(#1 3:x END");

    LuUtilTokenizer target;
    target.Initialize();
    target.AddKeyword(u"float", 9);
    target = copy; // appended after the target's own entries: the first registration wins
    // "float" is now registered with 9 and then 7, and 9 is found. The "(" can come from the copy
    // alone, which shows that the assignment did add entries.
    EXPECT_EQ(Tokens(target, u"float("), "1:float#9 2:(#1 END");
}
