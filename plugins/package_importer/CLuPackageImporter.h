// Importing a package: the user picks the archive, the open workspace is closed, the user picks a
// folder, the archive is unpacked into a new folder named after it, and the last file unpacked
// (the workspace document in a package the exporter wrote) is loaded as the new active
// workspace. The plug-in object hands its Import call to this class; tests call it directly.
#pragma once

#include <string>

class LuEffectWorkspace;
class LuNode;

class CLuPackageImporter
{
public:
    // False when node is not a workspace; otherwise asks for the package (cancel: true), closes
    // the open workspace through the host (cancel: true) and unpacks into the host's new
    // workspace.
    bool Import(LuNode *node);

    // Asks for the folder to unpack into, creates the package's folder in it and unpacks; then
    // loads the last file unpacked into workspace. Cancelling the folder dialog, or declining to
    // unpack into a folder that exists, returns true. A package that cannot be unpacked is
    // reported to the user and returns false, with nothing written.
    bool UnpackPackage(const std::u16string &packagePath, LuEffectWorkspace *workspace);

    // The folder dialog, starting at path; on success path receives the chosen folder with a
    // trailing separator. False when cancelled or the choice is not a folder.
    bool BrowseForTargetFolder(std::u16string &path);
};
