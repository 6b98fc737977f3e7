/*
 * Keeps a stack of open function calls in step with typing and caret moves, and tells the window
 * what to do after each event. Both event handlers first run Update, which drops the calls the
 * caret has left and recounts the current parameter. Typing then also reacts to the character,
 * where "(" pushes a record and ")" pops one.
 */
#include "LuShaderTipStack.h"

namespace {

bool IsWordChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == 7;
}

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

} // namespace

std::u16string LuShaderTipStack::FunctionNameBefore(const std::u16string &text, int parenOffset,
                                                    int &nameStart)
{
    int length = static_cast<int>(text.size());
    // The search starts just before the "(". For "mul (" with the "(" at 4 it skips the blank,
    // ends the word at 3 and returns "mul" with nameStart 0.
    int i = Clamp(parenOffset, 0, length) - 1;
    while (i >= 0 && IsBlank(text[i]))
        --i;
    int end = i + 1;
    while (i >= 0 && IsWordChar(text[i]))
        --i;
    nameStart = i + 1;
    return text.substr(nameStart, end - nameStart);
}

bool LuShaderTipStack::Update(const std::u16string &text, int caret, bool typed)
{
    if (stack.empty())
        return false;
    while (!stack.empty()) {
        const LuShaderTipRecord &top = stack.back();
        // Typing needs the caret beyond the place just after "(", while a plain move keeps the tip
        // from inside the name onwards. For "mul(" with the name at 0, typing drops the record at
        // carets up to 4, moving only at 0.
        bool left = typed ? top.parenOffset + 1 >= caret : top.nameStart >= caret;
        if (!left)
            break;
        stack.pop_back();
    }
    if (stack.empty())
        return false;
    LuShaderTipRecord &top = stack.back();
    // The parameter is counted afresh from the "(" each time, so deleted commas need no
    // bookkeeping. In "mul(a, b" with the caret at 8, one comma gives 2. The loop stops at the
    // last parameter. A caret on the name or right before the "(" gives 0.
    if (top.parenOffset < caret) {
        int count = static_cast<int>(top.parameters.size());
        int highlight = 1;
        int end = Clamp(caret, 0, static_cast<int>(text.size()));
        // Nested calls are not told apart: every comma after the "(" counts.
        for (int i = top.parenOffset + 1; i < end && highlight < count; ++i)
            if (text[i] == u',')
                ++highlight;
        top.highlight = highlight;
    } else if (top.highlight > 0) {
        top.highlight = 0;
    }
    return true;
}

LuShaderTipAction LuShaderTipStack::OnCharTyped(char16_t c, const std::u16string &text, int caret,
                                                const FunctionLookup &lookup)
{
    // Taken before the update, so that a stack emptied by it reports a hide instead of no change.
    bool hadTips = !stack.empty();
    bool remain = Update(text, caret, true);
    LuShaderTipAction action = hadTips ? (remain ? LU_TIP_SHOW : LU_TIP_HIDE) : LU_TIP_NONE;
    switch (c) {
    case kEnter:
        return stack.empty() ? action : LU_TIP_MOVE;
    case kEscape:
        // Esc puts nothing into the text, so the update may already have emptied the stack.
        CloseAll();
        return hadTips ? LU_TIP_HIDE : LU_TIP_NONE;
    case u'(': {
        int nameStart = 0;
        // The caret is one past the "(" just typed. An unknown name pushes nothing and leaves
        // outer tips as the update set them.
        std::u16string name = FunctionNameBefore(text, caret - 1, nameStart);
        LuShaderTipRecord record;
        if (name.empty() || !lookup || !lookup(name, record.title, record.parameters))
            return action;
        record.parenOffset = caret - 1;
        record.nameStart = nameStart;
        record.highlight = 1;
        // The push comes after the update, which would otherwise drop the new record at once, as
        // its caret is parenOffset + 1.
        stack.push_back(record);
        return LU_TIP_SHOW;
    }
    case u')':
        if (stack.empty())
            return action;
        // The outer call becomes the top with its last highlight until the next update recounts
        // it.
        stack.pop_back();
        return stack.empty() ? LU_TIP_HIDE : LU_TIP_SHOW;
    default:
        return action;
    }
}

LuShaderTipAction LuShaderTipStack::OnCaretMoved(const std::u16string &text, int caret)
{
    if (stack.empty())
        return LU_TIP_NONE;
    return Update(text, caret, false) ? LU_TIP_SHOW : LU_TIP_HIDE;
}

LuShaderTipAction LuShaderTipStack::CloseAll()
{
    bool had = !stack.empty();
    stack.clear();
    return had ? LU_TIP_HIDE : LU_TIP_NONE;
}
