// The general preferences, as ILuApplication::GetGeneralPreferences fills them (every field, with
// the stored value or its default).
#pragma once

#include "LuCoreAPI.h"

struct LU_CORE_API LuGeneralPreferenceData
{
    // Sets nothing.
    LuGeneralPreferenceData() {}

    float timeCycle;                      // seconds of the time cycle of animated variables
    int textureRefresh;                   // non-zero: reload textures periodically
    float textureRefreshPeriod;           // seconds
    int modelRefresh;                     // non-zero: reload models periodically
    float modelRefreshPeriod;             // seconds
    LuWChar defaultTextureDirectory[260]; // zero-terminated
    LuWChar defaultModelDirectory[260];   // zero-terminated
    int resetCameraOnEffectChange;        // flag
    int modelOrientation;                 // 0 left-handed, 1 right-handed
    int textureOrigin;                    // 0 top left, 1 bottom left
    int restoreDockingWindowSettings;     // flag
};
