/*
 * Hosts the DirectX 9 viewer outside the program so that tests can render an effect and check its
 * pixels. SetUp fills the host with its managers and the viewer plug-in and has to succeed first.
 * A workspace then comes from LoadWorkspace, or is built with NewWorkspace and the Add methods and
 * linked by Bind. OpenWindow shows one effect of it, and Frame renders and returns the picture for
 * the colour helpers to judge. The host keeps plain pointers to what the world owns, so the
 * destructor takes everything down in a fixed order.
 */
#include "LuPreviewTestWorld.h"

#include "Lu2DTexture.h"
#include "Lu2DTextureVariable.h"
#include "LuColorVariable.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuGfxUtilD3D.h"
#include "LuHLSLShader.h"
#include "LuMeshModel.h"
#include "LuMeshModelContainer.h"
#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuPass.h"
#include "LuPreviewDx9Manager.h"
#include "LuPreviewDx9Menu.h"
#include "LuPreviewDx9Window.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuStream.h"
#include "LuStreamChannel.h"
#include "LuStreamMap.h"
#include "LuStreamMapReference.h"
#include "LuSurface.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuUnicode.h"
#include "LuVertexArray.h"
#include "LuVertexElementArray.h"
#include "LuWorkspaceTestWorkspace.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>

// Positions go through untransformed, so a model's coordinates are clip-space coordinates: x and y
// from -1 to 1 span the whole target.
const char kLuPreviewPassThroughVS[] = R"(
struct VS_OUTPUT { float4 position : POSITION; float2 uv : TEXCOORD0; };
VS_OUTPUT main(float4 position : POSITION, float2 uv : TEXCOORD0)
{
    VS_OUTPUT output;
    output.position = position;
    output.uv = uv;
    return output;
}
)";

// The result ignores uv, so every covered pixel gets the same colour and a test can compare a
// whole area with one value.
const char kLuPreviewTintPS[] = R"(
float4 tint;
float4 main(float2 uv : TEXCOORD0) : COLOR0
{
    return tint;
}
)";

// Compares the four 8-bit channels separately, alpha included, and a difference equal to the
// tolerance still passes. 0xFF102030 and 0xFF142030 differ by 4 in one channel: near with
// tolerance 4, not with 3.
bool LuPreviewColorNear(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        int x = int((a >> shift) & 0xFF), y = int((b >> shift) & 0xFF);
        if (x - y > tolerance || y - x > tolerance)
            return false;
    }
    return true;
}

std::string LuPreviewColorText(uint32_t color)
{
    // Ten characters and the terminating zero are written, which 16 bytes hold.
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", color);
    return text;
}

// A frame without pixels gives 0, the same as a perfect match, so a test that expects 0 should
// also check that the frame has a size.
int LuPreviewFrame::CountNot(uint32_t color, int tolerance) const
{
    int count = 0;
    for (uint32_t p : pixels)
        if (!LuPreviewColorNear(p, color, tolerance))
            ++count;
    return count;
}

// Stands in for the user: it records the texts offered and returns the preset menuAnswer at once.
// The texts are those of the latest menu only, while menusShown keeps counting.
int LuPreviewTestView::ShowContextMenu(const LuPreviewMenu &menu)
{
    ++menusShown;
    menuTexts.clear();
    for (const LuPreviewMenuItem &item : menu.Items())
        menuTexts.push_back(item.text);
    return menuAnswer;
}

LuPreviewTestWorld::LuPreviewTestWorld() = default;

LuPreviewTestWorld::~LuPreviewTestWorld()
{
    // The window goes first, since it shows a node of the workspace and refers to the plug-in,
    // both deleted below.
    CloseWindow();
    // The host's list holds plain pointers, so the entry is taken out before the plug-in it points
    // to is destroyed.
    for (auto it = host.plugIns.begin(); it != host.plugIns.end(); ++it)
        if (*it == plugIn.get()) {
            host.plugIns.erase(it);
            break;
        }
    plugIn.reset();
    // The tree is deleted while the host still has its registry and variable managers, so node
    // destructors that ask the host find them.
    delete workspace;
    host.workspace = nullptr;
    host.registryManager = nullptr;
    host.predefinedVariables = nullptr;
    globalRoot.reset();
    // The plug-in object and the functions called here live in the loaded library, so the object
    // is released and the library uninitialised before dlclose unmaps their code.
    for (Module &module : modules) {
        auto release = reinterpret_cast<LuFreePlugInProc>(dlsym(module.handle, "LuFreePlugIn"));
        auto uninit = reinterpret_cast<LuUninitializePlugInDLLProc>(
            dlsym(module.handle, "LuUninitializePlugInDLL"));
        // Loading insists only on the init and get entry points, so either of these two may be
        // null.
        if (release)
            release(module.plugIn);
        if (uninit)
            uninit();
        dlclose(module.handle);
    }
    host.plugIns.clear();
    host.xmlManager = nullptr;
    // Comes after the modules, whose loaders work on the shared device. The flag is set only if a
    // module load was tried.
    if (sharedDevice)
        LuGfxUtilUninitialize();
    if (effectInitialized)
        LuEffectUninitialize();
}

bool LuPreviewTestWorld::SetUp(int width, int height, std::string *error)
{
    if (!LuEffectInit()) {
        *error = "LuEffectInit failed";
        return false;
    }
    // Set at once, so that the destructor uninitialises the library even when a later step of
    // SetUp fails.
    effectInitialized = true;
    LuPrepareWorkspaceHost(&host);
    states.LoadStateTables(LuUtf8ToUtf16(LU_TEST_DATA_DIR).c_str());
    if (!predefined.Load(
            LuUtf8ToUtf16(LU_TEST_USER_DATA_DIR "/LuPredefinedVariables.txt").c_str())) {
        *error = "the predefined variables did not load";
        return false;
    }
    host.predefinedVariables = &predefined;
    globalRoot = std::make_unique<LuRegistryBranch>();
    globalRoot->SetName(u"Lumora_Global_Registry");
    registry.InitGlobalRegistry(globalRoot.get());
    host.registryManager = &registry;
    host.xmlManager = &xml;
    if (!view.target.Create(width, height, error))
        return false;
    plugIn = std::make_unique<LuPreviewDx9PlugIn>();
    // Broadcasts reach the viewer as in the program (the end of a message block validates).
    host.AddPlugIn(plugIn.get());
    return true;
}

// Replaces any window already open. The view is attached and the settings applied before the
// effect, and the result is null if the effect is refused or no device came up. The plug-in learns
// of the window only after that check. The show message goes straight to this window, not through
// the host's broadcast.
LuPreviewDx9Window *LuPreviewTestWorld::OpenWindow(LuNode *effect, ILuPreviewDx9View *otherView)
{
    CloseWindow();
    window = new LuPreviewDx9Window(plugIn.get());
    window->AttachView(otherView ? otherView : &view);
    window->ApplySettings(plugIn->GetSettings());
    if (!window->AttachEffect(effect) || !window->GetDevice()) {
        CloseWindow();
        return nullptr;
    }
    plugIn->SetWindow(window);
    window->OnEvent(LU_MSG_SHOW_EFFECT, reinterpret_cast<intptr_t>(effect), 0, nullptr);
    return window;
}

// The window gets its OnDestroy while the plug-in still knows it; the plug-in then drops its
// pointer before the object is deleted. Without a window this returns at once, so OpenWindow and
// the destructor call it unconditionally.
void LuPreviewTestWorld::CloseWindow()
{
    if (!window)
        return;
    window->OnDestroy();
    plugIn->SetWindow(nullptr);
    delete window;
    window = nullptr;
}

// Null without a window. Ask again after OpenWindow, which deletes the previous window.
LuPreviewDx9Manager *LuPreviewTestWorld::Manager() const
{
    return window ? window->GetManager() : nullptr;
}

// Draws synchronously and then reads what was presented, so changes made before the call are
// rendered first. The pixels come from the world's own view, even if OpenWindow was given another
// one. Without a window the frame has no pixels.
LuPreviewFrame LuPreviewTestWorld::Frame()
{
    LuPreviewFrame frame;
    if (!window)
        return frame;
    window->Render();
    view.target.GetSize(frame.width, frame.height);
    view.target.ReadPresented(frame.pixels);
    return frame;
}

// --- building workspaces ---

void LuPreviewTestWorld::NewWorkspace()
{
    // Deletes every node of the previous tree, so pointers returned by earlier Add calls end here.
    delete workspace;
    workspace = new LuEffectWorkspace(u"Test");
    host.workspace = workspace;
    registry.InitLocalRegistry();
    group = new LuEffectGroup(u"Group");
    // The rule throughout the builders: a parent that accepts a child owns it from then on, and a
    // refused child is still the caller's to delete. With group null, AddEffect returns null.
    if (!workspace->AddChild(group)) {
        delete group;
        group = nullptr;
    }
}

// Needs the group made by NewWorkspace. LoadWorkspace clears it, so after a load this returns
// null.
LuDirectXEffect *LuPreviewTestWorld::AddEffect(const char16_t *name)
{
    LuDirectXEffect *effect = new LuDirectXEffect(name);
    if (!group || !group->AddChild(effect)) {
        delete effect;
        return nullptr;
    }
    return effect;
}

// Empty shader code leaves that shader out, which allows a pass with only one of them or none.
// Both shaders must name their entry function main. A shader the pass refuses is deleted, and the
// pass is returned all the same.
LuPass *LuPreviewTestWorld::AddPass(LuDirectXEffect *effect, const char16_t *name,
                                    const std::string &vertex, const std::string &pixel,
                                    const char *vsTarget, const char *psTarget)
{
    // The index is the number of passes before this one joins: 0 for the first, 1 for the second.
    LuPass *pass = new LuPass(name, effect->GetNumPasses());
    if (!effect->AddChild(pass)) {
        delete pass;
        return nullptr;
    }
    auto shader = [&](const std::string &code, bool isPixel, const char *target) {
        if (code.empty())
            return;
        LuHLSLShader *node =
            new LuHLSLShader(isPixel ? u"Pixel Shader" : u"Vertex Shader", isPixel);
        node->SetTarget(LuUtf8ToUtf16(target).c_str());
        node->SetEntryPoint(u"main");
        node->SetCode(LuUtf8ToUtf16(code).c_str());
        if (!pass->AddChild(node))
            delete node;
    };
    shader(vertex, false, vsTarget);
    shader(pixel, true, psTarget);
    return pass;
}

// Describes the two channels AddQuadModel fills, a float3 position and a float2 texture
// coordinate; change the two methods together.
LuStreamMap *LuPreviewTestWorld::AddStreamMap(LuNode *owner, const char16_t *name)
{
    LuStreamMap *map = new LuStreamMap(name, false);
    LuStream *stream = new LuStream(u"Stream0", false);
    stream->AddChannel(new LuStreamChannel(LU_USAGE_POSITION, 0, 0, LU_DATA_TYPE_FLOAT3));
    stream->AddChannel(new LuStreamChannel(LU_USAGE_TEXCOORD, 0, 1, LU_DATA_TYPE_FLOAT2));
    map->AddStream(stream);
    if (!owner->AddChild(map)) {
        delete map;
        return nullptr;
    }
    return map;
}

// Makes a square in the z = 0 plane from -s to s, centred on the origin. Drawn with the
// pass-through vertex shader, s = 1 covers the whole target and s = 0.5 the middle quarter of its
// area. Vertices run top left, top right, bottom right, bottom left, with uv (0,0) at the top
// left.
LuModelData *LuPreviewTestWorld::AddQuadModel(LuNode *owner, const char16_t *name, float s)
{
    LuModelData *model = new LuModelData(name, u"");
    model->CreateMeshModelContainer();
    LuMeshModelContainer *container = model->GetMeshContainer();
    LuMeshModel *mesh = container->CreateNewMeshModel();
    container->AddMeshModel(mesh);
    mesh->SetPrimitiveType(LU_PRIMITIVE_TRIANGLE_LIST);
    LuVertexArray *vertices = mesh->GetVertexArray();
    vertices->SetNumVertices(4, false);
    vertices->CreateVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3);
    vertices->CreateVertexElementArray(LU_USAGE_TEXCOORD, 0, LU_DATA_TYPE_FLOAT2);
    const float positions[4][3] = {{-s, s, 0}, {s, s, 0}, {s, -s, 0}, {-s, -s, 0}};
    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    LuVertexElementArray *p =
        vertices->GetVertexElementArray(LU_USAGE_POSITION, 0, LU_DATA_TYPE_FLOAT3);
    LuVertexElementArray *t =
        vertices->GetVertexElementArray(LU_USAGE_TEXCOORD, 0, LU_DATA_TYPE_FLOAT2);
    for (int v = 0; v < 4; ++v) {
        // The copies take 12 and 8 bytes per vertex, so the source arrays must keep matching the
        // FLOAT3 and FLOAT2 types requested above.
        std::memcpy(p->GetBuffer(v), positions[v], sizeof(positions[v]));
        std::memcpy(t->GetBuffer(v), uvs[v], sizeof(uvs[v]));
    }
    // Clockwise as seen from the camera in front (-z), Direct3D's front faces.
    const unsigned indices[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetNumIndices(6, false);
    std::memcpy(mesh->GetIndices(), indices, sizeof(indices));
    // The positions were written straight into the buffers, so the container is told that its
    // bounding box and centroid are out of date.
    container->SetBoundBoxDirty(true);
    container->SetCentroidDirty(true);
    if (!owner->AddChild(model)) {
        delete model;
        return nullptr;
    }
    return model;
}

// Both links are made by name only, so the strings must equal the names given to AddQuadModel and
// AddStreamMap.
void LuPreviewTestWorld::UseModel(LuPass *pass, const char16_t *model, const char16_t *streamMap)
{
    pass->AddChild(new LuModelReference(model));
    LuStreamMapReference *map = new LuStreamMapReference;
    map->SetName(streamMap);
    pass->AddChild(map);
}

LuColorVariable *LuPreviewTestWorld::AddColor(LuNode *owner, const char16_t *name, float r, float g,
                                              float b, float a)
{
    LuColorVariable *color = new LuColorVariable;
    color->SetName(name);
    const float values[4] = {r, g, b, a};
    color->SetValues(values);
    if (!owner->AddChild(color)) {
        delete color;
        return nullptr;
    }
    return color;
}

// Makes a one-level texture of a single colour, given as 0xAARRGGBB to suit the A8R8G8B8 format:
// 0xFF00FF00 is opaque green. If the image cannot be created, the variable is still added, without
// the fill.
Lu2DTextureVariable *LuPreviewTestWorld::AddTexture(LuNode *owner, const char16_t *name, int width,
                                                    int height, uint32_t color)
{
    Lu2DTextureVariable *variable = new Lu2DTextureVariable;
    variable->SetName(name);
    Lu2DTexture *image = static_cast<Lu2DTexture *>(variable->GetTexture());
    if (image && image->Create(LU_PIXEL_FORMAT_A8R8G8B8, width, height, 1)) {
        LuSurface *surface = image->GetMipmap(0);
        uint32_t *pixels = reinterpret_cast<uint32_t *>(surface->GetBuffer());
        // Fills the level as one run of width * height pixels, with no padding between rows.
        for (int i = 0; i < width * height; ++i)
            pixels[i] = color;
    }
    if (!owner->AddChild(variable)) {
        delete variable;
        return nullptr;
    }
    return variable;
}

LuRenderableTexture *LuPreviewTestWorld::AddRenderableTexture(LuNode *owner, const char16_t *name,
                                                              int width, int height)
{
    LuRenderableTexture *texture =
        new LuRenderableTexture(name, width, height, LU_D3DFMT_A8R8G8B8, false, false);
    if (!owner->AddChild(texture)) {
        delete texture;
        return nullptr;
    }
    return texture;
}

// The texture must not be null, because its name is read to make the target.
LuRenderTarget *LuPreviewTestWorld::AddRenderTarget(LuPass *pass, int index,
                                                    LuRenderableTexture *texture)
{
    // A render target finds its texture by name when the tree is updated.
    LuRenderTarget *target = new LuRenderTarget(texture->GetName().GetBuffer(), index, 0xFF000000u,
                                                true, true, 1.0f, texture);
    if (!pass->AddChild(target)) {
        delete target;
        return nullptr;
    }
    return target;
}

// The name is the object's own; the reference is the name of the texture it is to use.
LuTextureObject *LuPreviewTestWorld::AddTextureObject(LuPass *pass, int stage, const char16_t *name,
                                                      const char16_t *reference, bool vertex)
{
    LuTextureObject *object = new LuTextureObject(vertex, stage, u"D3D");
    object->SetName(name);
    object->AddTextureReference(new LuTextureReference(reference));
    if (!pass->AddChild(object)) {
        delete object;
        return nullptr;
    }
    return object;
}

// Call this after the last Add or UseModel, since those only place nodes and names in the tree.
// LoadWorkspace does the same update itself.
void LuPreviewTestWorld::Bind()
{
    if (workspace)
        workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
}

// Loads a plug-in library by file name and registers its object with the host. The device is made
// once, before the first module. Only a module that passed every check is initialised and
// recorded, so the destructor releases no half-loaded one.
bool LuPreviewTestWorld::LoadPlugInModule(const std::string &name, std::string *error)
{
    std::string path = std::string(LU_TEST_PLUGIN_DIR) + "/" + name;
    // Loaders work on the graphics library's shared device, as in the program.
    if (!sharedDevice) {
        LuGfxUtilD3DInitialize();
        LuGfxUtilInit();
        sharedDevice = true;
    }
    Module module;
    // RTLD_NOW makes a missing symbol fail here instead of at a later call, and RTLD_LOCAL keeps
    // the equally named entry points of several modules apart.
    module.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module.handle) {
        *error = dlerror();
        return false;
    }
    auto init = reinterpret_cast<LuInitPlugInDLLProc>(dlsym(module.handle, "LuInitPlugInDLL"));
    auto get = reinterpret_cast<LuGetPlugInProc>(dlsym(module.handle, "LuGetPlugIn"));
    if (!init || !get || !init()) {
        *error = name + ": no plug-in entry points";
        dlclose(module.handle);
        return false;
    }
    get(0, &module.plugIn);
    if (!module.plugIn) {
        *error = name + ": no plug-in object";
        dlclose(module.handle);
        return false;
    }
    module.plugIn->Initialize();
    host.AddPlugIn(module.plugIn);
    modules.push_back(module);
    return true;
}

// Loads into a separate object that becomes the workspace only on success; otherwise the
// unique_ptr destroys whatever was read. The XML document is released either way.
bool LuPreviewTestWorld::LoadWorkspace(const std::string &path)
{
    delete workspace;
    workspace = nullptr;
    group = nullptr;
    LuXMLDocHandle doc = xml.CreateDocument();
    std::unique_ptr<LuEffectWorkspace> loaded(new LuEffectWorkspace);
    bool ok = xml.LoadFile(doc, LuUtf8ToUtf16(path).c_str());
    if (ok) {
        // Keeps the slash: "/data/Textured.luw" gives "/data/". A path without a slash gives an
        // empty folder, as npos + 1 wraps to 0.
        std::string folder = path.substr(0, path.find_last_of('/') + 1);
        host.workspacePath = LuUtf8ToUtf16(folder);
        loaded->SetPath(host.workspacePath.c_str());
        host.SetBusy(true);
        ok = loaded->LoadXMLNode(doc, u"/LUMORA/LuEffectWorkspace", u"Lumora 1.6");
        host.SetBusy(false);
    }
    xml.ReleaseDocument(doc);
    if (!ok)
        return false;
    workspace = loaded.release();
    host.workspace = workspace;
    registry.InitLocalRegistry();
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    return true;
}
