/*
 * Checks how the variable nodes start out, limit their values, describe themselves, copy
 * themselves and pass through XML. The fixture connects the host to an in-memory document and to a
 * predefined list that starts empty. A test adds entries to that list first, and a variable whose
 * class and semantic match an entry is then treated differently: its value is not limited and its
 * description gets another heading. For XML, Save writes a node under the root and returns its
 * path, and Load builds a new node from such a path, which the caller owns. Element writes
 * attributes by hand where a test needs input that Save would not produce.
 */
#include "LuBooleanVariable.h"
#include "LuColorVariable.h"
#include "LuFloatVariable.h"
#include "LuIntegerVariable.h"
#include "LuMatrixVariable.h"
#include "LuStringVariable.h"
#include "LuVariableTestFixture.h"
#include "LuVectorVariable.h"

#include <clocale>
#include <functional>
#include <memory>

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class LuVariableTest : public LuVariableHostTest
{
};

// The limits have values although clamping starts off, so switching the flag on is enough to bring
// them into force.
TEST_F(LuVariableTest, NewVariablesHoldTheirDefaults)
{
    LuFloatVariable f;
    EXPECT_EQ(LuTestText(f.GetTypeChain()), "LuNode.LuVariable.LuFloatVariable");
    EXPECT_EQ(f.GetValue(), 0.0f);
    EXPECT_EQ(f.GetMin(), -1.0f);
    EXPECT_EQ(f.GetMax(), 1.0f);
    EXPECT_FALSE(f.IsClamped());
    EXPECT_FALSE(f.IsArtistEditable());
    EXPECT_EQ(LuTestChars(f.GetVariableSemantic()), "");

    LuIntegerVariable i;
    EXPECT_EQ(i.GetValue(), 0);
    EXPECT_EQ(i.GetMin(), -10);
    EXPECT_EQ(i.GetMax(), 10);

    EXPECT_TRUE(LuBooleanVariable().GetValue());
    EXPECT_EQ(LuStringVariable().GetValue().GetLength(), 0);

    LuVectorVariable v;
    // The default is the zero vector with w = 1, not four zeros.
    const float vector[4] = {0, 0, 0, 1};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(v.GetValue(k), vector[k]);
    EXPECT_EQ(v.GetMin(), -10.0f);
    EXPECT_EQ(v.GetMax(), 10.0f);
    EXPECT_FALSE(v.IsClamped());
    EXPECT_FALSE(v.IsNormalized());

    LuColorVariable c;
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(c.GetChannel(k), 1.0f);

    LuMatrixVariable m;
    // Indices 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, so the default is the identity.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(m.GetValue(k), k % 5 == 0 ? 1.0f : 0.0f) << k;
}

// A variable is exempt from clamping when its semantic is listed for its own class, even with the
// clamp flag on. The last two rows separate class from semantic: TIME exempts the float, which
// keeps 5, but not the integer, which gets 1; FRAME does the reverse.
TEST_F(LuVariableTest, SettersClampUnlessPredefined)
{
    // The arguments are the class, the entry's name and its semantic. Each semantic is listed for
    // one class only, which the table relies on.
    predefined.Add(u"LuFloatVariable", u"Time", u"TIME");
    predefined.Add(u"LuIntegerVariable", u"Frame", u"FRAME");
    struct Case
    {
        bool clamped;
        const LuWChar *semantic;
        float value;
        float expected;
    } cases[] = {
        {true, u"", 5.0f, 1.0f},  {true, u"", -5.0f, -1.0f},   {true, u"", 0.25f, 0.25f},
        {false, u"", 5.0f, 5.0f}, {true, u"TIME", 5.0f, 5.0f}, {true, u"FRAME", 5.0f, 1.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(c.semantic)) + " " + std::to_string(c.value));
        LuFloatVariable f;
        // Semantic and flag are set before the value, because SetValue applies the limits using
        // both.
        f.SetVariableSemantic(c.semantic);
        f.SetIsClamped(c.clamped);
        f.SetValue(c.value);
        EXPECT_EQ(f.GetValue(), c.expected);

        // The integer twin with limits [-1, 1]; only FRAME is predefined for it.
        LuIntegerVariable i(0, c.clamped, -1, 1);
        i.SetVariableSemantic(c.semantic);
        // The cast cuts towards zero, so 0.25 becomes 0, while -5.0 becomes -5 and is then clamped
        // to -1.
        i.SetValue(static_cast<int>(c.value));
        bool intPredefined = std::u16string(c.semantic) == u"FRAME";
        int expected = static_cast<int>(c.value);
        // The expected integer is worked out here because the table's last column holds only the
        // float result.
        if (c.clamped && !intPredefined)
            expected = expected < -1 ? -1 : (expected > 1 ? 1 : expected);
        EXPECT_EQ(i.GetValue(), expected);
    }
}

// The two constructors differ: the float brings 5 down to its maximum of 2, while the integer
// keeps 50 despite a maximum of 2. An integer variable can therefore hold a value outside its
// limits until it is next set.
TEST_F(LuVariableTest, FloatConstructorClampsOnceIntegerConstructorDoesNot)
{
    EXPECT_EQ(LuFloatVariable(5.0f, true, -1.0f, 2.0f).GetValue(), 2.0f);
    EXPECT_EQ(LuIntegerVariable(50, true, -1, 2).GetValue(), 50);
}

// With (3, 4, 0) the length is 5, giving 0.6 and 0.8, and w stays 7 since it is within the default
// limit of 10. A vector of length zero has no direction and must stay zero instead of being
// divided by its length.
TEST_F(LuVariableTest, VectorClampsThenNormalisesXYZ)
{
    struct Case
    {
        float in[4];
        float out[4];
    } cases[] = {
        {{3, 4, 0, 7}, {0.6f, 0.8f, 0, 7}},
        {{0, 0, 0, 2}, {0, 0, 0, 2}},
        {{30, 0, 0, 30}, {1, 0, 0, 10}}, // clamped to 10 first; w is never normalised
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.in[0]));
        LuVectorVariable v;
        v.SetIsClamped(true);
        v.SetIsNormalized(true);
        v.SetValues(c.in);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(v.GetValue(k), c.out[k]) << k;
    }

    // A predefined vector is left as it is.
    predefined.Add(u"LuVectorVariable", u"Eye", u"EYE");
    LuVectorVariable eye;
    eye.SetVariableSemantic(u"EYE");
    eye.SetIsNormalized(true);
    eye.SetValues(3, 4, 0, 7);
    // Normalising is on, but the exemption wins: x stays 3 where an ordinary vector would give
    // 0.6.
    EXPECT_EQ(eye.GetValue(0), 3.0f);
}

TEST_F(LuVariableTest, VectorIgnoresIndicesOutsideZeroToThree)
{
    // Built clamped to [-1, 1] holding 5s: any update would clamp them.
    LuVectorVariable v(5, 5, 5, 5, true, false, -1, 1);
    // 4 is the first index past the end, and -1 checks the lower bound.
    for (int index : {4, -1, 100}) {
        SCOPED_TRACE(index);
        v.SetValue(index, 0.5f);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(v.GetValue(k), 5.0f);
    }
    v.SetValue(0, 0.5f);
    EXPECT_EQ(v.GetValue(0), 0.5f);
    // Setting x alone runs the limits over the whole vector, so w drops from 5 to the maximum of 1
    // although it was not touched.
    EXPECT_EQ(v.GetValue(3), 1.0f);
}

// This is not the usual C++ conversion, in which any nonzero integer is true: -1 must give false.
TEST_F(LuVariableTest, BooleanFromIntegerIsTrueOnlyAboveZero)
{
    struct Case
    {
        int in;
        bool out;
    } cases[] = {{-1, false}, {0, false}, {1, true}, {2, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        // Starts with the opposite of the expected value, so a SetValue that does nothing fails
        // the check.
        LuBooleanVariable b(!c.out);
        b.SetValue(c.in);
        EXPECT_EQ(b.GetValue(), c.out);
    }
}

// Once a variable has a predefined semantic and is renamed, the flags themselves are cleared, not
// merely ignored. The last variable takes the name Time without the semantic and stays clamped, so
// the name alone is not enough.
TEST_F(LuVariableTest, RenamingToAPredefinedVariableSwitchesRulesOff)
{
    predefined.Add(u"LuFloatVariable", u"Time", u"TIME");
    predefined.Add(u"LuVectorVariable", u"Eye", u"EYE");
    LuFloatVariable f(0.0f, true, -1.0f, 1.0f);
    // The semantic goes in before the rename, so it is already there when SetName runs.
    f.SetVariableSemantic(u"TIME");
    f.SetName(u"Time");
    EXPECT_FALSE(f.IsClamped());

    LuVectorVariable v(1, 1, 1, 1, true, true, -1, 1);
    v.SetVariableSemantic(u"EYE");
    v.SetName(u"Eye");
    EXPECT_FALSE(v.IsClamped());
    EXPECT_FALSE(v.IsNormalized());

    LuFloatVariable plain(0.0f, true, -1.0f, 1.0f);
    plain.SetName(u"Time");
    EXPECT_TRUE(plain.IsClamped());
}

TEST_F(LuVariableTest, SavedAttributesAreExactAndLoadBack)
{
    // These numbers are exact both in binary and in six decimals, so the loaded values can be
    // compared with plain equality.
    LuFloatVariable f(0.5f, true, -2.0f, 3.0f);
    f.SetName(u"speed");
    f.SetIsArtistEditable(true);
    f.SetVariableSemantic(u"SPEED");
    LuString<LuWChar> path = Save(&f);
    // The dump covers the whole document, so an added, missing or reordered attribute fails here.
    // Floats are written with six decimals and flags as TRUE or FALSE.
    EXPECT_EQ(LuTestText(xml.Dump(doc)),
              "LUMORA(){LuFloatVariable(NAME=\"speed\",API=\"\",ARTIST_EDITABLE=\"TRUE\","
              "VARIABLE_SEMANTIC=\"SPEED\",VALUE=\"0.500000\",MIN=\"-2.000000\","
              "MAX=\"3.000000\",CLAMP=\"TRUE\")}");
    std::unique_ptr<LuNode> node(Load(path));
    // Load picks the class from the element's name, and the cast confirms that the right one was
    // created.
    LuFloatVariable *loaded = dynamic_cast<LuFloatVariable *>(node.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetValue(), 0.5f);
    EXPECT_EQ(loaded->GetMin(), -2.0f);
    EXPECT_EQ(loaded->GetMax(), 3.0f);
    EXPECT_TRUE(loaded->IsClamped());
    EXPECT_TRUE(loaded->IsArtistEditable());
    EXPECT_EQ(LuTestChars(loaded->GetVariableSemantic()), "SPEED");
}

// Compares descriptions, which hold the class wording and the value, so limits and flags are not
// checked here. The description shows six decimals, as the saved text does, so a colour channel
// such as 0.1 matches.
TEST_F(LuVariableTest, EveryValueClassRoundTrips)
{
    const float values16[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // The value lies inside its limits, as do the vector's below, so clamping during the load
    // cannot change it.
    LuIntegerVariable i(-7, true, -8, 9);
    LuBooleanVariable b(false);
    LuVectorVariable v(0.25f, -0.5f, 2.0f, 8.0f, true, false, -9.0f, 9.0f);
    LuColorVariable c(u"tint", 0.1f, 0.2f, 0.3f, 0.4f);
    LuMatrixVariable m(values16);
    std::vector<LuNode *> nodes = {&i, &b, &v, &c, &m};
    for (LuNode *original : nodes) {
        SCOPED_TRACE(LuTestText(original->GetType()));
        // Each Save adds another element under the root and returns the path of the last one, so
        // the nodes can share one document.
        std::unique_ptr<LuNode> loaded(Load(Save(original)));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(LuTestChars(loaded->GetDescription()), LuTestChars(original->GetDescription()));
    }
    EXPECT_EQ(LuTestText(c.GetName()), "tint");
}

TEST_F(LuVariableTest, FlagsLoadTrueOnlyForExactUpperCaseTRUE)
{
    struct Case
    {
        const char16_t *text;
        bool expected;
    } cases[] = {{u"TRUE", true}, {u"true", false}, {u"True", false}, {u"1", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(c.text)));
        // The same text goes into both flags, so one row checks the shared attribute and the value
        // together. The element is written by hand because Save writes only the upper-case form.
        LuString<LuWChar> path = Element(u"LuBooleanVariable", {{u"NAME", u"flag"},
                                                                {u"ARTIST_EDITABLE", c.text},
                                                                {u"VARIABLE_SEMANTIC", u""},
                                                                {u"VALUE", c.text}});
        // Starting from the opposite value shows that the load really sets it.
        LuBooleanVariable b(!c.expected);
        ASSERT_TRUE(b.LoadXMLData(doc, path.GetBuffer(), u"Lumora 1.6"));
        EXPECT_EQ(b.IsArtistEditable(), c.expected);
        EXPECT_EQ(b.GetValue(), c.expected);
    }
}

// A file without the semantic attribute has its variable's name looked up as a semantic of the
// same class. On a match the name becomes the semantic; otherwise the semantic is emptied.
TEST_F(LuVariableTest, MissingSemanticIsInferredFromTheName)
{
    predefined.Add(u"LuFloatVariable", u"Time", u"TIME");
    struct Case
    {
        const char16_t *name;
        const char16_t *type;
        const char *semantic;
    } cases[] = {
        {u"TIME", u"LuFloatVariable", "TIME"}, // listed for its class
        {u"Time", u"LuFloatVariable", ""},     // the entry's name does not count
        {u"TIME", u"LuIntegerVariable", ""},   // listed for another class only
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(c.name)) + " " + LuTestText(std::u16string(c.type)));
        // No semantic and no ARTIST_EDITABLE is given, yet the load must succeed, so both are
        // optional.
        LuString<LuWChar> path = Element(c.type, {{u"NAME", c.name},
                                                  {u"VALUE", u"0"},
                                                  {u"MIN", u"0"},
                                                  {u"MAX", u"1"},
                                                  {u"CLAMP", u"FALSE"}});
        std::unique_ptr<LuNode> node(host->CreateNode(c.type));
        LuVariable *variable = dynamic_cast<LuVariable *>(node.get());
        ASSERT_NE(variable, nullptr);
        // A leftover semantic shows that the load replaces it even when nothing is inferred: the
        // last two rows must end up empty, not with OLD.
        variable->SetVariableSemantic(u"OLD");
        ASSERT_TRUE(variable->LoadXMLData(doc, path.GetBuffer(), u"Lumora 1.0"));
        EXPECT_EQ(LuTestChars(variable->GetVariableSemantic()), c.semantic);
    }
}

// CLAMP is the missing attribute. Loading returns false but keeps what it has already read, so a
// caller must not take false to mean that the variable is unchanged.
TEST_F(LuVariableTest, MissingRequiredAttributeGivesAPartialLoad)
{
    LuString<LuWChar> path =
        Element(u"LuFloatVariable",
                {{u"NAME", u"f"}, {u"VALUE", u"0.75"}, {u"MIN", u"-4"}, {u"MAX", u"4"}});
    LuFloatVariable f;
    EXPECT_FALSE(f.LoadXMLData(doc, path.GetBuffer(), u"Lumora 1.6"));
    EXPECT_EQ(f.GetValue(), 0.75f);
    EXPECT_EQ(f.GetMin(), -4.0f);
    EXPECT_EQ(f.GetMax(), 4.0f);

    // This element lacks the name as well as the limits, and the load is refused too.
    LuString<LuWChar> noName = Element(u"LuFloatVariable", {{u"VALUE", u"1"}});
    EXPECT_FALSE(f.LoadXMLData(doc, noName.GetBuffer(), u"Lumora 1.6"));
}

// With a comma-decimal locale, the C library's own formatting would write 0,500000, and its
// parsing would stop at the point and read 0.25 as 0. Saving and loading must use the point
// whatever the locale.
TEST_F(LuVariableTest, NumbersIgnoreTheProcessLocale)
{
    // A null locale argument only queries the current setting.
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because the returned text belongs to the C library and a later setlocale call may
    // overwrite it.
    std::string saved = previous ? previous : "C";
    // scripts/install-deps installs the locales; without one the check cannot run, which
    // must show as a failure rather than a quiet pass.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the comma-decimal locale de_DE.UTF-8 is not installed (package locales-all)";
    LuFloatVariable f(0.5f);
    LuString<LuWChar> path = Save(&f);
    EXPECT_EQ(Attribute(path, u"VALUE"), "0.500000");
    LuString<LuWChar> element = Element(u"LuFloatVariable", {{u"NAME", u"g"},
                                                             {u"VALUE", u"0.25"},
                                                             {u"MIN", u"-1"},
                                                             {u"MAX", u"1"},
                                                             {u"CLAMP", u"FALSE"}});
    LuFloatVariable g;
    EXPECT_TRUE(g.LoadXMLData(doc, element.GetBuffer(), u"Lumora 1.6"));
    // The locale applies to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(g.GetValue(), 0.25f);
}

// In memory lines end in CR LF, in the file in LF alone. The saved block also begins with an extra
// line feed, which loading drops, so the text comes back exactly as it was.
TEST_F(LuVariableTest, StringTextBlockConvertsLineEnds)
{
    LuStringVariable s(u"first\r\nsecond");
    s.SetName(u"notes");
    LuString<LuWChar> path = Save(&s);
    EXPECT_EQ(LuTestText(xml.Dump(doc)),
              "LUMORA(){LuStringVariable(NAME=\"notes\",API=\"\",ARTIST_EDITABLE=\"FALSE\","
              "VARIABLE_SEMANTIC=\"\"){LuTextDataBlock(TYPE=\"TEXT\"){<![CDATA[\nfirst\nsecond]]>}}"
              "}");
    std::unique_ptr<LuNode> node(Load(path));
    LuStringVariable *loaded = dynamic_cast<LuStringVariable *>(node.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(LuTestText(loaded->GetValue()), "first\r\nsecond");
    // The block was taken out of the document so that the child loader does not meet it.
    EXPECT_EQ(xml.GetNumChildren(doc, path.GetBuffer()), 0);
}

// Without a text block the string is taken from the VALUE attribute, and its bare line feed
// becomes CR LF.
TEST_F(LuVariableTest, StringFromOlderValueAttribute)
{
    LuString<LuWChar> path = Element(u"LuStringVariable", {{u"NAME", u"s"}, {u"VALUE", u"a\nb"}});
    LuStringVariable s;
    ASSERT_TRUE(s.LoadXMLData(doc, path.GetBuffer(), u"Lumora 1.0"));
    EXPECT_EQ(LuTestText(s.GetValue()), "a\r\nb");

    // With neither a block nor a VALUE attribute there is no text to read, so the load fails.
    LuString<LuWChar> empty = Element(u"LuStringVariable", {{u"NAME", u"t"}});
    EXPECT_FALSE(s.LoadXMLData(doc, empty.GetBuffer(), u"Lumora 1.0"));
}

// The heading in brackets comes from the entry's name, so a semantic of TIME shows as Time.
// Colours are marked predefined without a name, and a string's description is just its text in
// both cases.
TEST_F(LuVariableTest, DescriptionsAreExact)
{
    predefined.Add(u"LuFloatVariable", u"Time", u"TIME");
    predefined.Add(u"LuIntegerVariable", u"Frame", u"FRAME");
    predefined.Add(u"LuBooleanVariable", u"Flag", u"FLAG");
    predefined.Add(u"LuVectorVariable", u"Eye", u"EYE");
    predefined.Add(u"LuColorVariable", u"Ambient", u"AMBIENT");
    predefined.Add(u"LuMatrixVariable", u"View", u"VIEW");
    const float m[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    struct Case
    {
        std::function<LuVariable *()> make;
        const char *plain;
        const char *predefinedText;
        const char16_t *semantic;
    } cases[] = {
        {[] { return new LuFloatVariable(0.5f); }, "Float variable: 0.500000",
         "Predefined (Time) float variable: 0.500000", u"TIME"},
        {[] { return new LuIntegerVariable(-3); }, "Integer variable: -3",
         "Predefined (Frame) integer variable: -3", u"FRAME"},
        {[] { return new LuBooleanVariable(false); }, "Boolean variable: FALSE",
         "Predefined (Flag) boolean variable: FALSE", u"FLAG"},
        {[] { return new LuVectorVariable(1, 2, 3, 4); },
         "Float[4] vector:\n1.000000, 2.000000, 3.000000, 4.000000",
         "Predefined (Eye) float[4] vector:\n1.000000, 2.000000, 3.000000, 4.000000", u"EYE"},
        {[] { return new LuColorVariable(0.5f, 0.25f, 0, 1); },
         "Color RGBA(float) variable:\n 0.500000, 0.250000, 0.000000, 1.000000",
         "Predefined color RGBA(float) variable:\n 0.500000, 0.250000, 0.000000, 1.000000",
         u"AMBIENT"},
        {[m] { return new LuMatrixVariable(m); },
         "Float[4x4] matrix:\n1.000000, 2.000000, 3.000000, 4.000000\n5.000000, 6.000000, "
         "7.000000, 8.000000\n9.000000, 10.000000, 11.000000, 12.000000\n13.000000, 14.000000, "
         "15.000000, 16.000000",
         "Predefined (View) float[4x4] matrix:\n1.000000, 2.000000, 3.000000, 4.000000\n5.000000, "
         "6.000000, 7.000000, 8.000000\n9.000000, 10.000000, 11.000000, 12.000000\n13.000000, "
         "14.000000, 15.000000, 16.000000",
         u"VIEW"},
        {[] { return new LuStringVariable(u"just text"); }, "just text", "just text", u"TIME"},
    };
    for (const Case &c : cases) {
        std::unique_ptr<LuVariable> v(c.make());
        SCOPED_TRACE(LuTestText(v->GetType()));
        EXPECT_EQ(LuTestChars(v->GetDescription()), c.plain);
        // The same object is described again after only its semantic changes, so any difference
        // comes from the predefined lookup.
        v->SetVariableSemantic(c.semantic);
        EXPECT_EQ(LuTestChars(v->GetDescription()), c.predefinedText);
    }

    // Without a predefined list the heading is left out.
    host->predefinedVariables = nullptr;
    // SetUp connects the list again for each test, so clearing the pointer does not affect later
    // ones.
    EXPECT_EQ(LuTestChars(LuFloatVariable(0.5f).GetDescription()), "0.500000");
}

TEST_F(LuVariableTest, CloneCopiesValuesAndVariableFields)
{
    LuVectorVariable v(1, 2, 3, 4, true, false, -5, 5);
    v.SetIsArtistEditable(true);
    v.SetVariableSemantic(u"DIR");
    // The clone is made while the node database is locked, and the lock is released straight
    // afterwards.
    host->LockNodeDatabase();
    std::unique_ptr<LuNode> copy(v.Clone(false));
    host->UnlockNodeDatabase();
    LuVectorVariable *clone = dynamic_cast<LuVectorVariable *>(copy.get());
    // Clone returns the base type, so the cast shows that the copy kept its class.
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetValue(3), 4.0f);
    EXPECT_EQ(clone->GetMax(), 5.0f);
    EXPECT_TRUE(clone->IsClamped());
    EXPECT_TRUE(clone->IsArtistEditable());
    EXPECT_EQ(LuTestChars(clone->GetVariableSemantic()), "DIR");
}
