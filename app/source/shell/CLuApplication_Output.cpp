// The output window: pane 1002 holding a read-only editor window into which the host and the
// plug-ins write, and the way back from a compile message line to its shader (double-click and
// the next-message key).
#include "CLuApplication.h"
#include "LuEditor.h"
#include "LuEffectWorkspace.h"
#include "LuFormat.h"
#include "LuOutputLineParser.h"
#include "LuUnicode.h"
#include "LuWindowData.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <QWidget>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

const int kOutputPaneID = 1002;
const int kOutputIcon = 48;

bool HaveWidgets()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

void OutputLineDoubleClicked(const LuWChar *text, int line)
{
    if (CLuApplication *app = LuGetApplication())
        app->OnOutputDoubleClick(text, line);
}

} // namespace

bool CLuApplication::IsOutputInPane()
{
    QWidget *host = FindPane(kOutputPaneID);
    return outputWindow && host && outputWindow->parentWidget() == host;
}

void CLuApplication::CreateOutputWindow()
{
    if (!HaveWidgets() || IsOutputInPane())
        return;
    QWidget *host = FindPane(kOutputPaneID);
    if (!host)
        host = CreatePane(kOutputPaneID, u"Output", 4, nullptr);
    bool inPane = host != nullptr;
    if (!host)
        host = OutputHolder();

    bool created = false;
    if (!outputWindow) {
        QWidget *editor =
            LuEditorCreateWindow(host, LU_WS_CHILD | LU_WS_VISIBLE | LU_WS_CLIPCHILDREN);
        if (!editor)
            return;
        outputWindow = editor;
        LuEditorClearKeywords(editor);
        LuEditorSetEditable(editor, 0);
        LuEditorRegisterDoubleClickCB(editor, OutputLineDoubleClicked);
        created = true;
    } else if (outputWindow->parentWidget() != host) {
        // The text written while no pane could be had moves into the pane with its window.
        outputWindow->setParent(host);
        // Once the pane is laid out, its newest lines fill it: the view the window had while
        // kept unseen may have scrolled its text out of sight.
        QPointer<QWidget> moved = outputWindow;
        QTimer::singleShot(0, moved, [moved] {
            LuEditorSetCursorPos(moved, 0, 0);
            LuEditorSetCursorPos(moved, INT_MAX, 0);
        });
    }
    outputWindow->setGeometry(host->rect());
    outputWindow->show();
    outputWindow->repaint();

    if (inPane) {
        host->setWindowTitle(QStringLiteral("Output"));
        UpdateWindowEntry(host);
        const QIcon *icon = GetIcon(kOutputIcon, 0);
        QIcon shown = icon ? *icon : QIcon();
        SetPaneIcon(kOutputPaneID, shown);
        RegisterWindow(host, LU_WINDOW_KIND_PANE, true, shown, false, kOutputPaneID);
    }
    if (created)
        OutputText(u"KORVAN LUMORA\n");
}

QWidget *CLuApplication::OutputHolder()
{
    if (!outputHolder) {
        // Shown but never on screen, so that the editor gets its size and lays its text out as
        // it would in the pane.
        outputHolder = new QWidget;
        outputHolder->setObjectName(QStringLiteral("LuOutputHolder"));
        outputHolder->setAttribute(Qt::WA_DontShowOnScreen);
        // It never keeps the program running once the main window is closed.
        outputHolder->setAttribute(Qt::WA_QuitOnClose, false);
        outputHolder->resize(640, 240);
        outputHolder->show();
    }
    return outputHolder;
}

void CLuApplication::PaneHostGoing(int paneID, QWidget *host)
{
    if (!host)
        return;
    // A registered window that goes with its pane leaves the Window menu.
    UnregisterWindow(host);
    // The Output pane's text outlives its pane: the window waits, unseen, for the pane to come
    // back (closed and shown again, or made anew by a docking layout).
    if (paneID == kOutputPaneID && outputWindow && host->isAncestorOf(outputWindow) &&
        HaveWidgets()) {
        outputWindow->setParent(OutputHolder());
    }
}

QWidget *CLuApplication::GetOutputWindow()
{
    return outputWindow;
}

void CLuApplication::DestroyOutputHolder()
{
    delete outputHolder.data();
}

void CLuApplication::OutputText(const LuWChar *format, ...)
{
    if (!format)
        return;
    QPointer<QWidget> active = HaveWidgets() ? QApplication::activeWindow() : nullptr;
    if (!IsOutputInPane()) {
        CreateOutputWindow();
        ShowPane(kOutputPaneID, true);
    }
    std::vector<LuWChar> buffer(8192);
    va_list args;
    va_start(args, format);
    LuFormatV(buffer.data(), 8192, format, args);
    va_end(args);
    buffer[8191] = 0;

    if (outputWindow) {
        LuEditorAddText(outputWindow, buffer.data());
        if (QWidget *pane = outputWindow->parentWidget())
            pane->update();
    } else {
        outputText += buffer.data();
    }
    // Text that no pane shows is echoed where a terminal shows it.
    if (!IsOutputInPane()) {
        std::string utf8 = LuUtf16ToUtf8(buffer.data());
        std::fputs(utf8.c_str(), stdout);
        std::fflush(stdout);
    }
    // Writing output never takes the activation away from the window that had it.
    if (active && QApplication::activeWindow() != active)
        active->activateWindow();
}

void CLuApplication::ClearOutput()
{
    outputText.clear();
    if (!outputWindow)
        return;
    LuEditorClearContent(outputWindow);
    lastCompileMessageLine = -1;
}

std::u16string CLuApplication::GetOutputText()
{
    if (!outputWindow)
        return outputText;
    int size = LuEditorGetContentSize(outputWindow);
    if (size <= 0)
        return std::u16string();
    std::vector<LuWChar> content(static_cast<size_t>(size));
    LuEditorGetContent(outputWindow, content.data(), size);
    return std::u16string(content.data());
}

void CLuApplication::OnOutputDoubleClick(const LuWChar *text, int index)
{
    LuOutputLineParser parser;
    if (!parser.Parse(text, workspace))
        return;
    lastCompileMessageLine = index;
    Broadcast(LU_MSG_GOTO_SHADER_LINE, reinterpret_cast<intptr_t>(&parser.GetRecord()), 0, nullptr);
}

void CLuApplication::OnNextCompileMessage()
{
    QPointer<QWidget> editor = outputWindow;
    if (!editor)
        return;
    int chosen =
        LuFindNextCompileMessage(lastCompileMessageLine, [editor](int after, const LuWChar *start) {
            return editor ? LuEditorFindLine(editor, after, start) : -1;
        });
    if (chosen >= 0)
        LuEditorEmulateDblClick(editor, chosen);
    lastCompileMessageLine = chosen;
}
