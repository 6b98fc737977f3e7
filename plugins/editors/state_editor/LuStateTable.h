// One of the host's three state tables (render, texture-stage or sampler states) of one API, seen
// through a single set of operations, so that the state list, its menus and its commands are
// written once for all three. Also the container operations that go with a table: finding and
// adding a state of that table in an LuRenderStateBlock or an LuTextureObject.
#pragma once

#include "ILuStateManager.h"
#include "LuStateInfo.h"

#include <cstdint>
#include <string>

class LuNode;
class LuState;

enum LuStateTableKind {
    LU_STATE_TABLE_RENDER = 0,
    LU_STATE_TABLE_TEXTURE = 1, // texture-stage states
    LU_STATE_TABLE_SAMPLER = 2
};

class LuStateTable
{
public:
    // manager may be null: the table then has no states. api selects the OpenGL tables when it
    // is "OpenGL", the Direct3D tables otherwise (as the state manager decides).
    LuStateTable(ILuStateManager *manager, const LuWChar *api, LuStateTableKind kind);

    ILuStateManager *GetManager() const { return manager; }
    LuStateTableKind GetKind() const { return kind; }
    const LuWChar *GetAPI() const { return api.c_str(); }
    // The usage a state of this table carries: "RENDER_STATE", "TEXTURE_STATE" or
    // "SAMPLER_STATE".
    const LuWChar *GetUsage() const;

    int GetNumStates() const;
    // 0xFFFFFFFF outside the table.
    uint32_t GetID(int index) const;
    // Null outside the table.
    const LuStateInfo *GetInfo(int index) const;
    LuStateValueType GetType(uint32_t id) const;
    // The manager's display text (null when it has none); valid until the next text call.
    const LuWChar *GetValueText(uint32_t id, uint32_t value) const;
    int GetNumValues(uint32_t id) const;
    const LuStateValueInfo *GetValueInfo(uint32_t id, int index) const;
    uint32_t GetValue(uint32_t id, int index) const;

    // The container's state of this table with the id: a render state of an LuRenderStateBlock
    // for the render table, a texture-stage or sampler state of an LuTextureObject for the
    // others; null when it holds none or the container is of the other kind.
    LuState *FindState(LuNode *container, uint32_t id) const;
    // Adds the state to the container through the container's own operation; false when the
    // container refuses it (the state stays the caller's).
    bool AddState(LuNode *container, LuState *state) const;

private:
    ILuStateManager *manager;
    std::u16string api;
    LuStateTableKind kind;
};

// True for the two kinds of node whose states the state editor shows: LuRenderStateBlock and
// LuTextureObject.
bool LuIsStateContainer(const LuNode *node);
