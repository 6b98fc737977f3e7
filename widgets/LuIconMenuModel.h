// The items of an icon menu as data: commands with an optional icon, check mark or bitmap,
// separators and popups that refer to other menus. The icon menu window (CLuIconMenu) shows a
// model; everything callers ask of a menu besides showing it happens here.
#pragma once

#include <QIcon>
#include <QImage>
#include <string>
#include <vector>

enum LuIconMenuItemKind { LU_ICON_MENU_COMMAND, LU_ICON_MENU_POPUP, LU_ICON_MENU_SEPARATOR };

// How an item shows its value (AppendMenuWithValue's state type).
enum LuIconMenuValueType {
    LU_ICON_MENU_VALUE_NONE = -1,  // a plain command
    LU_ICON_MENU_VALUE_CHECK = 0,  // a check mark
    LU_ICON_MENU_VALUE_FLAG = 1,   // one flag of several that may be set together
    LU_ICON_MENU_VALUE_CHOICE = 2, // one choice of several that exclude each other
};

class LuIconMenuModel;

struct LuIconMenuItem
{
    LuIconMenuItemKind kind = LU_ICON_MENU_COMMAND;
    std::u16string text;
    unsigned int id = 0;
    QIcon icon;
    // A picture shown with the item (thumbnails), at bitmapWidth x bitmapHeight.
    QImage bitmap;
    int bitmapWidth = 0;
    int bitmapHeight = 0;
    LuIconMenuValueType valueType = LU_ICON_MENU_VALUE_NONE;
    bool checked = false;
    bool enabled = true;
    // Popups: the menu shown as the submenu (not owned).
    LuIconMenuModel *submenu = nullptr;
};

class LuIconMenuModel
{
public:
    // Popups nest at most this deep; deeper submenus (and a menu that contains itself) are
    // neither searched nor shown.
    static constexpr int kMaxDepth = 16;

    void Clear() { m_items.clear(); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // The item at a position; null outside 0 ... count - 1.
    const LuIconMenuItem *GetItem(int position) const;

    void Append(const LuIconMenuItem &item) { m_items.push_back(item); }
    void AppendCommand(const std::u16string &text, unsigned int id, const QIcon &icon);
    void AppendValue(const std::u16string &text, unsigned int id, LuIconMenuValueType type,
                     bool checked);
    void AppendBitmap(const std::u16string &text, unsigned int id, const QIcon &icon,
                      const QImage &bitmap, int width, int height);
    // A null submenu is refused (false).
    bool AppendPopup(const std::u16string &text, LuIconMenuModel *submenu, const QIcon &icon);
    void AppendSeparator();

    // The first command item with the id, in this menu or, depth first, in its submenus, as a
    // menu searches by command; null when none.
    LuIconMenuItem *FindCommand(unsigned int id);
    const LuIconMenuItem *FindCommand(unsigned int id) const;
    // The popup item that shows the submenu, searched the same way; null when none.
    LuIconMenuItem *FindPopup(const LuIconMenuModel *submenu);

    // Each answers false when no item matches.
    bool EnableCommand(unsigned int id, bool enabled);
    bool EnablePopup(const LuIconMenuModel *submenu, bool enabled);
    // Sets or clears the check mark of a command (any value type).
    bool SetCommandValue(unsigned int id, bool checked);
    // Whether the command shows its check mark; false also when there is no such command.
    bool IsCommandChecked(unsigned int id) const;
    bool SetCommandText(unsigned int id, const std::u16string &text);

    // The tallest the menu may show itself in pixels (0: no limit); a taller menu scrolls.
    int GetMaxHeight() const { return m_maxHeight; }
    void SetMaxHeight(int pixels) { m_maxHeight = pixels > 0 ? pixels : 0; }

private:
    const LuIconMenuItem *FindCommandAt(unsigned int id, int depth) const;
    const LuIconMenuItem *FindPopupAt(const LuIconMenuModel *submenu, int depth) const;

    std::vector<LuIconMenuItem> m_items;
    int m_maxHeight = 0;
};
