// Predefined variables: workspace variables whose value the viewer writes before drawing
// (viewport, mouse, time, frame rate, random numbers, model bounds, the camera's matrices). Only
// the variables bound to shader constants of the current effect are visited: the per-effect
// list once per frame, the per-pass list for every pass drawn.
#include "ILuApplication.h"
#include "ILuVariableManager.h"
#include "LuCamera.h"
#include "LuEffect.h"
#include "LuGLPass.h"
#include "LuMeshModelContainer.h"
#include "LuModelData.h"
#include "LuPreviewGLManager.h"
#include "LuShaderConstant.h"
#include "LuVariableEntry.h"
#include "LuViewerCamera.h"
#include "LuViewerPredefined.h"

#include <algorithm>
#include <cstdlib>

namespace {

ILuVariableManager *Predefined()
{
    ILuApplication *app = getLuApp();
    return app ? app->GetPredefinedVariableManager() : nullptr;
}

// A uniform random number from 0 to 1.
float RandomFraction()
{
    return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
}

void AddOnce(std::vector<LuNode *> &list, LuNode *node)
{
    if (std::find(list.begin(), list.end(), node) == list.end())
        list.push_back(node);
}

} // namespace

void LuPreviewGLManager::CollectPredefinedVariables(LuGLPass *pass)
{
    ILuVariableManager *variables = Predefined();
    if (!variables || !pass)
        return;
    for (auto it = pass->BeginConstants(); it != pass->EndConstants(); ++it) {
        LuNode *parameter = *it ? (*it)->GetParameterNode() : nullptr;
        if (!parameter)
            continue;
        const LuVariableEntry *entry = variables->IsListed(parameter);
        if (!entry)
            continue;
        if (LuStdString(entry->third) == u"Pass")
            AddOnce(m_passVariables, parameter);
        else
            AddOnce(m_effectVariables, parameter);
    }
}

void LuPreviewGLManager::RebuildPredefinedVariableLists()
{
    m_effectVariables.clear();
    m_passVariables.clear();
    for (LuPass *pass : LuViewerPasses(m_effect))
        if (LuGLPass *glPass = dynamic_cast<LuGLPass *>(pass))
            CollectPredefinedVariables(glPass);
}

void LuPreviewGLManager::UpdateFrameVariables()
{
    m_frameTimeStale = true;
    ILuVariableManager *variables = Predefined();
    if (!variables)
        return;
    LuViewerFrameInputs in;
    in.width = static_cast<float>(m_viewportWidth);
    in.height = static_cast<float>(m_viewportHeight);
    in.mouseX = m_mouseX;
    in.mouseY = m_mouseY;
    in.left = m_leftButton ? 1 : 0;
    in.middle = m_middleButton ? 1 : 0;
    in.right = m_rightButton ? 1 : 0;
    // Without a cycle (a period of 0) the angle runs round the circle instead.
    in.angleWrapsWithoutPeriod = true;
    in.random = RandomFraction;
    for (LuNode *node : m_effectVariables) {
        const LuVariableEntry *entry = variables->IsListed(node);
        if (!entry)
            continue;
        const std::u16string semantic = LuStdString(entry->semantic);
        // A variable of another type than its semantic's is left alone, and reads no time.
        if (!LuViewerValueFits(node, LuViewerFrameValueKind(semantic)))
            continue;
        // Time and rate are brought up to date by the first variable of the frame that needs
        // them.
        if (m_frameTimeStale && LuViewerSemanticNeedsTime(semantic)) {
            m_frameTimeStale = false;
            UpdateFrameRate();
            m_frameTime = GetCycleTime(&m_framePeriod);
        }
        in.fps = m_frameRate.Rate();
        in.timeElapsed = m_frameRate.SecondsSinceReset();
        in.t = m_frameTime;
        in.period = m_framePeriod;
        LuViewerValue value;
        if (LuViewerFrameValue(semantic, in, value))
            LuViewerWriteValue(node, value);
    }
}

void LuPreviewGLManager::UpdatePassVariables(LuPass *pass)
{
    ILuVariableManager *variables = Predefined();
    if (!variables || !pass)
        return;
    LuCamera *camera = GetPassCamera(pass);
    LuModelData *model = pass->GetModel();
    LuViewerPassInputs in;
    in.view = m_view;
    in.projection = m_projection;
    in.passIndex = pass->GetPassIndex();
    in.fov = camera->GetFOV();
    in.nearPlane = camera->GetNearClipPlane();
    in.farPlane = camera->GetFarClipPlane();
    in.model = model ? model->GetMeshContainer() : nullptr;
    in.random = RandomFraction;
    for (LuNode *node : m_passVariables) {
        const LuVariableEntry *entry = variables->IsListed(node);
        if (!entry || node->GetType() == u"LuMatrixVariable")
            continue;
        const std::u16string semantic = LuStdString(entry->semantic);
        LuViewerValue value;
        // The view's position and direction are the camera's own.
        if (semantic == u"ViewPosition" || semantic == u"ViewDirection") {
            const bool position = semantic == u"ViewPosition";
            const LuVector3D v = position ? camera->GetPosition() : camera->GetLookAt();
            value.kind = LU_VIEWER_VALUE_VECTOR;
            value.count = 4;
            value.v[0] = v.x;
            value.v[1] = v.y;
            value.v[2] = v.z;
            value.v[3] = position ? 1.0f : 0.0f;
        } else if (!LuViewerPassValue(semantic, in, value)) {
            continue;
        }
        LuViewerWriteValue(node, value);
    }
}

void LuPreviewGLManager::UpdateMatrixVariables(LuPass *)
{
    ILuVariableManager *variables = Predefined();
    if (!variables || m_passVariables.empty())
        return;
    LuViewerPassInputs in;
    in.view = m_view;
    in.projection = m_projection;
    for (LuNode *node : m_passVariables) {
        const LuVariableEntry *entry = variables->IsListed(node);
        if (!entry || node->GetType() != u"LuMatrixVariable")
            continue;
        LuViewerValue value;
        if (LuViewerPassValue(LuStdString(entry->semantic), in, value))
            LuViewerWriteValue(node, value);
    }
}
