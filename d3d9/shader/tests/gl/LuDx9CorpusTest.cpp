// A corpus of DX9-era HLSL effects (tests/corpus/*.fx) compiled for their targets, linked and
// drawn: each file names its vertex and pixel entry points and targets and the colour expected
// at one pixel of the quad it draws.
//
// The harness plays the device's part: constants start at their defaults (matrices without one
// are identity), every sampler reads a one-colour texture of its kind - 2D (1, 0.5, 0.25, 1),
// cube (0.5, 1, 0.25, 1), volume (0.25, 0.5, 1, 1) - front faces are clockwise, and the quad
// covers the right half of a 64 x 64 target with every vertex element of the declaration below.
#include "LuDx9Assembler.h"
#include "LuDx9HlslCompiler.h"
#include "LuDx9ShaderProgram.h"
#include "LuDx9TestContext.h"

#include <algorithm>
#include <dirent.h>
#include <epoxy/gl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// One effect file with the instructions read from its comment lines. A name whose line is absent
// stays empty, and the test refuses such a file.
struct CorpusFile
{
    std::string name;
    std::string source;
    std::string vsEntry, vsTarget, psEntry, psTarget;
    // The index is the colour buffer, in the order the expect lines stand in the file; the number
    // of entries also decides how many buffers the target gets.
    std::vector<std::vector<float>> expect; // per colour buffer
};

// Returns an empty list when the directory cannot be opened; the test's lower bound on the file
// count turns that into a failure.
std::vector<CorpusFile> LoadCorpus()
{
    std::vector<CorpusFile> files;
    DIR *d = opendir(LU_DX9_TEST_CORPUS_DIR);
    if (!d)
        return files;
    while (dirent *e = readdir(d)) {
        const std::string n = e->d_name;
        // The length test runs first because n.size() - 3 would wrap around for a name such as
        // ".", and compare would throw. It also drops a file called just ".fx".
        if (n.size() < 4 || n.compare(n.size() - 3, 3, ".fx") != 0)
            continue;
        CorpusFile f;
        f.name = n;
        std::ifstream in(std::string(LU_DX9_TEST_CORPUS_DIR) + "/" + n);
        std::stringstream ss;
        ss << in.rdbuf();
        f.source = ss.str();
        std::istringstream lines(f.source);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream w(line);
            std::string slashes, key;
            // Words are split at white space, so "// vs: VertexMain vs_2_0" gives the key "vs:",
            // the entry VertexMain and the target vs_2_0. Without the space after the slashes the
            // line is passed over. The scan covers the whole file, and a later vs: or ps: line
            // replaces an earlier one.
            w >> slashes >> key;
            if (slashes != "//")
                continue;
            if (key == "vs:")
                w >> f.vsEntry >> f.vsTarget;
            else if (key == "ps:")
                w >> f.psEntry >> f.psTarget;
            else if (key.compare(0, 6, "expect") == 0) {
                // The key is matched by its first six letters, so a suffix such as a buffer number
                // is accepted but not used: the order of the lines sets the buffer. A channel
                // missing from the line stays 0.
                std::vector<float> c(4);
                w >> c[0] >> c[1] >> c[2] >> c[3];
                f.expect.push_back(c);
            }
        }
        files.push_back(f);
    }
    closedir(d);
    // readdir promises no order; sorting by name makes the files run in the same sequence
    // everywhere.
    std::sort(files.begin(), files.end(),
              [](const CorpusFile &a, const CorpusFile &b) { return a.name < b.name; });
    return files;
}

// Creates a texture of one colour and leaves it bound to the given unit for the draw. The caller
// deletes the returned name.
unsigned SolidTexture(GLenum target, unsigned unit, const float rgba[4])
{
    unsigned char c[4];
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128 and reads back as 0.502, 0.25 becomes
    // 64 and reads back as 0.251, both well inside the test's tolerance.
    for (int i = 0; i < 4; ++i)
        c[i] = static_cast<unsigned char>(rgba[i] * 255.0f + 0.5f);
    // Eight texels fill the 2 x 2 x 2 volume; a 2D level or a cube face reads the first four.
    std::vector<unsigned char> texels;
    for (int i = 0; i < 8; ++i)
        texels.insert(texels.end(), c, c + 4);
    GLuint t = 0;
    glActiveTexture(GL_TEXTURE0 + unit);
    glGenTextures(1, &t);
    glBindTexture(target, t);
    if (target == GL_TEXTURE_CUBE_MAP) {
        for (GLenum f = 0; f < 6; ++f)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, 2, 2, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, texels.data());
    } else if (target == GL_TEXTURE_3D) {
        glTexImage3D(target, 0, GL_RGBA8, 2, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    } else {
        glTexImage2D(target, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    // GL's default minification filter wants mipmaps, and with level 0 alone the texture would be
    // incomplete and not sample as its colour.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);
    return t;
}

// Defaults, identity for matrices without one, and a texture for every sampler.
void PrepareStage(const LuDx9ConstantTable &table, LuDx9RegisterFile &regs, unsigned unitBase,
                  std::vector<unsigned> &textures)
{
    table.SetDefaults(&regs);
    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static const float t2d[4] = {1, 0.5f, 0.25f, 1}, tcube[4] = {0.5f, 1, 0.25f, 1},
                       t3d[4] = {0.25f, 0.5f, 1, 1};
    LuDx9ConstantTableDesc td;
    table.GetDesc(&td);
    for (unsigned i = 0; i < td.Constants; ++i) {
        LuDx9ConstantHandle h = table.GetConstant(nullptr, i);
        LuDx9ConstantDesc d;
        unsigned n = 1;
        table.GetConstantDesc(h, &d, &n);
        if ((d.Class == LU_DX9_PC_MATRIX_ROWS || d.Class == LU_DX9_PC_MATRIX_COLUMNS) &&
            !d.DefaultValue) {
            // An array of matrices has one element per matrix, and each needs its own identity.
            // Identity leaves a position multiplied by the matrix where the quad put it.
            for (unsigned e = 0; e < d.Elements; ++e)
                table.SetMatrix(&regs, table.GetConstantElement(h, e), identity);
        }
        if (d.RegisterSet == LU_DX9_RS_SAMPLER) {
            // Sampler registers count from 0 in both stages. The base keeps s0 of the vertex stage
            // on a different texture unit from s0 of the pixel stage.
            const unsigned unit = unitBase + d.RegisterIndex;
            if (d.Type == LU_DX9_PT_SAMPLERCUBE)
                textures.push_back(SolidTexture(GL_TEXTURE_CUBE_MAP, unit, tcube));
            else if (d.Type == LU_DX9_PT_SAMPLER3D)
                textures.push_back(SolidTexture(GL_TEXTURE_3D, unit, t3d));
            else
                textures.push_back(SolidTexture(GL_TEXTURE_2D, unit, t2d));
        }
    }
}

// The order and float counts must match a vertex of RightHalfQuad: 4 + 3 + 2 + 2 + 4 + 3 + 3 + 4 +
// 4 = 29 floats.
const std::vector<LuDx9TestElement> kDeclaration = {
    {LU_DX9_USAGE_POSITION, 0, 4},    {LU_DX9_USAGE_NORMAL, 0, 3},
    {LU_DX9_USAGE_TEXCOORD, 0, 2},    {LU_DX9_USAGE_TEXCOORD, 1, 2},
    {LU_DX9_USAGE_COLOR, 0, 4},       {LU_DX9_USAGE_TANGENT, 0, 3},
    {LU_DX9_USAGE_BINORMAL, 0, 3},    {LU_DX9_USAGE_BLENDWEIGHT, 0, 4},
    {LU_DX9_USAGE_BLENDINDICES, 0, 4}};

// Two triangles over clip x 0..1 and y -1..1, which are columns 32 to 63 of the 64-pixel target.
std::vector<float> RightHalfQuad()
{
    const float xy[6][2] = {{0, -1}, {1, -1}, {1, 1}, {0, -1}, {1, 1}, {0, 1}};
    std::vector<float> v;
    for (auto &p : xy) {
        // Texture coordinates are those of a full-screen quad, with v running down: x = 0 gives u
        // = 0.5, and y = 1 gives v = 0. A shader that shows its coordinates therefore sees u from
        // 0.5 to 1.
        const float q[] = {p[0],
                           p[1],
                           0,
                           1, // position
                           0,
                           0,
                           -1, // normal
                           (p[0] + 1) / 2,
                           (1 - p[1]) / 2, // texcoord0
                           0.5f,
                           0.5f, // texcoord1
                           1,
                           1,
                           1,
                           1, // colour
                           1,
                           0,
                           0, // tangent
                           0,
                           1,
                           0, // binormal
                           0.25f,
                           0.75f,
                           0,
                           0, // blend weights
                           0,
                           1,
                           0,
                           0}; // blend indices
        v.insert(v.end(), q, q + sizeof(q) / sizeof(q[0]));
    }
    return v;
}

// Goes from HLSL to bytecode and from there to GLSL, as two steps that can fail separately. The
// constant table comes from the first step; on failure why holds the messages of the step that
// stopped.
bool Compile(const CorpusFile &f, const std::string &entry, const std::string &target,
             std::unique_ptr<LuDx9ShaderCode> *code, std::unique_ptr<LuDx9ConstantTable> *table,
             std::string *why)
{
    std::vector<uint8_t> bytes;
    std::string msgs;
    if (!LuDx9CompileShader(f.source.c_str(), f.source.size(), nullptr, entry.c_str(),
                            target.c_str(), 0, &bytes, &msgs, table)) {
        *why = entry + " (" + target + "): " + msgs;
        return false;
    }
    *code = LuDx9TranslateShader(bytes.data(), bytes.size(), why);
    return *code != nullptr;
}

} // namespace

TEST(LuDx9Corpus, EveryShaderCompilesAndDraws)
{
    LuDx9TestContext ctx;
    ASSERT_TRUE(ctx.Valid()) << ctx.Error();
    const std::vector<CorpusFile> files = LoadCorpus();
    // Keeps a missing or empty corpus from passing as a loop that checks nothing.
    EXPECT_GE(files.size(), 20u);
    for (const CorpusFile &f : files) {
        SCOPED_TRACE(f.name);
        // A fatal assertion leaves the whole test, so the files sorted after a broken one are not
        // run.
        ASSERT_FALSE(f.vsEntry.empty() || f.psEntry.empty() || f.expect.empty());
        std::unique_ptr<LuDx9ShaderCode> vs, ps;
        std::unique_ptr<LuDx9ConstantTable> vsTable, psTable;
        std::string why;
        ASSERT_TRUE(Compile(f, f.vsEntry, f.vsTarget, &vs, &vsTable, &why)) << why;
        ASSERT_TRUE(Compile(f, f.psEntry, f.psTarget, &ps, &psTable, &why)) << why;
        std::string log;
        std::unique_ptr<LuDx9ShaderProgram> prog =
            LuDx9ShaderProgram::Link(vs.get(), ps.get(), &log);
        ASSERT_TRUE(prog) << log << "\n" << vs->glsl << "\n" << ps->glsl;
        const int buffers = static_cast<int>(f.expect.size());
        LuDx9TestTarget target(64, 64, buffers > 1, buffers);
        // New register files for each effect, so no constant set for one file can reach the next.
        LuDx9RegisterFile vsRegs, psRegs;
        std::vector<unsigned> textures;
        PrepareStage(*vsTable, vsRegs, LU_DX9_VERTEX_SAMPLER_UNIT_BASE, textures);
        PrepareStage(*psTable, psRegs, 0, textures);
        prog->Use(&vsRegs, &psRegs);
        prog->SetViewportSize(64, 64); // Direct3D's pixel positions, as the device draws
        LuDx9TestDraw(*prog, kDeclaration, RightHalfQuad());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        for (int b = 0; b < buffers; ++b) {
            // Column 48 lies inside the quad and column 16 in the uncovered left half, which shows
            // that the draw hit its place and not merely the right colour.
            const std::vector<float> got = target.Pixel(48, 32, b);
            const std::vector<float> outside = target.Pixel(16, 32, b);
            for (int c = 0; c < 4; ++c) {
                // 0.02 is about five steps of an 8-bit channel, enough for the rounding of the
                // textures and the target.
                EXPECT_NEAR(got[static_cast<size_t>(c)],
                            f.expect[static_cast<size_t>(b)][static_cast<size_t>(c)], 0.02)
                    << "buffer " << b << " channel " << c;
                // An exact comparison, because a pixel the quad does not touch must keep the
                // cleared value in all four channels, alpha included.
                EXPECT_EQ(outside[static_cast<size_t>(c)], 0.0f)
                    << "buffer " << b << " channel " << c;
            }
        }
        for (unsigned t : textures)
            glDeleteTextures(1, &t);
    }
}
