/*
 * Shows the assembly of the frame's current HLSL shader as read-only text in an MDI child, with an
 * instruction count and a caret line below it. Create builds the widgets and then calls Refresh,
 * which reads the shader through the common data each time, so the view keeps no shader pointer of
 * its own. The common data pointer is also the link back to the frame: while it is set, the
 * destructor reports through it, and Close and the failing paths of Create clear it first. The
 * code control passes its menu command and caret moves on to the view.
 */
#include "CLuShaderDisassemblerWindow.h"

#include "CLuShaderEditor.h"
#include "CLuShaderEditorCommonData.h"
#include "CLuShaderEditorKernel.h"
#include "CLuShaderStatusBar.h"
#include "ILuApplication.h"
#include "LuEffect.h"
#include "LuHLSLShader.h"
#include "LuShaderEditorEditingState.h"
#include "LuShaderEditorMDI.h"
#include "LuShaderEditorText.h"
#include "LuShaderFileSave.h"
#include "LuShaderVersionTable.h"

#include <QIcon>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QResizeEvent>

namespace {

const int kDisassemblyIcon = 47;
const int kDefaultSize = 300;

} // namespace

// ----- code control -----

CLuShaderDisassemblerCodeEditor::CLuShaderDisassemblerCodeEditor(CLuShaderDisassemblerWindow *owner)
    : CLuShaderCodeControl(owner)
    , view(owner)
{
    setObjectName(QStringLiteral("CLuShaderDisassemblerCodeEditor"));
}

void CLuShaderDisassemblerCodeEditor::EditPopupMenu(QMenu *menu)
{
    menu->addSeparator();
    QAction *save = menu->addAction(QStringLiteral("&Save..."));
    // The editor is the context object, so the connection ends with it and the raw view pointer is
    // not used afterwards.
    connect(save, &QAction::triggered, this, [this] { view->SaveText(); });
}

void CLuShaderDisassemblerCodeEditor::OnSetCaret()
{
    view->UpdateCaretLine();
    CLuShaderCodeControl::OnSetCaret();
}

LuString<LuWChar> CLuShaderDisassemblerCodeEditor::GetCodeTitle()
{
    return LuString<LuWChar>(view->windowTitle().toStdU16String().c_str());
}

// ----- view -----

CLuShaderDisassemblerWindow::CLuShaderDisassemblerWindow()
{
    setObjectName(QStringLiteral("CLuShaderDisassemblerWindow"));
    // The view's own text; the MDI child carries the title the user reads.
    setWindowTitle(QStringLiteral("Disassemly"));
}

CLuShaderDisassemblerWindow::~CLuShaderDisassemblerWindow()
{
    // The guarded pointer is null after a failed Create or once the MDI child is gone, so a dead
    // window is not unregistered.
    if (ILuApplication *app = getLuApp())
        if (mdiChild)
            app->UnregisterWindow(mdiChild);
    if (commonData)
        commonData->ForgetDisassemblyWindow();
}

QWidget *CLuShaderDisassemblerWindow::PlacedWindow() const
{
    return LuPlacedWindowOf(mdiChild);
}

void CLuShaderDisassemblerWindow::DestroyMDIChild()
{
    // The view sits inside the window it closes. Deletion is left to the event loop, as deleting
    // here would destroy this object while its own method runs.
    if (QMdiSubWindow *sub = LuSubWindowOf(mdiChild)) {
        sub->close();
        sub->deleteLater();
    } else if (mdiChild) {
        mdiChild->deleteLater();
    }
}

bool CLuShaderDisassemblerWindow::Create(CLuShaderEditorCommonData *shared)
{
    commonData = shared;
    ILuApplication *app = getLuApp();
    LuEffect *effect = commonData ? commonData->GetEffect() : nullptr;
    // On false the view has already scheduled its own deletion, so the caller must neither delete
    // nor use it. The cleared pointer makes the destructor skip its report.
    if (!app || !effect) {
        commonData = nullptr;
        deleteLater();
        return false;
    }
    // Every position and size without a value, shown normally.
    LuWindowPlacementData placement;
    if (LuRegistryBranch *branch = LuGetEffectSettingsBranch(effect, false))
        LuLoadDisassemblyPlacement(branch, &placement);
    QRect rect(0, 0, kDefaultSize, kDefaultSize);
    // A stored y counts only together with a stored x. With x 40, width 500 and no y or height,
    // the rectangle lies at (40, 0) and measures 500 by 300.
    if (placement.x != LU_CW_USEDEFAULT)
        rect.moveTo(placement.x, placement.y != LU_CW_USEDEFAULT ? placement.y : 0);
    if (placement.width != LU_CW_USEDEFAULT)
        rect.setWidth(placement.width);
    if (placement.height != LU_CW_USEDEFAULT)
        rect.setHeight(placement.height);

    QWidget *child = app->CreateMDIChildFrame();
    if (!child) {
        // Nothing shows the view: it goes at once.
        commonData = nullptr;
        deleteLater();
        return false;
    }
    mdiChild = child;
    QMdiSubWindow *sub = LuSubWindowOf(child);
    if (sub)
        sub->setGeometry(rect);
    child->setWindowTitle(
        QString::fromStdU16String(LuDisassemblyOpenTitle(LuStdString(effect->GetName()))));

    // From here on the MDI child owns the view and deletes it along with itself.
    setParent(child);
    setGeometry(child->rect());
    statusBar = LuCreateShaderStatusBar(this, &countPane, &caretPane);
    editor = new CLuShaderDisassemblerCodeEditor(this);
    CLuShaderEditorKernel &kernel = GetShaderEditorKernel();
    editor->SetActiveFont(kernel.GetEditorFont());
    editor->SetReadOnly(true);
    editor->ApplySyntax(LU_SYNTAX_ASM);
    // The setGeometry call above ran before the editor and the status bar existed, so they are
    // laid out by hand here.
    resizeEvent(nullptr);

    const QIcon *icon = app->GetIcon(kDisassemblyIcon, 0);
    if (icon)
        child->setWindowIcon(*icon);
    app->RegisterWindow(child, 2, true, icon ? *icon : QIcon(), false, 0);

    if (!dynamic_cast<LuHLSLShader *>(commonData->GetCurrentShader())) {
        // The view cannot show this page: the MDI child made for it goes along with it.
        app->UnregisterWindow(child);
        // The destructor must not repeat the unregistering and the report done by hand here, so
        // both pointers are cleared.
        mdiChild = nullptr;
        CLuShaderEditorCommonData *owner = commonData;
        commonData = nullptr;
        owner->ForgetDisassemblyWindow();
        // Taken out of the child so that the view and the MDI child are each freed by their own
        // deleteLater.
        setParent(nullptr);
        deleteLater();
        if (sub) {
            sub->close();
            sub->deleteLater();
        } else {
            child->deleteLater();
        }
        return false;
    }
    show();
    Refresh();
    UpdateCaretLine();
    LuShowAsPlaced(child, placement);
    if (sub)
        sub->raise();
    return true;
}

void CLuShaderDisassemblerWindow::Close()
{
    // The placement is saved first, while the common data and the MDI child can still be reached.
    if (commonData)
        LuSaveDisassemblyPlacement(commonData->GetEffect(), commonData->GetCurrentShader(),
                                   PlacedWindow());
    // The frame has forgotten the view; its destruction reports nothing back.
    commonData = nullptr;
    DestroyMDIChild();
}

void CLuShaderDisassemblerWindow::SetTitle(const std::u16string &title)
{
    if (!mdiChild)
        return;
    mdiChild->setWindowTitle(QString::fromStdU16String(title));
    if (ILuApplication *app = getLuApp())
        app->UpdateWindowEntry(mdiChild);
}

void CLuShaderDisassemblerWindow::Refresh()
{
    if (!commonData)
        return;
    LuHLSLShader *shader = dynamic_cast<LuHLSLShader *>(commonData->GetCurrentShader());
    // A null cast means either no current shader or one of another kind. The call ends this view,
    // so nothing may follow it.
    if (!shader) {
        commonData->DestroyDisassemblyWindow();
        return;
    }
    // Replaces the opening title that Create set from the effect's name.
    SetTitle(LuDisassemblyShaderTitle(shader));
    if (editor) {
        editor->SetWindowText(LuStdString(shader->GetDisassemblyCode()));
        editor->UpdateVertScrollBar();
        editor->update();
    }
    UpdateInstructionCountLine(shader);
    // The frame hands this to its current page, so page and view renew their counts together.
    if (CLuShaderEditor *frame = commonData->GetFrame())
        frame->UpdateInstructionCount();
}

void CLuShaderDisassemblerWindow::UpdateInstructionCountLine(LuHLSLShader *shader)
{
    LuShowInstructionCount(countPane, shader);
}

void CLuShaderDisassemblerWindow::UpdateCaretLine()
{
    LuShowCaretLine(caretPane, editor);
}

void CLuShaderDisassemblerWindow::SetActiveFont(const QFont *font)
{
    if (editor)
        editor->SetActiveFont(font);
}

void CLuShaderDisassemblerWindow::SaveText()
{
    LuShader *shader = commonData ? commonData->GetCurrentShader() : nullptr;
    if (!shader || !editor)
        return;
    // The shader only selects the kind of save; the text written is what the editor shows.
    LuSaveShaderTextAs(LuShaderSaveKindOf(false, false, shader->IsPixelShader()),
                       [this] { return editor->GetWindowText(); });
}

void CLuShaderDisassemblerWindow::resizeEvent(QResizeEvent *event)
{
    // Create passes null to get the layout alone; the base class receives real events only.
    if (event)
        QWidget::resizeEvent(event);
    LuLayOutAboveStatusBar(this, editor, statusBar);
}
