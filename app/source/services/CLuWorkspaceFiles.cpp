/*
 * Opens, reads, checks, saves and closes workspace files, with the user's questions and error
 * boxes along the way. Opening closes the current workspace, reads the XML file into the new one,
 * falls back to the importer for earlier formats, and then runs the post-load checks. Saving goes
 * from SaveWorkspace through SaveWorkspaceAs, which settles name and folder, to
 * WriteWorkspaceFile, which builds and stores the document. The reading and writing steps leave
 * the reason of a failure in lastReadFailure and lastWriteFailure, and the file really written in
 * lastWritten, for their callers to report. Scope objects pair the busy, wait-cursor, media-load
 * and broadcast-block calls on every way out.
 */
#include "CLuWorkspaceFiles.h"

#include "CLuLegacyImporter.h"
#include "CLuRegistryManager.h"
#include "ILuApplication.h"
#include "ILuXMLManager.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuFloatVariable.h"
#include "LuFormat.h"
#include "LuMessageType.h"
#include "LuPath.h"
#include "LuStr.h"
#include "LuStringVariable.h"
#include "LuUiServices.h"
#include "LuWorkspaceChecks.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The size of the path buffers in characters, terminator included; paths handed in as text are
// therefore cut to 2047 characters.
const size_t kMaxPath = 2048;
const LuWChar *const kCaption = u"Lumora";
const LuWChar *const kWorkspacePath = u"/LUMORA/LuEffectWorkspace";
const LuWChar *const kNoXml =
    u"Lumora is unable to initialize MSXML.\n\nMSXML is necessary for importing and exporting "
    u"Lumora Workspaces,\nplease re-install Lumora.";
const LuWChar *const kSaveFailed = u"Unable to save the workspace!\n";
const LuWChar *const kNotAWorkspace =
    u"The file holds no Lumora workspace, in this or an earlier format.";
const LuWChar *const kRegistryFailed = u"An Error occurred while initializing the registry!\n";

ILuApplication *App()
{
    return getLuApp();
}

ILuXMLManager *XML()
{
    return App() ? App()->GetXMLManager() : nullptr;
}

// The node travels as an integer in the first message parameter, 0 when there is none. Without an
// application the message is dropped.
void Broadcast(int message, LuNode *node = nullptr)
{
    if (ILuApplication *app = App())
        app->Broadcast(message, reinterpret_cast<intptr_t>(node), 0, nullptr);
}

// The directory of a file, made absolute against the current directory, with a separator.
std::u16string DirectoryOf(const std::u16string &file)
{
    std::u16string absolute =
        LuPathIsRelative(file) ? LuPathCombine(LuPathGetCurrentDirectory(), file) : file;
    // Canonicalizing comes before the directory is cut off, so that the results can be compared as
    // text. The closing separator matters too: SaveWorkspace joins path and file name directly.
    return LuPathAddSeparator(LuPathGetDirectory(LuPathCanonicalize(absolute)));
}

// A document of the XML manager, released when it goes out of scope.
class LuDocument
{
public:
    // A null manager gives handle 0, the value for no document, so callers need only test Get.
    explicit LuDocument(ILuXMLManager *xmlManager)
        : xml(xmlManager)
        , doc(xmlManager ? xmlManager->CreateDocument() : 0)
    {}
    ~LuDocument() { Release(); }
    // A copy would release the same document a second time.
    LuDocument(const LuDocument &) = delete;
    LuDocument &operator=(const LuDocument &) = delete;
    LuXMLDocHandle Get() const { return doc; }
    void Release()
    {
        if (doc)
            xml->ReleaseDocument(doc);
        // Setting the handle to 0 lets Release be called early, as WriteWorkspaceFile does,
        // without the destructor releasing again.
        doc = 0;
    }
    // Releases the document and makes a new one; false when none can be made.
    bool Renew()
    {
        // The manager is used without a test here, so Renew needs an object built with a non-null
        // one; ReadWorkspaceFile checks that beforehand.
        Release();
        doc = xml->CreateDocument();
        return doc != 0;
    }

private:
    ILuXMLManager *xml;
    LuXMLDocHandle doc;
};

// Raises the busy counter for a scope.
class LuBusyScope
{
public:
    LuBusyScope() { App()->SetBusy(true); }
    ~LuBusyScope() { App()->SetBusy(false); }
    LuBusyScope(const LuBusyScope &) = delete;
    LuBusyScope &operator=(const LuBusyScope &) = delete;
};

// A pair of the host's calls around a scope: the wait cursor, the media load.
class LuHostScope
{
public:
    typedef void (ILuWorkspaceFileHost::*Call)();
    // The begin call runs at once and the end call is kept for the destructor, so an early return
    // between them still ends the pair.
    LuHostScope(ILuWorkspaceFileHost &fileHost, Call begin, Call end)
        : host(fileHost)
        , ending(end)
    {
        (host.*begin)();
    }
    ~LuHostScope() { (host.*ending)(); }
    LuHostScope(const LuHostScope &) = delete;
    LuHostScope &operator=(const LuHostScope &) = delete;

private:
    ILuWorkspaceFileHost &host;
    Call ending;
};

// These scopes nest: SaveWorkspaceAs holds one while WriteWorkspaceFile opens another, so the
// host's calls have to cope with inner pairs.
class LuWaitCursorScope : public LuHostScope
{
public:
    explicit LuWaitCursorScope(ILuWorkspaceFileHost &fileHost)
        : LuHostScope(fileHost, &ILuWorkspaceFileHost::BeginWaitCursor,
                      &ILuWorkspaceFileHost::EndWaitCursor)
    {}
};

// These nest as well: OpenWorkspace holds one around CheckLoadedWorkspace, which opens its own.
class LuMediaLoadScope : public LuHostScope
{
public:
    explicit LuMediaLoadScope(ILuWorkspaceFileHost &fileHost)
        : LuHostScope(fileHost, &ILuWorkspaceFileHost::BeginMediaLoad,
                      &ILuWorkspaceFileHost::EndMediaLoad)
    {}
};

// Blocks broadcasts (all but the save-state message) for a scope.
class LuBroadcastBlockScope
{
public:
    LuBroadcastBlockScope() { App()->BlockBroadcast(true); }
    ~LuBroadcastBlockScope() { App()->BlockBroadcast(false); }
    LuBroadcastBlockScope(const LuBroadcastBlockScope &) = delete;
    LuBroadcastBlockScope &operator=(const LuBroadcastBlockScope &) = delete;
};

// True only for a regular file with no write bit at all. Mode 0444 counts as read-only, while 0464
// does not because the group may write. A missing file gives false, so a new name passes.
bool IsReadOnlyFile(const std::u16string &path)
{
    struct stat info;
    if (stat(LuPathToNative(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool HasDefunctTimeVariable(LuNode *root)
{
    const LuWChar *const names[] = {u"time", u"sin_time", u"cos_time", u"tan_time"};
    LuLinkedList<LuNode *> floats = root->GetDescendantListByType(u"LuFloatVariable");
    for (auto it = floats.Begin(); it != floats.End(); ++it) {
        for (const LuWChar *name : names) {
            // The whole name has to match, so the current form time_0_X is not reported.
            if (LuStdString((*it)->GetName()) == name)
                return true;
        }
    }
    return false;
}

// Why a file could not be written there, as far as the file system tells.
std::u16string WriteFailureReason(const std::u16string &path)
{
    // The folder's existence is tested first, because the access test would fail for a missing
    // folder too and give the less exact reason. A bare file name has no folder part and is judged
    // by the current directory.
    std::u16string folder = LuPathGetDirectory(path);
    if (!folder.empty() && !LuPathIsDirectory(folder))
        return u"Its folder does not exist.";
    std::string native = LuPathToNative(folder.empty() ? u"." : folder);
    if (access(native.c_str(), W_OK) != 0)
        return u"Its folder cannot be written to.";
    return u"The file could not be written (the disk may be full, or the workspace holds text "
           u"that a workspace file cannot store: see the Output pane).";
}

} // namespace

void GetDefaultEffectDirectory(LuWChar *buffer, int maxChars)
{
    if (!buffer || maxChars <= 0)
        return;
    std::u16string directory;
    // The environment variable wins when it is set and not empty; otherwise the folder is Examples
    // beside the program module.
    if (const char *fromEnvironment = std::getenv("LUMORA_EFFECT_DIRECTORY");
        fromEnvironment && *fromEnvironment)
        directory = LuPathFromNative(fromEnvironment);
    else
        directory = LuPathCombine(LuPathGetModuleDirectory(), u"Examples");
    directory = LuPathAddSeparator(directory);
    LuStrWtoW(buffer, directory.c_str(), maxChars - 1);
}

CLuWorkspaceFiles::CLuWorkspaceFiles(ILuWorkspaceFileHost &fileHost, CLuRegistryManager &reg)
    : host(fileHost)
    , registry(reg)
{}

void CLuWorkspaceFiles::Message(const std::u16string &text, unsigned int icon)
{
    LuGetUiServices()->MessageBox(text, kCaption, LU_MB_OK | icon);
}

LuEffectWorkspace *CLuWorkspaceFiles::ActiveWorkspace()
{
    return App() ? App()->GetWorkspace() : nullptr;
}

// The file is chosen and tested before the current workspace is closed, so a cancelled dialog or a
// missing file leaves that workspace in place. After the close step there is no way back to it.
bool CLuWorkspaceFiles::OpenWorkspace(const LuWChar *filePath)
{
    ILuApplication *app = App();
    Broadcast(LU_MSG_WORKSPACE_OPENING);

    LuWChar directory[kMaxPath];
    app->GetWorkspaceDirectory(directory, static_cast<int>(kMaxPath));
    std::u16string initialDir = directory;
    // The dialog starts in the folder of the active workspace when it has one, otherwise in the
    // application's workspace directory.
    if (LuEffectWorkspace *active = ActiveWorkspace();
        active && !LuStdString(active->GetPath()).empty())
        initialDir = active->GetPath();

    std::u16string path;
    if (filePath) {
        path = LuStdString(filePath).substr(0, kMaxPath - 1);
    } else if (!LuGetUiServices()->GetOpenFileName(
                   u"Open", u"Lumora (*.luw)|*.luw|All Files (*.*)|*.*||", initialDir, path)) {
        return false;
    }
    if (!LuPathFileExists(path) || LuPathIsDirectory(path)) {
        // A folder is there, but it is not a file to open.
        const char16_t *why = LuPathIsDirectory(path) ? u"It is a folder, not a workspace file."
                                                      : u"File does not exist.";
        Message(u"Error opening workspace:\n\n" + LuPathForDisplay(path) + u"\n\n" + why,
                LU_MB_ICONERROR);
        return false;
    }
    std::u16string status = u"Opening workspace file '" + path + u"'...";
    app->SetStatusText(status.c_str());

    if (!host.CloseWorkspace())
        return false;
    // The workspace is fetched only after the close step, which puts a new one in place; a pointer
    // taken earlier must not be used from here on.
    LuEffectWorkspace *workspace = ActiveWorkspace();
    if (!workspace)
        return false;
    // Name and folder are set before the read, because ReadWorkspaceFile compares this folder with
    // the one stored in the file to adjust media names.
    workspace->SetFile(LuPathGetFileName(path).c_str());
    workspace->SetPath(DirectoryOf(path).c_str());

    bool read;
    {
        LuWaitCursorScope wait(host);
        LuBusyScope busy;
        read = ReadWorkspaceFile(workspace, path.c_str(), nullptr, false);
        if (!read) {
            // The import is tried after any failed XML read, whether the file is no XML or is XML
            // without a readable workspace.
            if (!ImportLegacyWorkspace(path.c_str())) {
                // With an empty file name, the next SaveWorkspace asks for a name instead of
                // writing over the file that could not be opened.
                workspace->SetFile(u"");
                workspace->SetPath(u"");
                // What is left is the new empty workspace of the close step, usable as after
                // New: it can be saved under a name, and the status no longer says it opens.
                bool usable = registry.InitLocalRegistry();
                host.SetWorkspaceOpen(usable);
                app->SetStatusText(u"Ready");
                // One box says it all: the file and what is wrong with it.
                std::u16string text =
                    u"An Error occurred while opening this workspace!\n\n" +
                    LuPathForDisplay(path) + u"\n\n" +
                    (lastReadFailure.empty() ? std::u16string(kNotAWorkspace) : lastReadFailure);
                Message(text, LU_MB_ICONERROR);
                return false;
            }
            Message(u"This workspace has been converted from an earlier file format.\nAll "
                    u"subsequent saves will be in the latest file format.",
                    LU_MB_ICONINFORMATION);
            // Only converted workspaces are searched for the old variable names; a file read as
            // XML skips this.
            if (HasDefunctTimeVariable(workspace)) {
                LuWChar text[1024];
                LuFormat(text, 1024, u"%s\n%s\n\n\t%s\n\t%s\n\t%s\n\t%s\n",
                         u"This workspace is using defunct time variables, and may not render "
                         u"correctly.",
                         u"Please change this workspace to conform to these new compatible time "
                         u"variables:",
                         u"time \thas been changed to time_0_X",
                         u"sin_time \thas been changed to sin_time_0_X",
                         u"cos_time \thas been changed to cos_time_0_X",
                         u"tan_time \thas been changed to tan_time_0_X");
                Message(text, LU_MB_ICONINFORMATION);
            }
        }
    }
    {
        // The windows that answer the opened event may still load media of the new workspace.
        LuMediaLoadScope media(host);
        CheckLoadedWorkspace(workspace, path.c_str());
        app->SetStatusText((status + u"   done.").c_str());
        app->SetStatusText(u"Ready");
        Broadcast(LU_MSG_WORKSPACE_OPENED);
    }
    return true;
}

// Parses with validation first and, if that fails, once more without it, so a well-formed file
// that breaks the schema can still be loaded. A quiet read leaves out the validation warning, the
// general update and the choice of the active effect. The workspace's path should be set
// beforehand, since media names are adjusted to it.
bool CLuWorkspaceFiles::ReadWorkspaceFile(LuEffectWorkspace *workspace, const LuWChar *filePath,
                                          const LuWChar *requestedVersion, bool quiet)
{
    ILuXMLManager *xml = XML();
    if (!workspace || !filePath || !xml)
        return false;
    LuDocument doc(xml);
    if (!doc.Get() || !xml->SetValidateOnParse(doc.Get(), true))
        return false;

    LuString<LuWChar> version;
    LuString<LuWChar> parseMessage;
    LuString<LuWChar> parseReason;
    // Cleared before parsing, so that a reason left by an earlier file is not shown for this one.
    lastReadFailure.clear();
    if (xml->LoadFileSilently(doc.Get(), filePath, &parseMessage, &parseReason)) {
        LuString<LuWChar> fileVersion;
        bool hasVersion =
            xml->GetAttribute(doc.Get(), kWorkspacePath, u"XML_VERSION", &fileVersion);
        // A requested version overrides the one in the file. If they differ the user is told, and
        // the nodes are still read as the requested version; a file without the attribute causes
        // no message.
        if (requestedVersion) {
            if (hasVersion && LuStdString(fileVersion) != requestedVersion)
                Message(u"Requested File Version Error.\nFile may not load correctly.",
                        LU_MB_ICONERROR);
            version = requestedVersion;
        } else {
            // A file that names no version is read as "Lumora 1.0".
            version = hasVersion ? fileVersion.GetBuffer() : u"Lumora 1.0";
        }
        if (!workspace->LoadXMLNode(doc.Get(), kWorkspacePath, version.GetBuffer())) {
            lastReadFailure = kNotAWorkspace;
            return false;
        }
    } else {
        // The second attempt starts with a fresh document instead of the one whose load failed.
        if (!doc.Renew()) {
            if (!quiet)
                Message(kNoXml, LU_MB_ICONERROR);
            return false;
        }
        // A file that is no XML at all gets no parse-error box here: the caller reports the
        // failed open once, with this reason.
        LuString<LuWChar> unvalidatedReason;
        if (!xml->SetValidateOnParse(doc.Get(), false) ||
            !xml->LoadFileSilently(doc.Get(), filePath, nullptr, &unvalidatedReason)) {
            lastReadFailure = LuStdString(unvalidatedReason);
            return false;
        }
        // Well-formed, but not what the schema says: the parse error, then the warning below.
        Message(LuStdString(parseMessage), LU_MB_ICONERROR);
        // The nodes are read as the version the file says it is, so older attribute forms are
        // still understood on this path.
        LuString<LuWChar> fileVersion;
        if (requestedVersion)
            version = requestedVersion;
        else if (xml->GetAttribute(doc.Get(), kWorkspacePath, u"XML_VERSION", &fileVersion))
            version = fileVersion.GetBuffer();
        else
            version = u"Lumora 1.0";
        if (!workspace->LoadXMLNode(doc.Get(), kWorkspacePath, version.GetBuffer())) {
            lastReadFailure = kNotAWorkspace;
            return false;
        }
        if (!quiet)
            LuGetUiServices()->MessageBox(u"Warning, this Lumora XML Workspace file failed "
                                          u"validation.\nResulting workspace may be modified "
                                          u"and/or corrupt.",
                                          kCaption, LU_MB_OK);
    }

    // Relative media names were written against the directory the workspace was saved in.
    LuStringVariable *base = dynamic_cast<LuStringVariable *>(
        registry.FindNode(workspace, u"\\LU_LOCAL\\WORKSPACE\\BASE_WORKSPACE_PATH"));
    std::u16string savedBase = base ? LuStdString(base->GetValue()) : std::u16string();
    std::u16string current = LuStdString(workspace->GetPath());
    // For a file saved in /a/ and opened from /b/, the path is first put back to /a/, the media
    // names are resolved for /b/, and then the path becomes /b/. ResolveMediaPath has to run while
    // the workspace still has the old path. If the workspace's path differs from the file's own
    // folder, a further step of the same kind leads from that folder to the workspace's path.
    if (!savedBase.empty() && savedBase != current) {
        workspace->SetPath(savedBase.c_str());
        std::u16string opened = DirectoryOf(filePath);
        if (current != opened) {
            App()->ResolveMediaPath(opened.c_str(), workspace, false);
            workspace->SetPath(opened.c_str());
        }
        App()->ResolveMediaPath(current.c_str(), workspace, false);
        workspace->SetPath(current.c_str());
    }

    if (!quiet)
        workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, nullptr);
    FixTextureStageIndices(workspace);
    FixPassIndices(workspace);
    ApplyPredefinedSemantics(workspace);

    if (!quiet) {
        std::u16string activeName = LuStdString(workspace->ActiveEffectName());
        LuEffect *active = nullptr;
        if (!activeName.empty()) {
            // The search is repeated with the last argument false only when the first finds
            // nothing. If neither finds an effect, or no name is stored, active stays null and the
            // workspace is given no active effect.
            LuNode *found = workspace->GetDescendant(activeName.c_str(), u"LuEffect", true);
            if (!found)
                found = workspace->GetDescendant(activeName.c_str(), u"LuEffect", false);
            active = dynamic_cast<LuEffect *>(found);
        }
        workspace->SetActiveEffect(active);
    }
    return true;
}

// Runs the steps that follow a successful read: registry, recent files, name and state checks, a
// full update, the docking layout and then the announcements. Only a missing workspace or a failed
// registry makes it return false; bad node names are reported and loading goes on.
bool CLuWorkspaceFiles::CheckLoadedWorkspace(LuEffectWorkspace *workspace, const LuWChar *filePath)
{
    if (!workspace)
        return false;
    // The checks bring the media nodes up to date: every node loads its file here.
    LuMediaLoadScope media(host);
    // The registry comes first because the recent-file entry below uses it. When it fails, the
    // workspace is marked as not open and loses its name and path, so it cannot be saved over the
    // file.
    if (!registry.InitLocalRegistry()) {
        host.SetWorkspaceOpen(false);
        workspace->SetFile(u"");
        workspace->SetPath(u"");
        Message(kRegistryFailed, LU_MB_ICONERROR);
        return false;
    }
    if (filePath)
        registry.AddRecentFile(registry.GetGlobalRoot(), filePath);
    host.SetWorkspaceOpen(true);

    LuLinkedList<LuString<LuWChar>> names;
    if (workspace->CheckAllNodeNames(&names) && names.GetCount() > 0) {
        std::u16string text = u"This workspace contains invalid or conflicting node names.\n"
                              u"This may cause unexpected errors or rendering results.\n\n"
                              u"Please modify the following node names to be valid and "
                              u"non-conflicting:\n\n";
        for (auto it = names.Begin(); it != names.End(); ++it)
            text += LuStdString(*it) + u"\n";
        Message(text, LU_MB_ICONERROR);
    }
    CheckInvalidStates();
    host.SetWorkspaceDirectory(workspace->GetPath());
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, nullptr);
    host.RestoreDockingLayout();
    Broadcast(LU_MSG_WORKSPACE_LOADED);
    // The workspace is asked for again, since handlers of the loaded message have run in between.
    // Its active effect is then set once more to the same value, ahead of the opened message.
    if (LuEffectWorkspace *active = ActiveWorkspace())
        active->SetActiveEffect(active->GetActiveEffect());
    Broadcast(LU_MSG_WORKSPACE_OPENED);
    return true;
}

// Reads into a workspace the caller supplies. Unlike OpenWorkspace it closes nothing, sets no file
// name or path and does not try the import of earlier formats.
bool CLuWorkspaceFiles::LoadWorkspaceFile(LuEffectWorkspace *workspace, const LuWChar *filePath,
                                          const LuWChar *requestedVersion, bool quiet)
{
    bool read;
    {
        LuWaitCursorScope wait(host);
        LuBusyScope busy;
        read = ReadWorkspaceFile(workspace, filePath, requestedVersion, quiet);
    }
    // The post-load steps announce a loaded workspace: only after a read that succeeded.
    if (read && !quiet)
        CheckLoadedWorkspace(workspace, filePath);
    return read;
}

bool CLuWorkspaceFiles::SaveWorkspace()
{
    Broadcast(LU_MSG_SAVE_REQUESTED);
    LuEffectWorkspace *workspace = ActiveWorkspace();
    if (!host.IsWorkspaceOpen() || !workspace)
        return false;
    if (!LuStdString(workspace->GetFile()).empty()) {
        // Joined without a separator, because the path already ends with one: "/w/" and "a.luw"
        // give "/w/a.luw".
        std::u16string path = LuStdString(workspace->GetPath()) + LuStdString(workspace->GetFile());
        return SaveWorkspaceAs(path.substr(0, kMaxPath - 1).c_str());
    }
    // Without a name the save goes through the Save As dialog; cancelling it makes this call
    // return false.
    bool saved = SaveWorkspaceAs(nullptr);
    if (saved)
        Broadcast(LU_MSG_SAVE_REQUESTED);
    return saved;
}

// With a path it writes there and asks nothing about the name. With null it shows the dialog,
// moves the workspace to the chosen name and folder, and takes that back if the write fails.
bool CLuWorkspaceFiles::SaveWorkspaceAs(const LuWChar *filePath)
{
    LuEffectWorkspace *workspace = ActiveWorkspace();
    if (!host.IsWorkspaceOpen() || !workspace)
        return false;
    LuWaitCursorScope wait(host);

    if (filePath) {
        if (!WriteWorkspaceFile(workspace, filePath)) {
            SaveFailedMessage(filePath);
            return false;
        }
        // The name is read back from the workspace instead of taken from filePath: when a
        // read-only file sent the user to another name, the workspace already carries the new one.
        std::u16string saved =
            LuStdString(workspace->GetPath()) + LuStdString(workspace->GetFile());
        registry.AddRecentFile(registry.GetGlobalRoot(), saved.c_str());
        host.SetWorkspaceDirectory(workspace->GetPath());
        return true;
    }

    std::u16string oldFile = LuStdString(workspace->GetFile());
    std::u16string oldPath = LuStdString(workspace->GetPath());
    std::u16string title = oldFile;
    std::u16string extension = LuPathGetExtension(title);
    // Removes the extension and its dot: for "scene.luw" with the extension "luw", 9 - 3 - 1
    // leaves the 5 characters of "scene". The size test keeps the subtraction from going below
    // zero.
    if (!extension.empty() && title.size() > extension.size())
        title.resize(title.size() - extension.size() - 1);
    if (title.empty())
        title = u"Untitled";
    LuWChar directory[kMaxPath];
    App()->GetWorkspaceDirectory(directory, static_cast<int>(kMaxPath));
    std::u16string initialDir = oldPath.empty() ? std::u16string(directory) : oldPath;
    std::u16string chosen = LuPathCombine(initialDir, title + u".luw");
    if (!LuGetUiServices()->GetSaveFileName(u"Save As", u"Lumora 1.6 (*.luw)|*.luw||", initialDir,
                                            chosen))
        return false;
    // The dialog's default extension.
    if (LuPathGetExtension(chosen).empty())
        chosen += u".luw";

    bool written;
    {
        // Name, folder and media names change before the write is known to succeed. Other parts
        // hear nothing until the file is written or the old values are back.
        LuBroadcastBlockScope block;
        std::u16string newDirectory = DirectoryOf(chosen);
        bool moved = newDirectory != oldPath;
        if (moved) {
            // The media names are resolved for the new folder while the workspace still has the
            // old path; SetPath follows. The way back below keeps the same order.
            App()->ResolveMediaPath(newDirectory.c_str(), workspace, true);
            workspace->SetPath(newDirectory.c_str());
            workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, nullptr);
        }
        workspace->SetFile(LuPathGetFileName(chosen).c_str());
        written = WriteWorkspaceFile(workspace, chosen.c_str());
        if (!written) {
            // The workspace keeps the name and place it had, media names included.
            if (moved) {
                App()->ResolveMediaPath(oldPath.c_str(), workspace, true);
                workspace->SetPath(oldPath.c_str());
                workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, nullptr);
            }
            // If the write was redirected to another name and that failed too, the inner call has
            // already restored the values it found, and this one restores those from before the
            // first dialog.
            workspace->SetFile(oldFile.c_str());
        }
    }
    if (!written) {
        SaveFailedMessage(chosen);
        return false;
    }
    // The newest recent file is the one written (after a read-only file the user chose another).
    registry.AddRecentFile(registry.GetGlobalRoot(),
                           lastWritten.empty() ? chosen.c_str() : lastWritten.c_str());
    host.SetWorkspaceDirectory(workspace->GetPath());
    return true;
}

// Collects the state to be saved, refuses a folder or read-only target, then builds the XML
// document and stores it. True means that some file was written, though not necessarily filePath:
// after a read-only target it may be the one chosen in the dialog, which lastWritten names.
bool CLuWorkspaceFiles::WriteWorkspaceFile(LuEffectWorkspace *workspace, const LuWChar *filePath)
{
    LuWaitCursorScope wait(host);
    ILuApplication *app = App();
    if (!workspace || !filePath)
        return false;
    {
        // The save-state message passes the block, so its receivers can store their state before
        // the tree is written, while other messages sent meanwhile are held off.
        LuBroadcastBlockScope block;
        host.SaveDockingLayout();
        Broadcast(LU_MSG_SAVE_STATE);
    }
    Broadcast(LU_MSG_NODE_UPDATED, ActiveWorkspace());

    std::u16string path = filePath;
    // Both results are emptied first, so that after the call they speak only of this write; an
    // empty lastWritten means no file was written.
    lastWritten.clear();
    lastWriteFailure.clear();
    if (LuPathIsDirectory(path)) {
        app->OutputText(u"Save FAILED: %s is a DIRECTORY.\n", LuPathForDisplay(path).c_str());
        lastWriteFailure = u"A folder of that name is in the way.";
        return false;
    }
    if (IsReadOnlyFile(path)) {
        app->OutputText(u"Save FAILED: %s is a READ ONLY file.\n", LuPathForDisplay(path).c_str());
        int answer = LuGetUiServices()->MessageBox(
            u"This file is read-only. You must save to a different filename.\n", kCaption,
            LU_MB_OKCANCEL | LU_MB_ICONEXCLAMATION);
        if (answer == LU_IDOK) {
            // The redirected save reports its own failure; this write then counts as done.
            bool saved = SaveWorkspaceAs(nullptr);
            std::u16string written = lastWritten;
            lastWritten = saved ? written : std::u16string();
            if (!saved)
                lastWriteFailure = u"The file is read-only, and no other file was written.";
            return saved;
        }
        // Nothing was written: the caller must not take the workspace as saved.
        lastWriteFailure = u"The file is read-only.";
        return false;
    }

    ILuXMLManager *xml = XML();
    host.ProgressBegin(u"Lumora Export Progress");
    host.ProgressPosition(0);
    host.ProgressCaption(u"Initializing XML Exporter.");
    LuDocument doc(xml);
    if (!doc.Get()) {
        // The progress display has no scope object, so every way out after ProgressBegin must call
        // ProgressEnd itself.
        host.ProgressEnd();
        Message(kNoXml, LU_MB_ICONERROR);
        host.PostQuit(0);
        return false;
    }
    bool saved =
        xml->InitDocument(doc.Get(), u"LUMORA", headerFile.empty() ? nullptr : headerFile.c_str());
    if (saved) {
        // Runs before the tree is traversed, so that the information it records in the workspace
        // goes into the file.
        registry.WriteWorkspaceInfo(workspace);
        host.ProgressCaption(u"Traversing Lumora Tree.");
        // The chain stops at the first failure and the file is stored only by its last step, so an
        // error while building the document does not reach SaveFile.
        saved = workspace->SaveXMLNode(doc.Get(), u"/LUMORA") &&
                xml->AddTextNode(doc.Get(), u"/LUMORA", u"\n") &&
                xml->SaveFile(doc.Get(), path.c_str());
    }
    if (saved) {
        host.ProgressPosition(100);
        lastWritten = path;
    } else {
        lastWriteFailure = WriteFailureReason(path);
    }
    // Released before the progress display ends; the destructor then finds handle 0 and does
    // nothing.
    doc.Release();
    host.ProgressEnd();
    return saved;
}

void CLuWorkspaceFiles::SaveFailedMessage(const std::u16string &path)
{
    std::u16string text = kSaveFailed;
    text += u"\n" + LuPathForDisplay(path) + u"\n";
    if (!lastWriteFailure.empty())
        text += u"\n" + lastWriteFailure;
    Message(text, LU_MB_ICONERROR);
}

// Closes the active workspace, after offering to save it when ask is true. Cancel or a failed save
// returns false before anything is destroyed. With ask false, unsaved changes are dropped without
// a question.
bool CLuWorkspaceFiles::QuerySaveWorkspace(bool ask)
{
    Broadcast(LU_MSG_WORKSPACE_CLOSING);
    if (host.IsWorkspaceOpen() && ask) {
        int answer = LuGetUiServices()->MessageBox(u"Save Current Workspace?", kCaption,
                                                   LU_MB_YESNOCANCEL | LU_MB_ICONQUESTION);
        if (answer == LU_IDCANCEL)
            return false;
        if (answer == LU_IDYES) {
            // Sent before the save, so that changes its receivers commit in answer are still part
            // of the file.
            Broadcast(LU_MSG_COMMIT_CHANGES);
            LuEffectWorkspace *workspace = ActiveWorkspace();
            bool named = workspace && !LuStdString(workspace->GetFile()).empty();
            if (!(named ? SaveWorkspace() : SaveWorkspaceAs(nullptr)))
                return false;
        }
    }
    // Editors are told to close while the workspace still exists; only then is it destroyed, and
    // the closed message follows once it is marked as not open.
    Broadcast(LU_MSG_CLOSE_EDITORS);
    host.DestroyActiveWorkspace();
    host.SetWorkspaceOpen(false);
    Broadcast(LU_MSG_WORKSPACE_CLOSED);
    // The pointer is fetched anew, because the earlier workspace has been destroyed and another,
    // or none, may be in its place.
    if (LuEffectWorkspace *workspace = ActiveWorkspace())
        workspace->SetFile(u"");
    return true;
}

// Starts an empty workspace once the open one could be closed; if the user cancels, the old one
// remains and the call returns false.
bool CLuWorkspaceFiles::NewWorkspaceFile(bool ask)
{
    if (host.IsWorkspaceOpen() && !QuerySaveWorkspace(ask))
        return false;
    host.NewWorkspace();
    host.SetWorkspaceOpen(true);
    if (!registry.InitLocalRegistry()) {
        // The open mark was set before the registry was prepared, so a failure has to take it back
        // and clear the name and path.
        host.SetWorkspaceOpen(false);
        if (LuEffectWorkspace *workspace = ActiveWorkspace()) {
            workspace->SetFile(u"");
            workspace->SetPath(u"");
        }
        Message(kRegistryFailed, LU_MB_ICONERROR);
        return false;
    }
    return true;
}
