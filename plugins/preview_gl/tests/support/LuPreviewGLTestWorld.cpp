/*
 * Assembles a host, its node classes, tables and settings, a workspace and the viewer plug-in, and
 * takes them apart again. Create comes first; after it a test uses the workspace it made or
 * replaces it with OpenWorkspace, then calls OpenWindow and drives the viewer with Send. One
 * window is held at a time. The parts hold plain pointers to each other, so Destroy follows a
 * fixed order.
 */
#include "LuPreviewGLTestWorld.h"

#include "CLuPlugInManager.h"
#include "LuCamera.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuPreviewGLClock.h"
#include "LuTestHostEffectClasses.h"
#include "LuTestHostMediaClasses.h"
#include "LuTestHostShaderClasses.h"
#include "LuTestHostVariables.h"
#include "LuUnicode.h"

namespace {

// Always returns false, so a caller can note the reason and leave in one statement. The error
// pointer may be null.
bool Fail(std::string *error, const std::string &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

LuPreviewGLTestWorld::LuPreviewGLTestWorld() = default;

LuPreviewGLTestWorld::~LuPreviewGLTestWorld()
{
    Destroy();
}

// A failure leaves the parts made so far in place, and Destroy clears them.
bool LuPreviewGLTestWorld::Create(std::string *error)
{
    host = new LuPreviewGLTestHost;
    if (!LuEffectInit())
        return Fail(error, "the effect classes could not be set up");
    m_effectInitialized = true;
    LuAddEffectNodeClasses(host);
    LuAddShaderNodeClasses(*host);
    LuAddMediaNodeClasses(*host);
    LuAddVariableNodeClasses(*host);
    host->AddNodeClass<LuCamera>(u"LuCamera");
    host->AddNodeClass<LuNode>(u"LuNode");
    host->AddNodeClass<LuRegistryBranch>(u"LuRegistryBranch");
    std::vector<LuTestHost::ChildRule> rules;
    // Only rules whose owner class was registered above are kept, so the node classes must be
    // added before this loop.
    for (const LuTestHost::ChildRule &rule : LuTestHost::StandardChildRules())
        if (host->factory.count(rule.ownerClass))
            rules.push_back(rule);
    host->DeclareChildRules(rules);
    host->FillNodeTypeOrderMap(LuTestHost::StandardNodeTypeOrder());
    host->xmlManager = &xml;

    // The program's own tables: the OpenGL render and sampler states and the predefined
    // variables as they are shipped.
    states = new CLuStateManager;
    states->LoadStateTables(LuUtf8ToUtf16(LU_TEST_DATA_DIR).c_str());
    if (!predefined.Load(LuUtf8ToUtf16(LU_TEST_USER_DATA_DIR "/LuPredefinedVariables.txt").c_str()))
        return Fail(error, "the predefined variables could not be read");
    host->predefinedVariables = &predefined;
    host->registryManager = &registry;

    workspace = new LuEffectWorkspace(u"Workspace");
    host->workspace = workspace;
    group = workspace->AddEffectGroup(u"Group");
    if (!group)
        return Fail(error, "no effect group");
    // The workspace's settings tree, where the viewer keeps its placements (no settings file
    // is loaded: the global branches are made empty).
    globalRoot.reset(new LuRegistryBranch);
    globalRoot->SetName(u"Lumora_Global_Registry");
    // The global settings are set up first, then the local ones, which need the workspace already
    // set on the host.
    registry.InitGlobalRegistry(globalRoot.get());
    if (!registry.InitLocalRegistry() || !registry.GetLocalPlugInBranch())
        return Fail(error, "no settings tree in the workspace");
    plugIn.reset(new LuPreviewGLPlugIn);
    plugIn->Initialize();
    host->AddPlugIn(plugIn.get());
    // The clock and the cycle time are set through free functions and not held by this object, so
    // they are reset here to keep an earlier test from affecting this one.
    LuPreviewGLSetClock(nullptr);
    LuPreviewGLResetCycleTime();
    return true;
}

// Works on a partly made world and may run twice, as it does when the destructor follows an
// explicit call: pointers are cleared once their objects are gone.
void LuPreviewGLTestWorld::Destroy()
{
    CloseWindow();
    // The host's list refers to plug-ins that are about to be freed, so it is emptied first.
    if (host)
        host->plugIns.clear();
    plugIn.reset();
    // Each loader plug-in is handed back to the library that made it, which is why the pairs are
    // kept.
    for (const auto &loader : m_loaderPlugIns)
        loader.first->freePlugIn(loader.second);
    m_loaderPlugIns.clear();
    if (host) {
        // The host outlives these objects, so its pointers to them are cleared before they go.
        host->workspace = nullptr;
        host->predefinedVariables = nullptr;
        host->registryManager = nullptr;
        host->xmlManager = nullptr;
    }
    delete workspace;
    workspace = nullptr;
    group = nullptr;
    globalRoot.reset();
    xml.ReleaseAllDocuments();
    delete states;
    states = nullptr;
    LuPreviewGLSetClock(nullptr);
    // The effect classes are shut down only after the workspace and its nodes are deleted, and
    // only if their set-up succeeded.
    if (m_effectInitialized)
        LuEffectUninitialize();
    m_effectInitialized = false;
    // The libraries go after the nodes whose data their plug-ins made.
    m_loaders.clear();
    delete host;
    host = nullptr;
}

// Needs the host from Create, and must run before OpenWorkspace if that workspace's media are to
// be loaded through these plug-ins.
bool LuPreviewGLTestWorld::LoadMediaLoaders(std::string *error)
{
    for (const char *name : {"LuXLoader.so", "LuImageLoader.so"}) {
        m_loaders.emplace_back(new CLuPlugInDLLData);
        CLuPlugInDLLData *library = m_loaders.back().get();
        const std::string path = std::string(LU_TEST_BIN_DIR "/plugins/") + name;
        if (!library->Load(LuUtf8ToUtf16(path)))
            return Fail(error, path + ": " + library->loadError);
        for (int i = 0; i < library->getNumPlugIns(); ++i) {
            ILuPlugIn *loader = nullptr;
            library->getPlugIn(i, &loader);
            if (!loader || !loader->Initialize())
                return Fail(error, path + ": the plug-in did not initialise");
            m_loaderPlugIns.emplace_back(library, loader);
            host->AddPlugIn(loader);
        }
    }
    return true;
}

LuEffect *LuPreviewGLTestWorld::OpenWorkspace(const std::string &file, const std::string &folder,
                                              const char16_t *effectName, std::string *error)
{
    CloseWindow();
    LuXMLDocHandle doc = xml.CreateDocument();
    xml.SetValidateOnParse(doc, true);
    // The new workspace is held apart until it has loaded. If loading fails it is freed and the
    // previous workspace stays in use.
    std::unique_ptr<LuEffectWorkspace> opened(new LuEffectWorkspace);
    bool loaded = xml.LoadFile(doc, LuUtf8ToUtf16(file).c_str());
    if (loaded) {
        // The folder is given without a slash at its end, as one is added here.
        host->workspacePath = LuUtf8ToUtf16(folder + "/");
        host->SetBusy(true);
        loaded = opened->LoadXMLNode(doc, u"/LUMORA/LuEffectWorkspace", u"Lumora 1.6");
        host->SetBusy(false);
    }
    xml.ReleaseDocument(doc);
    if (!loaded) {
        Fail(error, file + " does not load or does not validate");
        return nullptr;
    }
    delete workspace;
    workspace = opened.release();
    // The old group went with the old workspace and no new one is looked up, so builders that use
    // the group cannot be used after this.
    group = nullptr;
    host->workspace = workspace;
    // References bind by name inside the active workspace: the general update binds them and
    // loads the media.
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    // The local settings belong to the workspace, so they are set up again for the new one.
    if (!registry.InitLocalRegistry()) {
        Fail(error, "no settings tree in the workspace");
        return nullptr;
    }
    LuNode *found = workspace->GetDescendant(effectName, false);
    LuEffect *effect = dynamic_cast<LuEffect *>(found);
    // The cast gives null both when no node has the name and when the node found is not an effect.
    if (!effect) {
        Fail(error, file + " has no effect " + LuUtf16ToUtf8(effectName));
        return nullptr;
    }
    workspace->SetActiveEffect(effect);
    return effect;
}

LuPreviewGLTestWindow *LuPreviewGLTestWorld::OpenWindow(LuEffect *effect, int width, int height,
                                                        std::string *error)
{
    CloseWindow();
    std::string reason;
    // The plug-in calls this to make its window, which gives it a test window. The size and the
    // place for error text must be set here, because CreateFrame reads them when it makes the
    // surface.
    plugIn->SetWindowFactory([this, width, height, &reason]() {
        LuPreviewGLTestWindow *made = new LuPreviewGLTestWindow;
        if (procAddress)
            made->procAddress = procAddress;
        made->width = width;
        made->height = height;
        made->error = &reason;
        return static_cast<LuPreviewGLWindow *>(made);
    });
    plugIn->CreateViewer(nullptr, effect);
    // The cast holds because the factory above makes no other kind of window.
    window = static_cast<LuPreviewGLTestWindow *>(plugIn->GetWindow());
    if (!window) {
        Fail(error, "no window: " + reason);
        return nullptr;
    }
    // The text it points to ends with this function, so the window must not keep the pointer.
    window->error = nullptr;
    if (!window->IsGLInitialized()) {
        Fail(error, "the window's OpenGL was not set up: " + reason);
        return nullptr;
    }
    // What the host does once the viewer exists.
    Send(LU_MSG_SHOW_EFFECT, effect);
    return window;
}

// The window's destructor runs the viewer's own closing steps, so the plug-in must still exist.
// With no window open this does nothing.
void LuPreviewGLTestWorld::CloseWindow()
{
    delete window;
    window = nullptr;
}

// The listed messages reach only plug-ins of the effect viewer type, while others go out through
// the general broadcast. The node travels as an integer parameter.
void LuPreviewGLTestWorld::Send(int message, LuNode *node)
{
    const intptr_t param = reinterpret_cast<intptr_t>(node);
    switch (message) {
    case LU_MSG_SET_EFFECT:
    case LU_MSG_COMPILE:
    case LU_MSG_SHOW_EFFECT:
    case LU_MSG_READ_BACK_RENDERABLE_TEXTURE:
    case LU_MSG_RENDER_NOW:
        host->BroadcastToType(LU_PLUGIN_TYPE_EFFECT_VIEWER, message, param, 0, nullptr);
        break;
    default:
        host->Broadcast(message, param, 0, nullptr);
        break;
    }
}
