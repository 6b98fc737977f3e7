// One vertex stream of a stream map: its channels, in order, and the stride (the sum of their
// sizes). Streams are hidden nodes.
#pragma once

#include "LuNode.h"

class LuStreamChannel;
class LuStreamMap;

class LU_CORE_API LuStream : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuStream)
public:
    typedef LuLinkedList<LuStreamChannel *> ChannelList;

    // "Stream 0", no channel.
    LuStream();
    // With withDefaultChannel, one position channel of three floats.
    LuStream(const LuWChar *streamName, bool withDefaultChannel);
    ~LuStream() override;

    // Rebuilds the channel list and recomputes the stride.
    void Update(LuNodeUpdateType updateType, LuNode *sender) override;
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;

    int GetStride() const { return stride; }
    LuStreamMap *GetParentStreamMap();
    int GetNumChannels() const { return channels.GetCount(); }
    ChannelList::iterator BeginChannels() { return channels.Begin(); }
    ChannelList::iterator EndChannels() { return channels.End(); }
    ChannelList::const_iterator BeginChannels() const { return channels.Begin(); }
    ChannelList::const_iterator EndChannels() const { return channels.End(); }
    // Null for an index outside 0 .. GetNumChannels() - 1.
    LuStreamChannel *GetChannel(int index);
    LuStreamChannel *GetChannel(unsigned int usage, unsigned int usageIndex, unsigned int dataType);
    LuStreamChannel *GetChannel(const LuWChar *channelName);

    // Takes ownership of channel and appends it. Each listed channel of the same usage and usage
    // index, in list order, raises the new channel's usage index by one first.
    bool AddChannel(LuStreamChannel *channel);
    void DeleteChannel(LuStreamChannel *channel);
    void DeleteChannel(unsigned int usage, unsigned int usageIndex, unsigned int dataType);
    void DeleteAllChannels();

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    // The lists hold the tree's pointers; a member-wise copy would alias them.
    LuStream(const LuStream &) = delete;
    LuStream &operator=(const LuStream &) = delete;

    // Deletes a listed channel (the cache entry goes first).
    void DeleteListed(LuStreamChannel *channel);

    ChannelList channels; // not owning
    int stride;
};
