/*
 * Checks the tree of stream map, streams and channels, and the reference through which a pass
 * finds its map. Channel usage and index determine a channel's name, its data type determines its
 * size, and the sizes add up to the stride of the stream; the tests change one end of that chain
 * and read the other. Further tests load and save the tree through an XML document and follow a
 * reference while maps are renamed and deleted. Nodes are created with new and handed to a parent,
 * and the tests do not delete them directly.
 */
#include "LuStreamMap.h"

#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuPass.h"
#include "LuShaderTestTree.h"
#include "LuStream.h"
#include "LuStreamChannel.h"
#include "LuStreamMapReference.h"
#include "LuTestHostEffectClasses.h"

#include <string>
#include <type_traits>
#include <vector>

static_assert(!std::is_copy_constructible<LuStreamMap>::value &&
                  !std::is_copy_assignable<LuStreamMap>::value &&
                  !std::is_copy_constructible<LuStream>::value &&
                  !std::is_copy_constructible<LuStreamChannel>::value &&
                  !std::is_copy_constructible<LuStreamMapReference>::value,
              "stream-map nodes are copied with Clone");

namespace {

// Channel names of a stream, in list order: "Position_0 Normal_0".
std::string Channels(LuStream &stream)
{
    std::string result;
    for (LuStream::ChannelList::iterator it = stream.BeginChannels(); it != stream.EndChannels();
         ++it) {
        if (!result.empty())
            result += ' ';
        result += LuTestText((*it)->GetName());
    }
    return result;
}

} // namespace

typedef LuShaderNodeTest LuStreamMapTest;

// Passing true builds a ready map: one hidden stream with one hidden FLOAT3 position channel, so
// size and stride are both 12. A map made without arguments is named "StreamMap" and does not
// count as valid.
TEST_F(LuStreamMapTest, DefaultMapHoldsOnePositionChannel)
{
    LuStreamMap map(u"Map", true);
    ASSERT_EQ(map.GetNumStreams(), 1);
    LuStream *stream = map.GetStream(0);
    ASSERT_TRUE(stream);
    EXPECT_EQ(LuTestText(stream->GetName()), "Stream 0");
    EXPECT_TRUE(stream->IsHidden());
    ASSERT_EQ(stream->GetNumChannels(), 1);
    LuStreamChannel *channel = stream->GetChannel(0);
    EXPECT_EQ(LuTestText(channel->GetName()), "Position_0");
    EXPECT_EQ(channel->GetDataType(), static_cast<unsigned int>(LU_DATA_TYPE_FLOAT3));
    EXPECT_EQ(channel->GetSize(), 12);
    EXPECT_TRUE(channel->IsHidden());
    map.UpdateAll(LU_NODE_UPDATE_GENERAL, &map);
    EXPECT_EQ(stream->GetStride(), 12);
    EXPECT_TRUE(map.IsNodeValid());
    EXPECT_EQ(LuTestText(map.GetTypeChain()), "LuNode.LuStreamMap");

    // Indices past the end give nothing rather than a stray node.
    EXPECT_EQ(map.GetStream(1), nullptr);
    EXPECT_EQ(map.GetStream(-1), nullptr);
    EXPECT_EQ(stream->GetChannel(1), nullptr);
    EXPECT_EQ(stream->GetChannel(-1), nullptr);

    LuStreamMap empty;
    EXPECT_EQ(LuTestText(empty.GetName()), "StreamMap");
    EXPECT_FALSE(empty.IsNodeValid());
}

// Adding a channel compares it with the listed ones in order and raises its usage index by one at
// each match. With 0 and 1 present, a new 0 becomes 1 and then 2. With 1 and 0 listed in that
// order, it passes the 1, matches the 0 and ends as a second Position_1, since the pass does not
// start over.
TEST_F(LuStreamMapTest, AddedChannelMovesToAFreeUsageIndex)
{
    const struct
    {
        const char *what;
        std::vector<unsigned int> present; // position channels' usage indices, in order
        unsigned int added;
        const char *after;
    } cases[] = {
        {"second position channel", {0}, 0, "Position_0 Position_1"},
        {"past two in rising order", {0, 1}, 0, "Position_0 Position_1 Position_2"},
        {"a free index stays", {0}, 3, "Position_0 Position_3"},
        // One ordered pass: listed out of order, the new channel can land on a taken index.
        {"out of order", {1, 0}, 0, "Position_1 Position_0 Position_1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LuStream stream(u"Stream 0", false);
        for (unsigned int index : c.present)
            ASSERT_TRUE(stream.AddChannel(new LuStreamChannel(LU_USAGE_POSITION, index, 0, 2)));
        ASSERT_TRUE(stream.AddChannel(new LuStreamChannel(LU_USAGE_POSITION, c.added, 1, 2)));
        EXPECT_EQ(Channels(stream), c.after);
    }
    LuStream stream;
    EXPECT_FALSE(stream.AddChannel(nullptr));
}

// The stride follows each change without an update call from the test: two FLOAT3 channels give 12
// + 12 = 24, turning one into a D3DCOLOR gives 4 + 12 = 16, and deleting the normal leaves 4.
TEST_F(LuStreamMapTest, DataTypeSetsSizeAndStride)
{
    LuStreamMap map(u"Map", true);
    LuStream *stream = map.GetStream(0);
    ASSERT_TRUE(
        stream->AddChannel(new LuStreamChannel(LU_USAGE_NORMAL, 0, 1, LU_DATA_TYPE_FLOAT3)));
    EXPECT_EQ(stream->GetStride(), 24);
    LuStreamChannel *position = stream->GetChannel(u"Position_0");
    ASSERT_TRUE(position);
    position->SetDataType(LU_DATA_TYPE_D3DCOLOR);
    EXPECT_EQ(position->GetSize(), 4);
    EXPECT_EQ(stream->GetStride(), 16);
    // Outside the known types the last size stays.
    position->SetDataType(9);
    EXPECT_EQ(position->GetSize(), 4);
    // The name follows the usage.
    position->SetUsage(LU_USAGE_TEXCOORD);
    position->SetUsageIndex(1);
    EXPECT_EQ(LuTestText(position->GetName()), "TexCoord_1");
    // A usage outside the known ones still gives a name, and the usage index set before is kept in
    // it.
    position->SetUsage(20);
    EXPECT_EQ(LuTestText(position->GetName()), "UnknownUsage_1");
    EXPECT_EQ(stream->GetChannel(LU_USAGE_NORMAL, 0, LU_DATA_TYPE_FLOAT3),
              stream->GetChannel(u"Normal_0"));

    stream->DeleteChannel(LU_USAGE_NORMAL, 0, LU_DATA_TYPE_FLOAT3);
    EXPECT_EQ(stream->GetStride(), 4);
    stream->DeleteAllChannels();
    EXPECT_EQ(stream->GetNumChannels(), 0);
    EXPECT_EQ(stream->GetStride(), 0);
}

TEST_F(LuStreamMapTest, UsagePrefixes)
{
    const char *prefixes[] = {"Position_",   "BlendWeight_", "BlendIndices_", "Normal_",
                              "Psize_",      "TexCoord_",    "Tangent_",      "Binormal_",
                              "TessFactor_", "PositionT_",   "Color_",        "Fog_",
                              "Depth_",      "Sample_",      "UnknownUsage_"};
    // The position in the array is the usage number, so the order of the prefixes matters. Usage
    // 14 is the first one without a name of its own.
    for (unsigned int usage = 0; usage < 15; ++usage) {
        SCOPED_TRACE(usage);
        LuStreamChannel channel(usage, 2, 0, 0);
        EXPECT_EQ(LuTestText(channel.GetName()), std::string(prefixes[usage]) + "2");
    }
}

// The channel count is the total over all streams, so 2 and 3 channels give 5. Singular and plural
// are chosen separately for each count, and the closing full stop appears only when both are
// plural.
TEST_F(LuStreamMapTest, Descriptions)
{
    const struct
    {
        std::vector<int> channelsPerStream;
        const char *text;
    } cases[] = {
        {{}, "Stream map 'M': empty"},
        {{1}, "Stream map 'M' with 1 stream and 1 channel"},
        {{3}, "Stream map 'M' with 1 stream and 3 channels"},
        {{0}, "Stream map 'M' with 1 stream and 0 channels"},
        {{1, 0}, "Stream map 'M' with 2 streams and 1 channel"},
        {{2, 3}, "Stream map 'M' with 2 streams and 5 channels."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        LuStreamMap map(u"M", false);
        int streamIndex = 0;
        for (int count : c.channelsPerStream) {
            LuString<LuWChar> streamName;
            // Names have to differ, because AddStream replaces a stream of the same name and the
            // count would stay at 1.
            streamName.Format(u"Stream %d", streamIndex++);
            LuStream *stream = new LuStream(streamName.GetBuffer(), false);
            ASSERT_TRUE(map.AddStream(stream));
            // All of these ask for usage index 0; AddChannel moves later ones to free indices, so
            // they remain separate channels.
            for (int i = 0; i < count; ++i)
                ASSERT_TRUE(stream->AddChannel(new LuStreamChannel(LU_USAGE_TEXCOORD, 0, 0, 0)));
        }
        EXPECT_EQ(LuTestText(std::u16string(map.GetDescription())), c.text);
    }
    LuStream stream(u"Stream 1", false);
    EXPECT_EQ(LuTestText(std::u16string(stream.GetDescription())), "Stream: Stream 1");
    LuStreamChannel channel(LU_USAGE_COLOR, 0, 0, LU_DATA_TYPE_D3DCOLOR);
    EXPECT_EQ(LuTestText(std::u16string(channel.GetDescription())), "Stream Channel: Color_0");
}

// The default map already holds a "Stream 0", so the new stream takes its place. The child count
// is checked too, to show that the old stream has also left the node tree.
TEST_F(LuStreamMapTest, AddStreamReplacesByName)
{
    LuStreamMap map(u"M", true);
    LuStream *replacement = new LuStream(u"Stream 0", false);
    ASSERT_TRUE(map.AddStream(replacement));
    ASSERT_EQ(map.GetNumStreams(), 1);
    EXPECT_EQ(map.GetStream(u"Stream 0"), replacement);
    EXPECT_EQ(map.GetNumChildren(), 1);
    map.DeleteStream(u"Stream 0");
    EXPECT_EQ(map.GetNumStreams(), 0);
    EXPECT_FALSE(map.AddStream(nullptr));
}

// The document holds a stride of 99, a channel size of 3 and an unrelated channel name. After
// loading, these are worked out again from the type and usage: data type 1 gives size and stride
// 8, and usage 5 with index 3 gives "TexCoord_3". The register has no other source and is kept as
// read.
TEST_F(LuStreamMapTest, FileStrideAndNamesAreRecomputed)
{
    LuString<LuWChar> mapPath, streamPath, channelPath;
    ASSERT_TRUE(xml.AddElement(doc, u"/LUMORA", u"LuStreamMap", &mapPath));
    ASSERT_TRUE(xml.AddAttribute(doc, mapPath.GetBuffer(), u"NAME", u"Map"));
    ASSERT_TRUE(xml.AddElement(doc, mapPath.GetBuffer(), u"LuStream", &streamPath));
    ASSERT_TRUE(xml.AddAttribute(doc, streamPath.GetBuffer(), u"NAME", u"Stream 0"));
    ASSERT_TRUE(xml.AddAttribute(doc, streamPath.GetBuffer(), u"STRIDE", u"99"));
    ASSERT_TRUE(xml.AddElement(doc, streamPath.GetBuffer(), u"LuStreamChannel", &channelPath));
    const std::pair<const LuWChar *, const LuWChar *> attributes[] = {
        {u"NAME", u"whatever"}, {u"DATA_SIZE", u"3"}, {u"DATA_TYPE", u"1"},
        {u"REGISTER", u"7"},    {u"USAGE", u"5"},     {u"USAGE_INDEX", u"3"}};
    for (const auto &attribute : attributes)
        ASSERT_TRUE(
            xml.AddAttribute(doc, channelPath.GetBuffer(), attribute.first, attribute.second));

    LuStreamMap map;
    // A nonzero handle is set first, so the check after loading shows that the load resets it.
    map.SetHandle(5);
    ASSERT_TRUE(LoadFromDocument(&map, u"Lumora 1.6", u"LuStreamMap"));
    EXPECT_EQ(map.GetHandle(), 0);
    map.UpdateAll(LU_NODE_UPDATE_GENERAL, &map);
    LuStream *stream = map.GetStream(0);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetStride(), 8);
    LuStreamChannel *channel = stream->GetChannel(0);
    EXPECT_EQ(LuTestText(channel->GetName()), "TexCoord_3");
    EXPECT_EQ(channel->GetRegister(), 7u);
    EXPECT_EQ(channel->GetSize(), 8);

    // Saved back: the computed values, in the fixed attribute order.
    xml.ReleaseDocument(doc);
    // Saving into a fresh document makes sure that the dump holds only what the save wrote.
    doc = xml.CreateDocument();
    ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", nullptr));
    ASSERT_TRUE(SaveToDocument(&map));
    EXPECT_EQ(LuTestText(xml.Dump(doc)),
              "LUMORA(){LuStreamMap(NAME=\"Map\",API=\"\"){LuStream(NAME=\"Stream 0\",API=\"\","
              "STRIDE=\"8\"){LuStreamChannel(NAME=\"TexCoord_3\",API=\"\",DATA_SIZE=\"8\","
              "DATA_TYPE=\"1\",REGISTER=\"7\",USAGE=\"5\",USAGE_INDEX=\"3\")}}}");
}

// Each round writes all the required attributes but one and expects the load to fail. DATA_SIZE is
// required as well, even though its value is recomputed from the type.
TEST_F(LuStreamMapTest, MissingAttributesFailTheLoad)
{
    const std::pair<const LuWChar *, const LuWChar *> all[] = {{u"DATA_SIZE", u"4"},
                                                               {u"DATA_TYPE", u"0"},
                                                               {u"REGISTER", u"0"},
                                                               {u"USAGE", u"0"},
                                                               {u"USAGE_INDEX", u"0"}};
    for (const auto &missing : all) {
        SCOPED_TRACE(LuTestText(std::u16string(missing.first)));
        xml.ReleaseDocument(doc);
        doc = xml.CreateDocument();
        ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", nullptr));
        LuString<LuWChar> path;
        ASSERT_TRUE(xml.AddElement(doc, u"/LUMORA", u"LuStreamChannel", &path));
        ASSERT_TRUE(xml.AddAttribute(doc, path.GetBuffer(), u"NAME", u"c"));
        for (const auto &attribute : all) {
            // Comparing pointers is enough to pick out the missing entry, as both loops walk the
            // same array and an entry's name pointer equals itself.
            if (attribute.first != missing.first) {
                ASSERT_TRUE(
                    xml.AddAttribute(doc, path.GetBuffer(), attribute.first, attribute.second));
            }
        }
        LuStreamChannel channel;
        EXPECT_FALSE(LoadFromDocument(&channel, u"Lumora 1.6", u"LuStreamChannel"));
    }
    // This reuses the document of the last round and adds a stream beside its channel. The stream
    // has a name but no STRIDE, and that alone must fail the load.
    LuString<LuWChar> path;
    ASSERT_TRUE(xml.AddElement(doc, u"/LUMORA", u"LuStream", &path));
    ASSERT_TRUE(xml.AddAttribute(doc, path.GetBuffer(), u"NAME", u"s"));
    LuStream stream;
    EXPECT_FALSE(LoadFromDocument(&stream, u"Lumora 1.6", u"LuStream"));
}

// A reference stores a name and looks for the nearest map of that name upwards in the tree. Both
// maps are called "Map", one under the workspace and one under the effect, so a pass inside the
// effect reaches the inner one even when the reference was set to the outer one.
TEST_F(LuStreamMapTest, ReferenceBindsToTheNearestMapAndFollowsItsRename)
{
    std::unique_ptr<LuNode> workspace(Add(nullptr, u"LuEffectWorkspace", u"Effect Workspace"));
    LuStreamMap *outer = new LuStreamMap(u"Map", true);
    ASSERT_TRUE(workspace->AddChild(outer));
    LuNode *effect = Add(workspace.get(), u"LuEffect.LuDirectXEffect", u"Effect", u"D3D");
    LuStreamMap *inner = new LuStreamMap(u"Map", true);
    ASSERT_TRUE(effect->AddChild(inner));
    LuNode *pass = Add(effect, u"LuPass", u"Pass 0");
    LuStreamMapReference *reference = new LuStreamMapReference;
    ASSERT_TRUE(pass->AddChild(reference));
    EXPECT_EQ(reference->GetReference(), nullptr); // named "StreamMap"
    EXPECT_FALSE(reference->IsNodeValid());

    reference->SetReference(outer);
    EXPECT_EQ(reference->GetReference(), inner); // the nearest map of that name
    inner->SetName(u"Skinned");
    EXPECT_EQ(LuTestText(reference->GetName()), "Skinned");
    EXPECT_EQ(reference->GetReference(), inner);
    // Setting null does not clear the reference: it keeps its name and so still finds the inner
    // map.
    reference->SetReference(nullptr);
    EXPECT_EQ(reference->GetReference(), inner);
    EXPECT_TRUE(reference->IsNodeValid());
    EXPECT_EQ(LuTestText(std::u16string(reference->GetDescription())), "Skinned");
    // The reference is now named "Skinned" while the outer map is still "Map", so deleting the
    // inner map leaves nothing to find.
    effect->DeleteChild(inner);
    EXPECT_EQ(reference->GetReference(), nullptr);
}

// With the real workspace, effect and pass classes under the host's child rules.
typedef LuHostTest LuStreamMapRealTreeTest;

// The pass holds no map itself: GetStreamMap goes through the reference child, so the result must
// stay the same map after a rename.
TEST_F(LuStreamMapRealTreeTest, PassReachesItsStreamMapThroughTheReference)
{
    // Node classes and child rules are set up on the host before the tree is built, so the
    // AddChild calls below run under those rules.
    LuAddShaderNodeClasses(*host);
    LuAddEffectNodeClasses(host);
    host->DeclareChildRules(LuTestHost::StandardChildRules());
    std::unique_ptr<LuEffectWorkspace> workspace(new LuEffectWorkspace);
    LuDirectXEffect *effect = new LuDirectXEffect;
    ASSERT_TRUE(workspace->AddChild(effect));
    LuStreamMap *map = new LuStreamMap(u"Skinned", true);
    ASSERT_TRUE(effect->AddChild(map));
    LuPass *pass = new LuPass(u"Pass 0", 0);
    ASSERT_TRUE(effect->AddChild(pass));
    LuStreamMapReference *reference = new LuStreamMapReference(map);
    ASSERT_TRUE(pass->AddChild(reference));

    EXPECT_EQ(pass->GetStreamMapReference(), reference);
    EXPECT_EQ(pass->GetStreamMap(), map);
    map->SetName(u"Rigid");
    EXPECT_EQ(LuTestText(reference->GetName()), "Rigid");
    EXPECT_EQ(pass->GetStreamMap(), map);
}
