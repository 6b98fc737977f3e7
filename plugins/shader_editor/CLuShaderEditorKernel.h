// The library-wide kernel of the shader editor: the one plug-in object, and everything the
// editors of all effects share: the editor settings (tab and indent widths, spaces, font), the
// three keyword holders of the code controls (assembly, HLSL, GLSL), the intrinsic tip tables,
// and the instruction counting of the status lines. A function-local static, built on the first
// call of an entry point; Init runs from LuInitPlugInDLL, Uninitialize from
// LuUninitializePlugInDLL.
#pragma once

#include "LuShaderEditorSettings.h"
#include "LuShaderTipTable.h"
#include "LuString.h"

#include <QFont>
#include <memory>
#include <string>

class CLuShaderEditorPlugIn;
class LuHLSLShader;
class LuMFCShaderASMParser;
class LuMFCShaderGLSLParser;
class LuMFCShaderHLSLParser;
class LuMFCShaderSyntaxParser;
class LuShader;

// ALU, texture and total instruction slots of a piece of assembly.
struct LuShaderInstructionCounts
{
    int alu = 0;
    int tex = 0;
    int total = 0;
};

// The syntax a code control colours.
enum LuShaderSyntaxKind { LU_SYNTAX_ASM, LU_SYNTAX_HLSL, LU_SYNTAX_GLSL };

class CLuShaderEditorKernel
{
public:
    // The singleton.
    static CLuShaderEditorKernel &Get();
    virtual ~CLuShaderEditorKernel();

    // Makes the plug-in object and the default font, reads the keyword files below
    // dataDirectory (the program's folder when empty) and the settings, and builds the tip
    // tables. True.
    bool Init(void *instance, const std::u16string &dataDirectory = std::u16string());
    // Forgets the instance handle and the font, empties the tip tables.
    void Uninitialize();

    // --- the plug-in object ---
    CLuShaderEditorPlugIn *GetPlugIn() const { return plugIn; }
    // The host frees the object (LuFreePlugIn): the kernel forgets it after deleting it.
    void FreePlugIn();
    void *GetInstanceHandle() const { return instance; }

    // --- settings; each change reaches every open editor at once ---
    void SetTabSize(int size);
    void SetUseSpacesForTabs(bool spaces);
    void SetIndentSize(int size);
    // Takes the font's face name as the font name; only while the plug-in object exists.
    void SetEditorFont(const LuShaderFontSpec &font);
    int GetTabSize() const { return settings.tabSize; }
    int GetIndentSize() const { return settings.indentSize; }
    bool GetUseSpacesForTabs() const { return settings.useSpaces; }
    const std::u16string &GetFontName() const { return settings.font.faceName; }
    const LuShaderFontSpec &GetFontSpec() const { return settings.font; }
    const QFont *GetEditorFont() const { return &editorFont; }
    const LuShaderEditorSettings &GetSettings() const { return settings; }
    // LU_MSG_APPLICATION_CLOSING: the settings go to the settings file's tree.
    void SaveEditorSettings();
    // Reads the settings when their section exists (start-up).
    void LoadEditorSettings();
    // The vertical resolution of the screen the fonts are measured on.
    static int ScreenPixelsPerInch();

    // --- code controls ---
    LuMFCShaderASMParser &GetASMParser() { return *asmParser; }
    LuMFCShaderHLSLParser &GetHLSLParser() { return *hlslParser; }
    LuMFCShaderGLSLParser &GetGLSLParser() { return *glslParser; }
    // The keyword holder of a syntax.
    const LuMFCShaderSyntaxParser *GetSyntaxParser(LuShaderSyntaxKind kind) const;
    // The parsing-rule file of a syntax, as a full path.
    std::u16string GetParsingRuleFile(LuShaderSyntaxKind kind) const;
    // Reads the keyword files into the three holders; missing files leave them empty.
    void LoadKeywordFiles(const std::u16string &dataDirectory);

    // --- tips ---
    const LuShaderTipTable &GetHLSLTips() const { return hlslTips; }
    const LuShaderTipTable &GetGLSLTips() const { return glslTips; }
    const LuShaderTipTable &GetTips(bool openGL) const { return openGL ? glslTips : hlslTips; }

    // --- shaders ---
    int GetShaderVersion(LuShader *shader);
    LuShaderInstructionCounts CountInstructions(int version, const LuWChar *text, int length);
    // The counts of the shader's last compiled disassembly, at its target's version.
    LuShaderInstructionCounts CountShaderInstructions(LuHLSLShader *shader);
    // A copy of the code stored in the node; empty for a null shader or empty code.
    LuString<LuWChar> CopyShaderCode(LuShader *shader);

private:
    CLuShaderEditorKernel();
    CLuShaderEditorKernel(const CLuShaderEditorKernel &) = delete;
    CLuShaderEditorKernel &operator=(const CLuShaderEditorKernel &) = delete;

    void *instance = nullptr;
    CLuShaderEditorPlugIn *plugIn = nullptr;
    std::unique_ptr<LuMFCShaderASMParser> asmParser;
    std::unique_ptr<LuMFCShaderHLSLParser> hlslParser;
    std::unique_ptr<LuMFCShaderGLSLParser> glslParser;
    LuShaderEditorSettings settings;
    QFont editorFont;
    LuShaderTipTable hlslTips;
    LuShaderTipTable glslTips;
    std::u16string dataDirectory;
};

// The kernel's singleton (the name the editors call it by).
inline CLuShaderEditorKernel &GetShaderEditorKernel()
{
    return CLuShaderEditorKernel::Get();
}
