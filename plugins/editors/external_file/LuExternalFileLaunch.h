// What the external file editor starts for a node's file, as an argument vector handed straight
// to the new program (never through a shell, so no character of a name is interpreted):
//   - with a program chosen for the node's type: { program, file };
//   - without one: the desktop's associated program, { "xdg-open", file }, but only for the
//     media files the program works with (textures and models, by extension) and never for a
//     file with an executable bit, which the desktop might run.
// The file is always an absolute native path, so a name starting with '-' is never taken for an
// option; a name with blanks stays one argument.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct LuExternalLaunch
{
    std::vector<std::string> argv; // empty when refused
    std::u16string refusal;        // why nothing is started (for the Output window)
};

// The extensions (lower case, no dot) opened with the desktop's program.
bool LuIsKnownMediaExtension(const std::u16string &extension);

// fullFileName: the node's file resolved against the workspace (stored form, '\' or '/');
// program: the chosen program's path, empty for none; currentDirectory: what a relative file
// name is taken against (with a trailing '/'); isExecutable: whether a native path has an
// executable bit (the real one asks the file system).
LuExternalLaunch
LuBuildExternalLaunch(const std::u16string &fullFileName, const std::u16string &program,
                      const std::u16string &currentDirectory,
                      const std::function<bool(const std::string &)> &isExecutable);

// The file system's answer for isExecutable: any of the owner, group and others execute bits.
bool LuFileHasExecutableBit(const std::string &nativePath);
