// An editor plug-in for program tests: it edits cameras (no plug-in of the program does) in an
// MDI child holding a plain text control, registered in the Window menu like every editor
// window. It answers no command itself, so the Edit commands with the focus in it take the
// host's fallback route (the control's own cut, copy and paste, a Delete key press). Each
// change of its text is an undo entry of a class of its own, as a real editor's would be: the
// library is built so that the loader really unmaps it when the host unloads it.
#include "ILuApplication.h"
#include "ILuPlugIn.h"
#include "LuNode.h"
#include "LuPlugInKernel.h"
#include "LuUndoOp.h"
#include "LuWindowData.h"

#include <QIcon>
#include <QPlainTextEdit>
#include <QPointer>
#include <map>

namespace {

// The text before and after one change of the editor's text.
class LuProgramTestEditorUndoOp final : public LuUndoOp
{
public:
    LuProgramTestEditorUndoOp(QPlainTextEdit *text, QString before, QString after)
        : LuUndoOp(u"Camera Notes Undo")
        , editor(text)
        , old(std::move(before))
        , current(std::move(after))
    {}

protected:
    void Undo() override { Set(old); }
    void Redo() override { Set(current); }

private:
    void Set(const QString &value)
    {
        if (!editor)
            return;
        QSignalBlocker quiet(editor.data());
        editor->setPlainText(value);
    }

    QPointer<QPlainTextEdit> editor;
    QString old;
    QString current;
};

class LuProgramTestEditorPlugIn final : public ILuEditorPlugIn
{
public:
    LuProgramTestEditorPlugIn()
    {
        info.plugInType = LU_PLUGIN_TYPE_EDITOR;
        info.plugInID = {0x70726f62, 0x6545, 0x6469, {0x74, 0x6f, 0x72, 0, 0, 0, 0, 1}};
        info.nodeTypes[0] = u"LuCamera";
        info.numNodeTypes = 1;
        info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
        info.minorVersion = LU_PLUGIN_MINOR_VERSION;
        const char16_t name[] = u"Test Camera Editor";
        for (size_t i = 0; i < sizeof(name) / sizeof(name[0]); ++i)
            info.name[i] = name[i];
    }
    bool Initialize() override { return true; }
    void Uninitialize() override
    {
        for (auto &open : editors)
            delete open.second.data();
        editors.clear();
    }
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int, intptr_t, intptr_t, const LuPlugInID *) override { return 0; }

    QWidget *OpenEditor(QWidget *, LuNode *node) override
    {
        ILuApplication *app = getLuApp();
        if (!app || !node)
            return nullptr;
        auto found = editors.find(node);
        if (found != editors.end() && found->second)
            return found->second;
        QWidget *frame = app->CreateMDIChildFrame();
        if (!frame)
            return nullptr;
        QString title =
            QStringLiteral("Camera: ") + QString::fromUtf16(node->GetName().GetBuffer());
        frame->setWindowTitle(title);
        auto *text = new QPlainTextEdit(frame);
        text->setObjectName(QStringLiteral("LuProgramTestEditorText"));
        text->setPlainText(QStringLiteral("camera notes"));
        auto *previous = new QString(text->toPlainText());
        QObject::connect(text, &QObject::destroyed, [previous] { delete previous; });
        QObject::connect(text, &QPlainTextEdit::textChanged, [text, previous] {
            ILuApplication *host = getLuApp();
            if (!host)
                return;
            if (host->AddUndoOp(
                    new LuProgramTestEditorUndoOp(text, *previous, text->toPlainText())))
                host->EndUndoOp();
            *previous = text->toPlainText();
        });
        text->show();
        frame->setWindowTitle(title);
        app->RegisterWindow(frame, LU_WINDOW_KIND_MDI_CHILD, true, QIcon(), false, 0);
        QObject::connect(frame, &QObject::destroyed, [frame] {
            if (ILuApplication *host = getLuApp())
                host->UnregisterWindow(frame);
        });
        text->setFocus();
        editors[node] = frame;
        return frame;
    }

    LuPlugInInfo info;
    std::map<LuNode *, QPointer<QWidget>> editors;
};

} // namespace

LU_DEFINE_PLUGIN_LIBRARY(LuProgramTestEditorPlugIn)
