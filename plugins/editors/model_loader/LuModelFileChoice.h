// The model file editor's arithmetic: where the open dialog starts for a model node, and the
// file name the node stores for the file the user chose (relative to the workspace's folder
// when it can be, so that the workspace moves with its media).
#pragma once

#include <string>

class LuModelData;

// The folder the dialog opens in, followed by the node's file name to propose: a relative file
// name is taken against the workspace's folder. Empty file name: the workspace's folder.
std::u16string LuModelDialogStart(const std::u16string &fileName,
                                  const std::u16string &workspaceDirectory);
// The workspace's folder as an absolute folder with a trailing separator (a relative one is
// taken against currentDirectory).
std::u16string LuModelBaseDirectory(const std::u16string &workspaceDirectory,
                                    const std::u16string &currentDirectory);
// The chosen file relative to the base folder (".\Media\x.x", "..\other\x.x"), or the chosen
// path itself when the two have no common root.
std::u16string LuModelStoredFileName(const std::u16string &chosen,
                                     const std::u16string &baseDirectory);
// Why the file (a full path) gives a model no geometry: a loader's reason when the loaders
// cannot load it, or that it holds none; empty when it loads.
std::u16string LuModelFileLoadProblem(const std::u16string &fullPath);
// Points the model at the new file name when it differs (case counts) from the one it has:
// one undo step, the workspace marked modified, node updated (1) announced with a null sender.
// False when nothing changed.
bool LuApplyModelFileName(LuModelData *model, const std::u16string &fileName);
