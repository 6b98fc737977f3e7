// The registry of the windows that plug-ins announce to the host: dialog-like tool windows
// (kind 1), MDI editor frames (kind 2) and docking-pane hosts (kind 3). It keeps one record per
// window, newest last, feeds the Window menu (command ids 10001 to 10100), finds the next window
// of the focus cycle and closes the windows when the workspace is replaced. Records and the
// icons the registry owns are freed on every removal.
#pragma once

#include "LuWindowData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ILuWindowSystem;
class QIcon;

const int LU_WINDOW_COMMAND_FIRST = 10001;
const int LU_WINDOW_COMMAND_LAST = 10100;
// The most windows one CloseWindows pass destroys or messages.
const int LU_WINDOW_CLOSE_LIMIT = 1024;

class CLuWindowRegistry
{
public:
    explicit CLuWindowRegistry(ILuWindowSystem &windowSystem);
    // Frees every record without touching the Window menu.
    ~CLuWindowRegistry();

    // A new record from the fields (the title is the window's text, at most 127 characters);
    // a window that is registered already loses its old record first.
    void Register(QWidget *window, int kind, bool inWindowMenu, const QIcon *icon, bool ownsIcon,
                  int paneID);
    // A copy of the caller's record; its icon is the registry's to delete when ownsIcon is set.
    void RegisterData(const LuWindowData &data);
    // A window without a record is ignored.
    void Unregister(QWidget *window);
    // Reads the title again and lists the entry under a new command id.
    void UpdateEntry(QWidget *window);
    // The first entry of the pane takes the title when it is listed in the Window menu.
    void SetPaneTitle(int paneID, const std::u16string &title);
    // Removes every record and its menu item.
    void Clear();

    const LuWindowData *FindByWindow(QWidget *window) const;
    // The entry that carries the Window-menu command id, or null.
    const LuWindowData *FindByCommand(int commandID) const;
    // The focus cycle: the next listed entry after the one holding the focus (wrapping), or
    // null when the focus is in no registered window or no other entry is listed.
    QWidget *NextFocusWindow();
    // The kind-1 window that holds the focus window (records of dialog windows that are gone
    // are dropped on the way), or null.
    QWidget *DialogHoldingFocus(QWidget *focus);
    // Closing plug-in windows: unless skipDestroy, with the close message, dialog windows are
    // destroyed first; then every registered window that still exists gets the message.
    void CloseWindows(bool skipDestroy, unsigned int message, intptr_t wParam, intptr_t lParam);
    // Entries of the kind (0: any) whose window exists and, with visibleOnly, is visible.
    int Count(int kind, bool visibleOnly);
    // The windows of one kind in list order.
    std::vector<QWidget *> WindowsOfKind(int kind) const;
    int GetNumEntries() const { return static_cast<int>(entries.size()); }
    const LuWindowData &GetEntry(int index) const { return entries[index]->data; }

private:
    struct Entry
    {
        LuWindowData data;
        bool iconOwned; // the registry deletes data.icon with the record
    };

    Entry *NewEntry();
    void Append(Entry *entry);
    // Gives a listed entry with a title its command id and menu item.
    void ListInWindowMenu(Entry *entry);
    // The next command id that no entry carries, from the rolling counter; 0 when all 100 are
    // in use.
    int AllocateCommandID();
    void Remove(size_t index);
    void Free(Entry *entry);
    int IndexOf(QWidget *window) const;
    void ReadTitle(Entry *entry);

    ILuWindowSystem &system;
    std::vector<Entry *> entries;
    int nextWindowCommand = LU_WINDOW_COMMAND_FIRST;
};
