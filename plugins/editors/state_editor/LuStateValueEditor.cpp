/*
 * Turns a row of the state list into an editor description and turns the user's command back into
 * a new value, without touching the state itself. LuBuildStateValueEditor fills a menu or a field
 * text; its command ids carry the table index of a named value, which LuStateCommandValue recovers
 * by subtraction. The flag start found while building has to be handed back with the command,
 * since it separates the enumerated bits from the modifier bits. Committed field text goes through
 * LuParseStateEditText, and the result tells the caller whether to clear, set, refuse or do
 * nothing.
 */
#include "LuStateValueEditor.h"

#include "LuFloatBits.h"
#include "LuFormat.h"
#include "LuIconMenuModel.h"
#include "LuState.h"
#include "LuStateEditorCommands.h"
#include "LuStr.h"

#include <QChar>

namespace {

const char16_t *const kFlagStartName = u"LU_FLAG_START_POS";

bool IsFlagStartEntry(const LuStateValueInfo *info)
{
    return info && LuStrCmpW(info->name, kFlagStartName, -1) == 0;
}

// The named values a menu may list: at most the menu's limit and, for ENUM_WITH_FLAG, only
// those in front of the flag start entry.
int ListedValues(const LuStateTable &table, uint32_t id, bool stopAtFlagStart)
{
    // Entries are cut from the end, so an index in the menu is still the index in the table. With
    // stopAtFlagStart the marker entry and what follows it are left out as well.
    int count = table.GetNumValues(id);
    if (count > LU_STATE_MENU_MAX_ENTRIES)
        count = LU_STATE_MENU_MAX_ENTRIES;
    if (stopAtFlagStart)
        for (int i = 0; i < count; ++i)
            if (IsFlagStartEntry(table.GetValueInfo(id, i)))
                return i;
    return count;
}

std::u16string ValueName(const LuStateTable &table, uint32_t id, int index)
{
    const LuStateValueInfo *info = table.GetValueInfo(id, index);
    return info ? std::u16string(info->name) : std::u16string();
}

// Tests for the whole group of bits, not for an overlap: value 5 with bits 3 fails, as bit 1 is
// missing. Bits of 0 are met by any value.
bool AllBitsSet(uint32_t value, uint32_t bits)
{
    return (value & bits) == bits;
}

// The longest text made here is a large negative float under "%f": a sign, 39 digits, the point
// and 6 decimals give 47 characters, which fits the buffer with its terminator.
std::u16string Formatted(const char16_t *format, ...)
{
    char16_t buffer[64];
    va_list args;
    va_start(args, format);
    LuFormatV(buffer, 64, format, args);
    va_end(args);
    return buffer;
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// Takes ASCII digits only, unlike IsLetterOrDigit, so a digit of another script counts as a
// character to judge and is then turned down by the field's modes.
bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Letters and digits of any script count, as the platform's edit controls see them.
bool IsLetterOrDigit(char16_t c)
{
    return QChar(c).isLetterOrNumber();
}

} // namespace

// Searches the full table rather than the part a menu may list. The marker holds the start
// negated, and unsigned subtraction undoes that: 0xFFFFFF00 gives 0x100.
uint32_t LuStateFlagStart(const LuStateTable &table, uint32_t id)
{
    int count = table.GetNumValues(id);
    for (int i = 0; i < count; ++i)
        if (IsFlagStartEntry(table.GetValueInfo(id, i)))
            return 0u - table.GetValue(id, i);
    return 0;
}

bool LuBuildStateValueEditor(const LuStateTable &table, const LuStateRow &row,
                             LuIconMenuModel *menu, LuStateEditorSetup *setup)
{
    if (!setup || row.id == 0)
        return false;
    *setup = LuStateEditorSetup();
    // Kept apart from the value, because a state that is held with value 0 and a missing state
    // both read as 0 but must look different in the editor.
    bool held = row.state != nullptr;
    uint32_t value = held ? row.state->GetValue() : 0;

    switch (row.kind) {
    case LU_STATE_VALUE_MASK:
    case LU_STATE_VALUE_COLOR:
        setup->mode = LU_STATE_EDIT_HEX;
        if (held)
            setup->text = Formatted(u"%x", value);
        return true;
    case LU_STATE_VALUE_INT:
        setup->mode = LU_STATE_EDIT_INTEGER;
        // The signed cast shows 0xFFFFFFFF as "-1", which LuParseStateEditText reads back to the
        // same bits.
        if (held)
            setup->text = Formatted(u"%d", static_cast<int32_t>(value));
        return true;
    case LU_STATE_VALUE_FLOAT:
        setup->mode = LU_STATE_EDIT_REAL;
        // The stored bits are reinterpreted, not converted: 0x3F800000 shows as "1.000000".
        if (held)
            setup->text = Formatted(u"%f", static_cast<double>(LuBitsToFloat(value)));
        return true;
    default:
        break;
    }

    // The menu is needed from here on only; the field kinds above have returned and accept a null
    // one.
    if (!menu)
        return false;
    setup->menu = true;
    menu->Clear();
    menu->AppendCommand(u"Clear", LU_STATE_CMD_CLEAR, QIcon());
    menu->AppendSeparator();

    switch (row.kind) {
    case LU_STATE_VALUE_ENUM: {
        int count = ListedValues(table, row.id, false);
        for (int i = 0; i < count; ++i) {
            unsigned int command = LU_STATE_CMD_FIRST_VALUE + i;
            menu->AppendCommand(ValueName(table, row.id, i), command, QIcon());
            if (held && table.GetValue(row.id, i) == value)
                menu->SetCommandValue(command, true);
        }
        break;
    }
    case LU_STATE_VALUE_BOOL:
        menu->AppendCommand(u"TRUE", LU_STATE_CMD_TRUE, QIcon());
        menu->AppendCommand(u"FALSE", LU_STATE_CMD_FALSE, QIcon());
        if (held)
            menu->SetCommandValue(value != 0 ? LU_STATE_CMD_TRUE : LU_STATE_CMD_FALSE, true);
        break;
    case LU_STATE_VALUE_FLAG: {
        // Shares the id of "FALSE", whose command sets the value to 0.
        menu->AppendCommand(u"0 (No Flags)", LU_STATE_CMD_FALSE, QIcon());
        menu->AppendSeparator();
        int count = ListedValues(table, row.id, false);
        // Ids from the flag range make the command toggle bits, while ids from the value range
        // replace the value.
        for (int i = 0; i < count; ++i)
            menu->AppendValue(ValueName(table, row.id, i), LU_STATE_CMD_FIRST_FLAG + i,
                              LU_ICON_MENU_VALUE_FLAG,
                              held && AllBitsSet(value, table.GetValue(row.id, i)));
        menu->AppendSeparator();
        menu->AppendCommand(u"Close", LU_STATE_CMD_CLOSE, QIcon());
        break;
    }
    case LU_STATE_VALUE_ENUM_WITH_FLAG: {
        if (row.table == LU_STATE_TABLE_TEXTURE) {
            uint32_t flagStart = LuStateFlagStart(table, row.id);
            setup->flagStart = flagStart;
            int count = ListedValues(table, row.id, true);
            for (int i = 0; i < count; ++i) {
                uint32_t named = table.GetValue(row.id, i);
                if (named == flagStart) {
                    menu->AppendCommand(u"--- Modifiers ---", LU_STATE_CMD_MODIFIERS, QIcon());
                    menu->EnableCommand(LU_STATE_CMD_MODIFIERS, false);
                }
                // For a flag start that is a power of two, flagStart - 1 masks the enumerated
                // part: with 0x100 a value of 0x103 gives 3, so the choice 3 is checked and the
                // modifier 0x100 too.
                if (named < flagStart)
                    menu->AppendValue(ValueName(table, row.id, i), LU_STATE_CMD_FIRST_VALUE + i,
                                      LU_ICON_MENU_VALUE_CHOICE,
                                      held && named == (value & (flagStart - 1)));
                else
                    menu->AppendValue(ValueName(table, row.id, i), LU_STATE_CMD_FIRST_FLAG + i,
                                      LU_ICON_MENU_VALUE_FLAG, held && AllBitsSet(value, named));
            }
        }
        menu->AppendSeparator();
        menu->AppendCommand(u"Close", LU_STATE_CMD_CLOSE, QIcon());
        break;
    }
    default:
        break;
    }
    return true;
}

LuStateCommandResult LuStateCommandValue(const LuStateTable &table, const LuStateRow &row,
                                         unsigned int command, uint32_t flagStart,
                                         const std::u16string *editText,
                                         const std::u16string *shownText)
{
    LuStateCommandResult result;
    uint32_t old = row.state ? row.state->GetValue() : 0;

    // Must come before the test for "Clear", which then handles the emptied field. It also
    // guarantees that editText is not null where the commit is handled further down.
    if (command == LU_STATE_CMD_EDIT_COMMIT) {
        if (!editText || editText->empty())
            command = LU_STATE_CMD_CLEAR;
    }
    if (command == LU_STATE_CMD_CLEAR) {
        if (row.state)
            result.action = LU_STATE_ACTION_CLEAR;
        return result;
    }

    if (command == LU_STATE_CMD_TRUE || command == LU_STATE_CMD_FALSE) {
        result.action = LU_STATE_ACTION_SET;
        result.value = command == LU_STATE_CMD_TRUE ? 1 : 0;
        return result;
    }

    // The range tests rely on the order of the id blocks: values first, then flags, then the
    // commit command.
    if (command >= LU_STATE_CMD_FIRST_VALUE && command < LU_STATE_CMD_FIRST_FLAG) {
        int index = static_cast<int>(command - LU_STATE_CMD_FIRST_VALUE);
        if (index >= table.GetNumValues(row.id))
            return result;
        uint32_t named = table.GetValue(row.id, index);
        result.action = LU_STATE_ACTION_SET;
        // With flag start 0x100, old value 0x103 and choice 2 this gives (0x103 & 0xFFFFFF00) | 2
        // = 0x102.
        if (row.kind == LU_STATE_VALUE_ENUM_WITH_FLAG) {
            // The modifier bits stay; only the enumerated part is replaced.
            result.value = (old & (0u - flagStart)) | named;
            result.reopenMenu = true;
        } else {
            result.value = named;
        }
        return result;
    }

    if (command >= LU_STATE_CMD_FIRST_FLAG && command < LU_STATE_CMD_EDIT_COMMIT) {
        int index = static_cast<int>(command - LU_STATE_CMD_FIRST_FLAG);
        if (index >= table.GetNumValues(row.id))
            return result;
        uint32_t named = table.GetValue(row.id, index);
        // The menu showed the flag checked exactly when the container held the state with all
        // its bits set.
        bool checked = row.state && AllBitsSet(old, named);
        // A partly set flag is completed first: old 5 with flag 3 becomes 7, and a second click
        // gives 4, not 5 again.
        result.action = LU_STATE_ACTION_SET;
        result.value = checked ? (old & ~named) : (old | named);
        result.reopenMenu = true;
        return result;
    }

    if (command == LU_STATE_CMD_EDIT_COMMIT) {
        // Asks for a held state, because without one there is no value to keep and the text is
        // parsed.
        if (row.state && shownText && *editText == *shownText)
            return result;
        uint32_t parsed = 0;
        if (!LuParseStateEditText(row.kind, *editText, &parsed)) {
            result.action = LU_STATE_ACTION_REFUSED;
            return result;
        }
        result.action = LU_STATE_ACTION_SET;
        result.value = parsed;
        return result;
    }

    // "Close", the cancelled field, the disabled line and unknown ids change nothing.
    return result;
}

bool LuStateEditAcceptsChar(int mode, char16_t c)
{
    if (mode < LU_STATE_EDIT_REAL || mode > LU_STATE_EDIT_HEX)
        return true;
    // Lets control characters such as backspace through, so that editing keys still work in the
    // field.
    if (!IsLetterOrDigit(c) && c != u'.' && c != u'-')
        return true;
    // Judges one character without its position, so "1-2" can be typed; the parser refuses it at
    // commit.
    switch (mode) {
    case LU_STATE_EDIT_REAL:
        return IsDigit(c) || c == u'.' || c == u'-';
    case LU_STATE_EDIT_INTEGER:
        return IsDigit(c) || c == u'-';
    default:
        return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || c == u'x' ||
               c == u'X';
    }
}

bool LuParseStateEditText(LuStateValueType kind, const std::u16string &text, uint32_t *value)
{
    if (!value)
        return false;
    const LuWChar *start = text.c_str();
    LuWChar *end = nullptr;
    uint32_t parsed = 0;
    switch (kind) {
    case LU_STATE_VALUE_INT:
        parsed = static_cast<uint32_t>(LuStrToULongW(start, &end, 10));
        break;
    case LU_STATE_VALUE_FLOAT:
        // Reads a double, narrows it to float and keeps the bits: "1.5" becomes 0x3FC00000.
        parsed = LuFloatToBits(static_cast<float>(LuStrToDoubleW(start, &end)));
        break;
    case LU_STATE_VALUE_MASK:
    case LU_STATE_VALUE_COLOR:
        parsed = static_cast<uint32_t>(LuStrToULongW(start, &end, 16));
        break;
    default:
        return false;
    }
    // Nothing recognised, or something other than blanks after the number.
    if (!end || end == start)
        return false;
    // "12 " passes, while "12x" is refused at the x; the result is written only after this loop,
    // so a refusal leaves the caller's value alone.
    for (const LuWChar *rest = end; *rest; ++rest)
        if (!IsBlank(*rest))
            return false;
    *value = parsed;
    return true;
}
