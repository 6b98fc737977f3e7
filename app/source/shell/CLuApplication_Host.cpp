// The host interface operations that forward to the managers, the workspace-file host, and
// the main frame's windows and panes.
#include "CLuApplication.h"
#include "CLuMDIChildFrame.h"
#include "CLuMainFrameWindow.h"
#include "CLuNodeDatabaseManager.h"
#include "CLuPlugInManager.h"
#include "CLuRegistryManager.h"
#include "CLuUndoManager.h"
#include "CLuVariableManager.h"
#include "CLuXMLManager.h"
#include "LuEffectWorkspace.h"
#include "LuFormat.h"
#include "LuGeneralPreferenceData.h"
#include "LuPaneIDs.h"
#include "LuPath.h"
#include "LuProgressBar.h"
#include "LuRegistryBranch.h"
#include "LuUndoOp.h"
#include "LuUnicode.h"
#include "LuWindowMessage.h"

#include <QApplication>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>

// --- output, status, main frame ---

void *CLuApplication::GetInstanceHandle()
{
    return nullptr;
}

void CLuApplication::SetStatusText(const LuWChar *text)
{
    // Without a main frame the text is dropped, not kept for a later frame. fromUtf16 is given no
    // length, so the text must end with a zero.
    if (!text || !mainFrame)
        return;
    mainFrame->statusBar()->showMessage(QString::fromUtf16(text));
}

QWidget *CLuApplication::GetMainWindow()
{
    return mainFrame;
}

QWidget *CLuApplication::GetMDIClientWindow()
{
    return mainFrame ? mainFrame->GetMdiArea() : nullptr;
}

std::u16string CLuApplication::GetTitleText()
{
    std::u16string title = u"Korvan Lumora 1.6";
    // The file is added only when a workspace exists and its file name is neither null nor empty,
    // so an unsaved workspace shows the bare program title.
    const LuWChar *file = workspace ? workspace->GetFile() : nullptr;
    if (file && file[0])
        title += std::u16string(u" : ") + file;
    return title;
}

void CLuApplication::UpdateTitle()
{
    if (mainFrame)
        mainFrame->setWindowTitle(QString::fromStdU16String(GetTitleText()));
}

void CLuApplication::RecalcFrameLayout()
{
    if (!mainFrame)
        return;
    // update() only schedules a repaint of the frame for the event loop; the panes are handled by
    // a call of their own.
    mainFrame->update();
    mainFrame->RedrawPanes();
}

QMenu *CLuApplication::GetMainMenu()
{
    return mainFrame ? mainFrame->GetMainMenu() : nullptr;
}

namespace {

// Moves a sub-window by the least distance that brings it inside the area's viewport; where it
// is larger than the viewport, its left or top edge is kept inside.
void KeepInsideArea(QMdiSubWindow *sub)
{
    QMdiArea *area = sub->mdiArea();
    // A sub-window outside an area has nothing to be measured against, and moving a maximized or
    // minimized one would disturb a position that its state decides.
    if (!area || sub->isMaximized() || sub->isMinimized())
        return;
    const QSize room = area->viewport()->size();
    QPoint place = sub->pos();
    // The max must stay outermost. In a viewport 800 wide, a window 500 wide at x = 400 gets
    // min(400, 300) = 300 and moves 100 to the left. One 900 wide gets min(x, -100), which is at
    // most -100, and the max lifts that to 0, so its left edge stays in reach.
    place.setX(std::max(0, std::min(place.x(), room.width() - sub->width())));
    place.setY(std::max(0, std::min(place.y(), room.height() - sub->height())));
    if (place != sub->pos())
        sub->move(place);
}

} // namespace

QWidget *CLuApplication::CreateMDIChildFrame()
{
    // The caller gets the inner frame, not the QMdiSubWindow around it, and null when there is no
    // main frame.
    if (!mainFrame)
        return nullptr;
    CLuMDIChildFrame *frame = new CLuMDIChildFrame;
    if (const QIcon *icon = GetIcon(0, 0))
        frame->setWindowIcon(*icon);
    QMdiArea *area = mainFrame->GetMdiArea();
    // Sized before it joins the area: the area places a new window where it finds room for the
    // size it has then, and one sized afterwards reached past the area's edge beside a preview.
    auto *sub = new QMdiSubWindow;
    // setWidget makes the sub-window the frame's parent, and addSubWindow below puts the
    // sub-window under the area. With WA_DeleteOnClose, closing the window deletes the frame too,
    // so a pointer kept by the caller is dead after that.
    sub->setWidget(frame);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Evaluated from left to right, so the size is doubled first and then divided: a 1200 x 900
    // viewport gives 800 x 600. Written as a factor (2 / 3), the integer division would give 0.
    sub->resize(area->viewport()->size() * 2 / 3);
    area->addSubWindow(sub);
    sub->show();
    // The plug-in then sets the window up and may enlarge it where it stands; once it has done
    // so, a window still at the place the area chose is moved to lie whole inside the area. A
    // window the plug-in placed itself (a stored place) stays where it was put.
    const QPoint chosen = sub->pos();
    // The zero timer runs the check from the event loop, after the caller has returned and
    // finished its setup. Passing sub as the context object cancels the call if the window is
    // destroyed first, so the captured pointer is not used after its window is gone.
    QTimer::singleShot(0, sub, [sub, chosen] {
        if (sub->pos() == chosen)
            KeepInsideArea(sub);
    });
    return frame;
}

// --- docking panes ---

int CLuApplication::GetNewPaneID()
{
    // Without a main frame nothing counts the IDs, so repeated calls return the same first plug-in
    // ID.
    return mainFrame ? mainFrame->GetNewPaneID() : LU_PANE_FIRST_PLUGIN;
}

QWidget *CLuApplication::FindPane(int paneID)
{
    return mainFrame ? mainFrame->GetPaneWindow(paneID) : nullptr;
}

QWidget *CLuApplication::CreatePane(int paneID, const LuWChar *title, int position,
                                    const QRect *rect)
{
    if (!mainFrame)
        return nullptr;
    // A null title becomes an empty one, while rect is passed on as it came, null included.
    return mainFrame->CreatePane(paneID, QString::fromUtf16(title ? title : u""), position, rect);
}

void CLuApplication::SetPaneIcon(int paneID, const QIcon &icon)
{
    if (mainFrame)
        mainFrame->SetPaneIcon(paneID, icon);
}

void CLuApplication::ShowPane(int paneID, bool show)
{
    if (mainFrame)
        mainFrame->ShowPane(paneID, show);
}

// --- workspace ---

LuEffectWorkspace *CLuApplication::GetWorkspace()
{
    return workspace;
}

const LuWChar *CLuApplication::GetWorkspacePath()
{
    // Without a workspace the answer is an empty text, not null. With one, the result of its
    // GetPath() goes through unchanged, so callers that need a text still check for null, as
    // RebuildMediaLists does.
    return workspace ? workspace->GetPath() : u"";
}

void CLuApplication::GetEffectDirectory(LuWChar *buffer, int maxChars)
{
    GetDefaultEffectDirectory(buffer, maxChars);
}

QWidget *CLuApplication::OpenEditor(LuNode *node, ILuEditorPlugIn *editor)
{
    // A null editor means "choose one for this node". Null comes back for a null node, when no
    // editor plug-in is found, or when the chosen editor itself returns null.
    if (!node)
        return nullptr;
    if (!editor) {
        CLuPlugInData *found =
            plugInManager ? plugInManager->FindPlugInForNode(LU_PLUGIN_TYPE_EDITOR, node) : nullptr;
        if (!found) {
            // Commands that open a node's editor (the viewers' camera settings among them) would
            // otherwise do nothing visible.
            std::u16string type(node->GetType().GetBuffer());
            // Keeps the part after the last dot, so "A.B" becomes "B". Without a dot rfind returns
            // npos, and npos + 1 wraps around to 0, which keeps the whole name.
            type = type.substr(type.rfind(u'.') + 1);
            SetStatusText((u"No editor: no editor plug-in edits " + type + u" nodes.").c_str());
            return nullptr;
        }
        // The cast relies on the lookup above having asked for LU_PLUGIN_TYPE_EDITOR; a plug-in of
        // another type must not reach this line.
        editor = static_cast<ILuEditorPlugIn *>(found->plugIn);
    }
    return editor->OpenEditor(GetMDIClientWindow(), node);
}

bool CLuApplication::LoadWorkspaceFile(LuEffectWorkspace *target, const LuWChar *path,
                                       const LuWChar *version, bool skipPostLoad)
{
    return workspaceFiles && workspaceFiles->LoadWorkspaceFile(target, path, version, skipPostLoad);
}

void CLuApplication::SetDebugMode(bool debug)
{
    debugMode = debug;
}

bool CLuApplication::IsDebugMode()
{
    return debugMode;
}

bool CLuApplication::IsModified()
{
    return modified;
}

void CLuApplication::SetModified(bool flag)
{
    // Only the flag is stored. The window title is not refreshed from here, and Undo and Redo set
    // the flag through this same method.
    modified = flag;
}

// --- managers ---

const ILuVariableManager *CLuApplication::GetPredefinedVariableManager() const
{
    return predefinedVariables;
}

ILuVariableManager *CLuApplication::GetPredefinedVariableManager()
{
    return predefinedVariables;
}

const ILuVariableManager *CLuApplication::GetPrelinkedVariableManager() const
{
    return prelinkedVariables;
}

ILuVariableManager *CLuApplication::GetPrelinkedVariableManager()
{
    return prelinkedVariables;
}

const ILuRegistryManager *CLuApplication::GetRegistryManager() const
{
    return registryManager;
}

ILuRegistryManager *CLuApplication::GetRegistryManager()
{
    return registryManager;
}

const ILuXMLManager *CLuApplication::GetXMLManager() const
{
    return xmlManager;
}

ILuXMLManager *CLuApplication::GetXMLManager()
{
    return xmlManager;
}

// --- node database ---

LuNodeID CLuApplication::CreateNodeID()
{
    // Called on the class and not through nodeDatabase, so IDs can be made while there is no
    // database.
    return CLuNodeDatabaseManager::CreateNodeID();
}

LuNode *CLuApplication::FindNode(const LuNodeID *id)
{
    return nodeDatabase && id ? nodeDatabase->FindNode(*id) : nullptr;
}

void CLuApplication::RegisterNode(LuNode *node, bool recursive)
{
    if (nodeDatabase)
        nodeDatabase->RegisterNode(node, recursive);
}

void CLuApplication::UnregisterNode(LuNode *node, bool recursive)
{
    if (nodeDatabase)
        nodeDatabase->UnregisterNode(node, recursive);
}

void CLuApplication::LockNodeDatabase()
{
    if (nodeDatabase)
        nodeDatabase->Lock();
}

void CLuApplication::UnlockNodeDatabase()
{
    if (nodeDatabase)
        nodeDatabase->Unlock();
}

void CLuApplication::RenewNodeIDs(LuNode *node, bool recursive)
{
    if (nodeDatabase)
        nodeDatabase->RenewNodeIDs(node, recursive);
}

bool CLuApplication::IsBusy()
{
    return busyCount > 0;
}

void CLuApplication::SetBusy(bool busy)
{
    // Busy is a count, so that nested work can overlap: after two calls with true, one call with
    // false leaves the count at 1 and IsBusy() still true. Each true therefore needs exactly one
    // matching false.
    busyCount += busy ? 1 : -1;
}

// --- preferences ---

float CLuApplication::GetTimeCyclePeriod()
{
    return timeCycle;
}

int CLuApplication::GetCameraMode()
{
    return cameraMode;
}

// --- undo ---

bool CLuApplication::BeginUndoGroup(const LuWChar *name)
{
    return undoManager && undoManager->BeginNamedUndoOp(name);
}

bool CLuApplication::AddUndoOp(LuUndoOp *op)
{
    // The caller gives op away with this call. With no manager to take it, it is deleted here, so
    // the caller must not delete it or go on using it.
    if (!undoManager) {
        delete op;
        return false;
    }
    // The names cross over here: this method maps to the manager's BeginUndoOp, while the
    // manager's own AddUndoOp is reached through AddUndoChild.
    return undoManager->BeginUndoOp(op);
}

void CLuApplication::EndUndoOp()
{
    if (undoManager)
        undoManager->EndUndoOp();
}

void CLuApplication::AddUndoChild(LuUndoOp *op)
{
    // Ownership passes as in AddUndoOp, but no result tells the caller whether op was taken or
    // deleted.
    if (undoManager)
        undoManager->AddUndoOp(op);
    else
        delete op;
}

bool CLuApplication::CanUndo()
{
    return undoManager && undoManager->CanUndo();
}

bool CLuApplication::CanRedo()
{
    return undoManager && undoManager->CanRedo();
}

// An undone or redone step changes the workspace as much as the edit did: a workspace saved
// in between differs from its file again.
void CLuApplication::Undo()
{
    if (!undoManager)
        return;
    // Must be read before the undo. Afterwards CanUndo() speaks of the next step: undoing the only
    // step would leave it false although the workspace has just changed.
    const bool changes = undoManager->CanUndo();
    BeginWaitCursor();
    undoManager->Undo();
    EndWaitCursor();
    if (changes)
        SetModified(true);
}

void CLuApplication::Redo()
{
    if (!undoManager)
        return;
    // Read first for the same reason as in Undo: after the last redoable step CanRedo() would
    // already be false.
    const bool changes = undoManager->CanRedo();
    BeginWaitCursor();
    undoManager->Redo();
    EndWaitCursor();
    if (changes)
        SetModified(true);
}

bool CLuApplication::IsUndoOpOpen()
{
    return undoManager && undoManager->IsUndoOpOpen();
}

void *CLuApplication::GetAcceleratorTable()
{
    return nullptr;
}

// --- workspace-file host ---

bool CLuApplication::IsWorkspaceOpen()
{
    return workspaceOpen;
}

void CLuApplication::SetWorkspaceOpen(bool open)
{
    workspaceOpen = open;
}

void CLuApplication::BeginWaitCursor()
{
    // The cast fails for a plain QCoreApplication and for no application at all, and cursors need
    // a QApplication. Qt stacks override cursors, so each BeginWaitCursor needs its own
    // EndWaitCursor before the former cursor returns.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void CLuApplication::EndWaitCursor()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::restoreOverrideCursor();
}

void CLuApplication::ProgressBegin(const LuWChar *title)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    // Closes a progress window that is still open, so that at most one exists and its pointer is
    // not overwritten while the window is on screen.
    ProgressEnd();
    progressWindow = LuProgressBarCreate(mainFrame, title);
}

void CLuApplication::ProgressCaption(const LuWChar *caption)
{
    LuProgressBarSetCaption(progressWindow, caption);
}

void CLuApplication::ProgressPosition(int percent)
{
    // The percentage is converted to float without scaling, so 50 is passed as 50.0 and not as
    // 0.5.
    LuProgressBarUpdate(progressWindow, static_cast<float>(percent));
}

void CLuApplication::ProgressEnd()
{
    if (QWidget *window = progressWindow.data()) {
        // Cleared before the window is destroyed, so anything that calls back in during the
        // destruction finds no window, and a second ProgressEnd does nothing.
        progressWindow = nullptr;
        LuProgressBarDestroy(window);
    }
}

void CLuApplication::PostQuit(int exitCode)
{
    // exit() tells the event loop to return with this code; it does not end the process, and the
    // statements after the call still run.
    if (QCoreApplication::instance())
        QCoreApplication::exit(exitCode);
}
