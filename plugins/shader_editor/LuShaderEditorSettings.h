// The shader editor's application-wide settings: tab and indent widths, spaces or tab
// characters, and the editor font, kept in LU_GLOBAL\LU_PLUGIN\LuShaderEditor of the settings
// file. They are read once at start-up and written once when the application closes.
#pragma once

#include <string>

class ILuApplication;
class ILuRegistryManager;
class QFont;

// The editor font as the settings describe it: a face name, the character height in pixels as
// a negative number (a positive one is the cell height), italic and the weight (700 is bold,
// 0 the face's normal weight).
struct LuShaderFontSpec
{
    std::u16string faceName = u"Courier";
    int height = -13;
    bool italic = false;
    int weight = 0;

    // The longest face name the settings keep.
    static const int kMaxFaceName = 31;

    // The 10-point font of a screen with that many pixels per inch vertically.
    static LuShaderFontSpec Default(int pixelsPerInch);
    // Size in points as the preferences show it: -height * 72 / pixels per inch, rounded.
    int PointSize(int pixelsPerInch) const;
    bool IsBold() const { return weight == 700; }

    // A monospaced Qt font of this description, sized in points at that resolution (the code
    // control sizes its styles in points); FromFont reads one back.
    QFont ToFont(int pixelsPerInch) const;
    static LuShaderFontSpec FromFont(const QFont &font, int pixelsPerInch);
};

struct LuShaderEditorSettings
{
    int tabSize = 3;
    int indentSize = 3;
    bool useSpaces = true;
    LuShaderFontSpec font;

    // Tab and indent widths below 1 would leave the edit control without a tab stop.
    static int ValidSize(int size) { return size < 1 ? 1 : size; }
};

// The settings section's name under LU_GLOBAL\LU_PLUGIN and under the workspace's LU_PLUGIN.
extern const char16_t *const LU_SHADER_EDITOR_SECTION;

// Reads the settings when LU_GLOBAL\LU_PLUGIN\LuShaderEditor exists (missing keys are created
// with the current values); without it nothing is read and false is returned.
bool LuLoadShaderEditorSettings(ILuRegistryManager &registry, LuShaderEditorSettings &settings);
// Replaces the section's entries with the settings (a new section is announced with
// LU_MSG_NODE_ADDED, the emptied one with LU_MSG_NODE_UPDATED). False without a settings tree.
bool LuSaveShaderEditorSettings(ILuApplication &app, ILuRegistryManager &registry,
                                const LuShaderEditorSettings &settings);
