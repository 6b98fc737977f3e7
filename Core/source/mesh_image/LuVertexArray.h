// The vertex attributes of one mesh: a vertex count and one LuVertexElementArray per
// attribute, all sized to that count. Attributes are keyed by (usage, usage index, data type);
// arrays may share usage and usage index when their data types differ.
#pragma once

#include "LuCoreAPI.h"
#include "LuLinkedList.h"
#include "LuVertexElementArray.h"

typedef LuLinkedList<LuVertexElementArray *> LuVertexElementArrayList;

class LU_CORE_API LuVertexArray
{
public:
    LuVertexArray();
    // Deletes every element array.
    virtual ~LuVertexArray();

    // The array owns its element arrays; geometry is duplicated with Copy.
    LuVertexArray(const LuVertexArray &) = delete;
    LuVertexArray &operator=(const LuVertexArray &) = delete;

    int GetNumVertices() const { return m_numVertices; }

    LuVertexElementArrayList::iterator BeginElementArray() { return m_elementArrays.Begin(); }
    LuVertexElementArrayList::iterator EndElementArray() { return m_elementArrays.End(); }
    LuVertexElementArrayList::const_iterator BeginElementArray() const
    {
        return m_elementArrays.Begin();
    }
    LuVertexElementArrayList::const_iterator EndElementArray() const
    {
        return m_elementArrays.End();
    }

    // The first element array with all three keys, or null.
    LuVertexElementArray *GetVertexElementArray(LuStreamChannelUsageType usage, int usageIndex,
                                                LuStreamChannelDataType dataType);
    const LuVertexElementArray *GetVertexElementArray(LuStreamChannelUsageType usage,
                                                      int usageIndex,
                                                      LuStreamChannelDataType dataType) const;

    // True at once when a matching array exists (its data stays). Otherwise appends a new array
    // sized to the current vertex count (contents undefined); false when it cannot be made
    // (memory, or a byte size beyond the 32-bit limit).
    bool CreateVertexElementArray(LuStreamChannelUsageType usage, int usageIndex,
                                  LuStreamChannelDataType dataType);
    // Deletes the matching array; no match does nothing.
    void DestroyVertexElementArray(LuStreamChannelUsageType usage, int usageIndex,
                                   LuStreamChannelDataType dataType);
    void DestroyAllVertexElementArrays();

    // Sets the vertex count (negative counts as 0) and resizes every element array to it,
    // keeping the first vertices when asked. All arrays are resized or none: false, with
    // nothing changed, when memory runs out or a byte size exceeds the 32-bit limit.
    bool SetNumVertices(int count, bool keepContents);

    // Gives dest this vertex count (its arrays resized without keeping contents) and a copy
    // of each of this array's element arrays; dest's arrays with other keys stay. False when
    // dest cannot be sized or an array cannot be made.
    bool Copy(LuVertexArray *dest) const;

private:
    int m_numVertices;
    LuVertexElementArrayList m_elementArrays;
};
