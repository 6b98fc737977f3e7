// What the shell's rows of the program's table of commands share: the example's rows and nodes
// and small checks.
#pragma once

#include "LuMessageType.h"
#include "LuProgramCommandTable.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Rows of the tree (text paths in the view) and nodes (names from the workspace down) of
// Examples/Textured.luw.
namespace LuTextured {
const char kWorkspaceRow[] = "Textured";
const char kGroupRow[] = "Textured/Textured";
const char kEffectRow[] = "Textured/Textured/Textured_HLSL";
const char kGLEffectRow[] = "Textured/Textured/Textured_GLSL";
const char kCameraRow[] = "Textured/Textured/Textured_HLSL/Camera";
const char kLightRow[] = "Textured/Textured/Textured_HLSL/lightDirection";
const char kPassRow[] = "Textured/Textured/Textured_HLSL/Pass 0";
const char kEffectNode[] = "Textured/Textured_HLSL";
const char kCameraNode[] = "Textured/Textured_HLSL/Camera";
const char kLightNode[] = "Textured/Textured_HLSL/lightDirection";
} // namespace LuTextured

// Edits of the tree's selection are one undo entry of this name.
const char kLuSelectionUndo[] = "CLuWorkspaceSelectionUndoOp";

// Takes the effect viewers (plugins/LuPreview*.so) out of the copied program, for the rows about
// a program without a viewer.
inline void LuRemoveViewerPlugIns(const std::filesystem::path &folder)
{
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(folder / "plugins", error))
        if (entry.path().filename().string().rfind("LuPreview", 0) == 0)
            std::filesystem::remove(entry.path(), error);
}

// Replaces every occurrence of a text in an example workspace of a copied program folder (a
// PrepareFolder step: the program then opens the changed file).
inline void LuReplaceInExample(const std::filesystem::path &folder, const char *file,
                               const std::string &from, const std::string &to)
{
    const std::filesystem::path path = folder / "Examples" / file;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string workspace = text.str();
    for (size_t at = workspace.find(from); at != std::string::npos;
         at = workspace.find(from, at + to.size()))
        workspace.replace(at, from.size(), to);
    std::ofstream(path, std::ios::trunc) << workspace;
}

inline bool LuContains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

inline int LuCount(const std::string &text, const std::string &part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A row of the workspace tree as the view describes it (rows inside collapsed ones too); empty
// when the view has no such row.
inline QJsonObject LuTreeRow(LuProgramDriver &program, const std::string &path)
{
    for (const QJsonValue &row : program.ViewRows(kLuTreeView, true))
        if (row[QStringLiteral("path")].toString().toStdString() == path)
            return row.toObject();
    return QJsonObject();
}

// The workspace did not change.
inline void LuExpectTreeUnchanged(LuProgramDriver &program, const LuCommandRowBefore &before)
{
    EXPECT_EQ(before.tree, program.WorkspaceTree());
}
