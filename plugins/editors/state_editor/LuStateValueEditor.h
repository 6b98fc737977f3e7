// How one state's value is edited in the state list, as data: which editor a value kind gets
// (a menu of named values, of flags or of both, or an edit field in one of three input modes),
// the menu's items with their checks, the edit field's starting text and the characters it
// takes, and what each command of the menu or the field makes of the state's value. The list
// window shows and runs these; nothing here needs a display.
#pragma once

#include "LuStateRows.h"

#include <cstdint>
#include <string>

class LuIconMenuModel;

// Input modes of the edit field.
enum LuStateEditMode {
    LU_STATE_EDIT_NONE = 0, // no field: the kind is edited with a menu
    LU_STATE_EDIT_REAL = 1,
    LU_STATE_EDIT_INTEGER = 2,
    LU_STATE_EDIT_HEX = 3
};

// The editor of a row.
struct LuStateEditorSetup
{
    bool menu = false;                         // the value menu (filled by LuBuildStateValueEditor)
    LuStateEditMode mode = LU_STATE_EDIT_NONE; // otherwise the field's mode
    std::u16string text;                       // the field's starting text
    uint32_t flagStart = 0;                    // ENUM_WITH_FLAG: the first modifier value
};

// The flag start of an ENUM_WITH_FLAG state: the negation of the value of its named value
// "LU_FLAG_START_POS" (which holds it negated); 0 when there is none.
uint32_t LuStateFlagStart(const LuStateTable &table, uint32_t id);

// Builds the editor of a row whose id is above 0 (false otherwise, and nothing is built). Menu kinds clear the menu and fill it:
// - ENUM: "Clear", a separator, the named values (the one equal to the value checked);
// - BOOL: "Clear", a separator, "TRUE", "FALSE";
// - FLAG: "Clear", a separator, "0 (No Flags)", a separator, the named values as flags (checked
//   when all their bits are set), a separator, "Close";
// - ENUM_WITH_FLAG: "Clear", a separator, for a texture-stage state its choices below the flag
//   start (the one equal to the value's enumerated part checked), "--- Modifiers ---" (disabled)
//   in front of the value equal to the flag start and the modifiers from there (checked when
//   all their bits are set); then a separator and "Close".
// At most LU_STATE_MENU_MAX_ENTRIES named values are listed. Without a state nothing is checked.
// Field kinds: MASK and COLOR hexadecimal ("%x"), INT integer ("%d"), FLOAT real ("%f" of the
// bits read as a float); the text is empty when the container does not hold the state.
bool LuBuildStateValueEditor(const LuStateTable &table, const LuStateRow &row,
                             LuIconMenuModel *menu, LuStateEditorSetup *setup);

// What a command does to the row's state.
enum LuStateCommandAction {
    LU_STATE_ACTION_NONE = 0, // nothing changes
    LU_STATE_ACTION_CLEAR,    // the state leaves the container
    LU_STATE_ACTION_SET,      // the state (added when missing) takes the value
    LU_STATE_ACTION_REFUSED   // the field's text is no number: nothing changes
};

struct LuStateCommandResult
{
    LuStateCommandAction action = LU_STATE_ACTION_NONE;
    uint32_t value = 0;
    bool reopenMenu = false; // flags and ENUM_WITH_FLAG choices: the menu opens again
};

// The effect of a command on the row (whose state may be missing: its value then counts as 0).
// editText is the field's text for LU_STATE_CMD_EDIT_COMMIT (null: the field is gone, which
// clears like an empty text); shownText, when given, the text the field started with: committed
// unchanged it keeps the value as it is, since the field may show it rounded ("%f" of a float).
// "Close" and the cancelled field change nothing; "Clear" of a state that the container does not
// hold changes nothing either.
LuStateCommandResult LuStateCommandValue(const LuStateTable &table, const LuStateRow &row,
                                         unsigned int command, uint32_t flagStart,
                                         const std::u16string *editText,
                                         const std::u16string *shownText = nullptr);

// Whether the field takes a typed character. Characters that are neither letters nor digits nor
// "." nor "-" always pass; of the others, real mode takes digits, "." and "-", integer mode
// digits and "-", hexadecimal mode digits, a to f and x in either case. Any other mode takes all.
bool LuStateEditAcceptsChar(int mode, char16_t character);

// Reads the field's text for a value kind: INT an unsigned decimal number ("-1" gives all 32 bits
// set), FLOAT a real stored as the bits of a single-precision float, MASK and COLOR an unsigned
// hexadecimal number ("0x" optional). Blanks around the number are allowed; anything else, or no
// number at all, is refused (false) and value is left as it is.
bool LuParseStateEditText(LuStateValueType kind, const std::u16string &text, uint32_t *value);
