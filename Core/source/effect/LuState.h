// One graphics-API state setting: an identifier within one of the host's state tables (render,
// texture-stage or sampler states), its 32 value bits and the usage that names the table. States
// are hidden nodes; their creators name them after the table entry.
#pragma once

#include "LuNode.h"

#include <cstdint>

class LU_CORE_API LuState : public LuNode
{
public:
    LuState();
    LuState(uint32_t state, uint32_t value, const LuWChar *usage);
    ~LuState() override;

    // Takes over the effect's API while the state has none.
    void Update(LuNodeUpdateType type, LuNode *sender) override;
    // STATE, VALUE and USAGE; the value is written and read as a float when the state table of
    // the state's own API types it as FLOAT, else as a 32-bit integer.
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    // "State: name, Value : text", with the state manager's display text when the state lies
    // in an effect, else the value in decimal.
    const LuWChar *GetDescription() override;

    uint32_t GetStateType() const { return state; }
    void SetStateType(uint32_t id) { state = id; }
    uint32_t GetValue() const { return value; }
    void SetValue(uint32_t bits) { value = bits; }
    const LuString<LuWChar> &GetUsage() const { return usage; }
    void SetUsage(const LuWChar *text) { usage = text; }

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    // Whether the state's table types its identifier as FLOAT.
    bool IsFloatValue() const;

    uint32_t state;
    uint32_t value;
    LuString<LuWChar> usage;
};
