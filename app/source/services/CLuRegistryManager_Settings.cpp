// The settings file: where it lives, reading it into LU_GLOBAL and writing it back, and the
// save information each workspace carries.
#include "CLuRegistryManager.h"
#include "ILuApplication.h"
#include "ILuXMLManager.h"
#include "LuEffectWorkspace.h"
#include "LuFormat.h"
#include "LuPath.h"
#include "LuRegistryBranch.h"
#include "LuStringVariable.h"
#include "LuUnicode.h"

#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Written as XML_VERSION by WriteWorkspaceInfo. LoadGlobalRegistry does not use it as a fallback:
// a settings file without that attribute is read as "Lumora 1.0".
const LuWChar *const kSettingsVersion = u"Lumora 1.6";

// Whether the permission bits let this process's user write the path, the way they apply to an
// ordinary user: a folder installed read-only counts as read-only even for the superuser, who
// could write it anyway, so the program behaves the same whoever runs it.
bool PermitsWriting(const std::u16string &path)
{
    std::string native = LuPathToNative(path);
    struct stat info;
    // A path that cannot be examined, a missing one included, counts as not writable, which is why
    // FileIsWritableOrAbsent tests for existence first.
    if (stat(native.c_str(), &info) != 0)
        return false;
    struct statvfs volume;
    if (statvfs(native.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY))
        return false;
    // The first class that matches decides alone, as in the usual Unix check: an owned path with
    // mode 0464 is refused here although its group bits allow writing.
    if (info.st_uid == geteuid())
        return (info.st_mode & S_IWUSR) != 0;
    if (info.st_gid == getegid())
        return (info.st_mode & S_IWGRP) != 0;
    gid_t groups[256];
    int count = getgroups(256, groups);
    // getgroups returns -1 on failure; the loop then does not run and the bits for others decide.
    for (int i = 0; i < count; ++i) {
        if (groups[i] == info.st_gid)
            return (info.st_mode & S_IWGRP) != 0;
    }
    return (info.st_mode & S_IWOTH) != 0;
}

bool FolderIsWritable(const std::u16string &folder)
{
    return PermitsWriting(folder);
}

bool FileIsWritableOrAbsent(const std::u16string &file)
{
    return !LuPathFileExists(file) || PermitsWriting(file);
}

// A document of the XML manager, released when it goes out of scope.
class LuScopedDocument
{
public:
    // The handle is 0 when there is no manager or CreateDocument returned 0, so users must test
    // Get() before passing it on.
    explicit LuScopedDocument(ILuXMLManager *xmlManager)
        : xml(xmlManager)
        , doc(xmlManager ? xmlManager->CreateDocument() : 0)
    {}
    ~LuScopedDocument()
    {
        if (doc)
            xml->ReleaseDocument(doc);
    }
    LuScopedDocument(const LuScopedDocument &) = delete;
    LuScopedDocument &operator=(const LuScopedDocument &) = delete;
    LuXMLDocHandle Get() const { return doc; }

private:
    ILuXMLManager *xml;
    LuXMLDocHandle doc;
};

ILuXMLManager *XMLManager()
{
    ILuApplication *app = getLuApp();
    return app ? app->GetXMLManager() : nullptr;
}

void DeleteAllChildren(LuNode *node)
{
    // The count is read again after each deletion, so the loop ends only because DeleteChild takes
    // the node out of the list.
    while (node->GetNumChildren() > 0)
        node->DeleteChild(node->GetChild(node->GetNumChildren() - 1));
}

} // namespace

LuSettingsLocation LuSettingsLocation::Default()
{
    LuSettingsLocation location;
    location.shippedFile = LuPathCombine(LuPathGetModuleDirectory(), u"data/lu_registry.luw");
    std::string config;
    // Only an absolute XDG_CONFIG_HOME counts; a relative one is ignored like an unset one. With
    // HOME=/home/u and no XDG value the user file becomes /home/u/.config/Lumora/lu_registry.luw.
    if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        config = xdg;
    else if (const char *home = std::getenv("HOME"); home && *home)
        config = std::string(home) + "/.config";
    else
        config = "/tmp";
    location.userFile = LuPathFromNative(config + "/Lumora/lu_registry.luw");
    return location;
}

std::u16string LuSettingsLocation::FileToRead() const
{
    // FileToWrite makes the same test, so reading and writing agree on the shipped file. When it
    // fails and no user copy exists yet, the shipped file is still read, while the next default
    // save goes to the user's copy.
    if (FolderIsWritable(LuPathGetDirectory(shippedFile)) && FileIsWritableOrAbsent(shippedFile))
        return shippedFile;
    if (!userFile.empty() && LuPathFileExists(userFile))
        return userFile;
    return shippedFile;
}

std::u16string LuSettingsLocation::FileToWrite() const
{
    if (FolderIsWritable(LuPathGetDirectory(shippedFile)) && FileIsWritableOrAbsent(shippedFile))
        return shippedFile;
    if (userFile.empty())
        return shippedFile;
    std::u16string folder = LuPathGetDirectory(userFile);
    if (!LuPathIsDirectory(folder)) {
        // Creates every missing folder on the way (~/.config may not exist yet).
        std::u16string partial;
        size_t start = 0;
        // For /home/u, the first pass finds the slash at 5 and handles /home, the second finds
        // none and handles the whole path. Searching from start + 1 steps over the leading slash
        // and the slash the last pass stopped at.
        while (start <= folder.size()) {
            size_t end = folder.find(u'/', start + 1);
            if (end == std::u16string::npos)
                end = folder.size();
            partial = folder.substr(0, end);
            if (!partial.empty() && !LuPathIsDirectory(partial))
                LuPathCreateDirectory(partial);
            start = end;
            if (end == folder.size())
                break;
        }
    }
    return userFile;
}

bool CLuRegistryManager::InitGlobalRegistry(LuNode *root)
{
    if (!root)
        return false;
    LuRegistryBranch *registry =
        LuFindOrAddRegistryBranch(root, u"LU_REGISTRY", LU_REGISTRY_ADD_SILENTLY);
    if (!registry || !LuFindOrAddRegistryBranch(registry, u"LU_GLOBAL", LU_REGISTRY_ADD_SILENTLY))
        return false;
    // Set only once LU_GLOBAL exists, and before loading, so the root stays remembered even when
    // the load returns false.
    globalRoot = root;
    return LoadGlobalRegistry(nullptr, root);
}

bool CLuRegistryManager::LoadGlobalRegistry(const LuWChar *file, LuNode *root)
{
    ILuXMLManager *xml = XMLManager();
    if (!xml || !GetRegistryBranch(root))
        return false;
    std::u16string path = file ? std::u16string(file) : settings.FileToRead();
    LuRegistryBranch *global = GetGlobalBranch(root);
    // Emptied before the file is looked at: when the file is missing or unreadable, LU_GLOBAL ends
    // up empty instead of keeping its old entries.
    if (global)
        DeleteAllChildren(global);
    LuString<LuWChar> version;
    bool validationOn = false;
    {
        LuScopedDocument doc(xml);
        if (!doc.Get())
            return false;
        // When this returns false, the whole first pass is skipped and the file is read by the
        // second one below.
        validationOn = xml->SetValidateOnParse(doc.Get(), true);
        if (validationOn) {
            // A missing file is no error: every section starts from its defaults.
            if (!LuPathFileExists(path))
                return true;
            // An unreadable file has shown its parse error; the defaults stay.
            if (!xml->LoadFile(doc.Get(), path.c_str()))
                return true;
            if (!xml->GetAttribute(doc.Get(), u"/LUMORA/LuRegistryBranch", u"XML_VERSION",
                                   &version))
                version = u"Lumora 1.0";
            if (global &&
                global->LoadXMLNode(doc.Get(), u"/LUMORA/LuRegistryBranch", version.GetBuffer()))
                return true;
        }
    }
    // The nodes did not load under validation: read once more without it, starting again from
    // an empty LU_GLOBAL so nothing the failed attempt added stays twice.
    if (global)
        DeleteAllChildren(global);
    LuScopedDocument doc(xml);
    if (!doc.Get())
        return false;
    xml->SetValidateOnParse(doc.Get(), false);
    if (LuPathFileExists(path) && xml->LoadFile(doc.Get(), path.c_str()) && global) {
        // Needed only when the first pass was skipped; otherwise version, declared outside both
        // passes, already holds the attribute or its fallback.
        if (!validationOn &&
            !xml->GetAttribute(doc.Get(), u"/LUMORA/LuRegistryBranch", u"XML_VERSION", &version))
            version = u"Lumora 1.0";
        // What loads stays, even when a later node fails: settings are kept where possible.
        global->LoadXMLNode(doc.Get(), u"/LUMORA/LuRegistryBranch", version.GetBuffer());
    }
    return true;
}

bool CLuRegistryManager::SaveGlobalRegistry(const LuWChar *file, LuNode *root)
{
    LuRegistryBranch *global = GetGlobalBranch(root);
    ILuXMLManager *xml = XMLManager();
    if (!global || !xml)
        return false;
    LuScopedDocument doc(xml);
    if (!doc.Get())
        return false;
    if (!xml->InitDocument(doc.Get(), u"LUMORA", headerFile.empty() ? nullptr : headerFile.c_str()))
        return false;
    std::u16string path = file ? std::u16string(file) : settings.FileToWrite();
    // SaveXMLNode gets the parent path; LoadGlobalRegistry finds the branch again at
    // /LUMORA/LuRegistryBranch. The && chain reaches SaveFile only when the nodes were written, so
    // a failure before it does not put a partial document in the settings file.
    return global->SaveXMLNode(doc.Get(), u"/LUMORA") &&
           xml->AddTextNode(doc.Get(), u"/LUMORA", u"\r\n") &&
           xml->SaveFile(doc.Get(), path.c_str());
}

bool CLuRegistryManager::WriteWorkspaceInfo(LuEffectWorkspace *workspace)
{
    // LU_LOCAL is only looked up here, InitLocalRegistry being the method that creates it;
    // WORKSPACE is added when missing.
    LuRegistryBranch *local = LuFindRegistryBranch(GetRegistryBranch(workspace), u"LU_LOCAL");
    LuRegistryBranch *info =
        LuFindOrAddRegistryBranch(local, u"WORKSPACE", LU_REGISTRY_ADD_SILENTLY);
    if (!info)
        return false;
    std::time_t now = std::time(nullptr);
    std::tm local_time{};
    localtime_r(&now, &local_time);
    LuWChar lastSave[64];
    // tm_mon counts from 0 and tm_year from 1900, hence the additions. Nothing is padded: seven
    // minutes past nine prints as 9:7.
    LuFormat(lastSave, 64, u"%d/%d/%d %d:%d:%d", local_time.tm_mday, local_time.tm_mon + 1,
             local_time.tm_year + 1900, local_time.tm_hour, local_time.tm_min, local_time.tm_sec);
    SetString(info, u"LAST_SAVE", lastSave);
    SetString(info, u"VERSION", u"Lumora Version 1.6 (Linux x86_64)");
    SetString(info, u"XML_VERSION", kSettingsVersion);
    SetString(info, u"BASE_WORKSPACE_PATH", workspace->GetPath() ? workspace->GetPath() : u"");
    return true;
}

bool CLuRegistryManager::SaveWindowPlacement(LuRegistryBranch *branch, QWidget *window)
{
    LuWindowPlacementData data;
    if (!branch || !GetWindowPlacementData(window, &data))
        return false;
    return WriteWindowPlacement(branch, &data);
}

bool CLuRegistryManager::GetWindowPlacementData(QWidget *window, LuWindowPlacementData *placement)
{
    LuWindowGeometry geometry;
    // An empty std::function throws when called, so windowGeometry is tested before use. The
    // placement is written only after the reader succeeds.
    if (!window || !placement || !windowGeometry || !windowGeometry(window, geometry))
        return false;
    *placement = LuPlacementFromGeometry(geometry);
    return true;
}
