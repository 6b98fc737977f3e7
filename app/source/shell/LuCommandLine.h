// The program's command line: /OPEN <filename> opens a workspace at launch, /NOLOGO suppresses
// the splash screen, /? or /HELP shows the options. Switch names are compared without letter
// case; a path with blanks is written in double quotes.
#pragma once

#include <string>
#include <vector>

struct LuCommandLineInfo
{
    std::u16string path;   // the word after /OPEN
    bool openFile = false; // /OPEN followed by a word
    bool showLogo = true;  // cleared by /NOLOGO
    bool showHelp = false; // /? or /HELP
};

// Scans the raw command line (the arguments after the program's name, separated by blanks)
// into info. Unknown switches are ignored; /OPEN at the end of the line opens nothing.
void LuParseCommandLine(const std::u16string &commandLine, LuCommandLineInfo &info);

// The raw command line of the arguments as the system handed them over (already split): joined
// by blanks, an argument that holds a blank put in double quotes so that it stays one word.
std::u16string LuJoinCommandLine(const std::vector<std::u16string> &arguments);
