#include "LuProgramExamples.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Quad
{
    float left, top, right, bottom;
};

bool Fail(std::string *error, const std::string &why)
{
    if (error)
        *error = why;
    return false;
}

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%f", double(value));
    return text;
}

// A text .x file of one top-level mesh per quad (so one draw each), in the z = 0 plane facing
// a camera on the negative z axis: wound clockwise as seen from there, normals towards it,
// texture coordinates over the whole texture.
std::string QuadsFile(const std::vector<Quad> &quads)
{
    std::ostringstream x;
    x << "xof 0303txt 0032\n\n";
    for (size_t i = 0; i < quads.size(); ++i) {
        const Quad &q = quads[i];
        const float corners[4][2] = {
            {q.left, q.top}, {q.right, q.top}, {q.right, q.bottom}, {q.left, q.bottom}};
        x << "Mesh Quad" << i << " {\n  4;\n";
        for (int c = 0; c < 4; ++c)
            x << "  " << Number(corners[c][0]) << ";" << Number(corners[c][1]) << ";0.000000;"
              << (c == 3 ? ";" : ",") << "\n";
        x << "  2;\n  3;0,1,2;,\n  3;0,2,3;;\n";
        x << "  MeshNormals {\n    1;\n    0.000000;0.000000;-1.000000;;\n"
             "    2;\n    3;0,0,0;,\n    3;0,0,0;;\n  }\n";
        x << "  MeshTextureCoords {\n    4;\n    0.000000;0.000000;,\n    1.000000;0.000000;,\n"
             "    1.000000;1.000000;,\n    0.000000;1.000000;;\n  }\n}\n";
    }
    return x.str();
}

bool ReadText(const fs::path &file, std::string &text, std::string *error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Fail(error, "cannot read " + file.string());
    std::stringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

bool WriteText(const fs::path &file, const std::string &text, std::string *error)
{
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
        return Fail(error, "cannot write " + file.string());
    return true;
}

// Replaces the n-th occurrence (0 first) of what; false when there is none.
bool Replace(std::string &text, const std::string &what, const std::string &with, int n = 0)
{
    size_t at = text.find(what);
    for (; n > 0 && at != std::string::npos; --n)
        at = text.find(what, at + what.size());
    if (at == std::string::npos)
        return false;
    text.replace(at, what.size(), with);
    return true;
}

// The Textured example's text, edited by each (what, with, occurrence); false naming the first
// edit whose text is not there.
struct Edit
{
    std::string what;
    std::string with;
    int occurrence;
};

bool EditedExample(const fs::path &examples, const std::vector<Edit> &edits, std::string &text,
                   std::string *error)
{
    if (!ReadText(examples / "Textured.luw", text, error))
        return false;
    for (const Edit &edit : edits)
        if (!Replace(text, edit.what, edit.with, edit.occurrence))
            return Fail(error, "the Textured example has no \"" + edit.what + "\"");
    return true;
}

const char kAmbientVariable[] = "<LuColorVariable NAME=\"ambientColor\" API=\"\" "
                                "ARTIST_EDITABLE=\"TRUE\" VARIABLE_SEMANTIC=\"\" "
                                "VALUE_0=\"0.250000\" VALUE_1=\"0.250000\" "
                                "VALUE_2=\"0.300000\" VALUE_3=\"1.000000\"/>";
const char kPulseVariable[] = " <LuFloatVariable NAME=\"pulse\" API=\"\" "
                              "ARTIST_EDITABLE=\"FALSE\" VARIABLE_SEMANTIC=\"SinTime0_X\" "
                              "VALUE=\"0.000000\" MIN=\"-1.000000\" MAX=\"1.000000\" "
                              "CLAMP=\"FALSE\"/>";

} // namespace

fs::path LuPulsingExample(const fs::path &examples)
{
    return examples / "Pulse.luw";
}

fs::path LuManyDrawsExample(const fs::path &examples, int draws)
{
    return examples / ("Draws" + std::to_string(draws) + ".luw");
}

bool LuWritePulsingExample(const fs::path &examples, std::string *error)
{
    const std::string variable = std::string(kAmbientVariable) + kPulseVariable;
    const std::vector<Edit> edits = {
        // The Direct3D effect: positions straight to the view, the pulsing colour.
        {".\\Media\\Models\\Cube.x", ".\\Media\\Models\\Quad.x", 0},
        {kAmbientVariable, variable, 0},
        {"Output.Position = mul(matViewProjection, Input.Position);",
         "Output.Position = float4(Input.Position.xy, 0.5, 1.0);", 0},
        {"float4 ambientColor;", "float4 ambientColor; float pulse;", 0},
        {"return float4(base.rgb * (ambientColor.rgb + diffuse), base.a);",
         "return float4(0.5 + 0.5 * pulse, 0.25, 0.6, 1.0);", 0},
        // The OpenGL effect likewise.
        {".\\Media\\Models\\Torus.x", ".\\Media\\Models\\Quad.x", 0},
        {kAmbientVariable, variable, 1},
        // Mirrored: the OpenGL viewer culls the faces Direct3D's winding shows it as the back.
        {"gl_Position = ftransform();", "gl_Position = vec4(-gl_Vertex.x, gl_Vertex.y, 0.5, 1.0);",
         0},
        {"uniform vec4 ambientColor;", "uniform vec4 ambientColor; uniform float pulse;", 0},
        {"gl_FragColor  = vec4(base.rgb * (ambientColor.rgb + diffuse), base.a);",
         "gl_FragColor  = vec4(0.5 + 0.5 * pulse, 0.25, 0.6, 1.0);", 0},
    };
    std::string text;
    return EditedExample(examples, edits, text, error) &&
           WriteText(examples / "Media" / "Models" / "Quad.x", QuadsFile({{-1, 1, 1, -1}}),
                     error) &&
           WriteText(LuPulsingExample(examples), text, error);
}

bool LuWriteManyDrawsExample(const fs::path &examples, int draws, std::string *error)
{
    if (draws < 1)
        return Fail(error, "no draws");
    // A grid about as wide as a view of the example's camera (at 60 units, 45 degrees) shows at
    // its default size, each cell one unit with a gap.
    const int columns = int(std::ceil(std::sqrt(draws * 1.6)));
    const int rows = (draws + columns - 1) / columns;
    std::vector<Quad> quads;
    for (int i = 0; i < draws; ++i) {
        const float x = float(i % columns) - columns / 2.0f;
        const float y = rows / 2.0f - float(i / columns);
        quads.push_back({x, y, x + 0.8f, y - 0.8f});
    }
    const std::string model = "Grid" + std::to_string(draws) + ".x";
    std::string text;
    return EditedExample(examples, {{".\\Media\\Models\\Cube.x", ".\\Media\\Models\\" + model, 0}},
                         text, error) &&
           WriteText(examples / "Media" / "Models" / model, QuadsFile(quads), error) &&
           WriteText(LuManyDrawsExample(examples, draws), text, error);
}
