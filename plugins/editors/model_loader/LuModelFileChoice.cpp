/*
 * Holds the path rules and the node update behind choosing a model file. Relative names are
 * resolved against the workspace for the dialog, and the chosen path is turned back into a
 * relative one for storage where possible. The trial load and the update both go through the
 * application object.
 */
#include "LuModelFileChoice.h"

#include "ILuApplication.h"
#include "LuMeshModelContainer.h"
#include "LuModelData.h"
#include "LuPath.h"
#include "LuSnapshotUndoOp.h"

std::u16string LuModelDialogStart(const std::u16string &fileName,
                                  const std::u16string &workspaceDirectory)
{
    // With no file yet, the dialog starts in the workspace directory with no name filled in.
    if (fileName.empty())
        return LuPathAddSeparator(workspaceDirectory);
    const std::u16string full =
        LuPathIsRelative(fileName) ? LuPathCombine(workspaceDirectory, fileName) : fileName;
    return LuPathGetDirectory(full) + LuPathGetFileName(full);
}

std::u16string LuModelBaseDirectory(const std::u16string &workspaceDirectory,
                                    const std::u16string &currentDirectory)
{
    std::u16string base = workspaceDirectory;
    if (LuPathIsRelative(base))
        base = LuPathCombine(currentDirectory, base);
    return LuPathAddSeparator(LuPathCanonicalize(base));
}

std::u16string LuModelStoredFileName(const std::u16string &chosen,
                                     const std::u16string &baseDirectory)
{
    // An empty result means no relative path was found, so the full path is stored.
    const std::u16string relative = LuPathRelativePathTo(baseDirectory, chosen);
    return relative.empty() ? chosen : relative;
}

std::u16string LuModelFileLoadProblem(const std::u16string &fullPath)
{
    ILuApplication *app = getLuApp();
    if (!app)
        return std::u16string();
    // The file is loaded into a local container that is discarded on return, so the node is not
    // touched. An empty string means no problem, which is also the answer without an application.
    LuMeshModelContainer trial;
    if (app->LoadGeometry(fullPath.c_str(), &trial))
        return trial.GetNumModels() > 0 ? std::u16string() : u"the file holds no geometry";
    const LuString<LuWChar> reason = app->GetGeometryLoadError(fullPath.c_str());
    if (reason.GetLength() > 0)
        return reason.GetBuffer();
    return u"no geometry loader reads the file";
}

bool LuApplyModelFileName(LuModelData *model, const std::u16string &fileName)
{
    ILuApplication *app = getLuApp();
    if (!model || !app)
        return false;
    const LuWChar *current = model->GetFileName().GetBuffer();
    // Choosing the same file again adds no undo operation and does not mark the workspace
    // modified.
    if (fileName == std::u16string(current ? current : u""))
        return false;
    // The undo operation is created before the name changes, and is ended only if AddUndoOp
    // reported it opened.
    const bool opened = app->AddUndoOp(new LuUpdateNodeUndoOp(model));
    model->SetFileName(fileName.c_str(), true);
    if (opened)
        app->EndUndoOp();
    app->SetModified(true);
    app->Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(model), 0, nullptr);
    return true;
}
