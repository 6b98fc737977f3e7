// The stream mapping editor's rows, without a window: one row per channel (usage, usage index,
// data type) of each stream of an LuStreamMap. The rows of one stream at a time are edited;
// nothing reaches the map until Commit, which writes every stream's rows back into that same
// stream (a map with several streams keeps them apart, each channel once).
#pragma once

#include <cstddef>
#include <vector>

class LuStreamMap;

struct LuStreamRow
{
    unsigned int usage = 0;      // LuStreamChannelUsageType
    unsigned int usageIndex = 0; // 0 to 15
    unsigned int dataType = 2;   // LuStreamChannelDataType

    bool operator==(const LuStreamRow &other) const
    {
        return usage == other.usage && usageIndex == other.usageIndex && dataType == other.dataType;
    }
};

class LuStreamEditorModel
{
public:
    static const int kMaxRows = 16;
    static const int kNumUsages = 14;
    static const int kNumDataTypes = 8;
    static const int kNumUsageIndices = 16;

    // "POSITION" ... "SAMPLE" by usage value; "FLOAT1" ... "SHORT4" by data type value.
    static const char16_t *UsageName(unsigned int usage);
    static const char16_t *DataTypeName(unsigned int dataType);
    // The usage a new row gets after a last row of this usage, and a usage's default data type.
    static unsigned int NextUsage(unsigned int usage);
    static unsigned int DefaultDataType(unsigned int usage);

    // Every channel of every stream of the map, streams and channels in order; this is also
    // the opening state that Reset returns to. A map without streams gets one empty stream.
    void Load(LuStreamMap *map);

    int GetNumStreams() const { return static_cast<int>(streams.size()); }
    // The stream whose rows are edited.
    int GetCurrentStream() const { return current; }
    void SetCurrentStream(int stream);
    const std::vector<LuStreamRow> &Rows() const { return streams[current]; }
    const std::vector<LuStreamRow> &RowsOf(int stream) const { return streams[stream]; }
    bool IsModified() const { return modified; }

    // A new last row: after a last row of some usage the next usage with its next free index
    // (one past the highest index among the rows of that usage) and its default data type;
    // without rows, or when that index would pass 15, POSITION 0 FLOAT3. False (nothing added)
    // at 16 rows.
    bool Add();
    bool CanAdd() const { return Rows().size() < static_cast<size_t>(kMaxRows); }
    // False, and nothing changes (the modified flag neither), for a position out of range or a
    // move past either end.
    bool Remove(int position);
    bool MoveUp(int position);
    bool MoveDown(int position);
    bool SetUsage(int position, unsigned int usage);
    bool SetUsageIndex(int position, unsigned int usageIndex);
    bool SetDataType(int position, unsigned int dataType);
    // Back to the opening state; the modified flag is left as it is.
    void Reset();

    // Writes every stream's rows into the map's stream of the same position (the map's first
    // stream "Stream 0" is made when it has none), each stream's channels replaced; the
    // modified flag is cleared. False for a null map.
    bool Commit(LuStreamMap *map);

private:
    std::vector<std::vector<LuStreamRow>> streams{1};
    std::vector<std::vector<LuStreamRow>> opening{1};
    int current = 0;
    bool modified = false;
};
