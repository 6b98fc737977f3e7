/*
 * Keeps a list of the node's LuStream children beside the child tree, and answers lookups by index
 * or name, counts and descriptions from that list. The tree owns the streams; the list holds plain
 * pointers that Update gathers again from the children. Adding and deleting work on the tree, so a
 * new stream is found by a lookup only once an update has refilled the list.
 */
#include "LuStreamMap.h"

#include "LuStream.h"

LU_DEFINE_NODE_CHILD_RULE_LIST(LuStreamMap);

LuStreamMap::LuStreamMap()
    : handle(0)
{
    LuNode::SetType(u"LuStreamMap");
    name = u"StreamMap";
}

LuStreamMap::LuStreamMap(const LuWChar *mapName, bool withDefaultStream)
    : LuStreamMap()
{
    if (mapName)
        name = mapName;
    if (withDefaultStream) {
        LuStream *stream = new LuStream(u"Stream 0", true);
        // A refused stream was not taken into the tree, so it is still this constructor's to free.
        if (!AddStream(stream))
            delete stream;
    }
}

LuStreamMap::~LuStreamMap() = default;

void LuStreamMap::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    // An update sent from deeper down, below a stream, cannot change which streams are direct
    // children, so it passes on without a refill.
    if (updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
        (sender && sender->GetParent() == this)) {
        // Emptied first so that no stream is listed twice. The refill follows child order, which
        // makes a stream's index its position among the LuStream children.
        streams.RemoveAll();
        for (iterator it = BeginChildren(); it != EndChildren(); ++it)
            if (LuStream *stream = dynamic_cast<LuStream *>(*it))
                streams.PushBack(stream);
    }
    LuNode::Update(updateType, sender);
}

LuStream *LuStreamMap::GetStream(int index)
{
    if (index < 0 || index >= streams.GetCount())
        return nullptr;
    StreamList::iterator it = streams.Begin();
    // The list is linked, so index 2 of three streams takes two steps from the start and gives the
    // last one.
    for (int i = 0; i < index; ++i)
        ++it;
    return *it;
}

LuStream *LuStreamMap::GetStream(const LuWChar *streamName)
{
    if (!streamName)
        return nullptr;
    for (StreamList::iterator it = streams.Begin(); it != streams.End(); ++it)
        if ((*it)->GetName() == streamName)
            return *it;
    return nullptr;
}

void LuStreamMap::DeleteListed(LuStream *stream)
{
    // Taken off the list before the child is deleted, so the list holds no pointer to a freed
    // stream.
    streams.Remove(stream);
    for (iterator it = BeginChildren(); it != EndChildren(); ++it)
        if (*it == stream) {
            DeleteChild(stream);
            // The deletion removes the entry that the iterator stands on, so the loop must end
            // here and not advance.
            return;
        }
}

bool LuStreamMap::AddStream(LuStream *stream)
{
    if (!stream)
        return false;
    // Searched before the insertion: afterwards, with no older stream of that name, the search
    // could return the new stream itself, which would then be deleted.
    LuStream *replaced = GetStream(stream->GetName().GetBuffer());
    // A stream that is already listed must not be deleted as its own predecessor.
    if (replaced == stream)
        replaced = nullptr;
    // On refusal the older stream of that name stays and the caller still has to free the new one.
    if (!AddChild(stream, nullptr))
        return false;
    if (replaced)
        DeleteListed(replaced);
    return true;
}

void LuStreamMap::DeleteStream(LuStream *stream)
{
    // Compared by pointer, so a stream that is not on this map's list is ignored.
    if (stream && streams.Find(stream) != streams.End())
        DeleteListed(stream);
}

void LuStreamMap::DeleteStream(const LuWChar *streamName)
{
    if (LuStream *stream = GetStream(streamName))
        DeleteListed(stream);
}

bool LuStreamMap::IsNodeValid()
{
    if (streams.IsEmpty())
        return false;
    return LuNode::IsNodeValid();
}

const LuWChar *LuStreamMap::GetDescription()
{
    int numStreams = streams.GetCount();
    int numChannels = 0;
    for (StreamList::iterator it = streams.Begin(); it != streams.End(); ++it)
        numChannels += (*it)->GetNumChannels();
    const LuWChar *mapName = name.GetBuffer();
    // Singular and plural are worded apart: one stream with 3 channels gives "with 1 stream and 3
    // channels".
    if (numStreams == 0 && numChannels == 0)
        descriptionText.Format(u"Stream map '%s': empty", mapName);
    else if (numStreams == 1 && numChannels == 1)
        descriptionText.Format(u"Stream map '%s' with 1 stream and 1 channel", mapName);
    else if (numStreams == 1)
        descriptionText.Format(u"Stream map '%s' with 1 stream and %d channels", mapName,
                               numChannels);
    else if (numChannels == 1)
        descriptionText.Format(u"Stream map '%s' with %d streams and 1 channel", mapName,
                               numStreams);
    else
        descriptionText.Format(u"Stream map '%s' with %d streams and %d channels.", mapName,
                               numStreams, numChannels);
    // The text lives in descriptionText, so the next call overwrites what an earlier pointer
    // shows.
    return descriptionText.GetBuffer();
}

bool LuStreamMap::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuNode::LoadXMLData(doc, path, version))
        return false;
    // The handle was made for the content before loading, so a successful load drops it; a failed
    // one leaves it.
    handle = 0;
    return true;
}

bool LuStreamMap::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    return LuNode::SaveXMLData(doc, path);
}

LuNode *LuStreamMap::Clone(bool copyDescription)
{
    return CloneAs<LuStreamMap>(copyDescription);
}

void LuStreamMap::CopyNodeData(LuNode *dest, bool copyDescription)
{
    // The stream list is not copied here, because its pointers lead to this map's children; the
    // copy gathers its own in Update.
    LuNode::CopyNodeData(dest, copyDescription);
}
