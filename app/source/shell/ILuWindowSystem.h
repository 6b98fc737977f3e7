// What the window registry needs from the window system: window texts, liveness, focus and the
// Window menu. The program answers over Qt widgets (CLuQtWindowSystem); tests answer with plain
// records, so the registry's rules run without a display.
#pragma once

#include <cstdint>
#include <string>

class QWidget;
struct LuWindowData;

class ILuWindowSystem
{
public:
    virtual ~ILuWindowSystem() = default;

    // Whether the window still exists.
    virtual bool IsWindow(QWidget *window) = 0;
    virtual bool IsVisible(QWidget *window) = 0;
    virtual std::u16string GetWindowText(QWidget *window) = 0;
    // The window with the keyboard focus, or null.
    virtual QWidget *GetFocusWindow() = 0;
    // Whether window is ancestor itself or lies inside it.
    virtual bool Contains(QWidget *ancestor, QWidget *window) = 0;
    virtual void SetFocus(QWidget *window) = 0;
    virtual void DestroyWindow(QWidget *window) = 0;
    // Delivers a numbered message (the close message closes the window as its own close
    // button would).
    virtual void SendMessage(QWidget *window, unsigned int message, intptr_t wParam,
                             intptr_t lParam) = 0;

    // The Window menu: one item per listed entry, keyed by its command id.
    virtual void AddWindowMenuItem(const LuWindowData &entry) = 0;
    virtual void RemoveWindowMenuItem(int commandID) = 0;
    // The entry's title changed; its item keeps the command id.
    virtual void UpdateWindowMenuItem(const LuWindowData &entry) = 0;
};
