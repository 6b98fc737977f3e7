/*
 * Turns a workspace into one zip package: it asks for the target name, works on a clone, stores
 * the media files the clone uses under their entry names, and adds the workspace document last.
 * The media names have to be rewritten in the clone before the document is saved, because the
 * document is what refers to the stored files. The renaming touches the clone only, not the
 * workspace passed in. A failure at any step before Commit ends the export, and the guard objects
 * release whatever they hold by then.
 */
#include "CLuPackageExporter.h"

#include "ILuApplication.h"
#include "ILuXMLManager.h"
#include "LuEffectWorkspace.h"
#include "LuMediaFile.h"
#include "LuModelData.h"
#include "LuPackageZipWriter.h"
#include "LuPath.h"
#include "LuTextureVariable.h"
#include "LuUiServices.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

const char16_t *const kCaption = u"Lumora";
const char16_t *const kFilter = u"Packaged Files (*.zip)|*.zip|All Files (*.*)|*.*||";

void ShowError(const std::u16string &text)
{
    LuGetUiServices()->MessageBox(text, kCaption, LU_MB_OK | LU_MB_ICONERROR);
}

// Holds the host's node database locked, so that the clone's nodes are never registered, and
// its broadcasts blocked once Block is called; both are released in the reverse order.
class LuExportScope
{
public:
    explicit LuExportScope(ILuApplication *host)
        : app(host)
    {
        app->LockNodeDatabase();
    }
    ~LuExportScope()
    {
        if (blocked)
            app->BlockBroadcast(false);
        // Deleted by hand while the database is still locked; left to the member's own destructor,
        // the clone would go after UnlockNodeDatabase.
        clone.reset();
        app->UnlockNodeDatabase();
    }
    LuExportScope(const LuExportScope &) = delete;
    LuExportScope &operator=(const LuExportScope &) = delete;

    void Block()
    {
        app->BlockBroadcast(true);
        blocked = true;
    }

    std::unique_ptr<LuNode> clone;

private:
    ILuApplication *app;
    bool blocked = false;
};

// A fresh, empty file in the temporary folder for the workspace document; deleted with the
// object.
class LuTemporaryFile
{
public:
    LuTemporaryFile()
    {
        std::error_code error;
        std::filesystem::path folder = std::filesystem::temp_directory_path(error);
        if (error)
            folder = "/tmp";
        std::string pattern = (folder / "lupackage-XXXXXX").string();
        // mkstemp fills in the X characters in place and creates the file, so the name is
        // reserved; the descriptor is closed at once because the file is written later through its
        // path. On failure native stays empty, which IsValid reports and the destructor checks.
        int fd = mkstemp(&pattern[0]);
        if (fd >= 0) {
            close(fd);
            native = pattern;
        }
    }
    ~LuTemporaryFile()
    {
        if (!native.empty())
            unlink(native.c_str());
    }
    LuTemporaryFile(const LuTemporaryFile &) = delete;
    LuTemporaryFile &operator=(const LuTemporaryFile &) = delete;

    bool IsValid() const { return !native.empty(); }
    std::u16string Path() const { return LuPathFromNative(native); }

private:
    std::string native;
};

// A document of the XML manager, released when it goes out of scope.
class LuDocumentScope
{
public:
    explicit LuDocumentScope(ILuXMLManager *manager)
        : xml(manager)
        , doc(manager->CreateDocument())
    {}
    ~LuDocumentScope()
    {
        if (doc)
            xml->ReleaseDocument(doc);
    }
    LuDocumentScope(const LuDocumentScope &) = delete;
    LuDocumentScope &operator=(const LuDocumentScope &) = delete;
    LuXMLDocHandle Get() const { return doc; }

private:
    ILuXMLManager *xml;
    LuXMLDocHandle doc;
};

} // namespace

CLuPackageExporter::CLuPackageExporter(const LuPackageExportOptions &exportOptions)
    : options(exportOptions)
{}

// True means that nothing failed, not that a package exists: a cancelled dialog returns true as
// well. A node that is no workspace, or a null one, gives false.
bool CLuPackageExporter::Export(LuNode *node)
{
    LuEffectWorkspace *workspace = dynamic_cast<LuEffectWorkspace *>(node);
    ILuApplication *app = getLuApp();
    if (!workspace || !app)
        return false;

    std::u16string initialDir = workspace->GetPath();
    if (initialDir.empty()) {
        LuWChar directory[LuEffectWorkspace::kMaxPathChars];
        directory[0] = 0;
        app->GetWorkspaceDirectory(directory, LuEffectWorkspace::kMaxPathChars);
        initialDir = directory;
    }
    // The dialog proposes the workspace's own name in its folder.
    std::u16string chosen =
        LuPathCombine(initialDir, LuPathGetBaseName(workspace->GetFile()) + u".zip");
    if (!LuGetUiServices()->GetSaveFileName(u"Save As", kFilter, initialDir, chosen))
        return true;
    // The dialog's default extension.
    if (LuPathGetExtension(chosen).empty())
        chosen += u".zip";
    return ExportWorkspace(workspace, chosen);
}

// Renames each model or texture node to its entry in the archive and stores the file behind it.
// storedNames is shared by both calls, so a name stored for a model is not added again for a
// texture. The false result covers both kinds of failure; unreadable and archiveFailed tell them
// apart.
bool CLuPackageExporter::AddNodeFilesToZip(LuPackageZipWriter &zip,
                                           const LuLinkedList<LuNode *> &nodes,
                                           std::vector<std::u16string> &storedNames,
                                           std::vector<std::u16string> &unreadable,
                                           bool &archiveFailed)
{
    bool stored = true;
    for (LuLinkedList<LuNode *>::const_iterator it = nodes.Begin(); it != nodes.End(); ++it) {
        LuWChar full[LU_MEDIA_MAX_PATH];
        std::u16string bare;
        if (LuModelData *model = dynamic_cast<LuModelData *>(*it)) {
            if (model->GetFileName().GetLength() == 0)
                continue;
            // Read before SetFileName below replaces the name that the full path comes from.
            model->GetFullFileName(full, LU_MEDIA_MAX_PATH);
            bare = LuPackageZipWriter::EntryName(full);
            // Models get the entry name with a leading dot and backslash, while textures get the
            // bare name: a model's rock.x becomes .\rock.x, a texture's wall.dds is just wall.dds.
            model->SetFileName((u".\\" + bare).c_str(), false);
        } else if (LuTextureVariable *texture = dynamic_cast<LuTextureVariable *>(*it)) {
            if (texture->GetFileName().GetLength() == 0)
                continue;
            texture->GetFullFileName(full, LU_MEDIA_MAX_PATH);
            bare = LuPackageZipWriter::EntryName(full);
            texture->SetFileName(bare.c_str(), false);
        } else {
            continue;
        }
        // Checked after the renaming, so a second node using a stored file still gets the new
        // name.
        if (std::find(storedNames.begin(), storedNames.end(), bare) != storedNames.end())
            continue;
        // Recorded before the attempt, so an unreadable file used by several nodes is listed once.
        storedNames.push_back(bare);
        switch (zip.AddFileToZip(full, bare)) {
        case LU_PACKAGE_ADD_OK:
            break;
        case LU_PACKAGE_ADD_SOURCE_UNREADABLE:
            // The other files are still looked at, so that one message names every file missing.
            unreadable.push_back(full);
            stored = false;
            break;
        case LU_PACKAGE_ADD_ARCHIVE_FAILED:
            archiveFailed = true;
            return false;
        }
    }
    return stored;
}

bool CLuPackageExporter::ExportWorkspace(LuEffectWorkspace *workspace,
                                         const std::u16string &packagePath)
{
    ILuApplication *app = getLuApp();
    if (!workspace || !app)
        return false;

    // Declared first and so destroyed last: the archive, the document and the node lists are gone
    // before the clone is deleted.
    LuExportScope scope(app);
    scope.clone.reset(workspace->Clone(false));
    LuEffectWorkspace *clone = dynamic_cast<LuEffectWorkspace *>(scope.clone.get());
    ILuXMLManager *xml = app->GetXMLManager();
    if (!clone || !xml)
        return false;

    const std::u16string packageFile = LuPathGetFileName(packagePath);
    // A package demo.zip holds its document as demo.luw.
    const std::u16string documentName = LuPathGetBaseName(packagePath) + u".luw";
    LuLinkedList<LuNode *> models = clone->GetDescendantListByType(u"LuModelData");
    LuLinkedList<LuNode *> textures = clone->GetDescendantListByType(u"LuTextureVariable");
    // From here on the new names and paths set on the clone are not broadcast, until the scope
    // ends.
    scope.Block();

    LuPackageZipWriter zip;
    if (!zip.Create(packagePath)) {
        ShowError(u"Unable to create the package file:\n\n" + packagePath);
        return false;
    }

    std::vector<std::u16string> storedNames;
    std::vector<std::u16string> unreadable;
    bool archiveFailed = false;
    // The return value is not needed, as the last two arguments carry the result. Unreadable
    // models do not stop the textures from being tried, so the message below names both.
    AddNodeFilesToZip(zip, models, storedNames, unreadable, archiveFailed);
    if (!archiveFailed)
        AddNodeFilesToZip(zip, textures, storedNames, unreadable, archiveFailed);
    if (!unreadable.empty()) {
        // A package without one of its files would only fail later, on another machine.
        std::u16string text = u"Unable to export the package: these media files cannot be read:\n";
        for (const std::u16string &file : unreadable)
            text += u"\n" + file;
        ShowError(text);
        return false;
    }
    const std::u16string writeFailed = u"Unable to write the package file:\n\n" + packagePath;
    if (archiveFailed) {
        ShowError(writeFailed);
        return false;
    }

    {
        // The workspace document, without which the package cannot be imported.
        LuDocumentScope doc(xml);
        if (!doc.Get()) {
            ShowError(writeFailed);
            return false;
        }
        // A header that cannot be read was reported by the XML manager.
        if (!xml->InitDocument(doc.Get(), u"LUMORA",
                               options.headerFile.empty() ? nullptr : options.headerFile.c_str()))
            return false;
        // Set before SaveXMLNode, so the clone is saved with the package's name and an empty path.
        clone->SetPath(u"");
        clone->SetFile(packageFile.c_str());
        LuTemporaryFile temporary;
        // The chain stops at the first step that fails. The temporary file is deleted when this
        // block ends, before Commit, so AddFileToZip has to have read it by then.
        bool written = clone->SaveXMLNode(doc.Get(), u"/LUMORA") &&
                       xml->AddTextNode(doc.Get(), u"/LUMORA", u"\n") && temporary.IsValid() &&
                       xml->SaveFile(doc.Get(), temporary.Path().c_str()) &&
                       zip.AddFileToZip(temporary.Path(), documentName) == LU_PACKAGE_ADD_OK;
        if (!written) {
            ShowError(writeFailed);
            return false;
        }
    }
    if (!zip.Commit()) {
        ShowError(writeFailed);
        return false;
    }
    return true;
}
