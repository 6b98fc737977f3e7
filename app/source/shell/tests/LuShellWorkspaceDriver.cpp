// A program the workspace test starts from a copy of the program's folder: the program's own
// start-up with the command line it is given, then the File commands driven through the
// application object with a scripted file dialog. Modes:
//   write <file>                       builds a small workspace and saves it as <file>
//   roundtrip <file> <saveAs> <report> <screenshot>
//                                      starts with /NOLOGO /OPEN <file>, saves it as <saveAs>
//                                      (Save As command, answered by the scripted dialog),
//                                      closes it, opens <saveAs>, and writes what it saw
//   example <file> <report> <screenshot>
//                                      starts with /NOLOGO /OPEN <file> and the program's own
//                                      plug-ins, then expands, selects and renames through the
//                                      workspace tree in pane 1000, and writes what it saw
// The exit code is 0 when every step succeeded.
#include "CLuApplication.h"
#include "CLuMainFrameWindow.h"
#include "LuEffectWorkspace.h"
#include "LuGeneralPreferenceData.h"
#include "LuScriptedUiServices.h"
#include "LuShader.h"
#include "LuStringVariable.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QSurfaceFormat>
#include <QTimer>
#include <QTreeView>
#include <cstdlib>
#include <fstream>

namespace {

// Every row of the view's model below parent, depth first, with its depth.
void CollectRows(const QAbstractItemModel *model, const QModelIndex &parent, int depth,
                 std::vector<std::pair<int, QModelIndex>> &rows)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        QModelIndex index = model->index(row, 0, parent);
        rows.push_back({depth, index});
        CollectRows(model, index, depth + 1, rows);
    }
}

void Settle()
{
    // The tree builds itself on the next turns of the event loop.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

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
        bool saved = app.GetMainFrame()->RouteCommand(LU_CMD_FILE_SAVE_AS);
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
        bool closed = app.GetMainFrame()->RouteCommand(LU_CMD_CLOSE_WORKSPACE);
        Mark("closed");
        // As before the File menu opens: the items follow the program's state.
        app.GetMainFrame()->UpdateCommandStates();
        report << "closed: " << closed << " workspace: " << (app.GetWorkspace() != nullptr)
               << " save-as-enabled: "
               << app.GetMainFrame()->GetCommandAction(LU_CMD_FILE_SAVE_AS)->isEnabled()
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
        bool third = app.GetMainFrame()->RouteCommand(LU_CMD_RECENT_FIRST + 3);
        report << "recent-third: " << third << " unchanged: " << (app.GetWorkspace() == before)
               << "\n";
        bool second = app.GetMainFrame()->RouteCommand(LU_CMD_RECENT_FIRST + 1);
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
    if (mode == "example" && argc >= 5) {
        std::ofstream report(argv[3]);
        bool ok = app.InitInstance({u"/NOLOGO", u"/OPEN", file});
        Settle();
        QWidget *frame = app.GetMainWindow();
        QDockWidget *dock =
            frame ? frame->findChild<QDockWidget *>(QStringLiteral("pane_1000")) : nullptr;
        QTreeView *tree = dock ? dock->findChild<QTreeView *>() : nullptr;
        report << "opened: " << ok << " pane: " << (dock != nullptr)
               << " visible: " << (dock && dock->isVisible()) << " tree: " << (tree != nullptr)
               << "\n";
        bool renamed = false;
        if (tree && tree->model()) {
            tree->expandAll();
            Settle();
            std::vector<std::pair<int, QModelIndex>> rows;
            CollectRows(tree->model(), QModelIndex(), 0, rows);
            QModelIndex effect;
            for (const auto &row : rows) {
                std::string text = row.second.data().toString().toStdString();
                report << "row: " << std::string(static_cast<size_t>(row.first) * 2, ' ') << text
                       << "\n";
                if (text == "Textured_HLSL" && !effect.isValid())
                    effect = row.second;
            }
            if (effect.isValid()) {
                tree->setCurrentIndex(effect);
                tree->scrollTo(effect);
                Settle();
                report << "selected: " << tree->currentIndex().data().toString().toStdString()
                       << "\n";
                // Rename through the view's label editor, as a user types it.
                tree->edit(effect);
                Settle();
                if (QLineEdit *editor = tree->findChild<QLineEdit *>()) {
                    editor->setText(QStringLiteral("Shiny"));
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QApplication::sendEvent(editor, &press);
                    Settle();
                }
                LuNode *node = app.GetWorkspace()
                                   ? app.GetWorkspace()->GetDescendant(u"Shiny", false)
                                   : nullptr;
                renamed = node != nullptr;
                report << "renamed: " << renamed << "\n";
            }
        }
        if (frame) {
            frame->resize(1024, 720);
            Settle();
            frame->grab().toImage().save(QString::fromLocal8Bit(argv[4]));
        }
        if (ok && tree && renamed)
            result = 0;
    }
    app.ExitInstance();
    LuSetUiServices(nullptr);
    return result;
}
