// The predefined variables of the shown effect: which ones the active shaders really use, sorted
// into a per-effect and a per-pass list, and their values written every frame and before every
// pass (no undo records, no broadcasts).
#include "ILuApplication.h"
#include "ILuVariableManager.h"
#include "LuCamera.h"
#include "LuModelData.h"
#include "LuPass.h"
#include "LuPreviewDx9Manager.h"
#include "LuPreviewDx9Predefined.h"
#include "LuPreviewDx9Timing.h"
#include "LuShader.h"
#include "LuShaderConstant.h"
#include "LuVariableEntry.h"

#include <algorithm>

namespace {

ILuVariableManager *Predefined()
{
    ILuApplication *app = getLuApp();
    return app ? app->GetPredefinedVariableManager() : nullptr;
}

// A null buffer becomes an empty string here, because building a std::u16string from a null
// pointer is undefined.
std::u16string Semantic(const LuVariableEntry *entry)
{
    return entry->semantic.GetBuffer() ? entry->semantic.GetBuffer() : u"";
}

// A linear search keeps the list free of duplicates and in the order of first use. A parameter
// read by both the vertex and the pixel shader of a pass is thus written once per update, not
// twice.
void AddOnce(std::vector<LuNode *> &list, LuNode *node)
{
    if (std::find(list.begin(), list.end(), node) == list.end())
        list.push_back(node);
}

} // namespace

// Walks the constants of both active shaders and keeps the parameters that the predefined variable
// manager lists. It only appends to the two member lists, so calls for several passes build up
// their union.
void LuPreviewDx9Manager::CollectPredefinedVariables(LuPass *pass)
{
    ILuVariableManager *manager = Predefined();
    if (!manager || !pass)
        return;
    LuShader *shaders[2] = {pass->GetActiveVertexShader(), pass->GetActivePixelShader()};
    for (LuShader *shader : shaders) {
        if (!shader)
            continue;
        for (auto it = shader->BeginConstants(); it != shader->EndConstants(); ++it) {
            LuNode *parameter = (*it)->GetParameterNode();
            // A constant without a parameter node, or with one the manager does not list, is not
            // predefined and keeps its own value.
            const LuVariableEntry *entry = parameter ? manager->IsListed(parameter) : nullptr;
            if (!entry)
                continue;
            // Only the exact text "Pass" selects the per-pass list; any other value, an empty one
            // included, counts as per-effect.
            AddOnce(entry->third == u"Pass" ? m_passVariables : m_effectVariables, parameter);
        }
    }
}

// Each call advances a clock shared by the process, so UpdateFrameVariables guards it with
// m_timeRead. Without an application the period passed on is 0.
void LuPreviewDx9Manager::GetCycleTime(float &t, float &period)
{
    ILuApplication *app = getLuApp();
    period = app ? app->GetTimeCyclePeriod() : 0.0f;
    t = LuPreviewProcessCycleClock().Advance(m_counterFrequency, period);
}

void LuPreviewDx9Manager::UpdateFrameVariables()
{
    // Clearing the flag makes the first time-dependent variable of this frame read the clock
    // again.
    m_timeRead = false;
    ILuVariableManager *manager = Predefined();
    if (!manager)
        return;
    LuViewerFrameInputs in;
    in.random = LuPreviewRandomFraction;
    in.width = m_viewportWidth;
    in.height = m_viewportHeight;
    in.mouseX = m_mouse.x;
    in.mouseY = m_mouse.y;
    in.left = m_mouse.left;
    in.middle = m_mouse.middle;
    in.right = m_mouse.right;
    for (LuNode *node : m_effectVariables) {
        // The lists hold bare nodes, so the entry is looked up on every update, and a node that is
        // no longer listed is skipped.
        const LuVariableEntry *entry = manager->IsListed(node);
        if (!entry)
            continue;
        const LuString<LuWChar> &type = node->GetType();
        // Per-effect variables of any other type, matrices among them, are left untouched.
        if (type != u"LuFloatVariable" && type != u"LuDynamicVariable" &&
            type != u"LuVectorVariable")
            continue;
        std::u16string semantic = Semantic(entry);
        if (LuViewerSemanticNeedsTime(semantic)) {
            // Each clock advances once a frame, whichever variable asks first: a float variable
            // of the group needs the frame rate (counted once a frame however often asked), any
            // variable of it the cycle time. The rest of the frame sees the same values.
            if (type == u"LuFloatVariable")
                UpdateFrameRate();
            if (!m_timeRead) {
                GetCycleTime(m_frameTime, m_framePeriod);
                m_timeRead = true;
            }
        }
        // These are refilled for each variable because the clocks may have been read only in this
        // very iteration; filled before the loop, they would still hold the last frame's time.
        in.t = m_frameTime;
        in.period = m_framePeriod;
        in.fps = LuPreviewProcessFrameRate().Rate();
        in.timeElapsed = LuPreviewProcessFrameRate().SecondsSinceReset();
        LuViewerValue value;
        if (LuViewerFrameValue(semantic, in, value))
            LuViewerWriteValue(node, value);
    }
}

// Writes the matrix half of the per-pass list, while UpdatePassVariables writes the rest.
// m_passView and m_passProjection must already hold this pass's matrices, since both methods copy
// them as they stand.
void LuPreviewDx9Manager::UpdateMatrixVariables(LuPass *pass)
{
    ILuVariableManager *manager = Predefined();
    if (!manager)
        return;
    LuViewerPassInputs in;
    in.view = m_passView;
    in.projection = m_passProjection;
    for (LuNode *node : m_passVariables) {
        const LuVariableEntry *entry = manager->IsListed(node);
        if (!entry || node->GetType() != u"LuMatrixVariable")
            continue;
        LuViewerValue value;
        // The kind is checked as well, so a semantic that yields a scalar or vector never
        // overwrites a matrix variable.
        if (LuViewerPassValue(Semantic(entry), in, value) && value.kind == LU_VIEWER_VALUE_MATRIX)
            LuViewerWriteValue(node, value);
    }
    (void)pass;
}

void LuPreviewDx9Manager::UpdatePassVariables(LuPass *pass)
{
    ILuVariableManager *manager = Predefined();
    if (!manager || !pass)
        return;
    LuCamera *camera = GetPassCamera(pass);
    LuViewerPassInputs in;
    in.random = LuPreviewRandomFraction;
    in.view = m_passView;
    in.projection = m_passProjection;
    in.passIndex = pass->GetPassIndex();
    in.fov = camera->GetFOV();
    in.nearPlane = camera->GetNearClipPlane();
    in.farPlane = camera->GetFarClipPlane();
    LuModelData *model = pass->GetModel();
    // A pass without a model hands on a null mesh container.
    in.model = model ? model->GetMeshContainer() : nullptr;
    for (LuNode *node : m_passVariables) {
        const LuVariableEntry *entry = manager->IsListed(node);
        // Matrices are left to UpdateMatrixVariables, so no variable is written by both methods.
        if (!entry || node->GetType() == u"LuMatrixVariable")
            continue;
        LuViewerValue value;
        if (LuPreviewPassValue(Semantic(entry), in, value))
            LuViewerWriteValue(node, value);
    }
}
