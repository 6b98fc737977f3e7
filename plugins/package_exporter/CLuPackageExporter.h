// Exporting a workspace as a package: a zip archive holding every model and texture file the
// workspace names, under bare file names, followed by the workspace document written from a
// clone whose file references were rewritten to those names. The open workspace is never
// changed. The plug-in object hands its Export call to this class; tests call it directly.
#pragma once

#include "LuCoreAPI.h"
#include "LuLinkedList.h"

#include <string>
#include <vector>

class LuEffectWorkspace;
class LuNode;
class LuPackageZipWriter;

struct LuPackageExportOptions
{
    // Header (document type) of the workspace document; empty: the XML manager's default
    // header beside the program.
    std::u16string headerFile;
};

class CLuPackageExporter
{
public:
    explicit CLuPackageExporter(const LuPackageExportOptions &options = LuPackageExportOptions());

    // The whole export: false when node is not a workspace; asks for the package's path with
    // the save dialog (cancel: true, nothing written), then ExportWorkspace.
    bool Export(LuNode *node);

    // Writes the package of the workspace to packagePath. True only when every media file and
    // the document were stored and the archive was completed; otherwise the user was told why
    // and no package file was written.
    bool ExportWorkspace(LuEffectWorkspace *workspace, const std::u16string &packagePath);

    // Stores the media of one node list (model data and texture variables) and rewrites each
    // node's file name to the name it is stored under: ".\" and the bare name for a model, the
    // bare name for a texture. A bare name already stored (compared with case) is not stored
    // again. Files that cannot be read are appended to unreadable and the list goes on; false
    // when one of them could not be read or the archive refused an entry (which stops the list).
    bool AddNodeFilesToZip(LuPackageZipWriter &zip, const LuLinkedList<LuNode *> &nodes,
                           std::vector<std::u16string> &storedNames,
                           std::vector<std::u16string> &unreadable, bool &archiveFailed);

private:
    LuPackageExportOptions options;
};
