// Uniforms and samplers on Mesa: each variable class uploaded in the layout its uniform expects,
// the pass's constants and samplers made from the program, what validation reports, and the
// samplers' texture units.
#include "Lu2DTextureVariable.h"
#include "LuBooleanVariable.h"
#include "LuColorVariable.h"
#include "LuDynamicVariable.h"
#include "LuFloatVariable.h"
#include "LuIntegerVariable.h"
#include "LuMatrixVariable.h"
#include "LuPreviewGLManager.h"
#include "LuPreviewGLTestFixture.h"
#include "LuSampler.h"
#include "LuShaderConstant.h"
#include "LuTextureObject.h"
#include "LuUnicode.h"
#include "LuVectorVariable.h"

namespace {

// Eight columns of 8 pixels, each showing one uniform.
const char *const kUniformsFS =
    "uniform float f;\n"
    "uniform int i;\n"
    "uniform bool b;\n"
    "uniform vec4 v;\n"
    "uniform vec4 col;\n"
    "uniform mat4 m;\n"
    "uniform vec2 d2;\n"
    "uniform vec3 d3;\n"
    "uniform mat3 m3;\n"
    "void main(void)\n"
    "{\n"
    "   int column = int(gl_FragCoord.x) / 8;\n"
    "   if (column == 0) gl_FragColor = vec4(f, 0.0, 0.0, 1.0);\n"
    "   else if (column == 1) gl_FragColor = vec4(float(i) / 10.0, 0.0, 0.0, 1.0);\n"
    "   else if (column == 2) gl_FragColor = b ? vec4(0.0, 1.0, 0.0, 1.0) : vec4(1.0, 0.0, 0.0, "
    "1.0);\n"
    "   else if (column == 3) gl_FragColor = v;\n"
    "   else if (column == 4) gl_FragColor = col;\n"
    "   else if (column == 5) gl_FragColor = m * vec4(1.0, 0.0, 0.0, 0.0);\n"
    "   else if (column == 6) gl_FragColor = vec4(d2, d3.z, 1.0);\n"
    "   else gl_FragColor = vec4(m3 * vec3(1.0, 0.0, 0.0), 1.0);\n"
    "}\n";

// Builds a rows x columns table from values given row by row. The caller gets a new node and hands
// it to Add. The size is set before the elements are written, and the values used here lie well
// inside the range of -10 to 10.
LuDynamicVariable *Table(const char16_t *name, int rows, int columns, const float *values)
{
    LuDynamicVariable *table = new LuDynamicVariable;
    table->SetName(name);
    table->SetNumRows(rows);
    table->SetNumColumns(columns);
    table->SetFloatMinMax(-10, 10);
    // Element (r, c) comes from values[r * columns + c]: in a 3 x 3 table, (1, 0) is values[3].
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            table->SetFloatData(r, c, values[r * columns + c]);
    return table;
}

// Samples sampler2D s0 .. s(n-1), one per column of 8 pixels.
std::string SamplersFS(int n)
{
    // Writes the shader text in two passes over the samplers, first the declarations and then one
    // test per column. For n = 9 the last test asks for column 8, which a 64 pixel wide view does
    // not have, yet the shader still refers to s8 and so keeps that sampler active.
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "uniform sampler2D s" + std::to_string(i) + ";\n";
    // Columns without a sampler keep this transparent black.
    text += "void main(void)\n{\n   int column = int(gl_FragCoord.x) / 8;\n"
            "   gl_FragColor = vec4(0.0);\n";
    for (int i = 0; i < n; ++i)
        text += "   if (column == " + std::to_string(i) + ") gl_FragColor = texture2D(s" +
                std::to_string(i) + ", vec2(0.5));\n";
    return text + "}\n";
}

} // namespace

// Gives each uniform a variable of the same name and lets the shader paint it into its own column,
// so the pixels show what arrived on the GPU. Values differ between components, so swapped or
// transposed uploads change the colour.
TEST_F(LuPreviewGLTest, EachVariableClassIsUploadedInTheLayoutItsUniformReads)
{
    LuOpenGLEffect *effect = AddEffect(u"Uniforms");
    // The node name is what ties a variable to its uniform, so it must match the shader's
    // spelling.
    Add(effect, new LuFloatVariable(0.5f, false, 0.0f, 1.0f))->SetName(u"f");
    Add(effect, new LuIntegerVariable(3, false, 0, 10))->SetName(u"i");
    Add(effect, new LuBooleanVariable(true))->SetName(u"b");
    Add(effect, new LuVectorVariable(0.25f, 0.5f, 0.75f, 1.0f))->SetName(u"v");
    Add(effect, new LuColorVariable(u"col", 1.0f, 0.0f, 1.0f, 1.0f));
    // Row by row: the uniform's first column is elements 0, 4, 8 and 12.
    const float matrix[16] = {0.1f, 0.9f, 0.9f, 0.9f, 0.2f, 0.9f, 0.9f, 0.9f,
                              0.3f, 0.9f, 0.9f, 0.9f, 1.0f, 0.9f, 0.9f, 0.9f};
    // The shader multiplies by (1, 0, 0, 0) and so shows the first column: 0.1, 0.2, 0.3, 1.0. A
    // transposed upload would show 0.1, 0.9, 0.9, 0.9 instead.
    Add(effect, new LuMatrixVariable(matrix))->SetName(u"m");
    const float d2[2] = {0.2f, 0.4f};
    // A vec2 is fed by one row of two values here and the vec3 below by one column of three, so
    // both table shapes are covered.
    Add(effect, Table(u"d2", 1, 2, d2));
    const float d3[3] = {0.0f, 0.0f, 0.6f};
    Add(effect, Table(u"d3", 3, 1, d3));
    const float m3[9] = {0.7f, 0.0f, 0.0f, 0.8f, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f};
    // The first column is 0.7, 0.8, 0.9; a transposed upload would give 0.7, 0, 0.
    Add(effect, Table(u"m3", 3, 3, m3));
    LuGLPass *pass = AddPass(effect, u"Pass 0", kLuPassThroughVS, kUniformsFS);
    UseModel(pass, AddQuadModel(effect, u"Quad"), AddStandardStreamMap(effect, u"Map"));
    ASSERT_NE(OpenWindow(effect), nullptr);
    EXPECT_EQ(window->GetManager()->GetStatusText(), u"") << LuTestText(Output());
    // The test adds no constants itself: there is one per uniform because they are made from the
    // program.
    EXPECT_EQ(pass->GetNumConstants(), 9);
    for (const char16_t *name : {u"f", u"i", u"b", u"v", u"col", u"m", u"d2", u"d3", u"m3"}) {
        LuShaderConstant *constant = pass->GetConstant(name);
        ASSERT_NE(constant, nullptr) << LuTestText(std::u16string(name));
        // A parameter node shows that the constant was also joined to the variable of its name.
        EXPECT_NE(constant->GetParameterNode(), nullptr);
    }
    const std::vector<uint32_t> frame = Frame();
    // Each byte is the value times 255: f = 0.5 gives 127.5, so 0x80, and i = 3 shows as 0.3,
    // which is 76.5, so 0x4D. Halves may round either way, which the tolerance of 2 below allows
    // for.
    const uint32_t expected[8] = {0xFF800000u, 0xFF4D0000u, 0xFF00FF00u, 0xFF4080BFu,
                                  0xFFFF00FFu, 0xFF1A334Du, 0xFF336699u, 0xFFB3CCE6u};
    // Samples the middle of each 8 pixel column: x = 4, 12 and so on up to 60.
    for (int column = 0; column < 8; ++column)
        EXPECT_TRUE(LuNear(PixelAt(frame, column * 8 + 4, 32), expected[column], 2))
            << "column " << column << ": " << LuHex(PixelAt(frame, column * 8 + 4, 32));
}

// Covers two different failures: a uniform with no variable of its name, and one whose variable
// has the wrong shape. Each must be reported under its own name and with its own message.
TEST_F(LuPreviewGLTest, ValidationNamesUniformsWithoutAUsableNode)
{
    LuOpenGLEffect *effect = AddEffect(u"Validation");
    // "wrong" is a vec3 fed by a four-component vector; "missing" has no variable at all.
    Add(effect, new LuVectorVariable(1, 1, 1, 1))->SetName(u"wrong");
    // Both uniforms feed the output colour, because a linker may drop an unused uniform and it
    // would then not be reported.
    const char *fs = "uniform vec3 wrong;\n"
                     "uniform float missing;\n"
                     "void main(void)\n"
                     "{\n"
                     "   gl_FragColor = vec4(wrong, missing);\n"
                     "}\n";
    LuGLPass *pass = AddPass(effect, u"Pass 0", kLuPassThroughVS, fs);
    UseModel(pass, AddQuadModel(effect, u"Quad"), AddStandardStreamMap(effect, u"Map"));
    ASSERT_NE(OpenWindow(effect), nullptr);
    EXPECT_NE(Output().find(u"OpenGL preview window: Constant 'missing' was not found in the "
                            u"workspace.  Please create the node first and then add it as a "
                            u"constant.\n"),
              std::u16string::npos);
    // The constant is created even though no variable was found, with LuDynamicVariable as its
    // data type, so the user has a node to repair.
    LuShaderConstant *missing = pass->GetConstant(u"missing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetDataType(), u"LuDynamicVariable");
    // The status text gathers the problems of the whole effect, so both messages are searched for
    // in the same string.
    const std::u16string status = window->GetManager()->GetStatusText();
    EXPECT_NE(status.find(u"Missing shader constant parameter named 'missing' in pass 'Pass 0'\n"),
              std::u16string::npos)
        << LuTestText(status);
    // A variable named "wrong" does exist, so it is reported for its four components against the
    // vec3 and not as missing.
    EXPECT_NE(status.find(u"Invalid dimension or type in shader constant parameter named 'wrong' "
                          u"in pass 'Pass 0'\n"),
              std::u16string::npos);
    EXPECT_TRUE(window->GetManager()->HasErrors());
    // The status text is in the output window too, and drawn over the frame.
    EXPECT_NE(Output().find(u"RENDERING ERROR(s): \n"), std::u16string::npos);
}

// An int uniform is normally a constant; sharing its name with a texture object of the pass turns
// it into a sampler.
TEST_F(LuPreviewGLTest, AnIntNamedAfterATextureObjectIsASampler)
{
    LuOpenGLEffect *effect = AddEffect(u"IntSampler");
    Lu2DTextureVariable *texture = AddTexture(effect, u"tex", 2, 2, 0xFF00FF00u);
    const char *fs = "uniform int baseMap;\n"
                     "void main(void)\n"
                     "{\n"
                     "   gl_FragColor = vec4(float(baseMap));\n"
                     "}\n";
    LuGLPass *pass = AddPass(effect, u"Pass 0", kLuPassThroughVS, fs);
    UseModel(pass, AddQuadModel(effect, u"Quad"), AddStandardStreamMap(effect, u"Map"));
    // The texture object carries the uniform's name while the texture variable is called "tex", so
    // the match is made with the object. It is added before the window opens and the program's
    // uniforms are sorted.
    AddTextureObject(pass, u"baseMap", texture, 0);
    ASSERT_NE(OpenWindow(effect), nullptr);
    // Checked from both sides: the name is among the samplers and has not been added to the
    // constants as well.
    EXPECT_NE(pass->GetSampler(u"baseMap"), nullptr);
    EXPECT_EQ(pass->GetConstant(u"baseMap"), nullptr);
}

// Runs the same scene with eight and with nine samplers. The first eight must show their own
// textures in both rounds, and the ninth must cost one log line and nothing else.
TEST_F(LuPreviewGLTest, EightSamplersKeepEightUnitsAndANinthIsRefusedOnce)
{
    // No two colours are alike, so a column that shows a neighbour's texture is caught.
    const uint32_t colors[9] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu,
                                0xFFFF00FFu, 0xFF808080u, 0xFFFFFFFFu, 0xFF400000u};
    for (int count : {8, 9}) {
        SCOPED_TRACE(std::to_string(count) + " samplers");
        LuOpenGLEffect *effect = AddEffect(count == 8 ? u"Eight" : u"Nine");
        LuGLPass *pass = AddPass(effect, u"Pass 0", kLuPassThroughVS, SamplersFS(count).c_str());
        UseModel(pass, AddQuadModel(effect, u"Quad"), AddStandardStreamMap(effect, u"Map"));
        // The texture objects' stages run the other way from the samplers, so the scratch unit
        // the sampler states use is last given to the first sampler's texture.
        for (int i = 0; i < count; ++i) {
            // Sampler s3 gets a texture object "s3" and a texture variable "ts3".
            const std::u16string name = u"s" + LuUtf8ToUtf16(std::to_string(i));
            LuNode *texture = AddTexture(effect, (u"t" + name).c_str(), 2, 2, colors[i]);
            // With eight samplers, s0 is given stage 7 and s7 stage 0.
            AddTextureObject(pass, name.c_str(), texture, count - 1 - i);
        }
        // The log goes on growing over both rounds, so just the part written after this point is
        // searched.
        const size_t before = Log().size();
        ASSERT_NE(OpenWindow(effect), nullptr);
        // The ninth sampler still gets its node; it is refused when units are handed out.
        ASSERT_EQ(pass->GetNumSamplers(), count);
        const std::vector<uint32_t> frame = Frame();
        // The view has eight columns, so the ninth colour can't be seen; its refusal is checked in
        // the log instead.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(PixelAt(frame, i * 8 + 4, 32), colors[i])
                << "sampler " << i << ": " << LuHex(PixelAt(frame, i * 8 + 4, 32));
        const std::u16string refusal = u"OpenGL preview window: trying to bind more texture units "
                                       u"than there are available.\n";
        const std::u16string log = Log().substr(before);
        const size_t first = log.find(refusal);
        if (count == 8) {
            EXPECT_EQ(first, std::u16string::npos);
        } else {
            // The message must be there once. The second search starts one character after the
            // first hit, so it finds a repeat but not the same line again.
            EXPECT_NE(first, std::u16string::npos);
            // One line per drawn frame.
            EXPECT_EQ(log.find(refusal, first + 1), std::u16string::npos);
        }
        // The next round opens a window of its own for its own effect.
        CloseWindow();
    }
}

// Follows one sampler node through a rename and back. The pointer must stay the same all along,
// because the host still holds it, while the texture binding follows the current name.
TEST_F(LuPreviewGLTest, ARenamedSamplerStaysTheNodeTheHostRenamed)
{
    LuOpenGLEffect *effect = AddEffect(u"Sampled");
    Lu2DTextureVariable *texture = AddTexture(effect, u"tex", 2, 2, 0xFF00FF00u);
    LuGLPass *pass = AddPass(effect, u"Pass 0", kLuTexturedVS, kLuTexturedFS);
    UseModel(pass, AddQuadModel(effect, u"Quad"), AddStandardStreamMap(effect, u"Map"));
    AddTextureObject(pass, u"baseMap", texture, 0);
    ASSERT_NE(OpenWindow(effect), nullptr);
    // This pointer is compared after each rename; a sampler that was deleted and made anew would
    // give another one.
    LuSampler *sampler = pass->GetSampler(u"baseMap");
    ASSERT_NE(sampler, nullptr);

    // The host renames the node and then tells the plug-ins; it goes on using the node after.
    sampler->SetName(u"renamed");
    // The message carries the node, which already has its new name, and the address of the old
    // name. The string is a local, so it has to live until Broadcast returns.
    LuString<LuWChar> oldName(u"baseMap");
    host->Broadcast(LU_MSG_NODE_RENAMED, reinterpret_cast<intptr_t>(sampler),
                    reinterpret_cast<intptr_t>(&oldName), nullptr);
    EXPECT_EQ(pass->GetSampler(u"renamed"), sampler);
    // The plug-in must not set the name back to that of the uniform.
    EXPECT_EQ(LuTestText(sampler->GetName()), "renamed");
    // The uniform "baseMap" has no sampler of its name now: no texture reaches it.
    EXPECT_EQ(Frame()[32 * 64 + 32], 0xFF000000u);

    // Named back, the same node binds the texture again.
    sampler->SetName(u"baseMap");
    // This time the old name is "renamed", the one the node had just before.
    LuString<LuWChar> secondName(u"renamed");
    host->Broadcast(LU_MSG_NODE_RENAMED, reinterpret_cast<intptr_t>(sampler),
                    reinterpret_cast<intptr_t>(&secondName), nullptr);
    EXPECT_EQ(pass->GetSampler(u"baseMap"), sampler);
    // Index 32 * 64 + 32 is the middle pixel of the 64 pixel wide frame, green again once the
    // names match.
    EXPECT_EQ(Frame()[32 * 64 + 32], 0xFF00FF00u);
}
