// The pictures of the main frame's commands: scalable images shipped with the program in
// data/icons, one file per command, drawn sharp at whatever size a tool bar or menu shows them
// (16 pixels in menus, 32 on the tool bar). The tool bar's buttons and the menu items of the
// same commands show the same pictures.
#pragma once

#include <QIcon>
#include <QImage>
#include <string>
#include <vector>

struct LuCommandIconFile
{
    int id;           // command id (LuCommandIDs.h)
    const char *file; // file name in data/icons
};
// Every command with a picture: the 15 tool-bar commands and New, Cut, Copy and Paste.
const std::vector<LuCommandIconFile> &LuCommandIconFiles();

// The picture of the file at that many pixels, transparent around; a null image when the file
// cannot be read as a scalable image.
QImage LuRenderCommandIcon(const std::u16string &file, int pixels);
// The command's icon from the icons folder, with a picture for each size it is shown at; a
// null icon for a command without a picture or a file that cannot be read.
QIcon LuLoadCommandIcon(const std::u16string &iconFolder, int commandID);
