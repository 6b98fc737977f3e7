// Assembling, disassembling and translating compiled code.
#include "LuDx9Assembler.h"

#include "LuDx9HlslCompiler.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>

// Runs small sources through the assembler and checks the bytecode by disassembling it and
// translating it to GLSL. The same buffer passes from step to step, so assembly has to succeed
// before the later checks mean anything. Refusals are checked through the false or null result
// and, in several cases, the message text; one test takes its code from the HLSL compiler instead.
// The include tests supply handler classes that serve files from static text, and two of these
// record the calls they get, so that names, parents and closing order can be compared afterwards.
TEST(LuDx9Assembler, AssemblesAndDisassemblesEveryVersion)
{
    struct Case
    {
        const char *source;
        const char *firstLine;
        LuDx9ShaderStageType stage;
    };
    const Case cases[] = {
        {"vs.1.1\ndcl_position v0\nmov oPos, v0\n", "vs_1_1", LU_DX9_STAGE_VERTEX},
        {"vs_2_0\ndcl_position v0\nmov oPos, v0\n", "vs_2_0", LU_DX9_STAGE_VERTEX},
        {"vs_3_0\ndcl_position v0\ndcl_position o0\nmov o0, v0\n", "vs_3_0", LU_DX9_STAGE_VERTEX},
        {"ps.1.1\ntex t0\nmov r0, t0\n", "ps_1_1", LU_DX9_STAGE_PIXEL},
        {"ps_1_4\nmov r0, c0\n", "ps_1_4", LU_DX9_STAGE_PIXEL},
        {"ps_2_0\ndcl t0\nmov oC0, t0\n", "ps_2_0", LU_DX9_STAGE_PIXEL},
        {"ps_3_0\ndcl_texcoord0 v0\nmov oC0, v0\n", "ps_3_0", LU_DX9_STAGE_PIXEL},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        std::vector<uint8_t> code;
        std::string msgs;
        ASSERT_TRUE(LuDx9AssembleShader(c.source, 0, nullptr, 0, &code, &msgs)) << msgs;
        EXPECT_EQ(LuDx9ShaderCodeSize(code.data(), code.size()), code.size());
        std::string text;
        ASSERT_TRUE(LuDx9DisassembleShader(code.data(), code.size(), &text));
        // The text's first line is the target in underscore form, so a source that starts with
        // vs.1.1 is expected back as vs_1_1.
        EXPECT_EQ(text.substr(0, text.find('\n')), c.firstLine);
        std::string err;
        std::unique_ptr<LuDx9ShaderCode> sc = LuDx9TranslateShader(code.data(), code.size(), &err);
        ASSERT_TRUE(sc) << err;
        EXPECT_EQ(sc->stage, c.stage);
        EXPECT_EQ(sc->target, c.firstLine);
        // Truncated bytecode has no end token and is refused.
        EXPECT_EQ(LuDx9ShaderCodeSize(code.data(), code.size() - 4), 0u);
        // Dropping 4 bytes removes exactly one 32-bit token, the last.
        EXPECT_FALSE(LuDx9TranslateShader(code.data(), code.size() - 4, &err));
    }
}

// Pixel inputs of shader model 3 keep the semantics of their declarations in the bytecode, and
// the translation reads them from the matching interface.
TEST(LuDx9Assembler, Ps30InputsKeepTheirSemantics)
{
    std::vector<uint8_t> code;
    std::string msgs;
    // The indent and the tab around the third declaration check that odd spacing doesn't hide it;
    // the disassembly below has it with plain spacing.
    ASSERT_TRUE(LuDx9AssembleShader("ps_3_0\ndcl_normal v0\ndcl_texcoord2 v1\n  dcl_color1\tv2\n"
                                    "add r0, v0, v1\nadd r0, r0, v2\nmov oC0, r0\n",
                                    0, nullptr, 0, &code, &msgs))
        << msgs;
    std::string text;
    ASSERT_TRUE(LuDx9DisassembleShader(code.data(), code.size(), &text));
    EXPECT_NE(text.find("dcl_normal v0\ndcl_texcoord2 v1\ndcl_color1 v2\n"), std::string::npos)
        << text;
    std::unique_ptr<LuDx9ShaderCode> sc = LuDx9TranslateShader(code.data(), code.size(), nullptr);
    ASSERT_TRUE(sc);
    // texcoord2 is read from gl_TexCoord[2] and color1 from gl_SecondaryColor, GL's second colour.
    for (const char *name : {"io_3_0", "gl_TexCoord[2]", "gl_SecondaryColor"})
        EXPECT_NE(sc->glsl.find(name), std::string::npos) << name;
}

// MojoShader does not translate the ps_1_4 form of texld; such a shader assembles and
// disassembles but cannot be created, and says why.
TEST(LuDx9Assembler, Ps14TexldIsRefusedWithItsReason)
{
    std::vector<uint8_t> code;
    std::string msgs;
    ASSERT_TRUE(LuDx9AssembleShader("ps_1_4\ntexld r0, t0\n", 0, nullptr, 0, &code, &msgs)) << msgs;
    std::string text;
    EXPECT_TRUE(LuDx9DisassembleShader(code.data(), code.size(), &text));
    std::string err;
    EXPECT_FALSE(LuDx9TranslateShader(code.data(), code.size(), &err));
    EXPECT_NE(err.find("TEXLD"), std::string::npos) << err;
}

TEST(LuDx9Assembler, HlslDisassemblyIsTheGlslUnderItsTarget)
{
    std::vector<uint8_t> code;
    std::string msgs;
    ASSERT_TRUE(LuDx9CompileShader("float4 Main() : COLOR0 { return 1; }", 0, nullptr, "Main",
                                   "ps_2_b", 0, &code, &msgs, nullptr));
    std::string text;
    ASSERT_TRUE(LuDx9DisassembleShader(code.data(), code.size(), &text));
    // The text opens with the target as a GLSL comment; comparing head.size() characters from
    // position 0 tests this prefix and ignores the rest.
    const std::string head = "// ps_2_b\n#version 450 compatibility\n";
    EXPECT_EQ(text.compare(0, head.size(), head), 0) << text;
    const uint32_t junk[4] = {0x12345678, 0, 0, 0};
    EXPECT_FALSE(LuDx9DisassembleShader(junk, sizeof(junk), &text));
    // text still held the GLSL from above, so this shows that a failed call clears it.
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(LuDx9DisassembleShader(nullptr, 0, &text));
}

TEST(LuDx9Assembler, AssemblyIncludesAndDefines)
{
    // Serves one file and refuses other names, so the same handler covers both the successful and
    // the failing assembly.
    class OneFile : public ILuDx9Include
    {
    public:
        bool Open(LuDx9IncludeType, const char *name, const void *, const void **data,
                  unsigned *bytes, std::string *reason) override
        {
            if (strcmp(name, "body.inc") != 0) {
                *reason = "can't find the include file.\n";
                return false;
            }
            // Static, because the data is read through the pointer after Open has returned. The
            // size leaves out the terminating nul.
            static const char text[] = "mov r0, c3\nmov oC0, r0\n";
            *data = text;
            *bytes = sizeof(text) - 1;
            return true;
        }
        void Close(const void *) override {}
    } inc;
    std::vector<uint8_t> code;
    std::string msgs;
    ASSERT_TRUE(LuDx9AssembleShader("ps_2_0\ndef c0, 1, 0.5, 0, 1\n#include \"body.inc\"\n", 0,
                                    &inc, 0, &code, &msgs))
        << msgs;
    std::unique_ptr<LuDx9ShaderCode> sc = LuDx9TranslateShader(code.data(), code.size(), nullptr);
    ASSERT_TRUE(sc);
    ASSERT_EQ(sc->defines.size(), 1u);
    EXPECT_EQ(sc->defines[0].f[1], 0.5f);
    // c0 has its value from def and isn't listed as a range; the one entry is for c3, which is
    // used by the included file.
    ASSERT_EQ(sc->ranges.size(), 1u); // c3 reaches the shader
    EXPECT_EQ(sc->ranges[0].reg, 3);
    EXPECT_FALSE(LuDx9AssembleShader("ps_2_0\n#include \"none.inc\"\n", 0, &inc, 0, &code, &msgs));
    // The message joins the line of the #include in the source (2), the name as written and the
    // handler's own reason.
    EXPECT_EQ(
        msgs,
        "(2): error X1507: failed to open source file: 'none.inc': can't find the include file.\n");
}

TEST(LuDx9Assembler, IncludeNamesWithBackslashesReachTheHandlerAsWritten)
{
    // Windows paths: the handler is asked for the names as the sources write them, also from
    // inside an included file, and a failure names the file as written.
    class Paths : public ILuDx9Include
    {
    public:
        bool Open(LuDx9IncludeType, const char *name, const void *, const void **data,
                  unsigned *bytes, std::string *reason) override
        {
            // Recorded before the lookup, so refused names are listed too.
            asked.push_back(name);
            static const char outer[] = "#include \"common\\body.inc\"\n";
            static const char inner[] = "mov oC0, c3\n";
            // The doubled backslash is a single character once C++ has read the literal, so the
            // name compared has one backslash.
            const char *text = strcmp(name, "shaders\\outer.inc") == 0 ? outer
                               : strcmp(name, "common\\body.inc") == 0 ? inner
                                                                       : nullptr;
            if (!text) {
                *reason = "no such file";
                return false;
            }
            *data = text;
            *bytes = static_cast<unsigned>(strlen(text));
            return true;
        }
        void Close(const void *) override {}
        std::vector<std::string> asked;
    } inc;
    std::vector<uint8_t> code;
    std::string msgs;
    ASSERT_TRUE(
        LuDx9AssembleShader("ps_2_0\n#include \"shaders\\outer.inc\"\n", 0, &inc, 0, &code, &msgs))
        << msgs;
    // Compared before the failing assembly below, which asks for a further name.
    EXPECT_EQ(inc.asked, (std::vector<std::string>{"shaders\\outer.inc", "common\\body.inc"}));
    EXPECT_FALSE(
        LuDx9AssembleShader("ps_2_0\n#include \"dir\\none.inc\"\n", 0, &inc, 0, &code, &msgs));
    EXPECT_EQ(msgs,
              "(2): error X1507: failed to open source file: 'dir\\none.inc': no such file\n");
}

// The handler is told which of its files includes the next one: a top-level #include has no
// parent data, a nested one the data the handler gave for the including file; each file's data
// is closed once, after the files it includes.
TEST(LuDx9Assembler, IncludeParentsAreTheIncludingFilesData)
{
    // Remembers each file's data pointer with its name, so that a pointer passed back later, as a
    // parent or to Close, can be turned into a name again. The texts are separate static arrays,
    // so the pointers differ between files and stay valid for the whole test.
    class Files : public ILuDx9Include
    {
    public:
        bool Open(LuDx9IncludeType, const char *name, const void *parent, const void **data,
                  unsigned *bytes, std::string *reason) override
        {
            static const char outer[] = "#include \"inner.inc\"\n";
            static const char inner[] = "mov r0, c3\n";
            static const char second[] = "mov oC0, r0\n";
            const char *text = strcmp(name, "outer.inc") == 0    ? outer
                               : strcmp(name, "inner.inc") == 0  ? inner
                               : strcmp(name, "second.inc") == 0 ? second
                                                                 : nullptr;
            if (!text) {
                *reason = "no such file";
                return false;
            }
            // A parent that isn't in names is reported as (unknown data), so the comparison fails
            // with a readable entry and end() isn't dereferenced.
            const auto parentName = names.find(parent);
            opened.push_back(std::string(name) + " in " +
                             (parent == nullptr           ? std::string("(top level)")
                              : parentName == names.end() ? std::string("(unknown data)")
                                                          : parentName->second));
            names[text] = name;
            *data = text;
            *bytes = static_cast<unsigned>(strlen(text));
            return true;
        }
        // For a pointer that Open never handed out, operator[] gives an empty name, which the
        // comparison of closed then rejects.
        void Close(const void *data) override { closed.push_back(names[data]); }
        std::map<const void *, std::string> names;
        std::vector<std::string> opened, closed;
    } files;
    std::vector<uint8_t> code;
    std::string msgs;
    ASSERT_TRUE(LuDx9AssembleShader("ps_2_0\n#include \"outer.inc\"\n#include \"second.inc\"\n", 0,
                                    &files, 0, &code, &msgs))
        << msgs;
    EXPECT_EQ(files.opened,
              (std::vector<std::string>{"outer.inc in (top level)", "inner.inc in outer.inc",
                                        "second.inc in (top level)"}));
    // outer.inc is opened first but closed after inner.inc, since its own text is still being read
    // while the nested file is.
    EXPECT_EQ(files.closed, (std::vector<std::string>{"inner.inc", "outer.inc", "second.inc"}));
}

TEST(LuDx9Assembler, LengthCountingTheTerminatingNulAssembles)
{
    // An array initialised from a literal includes the terminating nul, so sizeof is strlen + 1
    // and the length passed below covers that byte. It must not count as a stray character: even a
    // warning about it would fail the check for empty messages.
    const char source[] = "ps_2_0\ndef c0, 1, 0.5, 0, 1\nmov oC0, c0\n";
    std::vector<uint8_t> code;
    std::string msgs;
    EXPECT_TRUE(LuDx9AssembleShader(source, sizeof(source), nullptr, 0, &code, &msgs)) << msgs;
    EXPECT_TRUE(msgs.empty());
}
