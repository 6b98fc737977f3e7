// The loader front ends (geometry and texture loaders behind CanLoad, Load and the file
// filters), the media lists, media paths re-expressed against another folder, and the icons.
#include "CLuApplication.h"
#include "CLuPlugInManager.h"
#include "LuEffectWorkspace.h"
#include "LuGeneralPreferenceData.h"
#include "LuModelData.h"
#include "LuNodeIconIndex.h"
#include "LuPath.h"
#include "LuTexture.h"
#include "LuTextureVariable.h"

namespace {

LuLinkedList<LuString<LuWChar>> ToList(const std::vector<std::u16string> &files)
{
    // Builds a fresh list of copied strings in the same order, so the caller may change it without
    // touching the stored media lists.
    LuLinkedList<LuString<LuWChar>> list;
    for (const std::u16string &file : files)
        list.PushBack(LuString<LuWChar>(file.c_str()));
    return list;
}

LuMediaFileTypes ToTypes(LuLinkedList<LuString<LuWChar>> &descriptions,
                         LuLinkedList<LuString<LuWChar>> &patterns)
{
    // The two lists are walked separately and may differ in length; each keeps its own order, and
    // nothing here pairs them up.
    LuMediaFileTypes types;
    for (auto it = descriptions.Begin(); it != descriptions.End(); ++it)
        types.descriptions.push_back(LuStdString(*it));
    for (auto it = patterns.Begin(); it != patterns.End(); ++it)
        types.patterns.push_back(LuStdString(*it));
    return types;
}

// The host's loaders as the media lists see them.
class LuApplicationLoaders : public ILuMediaLoaders
{
public:
    // Only a reference to the application is kept, so an adapter must not outlive it.
    // RebuildMediaLists makes one on the stack for a single rebuild.
    explicit LuApplicationLoaders(CLuApplication &application)
        : app(application)
    {}
    std::u16string GetGeometryFileFilter() override
    {
        // Null is passed because the media lists need only the filter text, not the separate
        // patterns string.
        return LuStdString(app.GetGeometryFileFilter(nullptr));
    }
    std::u16string GetTextureFileFilter(LuTextureType type) override
    {
        return LuStdString(app.GetTextureFileFilter(type, nullptr));
    }
    bool CanLoadGeometry(const std::u16string &file) override
    {
        return app.CanLoadGeometry(file.c_str());
    }
    bool CanLoadTexture(LuTextureType type, const std::u16string &file) override
    {
        return app.CanLoadTexture(type, file.c_str());
    }

private:
    CLuApplication &app;
};

} // namespace

// --- loaders ---

bool CLuApplication::CanLoadGeometry(const LuWChar *fileName)
{
    // The loaders are asked in list order and the first yes ends the search. Entries without a
    // plug-in object are passed over, and true promises only that a loader accepts the file, not
    // that loading it will succeed.
    if (!plugInManager || !fileName)
        return false;
    for (CLuPlugInData *data : plugInManager->GetTypeList(LU_PLUGIN_TYPE_GEOMETRY_LOADER))
        if (data->plugIn &&
            static_cast<ILuGeometryLoaderPlugIn *>(data->plugIn)->CanLoadFile(fileName))
            return true;
    return false;
}

bool CLuApplication::LoadGeometry(const LuWChar *fileName, LuMeshModelContainer *models)
{
    if (!plugInManager || !fileName)
        return false;
    // Every model node's file comes through here: inside a load each file is decoded once.
    return mediaCache.LoadGeometry(fileName, models, [&](LuMeshModelContainer *into) {
        // A loader that accepts the file but then fails does not end the search; the next one in
        // the list gets its turn. The result goes into the container the cache hands in, which
        // need not be the caller's models. The lambda captures by reference, so it must run only
        // while this call is active.
        for (CLuPlugInData *data : plugInManager->GetTypeList(LU_PLUGIN_TYPE_GEOMETRY_LOADER)) {
            auto *loader = static_cast<ILuGeometryLoaderPlugIn *>(data->plugIn);
            if (loader && loader->CanLoadFile(fileName) && loader->LoadGeometry(fileName, into))
                return true;
        }
        return false;
    });
}

bool CLuApplication::CanLoadTexture(LuTextureType textureType, const LuWChar *fileName)
{
    if (!plugInManager || !fileName)
        return false;
    for (CLuPlugInData *data : plugInManager->GetTypeList(LU_PLUGIN_TYPE_TEXTURE_LOADER))
        if (data->plugIn &&
            static_cast<ILuTextureLoaderPlugIn *>(data->plugIn)->CanLoadFile(textureType, fileName))
            return true;
    return false;
}

bool CLuApplication::LoadTexture(const LuWChar *fileName, LuTexture *texture, int)
{
    if (!texture)
        return false;
    // Every texture node's file comes through here: inside a load each file is decoded once.
    if (fileName && plugInManager &&
        mediaCache.LoadTexture(fileName, texture, [&](LuTexture *into) {
            // The type is read from the texture being filled, not passed in by the caller, so the
            // texture must already have its type before the load. It decides which loaders accept
            // the file.
            LuTextureType type = into->GetTextureType();
            for (CLuPlugInData *data : plugInManager->GetTypeList(LU_PLUGIN_TYPE_TEXTURE_LOADER)) {
                auto *loader = static_cast<ILuTextureLoaderPlugIn *>(data->plugIn);
                if (loader && loader->CanLoadFile(type, fileName) &&
                    loader->LoadTexture(fileName, into, static_cast<LuPixelFormatType>(0)))
                    return true;
            }
            return false;
        }))
        return true;
    // Reached when the file name is null, when there is no plug-in manager and when no loader
    // succeeds. Destroy() then runs on the caller's texture, so a failed load does not leave the
    // earlier state untouched. Only a null texture returns before this point.
    texture->Destroy();
    return false;
}

LuString<LuWChar> CLuApplication::GetTextureLoadError(LuTextureType textureType,
                                                      const LuWChar *fileName)
{
    // Takes the first non-empty reason in list order, without asking CanLoadFile beforehand. An
    // empty result means that no loader gave a reason, which does not prove that the file loads.
    if (plugInManager && fileName)
        for (CLuPlugInData *data : plugInManager->GetTypeList(LU_PLUGIN_TYPE_TEXTURE_LOADER))
            if (data->plugIn) {
                LuString<LuWChar> reason = static_cast<ILuTextureLoaderPlugIn *>(data->plugIn)
                                               ->GetLoadError(textureType, fileName);
                if (reason.GetLength() > 0)
                    return reason;
            }
    return LuString<LuWChar>();
}

LuString<LuWChar> CLuApplication::GetGeometryLoadError(const LuWChar *fileName)
{
    // Works as GetTextureLoadError does, except that geometry loaders are not given a type.
    if (plugInManager && fileName)
        for (CLuPlugInData *data : plugInManager->GetTypeList(LU_PLUGIN_TYPE_GEOMETRY_LOADER))
            if (data->plugIn) {
                LuString<LuWChar> reason =
                    static_cast<ILuGeometryLoaderPlugIn *>(data->plugIn)->GetLoadError(fileName);
                if (reason.GetLength() > 0)
                    return reason;
            }
    return LuString<LuWChar>();
}

LuString<LuWChar> CLuApplication::GetGeometryFileFilter(LuString<LuWChar> *patterns)
{
    // Each loader with a plug-in object adds one entry, so the filter follows the order of the
    // plug-in list. Without a plug-in manager the vector stays empty, and LuBuildFileFilter is
    // still called with it.
    std::vector<LuMediaFileTypes> loaders;
    if (plugInManager)
        for (CLuPlugInData *data : plugInManager->GetTypeList(LU_PLUGIN_TYPE_GEOMETRY_LOADER)) {
            if (!data->plugIn)
                continue;
            LuLinkedList<LuString<LuWChar>> descriptions, filePatterns;
            static_cast<ILuGeometryLoaderPlugIn *>(data->plugIn)
                ->GetFileTypes(&descriptions, &filePatterns);
            loaders.push_back(ToTypes(descriptions, filePatterns));
        }
    std::u16string first;
    std::u16string filter = LuBuildFileFilter(loaders, &first);
    // patterns is optional. It receives the second result of LuBuildFileFilter, and any text it
    // held before is replaced.
    if (patterns)
        *patterns = first.c_str();
    return LuString<LuWChar>(filter.c_str());
}

LuString<LuWChar> CLuApplication::GetTextureFileFilter(LuTextureType textureType,
                                                       LuString<LuWChar> *patterns)
{
    std::vector<LuMediaFileTypes> loaders;
    if (plugInManager)
        for (CLuPlugInData *data : plugInManager->GetTypeList(LU_PLUGIN_TYPE_TEXTURE_LOADER)) {
            if (!data->plugIn)
                continue;
            // Both lists are declared inside the loop so that every loader starts with empty ones;
            // otherwise the types of one loader would be repeated in the entry of the next.
            LuLinkedList<LuString<LuWChar>> descriptions, filePatterns;
            static_cast<ILuTextureLoaderPlugIn *>(data->plugIn)
                ->GetFileTypes(textureType, &descriptions, &filePatterns);
            loaders.push_back(ToTypes(descriptions, filePatterns));
        }
    std::u16string first;
    std::u16string filter = LuBuildFileFilter(loaders, &first);
    if (patterns)
        *patterns = first.c_str();
    return LuString<LuWChar>(filter.c_str());
}

// --- media lists ---

LuLinkedList<LuString<LuWChar>> CLuApplication::GetModelFileList()
{
    return ToList(mediaLists.GetModels());
}

LuLinkedList<LuString<LuWChar>> CLuApplication::GetMediaFileList(LuTextureType textureType)
{
    // The lists are kept per texture type, with the type's integer value as the key. The answer is
    // as old as the last RebuildMediaLists; no folder is searched here.
    return ToList(mediaLists.GetTextures(static_cast<int>(textureType)));
}

void CLuApplication::RebuildMediaLists()
{
    // The preferences are read anew on every rebuild, so a changed default folder takes effect
    // with the next call and not before.
    LuGeneralPreferenceData preferences;
    GetGeneralPreferences(&preferences);
    LuMediaLists::Folders folders;
    folders.defaultModels = preferences.defaultModelDirectory;
    folders.defaultTextures = preferences.defaultTextureDirectory;
    // Without a workspace (after close) or before it was saved there is no workspace folder.
    folders.workspace = workspace && workspace->GetPath() ? workspace->GetPath() : u"";
    // The rebuild calls back into this object through the adapter, for the file filters and for
    // the CanLoad checks, so the set of plug-ins loaded now decides which files are listed.
    LuApplicationLoaders loaders(*this);
    mediaLists.Rebuild(folders, loaders);
}

void CLuApplication::ResolveMediaPath(const LuWChar *baseDirectory, LuNode *node, bool force)
{
    // Rewrites the file names of texture and model nodes in the whole subtree, so that names
    // relative to the workspace folder can be found from baseDirectory instead. A node of another
    // kind yields an empty file name and only passes the call on to its children.
    if (!baseDirectory || !node)
        return;
    std::u16string base = baseDirectory;
    LuTextureVariable *texture = dynamic_cast<LuTextureVariable *>(node);
    LuModelData *model = texture ? nullptr : dynamic_cast<LuModelData *>(node);
    std::u16string file = texture ? LuStdString(texture->GetFileName())
                          : model ? LuStdString(model->GetFileName())
                                  : std::u16string();
    LuEffectWorkspace *owner = nullptr;
    // Looks upwards for the nearest workspace that contains the node, which need not be the active
    // one. The search starts at the parent, so a workspace node does not count as its own owner.
    for (LuNode *up = node->GetParent(); up && !owner; up = up->GetParent())
        owner = dynamic_cast<LuEffectWorkspace *>(up);
    if (!file.empty() && LuPathIsRelative(file) && owner) {
        std::u16string workspacePath = owner->GetPath() ? owner->GetPath() : u"";
        std::u16string candidate = LuPathCombine(workspacePath, file);
        // With the workspace in /w, base /w/out and file tex/a.png, the candidate is /w/tex/a.png.
        // If /w/out/tex/a.png exists the name already works from base and is kept, unless force is
        // set. Otherwise the relative path becomes ../tex/a.png.
        if (force || !LuPathFileExists(LuPathCombine(base, file))) {
            std::u16string relative = LuPathRelativePathTo(base, candidate);
            std::u16string renamed;
            if (!relative.empty()) {
                // Even with force, a name is changed only to one whose file exists. If no relative
                // path can be formed, the full candidate path is used under the same condition; if
                // that file is missing as well, the old name stays.
                if (LuPathFileExists(LuPathCombine(base, relative)))
                    renamed = relative;
            } else if (LuPathFileExists(candidate)) {
                renamed = candidate;
            }
            if (!renamed.empty()) {
                // A non-empty name can only have come from one of the two casts, so model is not
                // null in the else branch.
                if (texture)
                    texture->SetFileName(renamed.c_str(), true);
                else
                    model->SetFileName(renamed.c_str(), true);
            }
        }
    }
    // The children are visited whatever happened to the node itself, and each one finds its own
    // owner again.
    for (int i = 0; i < node->GetNumChildren(); ++i)
        ResolveMediaPath(baseDirectory, node->GetChild(i), force);
}

// --- icons ---

const QIcon *CLuApplication::GetIcon(int iconIndex, int size)
{
    return hostIcons.Get(iconIndex, size);
}

QIcon *CLuApplication::GetIconImage(int iconIndex, int size, bool copy, const QColor &background)
{
    return hostIcons.MakeImage(iconIndex, size, copy, background);
}

int CLuApplication::GetNodeIconIndex(LuNode *node)
{
    // The leading :: selects the free function. Without it the name would resolve to this method,
    // which would call itself without end.
    return ::GetNodeIconIndex(node);
}
