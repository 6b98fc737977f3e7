// The host's render-state tables: for each graphics API the render, texture-stage and sampler
// states with their identifiers, value kinds and named values. The OpenGL tables answer only for
// the API text "OpenGL" exactly; every other text, null included, selects the Direct3D tables.
#pragma once

#include "LuCoreAPI.h"

#include <cstdint>

// What the 32 value bits of a state mean.
enum LuStateValueType {
    LU_STATE_VALUE_ENUM = 0,
    LU_STATE_VALUE_BOOL = 1,
    LU_STATE_VALUE_MASK = 2,
    LU_STATE_VALUE_INT = 3,
    LU_STATE_VALUE_FLOAT = 4, // the bits of a single-precision float
    LU_STATE_VALUE_COLOR = 5,
    LU_STATE_VALUE_FLAG = 6,
    LU_STATE_VALUE_ENUM_WITH_FLAG = 7
};

// The tables' records belong to the host; the core library reads none of their fields.
struct LuStateInfo;
struct LuStateValueInfo;

class LU_CORE_API ILuStateManager
{
public:
    // Registers the new object as the one LuGetStateManager returns (a later one replaces it).
    ILuStateManager();
    // Copies do not register.
    ILuStateManager(const ILuStateManager &other);
    ILuStateManager &operator=(const ILuStateManager &other);
    // Leaves no manager registered when this one is the registered one.
    virtual ~ILuStateManager();

    // Sampler states.
    virtual int GetNumSamplerStates(const LuWChar *api) = 0;
    // Index of the new record; -1 when the type is above 7 or the name is null.
    virtual int AddSamplerState(const LuWChar *api, const LuWChar *name, uint32_t id, int type) = 0;
    // 0xFFFFFFFF for an index out of range.
    virtual uint32_t GetSamplerStateID(const LuWChar *api, int index) = 0;
    virtual LuStateInfo *GetSamplerStateInfo(const LuWChar *api, int index) = 0;
    virtual LuStateInfo *FindSamplerState(const LuWChar *api, uint32_t id) = 0;
    // 0 for an identifier that is not listed.
    virtual LuStateValueType GetSamplerStateType(const LuWChar *api, uint32_t id) = 0;
    // Display text in a buffer shared by all such calls; null when the state is unknown.
    virtual const LuWChar *GetSamplerStateValueText(const LuWChar *api, uint32_t id,
                                                    uint32_t value) = 0;
    virtual int GetNumSamplerStateValues(const LuWChar *api, uint32_t id) = 0;
    virtual LuStateValueInfo *GetSamplerStateValueInfo(const LuWChar *api, uint32_t id,
                                                       int index) = 0;
    virtual uint32_t GetSamplerStateValue(const LuWChar *api, uint32_t id, int index) = 0;
    virtual void SaveSamplerStates(const LuWChar *api, const LuWChar *filePath) = 0;
    virtual void LoadSamplerStates(const LuWChar *api, const LuWChar *filePath) = 0;

    // Texture states.
    virtual int GetNumTextureStates(const LuWChar *api) = 0;
    // Index of the new record; -1 when the type is above 7 or the name is null.
    virtual int AddTextureState(const LuWChar *api, const LuWChar *name, uint32_t id, int type) = 0;
    // 0xFFFFFFFF for an index out of range.
    virtual uint32_t GetTextureStateID(const LuWChar *api, int index) = 0;
    virtual LuStateInfo *GetTextureStateInfo(const LuWChar *api, int index) = 0;
    virtual LuStateInfo *FindTextureState(const LuWChar *api, uint32_t id) = 0;
    // 0 for an identifier that is not listed.
    virtual LuStateValueType GetTextureStateType(const LuWChar *api, uint32_t id) = 0;
    // Display text in a buffer shared by all such calls; null when the state is unknown.
    virtual const LuWChar *GetTextureStateValueText(const LuWChar *api, uint32_t id,
                                                    uint32_t value) = 0;
    virtual int GetNumTextureStateValues(const LuWChar *api, uint32_t id) = 0;
    virtual LuStateValueInfo *GetTextureStateValueInfo(const LuWChar *api, uint32_t id,
                                                       int index) = 0;
    virtual uint32_t GetTextureStateValue(const LuWChar *api, uint32_t id, int index) = 0;
    virtual void SaveTextureStates(const LuWChar *api, const LuWChar *filePath) = 0;
    virtual void LoadTextureStates(const LuWChar *api, const LuWChar *filePath) = 0;

    // Render states.
    virtual int GetNumRenderStates(const LuWChar *api) = 0;
    // Index of the new record; -1 when the type is above 7 or the name is null.
    virtual int AddRenderState(const LuWChar *api, const LuWChar *name, uint32_t id, int type) = 0;
    // 0xFFFFFFFF for an index out of range.
    virtual uint32_t GetRenderStateID(const LuWChar *api, int index) = 0;
    virtual LuStateInfo *GetRenderStateInfo(const LuWChar *api, int index) = 0;
    virtual LuStateInfo *FindRenderState(const LuWChar *api, uint32_t id) = 0;
    // 0 for an identifier that is not listed.
    virtual LuStateValueType GetRenderStateType(const LuWChar *api, uint32_t id) = 0;
    // Display text in a buffer shared by all such calls; null when the state is unknown.
    virtual const LuWChar *GetRenderStateValueText(const LuWChar *api, uint32_t id,
                                                   uint32_t value) = 0;
    virtual int GetNumRenderStateValues(const LuWChar *api, uint32_t id) = 0;
    virtual LuStateValueInfo *GetRenderStateValueInfo(const LuWChar *api, uint32_t id,
                                                      int index) = 0;
    virtual uint32_t GetRenderStateValue(const LuWChar *api, uint32_t id, int index) = 0;
    virtual void SaveRenderStates(const LuWChar *api, const LuWChar *filePath) = 0;
    virtual void LoadRenderStates(const LuWChar *api, const LuWChar *filePath) = 0;
};

// The registered state manager, null when none exists.
LU_CORE_API ILuStateManager *LuGetStateManager();
