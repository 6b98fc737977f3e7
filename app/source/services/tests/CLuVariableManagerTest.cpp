/*
 * Checks how a list of variable entries is parsed from text, edited and searched. ListFile puts
 * text into a scratch file, Load parses it, and Lines flattens the manager's entries into strings
 * that compare with plain literals. An entry's identity is its type plus its semantic; the name
 * and third word are what a lookup hands back. Later tests search with probe entries and with live
 * nodes, and hold the shipped list against a full table of semantics.
 */
#include "CLuVariableManager.h"

#include "LuDynamicVariable.h"
#include "LuFloatVariable.h"
#include "LuUnicode.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A list file in a scratch folder, removed afterwards.
class ListFile
{
public:
    explicit ListFile(const std::string &text)
    {
        // mkdtemp overwrites the X characters in place, so it needs a writable string of its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "luvars-XXXXXX").string();
        if (mkdtemp(&pattern[0]))
            folder = pattern;
        path = folder + "/list.txt";
        // The stream is a temporary destroyed at the end of this statement, so the text is flushed
        // and closed before a test hands the path to Load.
        std::ofstream(path, std::ios::binary) << text;
    }
    ~ListFile()
    {
        // The overload with an error code does not throw on a file system error, which matters
        // inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::u16string Path() const { return LuUtf8ToUtf16(path); }

private:
    std::string folder;
    std::string path;
};

std::string Text(const LuString<LuWChar> &text)
{
    return LuUtf16ToUtf8(text.GetBuffer(), text.GetLength());
}

// The entries as "type name third semantic" lines.
std::vector<std::string> Lines(CLuVariableManager &manager)
{
    std::vector<std::string> lines;
    // A null type asks for entries of every type. The result can be null instead of an empty list,
    // hence the test before the loop.
    LuLinkedList<LuVariableEntry *> *all = manager.GetEntriesOfType(nullptr);
    if (all)
        for (LuLinkedList<LuVariableEntry *>::iterator it = all->Begin(); it != all->End(); ++it)
            lines.push_back(Text((*it)->typeName) + " " + Text((*it)->name) + " " +
                            Text((*it)->third) + " " + Text((*it)->semantic));
    // The caller has to give the list back here; FreeEntryList accepts null as well.
    manager.FreeEntryList(all);
    return lines;
}

} // namespace

// A line reads name, type, third, semantic, while Lines prints the type first: "t LuFloatVariable
// Effect Time0_X" comes back as "LuFloatVariable t Effect Time0_X". The vectors are ordered, so
// entries must also keep their file order.
TEST(CLuVariableManager, LoadReadsFourWordsPerLine)
{
    struct Case
    {
        const char *label;
        std::string file;
        std::vector<std::string> expected;
    };
    // In the malformed case five lines yield three entries, a, c and d: the two-word and six-word
    // lines vanish without lending words to their neighbours. Load still returns true for such
    // files.
    const Case cases[] = {
        {"comments and blank lines",
         "// header\nt LuFloatVariable Effect Time0_X ; trailing\n\n/* block\n */ w "
         "LuFloatVariable Effect ViewportWidth\n! bang\n",
         {"LuFloatVariable t Effect Time0_X", "LuFloatVariable w Effect ViewportWidth"}},
        {"same type and semantic: the first line wins",
         "first LuFloatVariable Effect FPS\nsecond LuFloatVariable Effect FPS\n",
         {"LuFloatVariable first Effect FPS"}},
        {"a last line of three words adds nothing",
         "a LuFloatVariable Effect FPS\nb LuFloatVariable Pass\n",
         {"LuFloatVariable a Effect FPS"}},
        {"a malformed line does not shift the lines after it",
         "a LuFloatVariable Effect FPS\nbroken LuFloatVariable\nc LuMatrixVariable Pass World\n"
         "too many words on this line\nd LuFloat3Variable Pass ModelCentroid\n",
         {"LuFloatVariable a Effect FPS", "LuMatrixVariable c Pass World",
          "LuFloat3Variable d Pass ModelCentroid"}},
        {"quoted words",
         "\"my var\" LuStringVariable Effect \"Some Text\"\n",
         {"LuStringVariable my var Effect Some Text"}},
        {"empty file", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ListFile file(c.file);
        CLuVariableManager manager;
        EXPECT_TRUE(manager.Load(file.Path().c_str()));
        EXPECT_EQ(Lines(manager), c.expected);
    }
    CLuVariableManager manager;
    ListFile file("a LuFloatVariable Effect FPS\n");
    manager.Load(file.Path().c_str());
    // A path that does not exist also returns true, but the earlier contents go: the count drops
    // from the one entry read above to 0.
    EXPECT_TRUE(manager.Load(u"/nonexistent/LuPredefinedVariables.txt"));
    EXPECT_EQ(manager.GetNumEntries(), 0);
}

TEST(CLuVariableManager, EntryListOperations)
{
    CLuVariableManager manager;
    LuVariableEntry fps(u"LuFloatVariable", u"fps", u"Effect", u"FPS");
    LuVariableEntry world(u"LuMatrixVariable", u"world", u"Pass", u"World");
    // Shares type and semantic with fps but not the name or third word, so it serves below as
    // another key for the same entry.
    LuVariableEntry renamed(u"LuFloatVariable", u"other", u"Pass", u"FPS");
    EXPECT_TRUE(manager.AddEntry(&fps));
    EXPECT_TRUE(manager.AddEntry(&world));
    EXPECT_FALSE(manager.AddEntry(&renamed)); // the same entry: type and semantic
    EXPECT_FALSE(manager.AddEntry(nullptr));
    // The name stored first comes back, which shows that the refused add overwrote nothing.
    EXPECT_EQ(Text(manager.FindEntry(&renamed)->name), "fps");
    EXPECT_EQ(manager.FindEntry(nullptr), nullptr);

    LuLinkedList<LuVariableEntry *> *matrices = manager.GetEntriesOfType(u"LuMatrixVariable");
    ASSERT_NE(matrices, nullptr);
    EXPECT_EQ(matrices->GetCount(), 1);
    EXPECT_NE(*matrices->Begin(), manager.FindEntry(&world)); // a copy
    EXPECT_TRUE(manager.FreeEntryList(matrices));
    // A type without entries gives null, not an empty list. Freeing that null counts as success,
    // so callers can pair the two calls without a check.
    EXPECT_EQ(manager.GetEntriesOfType(u"LuColorVariable"), nullptr);
    EXPECT_TRUE(manager.FreeEntryList(nullptr));

    // The key removes fps although the names differ; the repeat finds nothing and reports false.
    EXPECT_TRUE(manager.RemoveEntry(&renamed));
    EXPECT_FALSE(manager.RemoveEntry(&renamed));
    EXPECT_EQ(Lines(manager), (std::vector<std::string>{"LuMatrixVariable world Pass World"}));
    EXPECT_TRUE(manager.Clear());
    EXPECT_EQ(manager.GetNumEntries(), 0);
}

// IsListed looks a node up by class name and semantic. A dynamic variable is special: with a fixed
// size and two or three values in one row or column it is matched as LuFloat2Variable or
// LuFloat3Variable.
TEST(CLuVariableManager, IsListedMatchesClassAndSemanticExactly)
{
    ListFile file("fps LuFloatVariable Effect FPS\n"
                  "dims LuFloat2Variable Effect ViewportDimensions\n"
                  "centroid LuFloat3Variable Pass ModelCentroid\n"
                  "table LuDynamicVariable Effect Table\n");
    CLuVariableManager manager;
    manager.Load(file.Path().c_str());

    LuFloatVariable fps;
    fps.SetVariableSemantic(u"FPS");
    ASSERT_NE(manager.IsListed(&fps), nullptr);
    EXPECT_EQ(Text(manager.IsListed(&fps)->name), "fps");
    fps.SetVariableSemantic(u"fps"); // letter case counts
    EXPECT_EQ(manager.IsListed(&fps), nullptr);
    LuNode plain;
    EXPECT_EQ(manager.IsListed(&plain), nullptr);
    EXPECT_EQ(manager.IsListed(nullptr), nullptr);

    struct Case
    {
        int rows;
        int columns;
        bool fixed;
        const char16_t *semantic;
        const char *listedAs; // null: not listed
    };
    // A fixed 2x1 is looked up as LuFloat2Variable and finds dims. A fixed 1x3 with
    // ViewportDimensions becomes LuFloat3Variable and misses, since that semantic is listed under
    // the two-value class. Sizes 2x2 and 1x4 stay LuDynamicVariable and find table.
    const Case cases[] = {
        {1, 2, true, u"ViewportDimensions", "dims"},
        {2, 1, true, u"ViewportDimensions", "dims"},
        {1, 3, true, u"ModelCentroid", "centroid"},
        {3, 1, true, u"ModelCentroid", "centroid"},
        {1, 3, true, u"ViewportDimensions", nullptr}, // three values are no LuFloat2Variable
        {1, 3, false, u"ModelCentroid", nullptr},     // only fixed sizes count as vectors
        {2, 2, true, u"Table", "table"},              // keeps its class name
        {1, 4, true, u"Table", "table"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << "x" << c.columns << (c.fixed ? " fixed" : ""));
        LuDynamicVariable dynamic;
        ASSERT_TRUE(dynamic.SetNumRows(c.rows));
        ASSERT_TRUE(dynamic.SetNumColumns(c.columns));
        dynamic.SetIsFixedSize(c.fixed);
        dynamic.SetVariableSemantic(c.semantic);
        const LuVariableEntry *entry = manager.IsListed(&dynamic);
        if (!c.listedAs) {
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(Text(entry->name), c.listedAs);
    }
}

// The shipped predefined list names every semantic the two viewers write, with the node type
// they write it to and the scope that puts it into the per-pass or the per-effect list.
TEST(CLuVariableManager, ShippedPredefinedListCoversTheViewersSemantics)
{
    struct Group
    {
        const char *type;
        const char *scope;
        std::vector<std::string> semantics;
    };
    // The groups hold 30, 4, 5, 9, 5, 24 and 4 semantics, 81 together.
    const Group groups[] = {
        {"LuFloatVariable",
         "Effect",
         {"ViewportWidth",
          "ViewportHeight",
          "ViewportWidthInverse",
          "ViewportHeightInverse",
          "MouseCoordinateX",
          "MouseCoordinateY",
          "MouseCoordinateXNDC",
          "MouseCoordinateYNDC",
          "LeftMouseButton",
          "MiddleMouseButton",
          "RightMouseButton",
          "RandomFraction1PerEffect",
          "RandomFraction2PerEffect",
          "RandomFraction3PerEffect",
          "RandomFraction4PerEffect",
          "FPS",
          "TimeElapsed",
          "Time0_X",
          "CosTime0_X",
          "SinTime0_X",
          "TanTime0_X",
          "TimeCyclePeriod",
          "Time0_1",
          "CosTime0_1",
          "SinTime0_1",
          "TanTime0_1",
          "Time0_2PI",
          "CosTime0_2PI",
          "SinTime0_2PI",
          "TanTime0_2PI"}},
        {"LuFloat2Variable",
         "Effect",
         {"ViewportDimensions", "ViewportDimensionsInverse", "MouseCoordinateXY",
          "MouseCoordinateXYNDC"}},
        {"LuVectorVariable",
         "Effect",
         {"MouseCoordsPacked", "MouseButtonsPacked", "Time0_X_Packed", "Time0_1_Packed",
          "Time0_2PI_Packed"}},
        {"LuFloatVariable",
         "Pass",
         {"PassIndex", "RandomFraction1PerPass", "RandomFraction2PerPass", "RandomFraction3PerPass",
          "RandomFraction4PerPass", "ModelBoundingSphereRadius", "FOV", "NearClipPlane",
          "FarClipPlane"}},
        {"LuFloat3Variable",
         "Pass",
         {"ModelCentroid", "ModelBoundingBoxTopLeftCorner", "ModelBoundingBoxBottomRightCorner",
          "ModelBoundingBoxCenter", "ModelBoundingSphereCenter"}},
        {"LuMatrixVariable",
         "Pass",
         {"World",
          "WorldInverse",
          "WorldTranspose",
          "WorldInverseTranspose",
          "View",
          "WorldView",
          "ViewTranspose",
          "WorldViewTranspose",
          "ViewInverse",
          "WorldViewInverse",
          "ViewInverseTranspose",
          "WorldViewInverseTranspose",
          "Projection",
          "ProjectionTranspose",
          "ProjectionInverse",
          "ProjectionInverseTranspose",
          "ViewProjection",
          "WorldViewProjection",
          "ViewProjectionTranspose",
          "WorldViewProjectionTranspose",
          "ViewProjectionInverse",
          "WorldViewProjectionInverse",
          "ViewProjectionInverseTranspose",
          "WorldViewProjectionInverseTranspose"}},
        {"LuVectorVariable",
         "Pass",
         {"ViewPosition", "ViewDirection", "ViewSideVector", "ViewUpVector"}},
    };
    CLuVariableManager manager;
    manager.Load(LuUtf8ToUtf16(LU_TEST_USER_DATA_DIR "/LuPredefinedVariables.txt").c_str());

    std::set<std::string> expected;
    for (const Group &group : groups) {
        for (const std::string &semantic : group.semantics) {
            SCOPED_TRACE(semantic);
            expected.insert(semantic);
            // Type and semantic suffice to find an entry, so name and third word stay null; the
            // third word is compared with the scope afterwards.
            LuVariableEntry probe(LuUtf8ToUtf16(group.type).c_str(), nullptr, nullptr,
                                  LuUtf8ToUtf16(semantic).c_str());
            const LuVariableEntry *entry = manager.FindEntry(&probe);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(Text(entry->third), group.scope);
        }
    }
    // The set drops duplicates, so a semantic typed twice above would leave it short of 81. With
    // every expected entry found, the equal count below also rules out extra entries in the
    // shipped file.
    EXPECT_EQ(expected.size(), 81u);
    EXPECT_EQ(manager.GetNumEntries(), 81);

    CLuVariableManager prelinked;
    prelinked.Load(LuUtf8ToUtf16(LU_TEST_DATA_DIR "/LuPrelinkedVariables.txt").c_str());
    // Since a missing file loads as 0 entries, this shows that the list was found and read.
    EXPECT_GT(prelinked.GetNumEntries(), 0);
}
