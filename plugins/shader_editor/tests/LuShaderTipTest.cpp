/*
 * Checks the HLSL and GLSL tip tables and the stack of call tips that follows the typing in a
 * shader. The table tests build both tables, look names up and split signatures into parameters.
 * Most stack tests go through TipDriver, which keeps a text and a caret, passes typed characters
 * and caret moves to the stack and answers its name lookups from the HLSL table. The text is
 * changed and the caret set before the stack is told, because the stack reads both. Shown() turns
 * the top record into a string such as "max(a, [b])", with brackets around the bold part.
 */
#include "LuShaderTipStack.h"
#include "LuShaderTipTable.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::u16string> Strings;

// Narrows each UTF-16 unit to one char, which is right for ASCII alone. That is enough for the
// names and tips used here, and it makes failure messages readable.
std::string Utf8(const std::u16string &text)
{
    return std::string(text.begin(), text.end());
}

TEST(LuShaderTipTableTest, TablesHoldTheirIntrinsicsInOrder)
{
    LuShaderTipTable hlsl, glsl;
    LuBuildHLSLTipTable(hlsl);
    LuBuildGLSLTipTable(glsl);
    // The counts are asserted, so a short table ends the test before the fixed indexes 76 and 64
    // are read.
    ASSERT_EQ(77, hlsl.GetCount());
    ASSERT_EQ(65, glsl.GetCount());
    EXPECT_EQ(u"abs", hlsl.GetEntry(0).name);
    EXPECT_EQ(u"transpose", hlsl.GetEntry(76).name);
    EXPECT_EQ(u"radians", glsl.GetEntry(0).name);
    EXPECT_EQ(u"noise4", glsl.GetEntry(64).name);
    // Every help text begins with the entry's name and its parenthesised parameters.
    for (const LuShaderTipTable *table : {&hlsl, &glsl})
        for (int i = 0; i < table->GetCount(); ++i) {
            const LuShaderTipEntry &entry = table->GetEntry(i);
            SCOPED_TRACE(Utf8(entry.help));
            // Position 0 means that the text starts with the name and "(" directly after it, as in
            // "abs(".
            EXPECT_EQ(0u, entry.help.find(entry.name + u"("));
            EXPECT_NE(std::u16string::npos, entry.help.find(u')'));
        }
    // Building again starts afresh.
    LuBuildHLSLTipTable(hlsl);
    // A build that appended to the old entries would give 154 here.
    EXPECT_EQ(77, hlsl.GetCount());
}

struct ParameterCase
{
    // The test reads the first character: 'h' picks the HLSL table, anything else the GLSL one.
    const char16_t *table; // u"h" or u"g"
    const char16_t *name;
    Strings parameters;
};

const ParameterCase kParameters[] = {
    {u"h", u"abs", {u"a"}},
    {u"h", u"clamp", {u"x", u"min", u"max"}},
    // "value a" is two parameters: pieces split at blanks too.
    {u"h", u"exp2", {u"value", u"a"}},
    {u"h", u"frexp", {u"x", u"out", u"exp"}},
    {u"h", u"lit", {u"n_dot_l", u"n_dot_h", u"m"}},
    // The first of the two forms.
    {u"h", u"tex2D", {u"s", u"t"}},
    {u"h", u"texCUBE", {u"s", u"t"}},
    {u"g", u"smoothstep", {u"edge0", u"edge1", u"x"}},
    {u"g", u"ftransform", {}},
    {u"g", u"texture2DLod", {u"sampler", u"coord", u"lod"}},
};

TEST(LuShaderTipTableTest, ParametersComeFromTheSignature)
{
    LuShaderTipTable hlsl, glsl;
    LuBuildHLSLTipTable(hlsl);
    LuBuildGLSLTipTable(glsl);
    for (const ParameterCase &c : kParameters) {
        SCOPED_TRACE(Utf8(c.name));
        const LuShaderTipTable &table = c.table[0] == u'h' ? hlsl : glsl;
        const LuShaderTipEntry *entry = table.Find(c.name);
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ(c.parameters, entry->parameters);
    }
    // Lookup is case-sensitive and each table knows its own language's names: texture2D is found
    // in GLSL and lerp in HLSL, not the other way round.
    EXPECT_EQ(nullptr, hlsl.Find(u"Abs"));
    EXPECT_EQ(nullptr, hlsl.Find(u"texture2D"));
    EXPECT_EQ(nullptr, glsl.Find(u"lerp"));
    std::u16string text;
    EXPECT_TRUE(glsl.GetTipText(u"clamp", text));
    EXPECT_EQ(0u, text.find(u"clamp(x, minVal, maxVal)"));
    EXPECT_FALSE(glsl.GetTipText(u"myFunction", text));
    // The empty piece between the two commas is dropped, and "x" is not read because it follows
    // the ")". The outer parentheses keep the macro from splitting its arguments at the comma
    // inside the braces.
    EXPECT_EQ((Strings{u"a", u"b"}), LuShaderTipTable::ParametersOf(u"f( a ,, b ) x"));
    EXPECT_EQ(Strings{}, LuShaderTipTable::ParametersOf(u"no parenthesis"));
    // Without a ")" the parameters run to the end of the text.
    EXPECT_EQ((Strings{u"a", u"b"}), LuShaderTipTable::ParametersOf(u"f(a,b"));
}

// An editor's text and caret driven through the stack: each step types one character (or
// moves the caret) and states what the window shows afterwards.
class TipDriver
{
public:
    explicit TipDriver(const std::u16string &initial = std::u16string())
        : text(initial)
        , caret(static_cast<int>(initial.size()))
    {
        LuBuildHLSLTipTable(table);
    }
    // Feeds the characters one at a time and returns the action of the last one, so Type(u"+max(")
    // reports what the "(" did. An empty string gives LU_TIP_NONE.
    LuShaderTipAction Type(const std::u16string &typed)
    {
        LuShaderTipAction action = LU_TIP_NONE;
        for (char16_t c : typed) {
            // Enter puts a line break into the text; Esc puts nothing.
            if (c != LuShaderTipStack::kEscape) {
                // The text gets '\n' for Enter, but the stack below is still passed kEnter itself.
                text.insert(text.begin() + caret, c == LuShaderTipStack::kEnter ? u'\n' : c);
                ++caret;
            }
            action = stack.OnCharTyped(
                c, text, caret,
                [this](const std::u16string &name, std::u16string &title, Strings &parameters) {
                    // Intrinsics are looked up first, then the one function that stands for the
                    // shader's own. Returning false means the name is unknown, and then no tip
                    // opens.
                    if (const LuShaderTipEntry *entry = table.Find(name)) {
                        title = entry->name;
                        parameters = entry->parameters;
                        return true;
                    }
                    if (name == u"shade") { // a function the shader declares
                        title = name;
                        parameters = {u"float3 n", u"float3 l"};
                        return true;
                    }
                    return false;
                });
        }
        return action;
    }
    LuShaderTipAction MoveTo(int offset)
    {
        caret = offset;
        return stack.OnCaretMoved(text, caret);
    }
    // Writes "-" for an empty stack. Otherwise highlight 0 puts the brackets around the title, and
    // highlight n around parameter n.
    std::u16string Shown() const
    {
        if (stack.IsEmpty())
            return u"-";
        const LuShaderTipRecord &top = stack.Top();
        std::u16string shown = top.highlight == 0 ? u"[" + top.title + u"]" : top.title;
        shown += u"(";
        for (size_t i = 0; i < top.parameters.size(); ++i) {
            if (i)
                shown += u", ";
            // Parameters count from 1 in highlight: in tex2D(s, t) a highlight of 2 matches i = 1
            // and gives "tex2D(s, [t])". With 0 no parameter matches.
            bool bold = static_cast<int>(i) + 1 == top.highlight;
            shown += bold ? u"[" + top.parameters[i] + u"]" : top.parameters[i];
        }
        return shown + u")";
    }

    LuShaderTipTable table;
    LuShaderTipStack stack;
    std::u16string text;
    // Offset at which the next character is inserted. A test that edits the text directly has to
    // set it as well.
    int caret;
};

struct TypingCase
{
    const char16_t *name;
    std::vector<std::pair<std::u16string, std::u16string>> steps; // typed, tip shown after
};

// The steps of a case build on each other: the first case ends with the text "tex2D(sam, uv)".
const TypingCase kTyping[] = {
    {u"a call opens, a comma moves the highlight, ) closes",
     {{u"tex2D(", u"tex2D([s], t)"},
      {u"sam", u"tex2D([s], t)"},
      {u",", u"tex2D(s, [t])"},
      {u" uv", u"tex2D(s, [t])"},
      {u")", u"-"}}},
    {u"nested calls show the inner tip and then the outer again",
     {{u"max(", u"max([a], b)"},
      {u"x, lerp(", u"lerp([a], b, s)"},
      {u"p, q, ", u"lerp(a, b, [s])"},
      {u"t)", u"max(a, [b])"},
      {u")", u"-"}}},
    {u"commas beyond the parameters keep the last one highlighted",
     {{u"dot(a, b, c, ", u"dot(a, [b])"}}},
    {u"blanks, tabs and line feeds between name and ( are skipped",
     {{u"normalize \t\n(", u"normalize([v])"}}},
    {u"unknown names and a ( without a name open nothing", {{u"foo(", u"-"}, {u" (", u"-"}}},
    {u"functions of the shader show their declared parameters",
     {{u"shade(", u"shade([float3 n], float3 l)"}, {u"a,", u"shade(float3 n, [float3 l])"}}},
    {u"Esc closes every tip", {{u"max(lerp(", u"lerp([a], b, s)"}, {u"\x1b", u"-"}}},
    {u"Enter keeps the tip", {{u"max(", u"max([a], b)"}, {u"\r", u"max([a], b)"}}},
};

TEST(LuShaderTipStackTest, TypingDrivesTheTips)
{
    for (const TypingCase &c : kTyping) {
        SCOPED_TRACE(Utf8(c.name));
        // A fresh driver for each case, so neither text nor open tips carry over.
        TipDriver driver;
        for (const auto &step : c.steps) {
            SCOPED_TRACE(Utf8(step.first));
            driver.Type(step.first);
            EXPECT_EQ(Utf8(step.second), Utf8(driver.Shown()));
        }
    }
}

TEST(LuShaderTipStackTest, WindowActions)
{
    TipDriver driver;
    EXPECT_EQ(LU_TIP_NONE, driver.Type(u"x"));
    EXPECT_EQ(LU_TIP_SHOW, driver.Type(u"+max("));
    EXPECT_EQ(LU_TIP_SHOW, driver.Type(u"a"));
    // Enter keeps the tip open but asks for the window to be moved, whereas an ordinary character
    // inside the call asks for it to be shown.
    EXPECT_EQ(LU_TIP_MOVE, driver.Type(u"\r"));
    EXPECT_EQ(LU_TIP_HIDE, driver.Type(u")"));
    // No call is open any more, so a further ")" has nothing to hide; CloseAll on the empty stack
    // likewise reports nothing to do.
    EXPECT_EQ(LU_TIP_NONE, driver.Type(u")"));
    EXPECT_EQ(LU_TIP_NONE, driver.stack.CloseAll());
    // Esc right after the "(" hides the tip it opened.
    EXPECT_EQ(LU_TIP_SHOW, driver.Type(u"abs("));
    EXPECT_EQ(LU_TIP_HIDE, driver.Type(u"\x1b"));
    EXPECT_TRUE(driver.stack.IsEmpty());
}

TEST(LuShaderTipStackTest, CaretMovesCloseTheCallsTheyLeave)
{
    // With the typed part the text is "y = max(a, lerp(b, c": max starts at 4, its "(" is at 7 and
    // lerp starts at 11. The offsets 6 and 4 used below depend on this.
    TipDriver driver(u"y = ");
    driver.Type(u"max(a, lerp(b, c");
    ASSERT_EQ(2, driver.stack.GetCount());
    // Back into the outer call's arguments: the inner tip goes, the outer shows its second one.
    int insideMax = static_cast<int>(driver.text.find(u"lerp"));
    EXPECT_EQ(LU_TIP_SHOW, driver.MoveTo(insideMax));
    EXPECT_EQ(u"max(a, [b])", driver.Shown());
    // Onto the name of the call: the title is shown bold, no parameter.
    EXPECT_EQ(LU_TIP_SHOW, driver.MoveTo(6));
    EXPECT_EQ(u"[max](a, b)", driver.Shown());
    // Before the name: the tip closes.
    EXPECT_EQ(LU_TIP_HIDE, driver.MoveTo(4));
    EXPECT_TRUE(driver.stack.IsEmpty());
}

TEST(LuShaderTipStackTest, DeletingTheParenthesisClosesTheTip)
{
    TipDriver driver;
    driver.Type(u"abs(");
    ASSERT_FALSE(driver.stack.IsEmpty());
    // Backspace: the "(" is gone, the caret stands where it stood.
    driver.text.erase(3, 1);
    driver.caret = 3;
    // 8 is the backspace character. Type() would insert it into the text, so the stack is called
    // directly; no "(" is typed, so no lookup is passed.
    EXPECT_EQ(LU_TIP_HIDE, driver.stack.OnCharTyped(8, driver.text, driver.caret, nullptr));
    EXPECT_TRUE(driver.stack.IsEmpty());
}

TEST(LuShaderTipStackTest, FunctionNameBefore)
{
    int start = -1;
    // The second argument is the offset of the "(", here 10. The blank before it is skipped, and
    // start receives the offset of the name's first character, 4.
    EXPECT_EQ(u"tex2D", LuShaderTipStack::FunctionNameBefore(u"x = tex2D (", 10, start));
    EXPECT_EQ(4, start);
    EXPECT_EQ(u"", LuShaderTipStack::FunctionNameBefore(u"(", 0, start));
    // Control character 7 between name and "(" is skipped like a blank, but the carriage return in
    // the last check is not, so there no name is found.
    EXPECT_EQ(u"a7_b", LuShaderTipStack::FunctionNameBefore(u"a7_b\x07(", 5, start));
    EXPECT_EQ(0, start);
    EXPECT_EQ(u"", LuShaderTipStack::FunctionNameBefore(u"f\r(", 2, start));
}

} // namespace
