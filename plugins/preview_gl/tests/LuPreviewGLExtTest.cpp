// The viewer's access to GL without a GL: a context over a scripted driver whose lookup finds
// an address for every name (as some window systems' lookups do), extension words, the error
// drain, compiler logs and the GLSL type of each variable.
#include "LuPreviewGLExt.h"

#include "Lu2DTextureVariable.h"
#include "Lu3DTextureVariable.h"
#include "LuBooleanVariable.h"
#include "LuColorVariable.h"
#include "LuCubemapVariable.h"
#include "LuDynamicVariable.h"
#include "LuFloatVariable.h"
#include "LuIntegerVariable.h"
#include "LuMatrixVariable.h"
#include "LuPreviewGLTestFixture.h"
#include "LuRenderableTexture.h"
#include "LuStringVariable.h"
#include "LuVectorVariable.h"

#include <cstring>
#include <deque>
#include <map>

namespace {

// The scripted driver: an extension string, a queue of errors and one object's info log.
struct FakeDriver
{
    std::string extensions;
    // Handed out front first, one for each glGetError call, so a test sets the order by the order
    // it pushes.
    std::deque<GLenum> errors;
    // Given out for whatever object is asked about, so a test can pass any handle.
    std::string log;
    int calls = 0; // calls of functions the driver does not script
} g_driver;

// Each name other than GL_EXTENSIONS gets the version text. The extension pointer leads into
// g_driver.extensions itself, so it holds only until that string is changed.
const GLubyte *APIENTRY FakeGetString(GLenum name)
{
    static const char version[] = "4.5 (Compatibility Profile) Fake";
    if (name == GL_EXTENSIONS)
        return reinterpret_cast<const GLubyte *>(g_driver.extensions.c_str());
    return reinterpret_cast<const GLubyte *>(version);
}

// Takes one error off the queue per call, as GL does, and answers GL_NO_ERROR once it is empty;
// that answer is what lets a loop over glGetError come to an end.
GLenum APIENTRY FakeGetError()
{
    if (g_driver.errors.empty())
        return GL_NO_ERROR;
    GLenum error = g_driver.errors.front();
    g_driver.errors.pop_front();
    return error;
}

// Every integer query answers 8, whatever is asked; the texture unit count expected further down
// comes from here.
void APIENTRY FakeGetIntegerv(GLenum, GLint *value)
{
    *value = 8;
}

// The length includes the terminating null, as GL reports it: a log of 10 characters gives 11. Any
// other parameter reads as 0.
void APIENTRY FakeGetObjectParameteriv(GLhandleARB, GLenum name, GLint *value)
{
    *value =
        name == GL_OBJECT_INFO_LOG_LENGTH_ARB ? static_cast<GLint>(g_driver.log.size() + 1) : 0;
}

// Copies at most capacity - 1 characters so that the null always has room, and reports the length
// without it: "abcdefg" into a capacity of 5 gives "abcd" and a length of 4. The capacity must be
// at least 1.
void APIENTRY FakeGetInfoLog(GLhandleARB, GLsizei capacity, GLsizei *length, GLcharARB *text)
{
    const GLsizei count = std::min<GLsizei>(capacity - 1, GLsizei(g_driver.log.size()));
    std::memcpy(text, g_driver.log.data(), size_t(count));
    text[count] = 0;
    *length = count;
}

// Does nothing but count, so a test can show that the context called no function beyond the five
// scripted ones.
void Unscripted()
{
    ++g_driver.calls;
}

// Since an address comes back for every name, a non-null pointer says nothing about support here;
// only the extension string can tell the context what it may use.
LuGLProc FakeProcAddress(const char *name)
{
    static const std::map<std::string, LuGLProc> scripted = {
        {"glGetString", reinterpret_cast<LuGLProc>(&FakeGetString)},
        {"glGetError", reinterpret_cast<LuGLProc>(&FakeGetError)},
        {"glGetIntegerv", reinterpret_cast<LuGLProc>(&FakeGetIntegerv)},
        {"glGetObjectParameterivARB", reinterpret_cast<LuGLProc>(&FakeGetObjectParameteriv)},
        {"glGetInfoLogARB", reinterpret_cast<LuGLProc>(&FakeGetInfoLog)},
    };
    auto found = scripted.find(name);
    // Like a window system's lookup: an address for any name at all.
    return found != scripted.end() ? found->second : &Unscripted;
}

// A target without a window: making current and swapping report success, the size is one pixel,
// and the generation stays 0 for the whole test.
class FakeTarget final : public ILuDx9Target
{
public:
    bool MakeCurrent() override { return true; }
    unsigned int DefaultFramebuffer() override { return 0; }
    void GetSize(int &width, int &height) override { width = height = 1; }
    bool SwapBuffers(int) override { return true; }
    uint64_t ContextGeneration() override { return 0; }
    bool NeedsOpaqueAlpha() override { return false; }
};

// With these four listed InitExtensions succeeds. The test that leaves out the fragment shader and
// shading language words expects it to fail.
const char kShaderExtensions[] = "GL_ARB_shader_objects GL_ARB_fragment_shader "
                                 "GL_ARB_vertex_shader GL_ARB_shading_language_100";

} // namespace

// Gives each test a context over the scripted driver. The driver is a global because the GL
// functions are plain function pointers with no argument that could lead back to the fixture.
class LuPreviewGLFakeContextTest : public LuPreviewGLTest
{
protected:
    void SetUp() override
    {
        LuPreviewGLTest::SetUp();
        // Errors, log and call count left by an earlier test would otherwise be seen by this one.
        g_driver = FakeDriver();
    }
    void TearDown() override
    {
        // The context goes first, while the target it was given and whatever the base fixture set
        // up still exist.
        context.reset();
        LuPreviewGLTest::TearDown();
    }
    // Fills in the extension string before the context is made, so the context cannot read an
    // older list. InitExtensions is left to the test, because one test needs to see it fail.
    bool Make(const std::string &extensions)
    {
        g_driver.extensions = extensions;
        context.reset(new LuPreviewGLContext(&target, &FakeProcAddress));
        return context->CreateContext(&target) && context->MakeCurrent();
    }

    // Declared before the context that holds its address, so it is also destroyed after it.
    FakeTarget target;
    std::unique_ptr<LuPreviewGLContext> context;
};

TEST(LuGLIsExtensionSupportedTest, MatchesWholeWordsOnly)
{
    struct Case
    {
        const char *list;
        const char *name;
        bool supported;
    };
    // In the first row the name is found first inside a longer word, so the search has to go on to
    // the second occurrence. "GL_A GL_B" appears in its list letter for letter but is refused,
    // since a name with a space is not one word; an empty name is refused too.
    const Case cases[] = {
        {"GL_EXT_blend_color_x GL_EXT_blend_color", "GL_EXT_blend_color", true},
        {"GL_EXT_blend_color_x", "GL_EXT_blend_color", false},
        {"GL_ARB_x GL_EXT_blend_color GL_ARB_y", "GL_EXT_blend_color", true},
        {"xGL_EXT_blend_color", "GL_EXT_blend_color", false},
        {"GL_EXT_blend_color", "GL_EXT_blend_color", true},
        {"GL_A GL_B", "GL_A GL_B", false},
        {"GL_A", "", false},
        {"", "GL_A", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.list) + " / " + c.name);
        EXPECT_EQ(LuGLIsExtensionSupported(c.list, c.name), c.supported);
    }
    EXPECT_FALSE(LuGLIsExtensionSupported("GL_A", nullptr));
}

TEST_F(LuPreviewGLFakeContextTest, ExtensionFunctionsAreLoadedOnlyWhenTheStringListsThem)
{
    // Two optional extensions are listed beside the four required ones, so the test sees both
    // outcomes in a single context.
    ASSERT_TRUE(
        Make(std::string(kShaderExtensions) + " GL_EXT_blend_minmax GL_EXT_blend_subtract"));
    ASSERT_TRUE(context->InitExtensions());
    const LuGLEntryPoints &gl = context->GL();
    EXPECT_NE(gl.glCreateShaderObjectARB, nullptr);
    EXPECT_NE(gl.glUniformMatrix4fvARB, nullptr);
    EXPECT_NE(gl.glBlendEquationEXT, nullptr);
    EXPECT_TRUE(context->HasExtension(LU_GL_EXT_BLEND_MINMAX));
    EXPECT_TRUE(context->HasExtension(LU_GL_EXT_BLEND_SUBTRACT));
    // The lookup would have given an address for each of these: the string does not list them.
    EXPECT_FALSE(context->HasExtension(LU_GL_EXT_BLEND_COLOR));
    EXPECT_EQ(gl.glBlendColorEXT, nullptr);
    EXPECT_FALSE(context->HasExtension(LU_GL_ARB_VERTEX_BUFFER_OBJECT));
    EXPECT_EQ(gl.glGenBuffersARB, nullptr);
    EXPECT_FALSE(context->HasFramebufferObjects());
    EXPECT_EQ(gl.glGenFramebuffers, nullptr);
    EXPECT_FALSE(LuGLLoadPBufferExtensions(context.get()));
    // The 8 is FakeGetIntegerv's answer, which shows that the value was asked of the driver.
    EXPECT_EQ(context->GetMaxTextureImageUnits(), 8);
    // Looking up an address does not count, only calling it does. Zero therefore means that
    // initialization kept to the scripted functions.
    EXPECT_EQ(g_driver.calls, 0) << "an unlisted function was called";
}

TEST_F(LuPreviewGLFakeContextTest, WithoutTheShadingLanguageExtensionsNothingIsLoaded)
{
    // GL_EXT_blend_color is listed, yet its function must stay null too: a missing required
    // extension keeps the optional ones from being loaded as well.
    ASSERT_TRUE(Make("GL_ARB_shader_objects GL_ARB_vertex_shader GL_EXT_blend_color"));
    EXPECT_FALSE(context->InitExtensions());
    EXPECT_EQ(context->GL().glCreateShaderObjectARB, nullptr);
    EXPECT_EQ(context->GL().glBlendColorEXT, nullptr);
}

TEST_F(LuPreviewGLFakeContextTest, TheErrorDrainWritesTwentyErrorsPerCallAndLeavesTheRest)
{
    ASSERT_TRUE(Make(kShaderExtensions));
    // Makes one GL_INVALID_VALUE and 24 GL_INVALID_ENUM; with the unknown code pushed last the
    // queue holds 26. The first call writes 1 + 19 = 20 of them and takes a 21st that it does not
    // name, which leaves 26 - 21 = 5.
    for (int i = 0; i < 25; ++i)
        g_driver.errors.push_back(i == 0 ? GL_INVALID_VALUE : GL_INVALID_ENUM);
    g_driver.errors.push_back(0x1234);
    EXPECT_FALSE(LUCheckAndClearGLError());
    const std::u16string first = Log();
    // Counts how often the part occurs, so the test can tell 19 lines from 20 where a plain search
    // would accept either.
    auto count = [](const std::u16string &text, const std::u16string &part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(first, u"GL error \"GL_INVALID_VALUE\" detected.\n"), 1u);
    EXPECT_EQ(count(first, u"GL error \"GL_INVALID_ENUM\" detected.\n"), 19u);
    EXPECT_EQ(count(first, u"*** More than 20 errors in the GL queue - bailing out of "
                           u"LUCheckAndClearGLError loop ***\n"),
              1u);
    // The 21st error ended the call; five wait for the next one, the unknown code among them.
    EXPECT_EQ(g_driver.errors.size(), 5u);
    EXPECT_FALSE(LUCheckAndClearGLError());
    EXPECT_EQ(count(Log(), u"GL error \"UNKNOWN GL ERROR!\" detected.\n"), 1u);
    EXPECT_TRUE(g_driver.errors.empty());
    // The result is true only when the queue was empty at the start of the call; the call before
    // this one emptied it and still returned false.
    EXPECT_TRUE(LUCheckAndClearGLError());
}

TEST(LuGLInfoLogLineNumberTest, ReadsBothCompilerForms)
{
    struct Case
    {
        const char *line;
        int number;
    };
    // Two forms are read: "0:7:" with the line after the first colon, and "0:12(5):" with the line
    // before the parenthesis. The number in front, 0 or 1 here, is not the line. Both forms need
    // their closing colon, so "0:7 missing colon" and "0:12(5) no colon after" give -1 although
    // they contain a number.
    const Case cases[] = {
        {"ERROR: 0:7: 'x' : undeclared identifier", 7},
        {"ERROR: 0:123: syntax error", 123},
        {"0:12(5): error: syntax error, unexpected IDENTIFIER", 12},
        {"0:3(14): warning: `unused' declared but not used", 3},
        {"1:40(1): error: too many", 40},
        {"error: linking failed", -1},
        {"no colon at all", -1},
        {"0:7 missing colon", -1},
        {"0:x(5): error", -1},
        {"0:12(5) no colon after", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(LuGLInfoLogLineNumber(c.line), c.number);
    }
}

TEST_F(LuPreviewGLFakeContextTest, ACompileLogBecomesCompileErrorLinesTheOutputWindowFindsAgain)
{
    ASSERT_TRUE(Make(kShaderExtensions));
    ASSERT_TRUE(context->InitExtensions());
    // Holds one message of each compiler form, an empty line, and a line without a number whose
    // percent sign would be damaged if the text were used as a format.
    g_driver.log = "0:3(12): error: syntax error, unexpected '}'\n\n"
                   "ERROR: 0:7: 'x' : undeclared identifier\n"
                   "note: 100% of the shader was read\n";
    // The handle can be any number, as the fake driver ignores it.
    LuGLInfoLog log(context.get(), 1);
    EXPECT_EQ(log.GetText(), g_driver.log);
    host->output.clear();
    // Lines with a number get the prefix, the path and the number in parentheses. The empty line
    // is dropped, and the note passes through without a prefix.
    log.Print(u"\tCOMPILE ERROR: ", u"API(OpenGL) /Group/Effect/Pass 0/Fragment Shader/ ");
    EXPECT_EQ(LuTestText(host->output),
              "\tCOMPILE ERROR: API(OpenGL) /Group/Effect/Pass 0/Fragment Shader/ (3): 0:3(12): "
              "error: syntax error, unexpected '}'\n"
              "\tCOMPILE ERROR: API(OpenGL) /Group/Effect/Pass 0/Fragment Shader/ (7): ERROR: "
              "0:7: 'x' : undeclared identifier\n"
              "note: 100% of the shader was read\n");
    // Without a prefix the log is one text.
    host->output.clear();
    // Here the empty line stays and one newline is added, so the output ends in two: the log's own
    // and this one.
    log.Print(nullptr, nullptr);
    EXPECT_EQ(LuTestText(host->output), g_driver.log + "\n");
}

TEST_F(LuPreviewGLTest, EachVariableNodeFeedsTheGLSLTypeOfItsClassAndShape)
{
    struct Case
    {
        LuNode *node;
        GLenum type;
    };
    // Makes a variable whose GLSL type depends on its element type and shape. The caller owns it;
    // the loop below deletes it.
    auto table = [](LuDynamicVariable::DynamicVariableType element, int rows, int columns) {
        LuDynamicVariable *variable = new LuDynamicVariable;
        variable->SetDynamicVariableType(element);
        variable->SetNumRows(rows);
        variable->SetNumColumns(columns);
        return variable;
    };
    // A single row or column gives a vector of the other count, so 1x3 is a vec3 and 2x1 a vec2,
    // and 1x1 is a scalar. Square float tables from 2 to 4 give matrices. Other shapes, such as
    // 2x3 and 3x4, give 0, and so does a 3x3 integer table.
    const Case cases[] = {
        {new LuBooleanVariable(true), GL_BOOL_ARB},
        {new LuIntegerVariable(3), GL_INT},
        {new LuFloatVariable(1.0f), GL_FLOAT},
        {new LuVectorVariable(1, 2, 3, 4), GL_FLOAT_VEC4_ARB},
        {new LuColorVariable(1, 2, 3, 4), GL_FLOAT_VEC4_ARB},
        {new LuMatrixVariable, GL_FLOAT_MAT4_ARB},
        {new Lu2DTextureVariable, GL_SAMPLER_2D_ARB},
        {new LuRenderableTexture, GL_SAMPLER_2D_ARB},
        {new Lu3DTextureVariable, GL_SAMPLER_3D_ARB},
        {new LuCubemapVariable, GL_SAMPLER_CUBE_ARB},
        {new LuStringVariable, 0},
        {table(LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 1, 1), GL_FLOAT},
        {table(LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 1, 3), GL_FLOAT_VEC3_ARB},
        {table(LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 2, 1), GL_FLOAT_VEC2_ARB},
        {table(LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 3, 3), GL_FLOAT_MAT3_ARB},
        {table(LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 2, 2), GL_FLOAT_MAT2_ARB},
        {table(LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 4, 4), GL_FLOAT_MAT4_ARB},
        {table(LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 2, 3), 0},
        {table(LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 3, 4), 0},
        {table(LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT, 4, 1), GL_FLOAT_VEC4_ARB},
        {table(LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER, 4, 1), GL_INT_VEC4_ARB},
        {table(LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER, 1, 1), GL_INT},
        {table(LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER, 3, 3), 0},
        {table(LuDynamicVariable::LU_DYNAMIC_VARIABLE_BOOLEAN, 1, 3), GL_BOOL_VEC3_ARB},
        {table(LuDynamicVariable::LU_DYNAMIC_VARIABLE_BOOLEAN, 2, 1), GL_BOOL_VEC2_ARB},
    };
    for (const Case &c : cases) {
        // Reads the node's type name, so it has to come before the delete at the end of the pass.
        SCOPED_TRACE(LuTestText(c.node->GetType()) + " " + std::to_string(c.type));
        EXPECT_EQ(GetGLUniformType(c.node), c.type);
        delete c.node;
    }
    EXPECT_EQ(GetGLUniformType(nullptr), 0u);
}
