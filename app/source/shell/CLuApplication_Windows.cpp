// The window registry's host operations and commands, broadcasts with their block, and message
// blocks.
#include "CLuApplication.h"
#include "CLuMainFrameWindow.h"
#include "CLuPlugInManager.h"
#include "CLuWindowRegistry.h"
#include "ILuWindowSystem.h"
#include "LuWindowData.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

// --- registry ---

void CLuApplication::RegisterWindowData(const LuWindowData *data)
{
    if (data && windowList)
        windowList->RegisterData(*data);
}

void CLuApplication::RegisterWindow(QWidget *window, int kind, bool inWindowMenu, const QIcon &icon,
                                    bool ownsIcon, int paneID)
{
    if (windowList)
        windowList->Register(window, kind, inWindowMenu, &icon, ownsIcon, paneID);
}

void CLuApplication::UnregisterWindow(QWidget *window)
{
    if (windowList)
        windowList->Unregister(window);
}

void CLuApplication::UpdateWindowEntry(QWidget *window)
{
    if (windowList)
        windowList->UpdateEntry(window);
}

void CLuApplication::SetPaneTitle(int paneID, const LuWChar *title)
{
    // A null title leaves the pane's present title alone; an empty string still goes through as a
    // title.
    if (!title)
        return;
    if (mainFrame)
        mainFrame->SetPaneTitle(paneID, QString::fromUtf16(title));
    // The registry's copy is cut to 127 characters, while the frame above gets the title whole.
    if (windowList)
        windowList->SetPaneTitle(paneID, std::u16string(title).substr(0, 127));
}

// The result tells whether the command ID belongs to a registered window, not whether that window
// really took the focus.
bool CLuApplication::ActivateRegisteredWindow(int commandID)
{
    if (!windowList)
        return false;
    const LuWindowData *entry = windowList->FindByCommand(commandID);
    if (!entry)
        return false;
    QWidget *window = entry->window;
    if (entry->kind == LU_WINDOW_KIND_PANE) {
        // Panes are reached by their ID through ShowPane and leave here, so the focus call at the
        // end serves only the other kinds.
        ShowPane(entry->paneID, true);
        return true;
    }
    if (entry->kind == LU_WINDOW_KIND_MDI_CHILD && mainFrame) {
        for (QMdiSubWindow *sub : mainFrame->GetMdiArea()->subWindowList()) {
            // The registered window may be the MDI sub-window itself or the widget inside it, so
            // both are compared.
            if (sub == window || sub->widget() == window) {
                mainFrame->GetMdiArea()->setActiveSubWindow(sub);
                if (sub->isMinimized())
                    sub->showNormal();
                break;
            }
        }
    }
    // The entry's window is focused only if the window system still knows it.
    if (windowSystem && windowSystem->IsWindow(window))
        windowSystem->SetFocus(window);
    return true;
}

void CLuApplication::CycleFocus()
{
    if (!windowList || !windowSystem)
        return;
    if (QWidget *next = windowList->NextFocusWindow())
        windowSystem->SetFocus(next);
}

void CLuApplication::CloseRegisteredWindows(bool skipDestroy, unsigned int message, intptr_t wParam,
                                            intptr_t lParam)
{
    if (windowList)
        windowList->CloseWindows(skipDestroy, message, wParam, lParam);
}

int CLuApplication::CountRegisteredWindows(int kind, bool visibleOnly)
{
    return windowList ? windowList->Count(kind, visibleOnly) : 0;
}

void CLuApplication::TileEditorWindowsHorizontally()
{
    // The count is 0 when there is no window list, so this test also guards the use of windowList
    // below.
    if (!mainFrame || CountRegisteredWindows(LU_WINDOW_KIND_MDI_CHILD, false) == 0)
        return;
    mainFrame->TileSubWindows(windowList->WindowsOfKind(LU_WINDOW_KIND_MDI_CHILD), true);
    Broadcast(LU_MSG_WINDOWS_TILED_HORIZONTALLY, 0, 0, nullptr);
}

void CLuApplication::TileEditorWindowsVertically()
{
    if (!mainFrame || CountRegisteredWindows(LU_WINDOW_KIND_MDI_CHILD, false) == 0)
        return;
    mainFrame->TileSubWindows(windowList->WindowsOfKind(LU_WINDOW_KIND_MDI_CHILD), false);
    Broadcast(LU_MSG_WINDOWS_TILED_VERTICALLY, 0, 0, nullptr);
}

void CLuApplication::CascadeEditorWindows()
{
    if (!mainFrame || CountRegisteredWindows(LU_WINDOW_KIND_MDI_CHILD, false) == 0)
        return;
    // Cascading covers every sub-window of the MDI area, not just the registered ones, and no
    // message follows it as with tiling.
    mainFrame->GetMdiArea()->cascadeSubWindows();
}

// --- broadcasts ---

void CLuApplication::Broadcast(int message, intptr_t param1, intptr_t param2,
                               const LuPlugInID *sender)
{
    // While blocked, a message is dropped, not queued, and the follow-up for added nodes is
    // skipped too; only LU_MSG_SAVE_STATE gets through.
    if (broadcastBlockCount > 0 && message != LU_MSG_SAVE_STATE)
        return;
    if (plugInManager)
        plugInManager->Broadcast(message, param1, param2, sender);
    // For this message param1 must be a LuNode pointer. Nodes that refer to the added one are
    // announced as changed, after the plug-ins have heard of the addition itself.
    if (message == LU_MSG_NODE_ADDED && param1) {
        LuLinkedList<LuNodeID *> referring;
        CollectReferencingNodes(reinterpret_cast<LuNode *>(param1), &referring);
        BroadcastNodesChanged(&referring);
        // The collected IDs belong to this function, so they are freed only once the broadcast has
        // used them.
        for (LuLinkedList<LuNodeID *>::iterator it = referring.Begin(); it != referring.End(); ++it)
            delete *it;
        referring.RemoveAll();
    }
}

// Unlike Broadcast, this does not look at the block count, so RefreshPreview's LU_MSG_SHOW_EFFECT
// reaches the viewers even during a block.
void CLuApplication::BroadcastToType(int plugInType, int message, intptr_t param1, intptr_t param2,
                                     const LuPlugInID *sender)
{
    if (plugInManager)
        plugInManager->BroadcastToType(plugInType, message, param1, param2, sender);
}

bool CLuApplication::IsBroadcastBlocked()
{
    return broadcastBlockCount > 0;
}

void CLuApplication::BlockBroadcast(bool block)
{
    // Blocks nest and calls must pair up: after two calls with true, one with false leaves the
    // count at 1 and broadcasts still blocked.
    broadcastBlockCount += block ? 1 : -1;
}

void CLuApplication::BeginMessageBlock()
{
    // Only the outermost block is announced: going from 0 to 1 sends the message, from 1 to 2
    // sends nothing. The count moves even if a broadcast block swallows the message.
    if (++messageBlockCount == 1)
        Broadcast(LU_MSG_BEGIN_MESSAGE_BLOCK, 0, 0, nullptr);
}

void CLuApplication::EndMessageBlock()
{
    // The end is announced when the outermost block closes: 2 to 1 is silent, 1 to 0 sends. Each
    // call needs an earlier BeginMessageBlock.
    if (--messageBlockCount == 0)
        Broadcast(LU_MSG_END_MESSAGE_BLOCK, 0, 0, nullptr);
}

bool CLuApplication::IsInMessageBlock()
{
    return messageBlockCount > 0;
}
