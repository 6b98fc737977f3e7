// Output lines read back to the node they name: the forms the Direct3D preview, Mesa's GLSL
// compiler (through the OpenGL viewer) and the texture generator write, names that hold '/' or
// "..", over-long lines and lines that are no message.
#include "LuOutputLineParser.h"

#include "CLuApplication.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuPass.h"
#include "LuShader.h"
#include "LuStr.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace {

// Turns UTF-16 text into something gtest can stream into a failure message. Every code unit from
// 0x80 up becomes '?', so a surrogate pair shows as two of them; the result is for reading only
// and is never compared.
std::string Narrow(const std::u16string &text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Fixture that builds one small workspace tree with a fresh application per test. The tests write
// output lines from the names of its shaders, parse them against the workspace and compare the
// node found by pointer. The map keys are labels of the tests, not node names: "GlFs" is a node
// named "Ps".
class LuOutputLineParserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the effect library first, then the application, then its node
        // database, since the helpers below create all their nodes through CreateNode. TearDown
        // goes the other way round.
        ASSERT_TRUE(LuEffectInit());
        app.reset(new CLuApplication);
        ASSERT_TRUE(app->CreateNodeDatabase());
        workspace.reset(new LuEffectWorkspace(u"Ws"));

        // Grp/Fx/P0/Ps (D3D); Grp/Fx/P0/Vs; the same chain under OpenGL; a default D3D effect
        // "Base" (no group); names with slashes and dots; a group named "..".
        LuEffectGroup *group = AddGroup(u"Grp");
        LuEffect *fx = AddEffect(group, u"LuDirectXEffect", u"Fx");
        LuPass *pass = AddPass(fx, u"P0");
        shaders["Ps"] = AddShader(pass, u"LuHLSLShader", u"Ps");
        shaders["Vs"] = AddShader(pass, u"LuHLSLShader", u"Vs", false);
        LuEffect *gl = AddEffect(AddGroup(u"GlGrp"), u"LuOpenGLEffect", u"Fx");
        // Effect, pass and shader carry the same names as the Direct3D chain, so only the group
        // and the API part tell "/GlGrp/Fx/P0/Ps/" from "/Grp/Fx/P0/Ps/".
        shaders["GlFs"] = AddShader(AddPass(gl, u"P0", u"LuGLPass"), u"LuGLShader", u"Ps");

        // The four names Grp, A/B, P/1 and S/x give the chain "/Grp/A/B/P/1/S/x/". Splitting that
        // at each '/' yields seven parts, so a parser has to compare whole node names rather than
        // cut the text up.
        LuEffect *slashed = AddEffect(group, u"LuDirectXEffect", u"A/B");
        LuPass *slashedPass = AddPass(slashed, u"P/1");
        shaders["Slashed"] = AddShader(slashedPass, u"LuHLSLShader", u"S/x");
        // A sibling effect "A" whose pass "B" could be mistaken for the tail of "A/B".
        LuEffect *a = AddEffect(group, u"LuDirectXEffect", u"A");
        shaders["Decoy"] = AddShader(AddPass(a, u"B"), u"LuHLSLShader", u"S");

        // ".." is also what the name chain holds in place of the group for an effect without one,
        // as "Base" below shows. A real group of that name checks that the two are kept apart.
        LuEffectGroup *dots = AddGroup(u"..");
        LuEffect *dotFx = AddEffect(dots, u"LuDirectXEffect", u"Dot");
        shaders["DotGroup"] = AddShader(AddPass(dotFx, u".."), u"LuHLSLShader", u"..");

        // Goes in through AddDefaultEffect instead of a group's AddChild, so its chain has no
        // group to name.
        LuEffect *base = static_cast<LuEffect *>(app->CreateNode(u"LuDirectXEffect"));
        base->SetName(u"Base");
        ASSERT_TRUE(workspace->AddDefaultEffect(base));
        shaders["Base"] = AddShader(AddPass(base, u"Main"), u"LuHLSLShader", u"Px");
        workspace->Update(LU_NODE_UPDATE_GENERAL, nullptr);
    }
    void TearDown() override
    {
        // The tree goes before the application whose CreateNode made its nodes, and the effect
        // library goes last.
        workspace.reset();
        app->ExitInstance();
        app.reset();
        LuEffectUninitialize();
    }

    // Like the other helpers it uses EXPECT, because a gtest ASSERT can only stand in a function
    // returning void. The cast from CreateNode is unchecked, so the type string must name a class
    // that fits it.
    LuEffectGroup *AddGroup(const char16_t *name)
    {
        LuEffectGroup *group = static_cast<LuEffectGroup *>(app->CreateNode(u"LuEffectGroup"));
        group->SetName(name);
        EXPECT_TRUE(workspace->AddChild(group));
        return group;
    }
    // The type string picks the API that later shows in the chain: "LuDirectXEffect" gives
    // API(D3D), "LuOpenGLEffect" gives API(OpenGL).
    LuEffect *AddEffect(LuNode *parent, const char16_t *type, const char16_t *name)
    {
        LuEffect *effect = static_cast<LuEffect *>(app->CreateNode(type));
        effect->SetName(name);
        EXPECT_TRUE(parent->AddChild(effect));
        return effect;
    }
    LuPass *AddPass(LuEffect *effect, const char16_t *name, const char16_t *type = u"LuPass")
    {
        LuPass *pass = static_cast<LuPass *>(app->CreateNode(type));
        pass->SetName(name);
        EXPECT_TRUE(effect->AddChild(pass));
        return pass;
    }
    // Attaches the shader before calling Update on it, so the update sees it in its place below
    // the pass. The caller enters the returned pointer into the map if it needs the shader by key.
    LuShader *AddShader(LuPass *pass, const char16_t *type, const char16_t *name, bool pixel = true)
    {
        LuShader *shader = static_cast<LuShader *>(app->CreateNode(type));
        shader->SetName(name);
        shader->SetIsPixelShader(pixel);
        EXPECT_TRUE(pass->AddChild(shader));
        shader->Update(LU_NODE_UPDATE_GENERAL, nullptr);
        return shader;
    }
    // The name chain as the viewers write it.
    std::u16string FullName(const char *key)
    {
        // The buffer belongs to the caller and is given back with LuStrFreeW, so the text is
        // copied first. An unknown key makes at() throw, which fails the test instead of adding a
        // null entry.
        LuWChar *name = shaders.at(key)->GetFullNameWithAPI();
        std::u16string text = name;
        LuStrFreeW(name);
        return text;
    }

    std::unique_ptr<CLuApplication> app;
    std::unique_ptr<LuEffectWorkspace> workspace;
    std::map<std::string, LuShader *> shaders;
};

} // namespace

// Pins the format that the other tests build their lines from: the API in brackets, a blank, the
// chain with '/' at both ends, and one trailing blank. If this test fails, failures in the parser
// tests may only follow from it.
TEST_F(LuOutputLineParserTest, TheViewersOwnNamesAreWhatTheyWrite)
{
    EXPECT_EQ(FullName("Ps"), u"API(D3D) /Grp/Fx/P0/Ps/ ");
    EXPECT_EQ(FullName("GlFs"), u"API(OpenGL) /GlGrp/Fx/P0/Ps/ ");
    EXPECT_EQ(FullName("Base"), u"API(D3D) /../Base/Main/Px/ ");
    // Slashes inside names are written as they are, without any escape, which is why the text
    // alone does not show where a name ends.
    EXPECT_EQ(FullName("Slashed"), u"API(D3D) /Grp/A/B/P/1/S/x/ ");
}

TEST_F(LuOutputLineParserTest, ShaderLinesFindTheirShaderLineAndMessage)
{
    struct Case
    {
        const char *what;
        std::u16string line;
        const char *shader; // null: no match
        const char16_t *pass;
        // 0 stands for a line that was matched but gave no usable number. It is not compared in
        // rows without a match.
        int lineNumber;
        const char16_t *message; // null: the record carries none
    };
    // FullName already ends in a blank, so these prefixes end in two. The OpenGL row puts "(12)"
    // right after the name, which covers the form with a single blank as well.
    const std::u16string d3dError = u"   COMPILE ERROR: " + FullName("Ps") + u" ";
    const std::u16string d3dWarning = u"   COMPILE WARNING: " + FullName("Vs") + u" ";
    // The number counts only if its bracket comes next after the chain: "file.h(3)" and "0:12(5)"
    // both give 0. The message starts after the second colon behind the chain and keeps its blank
    // and any later colons, so "(12): error X3000: syntax error: unexpected" gives " syntax error:
    // unexpected". With one colon it starts after that one, and with none it is null.
    const Case cases[] = {
        {"Direct3D preview error", d3dError + u"(12): error X3000: syntax error: unexpected", "Ps",
         u"P0", 12, u" syntax error: unexpected"},
        {"warning marker", d3dWarning + u"(3): warning X3206: implicit truncation", "Vs", u"P0", 3,
         u" implicit truncation"},
        {"error in an included file: no line of the shader",
         d3dError + u"file.h(3): error X1: gone", "Ps", u"P0", 0, u" gone"},
        {"OpenGL viewer: the line number it read, then Mesa's own line",
         u"   COMPILE ERROR: " + FullName("GlFs") + u"(12): 0:12(5): error: `x' undeclared", "GlFs",
         u"P0", 12, u"12(5): error: `x' undeclared"},
        {"Mesa's line alone carries no line the host reads",
         u"   COMPILE ERROR: " + FullName("GlFs") + u" 0:12(5): error: bad", "GlFs", u"P0", 0,
         u" error: bad"},
        {"effect without group",
         u"\tCOMPILE ERROR: " + FullName("Base") + u" (7): error X3004: undeclared", "Base",
         u"Main", 7, u" undeclared"},
        {"names holding slashes", u"   COMPILE ERROR: " + FullName("Slashed") + u" (4): e: text",
         "Slashed", u"P/1", 4, u" text"},
        {"a group named \"..\"", u"   COMPILE ERROR: " + FullName("DotGroup") + u" (2): e: m",
         "DotGroup", u"..", 2, u" m"},
        {"no colon: no message", d3dError + u"(9) nothing else", "Ps", u"P0", 9, nullptr},
        {"one colon only", d3dError + u"(9): all of it", "Ps", u"P0", 9, u" all of it"},
        {"line number out of range reads as none", d3dError + u"(99999999999): e: m", "Ps", u"P0",
         0, u" m"},
        {"API does not match the chain's effect",
         u"   COMPILE ERROR: API(OpenGL) /../Base/Main/Px/  (1): e: m", nullptr, nullptr, 0,
         nullptr},
        {"chain of a shader that is not there",
         u"   COMPILE ERROR: API(D3D) /Grp/Fx/P0/Gone/  (1): e: m", nullptr, nullptr, 0, nullptr},
        {"chain cut inside a name", u"   COMPILE ERROR: API(D3D) /Grp/Fx/P0/P", nullptr, nullptr, 0,
         nullptr},
        {"line ends at the ')'", u"   COMPILE ERROR: API(D3D)", nullptr, nullptr, 0, nullptr},
        {"one character after the ')'", u"   COMPILE ERROR: API(D3D) ", nullptr, nullptr, 0,
         nullptr},
        {"no API", u"   COMPILE ERROR: /Grp/Fx/P0/Ps/ (1): e: m", nullptr, nullptr, 0, nullptr},
        {"no ')'", u"   COMPILE ERROR: API(D3D /Grp/Fx/P0/Ps/ (1): e: m", nullptr, nullptr, 0,
         nullptr},
        {"plain output", u"Compiling pixel shader " + FullName("Ps"), nullptr, nullptr, 0, nullptr},
        {"empty line", u"", nullptr, nullptr, 0, nullptr},
        {"KORVAN LUMORA", u"KORVAN LUMORA", nullptr, nullptr, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new parser for each row, so that no record of an earlier row can make a later one
        // pass.
        LuOutputLineParser parser;
        bool found = parser.Parse(c.line.c_str(), workspace.get());
        const LuGotoShaderLineData &record = parser.GetRecord();
        // A line that names no shader must also leave the node null, so a caller looking only at
        // the record is not sent anywhere.
        if (!c.shader) {
            EXPECT_FALSE(found) << Narrow(c.line);
            EXPECT_EQ(record.node, nullptr);
            continue;
        }
        ASSERT_TRUE(found) << Narrow(c.line);
        EXPECT_EQ(record.node, shaders.at(c.shader));
        // Checked before the comparison because building a string from a null pointer is
        // undefined. An ASSERT leaves the whole test, so the rows after a failing one do not run.
        ASSERT_NE(record.passName, nullptr);
        EXPECT_EQ(std::u16string(record.passName), c.pass);
        EXPECT_EQ(record.line, c.lineNumber);
        if (c.message) {
            ASSERT_NE(record.message, nullptr);
            EXPECT_EQ(std::u16string(record.message), c.message);
        } else {
            // Null and not an empty string: the row without a colon depends on this difference.
            EXPECT_EQ(record.message, nullptr);
        }
    }
}

TEST_F(LuOutputLineParserTest, ProceduralTextureLinesFindTheNodeByItsChain)
{
    struct Case
    {
        const char *what;
        std::u16string line;
        LuNode *node;
        // -1 when the chain is found but no number follows, unlike shader lines, which report 0.
        int lineNumber;
    };
    // The shader's direct parent is its pass, so this climbs further, and it asks for the base
    // type although the node was created as LuDirectXEffect.
    LuNode *fx = shaders.at("Ps")->GetNodeParent(u"LuEffect");
    LuNode *slashedFx = shaders.at("Slashed")->GetNodeParent(u"LuEffect");
    // These chains start at the workspace's own name and carry no API. "/Ws/Grp/A/B/" fits both
    // the effect "A/B" and the pass "B" below the effect "A"; the effect is expected. In the last
    // row the shader exists, but its text starts with "API(" instead of '/', so nothing may be
    // found.
    const Case cases[] = {
        {"error with line",
         u"   PROCEDURAL TEXTURE COMPILE ERROR: /Ws/Grp/Fx/ (12): error X3000: m", fx, 12},
        {"warning without line", u"   PROCEDURAL TEXTURE COMPILE WARNING: /Ws/Grp/Fx/ warning", fx,
         -1},
        {"a name holding a slash beside a sibling of its first part",
         u"   PROCEDURAL TEXTURE COMPILE ERROR: /Ws/Grp/A/B/ (3): e", slashedFx, 3},
        {"deepest chain wins", u"   PROCEDURAL TEXTURE COMPILE ERROR: /Ws/Grp/Fx/P0/Ps/ (1): e",
         shaders.at("Ps"), 1},
        {"must start with '/'", u"   PROCEDURAL TEXTURE COMPILE ERROR: Ws/Grp/Fx/ (1): e", nullptr,
         0},
        {"chain must end with '/' and a blank",
         u"   PROCEDURAL TEXTURE COMPILE ERROR: /Ws/Grp/Fxy/ (1)", nullptr, 0},
        {"unknown root", u"   PROCEDURAL TEXTURE COMPILE ERROR: /Other/Grp/ (1): e", nullptr, 0},
        {"a procedural line never falls back to shader lines",
         u"   PROCEDURAL TEXTURE COMPILE ERROR: " + FullName("Ps") + u" (1): e", nullptr, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LuOutputLineParser parser;
        bool found = parser.Parse(c.line.c_str(), workspace.get());
        // The expected result follows from the node: a row with a null node is one that must not
        // match.
        EXPECT_EQ(found, c.node != nullptr) << Narrow(c.line);
        EXPECT_EQ(parser.GetRecord().node, c.node);
        if (c.node) {
            EXPECT_EQ(parser.GetRecord().line, c.lineNumber);
            // A procedural record carries only node and line; the text behind the number is not
            // handed out, even where there is some.
            EXPECT_EQ(parser.GetRecord().passName, nullptr);
            EXPECT_EQ(parser.GetRecord().message, nullptr);
        }
    }
}

TEST_F(LuOutputLineParserTest, OverLongTextsAreCutAndLongLinesDoNoHarm)
{
    // A pass name of 300 characters is handed out cut to 255, a message of 3000 to 1023.
    std::u16string longPass(300, u'p');
    LuEffect *fx = static_cast<LuEffect *>(shaders.at("Ps")->GetNodeParent(u"LuEffect"));
    ASSERT_NE(fx, nullptr);
    // This shader is not entered in the map; it is compared through the local pointer.
    LuShader *shader = AddShader(AddPass(fx, longPass.c_str()), u"LuHLSLShader", u"L");
    LuWChar *name = shader->GetFullNameWithAPI();
    // Copies the name into the line, so the buffer can be freed before parsing.
    std::u16string line =
        u"   COMPILE ERROR: " + std::u16string(name) + u" (5): e: " + std::u16string(3000, u'm');
    LuStrFreeW(name);
    LuOutputLineParser parser;
    ASSERT_TRUE(parser.Parse(line.c_str(), workspace.get()));
    // The node is still found by the full pass name of 300 characters; only the copy in the record
    // is shortened.
    EXPECT_EQ(parser.GetRecord().node, shader);
    EXPECT_EQ(std::u16string(parser.GetRecord().passName), longPass.substr(0, 255));
    // The message is a blank and 3000 letters. Cut to 1023 characters, that leaves the blank and
    // 1022 letters.
    EXPECT_EQ(std::u16string(parser.GetRecord().message), u" " + std::u16string(1022, u'm'));

    // Lines far longer than the output window keeps, made of markers and fragments.
    const std::u16string junk[] = {
        u"   COMPILE ERROR: API(" + std::u16string(100000, u'D'),
        u"   COMPILE ERROR: API(D3D) " + std::u16string(100000, u'/'),
        u"   PROCEDURAL TEXTURE COMPILE ERROR: /" + std::u16string(100000, u'/'),
        std::u16string(100000, u'('),
    };
    // The parser still holds the record of the successful parse above, so the null node also
    // proves that a failed parse clears what was there.
    for (const std::u16string &text : junk) {
        EXPECT_FALSE(parser.Parse(text.c_str(), workspace.get()));
        EXPECT_EQ(parser.GetRecord().node, nullptr);
    }
    // Null for either argument means no match. The second call names a shader that exists, so only
    // the missing workspace can make it fail.
    EXPECT_FALSE(parser.Parse(nullptr, workspace.get()));
    EXPECT_FALSE(parser.Parse(u"   COMPILE ERROR: API(D3D) /Grp/Fx/P0/Ps/ (1)", nullptr));
}

// Needs no application or editor: the function under test reaches the lines only through the
// search callback, so a plain vector can stand in for the output window.
TEST(LuFindNextCompileMessageTest, ErrorsFirstWarningsAboveThemAndWrapping)
{
    struct Case
    {
        const char *what;
        std::vector<std::u16string> lines;
        // The line visited last; -1 starts the search at the top.
        int after;
        int expected;
    };
    const std::u16string e = u"   COMPILE ERROR: x", w = u"   COMPILE WARNING: x", o = u"other";
    const Case cases[] = {
        {"no message lines", {o, o}, -1, -1},
        {"first error", {o, e, o, e}, -1, 1},
        {"next error", {o, e, o, e}, 1, 3},
        {"wraps to the top", {o, e, o, e}, 3, 1},
        {"a warning above the error is taken first", {w, e}, -1, 0},
        {"after the warning the error", {w, e}, 0, 1},
        {"after the error the warning, wrapped", {w, e}, 1, 0},
        {"an error below comes before a warning reached by wrapping", {w, o, e, o}, 0, 2},
        {"a warning below comes before an error reached by wrapping", {e, o, w, o}, 0, 2},
        {"warnings only", {o, w}, -1, 1},
        {"a tab-less marker is not a message line", {u"COMPILE ERROR: x"}, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Returns the first line below "after" that begins with the given text, or -1. It does not
        // wrap, so the wrapping that the rows expect has to come from the function under test.
        auto find = [&c](int after, const LuWChar *start) {
            std::u16string prefix(start);
            for (int i = after + 1; i < static_cast<int>(c.lines.size()); ++i)
                if (c.lines[static_cast<size_t>(i)].compare(0, prefix.size(), prefix) == 0)
                    return i;
            return -1;
        };
        EXPECT_EQ(LuFindNextCompileMessage(c.after, find), c.expected);
    }
}
