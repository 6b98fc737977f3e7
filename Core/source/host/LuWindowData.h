// The record with which a plug-in registers one of its editor windows with the host.
#pragma once

#include "LuCoreAPI.h"

class QIcon;
class QWidget;

// How the host places a registered window.
enum LuWindowKindType {
    LU_WINDOW_KIND_DIALOG = 1,
    LU_WINDOW_KIND_MDI_CHILD = 2,
    LU_WINDOW_KIND_PANE = 3
};

struct LU_CORE_API LuWindowData
{
    // Sets nothing; the registering plug-in fills every field.
    LuWindowData() {}

    QWidget *window;    // the registered window
    int kind;           // an LuWindowKindType value
    LuWChar title[128]; // zero-terminated
    int inWindowMenu;   // non-zero: listed in the host's Window menu
    int commandID;      // the Window-menu command the host assigns
    int paneID;         // the docking pane, 0 when none
    QIcon *icon;        // the window's icon, or null
    int ownsIcon;       // non-zero: the host deletes the icon with the registration
};
