/*
 * Builds a fixed list of menu entries in display order and lets callers look them up and change
 * them by command number. The constructor is the one place that adds entries; afterwards text and
 * check marks change in place through the shared lookup in Item. A command the list does not hold
 * is ignored by the setters.
 */
#include "LuPreviewDx9Menu.h"

LuPreviewMenu::LuPreviewMenu()
{
    auto add = [this](int command, const char16_t *text) {
        LuPreviewMenuItem item;
        item.command = command;
        item.text = text ? text : u"";
        m_items.push_back(item);
    };
    add(LU_PREVIEW_CMD_HAL, u"HAL");
    add(LU_PREVIEW_CMD_REF, u"REF");
    // Command 0 with no text makes a separator.
    add(0, nullptr);
    add(LU_PREVIEW_CMD_CLEAR_COLOR, u"Clear Color");
    add(LU_PREVIEW_CMD_CAMERA_SETTINGS, u"Camera Settings");
    add(0, nullptr);
    add(LU_PREVIEW_CMD_TRIAD, u"Show Triad");
    add(LU_PREVIEW_CMD_BOUNDING_BOX, u"Show Bounding Box");
    add(0, nullptr);
    add(LU_PREVIEW_CMD_FIT_MODEL, u"Fit Model to Screen");
    add(0, nullptr);
    add(LU_PREVIEW_CMD_ORIGINAL_VIEW, u"Original View");
    add(LU_PREVIEW_CMD_FRONT_VIEW, u"Front View");
    add(LU_PREVIEW_CMD_BACK_VIEW, u"Back View");
    add(LU_PREVIEW_CMD_LEFT_VIEW, u"Left View");
    add(LU_PREVIEW_CMD_RIGHT_VIEW, u"Right View");
    add(LU_PREVIEW_CMD_TOP_VIEW, u"Top View");
    add(LU_PREVIEW_CMD_BOTTOM_VIEW, u"Bottom View");
    Check(LU_PREVIEW_CMD_HAL, true);
}

LuPreviewMenuItem *LuPreviewMenu::Item(int command)
{
    // Separators all carry command 0, so without this test a lookup of 0 would return the first of
    // them.
    if (command == 0)
        return nullptr;
    for (LuPreviewMenuItem &item : m_items)
        if (item.command == command)
            return &item;
    return nullptr;
}

const LuPreviewMenuItem *LuPreviewMenu::Find(int command) const
{
    return const_cast<LuPreviewMenu *>(this)->Item(command);
}

// New text also clears the check mark, so a caller that wants the entry checked must call Check
// afterwards.
void LuPreviewMenu::SetText(int command, const std::u16string &text)
{
    if (LuPreviewMenuItem *item = Item(command)) {
        item->text = text;
        item->checked = false;
    }
}

// Touches this one entry only: checking REF leaves HAL checked until the caller unchecks it.
void LuPreviewMenu::Check(int command, bool checked)
{
    if (LuPreviewMenuItem *item = Item(command))
        item->checked = checked;
}
