// The rows of the state list: one per state that the host's tables know for the container's
// API, in table order. A render state block shows the render states; a texture object shows
// the texture-stage states and then the sampler states. For each row this says which table
// and id it stands for, whether the container holds the state, and the texts of its three
// columns and its tip, including the incoming value: the value that the state has when the
// container's pass begins, set by an earlier enabled pass or by the default effect of the API.
#pragma once

#include "LuStateTable.h"

#include <string>

class LuNode;
class LuState;

// What a row stands for.
struct LuStateRow
{
    LuStateTableKind table = LU_STATE_TABLE_RENDER;
    int tableIndex = -1;      // the index in that table
    uint32_t id = 0;          // the state's identifier in that table
    LuState *state = nullptr; // the container's state with that id; null when it holds none
    LuStateValueType kind = LU_STATE_VALUE_ENUM;
};

// The texts the list shows for a missing value and for a state the tables do not describe.
extern const char16_t *const LU_STATE_TEXT_DEFAULT;       // "..."
extern const char16_t *const LU_STATE_TEXT_INVALID_STATE; // "INVALID STATE"

class LuStateRows
{
public:
    // container: an LuRenderStateBlock or an LuTextureObject; any other node, and a container
    // outside an effect, has no rows. The tables are those of the API of the container's effect.
    LuStateRows(ILuStateManager *manager, LuNode *container);

    LuNode *GetContainer() const { return container; }
    // The effect above the container; null when there is none.
    LuNode *GetEffect() const { return effect; }
    int GetNumRows() const;
    // False outside 0 ... GetNumRows() - 1.
    bool GetRow(int row, LuStateRow *out) const;
    const LuStateTable &GetTable(LuStateTableKind kind) const;

    // Column "State": the table's name of the row's state, "INVALID STATE" without a record.
    std::u16string GetName(int row) const;
    // Column "Value": the display text of the container's value; "..." when the container does
    // not hold the state; "INVALID STATE" when the table has no text for the value.
    std::u16string GetValueText(int row) const;
    // Column "Incoming": the display text of the incoming state's value; "..." when there is
    // none; "INVALID STATE" when the table has no text for the value.
    std::u16string GetIncomingText(int row) const;
    // The row's tip: the three texts, with "(Default)" in place of "...".
    std::u16string GetTip(int row) const;

private:
    std::u16string ValueText(const LuStateRow &row, const LuState *state) const;

    LuNode *container = nullptr;
    LuNode *effect = nullptr;
    bool textureObject = false;
    LuStateTable render;
    LuStateTable texture;
    LuStateTable sampler;
};

// The state of the table with the id that applies when the container's pass begins: the first
// found walking the enabled passes of the container's effect from the one before the
// container's pass down to pass 0, and then, when the effect is not the default effect of its
// API, the enabled passes of that default effect from its last pass down. A render state is
// looked for in each pass's render state block; a texture-stage or sampler state in the pass's
// texture object of the same stage and kind (vertex or pixel). Null when none sets it, and for a
// container outside a pass, an effect or a workspace.
LuState *LuFindIncomingState(LuNode *container, LuStateTableKind table, uint32_t id);
