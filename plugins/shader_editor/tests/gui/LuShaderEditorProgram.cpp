/*
 * Drives the running program for the shader editor's tests: it prepares the copied workspace file,
 * finds shaders in the workspace tree and reaches into the active editor frame. The free functions
 * work on whatever driver they are given, while the class owns one and forwards to them. The edits
 * travel in the driver's options as a callback, so they have to be known when the class is
 * constructed. Opening a shader expands the rows from the top down, then double-clicks the last
 * one. Reading or clicking code goes to the "@mdi" frame, so a test waits for its editor first.
 */
#include "LuShaderEditorProgram.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

const char kShaderTree[] = "@pane:1000 > CLuWorkspaceEditorTreeCtrl";
const char kHLSLEffect[] = "Textured/Textured/Textured_HLSL";
const char kGLSLEffect[] = "Textured/Textured/Textured_GLSL";

namespace {

// The assembly pass joins the HLSL effect after its first pass; it draws the effect's cube, so
// the preview shows the effect without a rendering error.
const char kAsmPass[] = R"(    <LuPass NAME="Asm Pass" API="D3D" PASS_INDEX="1" ENABLED="TRUE">
     <LuCameraReference NAME="Camera" API="" USE_ACTIVE_CAMERA="TRUE"/>
     <LuModelReference NAME="Cube" API=""/>
     <LuShader NAME="Asm Vertex" API="D3D" PIXEL_SHADER="FALSE"><LuShaderCode TYPE="TEXT"><![CDATA[vs_1_1
dcl_position v0
m4x4 oPos, v0, c0
]]></LuShaderCode></LuShader>
     <LuShader NAME="Asm Pixel" API="D3D" PIXEL_SHADER="TRUE"><LuShaderCode TYPE="TEXT"><![CDATA[ps_1_1
mov r0, c1
]]></LuShaderCode></LuShader>
     <LuStreamMapReference NAME="Stream Mapping" API=""/>
     <LuFloatVariable NAME="gloss" API="" ARTIST_EDITABLE="FALSE" VARIABLE_SEMANTIC="" VALUE="0.750000" MIN="0.000000" MAX="1.000000" CLAMP="FALSE"/>
     <LuMatrixVariable NAME="world" API="" ARTIST_EDITABLE="FALSE" VARIABLE_SEMANTIC="" VALUE_0="1.000000" VALUE_1="0.000000" VALUE_2="0.000000" VALUE_3="0.000000" VALUE_4="0.000000" VALUE_5="1.000000" VALUE_6="0.000000" VALUE_7="0.000000" VALUE_8="0.000000" VALUE_9="0.000000" VALUE_10="1.000000" VALUE_11="0.000000" VALUE_12="0.000000" VALUE_13="0.000000" VALUE_14="0.000000" VALUE_15="1.000000"/>
    </LuPass>
)";

} // namespace

void LuPrepareShaderEditorFolder(const fs::path &folder, const LuWorkspaceEdits &edits)
{
    fs::path file = folder / "Examples" / "Textured.luw";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string workspace = text.str();
    // The example is written with CRLF line ends.
    const std::string passEnd = "    </LuPass>";
    // A file without this text, or one that could not be read and so came out empty, is left
    // untouched, and the edits are not applied either.
    size_t end = workspace.find(passEnd);
    if (end == std::string::npos)
        return;
    end = workspace.find('\n', end) + 1;
    std::string pass = kAsmPass;
    // The literal above holds bare line feeds. Each search resumes two characters on, past the
    // "\r\n" just written; from one character on it would find the same line feed again and loop
    // forever.
    for (size_t at = pass.find('\n'); at != std::string::npos; at = pass.find('\n', at + 2))
        pass.replace(at, 1, "\r\n");
    workspace.insert(end, pass);
    // The edits run in order on the text that already holds the assembly pass, so one may change
    // that pass or the result of an earlier edit. An edit whose text is not found is skipped
    // without a sign.
    for (const auto &edit : edits) {
        size_t at = workspace.find(edit.first);
        if (at != std::string::npos)
            workspace.replace(at, edit.first.size(), edit.second);
    }
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // when the function returns.
    std::ofstream(file, std::ios::trunc) << workspace;
}

namespace {

LuProgramOptions Options(const LuWorkspaceEdits &edits)
{
    LuProgramOptions options;
    options.workspace = "Textured.luw";
    // The edits are captured by copy because the callback lives on in the options, while the
    // caller's object may be a temporary such as the constructor's default argument.
    options.prepare = [edits](const fs::path &folder) {
        LuPrepareShaderEditorFolder(folder, edits);
    };
    return options;
}

// "A/B" gives two parts, an empty path none. A trailing slash adds nothing, but a doubled one
// gives an empty part.
std::vector<std::string> Split(const std::string &path)
{
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '/');)
        parts.push_back(part);
    return parts;
}

bool RowVisible(LuProgramDriver &program, const std::string &path);

// Rows below the tree's visible part are scrolled to, as a user scrolls with the wheel.
bool Reach(LuProgramDriver &program, const std::string &path)
{
    // Looks before each scroll, so a row already in view costs no wheel step. The wheel turns one
    // way, which means a row above the visible part is not reached.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (program.WidgetExists(kShaderTree) && RowVisible(program, path))
            return true;
        program.Wheel(kShaderTree, -2);
    }
    // The loop ends on a wheel step, so its effect still needs this one look.
    return RowVisible(program, path);
}

// Reads the rows afresh on each call, since scrolling moves them. A row counts as visible when its
// centre lies in the tree's rectangle, so one cut off at the edge passes while its middle shows; a
// path that is not listed gives false.
bool RowVisible(LuProgramDriver &program, const std::string &path)
{
    QRect view = program.WidgetRect(kShaderTree);
    for (const QJsonValue &row : program.ViewRows(kShaderTree)) {
        QJsonObject object = row.toObject();
        if (object.value(QStringLiteral("path")).toString().toStdString() != path)
            continue;
        // The order is x, y, width, height. Missing numbers read as 0, and a rectangle of zero
        // size is invalid, so such a row counts as not visible.
        QJsonArray r = object.value(QStringLiteral("rect")).toArray();
        QRect rect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
        return rect.isValid() && view.contains(rect.center());
    }
    return false;
}

// Succeeds without touching the row when it is already expanded or has no children. A path the
// tree does not list fails, so the parents have to be expanded first.
bool Expand(LuProgramDriver &program, const std::string &path)
{
    for (const QJsonValue &row : program.ViewRows(kShaderTree)) {
        QJsonObject object = row.toObject();
        if (object.value(QStringLiteral("path")).toString().toStdString() != path)
            continue;
        if (object.value(QStringLiteral("expanded")).toBool() ||
            object.value(QStringLiteral("children")).toInt() == 0)
            return true;
        // The click makes the row current, so that the Right key expands this row and not another;
        // it needs the row in view, hence Reach first.
        return Reach(program, path) && program.ClickItem(kShaderTree, path) && program.Key("Right");
    }
    return false;
}

} // namespace

bool LuOpenShaderEditor(LuProgramDriver &program, const std::string &effect,
                        const std::string &pass, const std::string &shader)
{
    std::string path;
    // For kHLSLEffect and "Pass 0" path grows through "Textured", "Textured/Textured" and
    // "Textured/Textured/Textured_HLSL" to that path with "/Pass 0" added, four rows in all.
    for (const std::string &part : Split(effect + "/" + pass)) {
        path += (path.empty() ? "" : "/") + part;
        if (!Expand(program, path))
            return false;
    }
    return Reach(program, path + "/" + shader) &&
           program.DoubleClickItem(kShaderTree, path + "/" + shader);
}

std::vector<std::string> LuShaderEditorTitles(LuProgramDriver &program)
{
    return program.MdiTitlesBesidePreviews();
}

bool LuWaitForShaderEditor(LuProgramDriver &program, const std::string &title, bool active)
{
    return program.WaitForMdiChild(title, active);
}

bool LuClickIntoShaderCode(LuProgramDriver &program, const std::string &control)
{
    // The width is needed to choose the click point: a control 400 wide is clicked 60 from its
    // left edge, one 40 wide at 20.
    QRect rect = program.WidgetRect("@mdi > " + control);
    if (!rect.isValid())
        return false;
    // Into the first line near its start (the frame may reach beyond the visible area), then to
    // the end.
    return program.Click("@mdi > " + control, QPoint(std::min(rect.width() / 2, 60), 12)) &&
           program.Key("Ctrl+End");
}

std::string LuShaderEditorText(LuProgramDriver &program, const std::string &selector)
{
    return program.WidgetText("@mdi > " + selector);
}

// --- the program with the shader editor's workspace ---

LuShaderEditorProgram::LuShaderEditorProgram(const LuWorkspaceEdits &edits)
    : program(Options(edits))
{}

bool LuShaderEditorProgram::Start()
{
    return program.Start();
}

bool LuShaderEditorProgram::OpenShader(const std::string &effect, const std::string &pass,
                                       const std::string &shader)
{
    return LuOpenShaderEditor(program, effect, pass, shader);
}

bool LuShaderEditorProgram::WaitForEditor(const std::string &title, bool active)
{
    return LuWaitForShaderEditor(program, title, active);
}

std::vector<std::string> LuShaderEditorProgram::EditorTitles()
{
    return LuShaderEditorTitles(program);
}

bool LuShaderEditorProgram::ClickIntoCode(const std::string &control)
{
    return LuClickIntoShaderCode(program, control);
}

std::string LuShaderEditorProgram::Text(const std::string &selector)
{
    return LuShaderEditorText(program, selector);
}

std::string LuShaderEditorProgram::NodeCode(const std::string &path)
{
    return program.NodeXml(path);
}
