// The window registry's window system over Qt widgets. A registered widget may be destroyed
// without being unregistered, so every call first checks that the pointer still names a live
// widget (without dereferencing it).
#pragma once

#include "ILuWindowSystem.h"

class CLuApplication;

class CLuQtWindowSystem final : public ILuWindowSystem
{
public:
    explicit CLuQtWindowSystem(CLuApplication *application);

    bool IsWindow(QWidget *window) override;
    bool IsVisible(QWidget *window) override;
    std::u16string GetWindowText(QWidget *window) override;
    QWidget *GetFocusWindow() override;
    bool Contains(QWidget *ancestor, QWidget *window) override;
    void SetFocus(QWidget *window) override;
    void DestroyWindow(QWidget *window) override;
    void SendMessage(QWidget *window, unsigned int message, intptr_t wParam,
                     intptr_t lParam) override;
    void AddWindowMenuItem(const LuWindowData &entry) override;
    void RemoveWindowMenuItem(int commandID) override;
    void UpdateWindowMenuItem(const LuWindowData &entry) override;

private:
    CLuApplication *application;
};
