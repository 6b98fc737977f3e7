// Every shader of the shipped workspaces compiles as the previews will compile it: HLSL through
// the Direct3D 9 layer's compiler for its target and entry point, assembly through its
// assembler, and each OpenGL pass's GLSL pair through glslang, compiled and linked together.
#include "LuDx9Assembler.h"
#include "LuDx9HlslCompiler.h"
#include "LuExampleWorkspaceFixture.h"
#include "LuExampleWorkspaces.h"
#include "LuGLShader.h"
#include "LuHLSLShader.h"
#include "LuUnicode.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::string Utf8(const LuString<LuWChar> &text)
{
    return LuUtf16ToUtf8(text.GetBuffer());
}

// Compiles the pass's GLSL shaders (version 1.10, the compatibility built-ins) and links them
// into one program; the messages of the step that failed, or empty.
std::string CompileAndLinkGlsl(const std::vector<LuGLShader *> &shaders)
{
    std::vector<std::unique_ptr<glslang::TShader>> compiled;
    glslang::TProgram program;
    for (LuGLShader *shader : shaders) {
        auto unit = std::make_unique<glslang::TShader>(shader->IsPixelShader() ? EShLangFragment
                                                                               : EShLangVertex);
        std::string code = Utf8(shader->GetShaderCode());
        const char *text = code.c_str();
        unit->setStrings(&text, 1);
        if (!unit->parse(GetDefaultResources(), 110, false, EShMsgDefault))
            return Utf8(shader->GetNameChain()) + ": " + unit->getInfoLog();
        program.addShader(unit.get());
        compiled.push_back(std::move(unit));
    }
    if (!program.link(EShMsgDefault))
        return std::string("link: ") + program.getInfoLog();
    return std::string();
}

} // namespace

class LuExampleShadersTest : public LuExampleWorkspaceFixture
{
protected:
    void SetUp() override
    {
        LuExampleWorkspaceFixture::SetUp();
        glslang::InitializeProcess();
    }
    void TearDown() override
    {
        glslang::FinalizeProcess();
        LuExampleWorkspaceFixture::TearDown();
    }
};

TEST_F(LuExampleShadersTest, EveryShaderCompiles)
{
    for (const LuExampleWorkspaceFile &file : LuExampleWorkspaceFiles()) {
        SCOPED_TRACE(file.path);
        std::unique_ptr<LuEffectWorkspace> loaded(LoadShipped(file.path));
        ASSERT_NE(loaded, nullptr);
        int hlsl = 0, assembly = 0, glslPasses = 0;
        for (LuNode *node : loaded->GetDescendantListByType(u"LuShader")) {
            SCOPED_TRACE(Utf8(node->GetNameChain()));
            if (LuHLSLShader *shader = dynamic_cast<LuHLSLShader *>(node)) {
                std::string code = Utf8(shader->GetShaderCode()), messages;
                std::vector<uint8_t> bytecode;
                std::unique_ptr<LuDx9ConstantTable> table;
                EXPECT_TRUE(LuDx9CompileShader(
                    code.c_str(), code.size(), nullptr, Utf8(shader->GetEntryPoint()).c_str(),
                    Utf8(shader->GetTarget()).c_str(), 0, &bytecode, &messages, &table))
                    << messages;
                EXPECT_TRUE(messages.empty()) << messages;
                ++hlsl;
            } else if (dynamic_cast<LuGLShader *>(node) == nullptr) {
                std::string code = Utf8(static_cast<LuShader *>(node)->GetShaderCode()), messages;
                std::vector<uint8_t> bytecode;
                EXPECT_TRUE(LuDx9AssembleShader(code.c_str(), code.size(), nullptr, 0, &bytecode,
                                                &messages))
                    << messages;
                EXPECT_FALSE(bytecode.empty());
                ++assembly;
            }
        }
        for (LuNode *pass : loaded->GetDescendantListByType(u"LuGLPass")) {
            SCOPED_TRACE(Utf8(pass->GetNameChain()));
            std::vector<LuGLShader *> shaders;
            for (LuNode *shader : pass->GetChildListByType(u"LuGLShader"))
                shaders.push_back(static_cast<LuGLShader *>(shader));
            ASSERT_EQ(shaders.size(), 2u);
            EXPECT_EQ(CompileAndLinkGlsl(shaders), "");
            ++glslPasses;
        }
        EXPECT_GT(hlsl, 0);
        EXPECT_GT(glslPasses, 0);
        EXPECT_EQ(assembly, std::string(file.path) == "UserData/DefaultWorkspace.luw" ? 2 : 0);
    }
}

// The check itself: a GLSL pair whose varyings disagree, and HLSL with an error, fail.
TEST_F(LuExampleShadersTest, BrokenShadersAreCaught)
{
    LuGLShader vertex(u"v", false), fragment(u"f", true);
    vertex.SetCode(
        u"varying vec2 uv;\nvoid main(void) { gl_Position = ftransform(); uv = vec2(0.0); }\n");
    fragment.SetCode(u"varying vec3 uv;\nvoid main(void) { gl_FragColor = vec4(uv, 1.0); }\n");
    EXPECT_NE(CompileAndLinkGlsl({&vertex, &fragment}), "");
    const char *bad = "float4 ps_main() : COLOR0 { return undefinedThing; }";
    std::string messages;
    EXPECT_FALSE(
        LuDx9CompileShader(bad, 0, nullptr, "ps_main", "ps_2_0", 0, nullptr, &messages, nullptr));
    EXPECT_NE(messages.find("error"), std::string::npos);
}
