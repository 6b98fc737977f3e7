/*
 * Generates fur textures on disk and rebuilds an effect from a template so that its passes read
 * those textures. Texture generation checks the folder, prefix and existing files before any
 * costly work, then runs shells, fins and saving in that order. The rebuild loads the template
 * into a temporary workspace, copies the matching effect over the target, clones shell passes and
 * binds each texture variable to a file name built from the same folder and prefix. The two halves
 * share no state: they agree only through the parameters and the file naming functions. The small
 * setters at the end edit single variables of an existing effect through one shared helper.
 */
#include "LuFurEffectSetup.h"

#include "ILuApplication.h"
#include "ILuXMLManager.h"
#include "Lu2DTextureVariable.h"
#include "LuBooleanVariable.h"
#include "LuCalculateRelativePath.h"
#include "LuDynamicVariable.h"
#include "LuEditorModuleHost.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuFloatVariable.h"
#include "LuFurTextureGenerator.h"
#include "LuMediaRelocation.h"
#include "LuModelData.h"
#include "LuPass.h"
#include "LuPath.h"
#include "LuSnapshotUndoOp.h"
#include "LuTextureVariable.h"
#include "LuUnicode.h"
#include "LuUtilMessageBlock.h"
#include "LuUtilWaitCursor.h"
#include "LuVectorVariable.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

const char16_t *const LU_FUR_INVALID_DIRECTORY =
    u"The Texture Output Directory is invalid.  Please select a valid directory.";

namespace {

// The longest base path (folder and prefix) the files are written under.
const size_t kMaxBasePath = 2047;

// The format must consume exactly two ints. Text beyond 255 characters is cut by snprintf, which
// still terminates it.
std::u16string Format(const char *format, int a, int b)
{
    char text[256];
    std::snprintf(text, sizeof(text), format, a, b);
    return LuUtf8ToUtf16(text);
}

// The node travels as an integer parameter, so it must still be alive while the broadcast runs.
void Announce(ILuApplication *app, int message, LuNode *node)
{
    app->Broadcast(message, reinterpret_cast<intptr_t>(node), 0, nullptr);
}

// The first pass (of any pass class) of the effect with that name.
LuPass *FindPass(LuEffect *effect, const char16_t *name)
{
    // Names are compared exactly, and the first match in list order wins. The cast relies on the
    // list holding only LuPass objects.
    for (LuNode *node : effect->GetChildListByType(u"LuPass"))
        if (node->GetName() == name)
            return static_cast<LuPass *>(node);
    return nullptr;
}

// A media file that names nothing is looked for by its file name under the effect folder.
void RelocateMedia(LuNode *node, const std::u16string &effectDirectory)
{
    LuWChar full[2048] = {};
    LuString<LuWChar> stored, resolved;
    // A node with no stored media name has nothing to look for and is left alone.
    if (!node->GetMediaFileName(&stored, &resolved) || stored.GetLength() == 0)
        return;
    if (auto *texture = dynamic_cast<LuTextureVariable *>(node))
        texture->GetFullFileName(full, 2048);
    else if (auto *model = dynamic_cast<LuModelData *>(node))
        model->GetFullFileName(full, 2048);
    // A name that already leads to an existing file is kept as stored, so only broken references
    // are changed.
    if (LuPathFileExists(full))
        return;
    // The buffer goes in holding the bare file name and comes back holding the path found under
    // the effect folder. The copy stops at 2047 characters and adds no terminator itself; the zero
    // filling supplies it.
    LuWChar name[2048] = {};
    const std::u16string file = LuPathGetFileName(LuStdString(stored));
    file.copy(name, std::min<size_t>(file.size(), 2047));
    if (!LuCalculateNewPath(name, 2048, effectDirectory.c_str(), false))
        return;
    // The name is written only after a successful search, so a file found nowhere keeps its old
    // stored name.
    if (auto *texture = dynamic_cast<LuTextureVariable *>(node))
        texture->SetFileName(name, false);
    else if (auto *model = dynamic_cast<LuModelData *>(node))
        model->SetFileName(name, false);
}

// The stored name of a file in the output folder: relative to the workspace's folder, as
// workspaces keep media names, or absolute when there is no relative way.
std::u16string StoredName(const std::u16string &path)
{
    return LuStoredMediaPath(path);
}

// Sets a variable of the effect and announces it through the library's throttle.
template <class T, class Set>
bool SetEffectVariable(LuNode *effect, const LuWChar *type, const LuWChar *name,
                       LuEditorModuleHost *host, Set set)
{
    // A null effect, a missing variable and a variable of another class all end up as null here,
    // and the caller gets false with nothing changed.
    T *variable =
        effect ? dynamic_cast<T *>(effect->GetFirstChildOfTypeNamed(type, name)) : nullptr;
    if (!variable)
        return false;
    set(variable);
    // Without a host the value is still set, only unannounced, and the result is still true.
    if (host)
        host->BroadcastThrottled(LU_MSG_NODE_VALUE_CHANGED, variable, false);
    return true;
}

} // namespace

// Every check comes before the generator is touched, so a refused call leaves its settings and the
// disk as they were. After that each stage runs only if the one before it succeeded.
bool LuGenerateFurTextures(const LuFurParameters &params, LuFurTextureGenerator &generator,
                           const LuFurShow &show, const LuFurAsk &mayOverwrite)
{
    LuUtilWaitCursor wait;
    if (!LuPathIsDirectory(params.directory)) {
        show(LU_FUR_INVALID_DIRECTORY);
        return false;
    }
    // The prefix names files in the folder; a separator in it would write them elsewhere.
    if (params.prefix.find_first_of(u"/\\") != std::u16string::npos) {
        show(u"The Fur Texture Filename Prefix cannot contain '/' or '\\'.  Please choose a "
             u"file name prefix.");
        return false;
    }
    // The base is the common start of all the file names: the folder with its separator, directly
    // followed by the prefix. With the folder Fur and the prefix FurTex, the names start with Fur,
    // a separator and FurTex.
    const std::string base =
        LuPathToNative(LuPathAddSeparator(params.directory)) + LuUtf16ToUtf8(params.prefix);
    // The length is counted in bytes of the converted text, so a character outside ASCII uses up
    // more than one of the 2047.
    if (base.size() > kMaxBasePath) {
        show(u"The Texture Output Directory and the Fur Texture Filename Prefix are too long.");
        return false;
    }
    // Files already there (the examples' own fur among them) are overwritten only when the user
    // says so, once for all of them.
    for (const std::string &file : LuFurTextureFileNames(base, params.synthesis.depth)) {
        if (!LuPathFileExists(LuUtf8ToUtf16(file)))
            continue;
        const std::u16string question =
            u"The Texture Output Directory already holds fur textures with this prefix (\"" +
            LuPathGetFileName(LuUtf8ToUtf16(file)) +
            u"\" among them).\n\nDo you wish to overwrite them?";
        if (mayOverwrite && mayOverwrite(question))
            break;
        show(u"The fur textures were not generated: the existing files are kept.");
        return false;
    }
    // The generator works from its own copy of the settings, so they must be in place before the
    // shells are generated.
    generator.settings = params.synthesis;
    show(Format("Generating Fur Shells %d x %d", params.synthesis.width, params.synthesis.height));
    if (!generator.FurGenerateShells())
        return false;
    show(Format("Generating Fur Fins %d x %d\n", params.synthesis.finWidth,
                params.synthesis.finHeight));
    if (!generator.FurGenerateFins())
        return false;
    show(u"Saving Fur Textures to Disk");
    if (!generator.FurSaveTextures(base))
        return false;
    show(u"Done Generating Fur Textures");
    return true;
}

// The workspace stays in a unique_ptr until loading has succeeded, so each failure path frees it.
// Only the final release hands it to the caller.
LuEffectWorkspace *LuLoadFurTemplate(const std::string &templateXml)
{
    ILuApplication *app = getLuApp();
    ILuXMLManager *xml = app ? app->GetXMLManager() : nullptr;
    if (!xml || templateXml.empty())
        return nullptr;
    std::unique_ptr<LuEffectWorkspace> workspace(new (std::nothrow) LuEffectWorkspace);
    if (!workspace)
        return nullptr;
    LuXMLDocHandle doc = xml->CreateDocument();
    bool loaded = false;
    if (doc) {
        // Validation is switched on before the load because it applies while the text is parsed.
        xml->SetValidateOnParse(doc, true);
        LuString<LuWChar> version;
        // The version attribute is read first because the workspace loader needs it; a document
        // without it counts as not loaded.
        if (xml->LoadFromMemory(doc, templateXml, nullptr) &&
            xml->GetAttribute(doc, u"/LUMORA/LuEffectWorkspace", u"XML_VERSION", &version)) {
            app->SetBusy(true);
            loaded = workspace->LoadXMLNode(doc, u"/LUMORA/LuEffectWorkspace", version.GetBuffer());
            app->SetBusy(false);
        }
        // The document is released whether or not the load worked; the workspace no longer needs
        // it after LoadXMLNode.
        xml->ReleaseDocument(doc);
    }
    return loaded ? workspace.release() : nullptr;
}

// Spreads the passes evenly over the layers, the first on layer 0 and the last on depth - 1. With
// 8 shells and a depth of 16, pass 2 gives 1 / 7 x 15 + 0.5 = 2.64, so layer 2, and pass 8 gives
// 15.5, so layer 15.
int LuFurShellLayer(int passIndex, int shells, int depth)
{
    // One shell would make the divisor zero, so the count is raised to 2 before the division.
    if (shells < LU_FUR_MIN_SHELL_PASSES)
        shells = LU_FUR_MIN_SHELL_PASSES;
    const double layer = static_cast<double>(passIndex - 1) / (shells - 1) * (depth - 1) + 0.5;
    return static_cast<int>(layer);
}

// The effect is untouched until the template effect has been found. From the undo operation on
// there is no early return, so the busy state and the undo step opened there are both closed at
// the end.
bool LuSetupFurRenderPasses(LuEffect *effect, const LuFurParameters &params, bool furThinning,
                            const std::string &templateXml, const LuFurShow &show)
{
    ILuApplication *app = getLuApp();
    if (!app)
        return false;
    LuUtilWaitCursor wait;
    LuUtilMessageBlock block;
    show(u"Setting up the render passes...");
    if (!app->GetXMLManager())
        return false;
    // The template workspace lives until this function returns, which keeps the model pointer
    // below valid. The effect receives a copy of the branch, not the template's own nodes.
    std::unique_ptr<LuEffectWorkspace> source(LuLoadFurTemplate(templateXml));
    LuEffect *model = nullptr;
    if (source && effect) {
        // The API name picks the template: an effect whose API is D3D looks for "Effect
        // Workspace.D3D.Fur Effect Template".
        const std::u16string chain =
            u"Effect Workspace." + LuStdString(effect->GetAPI()) + u".Fur Effect Template";
        model = dynamic_cast<LuEffect *>(source->GetDescendant(chain.c_str(), u"LuEffect", true));
    }
    if (!model) {
        show(u"Done Setting Up Render Passes");
        return false;
    }

    // One undo step takes the whole rebuild back.
    app->AddUndoOp(new LuUpdateNodeUndoOp(effect));
    app->SetBusy(true);
    // Removal shifts the remaining children down, so taking child 0 until none is left reaches
    // them all. Listeners hear of a child once while it is still attached and once after it is
    // detached, and it is deleted last so that the pointer they receive is still valid.
    while (effect->GetNumChildren() > 0) {
        LuNode *child = effect->GetChild(0);
        Announce(app, LU_MSG_NODE_REMOVING, child);
        effect->RemoveChild(child);
        Announce(app, LU_MSG_NODE_REMOVED, child);
        delete child;
    }
    // The identity and the name are saved before the copy, because the effect must remain the same
    // node to whoever refers to it.
    const LuNodeID keptID = effect->GetNodeID();
    const LuString<LuWChar> keptName = effect->GetName();
    model->CopyBranch(effect, true, true);
    // The copied branch gets fresh identities first, then the effect takes its old one back, and
    // only then is the branch registered. Registering earlier would enter the effect under the
    // wrong identity.
    app->RenewNodeIDs(effect, true);
    effect->SetNodeID(keptID);
    app->RegisterNode(effect, true);
    effect->SetName(keptName.GetBuffer());

    // The shell passes, multiplied: a stored count outside the slider's range is held there,
    // so the layer formula never divides by zero and no absurd number of passes is made.
    int shells = params.shellPasses;
    if (shells < LU_FUR_MIN_SHELL_PASSES)
        shells = LU_FUR_MIN_SHELL_PASSES;
    if (shells > LU_FUR_MAX_SHELL_PASSES)
        shells = LU_FUR_MAX_SHELL_PASSES;
    LuPass *shell = FindPass(effect, u"Shell Pass_1");
    LuPass *fin = FindPass(effect, u"Fin Pass");
    // If the template lacks either pass, no clones are made, but the settings and file names are
    // still applied below.
    if (shell && fin) {
        // Each clone takes the fin pass's index and the fin pass moves up by one, so it stays
        // behind all shells. With 4 shells and the fin at index 3, clones 2 and 3 get indices 3
        // and 4 and the fin ends at 5.
        for (int i = 2; i <= shells - 1; ++i) {
            LuPass *clone = static_cast<LuPass *>(shell->Clone(true));
            if (!clone)
                break;
            app->RenewNodeIDs(clone, true);
            clone->SetName((u"Shell Pass_" + LuIntToUtf16(i)).c_str());
            clone->SetPassIndex(fin->GetPassIndex());
            // A refused clone still belongs to this function and must be deleted here.
            if (!effect->AddChild(clone, fin)) {
                delete clone;
                break;
            }
            // The clone's fresh identities are entered, so that undo and the viewers find it.
            app->RegisterNode(clone, true);
            fin->SetPassIndex(clone->GetPassIndex() + 1);
        }
    }

    // The settings into the effect's variables.
    auto setFlag = [&](const LuWChar *name, bool value) {
        // A variable the template does not have is skipped without ending the rebuild.
        if (auto *v = dynamic_cast<LuBooleanVariable *>(
                effect->GetFirstChildOfTypeNamed(u"LuBooleanVariable", name)))
            v->SetValue(value);
    };
    setFlag(u"bColorSourcing", params.colorSourcing);
    setFlag(u"bFurThinning", furThinning);
    setFlag(u"bAnisotropic", params.anisotropic);
    if (auto *v = dynamic_cast<LuFloatVariable *>(
            effect->GetFirstChildOfTypeNamed(u"LuFloatVariable", u"fFurLength")))
        v->SetValue(params.furLength);
    // The held count is stored, not the raw parameter, so the effect sees the number that the
    // layer formula uses.
    if (auto *v = dynamic_cast<LuDynamicVariable *>(
            effect->GetFirstChildOfTypeNamed(u"LuDynamicVariable", u"nNumShellPasses")))
        v->SetIntegerData(0, 0, shells);
    if (auto *v = dynamic_cast<LuVectorVariable *>(
            effect->GetFirstChildOfTypeNamed(u"LuVectorVariable", u"vFurTexCoordScaling")))
        v->SetValues(params.scaling);

    // Media files that name nothing here are looked for under the default effect folder.
    LuWChar directory[2048] = {};
    app->GetEffectDirectory(directory, 2047);
    // Relocation runs before the layer files are bound, so the names set below are not searched
    // for or replaced by it.
    for (LuNode *node : effect->GetDescendantListByType(u"LuModelData"))
        RelocateMedia(node, directory);
    for (LuNode *node : effect->GetDescendantListByType(u"LuTextureVariable"))
        RelocateMedia(node, directory);

    // Each shell pass reads the Targa layer of its height in the fur.
    const std::string base = LuUtf16ToUtf8(LuPathAddSeparator(params.directory) + params.prefix);
    for (LuNode *node : effect->GetDescendantListByType(u"Lu2DTextureVariable")) {
        // A texture variable outside any pass has no pass index and so no layer; it keeps its
        // name.
        auto *pass = static_cast<LuPass *>(node->GetNodeParent(u"LuPass"));
        if (!pass)
            continue;
        // The layer is worked out for the fin pass too, but the fin entries in the table carry -1
        // and ignore it.
        const int layer = LuFurShellLayer(pass->GetPassIndex(), shells, params.synthesis.depth);
        // The fins read the fin files generated under the same folder and prefix.
        const struct
        {
            const char16_t *texture;
            const char *kind;
            int layer;
        } kFiles[] = {{u"FurShellOffsetThreshTexture", "Offset", layer},
                      {u"FurShellAnisoOpacityTexture", "Aniso", layer},
                      {u"FurFinOffsetThreshTexture", "OffsetFin", -1},
                      {u"FurFinAnisoOpacityTexture", "AnisoFin", -1}};
        // A variable whose name is not in the table keeps the file it got from the template.
        for (const auto &file : kFiles)
            if (node->GetName() == file.texture)
                static_cast<LuTextureVariable *>(node)->SetFileName(
                    StoredName(LuUtf8ToUtf16(LuFurTextureFileName(base, file.kind, file.layer)))
                        .c_str(),
                    false);
    }

    app->ClearOutput();
    app->SetBusy(false);
    app->SetModified(true);
    effect->UpdateAll(LU_NODE_UPDATE_GENERAL, effect);
    Announce(app, LU_MSG_NODE_UPDATED, effect);
    app->EndUndoOp();

    LuEffectWorkspace *workspace = app->GetWorkspace();
    // The viewers are told only when this effect is the active one. They are given the effect
    // before the compile sequence starts, and the commit is broadcast before the compile so that
    // pending edits can be included.
    if (workspace && workspace->GetActiveEffect() == effect) {
        const intptr_t param = reinterpret_cast<intptr_t>(effect);
        app->BroadcastToType(LU_PLUGIN_TYPE_EFFECT_VIEWER, LU_MSG_SET_EFFECT, param, 0, nullptr);
        app->Broadcast(LU_MSG_COMPILE_BEGIN, param, 0, nullptr);
        app->Broadcast(LU_MSG_COMMIT_BEFORE_COMPILE, param, 0, nullptr);
        app->BroadcastToType(LU_PLUGIN_TYPE_EFFECT_VIEWER, LU_MSG_COMPILE, param, 0, nullptr);
        app->Broadcast(LU_MSG_COMPILE_END, param, 0, nullptr);
    }
    show(u"Done Setting Up Render Passes");
    return true;
}

// The caller chooses the variable by name, so one function serves all the effect's flags.
bool LuFurSetEffectFlag(LuNode *effect, const LuWChar *name, bool value, LuEditorModuleHost *host)
{
    return SetEffectVariable<LuBooleanVariable>(effect, u"LuBooleanVariable", name, host,
                                                [&](LuBooleanVariable *v) { v->SetValue(value); });
}

// The array must hold four floats, since all four components are replaced together.
bool LuFurSetEffectScaling(LuNode *effect, const float scaling[4], LuEditorModuleHost *host)
{
    return SetEffectVariable<LuVectorVariable>(effect, u"LuVectorVariable", u"vFurTexCoordScaling",
                                               host,
                                               [&](LuVectorVariable *v) { v->SetValues(scaling); });
}

// Changes only the variable in the effect; the stored fur parameters are not touched here.
bool LuFurSetEffectLength(LuNode *effect, float length, LuEditorModuleHost *host)
{
    return SetEffectVariable<LuFloatVariable>(effect, u"LuFloatVariable", u"fFurLength", host,
                                              [&](LuFloatVariable *v) { v->SetValue(length); });
}
