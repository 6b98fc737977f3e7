/*
 * Checks the path from a rule file to coloured bytes. A parsing rule, read from a file or from
 * text, supplies the comment and string blocks; keyword groups come from a keyword file or are
 * added by hand; a style scanner given both writes one style number per UTF-8 byte. The first two
 * tests cover loading and refusing rules, the last two the styles that come out. The scanner tests
 * hand over the rule and the keywords before they ask for styles.
 */
#include "LuMFCShaderParsingRule.h"

#include "LuMFCShaderHLSLParser.h"
#include "LuMFCShaderKeywordLoader.h"
#include "LuMFCShaderStyleScanner.h"
#include "LuMFCTestFiles.h"
#include "LuUnicode.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// The checks rely on the block order in the files: line comment first, block comment second,
// string last. The assembler file has one more block before its string, so the string is reached
// with back() and not with index 2.
TEST(LuMFCShaderParsingRule, ShippedRuleFilesParse)
{
    struct File
    {
        const char *path;
        const char16_t *language;
        // 0 means that the rule has no modifier separator.
        char16_t separator;
        int blocks;
    } files[] = {{"data/hlsl_parser.xml", u"HLSL", 0, 3},
                 {"data/glsl_parser.xml", u"GLSL", 0, 3},
                 {"data/asm_parser.xml", u"ASM", u'_', 4}};
    for (const File &file : files) {
        SCOPED_TRACE(file.path);
        LuMFCShaderParsingRule rule;
        ASSERT_TRUE(rule.Load(LuMFCTestDataFile(file.path))) << LuUtf16ToUtf8(rule.GetError());
        EXPECT_EQ(rule.GetLanguage(), file.language);
        EXPECT_EQ(rule.GetModifierSeparator(), file.separator);
        // This must end the test on failure, because the indexing below is undefined on a shorter
        // list.
        ASSERT_EQ(static_cast<int>(rule.GetBlocks().size()), file.blocks);
        const auto &line = rule.GetBlocks()[0];
        EXPECT_EQ(line.open, u"//");
        EXPECT_TRUE(line.toEndOfLine);
        const auto &block = rule.GetBlocks()[1];
        EXPECT_EQ(block.open, u"/*");
        EXPECT_EQ(block.close, u"*/");
        EXPECT_TRUE(block.multiLine);
        const auto &text = rule.GetBlocks().back();
        EXPECT_EQ(text.open, u"\"");
        EXPECT_EQ(text.close, u"\"");
        EXPECT_EQ(text.escape, u'\\');
        EXPECT_FALSE(text.multiLine);
    }
}

// Each text breaks one thing. The message has to name the file as it was passed in and contain a
// fragment that points to the fault; the wording around these may change without breaking the
// test.
TEST(LuMFCShaderParsingRule, BadFilesAreRefusedWithAReason)
{
    struct Case
    {
        const char *name;
        const char *xml;
        const char *reason;
    } cases[] = {
        {"not XML", "just text", "line 1"},
        {"unclosed element", "<ParsingRules><Block open='x' toEndOfLine='true' color='#000000'>",
         "line"},
        {"wrong root", "<Rules/>", "root element"},
        {"block without colour",
         "<ParsingRules><Block open='//' toEndOfLine='true'/></ParsingRules>", "needs open"},
        {"block without close", "<ParsingRules><Block open='/*' color='#000000'/></ParsingRules>",
         "needs open"},
        {"bad flag",
         "<ParsingRules><Block open='/*' close='*/' multiLine='maybe' color='#000000'/>"
         "</ParsingRules>",
         "needs open"},
        {"document type with an entity", "<!DOCTYPE r [<!ENTITY a 'aaaaaaaa'>]><ParsingRules/>",
         "document type"},
        {"long separator", "<ParsingRules modifierSeparator='__'/>", "one character"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LuMFCShaderParsingRule rule;
        EXPECT_FALSE(rule.LoadFromText(c.xml, u"rule.xml"));
        // Nothing read before the error may stay behind: in the unclosed element case a Block with
        // its attributes comes before the point of failure.
        EXPECT_TRUE(rule.IsEmpty());
        std::string error = LuUtf16ToUtf8(rule.GetError());
        EXPECT_NE(error.find("Parsing rule file 'rule.xml'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // An unreadable file is reported by Load itself, so this case needs a path and not a text. The
    // message is compared whole, with the path exactly as given.
    LuMFCShaderParsingRule missing;
    EXPECT_FALSE(missing.Load(u"data\\no_such_parser.xml"));
    EXPECT_EQ(missing.GetError(), u"Parsing rule file 'data\\no_such_parser.xml' could not be "
                                  u"read; the code stays uncoloured.");
}

// Styles of known tokens with the shipped HLSL files: 0 plain, 1 line comment, 2 block
// comment, 3 string, 16 + group (Keywords 0, Types 1, Intrinsics 2, Semantics 3).
TEST(LuMFCShaderStyleScanner, StylesTokensOfTheShippedHLSLFiles)
{
    LuMFCShaderParsingRule rule;
    ASSERT_TRUE(rule.Load(LuMFCTestDataFile("data/hlsl_parser.xml")));
    LuMFCShaderHLSLParser parser;
    LuMFCShaderKeywordLoader loader;
    // The loader writes its groups into the parser, which then serves as the scanner's keyword
    // source. Without them the expected styles 16 to 19 could not appear, so a failure ends the
    // test here.
    ASSERT_TRUE(loader.Load(LuMFCTestDataFile("UserData/hlsl_keyword.txt").c_str(), &parser));
    LuMFCShaderStyleScanner scanner;
    scanner.SetRule(rule);
    scanner.SetKeywords(parser);

    // Look-alikes stand where they must not count: tex2D in a line comment, a quoted b in a block
    // comment, an escaped quote in a string. Each é takes two bytes, so a scanner that counted
    // characters would shift the styles after it.
    const std::string code = u8"float4 main(float2 uv : TEXCOORD0) : COLOR // é tex2D\n"
                             u8"{ /* a \"b\"\n c */ return tex2D(s, uv) + \"x\\\"y\" + café; }\n";
    std::vector<unsigned char> styles;
    scanner.Style(code.data(), static_cast<int>(code.size()), styles);
    ASSERT_EQ(styles.size(), code.size());
    struct Token
    {
        const char *text;
        // How many earlier matches to skip. tex2D uses 1 because its first match lies inside the
        // line comment, where the style is 1 and not 18.
        int occurrence;
        int style;
    } tokens[] = {
        {"float4", 0, 17},    {"main", 0, 0},   {"float2", 0, 17},    {"uv", 0, 0},
        {"TEXCOORD0", 0, 19}, {"COLOR", 0, 19}, {"// é tex2D", 0, 1}, {"/* a \"b\"\n c */", 0, 2},
        {"return", 0, 16},    {"tex2D", 1, 18}, {"\"x\\\"y\"", 0, 3}, {"café", 0, 0},
        {"{", 0, 0},
    };
    for (const Token &token : tokens) {
        SCOPED_TRACE(token.text);
        size_t at = code.find(token.text);
        for (int k = 0; k < token.occurrence; ++k)
            at = code.find(token.text, at + 1);
        ASSERT_NE(at, std::string::npos);
        // strlen counts bytes, as the styles do, so both bytes of an é are checked.
        for (size_t i = at; i < at + std::strlen(token.text); ++i)
            EXPECT_EQ(styles[i], token.style) << "byte " << i;
    }
    // The line ends after comments and strings stay plain.
    EXPECT_EQ(styles[code.find('\n')], 0);
    // Block styles are the block's index in the rule plus one: style 2 is index 1, the block
    // comment.
    EXPECT_TRUE(scanner.IsMultiLineBlockStyle(2));
    EXPECT_FALSE(scanner.IsMultiLineBlockStyle(1));
}

TEST(LuMFCShaderStyleScanner, UnclosedBlocksAndModifiers)
{
    LuMFCShaderParsingRule rule;
    ASSERT_TRUE(rule.Load(LuMFCTestDataFile("data/asm_parser.xml")));
    LuMFCShaderSyntaxParser parser;
    // The returned index sets the style: Ops is group 0 and gives 16, Regs is group 1 and gives
    // 17.
    int ops = parser.AddKeywordGroup(u"Ops", 0x0000FF, false);
    parser.AddKeyword(ops, u"mul");
    parser.AddKeyword(ops, u"dcl");
    int regs = parser.AddKeywordGroup(u"Regs", 0x880088, false);
    // The # stands for a number: r1 matches, while rx stays plain.
    parser.AddKeyword(regs, u"r#");
    LuMFCShaderStyleScanner scanner;
    scanner.SetRule(rule);
    scanner.SetKeywords(parser);
    // In MUL_sat the part before the separator matches mul, and all seven bytes take style 16,
    // suffix included. The semicolon comment is the assembler rule's third block and so has style
    // 3, which moves the string to style 4.
    struct Case
    {
        const char *code;
        std::vector<int> styles; // one per byte
    } cases[] = {
        {"MUL_sat r1", {16, 16, 16, 16, 16, 16, 16, 0, 17, 17}},
        {"dcl_2d rx", {16, 16, 16, 16, 16, 16, 0, 0, 0}},
        {"r1 ; c", {17, 17, 0, 3, 3, 3}},
        {"\"ab\ncd", {4, 4, 4, 0, 0, 0}}, // a string ends with its line
        {"/* a\nb", {2, 2, 2, 2, 2, 2}},  // a block comment runs to the end
        {"1r 2", {0, 0, 0, 0}},           // numbers are never keywords
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<unsigned char> styles;
        scanner.Style(c.code, static_cast<int>(std::strlen(c.code)), styles);
        ASSERT_EQ(styles.size(), c.styles.size());
        for (size_t i = 0; i < styles.size(); ++i)
            EXPECT_EQ(styles[i], c.styles[i]) << "byte " << i;
    }
}

} // namespace
