/*
 * Runs the dialogs and host calls that turn a chosen archive into the loaded workspace. Import
 * settles which package to read and has the host close what is open, then UnpackPackage settles
 * the target folder, hands the work to LuPackageUnpacker and loads the last file that came out.
 * The class has no fields, so paths and the workspace pointer travel as arguments. The archive is
 * not read until its target folder exists.
 */
#include "CLuPackageImporter.h"

#include "ILuApplication.h"
#include "LuEffectWorkspace.h"
#include "LuMessageType.h"
#include "LuPackageUnpacker.h"
#include "LuPath.h"
#include "LuUiServices.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char16_t *const kCaption = u"Lumora";
const char16_t *const kFilter = u"Packaged Files (*.zip)|*.zip|All Files (*.*)|*.*||";

} // namespace

bool CLuPackageImporter::Import(LuNode *node)
{
    LuEffectWorkspace *workspace = dynamic_cast<LuEffectWorkspace *>(node);
    ILuApplication *app = getLuApp();
    // The cast gives null for a null node as well as for a node of another type, so both end here.
    if (!workspace || !app)
        return false;

    std::u16string initialDir = workspace->GetPath();
    if (initialDir.empty()) {
        LuWChar directory[LuEffectWorkspace::kMaxPathChars];
        // Terminated first, so the buffer reads as an empty string if the host writes nothing.
        directory[0] = 0;
        app->GetWorkspaceDirectory(directory, LuEffectWorkspace::kMaxPathChars);
        initialDir = directory;
    }
    std::u16string package;
    if (!LuGetUiServices()->GetOpenFileName(u"Open", kFilter, initialDir, package))
        return true;
    // Closing comes after the package is chosen, so cancelling the file dialog leaves the open
    // workspace alone.
    if (!app->CloseWorkspace())
        return true;
    // The workspace is fetched again here, because the pointer cast from node dates from before
    // the close.
    return UnpackPackage(package, app->GetWorkspace());
}

bool CLuPackageImporter::BrowseForTargetFolder(std::u16string &path)
{
    std::u16string chosen;
    if (!LuGetUiServices()->BrowseForFolder(u"Package will be unpacked into selected folder:", path,
                                            chosen) ||
        chosen.empty() || !LuPathIsDirectory(chosen))
        return false;
    // path is written only on success, so a cancelled dialog leaves the caller's starting folder
    // as it was.
    path = LuPathAddSeparator(chosen);
    return true;
}

bool CLuPackageImporter::UnpackPackage(const std::u16string &packagePath,
                                       LuEffectWorkspace *workspace)
{
    ILuApplication *app = getLuApp();
    if (!app || !workspace)
        return false;

    // folder goes in as the package's own folder, where the dialog starts, and comes back as the
    // user's choice.
    std::u16string folder = LuPathGetDirectory(packagePath);
    if (!BrowseForTargetFolder(folder))
        return true;
    const std::u16string target = LuPathAddSeparator(folder + LuPathGetBaseName(packagePath));

    // Remembers whether this call made the folder: after a failed unpack, a folder that was there
    // before must stay.
    bool created = LuPathCreateDirectory(target);
    if (!created) {
        struct stat info;
        std::string native = LuPathToNative(target);
        // With a trailing slash lstat would follow a link and report the folder behind it. The
        // loop stops at one character so that "/" survives.
        while (native.size() > 1 && native.back() == '/')
            native.pop_back();
        if (lstat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            std::u16string question = u"Unpacking Directory already exists:\n\n" + target +
                                      u"\n\nDo you wish to continue and overwrite any "
                                      u"duplicated files?";
            if (LuGetUiServices()->MessageBox(question, kCaption,
                                              LU_MB_YESNO | LU_MB_ICONQUESTION) != LU_IDYES)
                return true;
        } else {
            // Missing parent, a file or a link in the way: nothing could be unpacked there.
            LuGetUiServices()->MessageBox(u"Unable to create the unpacking folder:\n\n" + target,
                                          kCaption, LU_MB_OK | LU_MB_ICONERROR);
            return false;
        }
    }

    LuPackageUnpacker unpacker;
    LuPackageUnpackResult result = unpacker.Unpack(packagePath, target);
    if (result.error != LU_UNPACK_OK) {
        // The folder made for this package is taken away again; it holds nothing.
        if (created)
            rmdir(LuPathToNative(target).c_str());
        LuGetUiServices()->MessageBox(LuPackageUnpacker::Describe(result, packagePath), kCaption,
                                      LU_MB_OK | LU_MB_ICONERROR);
        return false;
    }

    // A package without file entries leaves lastFile empty, and the load then gets an empty path
    // instead of the bare folder.
    const std::u16string workspaceFile = result.lastFile.empty() ? u"" : target + result.lastFile;
    workspace->SetPath(target.c_str());
    workspace->SetFile(result.lastFile.c_str());
    bool loaded = app->LoadWorkspaceFile(workspace, workspaceFile.c_str(), nullptr, false);
    app->Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(workspace), 0, nullptr);
    app->UpdateTitle();
    // Comes last, so that a modified mark set during the load or the broadcast does not stay on
    // the workspace.
    app->SetModified(false);
    return loaded;
}
