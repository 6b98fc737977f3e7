/*
 * Moves a record of general preferences between a settings section and memory, and turns a refresh
 * period in seconds into a timer interval. Reading and writing use the same keys, so a key renamed
 * on one side must be renamed on the other. Without a registry or section, reading still fills the
 * record, while writing does nothing. The interval calculation uses only its arguments.
 */
#include "LuGeneralPreferences.h"

#include "ILuRegistryManager.h"
#include "LuPath.h"
#include "LuStr.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const char16_t kTextureFolder[] = u".\\Media\\Textures\\";
const char16_t kModelFolder[] = u".\\Media\\Models\\";

// maxChars is the full buffer length in characters; one is held back for the terminator.
void CopyBounded(LuWChar *buffer, const std::u16string &text, int maxChars)
{
    LuStrWtoW(buffer, text.c_str(), maxChars - 1);
}

} // namespace

std::u16string LuDefaultMediaFolder(const std::u16string &workspaceDirectory,
                                    const std::u16string &sub)
{
    std::u16string base = LuPathAddSeparator(workspaceDirectory);
    std::u16string path = LuPathCanonicalize(LuPathCombine(base, sub));
    // The test looks at the workspace folder, not the joined result, so an absolute workspace path
    // gets no prefix.
    if (LuPathIsRelative(base))
        path = u".\\" + path;
    return LuPathAddSeparator(path);
}

void LuReadGeneralPreferences(ILuRegistryManager *r, LuRegistryBranch *section,
                              const std::u16string &workspaceDirectory,
                              LuGeneralPreferenceData &data)
{
    // Each default below appears twice, once for the registry call and once for the case without a
    // section; change both together, or the two cases will differ.
    bool stored = r && section;
    data.timeCycle = stored ? r->GetFloat(section, u"TIME_CYCLE", 120.0f) : 120.0f;
    data.textureRefresh = stored ? r->GetInt(section, u"TEXTURE_REFRESH", 0) : 0;
    data.textureRefreshPeriod =
        stored ? r->GetFloat(section, u"TEXTURE_REFRESH_PERIOD", 5.0f) : 5.0f;
    data.modelRefresh = stored ? r->GetInt(section, u"MODEL_REFRESH", 0) : 0;
    data.modelRefreshPeriod = stored ? r->GetFloat(section, u"MODEL_REFRESH_PERIOD", 5.0f) : 5.0f;

    data.resetCameraOnEffectChange =
        stored ? r->GetInt(section, u"RESET_CAMERA_ON_EFFECT_CHANGE", 0) : 0;
    data.modelOrientation = stored ? r->GetInt(section, u"MODEL_ORIENTATION", 0) : 0;
    data.textureOrigin = stored ? r->GetInt(section, u"TEXTURE_ORIGIN", 0) : 0;
    data.restoreDockingWindowSettings =
        stored ? r->GetInt(section, u"RESTORE_DOCKING_WINDOW_SETTINGS", 1) : 1;

    // The folders last: their defaults depend on the workspace folder.
    std::u16string textures = LuDefaultMediaFolder(workspaceDirectory, kTextureFolder);
    std::u16string models = LuDefaultMediaFolder(workspaceDirectory, kModelFolder);
    // Counted in LuWChar units, not bytes. The texture array's length also bounds the model
    // folder, so the model array must not be shorter.
    const int size = static_cast<int>(sizeof(data.defaultTextureDirectory) / sizeof(LuWChar));
    // Both folders start as empty strings, so they are terminated even if a read stores nothing.
    data.defaultTextureDirectory[0] = 0;
    data.defaultModelDirectory[0] = 0;
    if (stored) {
        r->GetString(section, u"DEFAULT_TEXTURE_DIRECTORY", textures.c_str(),
                     data.defaultTextureDirectory, size);
        r->GetString(section, u"DEFAULT_MODEL_DIRECTORY", models.c_str(),
                     data.defaultModelDirectory, size);
    } else {
        CopyBounded(data.defaultTextureDirectory, textures, size);
        CopyBounded(data.defaultModelDirectory, models, size);
    }
}

void LuWriteGeneralPreferences(ILuRegistryManager *r, LuRegistryBranch *section,
                               const LuGeneralPreferenceData &data)
{
    if (!r || !section)
        return;
    // The record's folders come from fixed-size buffers that may lack a terminator.
    const size_t size = sizeof(data.defaultTextureDirectory) / sizeof(LuWChar);
    // Without a terminator, std::find returns the end of the range and the string takes the whole
    // array, with no read beyond it.
    std::u16string textures(
        data.defaultTextureDirectory,
        std::find(data.defaultTextureDirectory, data.defaultTextureDirectory + size, LuWChar(0)));
    std::u16string models(
        data.defaultModelDirectory,
        std::find(data.defaultModelDirectory, data.defaultModelDirectory + size, LuWChar(0)));
    r->SetFloat(section, u"TIME_CYCLE", data.timeCycle);
    r->SetInt(section, u"TEXTURE_REFRESH", data.textureRefresh);
    r->SetFloat(section, u"TEXTURE_REFRESH_PERIOD", data.textureRefreshPeriod);
    r->SetInt(section, u"MODEL_REFRESH", data.modelRefresh);
    r->SetFloat(section, u"MODEL_REFRESH_PERIOD", data.modelRefreshPeriod);
    r->SetString(section, u"DEFAULT_TEXTURE_DIRECTORY", textures.c_str());
    r->SetString(section, u"DEFAULT_MODEL_DIRECTORY", models.c_str());
    r->SetInt(section, u"RESET_CAMERA_ON_EFFECT_CHANGE", data.resetCameraOnEffectChange);
    r->SetInt(section, u"MODEL_ORIENTATION", data.modelOrientation);
    r->SetInt(section, u"TEXTURE_ORIGIN", data.textureOrigin);
    r->SetInt(section, u"RESTORE_DOCKING_WINDOW_SETTINGS", data.restoreDockingWindowSettings);
}

int LuRefreshTimerInterval(int flag, float periodSeconds)
{
    // NaN fails the comparison and stops the timer too.
    if (!flag || !(periodSeconds > 0.0f))
        return 0;
    // Widened to double before multiplying, so a huge float period stays finite; 0.0166 seconds
    // gives 16.
    double milliseconds = std::floor(static_cast<double>(periodSeconds) * 1000.0);
    // A period of 0.0004 seconds floors to 0, which would mean stop, so the shortest running
    // interval is 1.
    if (milliseconds < 1.0)
        return 1;
    // Checked before the cast, because converting an out-of-range double to int is undefined.
    // 3,000,000 seconds gives 3,000,000,000 and is capped here, as is infinity.
    if (milliseconds >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(milliseconds);
}
