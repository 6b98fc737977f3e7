// What the editors' tests in the running program share: the tree's selector, finding the pane
// that an editor opened in by its title, and reading a node's attribute as a number.
#pragma once

#include "LuProgramDriver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <limits>
#include <string>
#include <vector>

const char kEditorTestTree[] = "@pane:1000 > CLuWorkspaceEditorTreeCtrl";

// The id of the visible docking pane titled so; 0 when there is none.
inline int LuEditorPaneID(LuProgramDriver &program, const std::string &title)
{
    const QJsonArray panes = program.Panes();
    for (const QJsonValue &value : panes) {
        const QJsonObject pane = value.toObject();
        if (pane[QStringLiteral("title")].toString().toStdString() != title ||
            !pane[QStringLiteral("visible")].toBool())
            continue;
        const QString name = pane[QStringLiteral("name")].toString();
        if (name.startsWith(QStringLiteral("pane_")))
            return name.mid(5).toInt();
    }
    return 0;
}

// "@pane:<id> > step".
inline std::string LuEditorInPane(int paneID, const std::string &step)
{
    return "@pane:" + std::to_string(paneID) + " > " + step;
}

// A float attribute of a node ("VALUE", "VALUE_4" ...); NaN when it is missing.
inline double LuEditorNodeNumber(LuProgramDriver &program, const std::string &path,
                                 const std::string &attribute)
{
    const std::string text = program.NodeAttribute(path, attribute);
    if (text.empty())
        return std::numeric_limits<double>::quiet_NaN();
    return std::stod(text);
}

// Whether the program counts the workspace as modified (the title's and File menu's state).
inline bool LuEditorWorkspaceModified(LuProgramDriver &program)
{
    return program.State()[QStringLiteral("modified")].toBool();
}

// Closes the program as a user does, answering "No" when it asks to save the modified
// workspace. "" when it ended cleanly, else what went wrong; lines of standard error that
// contain one of the tolerated texts are left out (a neighbour's known warning, named where a
// test tolerates it).
inline std::string LuEditorCloseWithoutSaving(LuProgramDriver &program,
                                              const std::vector<std::string> &tolerated = {})
{
    program.RequestClose();
    const bool asked = program.WaitFor(
        [&] {
            return !program.IsRunning() ||
                   program.DialogText().find("Save Current Workspace?") != std::string::npos;
        },
        30);
    if (asked && program.IsRunning() && !program.PressDialogButton("No"))
        return "could not answer the save question: " + program.Error();
    if (!program.WaitForExit(60))
        return "the program did not end";
    std::string result = program.ExitDescription();
    for (const std::string &line : program.StandardErrorProblems()) {
        bool known = false;
        for (const std::string &text : tolerated)
            known = known || line.find(text) != std::string::npos;
        if (!known)
            result += "\n" + line;
    }
    return result;
}
