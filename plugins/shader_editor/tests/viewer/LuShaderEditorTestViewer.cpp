// An effect viewer for the shader editor's program tests, standing in for the Direct3D
// preview: on LU_MSG_COMPILE it compiles the HLSL and assembles the assembly shaders concerned
// with the program's Direct3D 9 shader layer, writes every compiler message to the Output pane
// as the previews do ("COMPILE ERROR: <shader's full name> (line): ..."), and leaves the
// disassembly and the targets' instruction limits on the shaders. It draws nothing.
#include "ILuApplication.h"
#include "LuDx9Assembler.h"
#include "LuDx9HlslCompiler.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuHLSLShader.h"
#include "LuPlugInKernel.h"
#include "LuShader.h"
#include "LuStr.h"
#include "LuUnicode.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

const LuPlugInID kTestViewerID = {
    0x7a0c2f11, 0x4e5d, 0x4c61, {0xa2, 0x90, 0x3b, 0x6e, 0x15, 0xc7, 0x48, 0x02}};

// A string without a buffer becomes an empty one, since a std::string must not be built from a
// null pointer.
std::string Utf8(const LuString<LuWChar> &text)
{
    return text.GetBuffer() ? LuUtf16ToUtf8(text.GetBuffer()) : std::string();
}

// Splits the messages at line feeds and writes one Output line for each that is not empty, with
// the shader's full name in front.
void Report(LuShader *shader, const std::string &messages)
{
    ILuApplication *app = getLuApp();
    LuWChar *name = shader->GetFullNameWithAPI();
    std::istringstream lines(messages);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty())
            continue;
        // A line that holds both words counts as an error, so a warning is reported as such only
        // when "error" appears nowhere in it.
        bool warning =
            line.find("warning") != std::string::npos && line.find("error") == std::string::npos;
        std::u16string text = LuUtf8ToUtf16(line);
        app->OutputText(u"\t%s%s %s\n", warning ? u"COMPILE WARNING: " : u"COMPILE ERROR: ", name,
                        text.c_str());
    }
    // The name is this function's to free, and it is used by each line above, so it goes after the
    // loop.
    LuStrFreeW(name);
}

// Picks the path by the shader's type: an HLSL shader is compiled, one that is not high-level is
// assembled, and the rest are left alone. Results are stored on the shader itself; the byte code
// is dropped on return.
void Compile(LuShader *shader)
{
    std::string source = Utf8(shader->GetShaderCode());
    std::vector<uint8_t> code;
    std::string messages;
    bool compiled = false;
    LuHLSLShader *hlsl = dynamic_cast<LuHLSLShader *>(shader);
    if (hlsl) {
        std::string entry = Utf8(hlsl->GetEntryPoint());
        std::string target = Utf8(hlsl->GetTarget());
        compiled = LuDx9CompileShader(source.c_str(), source.size(), nullptr, entry.c_str(),
                                      target.c_str(), 0, &code, &messages, nullptr);
        // Set whether or not the compile succeeded: 64 and 32 for a pixel shader, 256 and 0 for a
        // vertex shader.
        hlsl->SetMaxInstructionInfo(shader->IsPixelShader() ? 64 : 256,
                                    shader->IsPixelShader() ? 32 : 0);
    } else if (!shader->IsHighLevel()) {
        compiled = LuDx9AssembleShader(source.c_str(), source.size(), nullptr, 0, &code, &messages);
        shader->SetMaxInstructionInfo(shader->IsPixelShader() ? 8 : 128, 0);
    } else {
        return; // GLSL: not this viewer's
    }
    // Runs after a success too, because a shader that compiles can still have warnings.
    Report(shader, messages);
    if (!hlsl)
        return;
    // The text is replaced on failure as well, so the disassembly of an earlier compile does not
    // stay beside code that no longer compiles.
    std::string disassembly;
    if (compiled && LuDx9DisassembleShader(code.data(), code.size(), &disassembly))
        hlsl->SetDisassemblyCode(LuUtf8ToUtf16(disassembly).c_str());
    else
        hlsl->SetDisassemblyCode(u"No available disassembly: the shader did not compile.");
}

// Takes part as an effect viewer without a window: both widget getters return null, and the work
// is done in MessageHandler.
class CLuShaderEditorTestViewer final : public ILuEffectViewerPlugIn
{
public:
    CLuShaderEditorTestViewer()
    {
        info.plugInType = LU_PLUGIN_TYPE_EFFECT_VIEWER;
        info.plugInID = kTestViewerID;
        info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
        info.minorVersion = LU_PLUGIN_MINOR_VERSION;
        LuStrWtoW(info.api, u"D3D", LU_PLUGIN_MAX_TEXT - 1);
        LuStrWtoW(info.name, u"Shader Editor Test Viewer", LU_PLUGIN_MAX_TEXT - 1);
    }

    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    // Compiles before it returns, so the Output lines and the results on the shaders are there
    // when the sender goes on. The answer is 0 on every path, also for messages it does not
    // handle.
    int MessageHandler(int message, intptr_t param1, intptr_t, const LuPlugInID *) override
    {
        if (message != LU_MSG_COMPILE)
            return 0;
        ILuApplication *app = getLuApp();
        LuNode *node = reinterpret_cast<LuNode *>(param1);
        // A compile message without a node stands for the whole workspace.
        if (!node && app)
            node = app->GetWorkspace();
        if (!node)
            return 0;
        // A single shader goes straight to Compile, whatever its API; Compile itself turns GLSL
        // away.
        if (LuShader *shader = dynamic_cast<LuShader *>(node)) {
            Compile(shader);
            return 0;
        }
        LuLinkedList<LuNode *> shaders = node->GetDescendantListByType(u"LuShader");
        // For an effect, a pass or the workspace the API is tested here, so shaders of other APIs
        // are passed over. The static_cast relies on the list having been asked for by the type
        // LuShader.
        for (LuLinkedList<LuNode *>::iterator it = shaders.Begin(); it != shaders.End(); ++it)
            if ((*it)->GetAPI() == u"D3D")
                Compile(static_cast<LuShader *>(*it));
        return 0;
    }
    void SetRefreshMode(int) override {}
    int GetRefreshMode() override { return 0; }
    void Reserved() override {}
    QWidget *CreateViewer(QWidget *, LuNode *) override { return nullptr; }
    QWidget *GetViewerFrame() override { return nullptr; }

private:
    LuPlugInInfo info;
};

} // namespace

LU_DEFINE_PLUGIN_LIBRARY(CLuShaderEditorTestViewer)
