// What the program writes while a user works with faults: a workspace with an empty vertex
// shader opened, a procedural texture generated at a width beyond what the generator makes. In
// the Output pane every quoted name is closed and every message ends its line; in the error log
// (echoed on standard output) no message runs into the next.
#include "LuPreviewDx9ProgramTest.h"
#include "LuProgramCommandTable.h"
#include "LuProgramDriver.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

// Lines with a quote left open: quotes not standing between two letters (as in "don't") come
// in pairs on every line.
std::string LinesWithAnOpenQuote(const std::string &text)
{
    std::string open;
    for (const QString &line : QString::fromStdString(text).split(QLatin1Char('\n'))) {
        int quotes = 0;
        for (int i = 0; i < line.size(); ++i)
            if (line[i] == QLatin1Char('\'') &&
                !(i > 0 && i + 1 < line.size() && line[i - 1].isLetter() && line[i + 1].isLetter()))
                ++quotes;
        if (quotes % 2)
            open += line.toStdString() + "\n";
    }
    return open;
}

// Error-log lines into which a second message ran: its "[file] (line n): " prefix stands after
// the start of the line.
std::string LinesRunTogether(const std::string &log)
{
    std::string joined;
    const QRegularExpression prefix(QStringLiteral("\\[[A-Za-z0-9_.]+\\] \\(line +\\d+\\): "));
    for (const QString &line : QString::fromStdString(log).split(QLatin1Char('\n'))) {
        QRegularExpressionMatchIterator it = prefix.globalMatch(line);
        while (it.hasNext())
            if (it.next().capturedStart() > 0) {
                joined += line.toStdString() + "\n";
                break;
            }
    }
    return joined;
}

// The Direct3D effect's vertex shader without code.
void EmptyVertexShader(const std::filesystem::path &folder)
{
    const std::filesystem::path file = folder / "Examples" / "Textured.luw";
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string start = "<LuHLSLShader NAME=\"Vertex Shader\" API=\"D3D\"";
    const size_t shader = text.find(start);
    ASSERT_NE(shader, std::string::npos);
    const size_t code = text.find("<![CDATA[", shader) + 9;
    const size_t end = text.find("]]>", code);
    ASSERT_NE(end, std::string::npos);
    text.erase(code, end - code);
    std::ofstream(file, std::ios::binary) << text;
}

TEST(LuPreviewDx9MessagesGuiTest, EveryMessageEndsItsLineAndClosesItsQuotes)
{
    LuProgramOptions options;
    options.workspace = "Textured.luw";
    options.prepare = EmptyVertexShader;
    LuProgramDriver p(options);
    ASSERT_TRUE(p.Start()) << p.Error();
    ASSERT_TRUE(p.WaitFor([&] { return LuPreviewOpen(p); }));
    ASSERT_TRUE(p.WaitFor([&] {
        return p.OutputText().find("Vertex shader 'Vertex Shader' in pass 'Pass 0' is empty.") !=
               std::string::npos;
    })) << p.OutputText();
    p.Screenshot("LuPreviewDx9_messages_empty_shader");

    // The procedural texture generator on baseMap (the tree's context menu), generating at a
    // width of 4096: the generator says it keeps 2048, then compiles and generates.
    const char generator[] = "@mdi > LuTextureGeneratorWindow";
    ASSERT_TRUE(p.ClickItem("@pane:1000 > CLuWorkspaceEditorTreeCtrl",
                            "Textured/Textured/Textured_HLSL/baseMap", 3) &&
                p.ChoosePopupItem({"Generator", "Procedural Texture Generator"}) &&
                p.WaitForMdiChild("Procedural texture generator: baseMap"))
        << p.Error();
    ASSERT_TRUE(p.Click(std::string(generator) + " > WidthEdit") && p.Key("Ctrl+A") &&
                p.Type("4096") && p.Click(std::string(generator) + " > GenerateButton"))
        << p.Error();
    ASSERT_TRUE(p.WaitFor([&] { return p.OutputText().find("Done.") != std::string::npos; }))
        << p.OutputText();
    const std::string output = p.OutputText();
    EXPECT_NE(std::string::npos,
              output.find("maximum value allowed for texture dimension is 2048\n"))
        << output;
    EXPECT_NE(std::string::npos, output.find("for texture 'baseMap'\n")) << output;
    EXPECT_EQ("", LinesWithAnOpenQuote(output)) << output;
    EXPECT_EQ("", LuCloseProgram(p, "No"));
    EXPECT_EQ("", LinesRunTogether(p.StandardOutput()));
}

} // namespace
