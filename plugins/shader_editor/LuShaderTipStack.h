// The function tips of a code editor as a model: the stack of open calls whose parameter lists
// are shown, kept in step with the text and the caret. Typing "(" after a function name opens a
// tip for it (nested calls nest), "," moves the highlighted parameter, ")" closes the innermost
// tip; moving the caret out of a call closes its tip. The window only shows the top record.
//
// Offsets are UTF-16 indices into the editor's text; the caret is the offset after which the
// next character is typed.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct LuShaderTipRecord
{
    std::u16string title; // the function's name
    std::vector<std::u16string> parameters;
    int parenOffset = 0; // where its "(" stands
    int nameStart = 0;   // where its name begins
    int highlight = 1;   // 1-based parameter shown bold; 0 shows the title bold
};

// What the tip window must do after an event.
enum LuShaderTipAction {
    LU_TIP_NONE, // nothing changes on screen
    LU_TIP_SHOW, // show the top record (at the caret's next line when it was just opened)
    LU_TIP_MOVE, // Enter: move the open tip to one line below the caret
    LU_TIP_HIDE  // no tip left
};

class LuShaderTipStack
{
public:
    // Finds the parameters of a function the tip should show: the intrinsic table first, then
    // the functions the shader declares. False when the name is neither.
    typedef std::function<bool(const std::u16string &name, std::u16string &title,
                               std::vector<std::u16string> &parameters)>
        FunctionLookup;

    // Keys with a meaning of their own besides the punctuation.
    static const char16_t kEnter = 13;
    static const char16_t kEscape = 27;

    // A character was typed and is already in text; caret is the offset after it. Updates the
    // stack for the new caret, then reacts to the character itself.
    LuShaderTipAction OnCharTyped(char16_t c, const std::u16string &text, int caret,
                                  const FunctionLookup &lookup);
    // The caret moved without typing (keys, mouse, programmatic moves).
    LuShaderTipAction OnCaretMoved(const std::u16string &text, int caret);
    // Esc and mouse presses: every tip goes.
    LuShaderTipAction CloseAll();

    bool IsEmpty() const { return stack.empty(); }
    int GetCount() const { return static_cast<int>(stack.size()); }
    // The record shown; only valid while the stack is not empty.
    const LuShaderTipRecord &Top() const { return stack.back(); }

    // The name of the function a "(" at parenOffset calls: back over blanks (space, tab, line
    // feed and BEL, not carriage return), then over letters, digits and "_". Sets nameStart;
    // empty when there is no word.
    static std::u16string FunctionNameBefore(const std::u16string &text, int parenOffset,
                                             int &nameStart);

private:
    // Pops the records the caret has left and recomputes the top's highlight; true when
    // records remain.
    bool Update(const std::u16string &text, int caret, bool typed);

    std::vector<LuShaderTipRecord> stack;
};
