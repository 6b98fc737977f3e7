// What the fur generator's sheet does to the workspace, kept apart from its widgets: generating
// the fur textures into their folder, rebuilding an effect from the fur template ("Setup Render
// Passes"), and the Effect page's immediate edits of the effect's variables.
#pragma once

#include "LuCoreAPI.h"
#include "LuFurParameters.h"

#include <functional>
#include <string>

class LuEditorModuleHost;
class LuEffect;
class LuEffectWorkspace;
class LuNode;

// Shows a text in the General page's messages window (replacing what it showed).
typedef std::function<void(const std::u16string &)> LuFurShow;

// The text shown when the output folder does not exist.
extern const char16_t *const LU_FUR_INVALID_DIRECTORY;

// Asks the user a question; true for Yes.
typedef std::function<bool(const std::u16string &question)> LuFurAsk;

// Generates the shell and fin textures with params (the generator takes their sizes and
// statistics) and writes them to the output folder under the prefix. When some of the files
// exist already (the shipped example's among them), mayOverwrite is asked once, before the
// generation; No generates nothing. False, with the reason shown, when the folder does not
// exist, the prefix would leave the folder (it holds a path separator) or is too long, the
// overwriting was refused, or the generation or a write failed.
bool LuGenerateFurTextures(const LuFurParameters &params, LuFurTextureGenerator &generator,
                           const LuFurShow &show, const LuFurAsk &mayOverwrite);

// The template workspace's bytes ("Effect Workspace" with the effects "D3D.Fur Effect Template"
// and "OpenGL.Fur Effect Template"), read into a new workspace that the caller owns, through the
// host's XML manager from memory with validation. Null when the bytes are empty or do not load.
LuEffectWorkspace *LuLoadFurTemplate(const std::string &templateXml);

// The shell layer the shell pass of pass index passIndex (1 to shells) reads:
// trunc((passIndex - 1) / (shells - 1) x (depth - 1) + 0.5), with shells of at least 2.
int LuFurShellLayer(int passIndex, int shells, int depth);

// "Setup Render Passes": replaces the effect's content by the template effect of its API as one
// undo step; the shell passes are multiplied to the number of shells (held within 2 to 32), each
// bound to the Targa layer of its height in the fur, the settings written into the effect's
// variables (furThinning is the Effect page's check box), media files that do not resolve looked
// for under the default effect folder, and the viewers told when the effect is the active one.
// Shows "Setting up the render passes..." first and "Done Setting Up Render Passes" at the end
// (also when the template or the API's template effect is missing; the effect is then left as it
// was). False without an XML manager (nothing shown at the end) or when nothing was rebuilt.
bool LuSetupFurRenderPasses(LuEffect *effect, const LuFurParameters &params, bool furThinning,
                            const std::string &templateXml, const LuFurShow &show);

// The Effect page's immediate edits: the effect's variable of that name and class gets the
// value, and value changed (6) is announced through the library's drag throttle. False (nothing
// changed) without the effect or the variable.
bool LuFurSetEffectFlag(LuNode *effect, const LuWChar *name, bool value, LuEditorModuleHost *host);
bool LuFurSetEffectScaling(LuNode *effect, const float scaling[4], LuEditorModuleHost *host);
bool LuFurSetEffectLength(LuNode *effect, float length, LuEditorModuleHost *host);
