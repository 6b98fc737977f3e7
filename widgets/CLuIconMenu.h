// A popup menu with icons, bitmaps and check marks. The items live in a model
// (LuIconMenuModel); TrackPopupMenu shows them as a Qt menu at a point of the owner window and
// posts the chosen command to the owner as a command message (LU_WM_COMMAND, wParam the
// command id, lParam 0), so that it arrives after the menu has closed, as menu commands do.
// A submenu is another CLuIconMenu, which the caller keeps alive while this menu refers to it.
// The menu keeps copies of icons and bitmaps, so the callers' ownership flags have no effect.
#pragma once

#include "LuIconMenuModel.h"

#include <QImage>

class QIcon;
class QRect;
class QWidget;

class CLuIconMenu
{
public:
    CLuIconMenu();
    virtual ~CLuIconMenu();
    CLuIconMenu(const CLuIconMenu &) = delete;
    CLuIconMenu &operator=(const CLuIconMenu &) = delete;

    LuIconMenuModel &Model() { return m_model; }
    const LuIconMenuModel &Model() const { return m_model; }

    void ClearMenu();
    // Null text reads as empty; a null icon shows none.
    void AppendMenuItem(const char16_t *text, unsigned int id);
    void AppendMenuWithIconHandle(const char16_t *text, unsigned int id, const QIcon *icon,
                                  bool ownsIcon);
    // stateType: 0 a check mark, 1 a flag, 2 a choice (LuIconMenuValueType); any other number
    // is taken as a check mark.
    void AppendMenuWithValue(const char16_t *text, unsigned int id, int stateType, bool checked);
    // A picture item: the bitmap at width x height (0: its own size) beside the text.
    void AppendMenuWithBitmapAndIconHandle(const char16_t *text, unsigned int id, const QIcon *icon,
                                           const QImage &bitmap, int width, int height,
                                           bool ownsBitmap, bool ownsIcon);
    // False for a null submenu.
    bool AppendPopupMenu(const char16_t *text, CLuIconMenu *submenu);
    bool AppendPopupWithIconHandle(const char16_t *text, CLuIconMenu *submenu, const QIcon *icon,
                                   bool ownsIcon);
    void AppendSeparator();

    // By command (also inside submenus) or by the popup item of a submenu; false when no item
    // matches.
    bool EnableMenuItem(unsigned int id, bool enabled);
    bool EnableMenuItem(CLuIconMenu *submenu, bool enabled);
    // The check mark of a command.
    bool SetMenuItemValue(unsigned int id, bool checked);
    bool GetMenuItemValue(unsigned int id) const;
    bool SetMenuItemText(unsigned int id, const char16_t *text);
    int GetMenuItemCount() const { return m_model.GetCount(); }
    // Menus taller than this scroll (0: no limit).
    void SetMaxHeight(int pixels) { m_model.SetMaxHeight(pixels); }

    // Shows the menu with its top left corner at (x, y) in the owner's client coordinates
    // (screen coordinates without an owner) and waits until it closes. flags and rect are kept
    // for the callers' form and have no effect. Returns the chosen command (0: none); the
    // command also goes to the owner as a posted command message.
    unsigned int TrackPopupMenu(unsigned int flags, int x, int y, QWidget *owner,
                                const QRect *rect);

    // The menu being shown by TrackPopupMenu (null otherwise), so that tests and owners can
    // reach it while it is open.
    static QWidget *GetOpenMenu();

private:
    LuIconMenuModel m_model;
};
