// What the node editors' tests in the running program share: the log of the program's
// broadcasts that the recorder plug-in (LuBroadcastRecorderPlugIn.cpp) writes, the open-menu
// question and closing a changed program without saving.
#pragma once

#include "LuProgramDriver.h"

#include <QFile>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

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

// Whether a popup menu is open in the program.
inline bool LuMenuOpen(LuProgramDriver &program)
{
    return program.State()[QStringLiteral("popup")].isObject();
}

// Closes a program whose workspace was changed, answering the save question No; "" when it
// ended cleanly.
inline std::string LuCloseWithoutSaving(LuProgramDriver &program)
{
    program.RequestClose();
    if (!program.WaitFor([&] { return !program.DialogText().empty(); }))
        return "no save question: " + program.Error();
    if (program.DialogText().find("Save Current Workspace?") == std::string::npos)
        return "unexpected question: " + program.DialogText();
    program.PressDialogButton("No");
    if (!program.WaitForExit(60))
        return "still running";
    std::string exit = program.ExitDescription();
    if (!exit.empty())
        return exit;
    for (const std::string &line : program.StandardErrorProblems())
        return "standard error: " + line;
    return "";
}
