/*
 * Decides what to start for a file, without starting it: the result holds either an argument
 * vector or a refusal. The tests run in order, and a chosen program returns before the extension
 * and executable checks, which guard only the desktop's opener.
 */
#include "LuExternalFileLaunch.h"

#include "LuPath.h"
#include "LuStr.h"
#include "LuUnicode.h"

#include <sys/stat.h>

bool LuIsKnownMediaExtension(const std::u16string &extension)
{
    static const char16_t *const known[] = {u"bmp", u"dib", u"jpg", u"jpeg", u"png",
                                            u"tga", u"dds", u"x",   u"vsk"};
    // Case is ignored, so "X" matches "x"; the extension must come without its dot.
    for (const char16_t *candidate : known)
        if (LuStrICmpW(extension.c_str(), candidate, -1) == 0)
            return true;
    return false;
}

bool LuFileHasExecutableBit(const std::string &nativePath)
{
    struct stat status;
    if (stat(nativePath.c_str(), &status) != 0)
        return false;
    // Directories are excluded because their execute bits mean search permission. A path stat
    // cannot read counts as not executable.
    return (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 && !S_ISDIR(status.st_mode);
}

LuExternalLaunch LuBuildExternalLaunch(const std::u16string &fullFileName,
                                       const std::u16string &program,
                                       const std::u16string &currentDirectory,
                                       const std::function<bool(const std::string &)> &isExecutable)
{
    LuExternalLaunch launch;
    if (fullFileName.empty()) {
        launch.refusal = u"The node names no file.";
        return launch;
    }
    std::string file = LuPathToNative(LuPathCanonicalize(fullFileName));
    // The directory is joined without a separator, so it must end in '/': "/work/space/" and
    // "-rf.png" give "/work/space/-rf.png".
    if (file.empty() || file[0] != '/')
        file = LuUtf16ToUtf8(currentDirectory) + file;
    if (!program.empty()) {
        launch.argv = {LuPathToNative(program), file};
        return launch;
    }
    // Only the last extension counts: "picture.png.exe" is refused.
    if (!LuIsKnownMediaExtension(LuPathGetExtension(fullFileName))) {
        launch.refusal = u"No program is chosen for this kind of file, and only texture and "
                         u"model files are opened with the desktop's program.";
        return launch;
    }
    if (isExecutable && isExecutable(file)) {
        launch.refusal = u"The file is executable; it is not handed to the desktop to open.";
        return launch;
    }
    launch.argv = {"xdg-open", file};
    return launch;
}
