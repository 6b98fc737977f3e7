/*
 * Turns key names, text and pointer actions into XTEST fake events on a private X connection, so
 * the X server delivers them as it would real input. Key, KeyDown and KeyUp resolve names to
 * keysyms with KeysymOf, while Type builds them from code points; both ways end in KeycodeFor,
 * which finds the key code and can remap a spare one. Pointer gestures are built from MoveTo,
 * ButtonDown and ButtonUp, each of which waits for the server, with short pauses where the
 * receiving program needs time to react. The public calls do nothing, or return false or 0, when
 * the constructor left no display.
 */
#include "LuXInput.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

// Xlib's macros (None, Bool, Status ...) clash with other headers: it comes last.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Splits at each '+' that follows a non-empty part. "Ctrl+Shift+S" gives Ctrl, Shift, S; in
// "Ctrl++" the first '+' ends "Ctrl" and the second finds an empty part, so it becomes the part
// "+". Empty input gives no parts, which Key turns into false.
std::vector<std::string> SplitKeys(const std::string &keys)
{
    // "Ctrl++" names the plus key: a '+' right after a separator is a key of its own.
    std::vector<std::string> parts;
    std::string part;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == '+' && !part.empty()) {
            parts.push_back(part);
            part.clear();
        } else {
            part += keys[i];
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

std::string Lower(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The keysym of a key name; 0 when there is none.
KeySym KeysymOf(const std::string &name)
{
    // The names here must be in lower case, since the lookup uses the lowered name; that is what
    // makes "Ctrl" and "CTRL" the same key.
    static const std::map<std::string, KeySym> aliases = {
        {"ctrl", XK_Control_L},
        {"control", XK_Control_L},
        {"shift", XK_Shift_L},
        {"alt", XK_Alt_L},
        {"meta", XK_Super_L},
        {"del", XK_Delete},
        {"delete", XK_Delete},
        {"ins", XK_Insert},
        {"insert", XK_Insert},
        {"enter", XK_Return},
        {"return", XK_Return},
        {"esc", XK_Escape},
        {"escape", XK_Escape},
        {"tab", XK_Tab},
        {"backspace", XK_BackSpace},
        {"space", XK_space},
        {"up", XK_Up},
        {"down", XK_Down},
        {"left", XK_Left},
        {"right", XK_Right},
        {"home", XK_Home},
        {"end", XK_End},
        {"pgup", XK_Prior},
        {"pageup", XK_Prior},
        {"pgdown", XK_Next},
        {"pagedown", XK_Next},
        {"menu", XK_Menu},
        {"keypadenter", XK_KP_Enter},
    };
    std::string lower = Lower(name);
    auto found = aliases.find(lower);
    if (found != aliases.end())
        return found->second;
    // Printable Latin-1 characters have keysyms equal to their codes, so "=" is 0x3D as it stands,
    // and "S" becomes the keysym of "s", 0x73.
    if (name.size() == 1) {
        unsigned char c = static_cast<unsigned char>(name[0]);
        // Letters as their lower-case key; Qt reports the same key either way.
        if (std::isalpha(c))
            return static_cast<KeySym>(std::tolower(c));
        return static_cast<KeySym>(c);
    }
    // "F12" takes 12 from the text after the f and gives XK_F1 + 11, as the function keysyms are
    // consecutive. The digit test keeps std::stoi from throwing on other short names that start
    // with f.
    if ((lower[0] == 'f') && lower.size() <= 3 &&
        std::isdigit(static_cast<unsigned char>(lower[1])))
        return XK_F1 + static_cast<KeySym>(std::stoi(lower.substr(1)) - 1);
    // X keysym names are case-sensitive, so the name goes in as written and not in its lowered
    // form.
    KeySym keysym = XStringToKeysym(name.c_str());
    return keysym == NoSymbol ? 0 : keysym;
}

// The code points of UTF-8 text (malformed bytes are taken as Latin-1).
std::vector<unsigned long> CodePoints(const std::string &utf8)
{
    std::vector<unsigned long> points;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells how many continuation bytes follow, and the mask keeps its payload
        // bits. For "é", bytes C3 A9, extra is 1, C3 & 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        unsigned long point = extra == 0 ? c : c & (0x3F >> extra);
        // A sequence cut off by the end of the text must not be read past it: its lead byte is
        // taken alone and the scan goes on at the next byte.
        if (extra > 0 && i + static_cast<size_t>(extra) >= utf8.size()) {
            points.push_back(c);
            ++i;
            continue;
        }
        for (int k = 1; k <= extra; ++k)
            point = (point << 6) |
                    (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
        points.push_back(point);
        i += static_cast<size_t>(extra) + 1;
    }
    return points;
}

} // namespace

LuXInput::LuXInput()
{
    // The X server resets when its last client leaves (between two tests); a connection asked
    // for during the reset is refused, so it is asked for again for a while.
    for (int attempt = 0; attempt < 40 && !display; ++attempt) {
        display = XOpenDisplay(nullptr);
        if (!display && std::getenv("DISPLAY"))
            Pause(50);
    }
    if (!display)
        return;
    int event = 0, error = 0, major = 0, minor = 0;
    // A display without XTEST is closed again, so a non-null display means that fake events can be
    // sent.
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        display = nullptr;
    }
}

LuXInput::~LuXInput()
{
    if (display)
        XCloseDisplay(display);
}

void LuXInput::Sync()
{
    if (display)
        XSync(display, False);
}

// Finds the key code that produces the keysym and sets shift when only the second level of that
// key gives it, as for "A" on the A key. Returns 0 when the map lacks the keysym and no key code
// is free to carry it. The display must be open.
unsigned int LuXInput::KeycodeFor(unsigned long keysym, bool *shift)
{
    *shift = false;
    KeyCode code = XKeysymToKeycode(display, keysym);
    if (code != 0) {
        if (XkbKeycodeToKeysym(display, code, 0, 0) != keysym &&
            XkbKeycodeToKeysym(display, code, 0, 1) == keysym)
            *shift = true;
        return code;
    }
    // A character the map lacks: a key code without symbols carries it for the moment.
    if (!spareKeycode) {
        int min = 0, max = 0, per = 0;
        XDisplayKeycodes(display, &min, &max);
        KeySym *map = XGetKeyboardMapping(display, static_cast<KeyCode>(min), max - min + 1, &per);
        // The map holds per keysyms for each code, starting at min: with min 8 and per 7, code 10
        // owns entries 14 to 20. A code is free only if all of its entries are NoSymbol. The one
        // found is kept for later characters.
        for (int code2 = max; code2 >= min && !spareKeycode; --code2) {
            bool empty = true;
            for (int k = 0; k < per; ++k)
                if (map[(code2 - min) * per + k] != NoSymbol)
                    empty = false;
            if (empty)
                spareKeycode = static_cast<unsigned int>(code2);
        }
        XFree(map);
        if (!spareKeycode)
            return 0;
    }
    // The keysym goes on both levels, so the spare key gives the character whether or not Shift is
    // held, and shift stays false. The next missing character overwrites this mapping.
    KeySym syms[2] = {keysym, keysym};
    XChangeKeyboardMapping(display, static_cast<int>(spareKeycode), 2, syms, 1);
    XSync(display, False);
    // The program reloads its key map when the server tells it of the change.
    Pause(50);
    return spareKeycode;
}

// The display must be open: neither this nor KeycodeFor checks it, so the callers do.
bool LuXInput::PressKeysym(unsigned long keysym, bool down)
{
    bool shift = false;
    unsigned int code = KeycodeFor(keysym, &shift);
    if (!code)
        return false;
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    XFlush(display);
    return true;
}

bool LuXInput::KeyDown(const std::string &key)
{
    KeySym keysym = display ? KeysymOf(key) : 0;
    return keysym && PressKeysym(keysym, true);
}

bool LuXInput::KeyUp(const std::string &key)
{
    KeySym keysym = display ? KeysymOf(key) : 0;
    return keysym && PressKeysym(keysym, false);
}

bool LuXInput::Key(const std::string &keys)
{
    if (!display)
        return false;
    std::vector<KeySym> syms;
    // Every name is resolved before the first press, so a misspelt part returns false without
    // having touched the keyboard.
    for (const std::string &part : SplitKeys(keys)) {
        KeySym keysym = KeysymOf(part);
        if (!keysym)
            return false;
        syms.push_back(keysym);
    }
    if (syms.empty())
        return false;
    // Modifiers down in order, the key pressed and released, modifiers up in reverse.
    for (KeySym keysym : syms)
        if (!PressKeysym(keysym, true))
            return false;
    for (auto it = syms.rbegin(); it != syms.rend(); ++it)
        PressKeysym(*it, false);
    XSync(display, False);
    return true;
}

bool LuXInput::Type(const std::string &utf8)
{
    if (!display)
        return false;
    KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
    for (unsigned long point : CodePoints(utf8)) {
        // Latin-1 code points are their own keysyms; others use X's Unicode range, where
        // 0x01000000 is added. U+20AC becomes 0x010020AC. Newline and tab have to be mapped to the
        // Return and Tab keys.
        KeySym keysym = point == '\n'   ? XK_Return
                        : point == '\t' ? XK_Tab
                        : point < 0x100 ? point
                                        : 0x01000000 | point;
        bool shift = false;
        unsigned int code = KeycodeFor(keysym, &shift);
        if (!code)
            return false;
        if (shift)
            XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(display, shiftCode, False, CurrentTime);
        // Waiting after each character makes the server handle these key events before KeycodeFor
        // may remap the spare code for the next one.
        XSync(display, False);
    }
    return true;
}

void LuXInput::MoveTo(int x, int y)
{
    if (!display)
        return;
    // Screen -1 means the screen the pointer is on.
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
}

void LuXInput::ButtonDown(int button)
{
    if (!display)
        return;
    XTestFakeButtonEvent(display, static_cast<unsigned int>(button), True, CurrentTime);
    XSync(display, False);
}

void LuXInput::ButtonUp(int button)
{
    if (!display)
        return;
    XTestFakeButtonEvent(display, static_cast<unsigned int>(button), False, CurrentTime);
    XSync(display, False);
}

void LuXInput::Click(int x, int y, int button)
{
    MoveTo(x, y);
    // A pointer that arrives and presses at once can beat the enter event to the window.
    Pause(20);
    ButtonDown(button);
    ButtonUp(button);
}

void LuXInput::DoubleClick(int x, int y, int button)
{
    MoveTo(x, y);
    Pause(20);
    ButtonDown(button);
    ButtonUp(button);
    // The gap separates the two clicks but stays far below Qt's default double-click interval, so
    // they count as one double click.
    Pause(30);
    ButtonDown(button);
    ButtonUp(button);
}

void LuXInput::Drag(int fromX, int fromY, int toX, int toY, int button)
{
    MoveTo(fromX, fromY);
    Pause(20);
    ButtonDown(button);
    Pause(30);
    const int steps = 12;
    // The intermediate moves let the program see a drag start and pass over what lies between.
    // From x 100 to 220 the pointer stops at 110, 120 and so on; the last step, 12 of 12, lands
    // exactly on the target despite the integer division.
    for (int i = 1; i <= steps; ++i) {
        MoveTo(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
        Pause(15);
    }
    Pause(50);
    ButtonUp(button);
}

void LuXInput::Wheel(int x, int y, int steps)
{
    MoveTo(x, y);
    Pause(20);
    // X reports the wheel as buttons, 4 for up and 5 for down, with one press and release per
    // notch: steps of -3 clicks button 5 three times, and 0 only moves the pointer.
    int button = steps > 0 ? 4 : 5;
    for (int i = 0; i < (steps > 0 ? steps : -steps); ++i) {
        ButtonDown(button);
        ButtonUp(button);
    }
}

void LuXInput::Focus(unsigned long window)
{
    if (!display || !window)
        return;
    // The window must be viewable, or the server answers with a BadMatch error.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
}

unsigned long LuXInput::FocusedWindow()
{
    if (!display)
        return 0;
    // X may also answer with None (0) or PointerRoot (1) instead of a real window.
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
}

void LuXInput::CloseWindow(unsigned long window)
{
    if (!display)
        return;
    XEvent event;
    std::memset(&event, 0, sizeof(event));
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // This only asks the program to close the window; the program decides what to do, such as
    // putting up a question first.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

bool LuXInput::HasWindowManager()
{
    if (!display)
        return false;
    // A window manager that follows the extended hints names its check window on the root.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *value = nullptr;
    bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                    XA_WINDOW, &type, &format, &count, &after, &value) == Success &&
                 type == XA_WINDOW && count == 1;
    // The server's answer can come with a buffer even when the type or count is not the wanted
    // one, so it is freed whatever found says.
    if (value)
        XFree(value);
    return found;
}
