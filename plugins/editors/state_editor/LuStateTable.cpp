/*
 * Forwards questions about a state table to the host's state manager, picking its render, texture
 * or sampler calls by the kind fixed at construction. Without a manager the queries give a
 * fallback such as 0 or null. FindState and AddState work on a container node instead and match
 * its class to the kind first, because render states live in another class than the two texture
 * kinds.
 */
#include "LuStateTable.h"

#include "LuRenderStateBlock.h"
#include "LuState.h"
#include "LuTextureObject.h"

// The API text is copied, so the caller's string may go away afterwards; a null text becomes an
// empty one because a string must not be built from null. The manager is kept as a plain pointer
// and has to outlive the table.
LuStateTable::LuStateTable(ILuStateManager *stateManager, const LuWChar *apiText,
                           LuStateTableKind tableKind)
    : manager(stateManager)
    , api(apiText ? apiText : u"")
    , kind(tableKind)
{}

const LuWChar *LuStateTable::GetUsage() const
{
    // The sampler case leaves the switch so that the last return serves both it and a value
    // outside the enum.
    switch (kind) {
    case LU_STATE_TABLE_RENDER:
        return u"RENDER_STATE";
    case LU_STATE_TABLE_TEXTURE:
        return u"TEXTURE_STATE";
    case LU_STATE_TABLE_SAMPLER:
        break;
    }
    return u"SAMPLER_STATE";
}

// The three tables answer the same questions under three sets of names.
#define LU_STATE_TABLE_CALL(call, fallback, ...)                                                   \
    do {                                                                                           \
        if (!manager)                                                                              \
            return fallback;                                                                       \
        switch (kind) {                                                                            \
        case LU_STATE_TABLE_RENDER:                                                                \
            return manager->call##Render##__VA_ARGS__;                                             \
        case LU_STATE_TABLE_TEXTURE:                                                               \
            return manager->call##Texture##__VA_ARGS__;                                            \
        case LU_STATE_TABLE_SAMPLER:                                                               \
            return manager->call##Sampler##__VA_ARGS__;                                            \
        }                                                                                          \
        return fallback;                                                                           \
    } while (false)

// The macro pastes the prefix, the kind and the first word of the rest into one method name:
// GetNum, Render and States become GetNumRenderStates. It returns on every path, so the functions
// built on it need no return of their own.
int LuStateTable::GetNumStates() const
{
    LU_STATE_TABLE_CALL(GetNum, 0, States(api.c_str()));
}

uint32_t LuStateTable::GetID(int index) const
{
    LU_STATE_TABLE_CALL(Get, 0xFFFFFFFFu, StateID(api.c_str(), index));
}

const LuStateInfo *LuStateTable::GetInfo(int index) const
{
    LU_STATE_TABLE_CALL(Get, nullptr, StateInfo(api.c_str(), index));
}

// Takes a state's id, where GetID and GetInfo take a table index; both are integers, so the
// compiler does not catch a mix-up.
LuStateValueType LuStateTable::GetType(uint32_t id) const
{
    LU_STATE_TABLE_CALL(Get, LU_STATE_VALUE_ENUM, StateType(api.c_str(), id));
}

const LuWChar *LuStateTable::GetValueText(uint32_t id, uint32_t value) const
{
    LU_STATE_TABLE_CALL(Get, nullptr, StateValueText(api.c_str(), id, value));
}

int LuStateTable::GetNumValues(uint32_t id) const
{
    LU_STATE_TABLE_CALL(GetNum, 0, StateValues(api.c_str(), id));
}

const LuStateValueInfo *LuStateTable::GetValueInfo(uint32_t id, int index) const
{
    LU_STATE_TABLE_CALL(Get, nullptr, StateValueInfo(api.c_str(), id, index));
}

// The fallback 0 cannot be told from a real value of 0, so callers compare the index with
// GetNumValues first.
uint32_t LuStateTable::GetValue(uint32_t id, int index) const
{
    LU_STATE_TABLE_CALL(Get, 0u, StateValue(api.c_str(), id, index));
}

#undef LU_STATE_TABLE_CALL

LuState *LuStateTable::FindState(LuNode *container, uint32_t id) const
{
    if (!container)
        return nullptr;
    if (kind == LU_STATE_TABLE_RENDER) {
        if (!container->IsKindOf(u"LuRenderStateBlock"))
            return nullptr;
        return static_cast<LuRenderStateBlock *>(container)->FindRenderState(id);
    }
    if (!container->IsKindOf(u"LuTextureObject"))
        return nullptr;
    LuTextureObject *object = static_cast<LuTextureObject *>(container);
    return kind == LU_STATE_TABLE_TEXTURE ? object->FindTextureStageState(id)
                                          : object->FindSamplerState(id);
}

bool LuStateTable::AddState(LuNode *container, LuState *state) const
{
    if (!container || !state)
        return false;
    // The class test must precede the static_cast, which checks nothing at run time. The state's
    // usage is not compared with the table, so the caller has to pass a state made for this one.
    if (kind == LU_STATE_TABLE_RENDER) {
        if (!container->IsKindOf(u"LuRenderStateBlock"))
            return false;
        return static_cast<LuRenderStateBlock *>(container)->AddRenderState(state);
    }
    if (!container->IsKindOf(u"LuTextureObject"))
        return false;
    LuTextureObject *object = static_cast<LuTextureObject *>(container);
    return kind == LU_STATE_TABLE_TEXTURE ? object->AddTextureStageState(state)
                                          : object->AddSamplerState(state);
}

bool LuIsStateContainer(const LuNode *node)
{
    return node && (node->IsKindOf(u"LuRenderStateBlock") || node->IsKindOf(u"LuTextureObject"));
}
