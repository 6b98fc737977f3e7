// A program the workspace test starts from a copy of the program's folder: the program's own
// start-up with the command line it is given, then the File commands driven through the
// application object with a scripted file dialog. Modes:
//   write <file>                       builds a small workspace and saves it as <file>
//   roundtrip <file> <saveAs> <report> <screenshot>
//                                      starts with /NOLOGO /OPEN <file>, saves it as <saveAs>
//                                      (Save As command, answered by the scripted dialog),
//                                      closes it, opens <saveAs>, and writes what it saw
// The exit code is 0 when every step succeeded.
#include "CLuApplication.h"
#include "CLuMainFrameWindow.h"
#include "LuEffectWorkspace.h"
#include "LuGeneralPreferenceData.h"
#include "LuScriptedUiServices.h"
#include "LuShader.h"
#include "LuStringVariable.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QSurfaceFormat>
#include <QTimer>
#include <cstdlib>
#include <fstream>

namespace {

std::string Utf8(const std::u16string &text)
{
    return QString::fromStdU16String(text).toStdString();
}

std::string Text(const LuString<LuWChar> &text)
{
    return text.GetBuffer() ? Utf8(text.GetBuffer()) : std::string();
}

// Every node with its type chain, name and value (a shader's code), one line each, indented by
// depth. The settings branch is left out: every save rewrites its save time and base folder.
void Dump(LuNode *node, int depth, std::string &out)
{
    if (!node || (depth == 1 && Text(node->GetName()) == "LU_REGISTRY"))
        return;
    LuString<LuWChar> value;
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + Text(node->GetTypeChain()) + " '" +
           Text(node->GetName()) + "'";
    if (node->GetStringValue(&value))
        out += " = " + Text(value);
    if (auto *shader = dynamic_cast<LuShader *>(node))
        out += " code " + Text(shader->GetShaderCode());
    out += "\n";
    for (int i = 0; i < node->GetNumChildren(); ++i)
        Dump(node->GetChild(i), depth + 1, out);
}

LuNode *Add(CLuApplication &app, LuNode *parent, const char16_t *type, const char16_t *name)
{
    LuNode *node = app.CreateNode(type);
    if (!node)
        return nullptr;
    node->SetName(name);
    if (!parent->AddChild(node)) {
        delete node;
        return nullptr;
    }
    return node;
}

bool Write(CLuApplication &app, const std::u16string &file)
{
    LuEffectWorkspace *workspace = app.GetWorkspace();
    if (!workspace)
        return false;
    LuNode *group = Add(app, workspace, u"LuEffectGroup", u"Round Trip");
    LuNode *effect = group ? Add(app, group, u"LuDirectXEffect", u"Glow") : nullptr;
    LuNode *pass = effect ? Add(app, effect, u"LuPass", u"First Pass") : nullptr;
    LuNode *note = effect ? Add(app, effect, u"LuStringVariable", u"note") : nullptr;
    LuNode *shader = pass ? Add(app, pass, u"LuHLSLShader", u"Pixel") : nullptr;
    if (!note || !shader)
        return false;
    static_cast<LuStringVariable *>(note)->SetValue(u"kept \u00e9 across saves");
    static_cast<LuShader *>(shader)->SetCode(u"float4 main() : COLOR { return 1; }");
    // The same tree also becomes the program's default-workspace template.
    std::u16string templateFile = app.GetProgramDirectory() + u"UserData/DefaultWorkspace.luw";
    return app.OnFileSaveAs(file.c_str()) && app.OnFileSaveAs(templateFile.c_str());
}

// A line in the probe plug-in's log, so the test can tell which command a message belongs to.
void Mark(const char *text)
{
    if (const char *path = std::getenv("LU_SHELL_PROBE_LOG"))
        std::ofstream(path, std::ios::app) << "Mark " << text << "\n";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "xcb_egl");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    QSurfaceFormat::setDefaultFormat(format);

    CLuApplication app;
    QApplication framework(argc, argv);
    LuScriptedUiServices ui;
    LuSetUiServices(&ui);
    std::string mode = argv[1];
    std::u16string file = QString::fromLocal8Bit(argv[2]).toStdU16String();
    int result = 1;

    if (mode == "write") {
        if (app.InitInstance({u"/NOLOGO"}) && Write(app, file))
            result = 0;
    } else if (mode == "roundtrip" && argc >= 6) {
        std::u16string saveAs = QString::fromLocal8Bit(argv[3]).toStdU16String();
        std::ofstream report(argv[4]);
        bool ok = app.InitInstance({u"/NOLOGO", u"/OPEN", file});
        std::string opened, reopened;
        Dump(app.GetWorkspace(), 0, opened);
        report << "title-opened: " << Utf8(app.GetTitleText()) << "\n";

        // Two copies of the template: the first stays usable after the second is made.
        LuEffectWorkspace *firstCopy = app.GetDefaultWorkspaceCopy();
        LuEffectWorkspace *secondCopy = app.GetDefaultWorkspaceCopy();
        std::string firstTree, secondTree;
        Dump(firstCopy, 0, firstTree);
        Dump(secondCopy, 0, secondTree);
        report << "template-copies: " << (firstCopy && secondCopy && firstCopy != secondCopy)
               << " same: " << (firstTree == secondTree)
               << " has-group: " << (firstTree.find("'Round Trip'") != std::string::npos) << "\n";

        ui.QueueSaveFileName(saveAs);
        bool saved = app.OnWorkspaceCommand(LU_CMD_SAVE_AS);
        report << "saved: " << saved << "\n";
        report << "title-saved: " << Utf8(app.GetTitleText()) << "\n";

        // Preferences: the refresh timers of the main window follow the record, and the page
        // the sheet closed on is remembered.
        LuGeneralPreferenceData preferences;
        app.GetGeneralPreferences(&preferences);
        preferences.textureRefresh = 1;
        preferences.textureRefreshPeriod = 2.5f;
        preferences.modelRefresh = 1;
        preferences.modelRefreshPeriod = 0.0f;
        app.SetGeneralPreferences(&preferences);
        QTimer *textureTimer =
            app.GetMainWindow()->findChild<QTimer *>(QStringLiteral("timer_1000"));
        QTimer *modelTimer = app.GetMainWindow()->findChild<QTimer *>(QStringLiteral("timer_1001"));
        report << "timers: "
               << (textureTimer && textureTimer->isActive() ? textureTimer->interval() : -1) << " "
               << (modelTimer && !modelTimer->isActive()) << "\n";
        app.PreferencesClosed(2);
        report << "preferences-page: " << app.GetLastPreferencesPageIndex() << "\n";
        preferences.textureRefresh = 0;
        app.SetGeneralPreferences(&preferences);

        Mark("close");
        bool closed = app.OnWorkspaceCommand(LU_CMD_CLOSE_WORKSPACE);
        Mark("closed");
        report << "closed: " << closed << " workspace: " << (app.GetWorkspace() != nullptr)
               << " save-as-enabled: " << app.IsWorkspaceCommandEnabled(LU_CMD_SAVE_AS)
               << " title: " << Utf8(app.GetTitleText()) << "\n";

        Mark("open");
        bool reopenedOk = app.OnFileOpen(saveAs.c_str());
        Mark("opened");
        Dump(app.GetWorkspace(), 0, reopened);
        report << "reopened: " << reopenedOk << "\n";
        report << "title-reopened: " << Utf8(app.GetTitleText()) << "\n";
        report << "same-tree: " << (opened == reopened) << "\n";
        // Two recent workspaces now (the copy, then the original): a third entry does nothing,
        // the second opens the original again.
        LuEffectWorkspace *before = app.GetWorkspace();
        bool third = app.OnWorkspaceCommand(LU_CMD_RECENT_FILE_FIRST + 3);
        report << "recent-third: " << third << " unchanged: " << (app.GetWorkspace() == before)
               << "\n";
        bool second = app.OnWorkspaceCommand(LU_CMD_RECENT_FILE_FIRST + 1);
        report << "recent-second: " << second << " title: " << Utf8(app.GetTitleText()) << "\n";
        report << "--- opened\n" << opened << "--- reopened\n" << reopened;
        report << "--- messages\n";
        for (const LuUiCall &call : ui.GetMessageBoxes())
            report << Utf8(call.text) << "\n";

        if (QWidget *frame = app.GetMainWindow()) {
            QApplication::processEvents();
            frame->grab().toImage().save(QString::fromLocal8Bit(argv[5]));
        }
        if (ok && saved && closed && reopenedOk && opened == reopened)
            result = 0;
    }
    app.ExitInstance();
    LuSetUiServices(nullptr);
    return result;
}
