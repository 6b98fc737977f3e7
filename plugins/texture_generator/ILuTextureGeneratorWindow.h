// What the texture generator's module asks of its window, beyond what every editor window
// offers: the settings the user set, the code, and the error-line highlight. The program's
// window is LuTextureGeneratorWindow (an MDI child); tests use a recording double.
//
// The kit's calls keep their meaning: Refresh is the window's reaction to node updated (1) and
// value changed (6), OnNodeRemoved and OnNodeRenamed to messages 3 and 5; CloseEditor closes
// the window after the module let go of it (no question is asked then).
#pragma once

#include "ILuEditorWindow.h"
#include "LuTextureGeneratorData.h"

struct LuGotoShaderLineData;

class ILuTextureGeneratorWindow : public ILuEditorWindow
{
public:
    // Reads the size, entry and code controls into Settings() (sizes clamped to 1 .. 2048 with
    // a line in the output window for each clamp).
    virtual void ReadControls() = 0;
    // The window's current settings; the code and entry point as the controls last gave them.
    virtual const LuTextureGeneratorSettings &Settings() const = 0;
    // Stores the frame's placement under the texture's entry of the settings; false when the
    // settings cannot be written.
    virtual bool SaveWindowPlacement() = 0;
    // Shows the record's line in the code when the record names the window's texture.
    virtual bool HighlightErrorLine(const LuGotoShaderLineData *record) = 0;
    // The module stored the window's settings in the texture, which so became a generated
    // texture without a file.
    virtual void GeneratorDataStored() = 0;
};
