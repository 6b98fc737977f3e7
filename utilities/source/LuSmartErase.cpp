/*
 * Offers the smart-erase and double-buffer registrations as plain functions that keep no state
 * here. The smart-erase calls go to one shared LuSmartEraseRegistry, which ignores additions and
 * removals and answers false until LuInitSmartEraseWindow has run. The double-buffer registrations
 * go to a separate registry.
 */
#include "LuSmartErase.h"

#include "LuDoubleBufferRegistry.h"
#include "LuSmartEraseRegistry.h"

#include <QWidget>

void LuInitSmartEraseWindow()
{
    LuSmartEraseRegistry::Instance().Initialize();
}

// Forgets all smart-erase, include and exclude registrations, so they must be made again after the
// next init.
void LuUninitializeSmartEraseWindow()
{
    LuSmartEraseRegistry::Instance().Uninitialize();
}

// Also lifts an exclusion that covers the window.
void LuAddSmartEraseWindow(QWidget *window, const QColor &color, bool erase)
{
    LuSmartEraseRegistry::Instance().AddWindow(window, color, erase);
}

// Registered descendants of the window are removed with it.
void LuRemoveSmartEraseWindow(QWidget *window)
{
    LuSmartEraseRegistry::Instance().RemoveWindow(window);
}

bool LuIsSmartEraseWindow(QWidget *window)
{
    return LuSmartEraseRegistry::Instance().IsWindow(window);
}

void LuAddSmartEraseIncludeWindow(QWidget *window, bool withChildren)
{
    // The first argument picks the list: true for include, false for exclude.
    LuSmartEraseRegistry::Instance().AddCovered(true, window, withChildren);
}

void LuRemoveSmartEraseIncludeWindow(QWidget *window)
{
    LuSmartEraseRegistry::Instance().RemoveCovered(true, window);
}

bool LuIsSmartEraseIncludeWindow(QWidget *window)
{
    return LuSmartEraseRegistry::Instance().IsCovered(true, window);
}

void LuAddSmartEraseExcludeWindow(QWidget *window, bool withChildren)
{
    LuSmartEraseRegistry::Instance().AddCovered(false, window, withChildren);
}

void LuRemoveSmartEraseExcludeWindow(QWidget *window)
{
    LuSmartEraseRegistry::Instance().RemoveCovered(false, window);
}

bool LuIsSmartEraseExcludeWindow(QWidget *window)
{
    return LuSmartEraseRegistry::Instance().IsCovered(false, window);
}

void LuDoubleBufferWindow(QWidget *window)
{
    LuDoubleBufferRegistry::Instance().AddWindow(window);
}

void LuDoubleBufferChildWindows(QWidget *window)
{
    LuDoubleBufferRegistry::Instance().AddChildWindows(window);
}

// Paints before returning; a null or hidden window is skipped.
void LuDoubleBufferPaint(QWidget *window)
{
    if (window && window->isVisible())
        window->repaint();
}
