/*
 * Exercises a table whose element type, shape, limits and flags can change after construction.
 * Most tests fill a float table, change one property and read the elements back; the XML tests
 * either round-trip a table or build elements by hand to reach input that the setters could not
 * produce. The setters hold each side between 1 and 4, while loading takes larger shapes up to a
 * bound on the element count. Reads outside the table answer zero.
 */
#include "LuDynamicVariable.h"

#include "LuErrorLog.h"
#include "LuStringVariable.h"
#include "LuTestTempDir.h"
#include "LuUnicode.h"
#include "LuVariableTestFixture.h"

#include <memory>

class LuDynamicVariableTest : public LuVariableHostTest
{
protected:
    typedef LuDynamicVariable D;

    // A float table of the shape holding the values row by row.
    static void Fill(LuDynamicVariable &table, int rows, int columns, std::vector<float> values)
    {
        // The shape comes first because writes outside the table are ignored. The table must hold
        // floats, each side must be 1 to 4, and values needs at least rows * columns entries;
        // further ones are not used.
        table.SetNumRows(rows);
        table.SetNumColumns(columns);
        // Splits a running index into a position: with three columns, i = 4 is row 1, column 1.
        for (int i = 0; i < rows * columns; ++i)
            table.SetFloatData(i / columns, i % columns, values[static_cast<size_t>(i)]);
    }
};

TEST_F(LuDynamicVariableTest, NewTableIsOneFloatZeroWithUnitLimits)
{
    LuDynamicVariable t;
    EXPECT_EQ(LuTestText(t.GetTypeChain()), "LuNode.LuVariable.LuDynamicVariable");
    EXPECT_EQ(t.GetDynamicVariableType(), D::LU_DYNAMIC_VARIABLE_FLOAT);
    EXPECT_EQ(t.GetNumRows(), 1);
    EXPECT_EQ(t.GetNumColumns(), 1);
    EXPECT_EQ(t.GetFloatData(0, 0), 0.0f);
    // Starting from 0 shows that GetFloatMinMax really writes -1 and 1.
    float lo = 0, hi = 0;
    t.GetFloatMinMax(lo, hi);
    EXPECT_EQ(lo, -1.0f);
    EXPECT_EQ(hi, 1.0f);
    EXPECT_FALSE(t.IsFixedSize());
    EXPECT_FALSE(t.IsClamped());
    EXPECT_FALSE(t.IsNormalized());
    EXPECT_EQ(t.GetDynamicVariableTypeElementSize(), 4);
}

TEST_F(LuDynamicVariableTest, ResizingLimitsCountsAndKeepsTheOverlap)
{
    // One request is used for both sides, so rows is the expected column count as well.
    struct Case
    {
        int request;
        int rows;
    } cases[] = {{0, 1}, {-3, 1}, {9, 4}, {3, 3}, {4, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request);
        LuDynamicVariable t;
        t.SetNumRows(c.request);
        t.SetNumColumns(c.request);
        EXPECT_EQ(t.GetNumRows(), c.rows);
        EXPECT_EQ(t.GetNumColumns(), c.rows);
    }

    LuDynamicVariable t;
    // A third row is added as zeros below the old values.
    Fill(t, 2, 2, {1, 2, 3, 4});
    t.SetNumRows(3);
    const float grown[3][2] = {{1, 2}, {3, 4}, {0, 0}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(t.GetFloatData(r, c), grown[r][c]) << r << "," << c;
    // Dropping a column has to move elements, not just shorten the block: row by row the table is
    // 1, 2, 3, 4, 0, 0, and cutting that off would put 2 at (1, 0) instead of 3.
    t.SetNumColumns(1);
    EXPECT_EQ(t.GetFloatData(1, 0), 3.0f);
}

TEST_F(LuDynamicVariableTest, ElementConversions)
{
    // A float becomes true only above 0.5, so 0.5 is false, 0.51 is true and -2.5 is false.
    // Integers round to nearest with halves away from zero: 0.5 gives 1 and -2.5 gives -3, where
    // truncation would give 0 and -2.
    struct Case
    {
        D::DynamicVariableType to;
        int expected[3];
    } cases[] = {
        {D::LU_DYNAMIC_VARIABLE_BOOLEAN, {0, 1, 0}},
        {D::LU_DYNAMIC_VARIABLE_INTEGER, {1, 1, -3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to);
        LuDynamicVariable t;
        Fill(t, 1, 3, {0.5f, 0.51f, -2.5f});
        ASSERT_TRUE(t.SetDynamicVariableType(c.to));
        for (int i = 0; i < 3; ++i) {
            // Booleans are widened to int so that one comparison serves both types.
            int got = c.to == D::LU_DYNAMIC_VARIABLE_BOOLEAN ? t.GetBooleanData(0, i)
                                                             : t.GetIntegerData(0, i);
            EXPECT_EQ(got, c.expected[i]) << i;
        }
        // The float block is offered only while the elements are floats.
        EXPECT_EQ(t.GetFloatDataBlock(), nullptr);
    }

    // Back to float: integers and booleans become their values.
    LuDynamicVariable b;
    // 0.7 becomes true and returns as 1.0; the fraction is lost on the way.
    Fill(b, 1, 2, {0.0f, 0.7f});
    b.SetDynamicVariableType(D::LU_DYNAMIC_VARIABLE_BOOLEAN);
    b.SetDynamicVariableType(D::LU_DYNAMIC_VARIABLE_FLOAT);
    EXPECT_EQ(b.GetFloatData(0, 0), 0.0f);
    EXPECT_EQ(b.GetFloatData(0, 1), 1.0f);
}

TEST_F(LuDynamicVariableTest, ClampedIntegerTableConvertedToFloatKeepsItsLimits)
{
    LuDynamicVariable t;
    t.SetNumColumns(3);
    t.SetDynamicVariableType(D::LU_DYNAMIC_VARIABLE_INTEGER);
    t.SetIntegerMinMax(5, 0); // ordered on storing
    t.SetIntegerData(0, 0, -4);
    t.SetIntegerData(0, 1, 3);
    t.SetIntegerData(0, 2, 12);
    EXPECT_EQ(t.GetIntegerData(0, 2), 12); // stored unclamped
    t.SetIsClamped(true);
    // The limits must be converted along with the elements. Under a new float table's limits of -1
    // to 1, the 3 would end as 1; with 0 to 5 carried over, -4, 3 and 12 become 0, 3 and 5.
    t.SetDynamicVariableType(D::LU_DYNAMIC_VARIABLE_FLOAT);
    float lo = -1, hi = -1;
    t.GetFloatMinMax(lo, hi);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, 5.0f);
    EXPECT_EQ(t.GetFloatData(0, 0), 0.0f);
    EXPECT_EQ(t.GetFloatData(0, 1), 3.0f);
    EXPECT_EQ(t.GetFloatData(0, 2), 5.0f);
}

TEST_F(LuDynamicVariableTest, PositionsOutsideTheTableAndOtherTypesAreIgnored)
{
    LuDynamicVariable t;
    Fill(t, 2, 3, {1, 2, 3, 4, 5, 6});
    // Row and column need separate checks. Position (0, 3) in this 2x3 table would be flat index
    // 3, a valid element holding 4, so testing the flat index alone would let it through.
    struct Case
    {
        int row;
        int column;
    } cases[] = {{2, 0}, {0, 3}, {-1, 0}, {0, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        t.SetFloatData(c.row, c.column, 9.0f);
        EXPECT_EQ(t.GetFloatData(c.row, c.column), 0.0f);
    }
    // Access through another element type reads 0 and writes nothing; there is no conversion on
    // the fly.
    EXPECT_EQ(t.GetIntegerData(0, 0), 0);
    t.SetIntegerData(0, 0, 7);
    EXPECT_EQ(t.GetFloatData(0, 0), 1.0f);
    float sum = 0;
    for (int i = 0; i < 6; ++i)
        sum += t.GetFloatDataBlock()[i];
    // 1 + 2 + 3 + 4 + 5 + 6 = 21, so none of the writes of 9 landed on some other element.
    EXPECT_EQ(sum, 21.0f);

    int lo = 42, hi = 42;
    t.GetIntegerMinMax(lo, hi);
    EXPECT_EQ(lo, 42); // not an integer table: outputs untouched
}

TEST_F(LuDynamicVariableTest, NormalisesOnlyVectorShapedFloatTables)
{
    // Only a single row or column of three or four elements counts as a vector. (3, 4, 0) has
    // length 5 and becomes (0.6, 0.8, 0); in the 4x1 case the fourth element, 9, is neither
    // measured nor scaled. A 2x2 table has four elements but is not a vector, and two elements are
    // too few.
    struct Case
    {
        int rows;
        int columns;
        std::vector<float> in;
        std::vector<float> out;
    } cases[] = {
        {1, 3, {3, 4, 0}, {0.6f, 0.8f, 0}},
        {4, 1, {0, 3, 4, 9}, {0, 0.6f, 0.8f, 9}},
        {2, 2, {3, 4, 0, 1}, {3, 4, 0, 1}},
        {1, 2, {3, 4}, {3, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns));
        LuDynamicVariable t;
        Fill(t, c.rows, c.columns, c.in);
        // Refilling after the flag is set makes the update below, not the change of the flag,
        // responsible for the result.
        t.SetIsNormalized(true);
        Fill(t, c.rows, c.columns, c.in);   // stored as given ...
        t.Update(LU_NODE_UPDATE_VALUE, &t); // ... and normalised by the node's own update
        for (size_t i = 0; i < c.out.size(); ++i)
            EXPECT_FLOAT_EQ(t.GetFloatDataBlock()[i], c.out[i]) << i;
    }
}

TEST_F(LuDynamicVariableTest, PredefinedTableIsNeitherClampedNorNormalised)
{
    predefined.Add(u"LuFloat3Variable", u"LightDir", u"LIGHTDIR");
    LuDynamicVariable t;
    Fill(t, 1, 3, {3, 4, 0});
    t.SetIsFixedSize(true);
    t.SetVariableSemantic(u"LIGHTDIR");
    // The rest has meaning only if the table really matches the predefined list.
    ASSERT_TRUE(t.IsPredefinedVariable());
    t.SetIsNormalized(true);
    t.SetIsClamped(true);
    // Clamping to the default limits would give 1 and 1, normalising 0.6 and 0.8; the untouched 3
    // and 4 rule out both.
    EXPECT_EQ(t.GetFloatData(0, 0), 3.0f);
    EXPECT_EQ(t.GetFloatData(0, 1), 4.0f);
    // Renaming to the listed name also clears the flags, which until then were set but had no
    // effect.
    t.SetName(u"LightDir");
    EXPECT_FALSE(t.IsClamped());
    EXPECT_FALSE(t.IsNormalized());
}

TEST_F(LuDynamicVariableTest, SavesAValueContainerAndLoadsItBack)
{
    LuDynamicVariable t;
    t.SetName(u"weights");
    Fill(t, 2, 2, {0.5f, -1, 2, 3});
    t.SetFloatMinMax(-4, 4);
    t.SetIsFixedSize(true);
    LuString<LuWChar> path = Save(&t);
    // Each element is written with its own row and column index, so the values do not depend on
    // their order in the file.
    EXPECT_EQ(LuTestText(xml.Dump(doc)),
              "LUMORA(){LuDynamicVariable(NAME=\"weights\",API=\"\",ARTIST_EDITABLE=\"FALSE\","
              "VARIABLE_SEMANTIC=\"\",VARIABLE_TYPE=\"FLOAT\",ROWS=\"2\",COLUMNS=\"2\","
              "FIXED_SIZE=\"TRUE\",MIN=\"-4.000000\",MAX=\"4.000000\",CLAMP=\"FALSE\","
              "NORMALIZE=\"FALSE\"){LuDynamicVariableValueContainer(){"
              "LuDynamicVariableValue(ROW_INDEX=\"0\",COLUMN_INDEX=\"0\",VALUE=\"0.500000\")"
              "LuDynamicVariableValue(ROW_INDEX=\"0\",COLUMN_INDEX=\"1\",VALUE=\"-1.000000\")"
              "LuDynamicVariableValue(ROW_INDEX=\"1\",COLUMN_INDEX=\"0\",VALUE=\"2.000000\")"
              "LuDynamicVariableValue(ROW_INDEX=\"1\",COLUMN_INDEX=\"1\",VALUE=\"3.000000\")}}}");
    // Indented one blank per level, the values one level deeper than their container.
    EXPECT_NE(xml.Dump(doc, true).find(u"{\"\n  \"LuDynamicVariableValueContainer(){\"\n   \""),
              std::u16string::npos);

    std::unique_ptr<LuNode> node(Load(path));
    LuDynamicVariable *loaded = dynamic_cast<LuDynamicVariable *>(node.get());
    ASSERT_NE(loaded, nullptr);
    // The description contains type, shape and values, so one comparison covers all three; the
    // fixed-size flag is not in it and is checked separately.
    EXPECT_EQ(LuTestChars(loaded->GetDescription()), LuTestChars(t.GetDescription()));
    EXPECT_TRUE(loaded->IsFixedSize());
    // Loading consumes the container, and a table without one is refused, so a saved element
    // serves for one load.
    EXPECT_EQ(xml.GetNumChildren(doc, path.GetBuffer()), 0); // container taken out
}

TEST_F(LuDynamicVariableTest, IntegerAndBooleanTablesRoundTrip)
{
    for (D::DynamicVariableType type :
         {D::LU_DYNAMIC_VARIABLE_INTEGER, D::LU_DYNAMIC_VARIABLE_BOOLEAN}) {
        SCOPED_TRACE(type);
        LuDynamicVariable t;
        // As booleans, 2 and 7 both become true; as integers they stay distinct.
        Fill(t, 1, 3, {0, 2, 7});
        t.SetDynamicVariableType(type);
        std::unique_ptr<LuNode> node(Load(Save(&t)));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(LuTestChars(node->GetDescription()), LuTestChars(t.GetDescription()));
    }
}

TEST_F(LuDynamicVariableTest, ShapesAreTakenAsWrittenUpToABoundOnTheElementCount)
{
    // The refusals are logged; the log goes to a scratch folder.
    LuTestTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    // The log file name is shared by the whole program, so it is set back at the end of the test.
    LuSetErrorLogFileName(LuUtf8ToUtf16(dir.Path("Error.txt")).c_str());
    LuSetupErrorLog(u"", 0, false, false);
    LuErrorLogExact(nullptr);
    struct Case
    {
        const char16_t *rows;
        const char16_t *columns;
        bool loads;
    };
    // The bound is 4096 elements: 64 x 64 is exactly that and loads, while 65 x 64 = 4160 and 4097
    // x 1 do not. 2147483647 x 4 would wrap to -4 in 32-bit arithmetic, so a plain int product
    // compared with the bound would accept it. 99999999999 does not fit an int, and "abc" is no
    // number at all.
    const Case cases[] = {
        // Tables wider or taller than 4 are written by shader declarations (1x6, 8x1, 6x3).
        {u"5", u"1", true},
        {u"1", u"6", true},
        {u"8", u"1", true},
        {u"6", u"3", true},
        {u"64", u"64", true},
        // Absurd shapes are refused before anything is allocated.
        {u"0", u"1", false},
        {u"-1", u"2", false},
        {u"2", u"-4", false},
        {u"4097", u"1", false},
        {u"65", u"64", false},
        {u"1000000", u"1000000", false},
        {u"2147483647", u"4", false},
        {u"99999999999", u"1", false},
        {u"abc", u"1", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(c.rows)) + "x" +
                     LuTestText(std::u16string(c.columns)));
        // Built by hand, because SetNumRows and SetNumColumns stop at 4.
        LuString<LuWChar> path = Element(u"LuDynamicVariable", {{u"NAME", u"t"},
                                                                {u"VARIABLE_TYPE", u"FLOAT"},
                                                                {u"ROWS", c.rows},
                                                                {u"COLUMNS", c.columns},
                                                                {u"FIXED_SIZE", u"FALSE"},
                                                                {u"MIN", u"0"},
                                                                {u"MAX", u"1"},
                                                                {u"CLAMP", u"FALSE"},
                                                                {u"NORMALIZE", u"FALSE"}});
        LuString<LuWChar> container;
        ASSERT_TRUE(
            xml.AddElement(doc, path.GetBuffer(), u"LuDynamicVariableValueContainer", &container));
        LuString<LuWChar> valuePath;
        ASSERT_TRUE(
            xml.AddElement(doc, container.GetBuffer(), u"LuDynamicVariableValue", &valuePath));
        // The single value sits at row 4, column 0, which exists only in shapes with more than
        // four rows; in the 1x6 table it is skipped.
        xml.AddAttribute(doc, valuePath.GetBuffer(), u"ROW_INDEX", u"4");
        xml.AddAttribute(doc, valuePath.GetBuffer(), u"COLUMN_INDEX", u"0");
        xml.AddAttribute(doc, valuePath.GetBuffer(), u"VALUE", u"7.5");
        LuDynamicVariable t;
        // Known contents beforehand make it visible whether a refused load changed something.
        Fill(t, 2, 2, {1, 2, 3, 4});
        // Recording surrounds just the load, so the record belongs to this case.
        LuErrorLogRecordStart();
        EXPECT_EQ(t.LoadXMLData(doc, path.GetBuffer(), u"Lumora 1.6"), c.loads);
        LuErrorLogRecordStop();
        if (c.loads) {
            // The text is parsed only in this branch, since std::stoi throws on entries such as
            // "abc".
            int rows = std::stoi(LuTestText(std::u16string(c.rows)));
            int columns = std::stoi(LuTestText(std::u16string(c.columns)));
            EXPECT_EQ(t.GetNumRows(), rows);
            EXPECT_EQ(t.GetNumColumns(), columns);
            // The former 1 is gone: a loaded table starts from zeros, and elements without a
            // written value stay zero.
            EXPECT_EQ(t.GetFloatData(0, 0), 0.0f);
            EXPECT_EQ(t.GetFloatData(4, 0), rows > 4 ? 7.5f : 0.0f);
            EXPECT_EQ(LuTestChars(LuGetErrorLogRecord()), "");
        } else {
            // The test never names t, so the name in the message comes from the NAME attribute of
            // the refused element.
            EXPECT_NE(LuTestChars(LuGetErrorLogRecord()).find("Dynamic variable t: "),
                      std::string::npos);
            EXPECT_EQ(t.GetNumRows(), 2);
            EXPECT_EQ(t.GetNumColumns(), 2);
            EXPECT_EQ(t.GetFloatData(1, 1), 4.0f);
        }
    }
    // Later tests must not go on logging into the scratch folder.
    LuSetErrorLogFileName(u"Error.txt");
}

TEST_F(LuDynamicVariableTest, ARefusedTableKeepsItsTypeAndValues)
{
    LuDynamicVariable t;
    Fill(t, 2, 2, {1, 2, 3, 4});
    struct Case
    {
        const char16_t *rows;
        const char16_t *fixed;
    };
    // Refused by the shape, then by a missing attribute after the shape.
    const Case cases[] = {{u"0", u"TRUE"}, {u"2", nullptr}};
    // The same table goes through both cases, so the second also relies on the first having left
    // it intact.
    for (const Case &c : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(c.rows)));
        Attributes attributes = {
            {u"NAME", u"t"}, {u"VARIABLE_TYPE", u"INTEGER"}, {u"ROWS", c.rows}, {u"COLUMNS", u"2"}};
        if (c.fixed)
            attributes.push_back({u"FIXED_SIZE", c.fixed});
        LuString<LuWChar> path = Element(u"LuDynamicVariable", attributes);
        EXPECT_FALSE(t.LoadXMLData(doc, path.GetBuffer(), u"Lumora 1.6"));
        EXPECT_EQ(t.GetDynamicVariableType(), D::LU_DYNAMIC_VARIABLE_FLOAT);
        EXPECT_FALSE(t.IsFixedSize());
        EXPECT_EQ(t.GetFloatData(1, 1), 4.0f);
    }
}

TEST_F(LuDynamicVariableTest, ChildrenAreWrittenBeforeTheValueContainer)
{
    // The document type puts plug-in data and a string variable in front of the container.
    LuDynamicVariable t;
    t.SetName(u"weights");
    host->SetBusy(true);
    LuStringVariable *note = new LuStringVariable;
    note->SetName(u"note");
    ASSERT_TRUE(t.AddChild(note));
    host->SetBusy(false);
    LuString<LuWChar> path = Save(&t);
    std::u16string dump = xml.Dump(doc);
    size_t child = dump.find(u"LuStringVariable(");
    size_t container = dump.find(u"LuDynamicVariableValueContainer(");
    // Both finds are checked before the positions are compared: npos is the largest size_t, so a
    // missing container would otherwise pass as coming after the child.
    ASSERT_NE(child, std::u16string::npos);
    ASSERT_NE(container, std::u16string::npos);
    EXPECT_LT(child, container);
    // Indented as before: the container on its own line, the element closed after it.
    std::u16string indented = xml.Dump(doc, true);
    EXPECT_NE(indented.find(u"\"\n  \"LuDynamicVariableValueContainer(){\"\n   \""),
              std::u16string::npos);

    std::unique_ptr<LuNode> node(Load(path));
    ASSERT_NE(node, nullptr);
    // Exactly one child: the value container is table data and must not turn up as a node.
    ASSERT_EQ(node->GetNumChildren(), 1);
    EXPECT_EQ(LuTestText(node->GetChild(0)->GetName()), "note");
    EXPECT_EQ(LuTestChars(node->GetDescription()), LuTestChars(t.GetDescription()));
}

TEST_F(LuDynamicVariableTest, ValueContainerIsRequiredAndPositionsOutsideAreIgnored)
{
    Attributes attributes = {
        {u"NAME", u"t"},    {u"VARIABLE_TYPE", u"INTEGER"}, {u"ROWS", u"1"},
        {u"COLUMNS", u"2"}, {u"FIXED_SIZE", u"FALSE"},      {u"MIN", u"-3"},
        {u"MAX", u"3"},     {u"CLAMP", u"FALSE"},           {u"NORMALIZE", u"FALSE"}};
    // Every attribute is valid here; the absent container alone makes the load fail.
    LuString<LuWChar> bare = Element(u"LuDynamicVariable", attributes);
    LuDynamicVariable t;
    EXPECT_FALSE(t.LoadXMLData(doc, bare.GetBuffer(), u"Lumora 1.6"));

    LuString<LuWChar> path = Element(u"LuDynamicVariable", attributes);
    LuString<LuWChar> container;
    ASSERT_TRUE(
        xml.AddElement(doc, path.GetBuffer(), u"LuDynamicVariableValueContainer", &container));
    // Each entry is row, column, value. The second lies in row 1 of a one-row table and is skipped
    // without failing the load; the others come in reverse order, so the indices and not the
    // document order must decide where they go.
    const char16_t *values[][3] = {{u"0", u"1", u"9"}, {u"1", u"0", u"8"}, {u"0", u"0", u"-2"}};
    for (auto &v : values) {
        LuString<LuWChar> valuePath;
        ASSERT_TRUE(
            xml.AddElement(doc, container.GetBuffer(), u"LuDynamicVariableValue", &valuePath));
        xml.AddAttribute(doc, valuePath.GetBuffer(), u"ROW_INDEX", v[0]);
        xml.AddAttribute(doc, valuePath.GetBuffer(), u"COLUMN_INDEX", v[1]);
        xml.AddAttribute(doc, valuePath.GetBuffer(), u"VALUE", v[2]);
    }
    ASSERT_TRUE(t.LoadXMLData(doc, path.GetBuffer(), u"Lumora 1.6"));
    EXPECT_EQ(t.GetDynamicVariableType(), D::LU_DYNAMIC_VARIABLE_INTEGER);
    EXPECT_EQ(t.GetIntegerData(0, 0), -2);
    EXPECT_EQ(t.GetIntegerData(0, 1), 9); // read unclamped
    int lo = 0, hi = 0;
    t.GetIntegerMinMax(lo, hi);
    EXPECT_EQ(lo, -3);
    EXPECT_EQ(hi, 3);
}

TEST_F(LuDynamicVariableTest, DescriptionsAreExact)
{
    LuDynamicVariable boolean;
    boolean.SetDynamicVariableType(D::LU_DYNAMIC_VARIABLE_BOOLEAN);
    // The blank after FALSE belongs to the expected text.
    EXPECT_EQ(LuTestChars(boolean.GetDescription()), "Boolean variable: FALSE ");

    // One element has no size in its heading. A single row or column shows just its length, and
    // its value line starts with a blank; a true table shows rows x columns and puts each row on
    // its own line without that blank.
    struct Case
    {
        int rows;
        int columns;
        const char *text;
    } cases[] = {
        {1, 1, "Float variable: 1.000000"},
        {1, 3, "Float variable [3]:\n 1.000000, 2.000000, 3.000000"},
        {4, 1, "Float variable [4]:\n 1.000000, 2.000000, 3.000000, 4.000000"},
        {2, 2, "Float variable [2x2]:\n1.000000, 2.000000\n3.000000, 4.000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        LuDynamicVariable t;
        // All shapes get the same four numbers and take the first rows * columns of them.
        Fill(t, c.rows, c.columns, {1, 2, 3, 4});
        EXPECT_EQ(LuTestChars(t.GetDescription()), c.text);
    }

    LuDynamicVariable ints;
    Fill(ints, 1, 2, {1, 2});
    ints.SetDynamicVariableType(D::LU_DYNAMIC_VARIABLE_INTEGER);
    EXPECT_EQ(LuTestChars(ints.GetDescription()), "Integer variable [2]:\n 1, 2");

    predefined.Add(u"LuFloat3Variable", u"LightDir", u"LIGHTDIR");
    LuDynamicVariable listed;
    Fill(listed, 3, 1, {1, 2, 3});
    listed.SetIsFixedSize(true);
    listed.SetVariableSemantic(u"LIGHTDIR");
    // The table itself was never named; "LightDir" is the name of the list entry matched through
    // its semantic.
    EXPECT_EQ(LuTestChars(listed.GetDescription()),
              "Predefined (LightDir) float variable [3]:\n 1.000000, 2.000000, 3.000000");
}

TEST_F(LuDynamicVariableTest, CloneCopiesTheTable)
{
    LuDynamicVariable t;
    Fill(t, 2, 3, {1, 2, 3, 4, 5, 6});
    t.SetIsClamped(true);
    t.SetFloatMinMax(0, 10);
    host->LockNodeDatabase();
    std::unique_ptr<LuNode> copy(t.Clone(false));
    host->UnlockNodeDatabase();
    LuDynamicVariable *clone = dynamic_cast<LuDynamicVariable *>(copy.get());
    ASSERT_NE(clone, nullptr);
    // Compared with the original as it stands after the calls above, not with the numbers first
    // filled in.
    EXPECT_EQ(LuTestChars(clone->GetDescription()), LuTestChars(t.GetDescription()));
    EXPECT_TRUE(clone->IsClamped());
    // The clone needs storage of its own, or changing one table would change the other.
    EXPECT_NE(clone->GetFloatDataBlock(), t.GetFloatDataBlock());
}
