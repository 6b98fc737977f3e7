/*
 * Checks the GLSL shader node, which leaves its constants and samplers to the GL pass above it.
 * Without such a pass, its calls log an error and answer with false, null, -1 or an empty range;
 * inside one, they act on the pass's lists. The tests read the log through its record, which
 * therefore has to be running before the calls. Further tests cover the class chain, the uniform
 * declarations put before the code, and the loading of older files.
 */
#include "LuGLShader.h"

#include "LuErrorLog.h"
#include "LuGLPass.h"
#include "LuSampler.h"
#include "LuShaderConstant.h"
#include "LuShaderTestTree.h"
#include "LuTestHostEffectClasses.h"
#include "LuTestTempDir.h"
#include "LuUnicode.h"

#include <string>

namespace {

// Counts how often a line occurs in the text; a null text counts as empty. The search goes on one
// unit after each hit.
int CountLines(const LuWChar *text, const std::u16string &line)
{
    std::u16string all(text ? text : u"");
    int count = 0;
    for (size_t at = all.find(line); at != std::u16string::npos; at = all.find(line, at + 1))
        ++count;
    return count;
}

} // namespace

// A GLSL shader outside a GL pass: the log file goes to a scratch folder and its entries are
// recorded.
class LuGLShaderTest : public LuShaderNodeTest
{
protected:
    void SetUp() override
    {
        LuShaderNodeTest::SetUp();
        ASSERT_TRUE(dir.IsValid());
        LuSetErrorLogFileName(LuUtf8ToUtf16(dir.Path("Error.txt")).c_str());
        LuErrorLogRecordStart();
    }
    void TearDown() override
    {
        // The log is pointed away from the scratch folder while that folder, a member of the
        // fixture, still exists.
        LuErrorLogRecordStop();
        LuSetErrorLogFileName(u"Error.txt");
        LuShaderNodeTest::TearDown();
    }

    LuTestTempDir dir;
};

TEST_F(LuGLShaderTest, OutsideAGLPassEveryCallLogsAndAnswersEmpty)
{
    const std::u16string line = u"ERROR: invalid parent pass for GL shader node 'FP'\n";
    // A plain LuPass accepts the shader as a child but is not a GL pass, so having a parent is not
    // enough.
    std::unique_ptr<LuNode> pass(Add(nullptr, u"LuPass", u"Pass 0"));
    LuGLShader *shader = new LuGLShader(u"FP", true);
    ASSERT_TRUE(pass->AddChild(shader));
    // This shader has no parent at all. It shares the name FP with the other one, so the same log
    // line fits both.
    LuGLShader loose(u"FP", false);

    for (LuGLShader *s : {shader, &loose}) {
        // Starting again empties the record, so the counts begin at zero for each shader.
        LuErrorLogRecordStart();
        EXPECT_EQ(s->GetNumConstants(), -1);
        EXPECT_EQ(CountLines(LuGetErrorLogRecord(), line), 1);
        EXPECT_EQ(s->GetNumSamplers(), -1);
        EXPECT_EQ(CountLines(LuGetErrorLogRecord(), line), 2);

        LuShaderConstant *constant = new LuShaderConstant(u"c", u"", 0);
        EXPECT_FALSE(s->AddConstant(constant));
        EXPECT_EQ(constant->GetParent(), nullptr);
        // A refused constant has no parent and still belongs to the test, which has to delete it.
        // The same goes for the sampler below.
        delete constant;
        LuSampler *sampler = new LuSampler(u"s", 0);
        EXPECT_FALSE(s->AddSampler(sampler));
        delete sampler;
        EXPECT_EQ(s->GetConstant(u"c"), nullptr);
        EXPECT_EQ(s->GetConstant(0), nullptr);
        EXPECT_EQ(s->GetConstantByIndex(0), nullptr);
        EXPECT_EQ(s->GetSampler(u"s"), nullptr);
        s->DeleteConstant(u"c");
        s->DeleteConstant(0);
        s->DeleteAllConstants();
        s->DeleteSampler(u"s");
        s->DeleteAllSamplers();
        // The iterator pairs are empty ranges.
        EXPECT_TRUE(s->BeginConstants() == s->EndConstants());
        EXPECT_TRUE(s->BeginSamplers() == s->EndSamplers());
        // The const forms of the iterator calls are separate overloads, reached here through a
        // pointer to const.
        const LuGLShader *constShader = s;
        EXPECT_TRUE(constShader->BeginConstants() == constShader->EndConstants());
        EXPECT_TRUE(constShader->BeginSamplers() == constShader->EndSamplers());
        // One entry per call: 2 counts, 4 adds and gets ... 21 calls in all.
        EXPECT_EQ(CountLines(LuGetErrorLogRecord(), line), 21);
    }
}

TEST_F(LuGLShaderTest, ClassAndDescription)
{
    LuGLShader vertex(u"VP", false);
    LuGLShader fragment(u"FP", true);
    EXPECT_EQ(LuTestText(vertex.GetTypeChain()), "LuNode.LuShader.LuHLShader.LuGLShader");
    EXPECT_EQ(LuTestText(vertex.GetAPI()), "OpenGL");
    EXPECT_TRUE(vertex.IsHighLevel());
    EXPECT_EQ(LuTestText(std::u16string(vertex.GetDescription())), "GLSL Vertex Program");
    EXPECT_EQ(LuTestText(std::u16string(fragment.GetDescription())), "GLSL Fragment Program");
    // Its constants and samplers belong to the pass: the rules keep them off the shader.
    LuShaderConstant *constant = new LuShaderConstant(u"c", u"", 0);
    EXPECT_FALSE(vertex.AddChild(constant));
    // The shader refused the constant, so it is still the test's to delete.
    delete constant;
}

TEST_F(LuGLShaderTest, WritesUniformDeclarations)
{
    std::unique_ptr<LuNode> time(Add(nullptr, u"LuVariable.LuFloatVariable", u"time"));
    std::unique_ptr<LuNode> tint(Add(nullptr, u"LuVariable.LuColorVariable", u"tint"));
    LuGLShader shader(u"FP", true);
    shader.SetCode(u"void main() {}");
    // Register -1 leaves out the register suffix, while 2 adds "register (c2)". Each declaration
    // goes in front of the text so far, so the one added last comes first.
    shader.AddParameterDeclaration(time.get(), -1);
    shader.AddParameterDeclaration(tint.get(), 2);
    EXPECT_EQ(LuTestText(shader.GetShaderCode()),
              "uniform vec4 tint : register (c2);\nuniform float time;\nvoid main() {}");
}

TEST_F(LuGLShaderTest, OlderFilesJoinTheDeclarationBlockAndTheCode)
{
    LuString<LuWChar> path;
    ASSERT_TRUE(xml.AddElement(doc, u"/LUMORA", u"LuGLShader", &path));
    const std::pair<const LuWChar *, const LuWChar *> attributes[] = {
        {u"NAME", u"FP"},
        {u"DECLARATION_BLOCK", u"uniform float t;\n"},
        {u"CODE", u"void main(){}"},
        {u"PIXEL_SHADER", u"TRUE"}};
    for (const auto &attribute : attributes)
        ASSERT_TRUE(xml.AddAttribute(doc, path.GetBuffer(), attribute.first, attribute.second));
    LuGLShader loaded;
    ASSERT_TRUE(LoadFromDocument(&loaded, u"Lumora 1.0", u"LuGLShader"));
    // The block is put before the code with nothing between them; the line break comes from the
    // block itself.
    EXPECT_EQ(LuTestText(loaded.GetShaderCode()), "uniform float t;\nvoid main(){}");
    EXPECT_TRUE(loaded.IsPixelShader());
}

TEST_F(LuGLShaderTest, InsideAGLPassTheCallsReachThePass)
{
    LuAddEffectNodeClasses(host);
    // The rules refer to classes by name, so the effect classes are registered first.
    host->DeclareChildRules(LuTestHost::StandardChildRules());
    LuGLPass pass(u"Pass 0", 0);
    LuGLShader *shader = new LuGLShader(u"FP", true);
    ASSERT_TRUE(pass.AddChild(shader));
    // Restarted so that the check at the end sees just the entries of the calls below.
    LuErrorLogRecordStart();

    LuShaderConstant *constant = new LuShaderConstant(u"tint", u"", 1);
    ASSERT_TRUE(shader->AddConstant(constant));
    // The constant was added through the shader, but its parent is the pass, and the shader's own
    // child count stays 0.
    EXPECT_EQ(constant->GetParent(), &pass);
    LuSampler *sampler = new LuSampler(u"baseMap", 0);
    ASSERT_TRUE(shader->AddSampler(sampler));
    EXPECT_EQ(sampler->GetParent(), &pass);
    EXPECT_EQ(shader->GetNumChildren(), 0);

    EXPECT_EQ(shader->GetNumConstants(), 1);
    EXPECT_EQ(shader->GetConstant(u"tint"), constant);
    // This looks the constant up by the number 1 given to its constructor, whereas
    // GetConstantByIndex(0) goes by its place in the list.
    EXPECT_EQ(shader->GetConstant(1), constant);
    EXPECT_EQ(shader->GetConstantByIndex(0), constant);
    EXPECT_EQ(shader->GetNumSamplers(), 1);
    EXPECT_EQ(shader->GetSampler(u"baseMap"), sampler);
    // Counts one match from each loop, so 2 means that both ranges reach the pass's objects.
    int listed = 0;
    for (LuShader::ConstantList::iterator it = shader->BeginConstants();
         it != shader->EndConstants(); ++it)
        listed += *it == constant;
    for (LuHLShader::SamplerList::iterator it = shader->BeginSamplers();
         it != shader->EndSamplers(); ++it)
        listed += *it == sampler;
    EXPECT_EQ(listed, 2);

    shader->DeleteAllConstants();
    shader->DeleteSampler(u"baseMap");
    // The calls went through the shader, but the counts are asked of the pass itself, to show that
    // its lists were emptied.
    EXPECT_EQ(pass.GetNumConstants(), 0);
    EXPECT_EQ(pass.GetNumSamplers(), 0);
    // Nothing was logged.
    EXPECT_EQ(std::u16string(LuGetErrorLogRecord()), u"");
}
