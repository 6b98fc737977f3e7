// Steps a user takes with the texture generator's window in the running program, shared by its
// window test and its rows of the program's table of commands.
#pragma once

#include "LuProgramCommandTable.h"

#include <string>

namespace LuTextureGeneratorGui {

const char kWindow[] = "@mdi > LuTextureGeneratorWindow";
const char kTitle[] = "Procedural texture generator: baseMap";
const char kTexture[] = "Textured/Textured_HLSL/baseMap";
const char kTextureRow[] = "Textured/Textured/Textured_HLSL/baseMap";

inline std::string Child(const char *name)
{
    return std::string(kWindow) + " > " + name;
}

inline int CountMdiTitled(LuProgramDriver &program, const std::string &title)
{
    int count = 0;
    for (const QJsonValue &child : program.MdiChildren())
        if (child.toObject().value(QStringLiteral("title")).toString().toStdString() == title)
            ++count;
    return count;
}

// The tree's context menu on a row: Generator > Procedural Texture Generator, and the window
// with that title up.
inline bool OpenFromTree(LuProgramDriver &program, const std::string &row = kTextureRow,
                         const std::string &title = kTitle)
{
    return program.ClickItem(kLuTreeView, row, 3) &&
           program.ChoosePopupItem({"Generator", "Procedural Texture Generator"}) &&
           program.WaitFor([&] { return CountMdiTitled(program, title) == 1; });
}

// Replaces an edit's text as a user does: click, select all, type.
inline bool TypeInto(LuProgramDriver &program, const std::string &selector, const std::string &text)
{
    return program.Click(selector) && program.Key("Ctrl+A") && program.Type(text);
}

} // namespace LuTextureGeneratorGui
