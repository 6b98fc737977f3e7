// Steps a user takes with the fur generator's sheet in the running program, shared by its
// window test and its rows of the program's table of commands.
#pragma once

#include "LuProgramCommandTable.h"

#include <string>

namespace LuFurGeneratorGui {

const char kSheet[] = "CLuFurGeneratorPropertySheet";
const char kEffectRow[] = "Textured/Textured/Textured_HLSL";
const char kGLEffectRow[] = "Textured/Textured/Textured_GLSL";

inline std::string InSheet(const char *name)
{
    return std::string(kSheet) + " > " + name;
}

// The sheet's window entries with this title.
inline int CountSheets(LuProgramDriver &program, const std::string &title)
{
    int count = 0;
    for (const QJsonValue &window : program.Windows())
        if (window[QStringLiteral("title")].toString().toStdString() == title)
            ++count;
    return count;
}

// The tree's context menu on an effect's row: Generator > Fur Generator, and its sheet up.
inline bool OpenSheet(LuProgramDriver &program, const std::string &row, const std::string &title)
{
    return program.ClickItem(kLuTreeView, row, 3) &&
           program.ChoosePopupItem({"Generator", "Fur Generator"}) &&
           program.WaitFor([&] { return CountSheets(program, title) == 1; });
}

inline bool TypeInto(LuProgramDriver &program, const std::string &selector, const std::string &text)
{
    return program.Click(selector) && program.Key("Ctrl+A") && program.Type(text);
}

} // namespace LuFurGeneratorGui
