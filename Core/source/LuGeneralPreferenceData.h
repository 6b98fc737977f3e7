// The general preferences of the application, filled by the host's GetGeneralPreferences from
// its settings tree (each missing entry with its default).
#pragma once

#include "LuCoreAPI.h"

struct LuGeneralPreferenceData
{
    // The constructor sets nothing; the host fills every field.
    float timeCycle;                      // seconds of the time cycle of animated variables
    int textureRefresh;                   // flag: reload textures periodically
    float textureRefreshPeriod;           // seconds
    int modelRefresh;                     // flag: reload models periodically
    float modelRefreshPeriod;             // seconds
    LuWChar defaultTextureDirectory[260]; // where missing texture files are searched
    LuWChar defaultModelDirectory[260];   // where missing model files are searched
    int resetCameraOnEffectChange;        // flag
    int modelOrientation;                 // LuModelOrientation of new model nodes
    int textureOrigin;                    // LuTextureOrigin of new texture variables
    int restoreDockingWindowSettings;     // flag
};
