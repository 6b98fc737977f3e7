// The files of one drop from outside the program, as a window hands them on to another (the
// workspace tree passes a dropped workspace file to the main window with LU_WM_DROPFILES).
#pragma once

#include <string>
#include <vector>

struct LuDropFiles
{
    std::vector<std::u16string> paths; // in drop order, full paths
    int x = 0;                         // the drop point in the client area of the first receiver
    int y = 0;
};
