/*
 * Keeps a menu's items in order and finds them again by command id or by submenu pointer. The
 * methods that add items fill a fresh one and copy it to the end of m_items; the setters look an
 * item up and change it in place. Both lookups walk nested menus recursively, so a call on the
 * outermost menu can change an item stored in a submenu's model. Submenus are held by pointer, so
 * they must outlive the menus that refer to them.
 */
#include "LuIconMenuModel.h"

const LuIconMenuItem *LuIconMenuModel::GetItem(int position) const
{
    if (position < 0 || position >= GetCount())
        return nullptr;
    // This points into the vector, so a later append or Clear can leave it dangling.
    return &m_items[static_cast<size_t>(position)];
}

void LuIconMenuModel::AppendCommand(const std::u16string &text, unsigned int id, const QIcon &icon)
{
    LuIconMenuItem item;
    item.text = text;
    item.id = id;
    item.icon = icon;
    m_items.push_back(item);
}

void LuIconMenuModel::AppendValue(const std::u16string &text, unsigned int id,
                                  LuIconMenuValueType type, bool checked)
{
    LuIconMenuItem item;
    item.text = text;
    item.id = id;
    item.valueType = type;
    item.checked = checked;
    m_items.push_back(item);
}

void LuIconMenuModel::AppendBitmap(const std::u16string &text, unsigned int id, const QIcon &icon,
                                   const QImage &bitmap, int width, int height)
{
    LuIconMenuItem item;
    item.text = text;
    item.id = id;
    item.icon = icon;
    item.bitmap = bitmap;
    // A size of zero or less falls back to the picture's own, each side by itself: 32 by 0 for a
    // 64 by 48 picture gives 32 by 48.
    item.bitmapWidth = width > 0 ? width : bitmap.width();
    item.bitmapHeight = height > 0 ? height : bitmap.height();
    m_items.push_back(item);
}

bool LuIconMenuModel::AppendPopup(const std::u16string &text, LuIconMenuModel *submenu,
                                  const QIcon &icon)
{
    // Both searches call through the submenu pointer without testing it and rely on this refusal.
    if (!submenu)
        return false;
    LuIconMenuItem item;
    item.kind = LU_ICON_MENU_POPUP;
    item.text = text;
    item.icon = icon;
    item.submenu = submenu;
    m_items.push_back(item);
    return true;
}

void LuIconMenuModel::AppendSeparator()
{
    LuIconMenuItem item;
    item.kind = LU_ICON_MENU_SEPARATOR;
    m_items.push_back(item);
}

const LuIconMenuItem *LuIconMenuModel::FindCommandAt(unsigned int id, int depth) const
{
    // The outermost menu is depth 0, so levels 0 to 15 are searched; the limit also ends the
    // recursion for a menu that contains itself.
    if (depth >= kMaxDepth)
        return nullptr;
    for (const LuIconMenuItem &item : m_items) {
        // The kind is tested too because AppendPopup and AppendSeparator leave the id at 0, which
        // would otherwise match a search for 0.
        if (item.kind == LU_ICON_MENU_COMMAND && item.id == id)
            return &item;
        if (item.kind == LU_ICON_MENU_POPUP) {
            if (const LuIconMenuItem *found = item.submenu->FindCommandAt(id, depth + 1))
                return found;
        }
    }
    return nullptr;
}

const LuIconMenuItem *LuIconMenuModel::FindPopupAt(const LuIconMenuModel *submenu, int depth) const
{
    if (depth >= kMaxDepth)
        return nullptr;
    for (const LuIconMenuItem &item : m_items) {
        if (item.kind != LU_ICON_MENU_POPUP)
            continue;
        if (item.submenu == submenu)
            return &item;
        if (const LuIconMenuItem *found = item.submenu->FindPopupAt(submenu, depth + 1))
            return found;
    }
    return nullptr;
}

const LuIconMenuItem *LuIconMenuModel::FindCommand(unsigned int id) const
{
    return FindCommandAt(id, 0);
}

LuIconMenuItem *LuIconMenuModel::FindCommand(unsigned int id)
{
    // Casting const away is allowed here: the items belong to this non-const object or to submenus
    // held by non-const pointers.
    return const_cast<LuIconMenuItem *>(FindCommandAt(id, 0));
}

LuIconMenuItem *LuIconMenuModel::FindPopup(const LuIconMenuModel *submenu)
{
    return const_cast<LuIconMenuItem *>(FindPopupAt(submenu, 0));
}

bool LuIconMenuModel::EnableCommand(unsigned int id, bool enabled)
{
    LuIconMenuItem *item = FindCommand(id);
    if (!item)
        return false;
    item->enabled = enabled;
    return true;
}

bool LuIconMenuModel::EnablePopup(const LuIconMenuModel *submenu, bool enabled)
{
    LuIconMenuItem *item = FindPopup(submenu);
    if (!item)
        return false;
    item->enabled = enabled;
    return true;
}

bool LuIconMenuModel::SetCommandValue(unsigned int id, bool checked)
{
    LuIconMenuItem *item = FindCommand(id);
    if (!item)
        return false;
    item->checked = checked;
    return true;
}

bool LuIconMenuModel::IsCommandChecked(unsigned int id) const
{
    const LuIconMenuItem *item = FindCommand(id);
    return item && item->checked;
}

bool LuIconMenuModel::SetCommandText(unsigned int id, const std::u16string &text)
{
    LuIconMenuItem *item = FindCommand(id);
    if (!item)
        return false;
    item->text = text;
    return true;
}
