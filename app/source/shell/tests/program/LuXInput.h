// Real input through the X server (the XTEST extension): key presses with modifiers, typed text,
// pointer moves, button presses and the wheel, delivered to whichever window the server gives
// them to, exactly as a keyboard and a mouse would. Coordinates are root-window pixels, which
// are Qt's global coordinates under Xvfb.
#pragma once

#include <string>

struct _XDisplay;

class LuXInput
{
public:
    // Opens its own connection to $DISPLAY; IsOpen is false without a display or without XTEST.
    LuXInput();
    ~LuXInput();
    LuXInput(const LuXInput &) = delete;
    LuXInput &operator=(const LuXInput &) = delete;

    bool IsOpen() const { return display != nullptr; }
    _XDisplay *Display() const { return display; }

    // A key with modifiers, written "Ctrl+Shift+S", "Del", "F2", "Alt+F", "Shift+Ins",
    // "Ctrl+Up", "Return", "Esc", "Menu", "Space", "Ctrl+=". Modifier names: Ctrl, Shift, Alt,
    // Meta. False when a part names no key.
    bool Key(const std::string &keys);
    // Presses or releases one named key (for holding a modifier across clicks).
    bool KeyDown(const std::string &key);
    bool KeyUp(const std::string &key);
    // Types UTF-8 text character by character; characters the keyboard map lacks are mapped to
    // a spare key code for the moment they are typed.
    bool Type(const std::string &utf8);

    void MoveTo(int x, int y);
    // Button 1 left, 2 middle, 3 right.
    void ButtonDown(int button);
    void ButtonUp(int button);
    void Click(int x, int y, int button = 1);
    void DoubleClick(int x, int y, int button = 1);
    // Press at the start, move in steps, release at the end.
    void Drag(int fromX, int fromY, int toX, int toY, int button = 1);
    // Positive steps scroll up (away from the user), negative down.
    void Wheel(int x, int y, int steps);

    // Waits until the server has handled every request sent so far.
    void Sync();
    // Gives the window the keyboard focus, as a window manager does for the window a user
    // activates; FocusedWindow is the window that has it.
    void Focus(unsigned long window);
    unsigned long FocusedWindow();
    // Sends WM_DELETE_WINDOW to the window, as a window manager's close button does.
    void CloseWindow(unsigned long window);
    // Whether a window manager runs on the display.
    bool HasWindowManager();

private:
    bool PressKeysym(unsigned long keysym, bool down);
    unsigned int KeycodeFor(unsigned long keysym, bool *shift);

    _XDisplay *display = nullptr;
    unsigned int spareKeycode = 0;
};
