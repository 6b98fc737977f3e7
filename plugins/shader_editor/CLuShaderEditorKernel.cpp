/*
 * Builds the state shared by the shader editors and passes setting changes to the open ones
 * through the plug-in object. The constructor makes the parsers and a default font, so the getters
 * have something to return before Init. Init then resets the settings, reads the keyword files and
 * the stored settings, and fills the tip tables. Instruction counts come from running the same
 * shared assembly parser that the getters hand out.
 */
#include "CLuShaderEditorKernel.h"

#include "CLuShaderEditorPlugIn.h"
#include "ILuApplication.h"
#include "LuHLSLShader.h"
#include "LuMFCShaderASMParser.h"
#include "LuMFCShaderGLSLParser.h"
#include "LuMFCShaderHLSLParser.h"
#include "LuMFCShaderKeywordLoader.h"
#include "LuPath.h"
#include "LuShader.h"
#include "LuShaderVersionTable.h"

#include <QGuiApplication>
#include <QScreen>
#include <new>

namespace {

const int kDefaultPixelsPerInch = 96;

// The two files of one syntax, relative to the data directory. LuShaderSyntaxKind indexes the
// table below, so its rows must keep the order assembly, HLSL, GLSL.
struct SyntaxFiles
{
    const char16_t *keywords;
    const char16_t *rules;
};

const SyntaxFiles kSyntaxFiles[] = {
    {u"UserData\\asm_keyword.txt", u"data\\asm_parser.xml"},
    {u"UserData\\hlsl_keyword.txt", u"data\\hlsl_parser.xml"},
    {u"UserData\\glsl_keyword.txt", u"data\\glsl_parser.xml"},
};

} // namespace

CLuShaderEditorKernel &CLuShaderEditorKernel::Get()
{
    static CLuShaderEditorKernel kernel;
    return kernel;
}

CLuShaderEditorKernel::CLuShaderEditorKernel()
    : asmParser(new LuMFCShaderASMParser)
    , hlslParser(new LuMFCShaderHLSLParser)
    , glslParser(new LuMFCShaderGLSLParser)
{
    settings.font = LuShaderFontSpec::Default(kDefaultPixelsPerInch);
    editorFont = settings.font.ToFont(ScreenPixelsPerInch());
}

CLuShaderEditorKernel::~CLuShaderEditorKernel() = default;

// The screen is asked only under a QGuiApplication, since a plain QCoreApplication has none;
// without an application or a screen the answer is 96. Adding 0.5 before the cast rounds to the
// nearest whole number: 95.6 gives 96 and 120.2 gives 120.
int CLuShaderEditorKernel::ScreenPixelsPerInch()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (QScreen *screen = QGuiApplication::primaryScreen())
            return static_cast<int>(screen->logicalDotsPerInchY() + 0.5);
    return kDefaultPixelsPerInch;
}

bool CLuShaderEditorKernel::Init(void *instanceHandle, const std::u16string &directory)
{
    instance = instanceHandle;
    // A repeated Init keeps the existing object. If the allocation fails the pointer stays null,
    // which the setters test for.
    if (!plugIn)
        plugIn = new (std::nothrow) CLuShaderEditorPlugIn;
    // Back to the defaults first, so that when no stored settings can be read the values are known
    // ones and not those of an earlier run.
    settings = LuShaderEditorSettings();
    settings.font = LuShaderFontSpec::Default(ScreenPixelsPerInch());
    editorFont = settings.font.ToFont(ScreenPixelsPerInch());
    // Kept as a member because GetParsingRuleFile builds its paths from the same folder later.
    dataDirectory = directory.empty() ? LuPathGetModuleDirectory() : directory;
    LoadKeywordFiles(dataDirectory);
    LoadEditorSettings();
    LuBuildHLSLTipTable(hlslTips);
    LuBuildGLSLTipTable(glslTips);
    return true;
}

void CLuShaderEditorKernel::Uninitialize()
{
    // The plug-in object, the parsers and the settings stay; another Init fills the tip tables
    // again.
    instance = nullptr;
    hlslTips.Clear();
    glslTips.Clear();
}

void CLuShaderEditorKernel::FreePlugIn()
{
    if (!plugIn)
        return;
    // Runs while the object is still whole and reachable through GetPlugIn; the pointer is cleared
    // only after the delete, and a second call then returns at the test above.
    plugIn->Uninitialize();
    delete plugIn;
    plugIn = nullptr;
}

void CLuShaderEditorKernel::LoadKeywordFiles(const std::u16string &directory)
{
    LuMFCShaderSyntaxParser *parsers[] = {asmParser.get(), hlslParser.get(), glslParser.get()};
    for (int i = 0; i < 3; ++i) {
        // Each file has its own loader; a missing file leaves its holder without keywords.
        LuMFCShaderKeywordLoader loader;
        std::u16string file = LuPathCombine(directory, kSyntaxFiles[i].keywords);
        loader.Load(file.c_str(), parsers[i]);
    }
}

const LuMFCShaderSyntaxParser *CLuShaderEditorKernel::GetSyntaxParser(LuShaderSyntaxKind kind) const
{
    const LuMFCShaderSyntaxParser *parsers[] = {asmParser.get(), hlslParser.get(),
                                                glslParser.get()};
    // kind is used directly as the index, so it must be one of the three enumerators.
    return parsers[kind];
}

std::u16string CLuShaderEditorKernel::GetParsingRuleFile(LuShaderSyntaxKind kind) const
{
    // Before Init the stored directory is empty, and the module's own folder takes its place.
    return LuPathCombine(dataDirectory.empty() ? LuPathGetModuleDirectory() : dataDirectory,
                         kSyntaxFiles[kind].rules);
}

void CLuShaderEditorKernel::SetTabSize(int size)
{
    // The result of ValidSize is what gets stored and sent on, not the argument, so the open
    // editors and the saved settings agree.
    settings.tabSize = LuShaderEditorSettings::ValidSize(size);
    if (plugIn)
        plugIn->SetTabSize(settings.tabSize);
}

void CLuShaderEditorKernel::SetUseSpacesForTabs(bool spaces)
{
    settings.useSpaces = spaces;
    if (plugIn)
        plugIn->UseSpaceForTabs(spaces);
}

void CLuShaderEditorKernel::SetIndentSize(int size)
{
    settings.indentSize = LuShaderEditorSettings::ValidSize(size);
    if (plugIn)
        plugIn->SetIndentSize(settings.indentSize);
}

void CLuShaderEditorKernel::SetEditorFont(const LuShaderFontSpec &font)
{
    // Without the plug-in object the font stays as it was, unlike the other setters, which store
    // their value in either case.
    if (!plugIn)
        return;
    settings.font = font;
    // Cuts a face name longer than kMaxFaceName; a shorter one passes whole.
    settings.font.faceName = font.faceName.substr(0, LuShaderFontSpec::kMaxFaceName);
    editorFont = settings.font.ToFont(ScreenPixelsPerInch());
    // The editors get the address of the kernel's own member, which outlives this call.
    plugIn->SetActiveFont(&editorFont);
}

void CLuShaderEditorKernel::LoadEditorSettings()
{
    ILuApplication *app = getLuApp();
    ILuRegistryManager *registry = app ? app->GetRegistryManager() : nullptr;
    if (!registry)
        return;
    // Read into a copy, so a failed load leaves the current settings untouched even if it had
    // filled in some fields.
    LuShaderEditorSettings read = settings;
    if (!LuLoadShaderEditorSettings(*registry, read))
        return;
    settings.tabSize = read.tabSize;
    settings.indentSize = read.indentSize;
    settings.useSpaces = read.useSpaces;
    settings.font = read.font;
    editorFont = settings.font.ToFont(ScreenPixelsPerInch());
}

void CLuShaderEditorKernel::SaveEditorSettings()
{
    ILuApplication *app = getLuApp();
    ILuRegistryManager *registry = app ? app->GetRegistryManager() : nullptr;
    if (registry)
        LuSaveShaderEditorSettings(*app, *registry, settings);
}

int CLuShaderEditorKernel::GetShaderVersion(LuShader *shader)
{
    return LuGetShaderVersion(shader);
}

LuShaderInstructionCounts CLuShaderEditorKernel::CountInstructions(int version, const LuWChar *text,
                                                                   int length)
{
    LuShaderInstructionCounts counts;
    if (!text || length <= 0)
        return counts;
    // The parser is shared between calls, so the counts are reset and the version is set before
    // each parse. With 12 ALU and 3 texture operations the total is 15.
    asmParser->InitInstructionCounts();
    asmParser->SetShaderVersion(version);
    asmParser->Parse(text, length, 0, length);
    counts.alu = asmParser->GetALUOpCount();
    counts.tex = asmParser->GetTexOpCount();
    counts.total = counts.alu + counts.tex;
    return counts;
}

LuShaderInstructionCounts CLuShaderEditorKernel::CountShaderInstructions(LuHLSLShader *shader)
{
    if (!shader)
        return LuShaderInstructionCounts();
    const LuString<LuWChar> &text = shader->GetDisassemblyCode();
    return CountInstructions(GetShaderVersion(shader), text.GetBuffer(), text.GetLength());
}

LuString<LuWChar> CLuShaderEditorKernel::CopyShaderCode(LuShader *shader)
{
    return shader ? shader->GetShaderCode() : LuString<LuWChar>();
}
