/*
 * Brings plug-in libraries into the process, takes in the plug-in objects they offer and hands
 * them back at shutdown. LoadPlugIns loads each library, RegisterPlugIns turns its objects into
 * records, and OrderKnownPlugIns then fixes the places of the built-in ones. The master list and
 * the type lists hold the same record pointers, so a record is deleted once, through its type
 * list. Objects must be freed before their library is unloaded, because the code that frees them
 * lives in that library. List order decides who receives a message first and which plug-in wins a
 * node.
 */
#include "CLuPlugInManager.h"

#include "ILuApplication.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuNode.h"
#include "LuPath.h"
#include "LuRenderableTexture.h"
#include "LuUnicode.h"

#include <algorithm>
#include <dlfcn.h>

namespace {

// Lowers only A to Z and leaves other characters alone, so "Ä" and "ä" stay different in name
// comparisons.
std::u16string Lower(std::u16string text)
{
    for (char16_t &c : text) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return text;
}

// Moves the first record with the identifier to the front or the back of the list.
void MoveKnown(CLuPlugInList &list, const LuPlugInID &id, bool toFront)
{
    auto found = std::find_if(list.begin(), list.end(), [&](CLuPlugInData *data) {
        return LuIsEqualGUID(data->info.plugInID, id);
    });
    if (found == list.end())
        return;
    // The pointer is saved first because erasing invalidates the iterator that found it.
    CLuPlugInData *record = *found;
    list.erase(std::remove(list.begin(), list.end(), record), list.end());
    if (toFront)
        list.insert(list.begin(), record);
    else
        list.push_back(record);
}

template <class Proc> Proc Bind(void *module, const char *name)
{
    // dlsym gives null for a name the library does not export; Load tests for that after binding.
    return reinterpret_cast<Proc>(dlsym(module, name));
}

} // namespace

CLuPlugInDLLData::~CLuPlugInDLLData()
{
    Unload();
}

void CLuPlugInDLLData::Clear()
{
    // fileName and loadError are left as they are, since LoadPlugIns still reports them after a
    // failed load.
    initPlugInDLL = nullptr;
    getNumPlugIns = nullptr;
    getPlugIn = nullptr;
    freePlugIn = nullptr;
    uninitializePlugInDLL = nullptr;
    module = nullptr;
}

// The library's own uninitialisation runs while its code is still mapped, then the handle is
// closed. Clear nulls the handle, so a second call, such as the one from the destructor, does
// nothing.
void CLuPlugInDLLData::Unload()
{
    if (!module)
        return;
    if (uninitializePlugInDLL)
        uninitializePlugInDLL();
    dlclose(module);
    Clear();
}

bool CLuPlugInDLLData::Load(const std::u16string &path)
{
    fileName = LuPathGetFileName(path);
    // RTLD_NOW resolves the library's undefined functions here, so an unresolved one fails the
    // load instead of a later call. RTLD_LOCAL keeps its symbols out of the lookup for other
    // libraries, which all export the same five names.
    module = dlopen(LuPathToNative(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char *error = dlerror();
        // The text is copied at once because a later dl call may overwrite the buffer dlerror
        // returns.
        loadError = std::string("it cannot be loaded: ") + (error ? error : "unknown error");
        return false;
    }
    initPlugInDLL = Bind<LuInitPlugInDLLProc>(module, "LuInitPlugInDLL");
    getNumPlugIns = Bind<LuGetNumPlugInsProc>(module, "LuGetNumPlugIns");
    getPlugIn = Bind<LuGetPlugInProc>(module, "LuGetPlugIn");
    freePlugIn = Bind<LuFreePlugInProc>(module, "LuFreePlugIn");
    uninitializePlugInDLL = Bind<LuUninitializePlugInDLLProc>(module, "LuUninitializePlugInDLL");
    if (!initPlugInDLL || !getNumPlugIns || !getPlugIn || !freePlugIn || !uninitializePlugInDLL) {
        // Nothing of an incomplete library is called, not even its uninitialisation.
        loadError = "an entry point is missing";
        dlclose(module);
        Clear();
        return false;
    }
    // The handle and entry points stay set on this failure, so deleting the record still runs the
    // library's uninitialisation before closing it.
    if (!initPlugInDLL()) {
        loadError = "its initialisation failed";
        return false;
    }
    return true;
}

CLuPlugInData::CLuPlugInData(CLuPlugInDLLData *fromLibrary, ILuPlugIn *object)
    : library(fromLibrary)
    , plugIn(object)
{
    // The descriptor is copied, so later changes the plug-in makes to its own are not seen.
    // Without an object or a descriptor, info keeps its default values.
    if (LuPlugInInfo *source = plugIn ? plugIn->GetPlugInInfo() : nullptr)
        info = *source;
}

CLuPlugInData::~CLuPlugInData()
{
    // Code that has already freed the object must null plugIn before deleting the record, or the
    // object would be freed twice.
    if (library && plugIn && library->freePlugIn)
        library->freePlugIn(plugIn);
}

bool CLuPlugInData::HandlesNode(LuNode *node) const
{
    if (!plugIn || !node)
        return false;
    bool renderable = dynamic_cast<LuRenderableTexture *>(node) != nullptr;
    // The count comes from the plug-in, so it is held between 0 and the array's size before it is
    // used as a loop limit.
    int count = std::min(std::max(info.numNodeTypes, 0), LU_PLUGIN_MAX_NODE_TYPES);
    for (int i = 0; i < count; ++i) {
        const LuWChar *type = info.nodeTypes[i].GetBuffer();
        if (!type || !node->IsKindOf(type))
            continue;
        // A renderable texture can also match a more general listed type, but such a match is
        // passed over and the search goes on. Only the exact name "LuRenderableTexture" in the
        // list accepts it.
        if (!renderable || std::u16string(type) == u"LuRenderableTexture")
            return true;
    }
    return false;
}

std::u16string CLuPlugInData::GetLibraryBaseName() const
{
    return library ? LuPathGetBaseName(library->fileName) : std::u16string();
}

CLuPlugInManager::CLuPlugInManager() = default;

CLuPlugInManager::~CLuPlugInManager() = default;

void CLuPlugInManager::Report(const std::u16string &text)
{
    // A sink that has been set takes the text alone; the host's window is only the fallback.
    if (report) {
        report(text);
        return;
    }
    // The text goes in as an argument, not as the format, so a percent sign in a file name is
    // printed as it is.
    if (ILuApplication *app = getLuApp())
        app->OutputText(u"%s\n", text.c_str());
}

// Returns false also when the folder holds no matching file. Once there is one, the result is true
// even if each library failed to load, as those failures are only reported.
bool CLuPlugInManager::LoadPlugIns(const std::u16string &folder)
{
    bool ok = false;
    std::vector<LuDirEntry> entries = LuPathListDirectory(folder, ok);
    if (!ok)
        return false;
    std::vector<std::u16string> names;
    for (const LuDirEntry &entry : entries) {
        if (!entry.isDirectory && Lower(LuPathGetExtension(entry.name)) == u"so")
            names.push_back(entry.name);
    }
    if (names.empty())
        return false;
    // Sorting makes the registration order independent of the order in which the file system lists
    // the folder.
    std::sort(names.begin(), names.end());
    for (const std::u16string &name : names) {
        CLuPlugInDLLData *library = new CLuPlugInDLLData;
        if (library->Load(LuPathCombine(folder, name))) {
            libraries.push_back(library);
            RegisterPlugIns(library);
            continue;
        }
        // The report is made before the delete because its text is read from the library record.
        Report(u"Plug-in library " + name + u" was not loaded: " +
               LuUtf8ToUtf16(library->loadError) + u".");
        delete library;
    }
    OrderKnownPlugIns();
    return true;
}

void CLuPlugInManager::RegisterPlugIns(CLuPlugInDLLData *library)
{
    if (!library || !library->getNumPlugIns || library->getNumPlugIns() <= 0)
        return;
    for (int i = 0; i < library->getNumPlugIns(); ++i) {
        ILuPlugIn *object = nullptr;
        library->getPlugIn(i, &object);
        if (!object)
            continue;
        // The object is initialised before its record is built, so the descriptor copied into the
        // record is the one it shows after Initialize.
        object->Initialize();
        CLuPlugInData *record = new CLuPlugInData(library, object);
        const LuPlugInInfo &info = record->info;
        bool versionOk = info.majorVersion == LU_PLUGIN_MAJOR_VERSION &&
                         info.minorVersion == LU_PLUGIN_MINOR_VERSION;
        // The cast turns a negative type into a very large number, so one comparison refuses both
        // -1 and 9. This check is what makes the index into typeLists below valid.
        bool typeOk = static_cast<unsigned int>(info.plugInType) <= 8u;
        if (!versionOk || !typeOk) {
            std::u16string name = info.name;
            std::u16string text =
                u"Plug-in \"" + name + u"\" of " + library->fileName + u" was refused: ";
            text += versionOk
                        ? u"unknown plug-in type " + LuUtf8ToUtf16(std::to_string(info.plugInType))
                        : u"version " +
                              LuUtf8ToUtf16(std::to_string(info.majorVersion) + "." +
                                            std::to_string(info.minorVersion)) +
                              u" (1.6 expected)";
            Report(text + u".");
            // The object is freed here and the pointer nulled, so the record's destructor does not
            // free it again. The refusal text was built earlier, while the record still existed.
            library->freePlugIn(object);
            record->plugIn = nullptr;
            delete record;
            continue;
        }
        master.push_back(record);
        typeLists[info.plugInType].push_back(record);
    }
}

// Each move to the front goes ahead of the one before, so the last one made comes first. With A
// standing for another plug-in, the master list ends as workspace, DX9 preview, GL preview, A,
// texture viewer, external file editor. Identifiers that are not registered are skipped.
void CLuPlugInManager::OrderKnownPlugIns()
{
    MoveKnown(master, LU_PLUGIN_ID_TEXTURE_VIEWER, false);
    MoveKnown(master, LU_PLUGIN_ID_EXTERNAL_FILE_EDITOR, false);
    MoveKnown(master, LU_PLUGIN_ID_PREVIEW_GL, true);
    MoveKnown(master, LU_PLUGIN_ID_PREVIEW_DX9, true);
    MoveKnown(master, LU_PLUGIN_ID_WORKSPACE, true);
    MoveKnown(typeLists[LU_PLUGIN_TYPE_EDITOR], LU_PLUGIN_ID_TEXTURE_VIEWER, false);
    MoveKnown(typeLists[LU_PLUGIN_TYPE_EDITOR], LU_PLUGIN_ID_EXTERNAL_FILE_EDITOR, false);
}

CLuPlugInList *CLuPlugInManager::TypeList(int plugInType)
{
    if (plugInType < 0 || plugInType > 8)
        return nullptr;
    return &typeLists[plugInType];
}

const CLuPlugInList &CLuPlugInManager::GetTypeList(int plugInType) const
{
    // The method returns a reference, so the empty list has to be a member that outlives the call.
    if (plugInType < 0 || plugInType > 8)
        return empty;
    return typeLists[plugInType];
}

void CLuPlugInManager::Broadcast(int message, intptr_t param1, intptr_t param2,
                                 const LuPlugInID *sender)
{
    // plugIn is not tested here because registration lists only records with an object. The list
    // must not change while a handler runs, as that would invalidate the loop.
    for (CLuPlugInData *record : master)
        record->plugIn->MessageHandler(message, param1, param2, sender);
}

void CLuPlugInManager::BroadcastToType(int plugInType, int message, intptr_t param1,
                                       intptr_t param2, const LuPlugInID *sender)
{
    if (CLuPlugInList *list = TypeList(plugInType)) {
        for (CLuPlugInData *record : *list)
            record->plugIn->MessageHandler(message, param1, param2, sender);
    }
}

// The first record in list order that handles the node wins, so a type list's order is also its
// priority. Returns null for an unknown type or when none handles the node.
CLuPlugInData *CLuPlugInManager::FindPlugInForNode(int plugInType, LuNode *node)
{
    if (CLuPlugInList *list = TypeList(plugInType)) {
        for (CLuPlugInData *record : *list) {
            if (record->HandlesNode(node))
                return record;
        }
    }
    return nullptr;
}

CLuPlugInDLLData *CLuPlugInManager::FindDLLData(const std::u16string &fileName)
{
    std::u16string wanted = Lower(fileName);
    for (CLuPlugInDLLData *library : libraries) {
        std::u16string name = Lower(library->fileName);
        // "LUWORKSPACE" and "luworkspace.so" both find "LuWorkspace.so": the first equals the
        // lowered base name, the second the lowered full name.
        if (name == wanted || LuPathGetBaseName(name) == wanted)
            return library;
    }
    return nullptr;
}

CLuPlugInList CLuPlugInManager::GetWorkspaceEditorPlugIns(const std::u16string &fileName)
{
    // The returned list is a copy, but its records still belong to the manager and must not be
    // deleted by the caller.
    CLuPlugInList found;
    CLuPlugInDLLData *library = FindDLLData(fileName);
    if (!library)
        return found;
    for (CLuPlugInData *record : typeLists[LU_PLUGIN_TYPE_WORKSPACE_EDITOR]) {
        if (record->library == library)
            found.push_back(record);
    }
    return found;
}

void CLuPlugInManager::FreePlugIns()
{
    // Each type from 0 to 8 must appear exactly once. The master list is cleared afterwards
    // without deleting, so records of a type left out here would stay alive in their type list.
    const int order[9] = {0, 7, 1, 2, 5, 6, 3, 4, 8};
    for (int type : order) {
        for (CLuPlugInData *record : typeLists[type]) {
            if (record->library && record->plugIn && record->library->freePlugIn)
                record->library->freePlugIn(record->plugIn);
            // Nulling the pointer keeps the record's destructor from giving the same object back a
            // second time.
            record->plugIn = nullptr;
            delete record;
        }
        typeLists[type].clear();
    }
    // These pointers are already dangling at this point, as their records were deleted through the
    // type lists.
    master.clear();
}

void CLuPlugInManager::UnloadPlugIns()
{
    // Objects go first because freePlugIn is code inside the libraries, which the deletes below
    // unload.
    FreePlugIns();
    for (CLuPlugInDLLData *library : libraries)
        delete library;
    libraries.clear();
}
