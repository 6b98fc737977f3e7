// The stream mapping editor's rows: the defaults of new rows, the limits of 16 rows and of
// moves, Reset, and Commit writing each stream's rows back into that stream.
#include "LuStreamEditorModel.h"

#include "LuEditorTestFixture.h"
#include "LuStream.h"
#include "LuStreamChannel.h"
#include "LuStreamMap.h"

#include <gtest/gtest.h>

namespace {

// Lets a test write a channel as three numbers: {3, 0, 2} is NORMAL, index 0, FLOAT3.
struct Channel
{
    unsigned int usage, index, type;
};

// Builds real maps from number lists and turns rows or a stream's channels into text lines, so
// that the model and the map can be compared in the same form.
class LuStreamEditorModelTest : public LuEditorTest
{
protected:
    // A map in the effect whose streams hold these channels.
    LuStreamMap *MakeMap(const std::vector<std::vector<Channel>> &streams)
    {
        auto *map = new LuStreamMap(u"Mapping", false);
        EXPECT_TRUE(nodes.effect->AddChild(map));
        for (size_t s = 0; s < streams.size(); ++s) {
            // The digit is computed from the position, so names stay readable for up to ten
            // streams.
            const std::u16string name = u"Stream" + std::u16string(1, u'0' + s);
            auto *stream = new LuStream(name.c_str(), false);
            EXPECT_TRUE(map->AddStream(stream));
            for (const Channel &c : streams[s])
                EXPECT_TRUE(stream->AddChannel(new LuStreamChannel(c.usage, c.index, 0, c.type)));
        }
        return map;
    }
    // Gives one line per row, such as "COLOR 0 COLOR" for {10, 0, 4}. Narrowing to char loses
    // nothing because the names are plain ASCII.
    static std::vector<std::string> Describe(const std::vector<LuStreamRow> &rows)
    {
        std::vector<std::string> lines;
        for (const LuStreamRow &row : rows) {
            std::string line;
            for (const char16_t *c = LuStreamEditorModel::UsageName(row.usage); *c; ++c)
                line += static_cast<char>(*c);
            line += " " + std::to_string(row.usageIndex) + " ";
            for (const char16_t *c = LuStreamEditorModel::DataTypeName(row.dataType); *c; ++c)
                line += static_cast<char>(*c);
            lines.push_back(line);
        }
        return lines;
    }
    // Reads the channels back into rows so that both overloads share one format. A null stream
    // gives an empty list, so a comparison fails instead of crashing.
    static std::vector<std::string> Describe(LuStream *stream)
    {
        std::vector<LuStreamRow> rows;
        for (int c = 0; stream && c < stream->GetNumChannels(); ++c) {
            LuStreamChannel *channel = stream->GetChannel(c);
            rows.push_back({channel->GetUsage(), channel->GetUsageIndex(), channel->GetDataType()});
        }
        return Describe(rows);
    }

    LuStreamEditorModel model;
};

// The last row decides what follows: NORMAL leads to COLOR, COLOR to TEXCOORD, and TEXCOORD to
// itself with index 1.
TEST_F(LuStreamEditorModelTest, NewRowsFollowTheLastRowsUsage)
{
    model.Load(MakeMap({{{0, 0, 2}, {3, 0, 2}}}));
    ASSERT_TRUE(model.Add());
    ASSERT_TRUE(model.Add());
    ASSERT_TRUE(model.Add());
    EXPECT_EQ((std::vector<std::string>{"POSITION 0 FLOAT3", "NORMAL 0 FLOAT3", "COLOR 0 COLOR",
                                        "TEXCOORD 0 FLOAT2", "TEXCOORD 1 FLOAT2"}),
              Describe(model.Rows()));
    EXPECT_TRUE(model.IsModified());
}

TEST_F(LuStreamEditorModelTest, AfterTheLastTexcoordIndexANewRowIsAPosition)
{
    // TEXCOORD 15 has no free index after it, so Add falls back to the default row.
    model.Load(MakeMap({{{5, 15, 1}}}));
    ASSERT_TRUE(model.Add());
    EXPECT_EQ("POSITION 0 FLOAT3", Describe(model.Rows()).back());
    LuStreamEditorModel empty;
    // A null map still leaves one empty stream, so Add has a list to work on.
    empty.Load(nullptr);
    ASSERT_TRUE(empty.Add());
    EXPECT_EQ(std::vector<std::string>{"POSITION 0 FLOAT3"}, Describe(empty.Rows()));
}

TEST_F(LuStreamEditorModelTest, SixteenRowsAtMostAndMovesStopAtTheEnds)
{
    model.Load(MakeMap({{{0, 0, 2}}}));
    // The rows run POSITION, BLENDWEIGHT, BLENDINDICES, NORMAL, COLOR, then TEXCOORD 0 to 10, so
    // the limit of 16 rows ends the loop before an index runs out.
    while (model.CanAdd())
        ASSERT_TRUE(model.Add());
    EXPECT_EQ(16u, model.Rows().size());
    EXPECT_FALSE(model.Add());
    // Removing one of the 16 rows leaves 15, which makes room again.
    ASSERT_TRUE(model.Remove(3));
    EXPECT_TRUE(model.CanAdd());

    LuStreamEditorModel fresh;
    fresh.Load(MakeMap({{{0, 0, 2}, {3, 0, 2}}}));
    // With two rows, 0 has nothing above it, 1 nothing below it, and 2 is one past the end.
    // Refused calls must leave the modified flag clear.
    EXPECT_FALSE(fresh.MoveUp(0));
    EXPECT_FALSE(fresh.MoveDown(1));
    EXPECT_FALSE(fresh.Remove(2));
    EXPECT_FALSE(fresh.IsModified());
    ASSERT_TRUE(fresh.MoveDown(0));
    EXPECT_EQ((std::vector<std::string>{"NORMAL 0 FLOAT3", "POSITION 0 FLOAT3"}),
              Describe(fresh.Rows()));
    fresh.Reset();
    EXPECT_EQ((std::vector<std::string>{"POSITION 0 FLOAT3", "NORMAL 0 FLOAT3"}),
              Describe(fresh.Rows()));
    EXPECT_TRUE(fresh.IsModified()); // Reset leaves the flag as it is
}

// The first Add finds no rows and gives POSITION; the second follows it with BLENDWEIGHT and its
// default FLOAT2. Commit has to make the stream before it can write them.
TEST_F(LuStreamEditorModelTest, CommitOnAMapWithoutStreamsMakesStreamZeroWithTheRows)
{
    LuStreamMap *map = MakeMap({});
    model.Load(map);
    ASSERT_TRUE(model.Add());
    ASSERT_TRUE(model.Add());
    ASSERT_TRUE(model.Commit(map));
    ASSERT_EQ(1, map->GetNumStreams());
    EXPECT_EQ("Stream 0", LuTestText(map->GetStream(0)->GetName()));
    EXPECT_EQ((std::vector<std::string>{"POSITION 0 FLOAT3", "BLENDWEIGHT 0 FLOAT2"}),
              Describe(map->GetStream(0)));
    EXPECT_FALSE(model.IsModified());
}

// Each stream is edited on its own and written back into itself: no channel lands twice.
TEST_F(LuStreamEditorModelTest, AMapWithTwoStreamsIsEditedAndWrittenPerStream)
{
    // The streams differ in length and content, so rows written to the wrong stream would show up
    // in the comparison.
    LuStreamMap *map = MakeMap({{{0, 0, 2}, {3, 0, 2}}, {{5, 0, 1}}});
    model.Load(map);
    ASSERT_EQ(2, model.GetNumStreams());
    EXPECT_EQ(2u, model.Rows().size());
    model.SetCurrentStream(1);
    EXPECT_EQ(std::vector<std::string>{"TEXCOORD 0 FLOAT2"}, Describe(model.Rows()));
    // Add gives TEXCOORD 1 FLOAT2 in the second stream, and data type 3 then makes it FLOAT4.
    ASSERT_TRUE(model.Add());
    ASSERT_TRUE(model.SetDataType(1, 3));
    // Switching back must not drop the second stream's edits, as the model holds the rows of both
    // until Commit.
    model.SetCurrentStream(0);
    ASSERT_TRUE(model.SetUsageIndex(1, 1));
    ASSERT_TRUE(model.Commit(map));
    EXPECT_EQ((std::vector<std::string>{"POSITION 0 FLOAT3", "NORMAL 1 FLOAT3"}),
              Describe(map->GetStream(0)));
    EXPECT_EQ((std::vector<std::string>{"TEXCOORD 0 FLOAT2", "TEXCOORD 1 FLOAT4"}),
              Describe(map->GetStream(1)));
}

// The values 14, 16 and 8 are the first ones past their lists, so the checks are tested right at
// the limit.
TEST_F(LuStreamEditorModelTest, ValuesOutsideTheListsAreRefused)
{
    model.Load(MakeMap({{{0, 0, 2}}}));
    EXPECT_FALSE(model.SetUsage(0, 14));
    EXPECT_FALSE(model.SetUsageIndex(0, 16));
    EXPECT_FALSE(model.SetDataType(0, 8));
    // The usage is valid here; the position is refused, since the single row is at 0.
    EXPECT_FALSE(model.SetUsage(1, 0));
    EXPECT_FALSE(model.IsModified());
    EXPECT_EQ(std::u16string(u"SAMPLE"), LuStreamEditorModel::UsageName(13));
    EXPECT_EQ(std::u16string(u""), LuStreamEditorModel::UsageName(14));
    // Usage 10 is COLOR: its default data type 4 is also named COLOR, and the usage after it, 5,
    // is TEXCOORD.
    EXPECT_EQ(4u, LuStreamEditorModel::DefaultDataType(10));
    EXPECT_EQ(5u, LuStreamEditorModel::NextUsage(10));
}

} // namespace
