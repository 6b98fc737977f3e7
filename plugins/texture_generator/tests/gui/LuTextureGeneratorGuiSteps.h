// Steps a user takes with the texture generator's window in the running program, shared by its
// window test and its rows of the program's table of commands.
#pragma once

#include "LuProgramCommandTable.h"

#include <algorithm>
#include <string>
#include <vector>

namespace LuTextureGeneratorGui {

const char kWindow[] = "@mdi > LuTextureGeneratorWindow";
const char kTitle[] = "Procedural texture generator: baseMap";
const char kTexture[] = "Textured/Textured_HLSL/baseMap";
const char kTextureRow[] = "Textured/Textured/Textured_HLSL/baseMap";

inline std::string Child(const char *name)
{
    return std::string(kWindow) + " > " + name;
}

// A control of the window found by its frame's title, whether or not it is the active window.
inline std::string ChildOfFrame(const char *name)
{
    return std::string("CLuMDIChildFrame{") + kTitle + "} > LuTextureGeneratorWindow > " + name;
}

inline int CountMdiTitled(LuProgramDriver &program, const std::string &title)
{
    const std::vector<std::string> titles = program.MdiTitlesBesidePreviews();
    return static_cast<int>(std::count(titles.begin(), titles.end(), title));
}

// The tree's context menu on a row: Generator > Procedural Texture Generator, and the window
// with that title up, once, and active (in front of the preview).
inline bool OpenFromTree(LuProgramDriver &program, const std::string &row = kTextureRow,
                         const std::string &title = kTitle)
{
    return program.ClickItem(kLuTreeView, row, 3) &&
           program.ChoosePopupItem({"Generator", "Procedural Texture Generator"}) &&
           program.WaitForMdiChild(title) && CountMdiTitled(program, title) == 1;
}

// Replaces an edit's text as a user does: click, select all, type.
inline bool TypeInto(LuProgramDriver &program, const std::string &selector, const std::string &text)
{
    return program.Click(selector) && program.Key("Ctrl+A") && program.Type(text);
}

} // namespace LuTextureGeneratorGui
