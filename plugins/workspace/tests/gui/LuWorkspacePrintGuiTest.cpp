// Printing shader code from the tree to PDF files under Xvfb: the text of the documents, one
// question for a whole command, and the syntax files chosen by API.
#include "LuWorkspacePrint.h"
#include "LuWorkspaceTestWorkspace.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The text of a PDF file, as the system's PDF tools extract it.
QString PdfText(const QString &file)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!tool.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

class LuWorkspacePrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<LuTestHost>();
        ASSERT_TRUE(LuEffectInit());
        LuPrepareWorkspaceHost(host.get());
        ASSERT_TRUE(ws.Build(host.get()));
        ws.vertexShader->SetCode(u"float4 vs_main(float4 p : POSITION) : POSITION\n{\n"
                                 u"\treturn mul(p, worldViewProj);\n}\n");
        ws.pixelShader->SetCode(u"float4 ps_main() : COLOR\n{\n\treturn tintColour;\n}\n");
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        delete ws.workspace;
        host->workspace = nullptr;
        LuEffectUninitialize();
        host.reset();
    }
    // Points the printer at a new PDF file per document and records the question.
    std::function<bool(QPrinter &)> ToFiles(bool answer)
    {
        return [this, answer](QPrinter &printer) {
            ++questions;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath(QStringLiteral("shader.pdf")));
            return answer;
        };
    }

    std::unique_ptr<LuTestHost> host;
    LuTestWorkspace ws;
    QTemporaryDir dir;
    int questions = 0;
};

} // namespace

TEST_F(LuWorkspacePrintTest, ShaderCodeReachesThePdf)
{
    EXPECT_EQ(LuPrintShaders(ws.vertexShader, ToFiles(true)), 1);
    QString file = dir.filePath(QStringLiteral("shader.pdf"));
    ASSERT_TRUE(QFile::exists(file));
    QString text = PdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("vs_main(float4 p : POSITION)")))
        << text.toStdString();
    // Tabs printed as three spaces.
    EXPECT_TRUE(text.contains(QStringLiteral("   return mul(p, worldViewProj);")))
        << text.toStdString();
    // The picture of the first page, to look at.
    QDir().mkpath(QStringLiteral(LU_SCREENSHOT_DIR));
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                       QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                       QStringLiteral("1"), file,
                       QStringLiteral(LU_SCREENSHOT_DIR "/workspace-print-shader")});
}

// A pass with two shaders: one question, two documents; a cancelled question prints nothing.
TEST_F(LuWorkspacePrintTest, OneQuestionPerCommand)
{
    EXPECT_EQ(LuPrintShaders(ws.pass, ToFiles(true)), 2);
    EXPECT_EQ(questions, 1);
    // The last document is the pixel shader's.
    QString text = PdfText(dir.filePath(QStringLiteral("shader.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("ps_main"))) << text.toStdString();
    questions = 0;
    EXPECT_EQ(LuPrintShaders(ws.effect, ToFiles(false)), 0);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(LuPrintShaders(nullptr, ToFiles(true)), 0);
}

TEST_F(LuWorkspacePrintTest, SyntaxFilesByApi)
{
    std::u16string keywords, rules;
    LuShaderSyntaxFiles(ws.vertexShader, &keywords, &rules);
    EXPECT_EQ(LuTestUtf8(keywords), "UserData\\hlsl_keyword.txt");
    EXPECT_EQ(LuTestUtf8(rules), "data\\hlsl_parser.xml");
    LuShaderSyntaxFiles(ws.glShader, &keywords, &rules);
    EXPECT_EQ(LuTestUtf8(keywords), "UserData\\glsl_keyword.txt");
    EXPECT_EQ(LuTestUtf8(rules), "data\\glsl_parser.xml");
}
