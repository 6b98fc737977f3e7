// A state manager for tests: render, texture-stage and sampler tables that a test fills with
// the value types and display texts it needs.
#pragma once

#include "ILuStateManager.h"

#include <map>
#include <string>
#include <tuple>

// Tables keyed by (API, kind: 0 sampler, 1 texture-stage, 2 render, identifier); unlisted
// identifiers have type 0, as the host's manager answers.
class LuTestStateManager : public ILuStateManager
{
public:
    // A test fills this directly. An entry for (api, 2, 7) answers GetRenderStateType(api, 7) but
    // not the sampler or texture-stage query for identifier 7, because the kind is part of the
    // key.
    std::map<std::tuple<std::u16string, int, uint32_t>, LuStateValueType> types; // kind 0/1/2
    // The fourth key part is the state's value, so each value of a state has its own text.
    std::map<std::tuple<std::u16string, int, uint32_t, uint32_t>, std::u16string> texts;

    // Shared lookup behind the three type queries; each passes its own kind.
    LuStateValueType Type(int kind, const LuWChar *api, uint32_t id)
    {
        // A null API name is looked up as an empty one. Using find instead of operator[] keeps a
        // query from adding entries to the table.
        auto found = types.find({api ? api : u"", kind, id});
        return found == types.end() ? LU_STATE_VALUE_ENUM : found->second;
    }
    // Shared lookup behind the three value-text queries. Null means that the test listed no text
    // for that exact value, even if the state has texts for other values.
    const LuWChar *Text(int kind, const LuWChar *api, uint32_t id, uint32_t value)
    {
        auto found = texts.find({api ? api : u"", kind, id, value});
        // The pointer leads into the string held by the map, so it stays valid only until that
        // entry is changed or erased. Adding other entries does not disturb it.
        return found == texts.end() ? nullptr : found->second.c_str();
    }

    // Sampler states: kind 0.
    int GetNumSamplerStates(const LuWChar *) override { return 0; }
    // Adding through the interface stores nothing and returns -1; tests write to the maps instead.
    int AddSamplerState(const LuWChar *, const LuWChar *, uint32_t, int) override { return -1; }
    // No index is known, so each one gives the all-ones identifier.
    uint32_t GetSamplerStateID(const LuWChar *, int) override { return 0xFFFFFFFF; }
    LuStateInfo *GetSamplerStateInfo(const LuWChar *, int) override { return nullptr; }
    LuStateInfo *FindSamplerState(const LuWChar *, uint32_t) override { return nullptr; }
    // Answers from the types table, although the count above stays 0 whatever the test has listed.
    // Code that walks the states by index therefore finds none, while code that asks by identifier
    // gets the test's answer.
    LuStateValueType GetSamplerStateType(const LuWChar *api, uint32_t id) override
    {
        return Type(0, api, id);
    }
    const LuWChar *GetSamplerStateValueText(const LuWChar *api, uint32_t id, uint32_t v) override
    {
        return Text(0, api, id, v);
    }
    // Stays 0 even for a state with entries in texts, so values can be looked up but not
    // enumerated.
    int GetNumSamplerStateValues(const LuWChar *, uint32_t) override { return 0; }
    LuStateValueInfo *GetSamplerStateValueInfo(const LuWChar *, uint32_t, int) override
    {
        return nullptr;
    }
    uint32_t GetSamplerStateValue(const LuWChar *, uint32_t, int) override { return 0; }
    // Saving and loading do nothing, so the test's tables survive a load.
    void SaveSamplerStates(const LuWChar *, const LuWChar *) override {}
    void LoadSamplerStates(const LuWChar *, const LuWChar *) override {}

    // Texture-stage states: kind 1.
    int GetNumTextureStates(const LuWChar *) override { return 0; }
    int AddTextureState(const LuWChar *, const LuWChar *, uint32_t, int) override { return -1; }
    uint32_t GetTextureStateID(const LuWChar *, int) override { return 0xFFFFFFFF; }
    LuStateInfo *GetTextureStateInfo(const LuWChar *, int) override { return nullptr; }
    LuStateInfo *FindTextureState(const LuWChar *, uint32_t) override { return nullptr; }
    // Kind 1 keeps these entries apart from sampler and render states with the same identifier.
    LuStateValueType GetTextureStateType(const LuWChar *api, uint32_t id) override
    {
        return Type(1, api, id);
    }
    // The text is found only if the API, identifier and value all match an entry of kind 1.
    const LuWChar *GetTextureStateValueText(const LuWChar *api, uint32_t id, uint32_t v) override
    {
        return Text(1, api, id, v);
    }
    int GetNumTextureStateValues(const LuWChar *, uint32_t) override { return 0; }
    LuStateValueInfo *GetTextureStateValueInfo(const LuWChar *, uint32_t, int) override
    {
        return nullptr;
    }
    uint32_t GetTextureStateValue(const LuWChar *, uint32_t, int) override { return 0; }
    void SaveTextureStates(const LuWChar *, const LuWChar *) override {}
    void LoadTextureStates(const LuWChar *, const LuWChar *) override {}

    // Render states: kind 2.
    int GetNumRenderStates(const LuWChar *) override { return 0; }
    int AddRenderState(const LuWChar *, const LuWChar *, uint32_t, int) override { return -1; }
    uint32_t GetRenderStateID(const LuWChar *, int) override { return 0xFFFFFFFF; }
    LuStateInfo *GetRenderStateInfo(const LuWChar *, int) override { return nullptr; }
    LuStateInfo *FindRenderState(const LuWChar *, uint32_t) override { return nullptr; }
    // An identifier listed only under kind 0 or 1 is unlisted here and gets the default type.
    LuStateValueType GetRenderStateType(const LuWChar *api, uint32_t id) override
    {
        return Type(2, api, id);
    }
    // For example, an entry (api, 2, 7, 1) answers a query for value 1 of state 7, while value 2
    // gives null.
    const LuWChar *GetRenderStateValueText(const LuWChar *api, uint32_t id, uint32_t v) override
    {
        return Text(2, api, id, v);
    }
    int GetNumRenderStateValues(const LuWChar *, uint32_t) override { return 0; }
    LuStateValueInfo *GetRenderStateValueInfo(const LuWChar *, uint32_t, int) override
    {
        return nullptr;
    }
    uint32_t GetRenderStateValue(const LuWChar *, uint32_t, int) override { return 0; }
    void SaveRenderStates(const LuWChar *, const LuWChar *) override {}
    void LoadRenderStates(const LuWChar *, const LuWChar *) override {}
};
