// Starting other programs: the desktop's viewer for a file, or a program with its arguments.
// Arguments are passed as a vector straight to the new program, never through a shell, so no
// character of a path or name is ever interpreted.
#pragma once

#include "LuUnicode.h"

#include <string>
#include <vector>

// Starts argv[0] (looked up on PATH when it has no '/') with the given arguments, detached: the
// call does not wait for the program, and the program runs in its own session and is never left
// behind as a zombie of the caller. False when argv is empty or the program cannot be started.
LU_WIN32_API bool LuSpawnDetached(const std::vector<std::string> &argv);

// As LuSpawnDetached, and the program's end is reported. *outcome receives the read end of a
// close-on-exec pipe on which one report arrives once the program has ended: a LuSpawnOutcome
// record, then up to LU_SPAWN_ERROR_TAIL bytes, the end of what the program wrote to its error
// stream, then end of file. A detached helper process waits for the program, so the caller never
// waits and may end first. The program's error stream goes to the helper only. False (and no
// pipe) when argv is empty or the program cannot be started.
LU_WIN32_API bool LuSpawnDetachedWatched(const std::vector<std::string> &argv, int *outcome);

struct LuSpawnOutcome
{
    int exitCode; // the program's exit code; 128 + the signal's number when a signal ended it
    int length;   // the number of bytes of its error stream that follow
};
const int LU_SPAWN_ERROR_TAIL = 2048;

// Opens a file or folder with the desktop's associated program ("xdg-open"). The path is
// mapped with LuPathToNative and made absolute, so it can never be taken for an option or a URL.
LU_WIN32_API bool LuShellOpen(const std::u16string &path);
