// The editor kit: what every node editor library and generator library is built from. Include
// this header for the whole kit; each part has its own header with its contracts.
//
// THE PARTIES
//   plug-in object   LuEditorPlugIn (an ILuEditorPlugIn, plug-in type 1): the descriptor and an
//                    LuEditorModuleHost. A generator (ILuGeneratorPlugIn) holds an
//                    LuEditorModuleHost itself and calls it the same way.
//   module host      LuEditorModuleHost: the list of open modules, OpenModule, Dispatch (the
//                    host's messages to every module), CloseAllEditors, ReleaseModule, and the
//                    library's broadcasts with its one drag throttle.
//   module           LuEditorModule (an LuModule): one per open editor, bound to the edited node
//                    (its top node); the library says how its window is made
//                    (CreateEditorWindow) and the kit passes the host's messages to the window.
//   window           an ILuEditorWindow: the editor's window (a Qt dialog in a pane, a floating
//                    dialog, an MDI child). It holds an LuEditorWindowLink: its module until
//                    the module lets go, the owner, the edited node.
//
// AN EDITOR LIBRARY, IN SHORT
//     class CLuMyModule : public LuEditorModule {
//         bool CreateEditorWindow(QWidget *parent, LuNode *node) override {
//             auto *editor = new CLuMyWindow(this, node);  // holds an LuEditorWindowLink
//             SetWindow(editor);                           // always, even when it fails next
//             return editor->Create(parent);
//         }
//     };
//     class CLuMyPlugIn : public LuEditorPlugIn {
//     public:
//         CLuMyPlugIn() : LuEditorPlugIn(kMyID, {u"LuFloatVariable"}, u"My Editor", false) {}
//     protected:
//         LuEditorModule *CreateModule(LuNode *node) override {
//             return new CLuMyModule(&host, node);
//         }
//     };
//     LU_DEFINE_PLUGIN_LIBRARY(CLuMyPlugIn)   // in the library's kernel source file
//
// LIFE OF AN EDITOR
//   OpenEditor(parent, node): the module covering the node (the node or an ancestor is its top
//     node) is activated; otherwise a new module makes its window. A window that did not come
//     up is closed and its module deleted at once: the node's editor stays openable.
//   Closing by the kit (CloseAllEditors at Uninitialize, a variant's own close): the module's
//     CloseWindow detaches the window first, then calls its CloseEditor; the module is deleted
//     by the kit.
//   Closing by the user or by the node's removal: the window's destruction calls
//     LuEditorWindowLink::ReleaseModule, which hands the module to ReleaseModule (deleted).
//   Either way each module is deleted exactly once, and a module never deletes its window.
//   A window handler may thus release (delete) the module: code that calls into the window
//   returns at once afterwards.
//
// MESSAGES
//   The plug-in's MessageHandler: the own-sender test (plug-ins that broadcast with their id
//   ask for it in the constructor), every module in list order, then HandleOwnMessage.
//   A module's table: node updated (1) and value changed (6) -> window Refresh(node); node
//   removed (3) -> OnNodeRemoved(node); renamed (5) -> OnNodeRenamed(node); save state (40) ->
//   OnSaveState(); a node message whose node is null does nothing. Each window decides whether
//   the node concerns it (LuEditorWindowLink::IsEditedNodeOrAncestor for removals). Every
//   message that did not come from the library's own broadcasts also reaches
//   OnForeignMessage first (to end an undo burst).
//
// EDITING A VALUE
//   1. undo.BeforeChange(node, fieldId)       LuEditorUndoRecorder: one undo operation per burst
//   2. node->SetValue(...)                    the node's own setter, straight into the node
//   3. owner->BroadcastThrottled(6, node, own) or Broadcast(...): LuEditorModuleHost; throttled
//      announcements go out at most once per 10 ms and the last one always goes out
//   Cancel: snapshot.Restore(node) (LuEditorSnapshot, taken when the window opened), then
//   owner->BroadcastNow(...): a restore is never held back by the throttle.
//
// SETTINGS RECORDS
//   LuEditorSettings.h: the library's section below the workspace's LU_PLUGIN branch, entries
//   keyed by name chains, purged with their nodes (undoably inside an undo operation) and
//   renamed with whole chain components.
//
// VARIANTS
//   Docking pane: LuDockPaneEditorPlugIn (purges on 3, renames on 5, restores a pane's editor on
//   7, closes all on 36) with windows derived from CLuDockPaneEditorWindow (a form in a scroll
//   host inside a host pane whose id is kept per node, LuDockPaneSettings.h; Enter = OK, Escape
//   = Cancel; the undo recorder's bursts end on others' messages).
//   LuEditorFocus.h: the focus moves into a new editor after the opening click is over.
//   LuEditorPlugInIDs.h: the editor libraries' plug-in ids; LuEditorMessages.h: 2227.
#pragma once

#include "ILuEditorWindow.h"
#include "LuDockPaneEditorPlugIn.h"
#include "LuDockPaneSettings.h"
#include "LuEditorFocus.h"
#include "LuEditorMessages.h"
#include "LuEditorModule.h"
#include "LuEditorModuleHost.h"
#include "LuEditorPlugIn.h"
#include "LuEditorPlugInIDs.h"
#include "LuEditorSettings.h"
#include "LuEditorSnapshot.h"
#include "LuEditorUndoRecorder.h"
#include "LuEditorWindowLink.h"
#include "LuPlugInKernel.h"
