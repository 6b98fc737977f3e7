// One vertex element of a stream: its usage and usage index, data type and input register. A
// channel is always named after its usage ("Position_0", "TexCoord_1" ...) and is hidden.
#pragma once

#include "LuNode.h"
#include "LuStreamChannelTypes.h"

class LuStream;

class LU_CORE_API LuStreamChannel : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuStreamChannel)
public:
    // All values 0; named after its usage by its first update.
    LuStreamChannel();
    LuStreamChannel(unsigned int usageValue, unsigned int usageIndexValue,
                    unsigned int registerValue, unsigned int dataTypeValue);
    ~LuStreamChannel() override;

    // Refreshes the data size and the name from the data type and the usage.
    void Update(LuNodeUpdateType updateType, LuNode *sender) override;
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;

    unsigned int GetUsage() const { return usage; }
    unsigned int GetUsageIndex() const { return usageIndex; }
    unsigned int GetRegister() const { return registerIndex; }
    unsigned int GetDataType() const { return dataType; }
    // Bytes of one element.
    int GetSize() const { return dataSize; }
    LuStream *GetParentStream();

    // Each stores the value, then updates the stream (siblings and channel included), or the
    // channel alone when it has no stream.
    void SetUsage(unsigned int value);
    void SetUsageIndex(unsigned int value);
    void SetRegister(unsigned int value);
    void SetDataType(unsigned int value);

    // The usage's prefix followed by the usage index ("TexCoord_1"); valid until the next call
    // on this channel.
    const LuWChar *GetUsageString();
    // The prefix of a usage value, "UnknownUsage_" outside the known usages.
    static const LuWChar *GetUsagePrefix(unsigned int usageValue);

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    LuStreamChannel(const LuStreamChannel &) = delete;
    LuStreamChannel &operator=(const LuStreamChannel &) = delete;

    void Notify();
    // Size of the data type; an unknown type keeps the last size.
    void RefreshDataSize();

    LuString<LuWChar> usageText;
    unsigned int registerIndex;
    unsigned int dataType;
    unsigned int usage;
    unsigned int usageIndex;
    int dataSize;
};
