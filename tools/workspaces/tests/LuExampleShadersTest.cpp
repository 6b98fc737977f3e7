// Every shader of the shipped workspaces compiles as the previews will compile it: HLSL through
// the Direct3D 9 layer's compiler for its target and entry point, assembly through its
// assembler, and each OpenGL pass's GLSL pair through glslang, compiled and linked together.
#include "LuDx9Assembler.h"
#include "LuDx9HlslCompiler.h"
#include "LuExampleWorkspaceFixture.h"
#include "LuExampleWorkspaces.h"
#include "LuFurTemplate.h"
#include "LuGLShader.h"
#include "LuHLSLShader.h"
#include "LuPass.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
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

// A uniform of a linked GLSL program: its name and GL type.
struct LuGlslUniform
{
    std::string name;
    int glType;
};

// Compiles the pass's GLSL shaders (version 1.10, the compatibility built-ins) and links them
// into one program; the messages of the step that failed, or empty. uniforms (may be null)
// receives the program's active uniforms.
std::string CompileAndLinkGlsl(const std::vector<LuGLShader *> &shaders,
                               std::vector<LuGlslUniform> *uniforms = nullptr)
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
    if (uniforms && program.buildReflection())
        for (int i = 0; i < program.getNumUniformVariables(); ++i)
            uniforms->push_back({program.getUniform(i).name, program.getUniform(i).glDefineType});
    return std::string();
}

// Passes that are never drawn (the default workspace keeps templates in disabled passes) need
// not bind every parameter.
bool IsDrawn(LuNode *node)
{
    LuPass *pass = static_cast<LuPass *>(node->GetNodeParent(u"LuPass"));
    return pass && pass->IsEnabled();
}

// What a pass binds a texture to a sampler by: the texture object of the sampler's name in the
// pass (a vertex one for a vertex shader), referring to a texture variable of the sampler's
// kind. Empty when that holds, else what is wrong.
std::string CheckSampler(LuNode *pass, const std::string &name, bool vertex,
                         const char16_t *textureType)
{
    for (LuNode *node : pass->GetChildListByType(u"LuTextureObject")) {
        LuTextureObject *object = static_cast<LuTextureObject *>(node);
        if (Utf8(object->GetName()) != name || object->IsVertexTexture() != vertex)
            continue;
        LuTextureReference *reference = object->GetTextureReference();
        LuNode *texture = reference ? reference->GetReference() : nullptr;
        if (!texture)
            return "texture object " + name + " refers to no texture";
        if (std::u16string(texture->GetType().GetBuffer()) != textureType)
            return "texture object " + name + " refers to a " + Utf8(texture->GetType());
        return std::string();
    }
    return "no texture object named " + name;
}

// The variable a constant binds to: the nearest of its name outward from the shader, of one of
// the classes that can feed it. Empty when found, else what is missing.
std::string CheckVariable(LuNode *shader, const std::string &name,
                          std::initializer_list<const char16_t *> types)
{
    LuNode *variable = shader->SearchBackForNodeNamed(LuUtf8ToUtf16(name).c_str());
    if (!variable)
        return "no variable named " + name;
    for (const char16_t *type : types)
        if (std::u16string(variable->GetType().GetBuffer()) == type)
            return std::string();
    return "variable " + name + " is a " + Utf8(variable->GetType());
}

// An HLSL constant's node: a sampler the pass's texture object of its kind, a boolean or integer
// its variable of that kind, any other value the variable of its shape, looked up outward from
// scope. Constants with a default value need no node.
std::string CheckHlslConstant(const LuDx9ConstantDesc &desc, LuNode *pass, LuNode *scope,
                              bool vertex)
{
    if (desc.DefaultValue)
        return std::string();
    switch (desc.Type) {
    case LU_DX9_PT_SAMPLER2D:
        return CheckSampler(pass, desc.Name, vertex, u"Lu2DTextureVariable");
    case LU_DX9_PT_SAMPLER3D:
        return CheckSampler(pass, desc.Name, vertex, u"Lu3DTextureVariable");
    case LU_DX9_PT_SAMPLERCUBE:
        return CheckSampler(pass, desc.Name, vertex, u"LuCubemapVariable");
    case LU_DX9_PT_BOOL:
        return CheckVariable(scope, desc.Name, {u"LuBooleanVariable"});
    case LU_DX9_PT_INT:
        return CheckVariable(scope, desc.Name, {u"LuDynamicVariable"});
    default:
        if (desc.Class == LU_DX9_PC_MATRIX_COLUMNS || desc.Class == LU_DX9_PC_MATRIX_ROWS)
            return CheckVariable(scope, desc.Name, {u"LuMatrixVariable"});
        if (desc.Class == LU_DX9_PC_VECTOR)
            return CheckVariable(scope, desc.Name, {u"LuVectorVariable", u"LuColorVariable"});
        return CheckVariable(scope, desc.Name, {u"LuFloatVariable"});
    }
}

// Compiles the shader for its target and checks every constant of its table; the number of
// constants checked (failures are reported to the running test).
int CheckHlslShader(LuHLSLShader *shader, LuNode *pass, LuNode *scope)
{
    std::string code = Utf8(shader->GetShaderCode()), messages;
    std::unique_ptr<LuDx9ConstantTable> table;
    LuDx9ConstantTableDesc tableDesc;
    if (!LuDx9CompileShader(code.c_str(), code.size(), nullptr,
                            Utf8(shader->GetEntryPoint()).c_str(),
                            Utf8(shader->GetTarget()).c_str(), 0, nullptr, &messages, &table) ||
        !table->GetDesc(&tableDesc)) {
        ADD_FAILURE() << "does not compile: " << messages;
        return 0;
    }
    EXPECT_TRUE(messages.empty()) << messages;
    int checked = 0;
    for (unsigned i = 0; i < tableDesc.Constants; ++i) {
        LuDx9ConstantDesc desc;
        unsigned count = 1;
        if (!table->GetConstantDesc(table->GetConstant(nullptr, i), &desc, &count)) {
            ADD_FAILURE() << "constant " << i << " has no description";
            continue;
        }
        EXPECT_EQ(CheckHlslConstant(desc, pass, scope, shader->IsVertexShader()), "") << desc.Name;
        ++checked;
    }
    return checked;
}

// Links the GLSL pair and checks every uniform but the built-ins the same way; the number
// checked.
int CheckGlslPair(const std::vector<LuGLShader *> &shaders, LuNode *pass)
{
    std::vector<LuGlslUniform> uniforms;
    std::string failure = CompileAndLinkGlsl(shaders, &uniforms);
    if (!failure.empty()) {
        ADD_FAILURE() << failure;
        return 0;
    }
    int checked = 0;
    for (const LuGlslUniform &uniform : uniforms) {
        if (uniform.name.compare(0, 3, "gl_") == 0)
            continue;
        std::string problem;
        switch (uniform.glType) {
        case 0x8B5E: // GL_SAMPLER_2D
            problem = CheckSampler(pass, uniform.name, false, u"Lu2DTextureVariable");
            break;
        case 0x8B5F: // GL_SAMPLER_3D
            problem = CheckSampler(pass, uniform.name, false, u"Lu3DTextureVariable");
            break;
        case 0x8B60: // GL_SAMPLER_CUBE
            problem = CheckSampler(pass, uniform.name, false, u"LuCubemapVariable");
            break;
        case 0x8B56: // GL_BOOL
            problem = CheckVariable(pass, uniform.name, {u"LuBooleanVariable"});
            break;
        case 0x1404: // GL_INT
            problem = CheckVariable(pass, uniform.name, {u"LuDynamicVariable"});
            break;
        case 0x8B5C: // GL_FLOAT_MAT4
            problem = CheckVariable(pass, uniform.name, {u"LuMatrixVariable"});
            break;
        case 0x8B52: // GL_FLOAT_VEC4
            problem = CheckVariable(pass, uniform.name, {u"LuVectorVariable", u"LuColorVariable"});
            break;
        case 0x1406: // GL_FLOAT
            problem = CheckVariable(pass, uniform.name, {u"LuFloatVariable"});
            break;
        default:
            problem = "uniform " + uniform.name + " of an unexpected type";
        }
        EXPECT_EQ(problem, "");
        ++checked;
    }
    return checked;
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

// The drawn passes bind every parameter their shaders use, as the previews look them up: an
// HLSL constant or a GLSL uniform to the variable of its name (of a class of its shape), a
// sampler to the pass's texture object of its name and a texture of its kind.
TEST_F(LuExampleShadersTest, EveryShaderParameterHasItsNode)
{
    for (const LuExampleWorkspaceFile &file : LuExampleWorkspaceFiles()) {
        SCOPED_TRACE(file.path);
        std::unique_ptr<LuEffectWorkspace> loaded(LoadShipped(file.path));
        ASSERT_NE(loaded, nullptr);
        int checked = 0;
        for (LuNode *node : loaded->GetDescendantListByType(u"LuHLSLShader")) {
            if (!IsDrawn(node))
                continue;
            SCOPED_TRACE(Utf8(node->GetNameChain()));
            checked += CheckHlslShader(static_cast<LuHLSLShader *>(node), node->GetParent(), node);
        }
        for (LuNode *pass : loaded->GetDescendantListByType(u"LuGLPass")) {
            if (!IsDrawn(pass))
                continue;
            SCOPED_TRACE(Utf8(pass->GetNameChain()));
            std::vector<LuGLShader *> shaders;
            for (LuNode *shader : pass->GetChildListByType(u"LuGLShader"))
                shaders.push_back(static_cast<LuGLShader *>(shader));
            checked += CheckGlslPair(shaders, pass);
        }
        EXPECT_GT(checked, 5);
    }
}

// The fur template's passes as the previews draw them: a pass without shaders of its own uses
// the active ones of the passes before it (LuPass's active shaders). Every shader compiles, each
// pass's pair links, and every parameter finds its node: booleans a boolean variable, the shell
// count the integer table.
TEST_F(LuExampleShadersTest, FurTemplateShadersCompileAndBindTheirParameters)
{
    std::unique_ptr<LuEffectWorkspace> loaded(LoadShipped(LU_FUR_TEMPLATE_FILE));
    ASSERT_NE(loaded, nullptr);
    int checked = 0;
    for (LuNode *effect : loaded->GetDescendantListByType(u"LuEffect")) {
        SCOPED_TRACE(Utf8(effect->GetNameChain()));
        for (LuNode *node : effect->GetChildListByType(u"LuPass")) {
            SCOPED_TRACE(Utf8(node->GetName()));
            LuShader *vertex = static_cast<LuPass *>(node)->GetActiveVertexShader();
            LuShader *pixel = static_cast<LuPass *>(node)->GetActivePixelShader();
            ASSERT_TRUE(vertex && pixel);
            if (auto *hlsl = dynamic_cast<LuHLSLShader *>(pixel)) {
                checked += CheckHlslShader(static_cast<LuHLSLShader *>(vertex), node, node);
                checked += CheckHlslShader(hlsl, node, node);
            } else {
                checked += CheckGlslPair(
                    {static_cast<LuGLShader *>(vertex), static_cast<LuGLShader *>(pixel)}, node);
            }
        }
    }
    EXPECT_GT(checked, 40);
}
