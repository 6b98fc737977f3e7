// What the node editors' tests in the running program share: the log of the program's
// broadcasts that the recorder plug-in (LuBroadcastRecorderPlugIn.cpp) writes, the open-menu
// question and closing a changed program without saving.
#pragma once

#include "LuProgramDriver.h"

#include <QJsonObject>
#include <filesystem>
#include <fstream>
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
