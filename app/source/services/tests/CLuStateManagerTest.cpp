// The state manager: reading and writing state description files, display texts of every value
// type, table selection by API text, and the six description files the program ships.
#include "CLuStateManager.h"

#include "LuTestFiles.h"
#include "LuUnicode.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>

namespace {

// gtest builds a new fixture object for each test, so a test starts with an empty manager and a
// temporary directory of its own; records added in one test cannot shift the indexes another
// relies on.
class CLuStateManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/lustatesXXXXXX";
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        // The recursive delete also takes files the manager itself saved into the directory, not
        // just those from Write.
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // Stores the text byte for byte and returns the path in UTF-16, the form the manager takes.
    // Callers pass c_str() of the returned temporary directly, which is valid until the end of the
    // full expression, so the pointer must not be kept beyond the call.
    std::u16string Write(const char *name, const std::string &text)
    {
        std::string path = dir + "/" + name;
        FILE *file = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        return LuUtf8ToUtf16(path);
    }
    // Turns a null pointer into "(null)", so that tables of expected texts can also state that
    // there is no text, and no std::string is built from null.
    static std::string Text(const LuWChar *text) { return text ? LuUtf16ToUtf8(text) : "(null)"; }

    std::string dir;
    CLuStateManager states;
};

// Holds a state for each type word the display test needs. ENUM_WITH_FLAG appears twice: ARG has
// the LU_FLAG_START_POS entry, 4294967280 or 0xFFFFFFF0, while PLAIN has none and so takes the
// other path for telling flags from plain values.
const char *const kSample = "// render states\n"
                            "CULL 22 ENUM\n{\n   NONE 1\n   CW 2\n   CCW 3\n}\n\n"
                            "ZWRITE 14 BOOL\n"
                            "REF 24 INT\n"
                            "BIAS 195 FLOAT\n"
                            "MASKED 58 MASK\n"
                            "FOG 34 COLOR\n"
                            "WRITE 168 FLAG\n{\n   A 1\n   B 2\n   C 4\n}\n"
                            "ARG 2 ENUM_WITH_FLAG\n{\n   LU_FLAG_START_POS 4294967280\n"
                            "   DIFFUSE 0\n   CURRENT 1\n   TEXTURE 2\n   COMPLEMENT 16\n"
                            "   REPLICATE 32\n}\n"
                            "PLAIN 3 ENUM_WITH_FLAG\n{\n   LOW 1\n   HIGH 8\n}\n";

TEST_F(CLuStateManagerTest, DisplayTextOfEveryValueType)
{
    ASSERT_TRUE(states.ParseStateFile(u"D3D", CLuStateManager::RENDER,
                                      Write("sample.txt", kSample).c_str()));
    struct Case
    {
        uint32_t id;
        // The raw 32 bits, whatever the state's type. 1065353216 is 0x3F800000, the bits of the
        // float 1.0, and 4294967295 has the same bits as the signed number -1.
        uint32_t value;
        // WRITE with 5 is 1 + 4, hence "A | C", while 8 matches no flag and gives "0" instead of a
        // null text. For ARG, 0x22 splits into 2 (TEXTURE) and 0x20 (REPLICATE); 0x10 leaves a low
        // part of 0, which has a name too, so DIFFUSE is printed along with the flag.
        const char *text;
    } cases[] = {
        {22, 3, "CCW"},
        {22, 7, "(null)"}, // an ENUM value without a name
        {14, 5, "TRUE"},   // any non-zero BOOL is TRUE
        {14, 0, "FALSE"},
        {24, 4294967295u, "-1"},
        {195, 1065353216u, "1.000000"},
        {58, 255, "0xff"},
        {34, 0xFF808080u, "0xff808080"},
        {168, 5, "A | C"},
        {168, 8, "0"},
        {2, 0x22, "TEXTURE | REPLICATE"},
        {2, 0x10, "DIFFUSE | COMPLEMENT"},
        {2, 1, "CURRENT"},
        // Without a start entry the value itself is the threshold: entries from it up are
        // flags, entries below must equal the value's low bits.
        {3, 9, "HIGH"},
        {3, 1, "LOW"},
        {99, 0, "(null)"}, // unknown state
    };
    // EXPECT lets the loop go on after a mismatch, and the trace tells which id and value it
    // belongs to.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " = " + std::to_string(c.value));
        EXPECT_EQ(Text(states.GetRenderStateValueText(u"D3D", c.id, c.value)), c.text);
    }
}

// The file order BIG, TWO, ZERO, DUP becomes ZERO 0, TWO 2, BIG 4294967295. A signed comparison
// would treat BIG as -1 and put it first. DUP repeats the number 2 and is dropped, as TWO came
// earlier.
TEST_F(CLuStateManagerTest, ValuesAreSortedUnsignedAndTheFirstNameOfANumberWins)
{
    // The whole state stands on one line, which also shows that the parser needs no line breaks
    // between tokens.
    ASSERT_TRUE(states.ParseStateFile(
        u"D3D", CLuStateManager::SAMPLER,
        Write("values.txt", "S 1 ENUM { BIG 4294967295 TWO 2 ZERO 0 DUP 2 }\n").c_str()));
    // Four entries were read and three are kept. This is an ASSERT because the next lines
    // dereference the results.
    ASSERT_EQ(states.GetNumSamplerStateValues(u"D3D", 1), 3);
    EXPECT_EQ(Text(states.GetSamplerStateValueInfo(u"D3D", 1, 0)->name), "ZERO");
    EXPECT_EQ(Text(states.GetSamplerStateValueInfo(u"D3D", 1, 1)->name), "TWO");
    EXPECT_EQ(states.GetSamplerStateValue(u"D3D", 1, 2), 4294967295u);
    // One past the last index and a negative index both give null.
    EXPECT_EQ(states.GetSamplerStateValueInfo(u"D3D", 1, 3), nullptr);
    EXPECT_EQ(states.GetSamplerStateValueInfo(u"D3D", 1, -1), nullptr);
}

TEST_F(CLuStateManagerTest, RecordOperationsAndTheirErrors)
{
    // Both refused calls return -1 and leave no record behind: the first accepted call below gets
    // index 0.
    EXPECT_EQ(states.AddRenderState(u"D3D", u"X", 1, 8), -1);
    EXPECT_EQ(states.AddRenderState(u"D3D", nullptr, 1, 0), -1);
    EXPECT_EQ(states.AddRenderState(u"D3D", u"B", 7, LU_STATE_VALUE_BOOL), 0);
    EXPECT_EQ(states.AddRenderState(u"D3D", u"I", 9, LU_STATE_VALUE_INT), 1);
    // The number passed here is an index into the table, whereas the type and value queries below
    // take the state's id. Index 1 is the second record, whose id is 9.
    EXPECT_EQ(states.GetRenderStateID(u"D3D", 1), 9u);
    // With no pointer to return, an index out of range is reported as an id with all bits set.
    EXPECT_EQ(states.GetRenderStateID(u"D3D", 2), 0xFFFFFFFFu);
    EXPECT_EQ(states.GetRenderStateInfo(u"D3D", -1), nullptr);
    EXPECT_EQ(states.GetRenderStateType(u"D3D", 9), LU_STATE_VALUE_INT);
    // An unknown id also yields ENUM, so the type alone does not tell whether a state exists;
    // FindRenderState or the value count has to settle that.
    EXPECT_EQ(states.GetRenderStateType(u"D3D", 10), LU_STATE_VALUE_ENUM);
    EXPECT_EQ(states.GetNumRenderStateValues(u"D3D", 7), 2); // FALSE and TRUE from the type
    EXPECT_EQ(states.GetNumRenderStateValues(u"D3D", 10), 0);
    // Named values are handed out for the enumerating kinds only.
    EXPECT_EQ(states.GetRenderStateValueInfo(u"D3D", 9, 0), nullptr);
    EXPECT_EQ(states.GetRenderStateValue(u"D3D", 7, 1), 1u);
    // A record keeps its address while more are added.
    LuStateInfo *first = states.GetRenderStateInfo(u"D3D", 0);
    // The ids run from 100 to 1099 and so never meet 7 or 9. A thousand additions would make one
    // contiguous array of records move, leaving the earlier pointer dangling.
    for (int i = 0; i < 1000; ++i)
        states.AddRenderState(u"D3D", u"More", 100 + i, 0);
    EXPECT_EQ(states.FindRenderState(u"D3D", 7), first);
}

// Both tables get a state with id 1 but different names, so the name found tells which table was
// searched. Text that differs in case, is empty or is null falls back to the Direct3D table.
TEST_F(CLuStateManagerTest, OnlyTheExactTextOpenGLSelectsTheOpenGLTables)
{
    states.AddRenderState(u"OpenGL", u"GL", 1, 0);
    states.AddRenderState(u"D3D", u"DX", 1, 0);
    struct Case
    {
        const LuWChar *api;
        const char *name;
    } cases[] = {
        {u"OpenGL", "GL"}, {u"opengl", "DX"}, {u"D3D", "DX"}, {u"", "DX"}, {nullptr, "DX"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.api ? LuUtf16ToUtf8(c.api) : "null");
        // The name is read through this pointer next, so a null result has to end the test here.
        ASSERT_NE(states.FindRenderState(c.api, 1), nullptr);
        EXPECT_EQ(Text(states.FindRenderState(c.api, 1)->name), c.name);
    }
}

// A false result does not mean an empty table: states read before the error stay, and a caller who
// wants all or nothing has to clear them.
TEST_F(CLuStateManagerTest, ATruncatedFileKeepsWhatWasReadAndSaysWhere)
{
    // The third state has its name and id, but the file ends where the type word should follow, so
    // A and B are the two that remain.
    EXPECT_FALSE(states.ParseStateFile(u"D3D", CLuStateManager::RENDER,
                                       Write("cut.txt", "A 1 INT\nB 2 BOOL\nC 3\n").c_str()));
    EXPECT_EQ(states.GetNumRenderStates(u"D3D"), 2);
    EXPECT_EQ(LuUtf16ToUtf8(states.GetLastParseError()), "ERROR ( 3 ):  Unexpected end of file\n");

    struct Case
    {
        const char *text;
        // The number of states left after the failure. A state counts once its type word has been
        // read, so an error inside its value block leaves 1, while a bad id or type word leaves 0.
        int records;
    } cases[] = {
        {"", 0},                     // empty file
        {"A 1 ENUM { X 1 ", 1},      // end inside a value block
        {"A -1 INT\n", 0},           // a sign is a token of its own: no number
        {"A 4294967296 INT\n", 0},   // beyond 32 bits
        {"A 1 WORD\n", 0},           // not a type word
        {"A 1 ENUM { X 1.5 }\n", 1}, // a value with a point
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // A new manager for each row keeps the states of earlier rows out of the count; the file
        // itself is simply overwritten.
        CLuStateManager fresh;
        EXPECT_FALSE(fresh.ParseStateFile(u"D3D", CLuStateManager::RENDER,
                                          Write("bad.txt", c.text).c_str()));
        EXPECT_EQ(fresh.GetNumRenderStates(u"D3D"), c.records);
        EXPECT_FALSE(fresh.GetLastParseError().empty());
    }
    // A path that does not exist fails like a bad file and adds nothing.
    CLuStateManager missing;
    EXPECT_FALSE(missing.ParseStateFile(u"D3D", CLuStateManager::RENDER,
                                        LuUtf8ToUtf16(dir + "/none.txt").c_str()));
    EXPECT_EQ(missing.GetNumRenderStates(u"D3D"), 0);
}

TEST_F(CLuStateManagerTest, LongNamesAreCutToTheRecordSize)
{
    std::string longName(200, 'N');
    // Parsing must succeed, which shows that the rest of an overlong name is consumed with it;
    // otherwise the surplus letters would be taken for the number that has to follow.
    ASSERT_TRUE(states.ParseStateFile(
        u"D3D", CLuStateManager::RENDER,
        Write("long.txt", longName + " 1 ENUM { " + longName + " 5 }\n").c_str()));
    // Of the 200 characters 63 are kept, for state names and value names alike.
    EXPECT_EQ(Text(states.GetRenderStateInfo(u"D3D", 0)->name), std::string(63, 'N'));
    EXPECT_EQ(Text(states.GetRenderStateValueInfo(u"D3D", 1, 0)->name), std::string(63, 'N'));
}

TEST_F(CLuStateManagerTest, WrittenTablesReadBackTheSame)
{
    ASSERT_TRUE(states.ParseStateFile(u"D3D", CLuStateManager::RENDER,
                                      Write("sample.txt", kSample).c_str()));
    // Both numbers exceed 2147483647. Written as signed they would come out with a minus sign,
    // which the parser does not accept as part of a number.
    states.AddRenderState(u"D3D", u"HIGHID", 3000000000u, LU_STATE_VALUE_ENUM);
    // FindRenderState returns the record in the table, so the value is inserted there and not into
    // a copy.
    LuInsertStateValue(*states.FindRenderState(u"D3D", 3000000000u), u"HIGHVALUE", 4000000000u);
    std::u16string written = LuUtf8ToUtf16(dir + "/written.txt");
    states.SaveRenderStates(u"D3D", written.c_str());
    std::string bytes = ReadFile(LuUtf16ToUtf8(written));
    EXPECT_NE(bytes.find("ZWRITE 14 BOOL\n\n"), std::string::npos); // BOOL writes no block
    EXPECT_NE(bytes.find("CULL 22 ENUM\n{\n   NONE 1\n"), std::string::npos);
    EXPECT_NE(bytes.find("HIGHID 3000000000 ENUM\n{\n   HIGHVALUE 4000000000\n}\n"),
              std::string::npos);

    // Reading into a second manager keeps the original records out of the comparison.
    CLuStateManager reread;
    ASSERT_TRUE(reread.ParseStateFile(u"D3D", CLuStateManager::RENDER, written.c_str()));
    // Equal counts are required first, because the loop uses the same index in both managers and
    // an index out of range gives null. Comparing by index also checks that the order of the
    // states survives.
    ASSERT_EQ(reread.GetNumRenderStates(u"D3D"), states.GetNumRenderStates(u"D3D"));
    for (int i = 0; i < states.GetNumRenderStates(u"D3D"); ++i) {
        LuStateInfo *a = states.GetRenderStateInfo(u"D3D", i);
        LuStateInfo *b = reread.GetRenderStateInfo(u"D3D", i);
        SCOPED_TRACE(Text(a->name));
        EXPECT_EQ(Text(a->name), Text(b->name));
        EXPECT_EQ(a->id, b->id);
        EXPECT_EQ(a->type, b->type);
        // Fatal, since the loop below indexes both value lists up to the size of the first.
        ASSERT_EQ(a->values.size(), b->values.size());
        for (size_t v = 0; v < a->values.size(); ++v) {
            EXPECT_EQ(Text(a->values[v].name), Text(b->values[v].name));
            EXPECT_EQ(a->values[v].value, b->values[v].value);
        }
    }
}

// Every file the program ships parses completely, and each table holds the numbers the
// previews and the load-time conversions rely on.
TEST_F(CLuStateManagerTest, TheShippedDescriptionFilesParseWithTheExpectedNumbers)
{
    struct Case
    {
        const char *file;
        const LuWChar *api;
        CLuStateManager::Kind kind;
        std::set<uint32_t> ids;
    };
    std::set<uint32_t> oneTo64, oneTo12, oneTo13;
    for (uint32_t i = 1; i <= 64; ++i)
        oneTo64.insert(i);
    for (uint32_t i = 1; i <= 12; ++i)
        oneTo12.insert(i);
    oneTo13 = oneTo12;
    oneTo13.insert(13);
    const Case cases[] = {
        {"DX9TextureStates.txt",
         u"D3D",
         CLuStateManager::TEXTURE,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 22, 23, 24, 26, 27, 28, 32}},
        {"DX9SamplerStates.txt", u"D3D", CLuStateManager::SAMPLER, oneTo13},
        {"OpenGL2RenderStates.txt", u"OpenGL", CLuStateManager::RENDER, oneTo64},
        {"OpenGL2SamplerStates.txt", u"OpenGL", CLuStateManager::SAMPLER, oneTo12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // Each file is read on its own, so ids from another file cannot fill a gap or show up as
        // duplicates.
        CLuStateManager fresh;
        std::u16string path = LuUtf8ToUtf16(std::string(LU_TEST_DATA_DIR "/") + c.file);
        EXPECT_TRUE(fresh.ParseStateFile(c.api, c.kind, path.c_str()))
            << LuUtf16ToUtf8(fresh.GetLastParseError());
        std::set<uint32_t> ids;
        LuStateInfo *info;
        // Walks the table by index until the getter returns null, one past the last state. The
        // getter is picked by kind, as each kind has its own.
        for (int i = 0;
             (info = c.kind == CLuStateManager::TEXTURE   ? fresh.GetTextureStateInfo(c.api, i)
                     : c.kind == CLuStateManager::SAMPLER ? fresh.GetSamplerStateInfo(c.api, i)
                                                          : fresh.GetRenderStateInfo(c.api, i));
             ++i) {
            // insert reports false in second when the id is already in the set, which the final
            // comparison of sets could not reveal.
            EXPECT_TRUE(ids.insert(info->id).second) << "id twice: " << info->id;
            EXPECT_LE(info->type, LU_STATE_VALUE_ENUM_WITH_FLAG);
            // Every enumerating state names at least one value.
            if (info->type == LU_STATE_VALUE_ENUM || info->type == LU_STATE_VALUE_FLAG ||
                info->type == LU_STATE_VALUE_ENUM_WITH_FLAG) {
                EXPECT_FALSE(info->values.empty()) << Text(info->name);
            }
        }
        EXPECT_EQ(ids, c.ids);
    }

    // Unlike the loop above, this fills the tables of one manager from the directory in a single
    // call.
    states.LoadStateTables(LuUtf8ToUtf16(LU_TEST_DATA_DIR).c_str());
    EXPECT_FALSE(states.AreTablesEmpty());
    EXPECT_EQ(states.GetNumTextureStates(u"OpenGL"), 0);
    EXPECT_GT(states.GetNumRenderStates(u"D3D"), 100);
    // Inside this test the struct hides the fixture's Text function, which is why the call below
    // is qualified with the class name.
    struct Text
    {
        CLuStateManager::Kind kind;
        const LuWChar *api;
        uint32_t id;
        // Combined values exercise the splitting on real data: 15 is 1 + 2 + 4 + 8, giving four
        // names, and 0x103 is the count 3 plus the flag 0x100.
        uint32_t value;
        const char *text;
    } texts[] = {
        {CLuStateManager::RENDER, u"D3D", 22, 3, "D3DCULL_CCW"},
        {CLuStateManager::RENDER, u"D3D", 7, 1, "D3DZB_TRUE"},
        {CLuStateManager::RENDER, u"D3D", 168, 15,
         "D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN | D3DCOLORWRITEENABLE_BLUE | "
         "D3DCOLORWRITEENABLE_ALPHA"},
        {CLuStateManager::TEXTURE, u"D3D", 2, 0x22, "D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE"},
        {CLuStateManager::TEXTURE, u"D3D", 24, 0x103, "D3DTTFF_COUNT3 | D3DTTFF_PROJECTED"},
        {CLuStateManager::SAMPLER, u"D3D", 1, 3, "D3DTADDRESS_CLAMP"},
        {CLuStateManager::RENDER, u"OpenGL", 45, 4, "GL_LESSEQUAL"},
        {CLuStateManager::SAMPLER, u"OpenGL", 4, 6, "GL_LINEAR_MIPMAP_LINEAR"},
    };
    for (const Text &t : texts) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(CLuStateManagerTest::Text(states.FormatStateValue(t.api, t.kind, t.id, t.value)),
                  t.text);
    }
    // Freeing must empty the tables again, so that AreTablesEmpty reports the same as before
    // loading.
    states.FreeStateTables();
    EXPECT_TRUE(states.AreTablesEmpty());
}

} // namespace
