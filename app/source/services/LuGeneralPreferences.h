// The general preferences in the settings tree (section LU_GENERAL_PREFERENCES): reading them
// with their defaults, writing them, and the refresh-timer interval a record asks for.
#pragma once

#include "LuGeneralPreferenceData.h"

#include <string>

class ILuRegistryManager;
class LuRegistryBranch;

// A default media folder: sub (".\Media\Textures\") joined to the workspace folder and
// canonicalised, prefixed with ".\" when the workspace folder is relative, with a trailing
// separator.
std::u16string LuDefaultMediaFolder(const std::u16string &workspaceDirectory,
                                    const std::u16string &sub);

// Fills every field from the section, in the table's order; a missing entry is created with its
// default (the two folders default to LuDefaultMediaFolder of workspaceDirectory). Without a
// registry or section the defaults alone are returned.
void LuReadGeneralPreferences(ILuRegistryManager *registry, LuRegistryBranch *section,
                              const std::u16string &workspaceDirectory,
                              LuGeneralPreferenceData &data);
// Writes all eleven entries.
void LuWriteGeneralPreferences(ILuRegistryManager *registry, LuRegistryBranch *section,
                               const LuGeneralPreferenceData &data);

// The interval in milliseconds of a refresh timer: 0 when the timer must stop (flag clear, or a
// period that is not above 0); otherwise the period x 1000 truncated, at least 1 and at most
// the largest int, so that an absurd stored period cannot overflow.
int LuRefreshTimerInterval(int flag, float periodSeconds);
