/*
 * Keeps an ordered list of windows with their kind, title, icon and menu command, and keeps the
 * Window menu in step with it. Register and RegisterData build an entry and hand it to Append,
 * which lists it in the menu; removal goes through Remove, which undoes both. All contact with
 * real windows and the menu runs through the ILuWindowSystem reference. Entries may outlive their
 * widgets, so methods that act on a window ask the system first whether it still exists.
 */
#include "CLuWindowRegistry.h"

#include "ILuWindowSystem.h"
#include "LuWindowMessage.h"

#include <QIcon>
#include <algorithm>
#include <cstring>

CLuWindowRegistry::CLuWindowRegistry(ILuWindowSystem &windowSystem)
    : system(windowSystem)
{}

// Only frees the records. Menu items are taken out by Clear, which has to run before this if the
// menu is to lose them.
CLuWindowRegistry::~CLuWindowRegistry()
{
    for (Entry *entry : entries)
        Free(entry);
}

CLuWindowRegistry::Entry *CLuWindowRegistry::NewEntry()
{
    // The record type sets nothing itself: every field starts zeroed.
    Entry *entry = new Entry;
    // Zero has a meaning in several fields: a null icon is no icon, and command id 0 is no menu
    // item.
    std::memset(static_cast<void *>(&entry->data), 0, sizeof(entry->data));
    entry->iconOwned = false;
    return entry;
}

void CLuWindowRegistry::ReadTitle(Entry *entry)
{
    std::u16string title = system.GetWindowText(entry->data.window);
    // At most 127 characters are copied, so a zero always follows the text.
    size_t count = std::min<size_t>(title.size(), 127);
    // copy writes no terminator, and a shorter new title would otherwise keep the tail of the old
    // one.
    std::fill(std::begin(entry->data.title), std::end(entry->data.title), 0);
    title.copy(entry->data.title, count);
}

void CLuWindowRegistry::Register(QWidget *window, int kind, bool inWindowMenu, const QIcon *icon,
                                 bool ownsIcon, int paneID)
{
    // A window has one entry at most. Registering it again drops the old entry with its menu item,
    // and the new one goes to the end of the list.
    int old = IndexOf(window);
    if (old >= 0)
        Remove(static_cast<size_t>(old));
    Entry *entry = NewEntry();
    entry->data.window = window;
    entry->data.kind = kind;
    entry->data.inWindowMenu = inWindowMenu ? 1 : 0;
    entry->data.paneID = paneID;
    // Only records what the caller said; whether Free deletes the icon depends on iconOwned alone.
    entry->data.ownsIcon = ownsIcon ? 1 : 0;
    // The caller's icon may be a temporary: the registry keeps its own copy.
    if (icon && !icon->isNull()) {
        entry->data.icon = new QIcon(*icon);
        entry->iconOwned = true;
    }
    ReadTitle(entry);
    Append(entry);
}

void CLuWindowRegistry::RegisterData(const LuWindowData &data)
{
    int old = IndexOf(data.window);
    if (old >= 0) {
        // The caller's new record may carry the icon of the old one: it goes on with the new
        // record instead of being freed with the old.
        Entry *previous = entries[static_cast<size_t>(old)];
        if (previous->data.icon == data.icon)
            previous->iconOwned = false;
        Remove(static_cast<size_t>(old));
    }
    Entry *entry = NewEntry();
    // The icon pointer is taken over as it is, not copied as in Register. With ownsIcon set the
    // registry deletes it later, so the caller must not.
    entry->data = data;
    // Ends the title even if the caller filled the array completely.
    entry->data.title[127] = 0;
    entry->iconOwned = data.ownsIcon != 0 && data.icon;
    Append(entry);
}

void CLuWindowRegistry::Append(Entry *entry)
{
    entries.push_back(entry);
    ListInWindowMenu(entry);
}

void CLuWindowRegistry::ListInWindowMenu(Entry *entry)
{
    // A window without a title gets no menu item, as there would be nothing to show; UpdateEntry
    // can list it once it has one.
    if (!entry->data.inWindowMenu || entry->data.title[0] == 0)
        return;
    int id = AllocateCommandID();
    // With all ids taken the window stays registered, just without a menu item.
    if (id == 0)
        return;
    // Set before the call, because the menu item gets its command from this record.
    entry->data.commandID = id;
    system.AddWindowMenuItem(entry->data);
}

// Hands out ids in a circle instead of the lowest free one, so a released id is normally not
// reused at once. After LU_WINDOW_COMMAND_LAST it goes on at LU_WINDOW_COMMAND_FIRST. Each id is
// tried once at most; 0 means that all are in use.
int CLuWindowRegistry::AllocateCommandID()
{
    const int range = LU_WINDOW_COMMAND_LAST - LU_WINDOW_COMMAND_FIRST + 1;
    for (int step = 0; step < range; ++step) {
        int id = nextWindowCommand;
        nextWindowCommand = id == LU_WINDOW_COMMAND_LAST ? LU_WINDOW_COMMAND_FIRST : id + 1;
        bool used = std::any_of(entries.begin(), entries.end(), [id](const Entry *entry) {
            return entry->data.inWindowMenu && entry->data.commandID == id;
        });
        if (!used)
            return id;
    }
    return 0;
}

// Compares pointers without following them, so an entry can be found and removed after its widget
// is gone.
int CLuWindowRegistry::IndexOf(QWidget *window) const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->data.window == window)
            return static_cast<int>(i);
    return -1;
}

void CLuWindowRegistry::Remove(size_t index)
{
    Entry *entry = entries[index];
    // The entry leaves the list before the menu is told, so the list is already up to date during
    // that call. Entries behind it move down by one, which matters to callers that loop by index.
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
    if (entry->data.inWindowMenu && entry->data.commandID != 0)
        system.RemoveWindowMenuItem(entry->data.commandID);
    Free(entry);
}

void CLuWindowRegistry::Free(Entry *entry)
{
    // The icon goes first, since its pointer is stored in the record deleted next.
    if (entry->iconOwned)
        delete entry->data.icon;
    delete entry;
}

void CLuWindowRegistry::Unregister(QWidget *window)
{
    int index = IndexOf(window);
    if (index >= 0)
        Remove(static_cast<size_t>(index));
}

void CLuWindowRegistry::UpdateEntry(QWidget *window)
{
    int index = IndexOf(window);
    if (index < 0)
        return;
    Entry *entry = entries[static_cast<size_t>(index)];
    // The old item is removed by its old id, so this must come before the id is reset or replaced.
    if (entry->data.inWindowMenu && entry->data.commandID != 0)
        system.RemoveWindowMenuItem(entry->data.commandID);
    ReadTitle(entry);
    // A listed entry gets a new command id with its new item; an entry without a menu item
    // keeps the id it has.
    if (entry->data.inWindowMenu && entry->data.title[0] != 0)
        entry->data.commandID = 0;
    ListInWindowMenu(entry);
}

// Takes the title from the caller instead of the window and changes the menu item in place, so its
// command id stays the same. Only the first entry with this pane is considered; if it is not meant
// for the menu, nothing changes.
void CLuWindowRegistry::SetPaneTitle(int paneID, const std::u16string &title)
{
    for (Entry *entry : entries) {
        if (entry->data.paneID != paneID)
            continue;
        if (entry->data.inWindowMenu) {
            std::fill(std::begin(entry->data.title), std::end(entry->data.title), 0);
            title.copy(entry->data.title, std::min<size_t>(title.size(), 127));
            if (entry->data.commandID != 0)
                system.UpdateWindowMenuItem(entry->data);
        }
        return;
    }
}

void CLuWindowRegistry::Clear()
{
    // Going through Remove takes the menu items out as well, and working from the end avoids
    // moving the remaining entries.
    while (!entries.empty())
        Remove(entries.size() - 1);
}

const LuWindowData *CLuWindowRegistry::FindByWindow(QWidget *window) const
{
    int index = IndexOf(window);
    // Points into the entry itself. Entries are allocated singly, so it stays valid while the list
    // grows, but not after this window is unregistered or registered again.
    return index < 0 ? nullptr : &entries[static_cast<size_t>(index)]->data;
}

const LuWindowData *CLuWindowRegistry::FindByCommand(int commandID) const
{
    // Entries without a menu item have id 0, so a search for 0 would find one of those.
    if (commandID == 0)
        return nullptr;
    for (const Entry *entry : entries)
        if (entry->data.commandID == commandID)
            return &entry->data;
    return nullptr;
}

// Finds the entry that holds the focus and returns the next one meant for the Window menu,
// wrapping round at the end. With four entries and the focus in entry 2 it tries 3, 0 and 1. The
// window it started from is never returned, so a single entry gives null.
QWidget *CLuWindowRegistry::NextFocusWindow()
{
    if (entries.empty())
        return nullptr;
    QWidget *focus = system.GetFocusWindow();
    if (!focus)
        return nullptr;
    // The size is no valid index, so it stands for "not found".
    size_t start = entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (system.Contains(entries[i]->data.window, focus)) {
            start = i;
            break;
        }
    }
    if (start == entries.size())
        return nullptr;
    for (size_t step = 1; step < entries.size(); ++step) {
        const Entry *entry = entries[(start + step) % entries.size()];
        if (entry->data.inWindowMenu)
            return entry->data.window;
    }
    return nullptr;
}

// Also clears out dialogs whose widgets are gone as it passes them. With a null focus nothing can
// match, so the whole list is swept.
QWidget *CLuWindowRegistry::DialogHoldingFocus(QWidget *focus)
{
    for (size_t i = 0; i < entries.size();) {
        Entry *entry = entries[i];
        if (entry->data.kind != LU_WINDOW_KIND_DIALOG) {
            ++i;
            continue;
        }
        if (!system.IsWindow(entry->data.window)) {
            // i is not advanced, because the next entry has just moved into this place.
            Remove(i);
            continue;
        }
        if (focus && system.Contains(entry->data.window, focus))
            return entry->data.window;
        ++i;
    }
    return nullptr;
}

void CLuWindowRegistry::CloseWindows(bool skipDestroy, unsigned int message, intptr_t wParam,
                                     intptr_t lParam)
{
    // Handles are collected first: destroying or closing a window may unregister it.
    if (!skipDestroy && message == LU_WM_CLOSE) {
        std::vector<QWidget *> dialogs;
        for (const Entry *entry : entries)
            if (entry->data.kind == LU_WINDOW_KIND_DIALOG &&
                dialogs.size() < static_cast<size_t>(LU_WINDOW_CLOSE_LIMIT))
                dialogs.push_back(entry->data.window);
        for (QWidget *window : dialogs)
            if (system.IsWindow(window))
                system.DestroyWindow(window);
    }
    // Collected again after the dialogs are gone, as their destruction may have changed the list.
    // Windows beyond LU_WINDOW_CLOSE_LIMIT are not reached in this call.
    std::vector<QWidget *> windows;
    for (const Entry *entry : entries)
        if (windows.size() < static_cast<size_t>(LU_WINDOW_CLOSE_LIMIT))
            windows.push_back(entry->data.window);
    // Each window is checked just before its turn, since handling the message in one may have
    // destroyed another.
    for (QWidget *window : windows)
        if (system.IsWindow(window))
            system.SendMessage(window, message, wParam, lParam);
}

int CLuWindowRegistry::Count(int kind, bool visibleOnly)
{
    int count = 0;
    for (const Entry *entry : entries) {
        // Kind 0 counts every kind.
        if (kind != 0 && entry->data.kind != kind)
            continue;
        // An entry whose widget is gone is not counted, but it stays in the list.
        if (!system.IsWindow(entry->data.window))
            continue;
        if (visibleOnly && !system.IsVisible(entry->data.window))
            continue;
        ++count;
    }
    return count;
}

// Unlike Count, this takes kind 0 literally and does not check that the widgets still exist, so
// callers must check before using them.
std::vector<QWidget *> CLuWindowRegistry::WindowsOfKind(int kind) const
{
    std::vector<QWidget *> windows;
    for (const Entry *entry : entries)
        if (entry->data.kind == kind)
            windows.push_back(entry->data.window);
    return windows;
}
