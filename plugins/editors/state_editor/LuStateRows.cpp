/*
 * Presents the states of one container as numbered rows with a name, a value and an incoming
 * value. The constructor fixes the container and its three tables; GetRow is where a row number
 * becomes a table, index, ID and state, and the text methods build on it. Incoming values come
 * from LuFindIncomingState, which walks back through the earlier passes and then the default
 * effect. States are looked up again on each call, so edits show at once, but the container must
 * stay alive while rows are read.
 */
#include "LuStateRows.h"

#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuPass.h"
#include "LuRenderStateBlock.h"
#include "LuState.h"
#include "LuTextureObject.h"

const char16_t *const LU_STATE_TEXT_DEFAULT = u"...";
const char16_t *const LU_STATE_TEXT_INVALID_STATE = u"INVALID STATE";

namespace {

const LuWChar *EffectAPI(LuNode *effect)
{
    return effect ? effect->GetAPI().GetBuffer() : u"";
}

LuState *FindInPass(LuPass *pass, LuNode *container, LuStateTableKind table, uint32_t id)
{
    // A disabled pass is passed over, so the search goes on to the pass before it.
    if (!pass || !pass->IsEnabled())
        return nullptr;
    if (table == LU_STATE_TABLE_RENDER) {
        LuRenderStateBlock *block = pass->GetRenderStateBlock();
        return block ? block->FindRenderState(id) : nullptr;
    }
    // The cast holds because LuFindIncomingState lets the texture and sampler tables through only
    // for an LuTextureObject.
    LuTextureObject *own = static_cast<LuTextureObject *>(container);
    int stage = own->GetStageIndex();
    LuTextureObject *object = own->IsVertexTexture() ? pass->GetVertexTextureObject(stage)
                                                     : pass->GetTextureObject(stage);
    if (!object)
        return nullptr;
    return table == LU_STATE_TABLE_TEXTURE ? object->FindTextureStageState(id)
                                           : object->FindSamplerState(id);
}

} // namespace

LuStateRows::LuStateRows(ILuStateManager *manager, LuNode *node)
    : render(manager, u"", LU_STATE_TABLE_RENDER)
    , texture(manager, u"", LU_STATE_TABLE_TEXTURE)
    , sampler(manager, u"", LU_STATE_TABLE_SAMPLER)
{
    if (!LuIsStateContainer(node))
        return;
    container = node;
    effect = node->GetNodeParent(u"LuEffect");
    textureObject = node->IsKindOf(u"LuTextureObject");
    const LuWChar *api = EffectAPI(effect);
    // Replaces the tables from the initializer list, which had an empty API, now that the effect's
    // API is known.
    render = LuStateTable(manager, api, LU_STATE_TABLE_RENDER);
    texture = LuStateTable(manager, api, LU_STATE_TABLE_TEXTURE);
    sampler = LuStateTable(manager, api, LU_STATE_TABLE_SAMPLER);
}

int LuStateRows::GetNumRows() const
{
    if (!container || !effect || !render.GetManager())
        return 0;
    if (!textureObject)
        return render.GetNumStates();
    return texture.GetNumStates() + sampler.GetNumStates();
}

const LuStateTable &LuStateRows::GetTable(LuStateTableKind kind) const
{
    switch (kind) {
    case LU_STATE_TABLE_RENDER:
        return render;
    case LU_STATE_TABLE_TEXTURE:
        return texture;
    case LU_STATE_TABLE_SAMPLER:
        break;
    }
    return sampler;
}

// Texture rows come first and sampler rows after them: with 30 texture states, row 32 is sampler
// index 2. True does not mean that the state is set, so callers must check the row's state for
// null. On false, out is left untouched.
bool LuStateRows::GetRow(int row, LuStateRow *out) const
{
    if (!out || row < 0 || row >= GetNumRows())
        return false;
    LuStateRow result;
    if (!textureObject) {
        result.table = LU_STATE_TABLE_RENDER;
        result.tableIndex = row;
    } else if (row < texture.GetNumStates()) {
        result.table = LU_STATE_TABLE_TEXTURE;
        result.tableIndex = row;
    } else {
        result.table = LU_STATE_TABLE_SAMPLER;
        result.tableIndex = row - texture.GetNumStates();
    }
    const LuStateTable &table = GetTable(result.table);
    result.id = table.GetID(result.tableIndex);
    result.state = table.FindState(container, result.id);
    result.kind = table.GetType(result.id);
    *out = result;
    return true;
}

std::u16string LuStateRows::GetName(int row) const
{
    LuStateRow info;
    if (!GetRow(row, &info))
        return LU_STATE_TEXT_INVALID_STATE;
    const LuStateInfo *record = GetTable(info.table).GetInfo(info.tableIndex);
    return record ? std::u16string(record->name) : std::u16string(LU_STATE_TEXT_INVALID_STATE);
}

std::u16string LuStateRows::ValueText(const LuStateRow &row, const LuState *state) const
{
    // The state may come from another container, as it does for GetIncomingText; only its value is
    // used, read with the row's table and ID. It must not be null.
    const LuWChar *text = GetTable(row.table).GetValueText(row.id, state->GetValue());
    return text ? std::u16string(text) : std::u16string(LU_STATE_TEXT_INVALID_STATE);
}

std::u16string LuStateRows::GetValueText(int row) const
{
    LuStateRow info;
    // A row whose state is not in the container reads as default, and so does a row with ID 0.
    if (!GetRow(row, &info) || !info.state || info.id == 0)
        return LU_STATE_TEXT_DEFAULT;
    return ValueText(info, info.state);
}

std::u16string LuStateRows::GetIncomingText(int row) const
{
    LuStateRow info;
    if (!GetRow(row, &info))
        return LU_STATE_TEXT_DEFAULT;
    const LuState *incoming = LuFindIncomingState(container, info.table, info.id);
    if (!incoming)
        return LU_STATE_TEXT_DEFAULT;
    return ValueText(info, incoming);
}

std::u16string LuStateRows::GetTip(int row) const
{
    std::u16string tip = u"State: " + GetName(row) + u"\nValue: " + GetValueText(row) +
                         u"\nIncomming: " + GetIncomingText(row);
    const std::u16string dots = LU_STATE_TEXT_DEFAULT;
    const std::u16string replacement = u"(Default)";
    // An unset value thus reads "Value: (Default)" in the tip. The search resumes behind the
    // inserted text, so that text is not scanned again.
    for (size_t at = tip.find(dots); at != std::u16string::npos;
         at = tip.find(dots, at + replacement.size()))
        tip.replace(at, dots.size(), replacement);
    return tip;
}

LuState *LuFindIncomingState(LuNode *container, LuStateTableKind table, uint32_t id)
{
    if (!LuIsStateContainer(container))
        return nullptr;
    // A texture object's states are looked up in texture objects, a block's in blocks.
    bool textureObject = container->IsKindOf(u"LuTextureObject");
    // True for the two mismatches: a texture object asked for a render state, or a block asked for
    // a texture or sampler state.
    if (textureObject == (table == LU_STATE_TABLE_RENDER))
        return nullptr;
    LuPass *pass = static_cast<LuPass *>(container->GetNodeParent(u"LuPass"));
    LuEffect *effect = pass ? static_cast<LuEffect *>(pass->GetNodeParent(u"LuEffect")) : nullptr;
    LuEffectWorkspace *workspace =
        effect ? static_cast<LuEffectWorkspace *>(effect->GetNodeParent(u"LuEffectWorkspace"))
               : nullptr;
    if (!workspace)
        return nullptr;

    // The nearest enabled earlier pass that holds the state wins: for pass 2, pass 1 is asked
    // before pass 0. For pass 0 the loop does not run and the default effect is asked directly.
    for (int index = pass->GetPassIndex() - 1; index >= 0; --index)
        if (LuState *state = FindInPass(effect->GetPass(index), container, table, id))
            return state;

    LuEffect *defaults = workspace->GetDefaultEffect(effect->GetAPI().GetBuffer());
    // When the effect is itself the default, searching it here would let its own pass or later
    // ones count as earlier.
    if (!defaults || defaults == effect)
        return nullptr;
    // Runs from the last pass down, because the last pass that sets a state leaves its value
    // standing.
    for (int index = defaults->GetNumPasses() - 1; index >= 0; --index)
        if (LuState *state = FindInPass(defaults->GetPass(index), container, table, id))
            return state;
    return nullptr;
}
