/*
 * Keeps the viewer's GL resources in step with the one effect it shows. Host messages enter
 * through OnEvent and keys through OnKeyDown, and both lead to building, refreshing or releasing
 * shaders, textures, models and render targets. SetEffect tears down the old effect and lets
 * CreateEffectResources walk the passes of the new one; compile requests narrow from effect or
 * shader down to CompilePass. Nodes carry only handles to the resources, so code that releases
 * resources has to see to the handles as well. Most paths depend on m_effect, the shown effect,
 * and on m_window, which may be null.
 */
#include "LuPreviewGLManager.h"

#include "ILuApplication.h"
#include "ILuStateManager.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuCamera.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuGLPass.h"
#include "LuGeneralPreferenceData.h"
#include "LuModelData.h"
#include "LuPreviewGLExt.h"
#include "LuPreviewGLLog.h"
#include "LuPreviewGLModel.h"
#include "LuPreviewGLShader.h"
#include "LuPreviewGLTexture.h"
#include "LuPreviewGLWindow.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuShader.h"
#include "LuState.h"
#include "LuStreamMap.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuUtilMessageBlock.h"
#include "LuUtilWaitCursor.h"
#include "LuViewerCamera.h"

#include <QWidget>
#include <algorithm>

namespace {

const char16_t kOpenGL[] = u"OpenGL";

// Null counts as not OpenGL, which lets OnEvent pass on a message's node unchecked.
bool IsOpenGL(const LuNode *node)
{
    return node && LuStdString(node->GetAPI()) == kOpenGL;
}

// Messages the viewer broadcasts carry its own id, so that it does not hear them itself.
void Broadcast(int message, LuNode *node)
{
    // The node travels as an integer in the first payload argument. Without a host the message is
    // dropped.
    if (ILuApplication *app = getLuApp())
        app->Broadcast(message, reinterpret_cast<intptr_t>(node), 0, &LU_PLUGIN_ID_PREVIEW_GL);
}

} // namespace

// Sets up what can exist before there is a GL context: the menu, the camera and placeholder
// states. The node argument is not used.
LuPreviewGLManager::LuPreviewGLManager(LuNode *)
    : m_trackball(LU_COORDINATE_SYSTEM_RIGHT_HANDED)
{
    BuildContextMenu();
    ILuApplication *app = getLuApp();
    // Without a host the mode is 1; LU_MSG_CAMERA_MODE replaces it later.
    m_cameraMode = app ? app->GetCameraMode() : 1;
    m_previewCamera.reset(new LuCamera);
    m_previewCamera->SetName(u"OpenGL Preview Window Camera");
    ResetCamera();
    m_statusText.clear();
    m_hasErrors = false;

    // Placeholders of every OpenGL render and sampler state; CaptureDefaultStates fills in the
    // context's real values once a context exists.
    ILuStateManager *states = LuGetStateManager();
    if (states) {
        const int count = states->GetNumRenderStates(kOpenGL);
        for (int i = 0; i < count; ++i)
            m_defaultStates.AddRenderState(
                new LuState(states->GetRenderStateID(kOpenGL, i), 0, u"RENDER_STATE"));
    }
    m_defaultStates.Update(LU_NODE_UPDATE_GENERAL, nullptr);
    // Objects 0 to 7 are made even when there is no state manager, then without any states, so
    // m_defaultTextureObjects holds eight entries either way. They are plain pointers that the
    // destructor deletes.
    for (int object = 0; object < 8; ++object) {
        LuTextureObject *textureObject = new LuTextureObject(false, object, kOpenGL);
        if (states) {
            for (int i = 0; i < states->GetNumTextureStates(kOpenGL); ++i)
                textureObject->AddTextureStageState(
                    new LuState(states->GetTextureStateID(kOpenGL, i), 0, u"TEXTURE_STATE"));
            for (int i = 0; i < states->GetNumSamplerStates(kOpenGL); ++i)
                textureObject->AddSamplerState(
                    new LuState(states->GetSamplerStateID(kOpenGL, i), 0, u"SAMPLER_STATE"));
        }
        textureObject->Update(LU_NODE_UPDATE_GENERAL, nullptr);
        m_defaultTextureObjects.push_back(textureObject);
    }
    m_boundingBoxShown = false;
    m_vertexCount = m_triangleCount = 0;
}

LuPreviewGLManager::~LuPreviewGLManager()
{
    ReleaseShaderResources();
    ReleaseModelResources();
    ReleaseTextureResources();
    for (LuTextureObject *object : m_defaultTextureObjects)
        delete object;
    m_defaultTextureObjects.clear();
    m_waitCursor.reset();
    // Uninitialize deletes the same two objects, so these deletes rely on data() giving null once
    // an object is gone.
    delete m_colorPicker.data();
    delete m_cameraEditor.data();
}

void LuPreviewGLManager::WriteCleaningLine()
{
    LU_GL_LOG(u"LuPreviewGLManager", u"C l e a n i n g   a l l   rendering manager resources...\n");
}

void LuPreviewGLManager::RequestRepaint()
{
    // The window pointer is null after Uninitialize; a request is then simply dropped.
    if (m_window)
        m_window->RequestRepaint();
}

int LuPreviewGLManager::GetFontListBase() const
{
    // Without a window the base is 1. By the font's rule that list base + c draws character c, 'A'
    // (65) would then be list 66.
    return m_window ? static_cast<int>(m_window->GetFontListBase()) : 1;
}

LuEffect *LuPreviewGLManager::GetDefaultOpenGLEffect() const
{
    ILuApplication *app = getLuApp();
    LuEffectWorkspace *workspace = app ? app->GetWorkspace() : nullptr;
    return workspace ? workspace->GetDefaultEffect(kOpenGL) : nullptr;
}

// --- host messages ---

int LuPreviewGLManager::OnEvent(int message, LuNode *node, intptr_t, intptr_t)
{
    // Every message needs the window, the closing ones included: without it the error is logged
    // and the answer is 0. Past this point the answer is 1, even for messages not handled here,
    // except for a read-back request whose node is not a renderable texture.
    if (!m_window) {
        LU_GL_LOG(u"LuPreviewGLManager",
                  u"ERROR: OpenGL preview window doesn't have a valid frame window during "
                  u"message processing.\n");
        return 0;
    }
    switch (message) {
    case LU_MSG_NODE_UPDATED:
    case LU_MSG_NODE_ADDED:
    case LU_MSG_NODE_RENAMED:
    case LU_MSG_NODE_VALUE_CHANGED:
    case LU_MSG_MODEL_ORIENTATION_CHANGED:
    case LU_MSG_TEXTURE_ORIGIN_CHANGED:
        if (node)
            OnNodeChanged(node, message);
        return 1;
    // Both removal messages take this path, whereas an added node goes through OnNodeChanged
    // above, which is told the message.
    case LU_MSG_NODE_REMOVING:
    case LU_MSG_NODE_REMOVED:
        if (node)
            OnNodeAddedOrRemoved(node);
        return 1;
    case LU_MSG_SEMANTIC_CHANGED:
        if (m_effect) {
            RebuildPredefinedVariableLists();
            RequestRepaint();
        }
        return 1;
    case LU_MSG_END_MESSAGE_BLOCK:
        ValidateEffect();
        return 1;
    case LU_MSG_APPLICATION_CLOSING:
    case LU_MSG_CLOSE_EDITORS:
        Cleanup(0);
        return 1;
    case LU_MSG_SET_EFFECT:
    case LU_MSG_SHOW_EFFECT:
        // Showing an effect of another API, a node of another kind or nothing at all empties the
        // viewer. Mode 1 keeps the models and ordinary textures loaded.
        if (!IsOpenGL(node) || !node->IsKindOf(u"LuEffect")) {
            Cleanup(1);
        } else {
            SetEffect(node);
            RequestRepaint();
        }
        return 1;
    case LU_MSG_REFRESH_TEXTURES:
        ReloadTextures();
        return 1;
    case LU_MSG_REFRESH_MODELS:
        ReloadModels();
        return 1;
    case LU_MSG_COMPILE:
        CompileShadersHandler(node);
        return 1;
    case LU_MSG_CAMERA_MODE:
        // For this message the node argument is the mode number itself, not a pointer, so it must
        // not be dereferenced.
        m_cameraMode = static_cast<int>(reinterpret_cast<intptr_t>(node));
        return 1;
    case LU_MSG_CAMERA_HOME:
        ResetCamera();
        return 1;
    case LU_MSG_READ_BACK_RENDERABLE_TEXTURE:
        if (node && node->IsKindOf(u"LuRenderableTexture")) {
            CopyRenderableTexture(static_cast<LuRenderableTexture *>(node));
            return 1;
        }
        return 0;
    case LU_MSG_WINDOWS_TILED_VERTICALLY:
    case LU_MSG_WINDOWS_TILED_HORIZONTALLY:
        m_window->OnExitSizeMove();
        return 1;
    default:
        return 1;
    }
}

// --- effects ---

void LuPreviewGLManager::SetEffect(LuNode *node)
{
    // The old effect is taken down while m_effect still points to it, because ForgetEffect finds
    // the handles to clear through that pointer. Assigning the new effect first would clear the
    // wrong handles and leave the old ones set.
    ReleaseShaderResources();
    ForgetEffect();
    LuGeneralPreferenceData preferences;
    if (ILuApplication *app = getLuApp()) {
        app->GetGeneralPreferences(&preferences);
        if (preferences.resetCameraOnEffectChange)
            ResetCamera();
    }
    // The cast gives null for a null node or one of another kind. The viewer is then without an
    // effect, but the default states are applied all the same.
    m_effect = dynamic_cast<LuEffect *>(node);
    if (m_effect)
        CreateEffectResources(m_effect);
    ApplyDefaultRenderingStates(nullptr);
    ApplyDefaultSamplerStates(nullptr);
    ValidateEffect();
}

void LuPreviewGLManager::CreateEffectResources(LuEffect *effect)
{
    if (!effect)
        return;
    LuUtilWaitCursor wait;
    LuUtilMessageBlock block;
    Broadcast(LU_MSG_COMMIT_BEFORE_COMPILE, effect);
    for (LuPass *pass : LuViewerPasses(effect)) {
        CreatePassShaders(pass);
        // A render target or texture that fails is only logged. The pass still gets its model and
        // the loop goes on, so one bad pass does not keep the rest of the effect from being built.
        if (!CreatePassRenderTarget(pass))
            LU_GL_LOG(u"LuPreviewGLManager",
                      u"OpenGL preview window: failed to update all render target resources \n");
        if (!CreatePassTextures(pass))
            LU_GL_LOG(u"LuPreviewGLManager",
                      u"OpenGL preview window: failed to load all textures\n");
        LuModelData *model = pass->GetModel();
        LuStreamMap *map = pass->GetStreamMap();
        // A model resource needs both the model and the stream map. When either is missing, null
        // is stored, which also replaces whatever the pass held before.
        pass->SetModelResource(model && map ? GetOrCreateModelResource(model, map, false)
                                            : nullptr);
        if (LuGLPass *glPass = dynamic_cast<LuGLPass *>(pass))
            CollectPredefinedVariables(glPass);
    }
    UpdateSoftwareRenderingMode(false);
    // Modes 1 and 2 are the ones the P and R keys switch on. Both use the per-pass viewport size,
    // which is worked out again for the new effect.
    if (m_viewMode == 1 || m_viewMode == 2)
        ComputePassViewportSize();
}

// Mode 0 releases shaders, models and textures but leaves the handles on the nodes as they are.
// Mode 1 releases the shader side and resets the handles, keeping models and textures. Mode 2 does
// all of it.
void LuPreviewGLManager::CleanupAllResources(int mode)
{
    ReleaseShaderResources();
    // Without a current effect, mode 2 still releases everything: nothing is left to build.
    if (mode == 0 || mode == 2) {
        ReleaseModelResources();
        ReleaseTextureResources();
    }
    if (mode != 0)
        ForgetEffect();
}

void LuPreviewGLManager::Cleanup(int mode)
{
    CleanupAllResources(mode);
    // Needed for mode 0, which does not go through ForgetEffect; in the other modes the pointer is
    // null already.
    m_effect = nullptr;
    RequestRepaint();
}

void LuPreviewGLManager::ReleaseShaderResources()
{
    WriteCleaningLine();
    // Renderable textures are dealt with here together with the shaders, so Cleanup(1) reaches
    // them although it skips ReleaseTextureResources.
    ReleaseRenderableTextureResources(false);
    m_effectVariables.clear();
    m_passVariables.clear();
    ReleaseVertexResources();
    ReleaseFragmentResources();
    ReleaseProgramResources();
}

void LuPreviewGLManager::ForgetEffect()
{
    // With no current effect nothing is touched, not even the handles of the default effect.
    if (!m_effect)
        return;
    ResetEffectHandles(m_effect);
    LuEffect *defaultEffect = GetDefaultOpenGLEffect();
    // The default effect's nodes carry handles too. The comparison only avoids resetting the same
    // effect twice.
    if (defaultEffect && defaultEffect != m_effect)
        ResetEffectHandles(defaultEffect);
    m_effect = nullptr;
}

// Zeroes the slots and releases nothing; the resources themselves are released by the Release
// methods. A handle is a pointer stored as an integer, so one left behind after its resource is
// gone would be cast back to a dangling pointer.
void LuPreviewGLManager::ResetEffectHandles(LuEffect *effect)
{
    for (LuPass *pass : LuViewerPasses(effect)) {
        LuGLPass *glPass = dynamic_cast<LuGLPass *>(pass);
        if (!glPass)
            continue;
        glPass->SetHandle(0);
        glPass->SetModelResource(nullptr);
        if (LuShader *shader = glPass->GetVertexShader())
            shader->SetHandle(0);
        if (LuShader *shader = glPass->GetPixelShader())
            shader->SetHandle(0);
        if (LuStreamMap *map = glPass->GetStreamMap())
            map->SetHandle(0);
        for (auto it = glPass->BeginTextureObjects(); it != glPass->EndTextureObjects(); ++it)
            if (*it && (*it)->GetTextureReference())
                (*it)->GetTextureReference()->SetHandle(0);
    }
}

void LuPreviewGLManager::Uninitialize()
{
    ReleaseShaderResources();
    ForgetEffect();
    delete m_colorPicker.data();
    delete m_cameraEditor.data();
    // The window is only let go here, not deleted. From now on OnEvent answers 0 and repaint
    // requests have no effect.
    m_window = nullptr;
}

void LuPreviewGLManager::ResetRenderTargets()
{
    ReleaseRenderableTextureResources(true);
    for (LuPass *pass : LuViewerPasses(m_effect)) {
        LuRenderTarget *target = pass->GetRenderTarget(0);
        if (!target)
            continue;
        target->SetHandle(0);
        for (auto it = pass->BeginTextureObjects(); it != pass->EndTextureObjects(); ++it) {
            LuTextureReference *reference = *it ? (*it)->GetTextureReference() : nullptr;
            LuNode *referenced = reference ? reference->GetReference() : nullptr;
            // The resource hangs on two nodes, the renderable texture and the reference that a
            // texture object reads it through, so both slots are cleared. References to ordinary
            // textures keep their handles, since those resources were not released.
            if (referenced && referenced->IsKindOf(u"LuRenderableTexture")) {
                reference->SetHandle(0);
                static_cast<LuRenderableTexture *>(referenced)->SetHandle(0);
            }
        }
    }
}

void LuPreviewGLManager::SetViewportSize(int width, int height, bool resizeTargets)
{
    // A window dragged shut can report 0, so each side is at least 1: 0 x 300 is stored as 1 x
    // 300, and code that divides by a side has no zero to meet.
    m_viewportWidth = std::max(width, 1);
    m_viewportHeight = std::max(height, 1);
    // Without a current context the size is only remembered. The scissor box follows the viewport
    // because glClear is limited by the scissor box when that test is on, and never by the
    // viewport.
    if (const LuGLEntryPoints *gl = LuGLCurrent()) {
        gl->glViewport(0, 0, m_viewportWidth, m_viewportHeight);
        gl->glScissor(0, 0, m_viewportWidth, m_viewportHeight);
    }
    if (!m_window)
        return;
    if (resizeTargets)
        ResizeRenderableTextures();
    if (m_softwareRendering) {
        DrawOverlaysOnly();
        m_window->Present();
    }
    if ((m_viewMode == 1 || m_viewMode == 2) && m_effect)
        ComputePassViewportSize();
}

void LuPreviewGLManager::ResizeRenderableTextures()
{
    if (!m_effect)
        return;
    std::vector<LuNode *> collected;
    // A texture that one pass draws into and a later pass reads turns up twice; collecting it once
    // means it is updated once. Null entries are skipped.
    auto collect = [&collected](LuNode *texture) {
        if (texture && std::find(collected.begin(), collected.end(), texture) == collected.end())
            collected.push_back(texture);
    };
    for (LuPass *pass : LuViewerPasses(m_effect)) {
        for (auto it = pass->BeginRenderTargets(); it != pass->EndRenderTargets(); ++it)
            if (*it)
                collect((*it)->GetRenderableTexture());
        for (auto it = pass->BeginTextureObjects(); it != pass->EndTextureObjects(); ++it) {
            LuTextureReference *reference = *it ? (*it)->GetTextureReference() : nullptr;
            LuNode *referenced = reference ? reference->GetReference() : nullptr;
            if (referenced && referenced->IsKindOf(u"LuRenderableTexture"))
                collect(referenced);
        }
    }
    for (LuNode *texture : collected)
        UpdateRenderableTexture(texture, true);
    // What is left belongs to textures that no pass of the effect uses any more. The resources are
    // gathered first and released in a second loop, because releasing one may change
    // m_renderableTextures while it is being walked.
    std::vector<LuPreviewGLRenderableTextureResource *> unused;
    for (const auto &resource : m_renderableTextures)
        if (std::find(collected.begin(), collected.end(), resource->GetTexture()) ==
            collected.end())
            unused.push_back(resource.get());
    for (LuPreviewGLRenderableTextureResource *resource : unused)
        ReleaseRenderableTextureResource(resource);
}

// --- keys ---

void LuPreviewGLManager::OnKeyDown(int virtualKey)
{
    // Virtual key codes of letters equal the capital letters with or without Shift, so the cases
    // use capitals although the help text prints small ones.
    switch (virtualKey) {
    case ' ':
        m_renderPending = true;
        break;
    case 'A':
        ToggleTriad();
        break;
    case 'B':
        ToggleBoundingBox();
        break;
    case 'H':
        LuPreviewGLOutput(u"P r e v i e w   w i n d o w   s h o r t c u t s:\n");
        LuPreviewGLOutput(u"\t's'  : output rendering statistics\n");
        LuPreviewGLOutput(u"\t'u'  : update all rendering resources for the current effect\n");
        LuPreviewGLOutput(u"\t'p'  : draw individual pass output in separate viewports\n");
        LuPreviewGLOutput(u"\t'a'  : toggle axes triad display in the preview window\n");
        LuPreviewGLOutput(u"\t'm'  : reload all models used for rendering current effect\n");
        LuPreviewGLOutput(u"\t't'  : reload all textures used for rendering current effect\n");
        LuPreviewGLOutput(u"\t'b'  : display bounding box for the geometry of current effect\n");
        LuPreviewGLOutput(u"\t'h'  : help\n");
        LuPreviewGLOutput(u"\tspace: update rendering output in REF\n");
        break;
    case 'M':
        ReloadModels();
        break;
    case 'P':
        // P and R share m_viewMode, so switching one on ends the other: from mode 2, P leads to 1
        // and a second P to 0, not back to 2. The viewport size is needed only when a mode is
        // switched on.
        m_viewMode = m_viewMode == 1 ? 0 : 1;
        if (m_viewMode == 1)
            ComputePassViewportSize();
        break;
    case 'R':
        m_viewMode = m_viewMode == 2 ? 0 : 2;
        if (m_viewMode == 2)
            ComputePassViewportSize();
        break;
    case 'S':
        m_statisticsShown = !m_statisticsShown;
        break;
    case 'T':
        ReloadTextures();
        break;
    case 'U': {
        // Mode 2 sets m_effect to null on the way, so the pointer is kept aside and put back
        // before the rebuild. Without an effect the resources are still released and
        // CreateEffectResources returns at once. Unlike SetEffect, this leaves the camera alone.
        LuEffect *effect = m_effect;
        CleanupAllResources(2);
        m_effect = effect;
        CreateEffectResources(effect);
        break;
    }
    default:
        break;
    }
}

// --- compiling ---

void LuPreviewGLManager::CompileShadersHandler(LuNode *node)
{
    LU_GL_LOG(u"LuPreviewGLManager",
              u"\nLuPreviewGLManager::CompileShadersHandler( LuNode* 0x%p )\n",
              static_cast<void *>(node));
    if (!m_window) {
        LuPreviewGLOutput(u"Cannot compile any GL shaders when the GL preview window isn't "
                          u"opened. Please open the GL preview window to compile GL shaders\n");
        return;
    }
    LuUtilMessageBlock block;
    Broadcast(LU_MSG_COMMIT_BEFORE_COMPILE, m_effect);
    Broadcast(LU_MSG_COMPILE_BEGIN, nullptr);
    bool isCurrent = false;
    // The variable lists are emptied only when all passes of the current effect will be compiled
    // and fill them again. A request for a single pass or shader leaves the lists in place, since
    // the other passes would not put their entries back.
    if (node == m_effect || !node) {
        m_effectVariables.clear();
        m_passVariables.clear();
        isCurrent = true;
    }
    if (!node)
        CompileAllEffects();
    else if (node->IsKindOf(u"LuEffect"))
        CompileEffect(node, isCurrent);
    else if (node->IsKindOf(u"LuGLPass"))
        CompilePass(static_cast<LuGLPass *>(node), isCurrent);
    else if (node->IsKindOf(u"LuShader"))
        CompileShader(node, isCurrent);
    RequestRepaint();
}

void LuPreviewGLManager::CompileAllEffects()
{
    ILuApplication *app = getLuApp();
    LuEffectWorkspace *workspace = app ? app->GetWorkspace() : nullptr;
    if (!workspace)
        return;
    LuUtilMessageBlock block;
    // Each effect is compared with m_effect, so only the passes of the shown one collect their
    // variables again after the handler emptied the lists.
    if (LuEffect *defaultEffect = workspace->GetDefaultEffect(kOpenGL))
        CompileEffect(defaultEffect, defaultEffect == m_effect);
    for (auto group = workspace->BeginEffectGroups(); group != workspace->EndEffectGroups();
         ++group)
        for (auto effect = (*group)->BeginEffects(); effect != (*group)->EndEffects(); ++effect)
            CompileEffect(*effect, *effect == m_effect);
}

void LuPreviewGLManager::CompileEffect(LuNode *node, bool isCurrent)
{
    LuEffect *effect = dynamic_cast<LuEffect *>(node);
    // CompileAllEffects sends every effect of every group here, so those of other APIs are dropped
    // at this point.
    if (!effect || !IsOpenGL(effect))
        return;
    LuUtilMessageBlock block;
    for (LuPass *pass : LuViewerPasses(effect))
        if (LuGLPass *glPass = dynamic_cast<LuGLPass *>(pass))
            CompilePass(glPass, isCurrent);
}

void LuPreviewGLManager::CompileShader(LuNode *node, bool isCurrent)
{
    LuUtilWaitCursor wait;
    LuShader *shader = dynamic_cast<LuShader *>(node);
    if (!shader || !IsOpenGL(shader))
        return;
    // The program links the shader with its partner, so the owning pass is compiled as a whole. A
    // shader whose parent is not a GL pass is ignored.
    LuGLPass *parent = dynamic_cast<LuGLPass *>(shader->GetParent());
    if (!parent)
        return;
    CompilePass(parent, isCurrent);
    // Passes that draw with this shader without owning it run the program linked from the old
    // code until they are linked again.
    RelinkPassesUsing(shader, parent);
}

void LuPreviewGLManager::RelinkPassesUsing(LuShader *shader, LuGLPass *except)
{
    // Only passes of the current effect are looked at; another effect is built anew by SetEffect
    // when it is shown.
    for (LuPass *pass : LuViewerPasses(m_effect)) {
        LuGLPass *glPass = dynamic_cast<LuGLPass *>(pass);
        // The excepted pass is the owner, which CompilePass has just linked.
        if (!glPass || glPass == except)
            continue;
        LuShader *active = shader->IsPixelShader() ? glPass->GetActivePixelShader()
                                                   : glPass->GetActiveVertexShader();
        if (active != shader)
            continue;
        // Linking is enough here, as the shader itself was compiled with its owner. The variables
        // are collected again because they have to match the new program.
        ObtainProgram(glPass, true, nullptr);
        CollectPredefinedVariables(glPass);
    }
}

void LuPreviewGLManager::CompilePass(LuGLPass *pass, bool isCurrent)
{
    LuUtilMessageBlock block;
    LuUtilWaitCursor wait;
    if (!pass || !IsOpenGL(pass))
        return;
    // A pass of the current effect is compiled as part of it: its predefined variables are
    // collected again, whichever node the request named.
    if (m_effect && pass->GetParent() == m_effect)
        isCurrent = true;
    bool created = false;
    LuShader *vertex = pass->GetActiveVertexShader();
    LuShader *pixel = pass->GetActivePixelShader();
    // Each shader is compiled even if the other is missing, but a program needs both: a pass with
    // only a pixel shader gets its fragment resource and is neither linked nor asked for its
    // variables.
    if (vertex)
        ObtainVertexResource(pass, vertex, true, &created);
    if (pixel) {
        ObtainFragmentResource(pass, pixel, true, &created);
        if (vertex) {
            ObtainProgram(pass, true, &created);
            if (isCurrent)
                CollectPredefinedVariables(pass);
        }
    }
    // Sent once for each OpenGL pass, while the handler sends LU_MSG_COMPILE_BEGIN once per
    // request: compiling an effect of three such passes gives one begin and three ends.
    Broadcast(LU_MSG_COMPILE_END, pass);
    UpdateSoftwareRenderingMode(false);
    ValidateEffect();
}
