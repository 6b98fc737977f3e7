/*
 * Brings a workspace's nodes into line with current rules: stage and pass indices are put in
 * order, variables with predefined names get their semantics, and states are checked against the
 * state manager's tables. Each task first gathers its nodes through Descendants and then changes
 * them one at a time. CheckInvalidStates is the one that can delete nodes: it converts a texture
 * state to a sampler state where it can, removes what no table knows, and reports the totals.
 */
#include "LuWorkspaceChecks.h"

#include "ILuApplication.h"
#include "ILuStateManager.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuFormat.h"
#include "LuPass.h"
#include "LuRenderStateBlock.h"
#include "LuState.h"
#include "LuStateInfo.h"
#include "LuTextureObject.h"
#include "LuUiServices.h"
#include "LuVariable.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

struct LuSemanticPair
{
    const char16_t *oldName;
    const char16_t *semantic;
};

// The size is written out, so it must change together with the rows. With fewer rows than 30 the
// rest would hold null names, which the comparison in LuPredefinedSemanticForName cannot take.
const LuSemanticPair kPredefinedSemantics[30] = {
    {u"time_0_X", u"Time0_X"},
    {u"cos_time_0_X", u"CosTime0_X"},
    {u"sin_time_0_X", u"SinTime0_X"},
    {u"tan_time_0_X", u"TanTime0_X"},
    {u"time_cycle_period", u"TimeCyclePeriod"},
    {u"time_0_1", u"Time0_1"},
    {u"time_0_2PI", u"Time0_2PI"},
    {u"cos_time_0_2PI", u"CosTime0_2PI"},
    {u"sin_time_0_2PI", u"SinTime0_2PI"},
    {u"tan_time_0_2PI", u"TanTime0_2PI"},
    {u"viewport_width", u"ViewportWidth"},
    {u"viewport_height", u"ViewportHeight"},
    {u"viewport_inv_width", u"ViewportWidthInverse"},
    {u"viewport_inv_height", u"ViewportHeightInverse"},
    {u"random_fraction_1", u"RandomFraction1PerPass"},
    {u"random_fraction_2", u"RandomFraction2PerPass"},
    {u"random_fraction_3", u"RandomFraction3PerPass"},
    {u"random_fraction_4", u"RandomFraction4PerPass"},
    {u"pass_index", u"PassIndex"},
    {u"mouse_x", u"MouseCoordinateX"},
    {u"mouse_y", u"MouseCoordinateY"},
    {u"view_direction", u"ViewDirection"},
    {u"view_position", u"ViewPosition"},
    {u"view_side", u"ViewSideVector"},
    {u"view_up", u"ViewUpVector"},
    {u"view_proj_matrix", u"ViewProjection"},
    {u"view_matrix", u"View"},
    {u"inv_view_matrix", u"ViewInverse"},
    {u"proj_matrix", u"Projection"},
    {u"world_view_proj_matrix", u"WorldViewProjection"},
};

// Copies the pointers into a separate vector, so a caller can remove a node from the tree without
// disturbing its loop. A null root gives no nodes, which lets the functions below accept null.
template <class T> std::vector<T *> Descendants(LuNode *root, const LuWChar *type)
{
    std::vector<T *> nodes;
    if (!root)
        return nodes;
    LuLinkedList<LuNode *> list = root->GetDescendantListByType(type);
    for (auto it = list.Begin(); it != list.End(); ++it) {
        if (T *node = dynamic_cast<T *>(*it))
            nodes.push_back(node);
    }
    return nodes;
}

// One filled table is enough for the API's states to be checked.
bool TablesEmpty(ILuStateManager *states, const LuWChar *api)
{
    return states->GetNumRenderStates(api) == 0 && states->GetNumTextureStates(api) == 0 &&
           states->GetNumSamplerStates(api) == 0;
}

} // namespace

// Returns 0 for a state without a sampler counterpart, which works as a marker because no sampler
// number here is 0. Most numbers run in step, 13 to 1 or 16 to 5, but 25 gives 3.
unsigned int LuSamplerStateFromTextureStage(unsigned int textureStageState)
{
    switch (textureStageState) {
    case 13:
        return 1; // address U
    case 14:
        return 2; // address V
    case 15:
        return 4; // border colour
    case 16:
        return 5; // magnification filter
    case 17:
        return 6; // minification filter
    case 18:
        return 7; // mip filter
    case 19:
        return 8; // mip-map level-of-detail bias
    case 20:
        return 9; // maximum mip level
    case 21:
        return 10; // maximum anisotropy
    case 25:
        return 3; // address W
    default:
        return 0;
    }
}

// The result points to a literal in the table, so the caller must not free it. Case matters:
// "View_Matrix" finds nothing.
const char16_t *LuPredefinedSemanticForName(const char16_t *name)
{
    if (!name)
        return nullptr;
    const std::u16string_view wanted(name);
    for (const LuSemanticPair &pair : kPredefinedSemantics) {
        if (wanted == pair.oldName)
            return pair.semantic;
    }
    return nullptr;
}

void FixTextureStageIndices(LuNode *root)
{
    for (LuPass *pass : Descendants<LuPass>(root, u"LuPass"))
        pass->ReOrderTextureObjectStageIndices();
}

void FixPassIndices(LuNode *root)
{
    for (LuEffect *effect : Descendants<LuEffect>(root, u"LuEffect"))
        effect->ReOrderPassIndices();
}

void ApplyPredefinedSemantics(LuNode *root)
{
    for (LuVariable *variable : Descendants<LuVariable>(root, u"LuVariable")) {
        const LuWChar *name = variable->GetName().GetBuffer();
        // A match replaces whatever semantic the variable had, so "view_matrix" gets "View"; other
        // names keep theirs.
        if (const char16_t *semantic = LuPredefinedSemanticForName(name))
            variable->SetVariableSemantic(semantic);
    }
}

int CheckInvalidStates()
{
    ILuApplication *app = getLuApp();
    ILuStateManager *states = LuGetStateManager();
    LuEffectWorkspace *workspace = app ? app->GetWorkspace() : nullptr;
    if (!workspace || !states)
        return 0;

    // Empty tables mean no description file was read, not that every state is invalid:
    // checking would delete them all and the next save would make that permanent.
    std::vector<std::u16string> uncheckedApis;
    int fixed = 0;
    int removed = 0;
    for (LuState *state : Descendants<LuState>(workspace, u"LuState")) {
        LuNode *parent = state->GetParent();
        if (!parent)
            continue;
        std::u16string api = LuStdString(state->GetAPI());
        if (TablesEmpty(states, api.c_str())) {
            // Used for the message alone: any API name other than "OpenGL" is reported as
            // Direct3D, and each of the two is listed once however many states it has.
            std::u16string tableApi = api == u"OpenGL" ? u"OpenGL" : u"Direct3D";
            bool noted = false;
            for (const std::u16string &seen : uncheckedApis)
                noted = noted || seen == tableApi;
            if (!noted)
                uncheckedApis.push_back(tableApi);
            continue;
        }
        uint32_t id = state->GetStateType();
        std::u16string usage = LuStdString(state->GetUsage());
        LuStateInfo *found = nullptr;
        // The parent decides which table applies. A state under another kind of parent, or with
        // another usage under a texture object, finds nothing and is removed below.
        if (dynamic_cast<LuRenderStateBlock *>(parent)) {
            found = states->FindRenderState(api.c_str(), id);
        } else if (dynamic_cast<LuTextureObject *>(parent) && usage == u"TEXTURE_STATE") {
            found = states->FindTextureState(api.c_str(), id);
            if (!found) {
                if (unsigned int sampler = LuSamplerStateFromTextureStage(id)) {
                    // Type and usage must both be set before the parent is told, since it sorts
                    // the state by its new usage. State 13 becomes sampler state 1; if the sampler
                    // table lacks that one, the state is removed and not counted as fixed.
                    state->SetStateType(sampler);
                    state->SetUsage(u"SAMPLER_STATE");
                    // The texture object keeps its states listed by usage.
                    parent->Update(LU_NODE_UPDATE_VALUE, state);
                    found = states->FindSamplerState(api.c_str(), sampler);
                    if (found)
                        ++fixed;
                }
            }
        } else if (dynamic_cast<LuTextureObject *>(parent) && usage == u"SAMPLER_STATE") {
            found = states->FindSamplerState(api.c_str(), id);
        }
        if (found) {
            // States that were already valid also take the table's name.
            state->SetName(found->name);
        } else {
            parent->DeleteChild(state);
            ++removed;
        }
    }
    for (const std::u16string &api : uncheckedApis)
        app->OutputText(u"The %s state tables are empty (no state description file was read): "
                        u"the states of this workspace were not checked.\n",
                        api.c_str());
    // Conversions alone show no message. With 2 converted and 3 removed, the text reports 5
    // invalid, 2 fixed and 3 removed, and the function returns 3.
    if (removed > 0) {
        LuWChar text[256];
        LuFormat(text, 256,
                 u"This workspace contained %d invalid state(s).  %d have been fixed (converted), "
                 u"and %d have been removed.",
                 removed + fixed, fixed, removed);
        LuGetUiServices()->MessageBox(text, u"Lumora", LU_MB_OK | LU_MB_ICONERROR);
    }
    return removed;
}
