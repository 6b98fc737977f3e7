// A stream map says how a model's vertex data reaches the vertex shader: its streams, each with
// its channels. Passes name the map they use through a stream-map reference.
#pragma once

#include "LuNode.h"

#include <cstdint>

class LuStream;

class LU_CORE_API LuStreamMap : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuStreamMap)
public:
    typedef LuLinkedList<LuStream *> StreamList;

    // "StreamMap", no stream.
    LuStreamMap();
    // With withDefaultStream, one stream "Stream 0" holding one position channel.
    LuStreamMap(const LuWChar *mapName, bool withDefaultStream);
    ~LuStreamMap() override;

    // Rebuilds the stream list.
    void Update(LuNodeUpdateType updateType, LuNode *sender) override;
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // False without a stream.
    bool IsNodeValid() override;

    // The viewer's handle of its vertex declaration; stored only.
    intptr_t GetHandle() const { return handle; }
    void SetHandle(intptr_t value) { handle = value; }

    int GetNumStreams() const { return streams.GetCount(); }
    StreamList::iterator BeginStreams() { return streams.Begin(); }
    StreamList::iterator EndStreams() { return streams.End(); }
    StreamList::const_iterator BeginStreams() const { return streams.Begin(); }
    StreamList::const_iterator EndStreams() const { return streams.End(); }
    // Null for an index outside 0 .. GetNumStreams() - 1.
    LuStream *GetStream(int index);
    LuStream *GetStream(const LuWChar *streamName);

    // Takes ownership of stream and appends it, replacing a stream of the same name; the
    // replaced one is deleted only once the new one is in the tree.
    bool AddStream(LuStream *stream);
    void DeleteStream(LuStream *stream);
    void DeleteStream(const LuWChar *streamName);

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    LuStreamMap(const LuStreamMap &) = delete;
    LuStreamMap &operator=(const LuStreamMap &) = delete;

    void DeleteListed(LuStream *stream);

    intptr_t handle;
    StreamList streams; // not owning
};
