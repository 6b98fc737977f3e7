/*
 * Maintains a flat list of the channel children together with the sum of their sizes, both rebuilt
 * from the tree by Update. The tree owns the channels; lookups and deletions work on the list, so
 * a child becomes visible to them once an update has listed it. Adding a channel first settles its
 * usage index against the list and then hands it to the tree.
 */
#include "LuStream.h"

#include "LuNodeXMLValues.h"
#include "LuStreamChannel.h"
#include "LuStreamMap.h"

LU_DEFINE_NODE_CHILD_RULE_LIST(LuStream);

LuStream::LuStream()
    : stride(0)
{
    LuNode::SetType(u"LuStream");
    SetIsHidden(true);
    name = u"Stream 0";
}

LuStream::LuStream(const LuWChar *streamName, bool withDefaultChannel)
    : LuStream()
{
    if (streamName)
        name = streamName;
    if (withDefaultChannel) {
        LuStreamChannel *channel =
            new LuStreamChannel(LU_USAGE_POSITION, 0, 0, LU_DATA_TYPE_FLOAT3);
        // A refused channel never joined the tree, so nothing else would free it.
        if (!AddChannel(channel))
            delete channel;
    }
}

LuStream::~LuStream() = default;

LuStreamMap *LuStream::GetParentStreamMap()
{
    // Null when the stream has no parent or the parent is of another type.
    return dynamic_cast<LuStreamMap *>(GetParent());
}

void LuStream::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    if (updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
        (sender && sender->GetParent() == this)) {
        // List and stride are reset together, since the loop adds to both. Channels of 12 and 8
        // bytes give a stride of 20, and the list takes the order of the children.
        channels.RemoveAll();
        stride = 0;
        for (iterator it = BeginChildren(); it != EndChildren(); ++it)
            if (LuStreamChannel *channel = dynamic_cast<LuStreamChannel *>(*it)) {
                channels.PushBack(channel);
                stride += channel->GetSize();
            }
    }
    LuNode::Update(updateType, sender);
}

LuStreamChannel *LuStream::GetChannel(int index)
{
    if (index < 0 || index >= channels.GetCount())
        return nullptr;
    // The linked list has no direct access by position, so the index is reached step by step; the
    // range check above keeps the walk inside the list.
    ChannelList::iterator it = channels.Begin();
    for (int i = 0; i < index; ++i)
        ++it;
    return *it;
}

LuStreamChannel *LuStream::GetChannel(unsigned int usage, unsigned int usageIndex,
                                      unsigned int dataType)
{
    // All three values must match; among equal channels the first in list order wins.
    for (ChannelList::iterator it = channels.Begin(); it != channels.End(); ++it)
        if ((*it)->GetUsage() == usage && (*it)->GetUsageIndex() == usageIndex &&
            (*it)->GetDataType() == dataType)
            return *it;
    return nullptr;
}

LuStreamChannel *LuStream::GetChannel(const LuWChar *channelName)
{
    if (!channelName)
        return nullptr;
    for (ChannelList::iterator it = channels.Begin(); it != channels.End(); ++it)
        if ((*it)->GetName() == channelName)
            return *it;
    return nullptr;
}

bool LuStream::AddChannel(LuStreamChannel *channel)
{
    if (!channel)
        return false;
    // One ordered pass: with the channels of a usage listed in rising index order the new one
    // ends on the lowest free index at or above its own.
    for (ChannelList::iterator it = channels.Begin(); it != channels.End(); ++it)
        if (*it != channel && (*it)->GetUsage() == channel->GetUsage() &&
            (*it)->GetUsageIndex() == channel->GetUsageIndex())
            channel->SetUsageIndex(channel->GetUsageIndex() + 1);
    // With indices 0, 1 and 3 listed for its usage, a channel arriving with 0 is raised to 1, then
    // to 2, and is added as 2. While it has no parent, SetUsageIndex updates only the channel
    // itself, so the list is not rebuilt during the walk.
    return AddChild(channel, nullptr);
}

void LuStream::DeleteListed(LuStreamChannel *channel)
{
    // The entry goes even if the channel is no longer among the children, which is what lets the
    // loop in DeleteAllChannels come to an end.
    channels.Remove(channel);
    for (iterator it = BeginChildren(); it != EndChildren(); ++it)
        if (*it == channel) {
            // The iterator must not be used after this deletion, hence the immediate return.
            DeleteChild(channel);
            return;
        }
}

void LuStream::DeleteChannel(LuStreamChannel *channel)
{
    // The pointer is only compared with the list entries, so a channel of another stream is
    // ignored.
    if (channel && channels.Find(channel) != channels.End())
        DeleteListed(channel);
}

void LuStream::DeleteChannel(unsigned int usage, unsigned int usageIndex, unsigned int dataType)
{
    if (LuStreamChannel *channel = GetChannel(usage, usageIndex, dataType))
        DeleteListed(channel);
}

void LuStream::DeleteAllChannels()
{
    // Starts from the front each time, because every deletion changes the list and would leave a
    // kept iterator invalid.
    while (!channels.IsEmpty())
        DeleteListed(*channels.Begin());
}

const LuWChar *LuStream::GetDescription()
{
    descriptionText = u"Stream: ";
    descriptionText += name;
    return descriptionText.GetBuffer();
}

bool LuStream::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuNode::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    // The stored stride holds until the next rebuild replaces it with the sum of the channel
    // sizes.
    return xml && LuNodeXMLValues::GetInt(xml, doc, path, u"STRIDE", &stride);
}

bool LuStream::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuNode::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    return xml && LuNodeXMLValues::AddInt(xml, doc, path, u"STRIDE", stride);
}

LuNode *LuStream::Clone(bool copyDescription)
{
    return CloneAs<LuStream>(copyDescription);
}

void LuStream::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    // The channel list is not copied, because its pointers belong to this stream's children; the
    // copy lists its own at its next update.
    if (LuStream *copy = dynamic_cast<LuStream *>(dest))
        copy->stride = stride;
}
