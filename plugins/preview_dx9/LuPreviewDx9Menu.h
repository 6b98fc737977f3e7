// The viewer's context menu as data: its commands, texts, check marks and separators. The view
// shows it as a popup on the right button; the commands come back as viewer commands.
#pragma once

#include <string>
#include <vector>

enum LuPreviewCommandType {
    LU_PREVIEW_CMD_HAL = 20001,
    LU_PREVIEW_CMD_REF = 20002,
    LU_PREVIEW_CMD_CLEAR_COLOR = 20003,
    LU_PREVIEW_CMD_FIT_MODEL = 20004,
    LU_PREVIEW_CMD_ORIGINAL_VIEW = 20005,
    LU_PREVIEW_CMD_FRONT_VIEW = 20006,
    LU_PREVIEW_CMD_BACK_VIEW = 20007,
    LU_PREVIEW_CMD_LEFT_VIEW = 20008,
    LU_PREVIEW_CMD_RIGHT_VIEW = 20009,
    LU_PREVIEW_CMD_TOP_VIEW = 20010,
    LU_PREVIEW_CMD_BOTTOM_VIEW = 20011,
    LU_PREVIEW_CMD_TRIAD = 20012,
    LU_PREVIEW_CMD_BOUNDING_BOX = 20013,
    // Not a menu command: the device creation reports the device type it made (1 HAL, 2 REF).
    LU_PREVIEW_CMD_DEVICE_TYPE = 20014,
    LU_PREVIEW_CMD_CAMERA_SETTINGS = 20015
};

struct LuPreviewMenuItem
{
    int command = 0; // 0: a separator
    std::u16string text;
    bool checked = false;
};

class LuPreviewMenu
{
public:
    // The menu in its order, "HAL" checked.
    LuPreviewMenu();

    const std::vector<LuPreviewMenuItem> &Items() const { return m_items; }
    // Null for a command the menu does not hold.
    const LuPreviewMenuItem *Find(int command) const;
    void SetText(int command, const std::u16string &text);
    void Check(int command, bool checked);

private:
    LuPreviewMenuItem *Item(int command);
    std::vector<LuPreviewMenuItem> m_items;
};
