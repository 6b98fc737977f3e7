// Names shown as menu items (files, windows, nodes) read as they are written: Qt takes a '&' in
// an item's text for the mark of its mnemonic, so a name's own '&' is doubled.
#pragma once

#include "LuUtilAPI.h"

#include <QString>

LU_UTIL_API QString LuMenuItemText(const QString &text);
