// What the node editors' tests in the running program share: the tree's selector, finding the
// pane an editor opened in by its title, reading a node's attribute as a number, the log of the
// program's broadcasts that the recorder plug-in (LuBroadcastRecorderPlugIn.cpp) writes, the
// open-menu question and closing the program without saving.
#pragma once

#include "LuProgramDriver.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>
#include <unistd.h>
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

// The program's broadcasts, as the recorder plug-in writes them (one line each:
// "<message>\t<name chain>\t<sender>"). Prepare puts the recorder into the copied program.
class LuBroadcastLog
{
public:
    LuBroadcastLog()
        : path(std::filesystem::temp_directory_path() /
               ("lumora-broadcasts-" + std::to_string(getpid()) + ".log"))
    {}
    ~LuBroadcastLog() { std::filesystem::remove(path); }
    std::string Path() const { return path.string(); }
    // Copies the recorder into the program's plugins folder.
    static void Prepare(const std::filesystem::path &folder)
    {
        std::filesystem::copy_file(LU_BROADCAST_RECORDER,
                                   folder / "plugins" / "LuBroadcastRecorder.so");
    }
    std::string Text() const
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Has(int message, const std::string &chain, const std::string &sender) const
    {
        std::string line = std::to_string(message) + "\t" + chain + "\t" + sender + "\n";
        return Text().find(line) != std::string::npos;
    }

private:
    std::filesystem::path path;
};

// The Environment example, with the constants that a compile would give the pixel shader of
// Reflection_HLSL: tint and fresnelPower become artist panels.
inline void LuBindArtistConstants(const std::filesystem::path &folder)
{
    QString path = QString::fromStdString((folder / "Examples" / "Environment.luw").string());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    int code = text.indexOf(QStringLiteral("return float4(lerp(tint.rgb * sky.rgb"));
    ASSERT_GE(code, 0);
    const QString end = QStringLiteral("]]></LuShaderCode>");
    int at = text.indexOf(end, code);
    ASSERT_GE(at, 0);
    text.insert(
        at + end.size(),
        QStringLiteral("<LuShaderConstant NAME=\"tint\" API=\"\" REGISTER=\"0\"/>"
                       "<LuShaderConstant NAME=\"fresnelPower\" API=\"\" REGISTER=\"1\"/>"));
    // The tint gets an artist-editable note.
    const QString tint = QStringLiteral("<LuColorVariable NAME=\"tint\"");
    int colour = text.indexOf(tint);
    ASSERT_GE(colour, 0);
    int close = text.indexOf(QStringLiteral("/>"), colour);
    ASSERT_GE(close, 0);
    text.replace(close, 2,
                 QStringLiteral("><LuStringVariable NAME=\"Tint Note\" API=\"\" "
                                "ARTIST_EDITABLE=\"TRUE\" VARIABLE_SEMANTIC=\"\">"
                                "<LuTextDataBlock TYPE=\"TEXT\"><![CDATA[warm light]]>"
                                "</LuTextDataBlock></LuStringVariable></LuColorVariable>"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// What is wrong with the slider shown for a slider edit of a pane: "" when it is shown, lies
// whole on the tests' screen (1280 x 1024, as the gui tests run) and covers none of the named
// controls of the pane (the edit itself included); otherwise what it does.
inline std::string LuSliderProblem(LuProgramDriver &program, int paneID, const std::string &edit,
                                   const std::vector<std::string> &controls)
{
    const QJsonObject slider = program.Widget(LuEditorInPane(paneID, edit + " > QSlider"));
    if (!slider[QStringLiteral("visible")].toBool())
        return "no slider for " + edit;
    const QJsonArray r = slider[QStringLiteral("rect")].toArray();
    const QRect place(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
    const std::string where = std::to_string(place.x()) + "," + std::to_string(place.y());
    if (!QRect(0, 0, 1280, 1024).contains(place))
        return edit + "'s slider at " + where + " runs off the screen";
    for (const std::string &control : controls) {
        const QRect rect = program.WidgetRect(LuEditorInPane(paneID, control));
        if (rect.isValid() && rect.intersects(place))
            return edit + "'s slider at " + where + " covers " + control;
    }
    return "";
}

// Whether a popup menu is open in the program.
inline bool LuMenuOpen(LuProgramDriver &program)
{
    return program.State()[QStringLiteral("popup")].isObject();
}

// Whether closing the program must bring the save question: a test that changed the workspace
// expects it, one that may not have changed it accepts either way.
enum class LuSaveQuestion { Expected, Optional };

// Closes the program as a user does, answering "No" when it asks to save the modified
// workspace. "" when it ended cleanly, else what went wrong; lines of standard error that
// contain one of the tolerated texts are left out (a neighbour's known warning, named where a
// test tolerates it).
inline std::string LuEditorCloseWithoutSaving(LuProgramDriver &program,
                                              const std::vector<std::string> &tolerated = {},
                                              LuSaveQuestion question = LuSaveQuestion::Optional)
{
    program.RequestClose();
    const bool asked = program.WaitFor(
        [&] {
            return !program.IsRunning() ||
                   program.DialogText().find("Save Current Workspace?") != std::string::npos;
        },
        30);
    if (question == LuSaveQuestion::Expected && (!asked || !program.IsRunning()))
        return "no save question: " + program.DialogText() + program.Error();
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

// Closes a program whose workspace was changed: the save question must come, answered No.
inline std::string LuCloseWithoutSaving(LuProgramDriver &program)
{
    return LuEditorCloseWithoutSaving(program, {}, LuSaveQuestion::Expected);
}
