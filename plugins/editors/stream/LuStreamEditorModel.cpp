/*
 * Keeps editable copies of a stream map's channels as plain rows, so that edits can be dropped or
 * written back together. Load copies the map's streams into the working rows and into a second
 * copy that Reset restores. The editing calls work on the working rows of the current stream and
 * check their arguments before changing anything. Commit rebuilds the map's channels from the
 * working rows, matching streams by position. The object keeps no pointer to the map, so Commit
 * has to be given it again.
 */
#include "LuStreamEditorModel.h"

#include "LuStream.h"
#include "LuStreamChannel.h"
#include "LuStreamChannelTypes.h"
#include "LuStreamMap.h"

#include <algorithm>
#include <new>

namespace {

// Indexed by usage value, so the order must match the numbers that channels report, and the length
// must match kNumUsages, which bounds the lookups.
const char16_t *const kUsageNames[] = {
    u"POSITION", u"BLENDWEIGHT", u"BLENDINDICES", u"NORMAL", u"PSIZE", u"TEXCOORD", u"TANGENT",
    u"BINORMAL", u"TESSFACTOR",  u"POSITIONT",    u"COLOR",  u"FOG",   u"DEPTH",    u"SAMPLE"};
const char16_t *const kDataTypeNames[] = {u"FLOAT1", u"FLOAT2", u"FLOAT3", u"FLOAT4",
                                          u"COLOR",  u"UBYTE4", u"SHORT2", u"SHORT4"};
// By usage: the usage after it and its default data type.
const unsigned int kNextUsage[] = {1, 2, 3, 10, 10, 5, 7, 0, 9, 0, 5, 0, 0, 0};
// The values index kDataTypeNames: entry 10 is 4, so a new COLOR row gets COLOR, and entry 2 is 5,
// so BLENDINDICES gets UBYTE4.
const unsigned int kDefaultDataType[] = {2, 1, 5, 2, 0, 1, 2, 2, 0, 0, 4, 4, 0, 1};

} // namespace

// Load copies usage values unchecked, so a row can hold one without a name here. The empty string
// lets callers read up to the terminator without a null test.
const char16_t *LuStreamEditorModel::UsageName(unsigned int usage)
{
    return usage < static_cast<unsigned int>(kNumUsages) ? kUsageNames[usage] : u"";
}

const char16_t *LuStreamEditorModel::DataTypeName(unsigned int dataType)
{
    return dataType < static_cast<unsigned int>(kNumDataTypes) ? kDataTypeNames[dataType] : u"";
}

// From POSITION the table leads through BLENDWEIGHT, BLENDINDICES, NORMAL and COLOR to TEXCOORD,
// which follows itself, so later rows differ by index. A usage outside the table leads to
// POSITION.
unsigned int LuStreamEditorModel::NextUsage(unsigned int usage)
{
    return usage < static_cast<unsigned int>(kNumUsages) ? kNextUsage[usage] : 0;
}

unsigned int LuStreamEditorModel::DefaultDataType(unsigned int usage)
{
    return usage < static_cast<unsigned int>(kNumUsages) ? kDefaultDataType[usage] : 2;
}

void LuStreamEditorModel::Load(LuStreamMap *map)
{
    streams.clear();
    for (int s = 0; map && s < map->GetNumStreams(); ++s) {
        std::vector<LuStreamRow> rows;
        LuStream *stream = map->GetStream(s);
        for (int c = 0; stream && c < stream->GetNumChannels(); ++c) {
            LuStreamChannel *channel = stream->GetChannel(c);
            if (!channel)
                continue;
            LuStreamRow row;
            row.usage = channel->GetUsage();
            row.usageIndex = channel->GetUsageIndex();
            row.dataType = channel->GetDataType();
            rows.push_back(row);
        }
        // A null stream still adds its empty list, so that positions here stay equal to the map's
        // stream positions, on which Commit relies.
        streams.push_back(rows);
    }
    // The other methods use streams[current] without a check, so one list must exist even for a
    // null map.
    if (streams.empty())
        streams.emplace_back();
    opening = streams;
    current = 0;
    modified = false;
}

// A position out of range is ignored, which keeps current a valid index.
void LuStreamEditorModel::SetCurrentStream(int stream)
{
    if (stream >= 0 && stream < GetNumStreams())
        current = stream;
}

bool LuStreamEditorModel::Add()
{
    std::vector<LuStreamRow> &rows = streams[current];
    if (!CanAdd())
        return false;
    LuStreamRow row; // POSITION 0 FLOAT3
    if (!rows.empty()) {
        const unsigned int next = NextUsage(rows.back().usage);
        unsigned int index = 0;
        // The highest index counts, not the first gap: with TEXCOORD 0 and 3 present the new row
        // gets 4. Without a row of that usage it stays 0.
        for (const LuStreamRow &other : rows)
            if (other.usage == next)
                index = std::max(index, other.usageIndex + 1);
        // After TEXCOORD 15 the index would be 16, so the row keeps its defaults instead.
        if (index < static_cast<unsigned int>(kNumUsageIndices)) {
            row.usage = next;
            row.usageIndex = index;
            row.dataType = DefaultDataType(next);
        }
    }
    rows.push_back(row);
    modified = true;
    return true;
}

bool LuStreamEditorModel::Remove(int position)
{
    std::vector<LuStreamRow> &rows = streams[current];
    if (position < 0 || position >= static_cast<int>(rows.size()))
        return false;
    rows.erase(rows.begin() + position);
    modified = true;
    return true;
}

bool LuStreamEditorModel::MoveUp(int position)
{
    std::vector<LuStreamRow> &rows = streams[current];
    if (position <= 0 || position >= static_cast<int>(rows.size()))
        return false;
    std::swap(rows[static_cast<size_t>(position)], rows[static_cast<size_t>(position - 1)]);
    modified = true;
    return true;
}

bool LuStreamEditorModel::MoveDown(int position)
{
    std::vector<LuStreamRow> &rows = streams[current];
    if (position < 0 || position + 1 >= static_cast<int>(rows.size()))
        return false;
    std::swap(rows[static_cast<size_t>(position)], rows[static_cast<size_t>(position + 1)]);
    modified = true;
    return true;
}

// Changes the usage alone: index and data type stay, and a pair that another row already has is
// accepted. The modified flag is set even if the value is the same.
bool LuStreamEditorModel::SetUsage(int position, unsigned int usage)
{
    std::vector<LuStreamRow> &rows = streams[current];
    if (position < 0 || position >= static_cast<int>(rows.size()) ||
        usage >= static_cast<unsigned int>(kNumUsages))
        return false;
    rows[static_cast<size_t>(position)].usage = usage;
    modified = true;
    return true;
}

bool LuStreamEditorModel::SetUsageIndex(int position, unsigned int usageIndex)
{
    std::vector<LuStreamRow> &rows = streams[current];
    if (position < 0 || position >= static_cast<int>(rows.size()) ||
        usageIndex >= static_cast<unsigned int>(kNumUsageIndices))
        return false;
    rows[static_cast<size_t>(position)].usageIndex = usageIndex;
    modified = true;
    return true;
}

bool LuStreamEditorModel::SetDataType(int position, unsigned int dataType)
{
    std::vector<LuStreamRow> &rows = streams[current];
    if (position < 0 || position >= static_cast<int>(rows.size()) ||
        dataType >= static_cast<unsigned int>(kNumDataTypes))
        return false;
    rows[static_cast<size_t>(position)].dataType = dataType;
    modified = true;
    return true;
}

// Copies the opening rows, so it can be repeated. Commit does not update them, so a later Reset
// still returns to what Load read.
void LuStreamEditorModel::Reset()
{
    streams = opening;
    current = std::min(current, GetNumStreams() - 1);
}

bool LuStreamEditorModel::Commit(LuStreamMap *map)
{
    if (!map)
        return false;
    // Load gave a map without streams one row list, which needs a stream to go to. A failure here
    // returns before the rows or the modified flag change.
    if (map->GetNumStreams() == 0) {
        auto *first = new (std::nothrow) LuStream(u"Stream 0", true);
        if (!first || !map->AddStream(first)) {
            delete first;
            return false;
        }
    }
    // Streams the map lost while the editor was open are not made again: their rows go.
    for (int s = 0; s < GetNumStreams() && s < map->GetNumStreams(); ++s) {
        LuStream *stream = map->GetStream(s);
        if (!stream)
            continue;
        // The old channels go first, or the rows would be added behind them; adding in row order
        // is what carries moves into the map.
        stream->DeleteAllChannels();
        for (const LuStreamRow &row : streams[static_cast<size_t>(s)]) {
            auto *channel =
                new (std::nothrow) LuStreamChannel(row.usage, row.usageIndex, 0, row.dataType);
            // A channel that the stream refuses still belongs to this code and is freed here.
            if (channel && !stream->AddChannel(channel))
                delete channel;
        }
    }
    modified = false;
    return true;
}
