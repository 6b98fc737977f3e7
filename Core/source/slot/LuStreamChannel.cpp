/*
 * Derives a channel's size and name from its data type and usage each time it is updated. The
 * setters only store a value and then notify: with a parent the update runs through the whole
 * stream, so the stride follows a changed size, and without one the channel updates alone. The
 * name is therefore a result, and a different name set from outside lasts only until the next
 * general update.
 */
#include "LuStreamChannel.h"

#include "LuNodeXMLValues.h"
#include "LuStream.h"

LU_DEFINE_NODE_CHILD_RULE_LIST(LuStreamChannel);

LuStreamChannel::LuStreamChannel()
    : registerIndex(0)
    , dataType(0)
    , usage(0)
    , usageIndex(0)
    , dataSize(0)
{
    LuNode::SetType(u"LuStreamChannel");
    SetIsHidden(true);
}

LuStreamChannel::LuStreamChannel(unsigned int usageValue, unsigned int usageIndexValue,
                                 unsigned int registerValue, unsigned int dataTypeValue)
    : LuStreamChannel()
{
    usage = usageValue;
    usageIndex = usageIndexValue;
    registerIndex = registerValue;
    dataType = dataTypeValue;
    // Size and name are computed from the fields, so both steps must follow the assignments above.
    RefreshDataSize();
    SetName(GetUsageString());
    LuNode::Update(LU_NODE_UPDATE_GENERAL, this);
}

LuStreamChannel::~LuStreamChannel() = default;

const LuWChar *LuStreamChannel::GetUsagePrefix(unsigned int usageValue)
{
    // The position in this table is the usage value, so 5 with usage index 1 gives "TexCoord_1".
    // Reordering the entries would rename existing channels at their next update.
    static const LuWChar *const prefixes[] = {
        u"Position_", u"BlendWeight_", u"BlendIndices_", u"Normal_",     u"Psize_",
        u"TexCoord_", u"Tangent_",     u"Binormal_",     u"TessFactor_", u"PositionT_",
        u"Color_",    u"Fog_",         u"Depth_",        u"Sample_",
    };
    // The value is unsigned, so this single test covers everything outside the table.
    if (usageValue >= sizeof(prefixes) / sizeof(prefixes[0]))
        return u"UnknownUsage_";
    return prefixes[usageValue];
}

const LuWChar *LuStreamChannel::GetUsageString()
{
    usageText.Format(u"%s%d", GetUsagePrefix(usage), static_cast<int>(usageIndex));
    return usageText.GetBuffer();
}

LuStream *LuStreamChannel::GetParentStream()
{
    return dynamic_cast<LuStream *>(GetParent());
}

void LuStreamChannel::RefreshDataSize()
{
    // Larger values are kept away from the cast and the size lookup.
    if (dataType <= LU_DATA_TYPE_SHORT4)
        dataSize = LuGetElementSize(static_cast<LuStreamChannelDataType>(dataType));
}

void LuStreamChannel::Notify()
{
    // Going through the parent matters even for a change of one channel: the stream sums the sizes
    // in its own update, and the setters do not refresh the size themselves.
    if (LuNode *stream = GetParent())
        stream->UpdateAll(LU_NODE_UPDATE_GENERAL, this);
    else
        Update(LU_NODE_UPDATE_GENERAL, this);
}

void LuStreamChannel::SetUsage(unsigned int value)
{
    usage = value;
    Notify();
}

void LuStreamChannel::SetUsageIndex(unsigned int value)
{
    usageIndex = value;
    Notify();
}

void LuStreamChannel::SetRegister(unsigned int value)
{
    registerIndex = value;
    Notify();
}

void LuStreamChannel::SetDataType(unsigned int value)
{
    dataType = value;
    Notify();
}

void LuStreamChannel::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    if (updateType == LU_NODE_UPDATE_GENERAL || sender == this) {
        RefreshDataSize();
        const LuWChar *usageName = GetUsageString();
        // This comparison also ends the recursion: when SetName leads back here, the name already
        // matches and is not set again.
        if (name != usageName) {
            // SetName notifies, which brings this channel back here: take a copy first.
            LuString<LuWChar> newName(usageName);
            SetName(newName.GetBuffer());
        }
    }
    LuNode::Update(updateType, sender);
}

const LuWChar *LuStreamChannel::GetDescription()
{
    descriptionText = u"Stream Channel: ";
    descriptionText += name;
    return descriptionText.GetBuffer();
}

bool LuStreamChannel::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuNode::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    // Reading stops at the first value that fails, and the fields read before it keep their new
    // values. The size is read too, because a data type outside the known range cannot supply one.
    return xml && LuNodeXMLValues::GetInt(xml, doc, path, u"DATA_SIZE", &dataSize) &&
           LuNodeXMLValues::GetBits(xml, doc, path, u"DATA_TYPE", &dataType) &&
           LuNodeXMLValues::GetBits(xml, doc, path, u"REGISTER", &registerIndex) &&
           LuNodeXMLValues::GetBits(xml, doc, path, u"USAGE", &usage) &&
           LuNodeXMLValues::GetBits(xml, doc, path, u"USAGE_INDEX", &usageIndex);
}

bool LuStreamChannel::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuNode::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    // The size is written beside the type so that a channel of unknown type gets its size back on
    // loading.
    return xml && LuNodeXMLValues::AddInt(xml, doc, path, u"DATA_SIZE", dataSize) &&
           LuNodeXMLValues::AddInt(xml, doc, path, u"DATA_TYPE", static_cast<int>(dataType)) &&
           LuNodeXMLValues::AddInt(xml, doc, path, u"REGISTER", static_cast<int>(registerIndex)) &&
           LuNodeXMLValues::AddInt(xml, doc, path, u"USAGE", static_cast<int>(usage)) &&
           LuNodeXMLValues::AddInt(xml, doc, path, u"USAGE_INDEX", static_cast<int>(usageIndex));
}

LuNode *LuStreamChannel::Clone(bool copyDescription)
{
    return CloneAs<LuStreamChannel>(copyDescription);
}

void LuStreamChannel::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    LuStreamChannel *copy = dynamic_cast<LuStreamChannel *>(dest);
    if (!copy)
        return;
    // The fields are assigned directly, since each setter would send an update while the copy is
    // only partly filled.
    copy->registerIndex = registerIndex;
    copy->dataType = dataType;
    copy->usage = usage;
    copy->usageIndex = usageIndex;
    copy->dataSize = dataSize;
}
