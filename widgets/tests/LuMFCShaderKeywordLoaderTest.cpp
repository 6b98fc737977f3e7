/*
 * Checks that a keyword loader turns text files into coloured word groups inside a syntax parser.
 * The tests give a loader a path or a text together with an HLSL, GLSL or assembly parser, then
 * ask that parser which group a word landed in. Some run on the keyword files under UserData and
 * compare them with the declaration vocabularies and with fixed lists of function names. Others
 * feed in missing, damaged or oversized input and read the loader's report from a test host, which
 * has to exist before the load. The files are found through the source tree, so these tests also
 * fail when the shipped data changes.
 */
#include "LuMFCShaderKeywordLoader.h"

#include "LuMFCShaderASMParser.h"
#include "LuMFCShaderGLSLParser.h"
#include "LuMFCShaderHLSLParser.h"
#include "LuMFCTestFiles.h"
#include "LuTestHost.h"
#include "LuUtilDeclVocabulary.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Turns a lookup into a group name that can be compared in one step. FindKeyword gives an index
// into the parser's group list, or a negative number for an unknown word. The sign has to be
// tested before the cast to size_t, since -1 would become a huge index. The text "(none)" stands
// for no match, so no real group may carry that name.
std::u16string GroupName(const LuMFCShaderSyntaxParser &parser, const std::u16string &word)
{
    int group = parser.FindKeyword(word);
    return group < 0 ? u"(none)" : parser.GetKeywordGroups()[static_cast<size_t>(group)].name;
}

// Cuts each UTF-16 unit down to one char, which keeps only ASCII intact. That is enough here,
// because the result is used just for trace and failure messages, never for a lookup.
std::string Narrow(const std::u16string &text)
{
    return std::string(text.begin(), text.end());
}

// Loads three shipped files, each into the parser of its own language, then samples words from
// them. The samples include near misses, because a loader or parser that accepts too much would
// pass a test made of known words alone.
TEST(LuMFCShaderKeywordLoader, ShippedFilesFillTheirGroups)
{
    LuMFCShaderHLSLParser hlsl;
    LuMFCShaderGLSLParser glsl;
    LuMFCShaderASMParser assembly;
    struct File
    {
        const char *path;
        LuMFCShaderSyntaxParser *parser;
    } files[] = {{"UserData/hlsl_keyword.txt", &hlsl},
                 {"UserData/glsl_keyword.txt", &glsl},
                 {"UserData/asm_keyword.txt", &assembly}};
    for (const File &file : files) {
        SCOPED_TRACE(file.path);
        // A new loader for each file means the malformed count checked below can come from that
        // file only.
        LuMFCShaderKeywordLoader loader;
        EXPECT_TRUE(loader.Load(LuMFCTestDataFile(file.path).c_str(), file.parser));
        EXPECT_EQ(loader.GetMalformedLineCount(), 0);
        EXPECT_EQ(file.parser->GetCommentColor(), 0x008000u);
    }

    // The rows are chosen around matching rules. Float4 must fail where float4x4 succeeds, so HLSL
    // types are case-sensitive, while MOV is found in assembly. TEXCOORD matches bare and with a
    // number, as in TEXCOORD3, but not as TEXCOORDx; r12 and rx make the same distinction for
    // registers. The GLSL parser must not know float4, which shows that the languages do not share
    // their words.
    struct Word
    {
        const LuMFCShaderSyntaxParser *parser;
        const char16_t *word;
        const char16_t *group;
    } words[] = {
        {&hlsl, u"float4x4", u"Types"},
        {&hlsl, u"sampler2D", u"Types"},
        {&hlsl, u"return", u"Keywords"},
        {&hlsl, u"tex2D", u"Intrinsics"},
        {&hlsl, u"TEXCOORD3", u"Semantics"},
        {&hlsl, u"POSITION", u"Semantics"},
        {&hlsl, u"Float4", u"(none)"},
        {&hlsl, u"TEXCOORD", u"Semantics"},
        {&hlsl, u"TEXCOORDx", u"(none)"},
        {&hlsl, u"myFunction", u"(none)"},
        {&glsl, u"vec4", u"Types"},
        {&glsl, u"varying", u"Keywords"},
        {&glsl, u"texture2D", u"Intrinsics"},
        {&glsl, u"gl_MultiTexCoord5", u"Built-ins"},
        {&glsl, u"gl_FragColor", u"Built-ins"},
        {&glsl, u"float4", u"(none)"},
        {&assembly, u"texld", u"Instructions"},
        {&assembly, u"MOV", u"Instructions"},
        {&assembly, u"r12", u"Registers"},
        {&assembly, u"oC0", u"Registers"},
        {&assembly, u"ps_2_0", u"Versions"},
        {&assembly, u"rx", u"(none)"},
    };
    for (const Word &w : words) {
        SCOPED_TRACE(Narrow(w.word));
        EXPECT_EQ(GroupName(*w.parser, w.word), std::u16string(w.group));
    }
    // The assembly table came along with its keywords.
    ASSERT_NE(assembly.FindInstruction(u"m4x4"), nullptr);
    // Reading the class and slot counts shows that a load fills the instruction table as well as
    // the word groups. The slots array is indexed by shader model, and an entry holds two separate
    // counts, own and other.
    EXPECT_EQ(assembly.FindInstruction(u"m4x4")->opClass, LuMFCShaderASMParser::OP_ALU);
    EXPECT_EQ(assembly.FindInstruction(u"m4x4")->slots[LuMFCShaderASMParser::MODEL_VS_1_1].own, 4);
    EXPECT_EQ(assembly.FindInstruction(u"texbeml")->slots[LuMFCShaderASMParser::MODEL_PS_1_X].other,
              1);
}

// The editor's words agree with the declaration parsers of the utility library: every built-in
// type and language keyword of their vocabularies is coloured as a type or keyword.
TEST(LuMFCShaderKeywordLoader, FilesCoverTheDeclarationVocabularies)
{
    LuMFCShaderHLSLParser hlsl;
    LuMFCShaderGLSLParser glsl;
    LuMFCShaderKeywordLoader loader;
    // A failed load ends the test here; otherwise the loops below would report a missing group for
    // one word after another and hide the real cause. One loader serves both files, so it must be
    // reusable with a different parser.
    ASSERT_TRUE(loader.Load(LuMFCTestDataFile("UserData/hlsl_keyword.txt").c_str(), &hlsl));
    ASSERT_TRUE(loader.Load(LuMFCTestDataFile("UserData/glsl_keyword.txt").c_str(), &glsl));
    struct Language
    {
        const LuUtilDeclVocabulary &vocabulary;
        const LuMFCShaderSyntaxParser &parser;
    } languages[] = {{LuUtilHLSLVocabulary(), hlsl}, {LuUtilGLSLVocabulary(), glsl}};
    for (const Language &language : languages) {
        // typeLast is itself a valid type, hence the inclusive bound; with a plain less-than the
        // last type would go unchecked.
        for (int type = language.vocabulary.typeFirst; type <= language.vocabulary.typeLast;
             ++type) {
            const std::u16string &name = language.vocabulary.TypeName(type);
            SCOPED_TRACE(Narrow(name));
            EXPECT_EQ(GroupName(language.parser, name), u"Types");
        }
        for (const auto &keyword : language.vocabulary.keywords) {
            // "elif", "vs" and "ps" are words the declaration parsers look for, not words of
            // either language.
            if (keyword.word == u"elif" || keyword.word == u"vs" || keyword.word == u"ps")
                continue;
            SCOPED_TRACE(Narrow(keyword.word));
            // Either group is accepted because a word the vocabulary lists as a keyword may be
            // coloured as a type in the editor's file.
            std::u16string group = GroupName(language.parser, keyword.word);
            EXPECT_TRUE(group == u"Keywords" || group == u"Types") << Narrow(group);
        }
    }
}

// Every intrinsic the shader editor offers a tip for is coloured as an intrinsic.
TEST(LuMFCShaderKeywordLoader, FilesCoverTheTipFunctions)
{
    // These names are written out by hand, so a tip added elsewhere is not covered until its name
    // is added here. The check runs one way: extra intrinsics in the keyword file do not fail it.
    const char16_t *const hlslTips[] = {u"abs",         u"acos",
                                        u"all",         u"any",
                                        u"asin",        u"atan",
                                        u"atan2",       u"ceil",
                                        u"clamp",       u"clip",
                                        u"cos",         u"cosh",
                                        u"cross",       u"D3DCOLORtoUBYTE4",
                                        u"ddx",         u"ddy",
                                        u"degrees",     u"determinant",
                                        u"distance",    u"dot",
                                        u"exp",         u"exp2",
                                        u"faceforward", u"floor",
                                        u"fmod",        u"frac",
                                        u"frexp",       u"fwidth",
                                        u"isfinite",    u"isinf",
                                        u"isnan",       u"ldexp",
                                        u"length",      u"lerp",
                                        u"lit",         u"log",
                                        u"log10",       u"log2",
                                        u"max",         u"min",
                                        u"modf",        u"mul",
                                        u"noise",       u"normalize",
                                        u"pow",         u"radians",
                                        u"reflect",     u"refract",
                                        u"round",       u"rsqrt",
                                        u"saturate",    u"sign",
                                        u"sin",         u"sincos",
                                        u"sinh",        u"smoothstep",
                                        u"sqrt",        u"step",
                                        u"tan",         u"tanh",
                                        u"tex1D",       u"tex1Dproj",
                                        u"tex1Dbias",   u"tex2D",
                                        u"tex2Dproj",   u"tex2Dbias",
                                        u"tex3D",       u"tex3Dproj",
                                        u"tex3Dbias",   u"texCUBE",
                                        u"texCUBEproj", u"texCUBEbias",
                                        u"transpose"};
    // Spellings follow GLSL and are looked up in the GLSL parser only: fract, mix and inversesqrt
    // here, against frac, lerp and rsqrt in the HLSL list. The word "not" is expected among the
    // intrinsics, not the keywords.
    const char16_t *const glslTips[] = {u"radians",
                                        u"degrees",
                                        u"sin",
                                        u"cos",
                                        u"tan",
                                        u"asin",
                                        u"acos",
                                        u"atan",
                                        u"pow",
                                        u"exp",
                                        u"log",
                                        u"exp2",
                                        u"log2",
                                        u"sqrt",
                                        u"inversesqrt",
                                        u"abs",
                                        u"sign",
                                        u"floor",
                                        u"ceil",
                                        u"fract",
                                        u"mod",
                                        u"min",
                                        u"max",
                                        u"clamp",
                                        u"mix",
                                        u"step",
                                        u"smoothstep",
                                        u"length",
                                        u"distance",
                                        u"dot",
                                        u"cross",
                                        u"normalize",
                                        u"ftransform",
                                        u"faceforward",
                                        u"reflect",
                                        u"refract",
                                        u"matrixCompMult",
                                        u"lessThan",
                                        u"lessThanEqual",
                                        u"greaterThan",
                                        u"greaterThanEqual",
                                        u"equal",
                                        u"notEqual",
                                        u"any",
                                        u"all",
                                        u"not",
                                        u"texture1D",
                                        u"texture1DProj",
                                        u"texture1DLod",
                                        u"texture1DProjLod",
                                        u"texture2D",
                                        u"texture2DProj",
                                        u"texture2DLod",
                                        u"texture2DProjLod",
                                        u"texture3D",
                                        u"texture3DProj",
                                        u"texture3DLod",
                                        u"texture3DProjLod",
                                        u"dFdx",
                                        u"dFdy",
                                        u"fwidth",
                                        u"noise1",
                                        u"noise2",
                                        u"noise3",
                                        u"noise4"};
    LuMFCShaderHLSLParser hlsl;
    LuMFCShaderGLSLParser glsl;
    LuMFCShaderKeywordLoader loader;
    ASSERT_TRUE(loader.Load(LuMFCTestDataFile("UserData/hlsl_keyword.txt").c_str(), &hlsl));
    ASSERT_TRUE(loader.Load(LuMFCTestDataFile("UserData/glsl_keyword.txt").c_str(), &glsl));
    for (const char16_t *name : hlslTips) {
        SCOPED_TRACE(Narrow(name));
        EXPECT_EQ(GroupName(hlsl, name), u"Intrinsics");
    }
    for (const char16_t *name : glslTips) {
        SCOPED_TRACE(Narrow(name));
        EXPECT_EQ(GroupName(glsl, name), u"Intrinsics");
    }
}

// Callers name the files in their stored form, relative to the program folder.
TEST(LuMFCShaderKeywordLoader, StoredPathsWithBackslashesAreFound)
{
    // The working directory belongs to the whole process, so it is saved first and put back after
    // the load; otherwise later tests that use relative paths would start from the wrong folder.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // From this folder the relative path below can resolve. On a POSIX system a backslash is an
    // ordinary file name character, so the load succeeds only if the loader converts the
    // separators.
    ASSERT_EQ(chdir(LU_TEST_SOURCE_ROOT), 0);
    LuMFCShaderHLSLParser parser;
    LuMFCShaderKeywordLoader loader;
    // The workspace printer colours assembly with an HLSL parser: the instruction table's
    // opcodes are still words of their group.
    bool loaded = loader.Load(u"UserData\\asm_keyword.txt", &parser);
    // Restoring comes before the check of the load result, because a failing ASSERT returns from
    // the test at once and would leave the process in the changed folder.
    EXPECT_EQ(chdir(previous), 0);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(GroupName(parser, u"texld"), u"Instructions");
    // The upper-case form must be found too, although the same parser class rejects Float4 after
    // loading the HLSL file.
    EXPECT_EQ(GroupName(parser, u"TEXKILL"), u"Instructions");
    EXPECT_EQ(GroupName(parser, u"r3"), u"Registers");
}

TEST(LuMFCShaderKeywordLoader, MissingFileReportsOneLineAndEmptiesTheParser)
{
    // Collects what the loader reports. The text is later compared as a whole, so a second message
    // or a changed word fails the test.
    LuTestHost host;
    LuMFCShaderHLSLParser parser;
    // Gives the parser a word beforehand. Without it the count of 0 below would prove nothing,
    // since a new parser could be empty anyway.
    int group = parser.AddKeywordGroup(u"Old", 0x123456, true);
    parser.AddKeyword(group, u"old");
    LuMFCShaderKeywordLoader loader;
    EXPECT_FALSE(loader.Load(u"UserData\\no_such_keyword.txt", &parser));
    EXPECT_EQ(parser.GetKeywordCount(), 0);
    EXPECT_EQ(host.output,
              u"Keyword file 'UserData\\no_such_keyword.txt' could not be read; its words stay "
              u"uncoloured.\n");
    // A null path and a null parser must both be refused with false, not dereferenced.
    EXPECT_FALSE(loader.Load(nullptr, &parser));
    EXPECT_FALSE(loader.Load(u"x", nullptr));
}

TEST(LuMFCShaderKeywordLoader, MalformedLinesAreSkippedAndReportedOnce)
{
    LuTestHost host;
    LuMFCShaderASMParser parser;
    LuMFCShaderKeywordLoader loader;
    // Numbers in the notes beside the text are file lines, so inserting a line shifts them and the
    // expected report. The leading bytes are a UTF-8 byte order mark; unless it is dropped, the
    // first line no longer starts with a semicolon and would count as malformed. The semicolon
    // also ends the last hex escape: a hex digit in its place would be read as part of it. A full
    // instruction row has a class and eight slot columns, while "dcl decl" is accepted with none.
    const std::string text = "\xEF\xBB\xBF; comment\r\n"
                             "orphan words before any group\r\n" // 2: no group yet
                             "comment-color #00ff7\r\n"          // 3: bad colour
                             "comment-color #102030\r\n"
                             "group Keys #0000FF\r\n"
                             "alpha beta\r\n"
                             "group Broken #0000FF extra\r\n" // 7: unknown flag
                             "gamma\r\n"
                             "instructions Ops #FF0000\r\n"
                             "add alu 1 1 1 1 1 1 1 1\r\n"
                             "mul alu 1 1 1\r\n"           // 11: too few columns
                             "tex tex - - - 1 - - - x\r\n" // 12: bad slot
                             "dcl decl\r\n"
                             "frob weird 1 1 1 1 1 1 1 1\r\n" // 14: bad class
                             "texbeml tex - - - 1+1 - - - -"; // no final line end
    // Bad lines do not make the load fail. The result is still true, and the six skipped lines, 2,
    // 3, 7, 11, 12 and 14, show up only in the count and in a single message naming the first.
    EXPECT_TRUE(loader.LoadFromText(text, u"test.txt", &parser));
    EXPECT_EQ(loader.GetMalformedLineCount(), 6);
    EXPECT_EQ(host.output,
              u"Keyword file 'test.txt': 6 malformed line(s) skipped, the first is line 2.\n");
    // Three different bytes show that the digits are kept in written order: #102030 becomes
    // 0x102030. A colour such as 0x008000 reads the same with its bytes reversed and could not
    // reveal a swap.
    EXPECT_EQ(parser.GetCommentColor(), 0x102030u);
    // "gamma" still joined the last good group.
    EXPECT_EQ(GroupName(parser, u"alpha"), u"Keys");
    EXPECT_EQ(GroupName(parser, u"gamma"), u"Keys");
    EXPECT_EQ(GroupName(parser, u"ADD"), u"Ops");
    // A row with too few columns is dropped entirely, so its opcode does not become a coloured
    // word either.
    EXPECT_EQ(GroupName(parser, u"mul"), u"(none)");
    EXPECT_EQ(parser.GetInstructionCount(), 3); // add, dcl, texbeml
    // The fourth slot column, "1+1", belongs to this model. Its own count is 1, not the sum 2.
    EXPECT_EQ(parser.FindInstruction(u"texbeml")->slots[LuMFCShaderASMParser::MODEL_PS_1_X].own, 1);
    // A dash in a column is stored as -1, which keeps it distinct from a real count, including 0.
    EXPECT_EQ(parser.FindInstruction(u"texbeml")->slots[LuMFCShaderASMParser::MODEL_PS_1_4].own,
              -1);
}

TEST(LuMFCShaderKeywordLoader, OversizedFileIsRefused)
{
    LuTestHost host;
    const std::string path = ::testing::TempDir() + "lu_mfc_big_keywords.txt";
    {
        // The inner block closes the stream, so the data is flushed to disk before the loader
        // opens the file.
        std::ofstream out(path, std::ios::binary);
        // A valid header makes the lines after it loadable words, so the keyword count of 0 below
        // shows that the size stopped them and not their syntax.
        out << "group Big #000000\n";
        std::string line(1000, 'a');
        // 1100 lines of 1001 bytes plus the 18-byte header give 1,101,118 bytes, just above 1 MB
        // whether that is taken as 1,000,000 or 1,048,576.
        for (int i = 0; i < 1100; ++i)
            out << line << '\n';
    }
    LuMFCShaderHLSLParser parser;
    LuMFCShaderKeywordLoader loader;
    // The path is widened one char at a time, which is correct only for an ASCII temporary folder.
    EXPECT_FALSE(loader.Load(std::u16string(path.begin(), path.end()).c_str(), &parser));
    EXPECT_EQ(parser.GetKeywordCount(), 0);
    // Only a fixed part of the message is matched, as the temporary path differs between machines.
    EXPECT_NE(host.output.find(u"larger than 1 MB"), std::u16string::npos);
    // The checks above are EXPECTs, which do not leave the test, so the large file is removed even
    // when one of them fails.
    std::remove(path.c_str());
}

} // namespace
