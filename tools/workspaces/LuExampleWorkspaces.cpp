/*
 * Builds three workspace trees in memory: a default workspace with starter effects and templates
 * to copy, and two example workspaces for texturing and environment mapping. An effect receives
 * its model data and stream map before its passes, because the pass builders read the model's name
 * and take the map by pointer. Templates are found through keys, string variables that hold a
 * dotted name chain, so a template must hang at its final place in the tree before its key is
 * written. The two lists at the end pair file paths with builders and name the keys that the
 * template builders set.
 */
#include "LuExampleWorkspaces.h"

#include "Lu2DTextureVariable.h"
#include "Lu3DTextureVariable.h"
#include "LuBooleanVariable.h"
#include "LuCamera.h"
#include "LuCameraReference.h"
#include "LuColorVariable.h"
#include "LuCubemapVariable.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuExampleNodes.h"
#include "LuExampleShaders.h"
#include "LuFloatVariable.h"
#include "LuGLPass.h"
#include "LuGLShader.h"
#include "LuHLSLShader.h"
#include "LuIntegerVariable.h"
#include "LuLightObject.h"
#include "LuLightVariable.h"
#include "LuMaterialObject.h"
#include "LuMaterialVariable.h"
#include "LuMatrixVariable.h"
#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuPass.h"
#include "LuRenderStateBlock.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuSampler.h"
#include "LuShader.h"
#include "LuShaderConstant.h"
#include "LuState.h"
#include "LuStream.h"
#include "LuStreamChannel.h"
#include "LuStreamMap.h"
#include "LuStreamMapReference.h"
#include "LuStringVariable.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuVectorVariable.h"

#include <string>

namespace {

// Direct3D 9 and OpenGL preview state numbers and values (data/*States.txt).
constexpr uint32_t D3DRS_ZENABLE = 7, D3DRS_CULLMODE = 22, D3DCULL_CCW = 3, D3DZB_TRUE = 1;
// Stream channel usages and data types (D3DDECLUSAGE, D3DDECLTYPE).
constexpr unsigned USAGE_POSITION = 0, USAGE_NORMAL = 3, USAGE_TEXCOORD = 5;
// D3DDECLTYPE counts from 0 for a single float, so each number is one less than its count of
// components.
constexpr unsigned TYPE_FLOAT2 = 1, TYPE_FLOAT3 = 2;

// Media paths as workspaces store them: relative to the workspace's folder (Examples).
const char16_t *const BASE_TEXTURE = u".\\Media\\Textures\\base.tga";
const char16_t *const TILES_TEXTURE = u".\\Media\\Textures\\Tiles.dds";
const char16_t *const CUBE_TEXTURE = u".\\Media\\Textures\\Cube.dds";
const char16_t *const VOLUME_TEXTURE = u".\\Media\\Textures\\Volume.dds";
const char16_t *const CUBE_MODEL = u".\\Media\\Models\\Cube.x";
const char16_t *const SPHERE_MODEL = u".\\Media\\Models\\Sphere.x";
const char16_t *const TORUS_MODEL = u".\\Media\\Models\\Torus.x";
// The default workspace is read at start-up, before any workspace is active, so its names are
// taken from the program's folder; a template copied into a saved workspace elsewhere has its
// path rewritten relative to that workspace when it is copied.
const char16_t *const DEFAULT_BASE_TEXTURE = u".\\Examples\\Media\\Textures\\base.tga";
const char16_t *const DEFAULT_CUBE_TEXTURE = u".\\Examples\\Media\\Textures\\Cube.dds";
const char16_t *const DEFAULT_VOLUME_TEXTURE = u".\\Examples\\Media\\Textures\\Volume.dds";
const char16_t *const DEFAULT_SPHERE_MODEL = u".\\Examples\\Media\\Models\\Sphere.x";
const char16_t *const DEFAULT_TORUS_MODEL = u".\\Examples\\Media\\Models\\Torus.x";

// Walks up the parents and puts each name in front. A node Float in an effect Templates, in a
// group D3D of DefaultWorkspace, yields DefaultWorkspace.D3D.Templates.Float. A node without a
// parent yields just its own name, and a dot inside a name is not escaped.
std::u16string NameChain(LuNode *node)
{
    std::u16string chain(node->GetName().GetBuffer());
    for (LuNode *p = node->GetParent(); p; p = p->GetParent())
        chain = std::u16string(p->GetName().GetBuffer()) + u"." + chain;
    return chain;
}

// A template key: a string variable in group naming the template node by its name chain.
void Key(LuNode *group, const char16_t *key, LuNode *templateNode)
{
    // Add returns null for a refused child, and the lookups by name may find nothing; such a
    // template simply gets no key.
    if (!templateNode)
        return;
    // The chain is computed here and now, so a later move or rename of the template would not show
    // in the text passed on.
    Add(group, Named(new LuStringVariable(NameChain(templateNode).c_str()), key));
}

// The semantic ties the variable to the matrix the viewer supplies; the identity is only its
// starting value. The node's name has to stay matViewProjection, as the HLSL code declares it.
// Only Direct3D effects and passes use this, since the GLSL code relies on ftransform.
LuMatrixVariable *WorldViewProjection()
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    LuMatrixVariable *matrix = Named(new LuMatrixVariable(identity), u"matViewProjection");
    matrix->SetVariableSemantic(u"WorldViewProjection");
    return matrix;
}

LuVectorVariable *Vector(const char16_t *name, float x, float y, float z, float w,
                         const char16_t *semantic = u"")
{
    LuVectorVariable *vector = Named(new LuVectorVariable, name);
    vector->SetValues(x, y, z, w);
    // The range suits components of a direction; the vectors built in this file all lie within it.
    vector->SetMinMax(-1, 1);
    vector->SetVariableSemantic(semantic);
    // A vector with a semantic, such as viewPosition, is not offered for artist editing, while one
    // without, such as lightDirection, is. The test reads the first character, so semantic must
    // not be null.
    vector->SetIsArtistEditable(semantic[0] == 0);
    return vector;
}

LuColorVariable *Color(const char16_t *name, float r, float g, float b, float a)
{
    LuColorVariable *color = new LuColorVariable(name, r, g, b, a);
    color->SetIsArtistEditable(true);
    return color;
}

// Callers give a start value inside the bounds, for instance 3 between 0.5 and 8 for fresnelPower.
LuFloatVariable *Float(const char16_t *name, float value, float lo, float hi)
{
    LuFloatVariable *f = Named(new LuFloatVariable(value, true, lo, hi), name);
    f->SetIsArtistEditable(true);
    return f;
}

// Describes which vertex data reach the vertex shader, and must cover at least the inputs that
// shader declares. The reflection, wood and colour shaders read no texture coordinates, so their
// effects pass false. The templates share one map with coordinates between the colour and textured
// passes; the colour shaders leave the extra channels unread.
LuStreamMap *StreamMap(bool texCoords)
{
    LuStreamMap *map = new LuStreamMap(u"Stream Mapping", false);
    LuStream *stream = new LuStream(u"Stream0", false);
    stream->AddChannel(new LuStreamChannel(USAGE_POSITION, 0, 0, TYPE_FLOAT3));
    stream->AddChannel(new LuStreamChannel(USAGE_NORMAL, 0, 1, TYPE_FLOAT3));
    // The coordinates come last, so leaving them out does not shift the numbers 0 and 1 of
    // position and normal.
    if (texCoords)
        stream->AddChannel(new LuStreamChannel(USAGE_TEXCOORD, 0, 2, TYPE_FLOAT2));
    map->AddStream(stream);
    return map;
}

// Turns the depth buffer on and culls counter-clockwise faces, so a pass with this block does not
// depend on what was set before for these two states. Each call makes a new block, since a node
// belongs to a single parent.
LuRenderStateBlock *D3DRenderStates()
{
    LuRenderStateBlock *block = Named(new LuRenderStateBlock, u"Render States");
    block->AddRenderState(State(u"D3DRS_ZENABLE", D3DRS_ZENABLE, D3DZB_TRUE, u"RENDER_STATE"));
    block->AddRenderState(State(u"D3DRS_CULLMODE", D3DRS_CULLMODE, D3DCULL_CCW, u"RENDER_STATE"));
    return block;
}

// Gives effect a camera distance units in front of the origin and makes it the one the effect
// looks through.
template <class Effect> Effect *WithCamera(Effect *effect, float distance)
{
    // Add runs first, so the camera is already a child of the effect when it becomes the active
    // one. Returning effect with its own type lets the call wrap a constructor or sit inside
    // AddEffect.
    effect->SetActiveCamera(Add(effect, Camera(distance)));
    return effect;
}

// The pass sees through its effect's active camera: the camera the viewers' mouse and camera
// commands move.
LuCameraReference *ActiveCameraReference()
{
    LuCameraReference *reference = new LuCameraReference(u"Camera");
    reference->SetUseActiveCamera(true);
    return reference;
}

// A Direct3D pass drawing model through the stream map with the two HLSL shaders.
LuPass *D3DPass(LuEffect *effect, const char16_t *name, int index, LuModelData *model,
                LuStreamMap *map, const char16_t *vs, const char16_t *ps)
{
    LuPass *pass = new LuPass(name, index);
    // Null means that the effect refused the pass. Otherwise the pass is already part of the tree
    // while the remaining parts are added to it.
    if (!effect->AddPass(pass))
        return nullptr;
    Add(pass, ActiveCameraReference());
    // The model is referred to by name, so model must not be null, and the name has to be that of
    // the model node in the effect.
    pass->AddModelReference(new LuModelReference(model->GetName().GetBuffer()));
    Add(pass, D3DRenderStates());
    // D3DTemplates looks the two shaders up again by the names given here, so a change has to be
    // made in both places.
    pass->AddVertexShader(Hlsl(u"Vertex Shader", false, vs));
    pass->AddPixelShader(Hlsl(u"Pixel Shader", true, ps));
    pass->AddStreamMappingReference(new LuStreamMapReference(map));
    return pass;
}

// The OpenGL counterpart of D3DPass, with the same order and the same null result. It adds no
// render state block; GLTemplates adds one itself for its template pass.
LuGLPass *GLPass(LuEffect *effect, const char16_t *name, int index, LuModelData *model,
                 LuStreamMap *map, const char16_t *vs, const char16_t *fs)
{
    LuGLPass *pass = new LuGLPass(name, index);
    if (!effect->AddPass(pass))
        return nullptr;
    Add(pass, ActiveCameraReference());
    pass->AddModelReference(new LuModelReference(model->GetName().GetBuffer()));
    Add(pass, Glsl(u"Vertex Shader", false, vs));
    // GLTemplates finds this shader again by the name Fragment Shader, although its template key
    // says Pixel.
    Add(pass, Glsl(u"Fragment Shader", true, fs));
    pass->AddStreamMappingReference(new LuStreamMapReference(map));
    return pass;
}

// --- the lit, textured model: a default effect and the first example ---

LuDirectXEffect *D3DTexturedEffect(const char16_t *name, float distance, const char16_t *texture,
                                   const char16_t *modelName, const char16_t *modelFile)
{
    // WithCamera comes first, so the effect has its active camera before a pass refers to it.
    LuDirectXEffect *effect = WithCamera(new LuDirectXEffect(name), distance);
    Add(effect, WorldViewProjection());
    // The light travels towards -x, -y and +z, so it falls from above on the side that faces a
    // camera on the negative z axis.
    Add(effect, Vector(u"lightDirection", -0.5f, -0.7f, 0.5f, 0));
    Add(effect, Color(u"ambientColor", 0.25f, 0.25f, 0.3f, 1));
    // The name does double duty: the texture stage made below takes it over, and the sampler in
    // the shader code is called the same.
    LuNode *baseMap = Add(effect, new Lu2DTextureVariable(u"baseMap", texture));
    LuModelData *model = Add(effect, new LuModelData(modelName, modelFile));
    LuStreamMap *map = Add(effect, StreamMap(true));
    LuPass *pass =
        D3DPass(effect, u"Pass 0", 0, model, map, LU_HLSL_TEXTURED_VS, LU_HLSL_TEXTURED_PS);
    // Stage 0 corresponds to register s0, to which the shader code binds baseMap.
    Add(pass, D3DTextureObject(0, baseMap, false));
    return effect;
}

LuOpenGLEffect *GLTexturedEffect(const char16_t *name, float distance, const char16_t *texture,
                                 const char16_t *modelName, const char16_t *modelFile)
{
    // Mirrors the Direct3D effect but has no matrix variable, because the GLSL vertex shader calls
    // ftransform.
    LuOpenGLEffect *effect = WithCamera(new LuOpenGLEffect(name), distance);
    Add(effect, Vector(u"lightDirection", -0.5f, -0.7f, 0.5f, 0));
    Add(effect, Color(u"ambientColor", 0.25f, 0.25f, 0.3f, 1));
    LuNode *baseMap = Add(effect, new Lu2DTextureVariable(u"baseMap", texture));
    LuModelData *model = Add(effect, new LuModelData(modelName, modelFile));
    LuStreamMap *map = Add(effect, StreamMap(true));
    LuGLPass *pass =
        GLPass(effect, u"Pass 0", 0, model, map, LU_GLSL_TEXTURED_VS, LU_GLSL_TEXTURED_FS);
    // No name is passed, so the stage is called baseMap like the variable, as the uniform in the
    // fragment shader is.
    Add(pass, GLTextureObject(0, baseMap));
    return effect;
}

// --- the default effects offered when an effect is added ---

LuDirectXEffect *D3DColorEffect()
{
    LuDirectXEffect *effect = WithCamera(new LuDirectXEffect(u"Color"), 50);
    Add(effect, WorldViewProjection());
    Add(effect, Color(u"color", 1, 0.6f, 0.2f, 1));
    LuModelData *model = Add(effect, new LuModelData(u"Model", DEFAULT_SPHERE_MODEL));
    // The colour shaders read the position alone, so no texture coordinates are mapped.
    LuStreamMap *map = Add(effect, StreamMap(false));
    D3DPass(effect, u"Pass 0", 0, model, map, LU_HLSL_COLOR_VS, LU_HLSL_COLOR_PS);
    return effect;
}

LuOpenGLEffect *GLColorEffect()
{
    // Uses the same colour, model and distance as the Direct3D version, so both starter effects
    // show the same picture apart from the API.
    LuOpenGLEffect *effect = WithCamera(new LuOpenGLEffect(u"Color"), 50);
    Add(effect, Color(u"color", 1, 0.6f, 0.2f, 1));
    LuModelData *model = Add(effect, new LuModelData(u"Model", DEFAULT_SPHERE_MODEL));
    LuStreamMap *map = Add(effect, StreamMap(false));
    GLPass(effect, u"Pass 0", 0, model, map, LU_GLSL_COLOR_VS, LU_GLSL_COLOR_FS);
    return effect;
}

// --- the template nodes new nodes copy ---

// Variables of every kind, with the values a new one starts from.
void AddTemplateVariables(LuNode *workspace, LuNode *owner)
{
    // The nodes are added to owner, but their keys go into workspace, because variables belong to
    // neither API. The owner must already be attached to the workspace, or the name chains would
    // stop short of it.
    LuFloatVariable *f = Add(owner, Float(u"Float", 0.5f, 0, 1));
    LuIntegerVariable *i = Add(owner, Named(new LuIntegerVariable(1, true, 0, 10), u"Integer"));
    LuBooleanVariable *b = Add(owner, Named(new LuBooleanVariable, u"Boolean"));
    LuVectorVariable *v = Add(owner, Vector(u"Vector", 0, 0, 1, 0));
    LuColorVariable *c = Add(owner, Color(u"Color", 1, 1, 1, 1));
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    LuMatrixVariable *m = Add(owner, Named(new LuMatrixVariable(identity), u"Matrix"));
    // D3DTemplates fetches this node again by its type and the name Texture2D to bind its texture
    // stages.
    Add(owner, new Lu2DTextureVariable(u"Texture2D", DEFAULT_BASE_TEXTURE));
    Add(owner, new LuCubemapVariable(u"Cubemap", DEFAULT_CUBE_TEXTURE));
    Add(owner, new Lu3DTextureVariable(u"Texture3D", DEFAULT_VOLUME_TEXTURE));
    LuLightVariable *light = Add(owner, Named(new LuLightVariable, u"Light"));
    // Add has deleted the light and returned null if it was refused, so its settings are made only
    // for an accepted one.
    if (light) {
        light->SetLightVariableType(LuLightVariable::LU_LIGHT_DIRECTIONAL);
        const float direction[3] = {-0.5f, -0.7f, 0.5f};
        light->SetDirection(direction);
    }
    LuMaterialVariable *material = Add(owner, Named(new LuMaterialVariable, u"Material"));
    // Texture variables and model data have no key: the tree names their file in the default
    // media folders, and a template's relative name would replace it with one that holds
    // only for workspaces in the program's folder.
    LuNode *nodes[] = {f, i, b, v, c, m, light, material};
    // The type name serves as the key, so the float template is found under LuFloatVariable. Two
    // nodes of one type in this list would claim the same key.
    for (LuNode *node : nodes)
        Key(workspace, node->GetType().GetBuffer(), node);
}

// A pass a new pass copies: it draws the default effects' "Model" through their "Stream
// Mapping" in a flat colour, with the variables its shaders read kept in the pass itself.
void AddPassVariables(LuNode *pass, bool matrix)
{
    // The HLSL colour shader needs the matrix as a variable; the GLSL one does not, so GLTemplates
    // passes false.
    if (matrix)
        Add(pass, WorldViewProjection());
    Add(pass, Color(u"color", 1, 0.6f, 0.2f, 1));
}

LuEffectGroup *D3DTemplates(LuEffectWorkspace *workspace)
{
    LuEffectGroup *group = workspace->AddEffectGroup(u"D3D");
    LuDirectXEffect *effect = new LuDirectXEffect(u"Templates");
    // The effect is attached before it is filled, because AddTemplateVariables writes keys at once
    // and their name chains have to reach up to the workspace.
    group->AddEffect(effect);
    // Plain Add instead of WithCamera: this camera is there to be copied and is not made the
    // active one.
    LuCamera *camera = Add(effect, Camera(50));
    AddTemplateVariables(workspace, effect);
    // Serves the textured and assembly passes; the pass to be copied gets a matrix of its own, so
    // that a copy brings along what its shaders read.
    Add(effect, WorldViewProjection());
    // Works only after AddTemplateVariables, which creates the texture variable.
    LuNode *texture = effect->GetFirstChildOfTypeNamed(u"Lu2DTextureVariable", u"Texture2D");
    LuModelData *model = Add(effect, new LuModelData(u"Model", DEFAULT_TORUS_MODEL));
    // One map serves both HLSL passes, so it has to include the texture coordinates that the
    // textured one reads.
    LuStreamMap *map = Add(effect, StreamMap(true));
    LuRenderableTexture *target =
        Add(effect, new LuRenderableTexture(u"RenderTexture", 512, 512, 21 /* D3DFMT_A8R8G8B8 */,
                                            true, false));

    LuPass *pass = D3DPass(effect, u"Pass", 0, model, map, LU_HLSL_COLOR_VS, LU_HLSL_COLOR_PS);
    AddPassVariables(pass, true);

    // The parts other new nodes copy, in passes that are never drawn: textured HLSL shaders with
    // their texture stages, light and material slots and a render target; assembly shaders.
    LuPass *textured =
        D3DPass(effect, u"Textured", 1, model, map, LU_HLSL_TEXTURED_VS, LU_HLSL_TEXTURED_PS);
    textured->Enable(false);
    LuRenderTarget *renderTarget =
        new LuRenderTarget(u"Render Target", 0, 0xFF000000u, true, true, 1.0f, nullptr);
    textured->AddRenderTarget(renderTarget);
    // Both stages have number 0 and the same texture. The vertex flag sets them apart, and the
    // explicit names keep them from both being called Texture2D.
    LuTextureObject *stage = Add(textured, D3DTextureObject(0, texture, false, u"Texture0"));
    LuTextureObject *vertexStage =
        Add(textured, D3DTextureObject(0, texture, true, u"VertexTexture0"));
    LuLightObject *light = Add(textured, Named(new LuLightObject(0, u"D3D"), u"Light0"));
    LuMaterialObject *material =
        Add(textured, Named(new LuMaterialObject(0, u"D3D"), u"Material0"));

    // Built by hand and not through D3DPass, since it only holds the two shaders: it gets no
    // camera, model or stream map reference and no render states.
    LuPass *assembly = new LuPass(u"Assembly", 2);
    effect->AddPass(assembly);
    assembly->Enable(false);
    LuShader *asmVertex = new LuShader;
    asmVertex->SetName(u"Vertex Shader");
    asmVertex->SetIsPixelShader(false);
    asmVertex->SetCode(LU_ASM_TEXTURED_VS);
    // The 0 fits the shader code, whose m4x4 reads the matrix from c0 to c3. The name is that of
    // the matrix variable added to the effect above.
    asmVertex->AddConstant(new LuShaderConstant(u"matViewProjection", u"LuMatrixVariable", 0));
    LuShader *asmPixel = new LuShader;
    asmPixel->SetName(u"Pixel Shader");
    asmPixel->SetIsPixelShader(true);
    asmPixel->SetCode(LU_ASM_TEXTURED_PS);
    assembly->AddVertexShader(asmVertex);
    assembly->AddPixelShader(asmPixel);

    // The keys are written last, when each template has its parent; before that, a chain would
    // hold only part of the path.
    Key(group, u"LuPass", pass);
    // D3DPass does not return its shaders, so they are looked up by type and name. They come from
    // the textured pass, so a new HLSL shader starts from the lit, textured code and not from the
    // flat colour.
    Key(group, u"LuHLSLShader_Vertex",
        textured->GetFirstChildOfTypeNamed(u"LuHLSLShader", u"Vertex Shader"));
    Key(group, u"LuHLSLShader_Pixel",
        textured->GetFirstChildOfTypeNamed(u"LuHLSLShader", u"Pixel Shader"));
    Key(group, u"LuShader_Vertex", asmVertex);
    Key(group, u"LuShader_Pixel", asmPixel);
    Key(group, u"LuTextureObject", stage);
    Key(group, u"LuTextureObject_Vertex", vertexStage);
    Key(group, u"LuLightObject", light);
    Key(group, u"LuMaterialObject", material);
    // Taken from the pass, where D3DPass put it with depth testing and culling set.
    Key(group, u"LuRenderStateBlock", pass->GetFirstChildOfType(u"LuRenderStateBlock"));
    // Nodes without an API are looked up in the workspace itself.
    Key(workspace, u"LuRenderTarget", renderTarget);
    Key(workspace, u"LuStreamMap", map);
    Key(workspace, u"LuRenderableTexture", target);
    Key(workspace, u"LuCamera", camera);
    return group;
}

LuEffectGroup *GLTemplates(LuEffectWorkspace *workspace)
{
    LuEffectGroup *group = workspace->AddEffectGroup(u"OpenGL");
    LuOpenGLEffect *effect = new LuOpenGLEffect(u"Templates");
    // Attached first here as well, so that the name chains written below run up to the workspace.
    group->AddEffect(effect);
    // The variable templates are not repeated for OpenGL: their keys sit in the workspace and
    // point into the Direct3D group. This texture is here just to be bound to the texture stage.
    LuNode *texture = Add(effect, new Lu2DTextureVariable(u"Texture2D", DEFAULT_BASE_TEXTURE));
    LuModelData *model = Add(effect, new LuModelData(u"Model", DEFAULT_TORUS_MODEL));
    LuStreamMap *map = Add(effect, StreamMap(true));

    LuGLPass *pass = GLPass(effect, u"Pass", 0, model, map, LU_GLSL_COLOR_VS, LU_GLSL_COLOR_FS);
    // GLPass makes no render state block, so the template gets an empty one, kept in a variable
    // for its key.
    LuRenderStateBlock *states = Named(new LuRenderStateBlock, u"Render States");
    pass->AddRenderStateBlock(states);
    AddPassVariables(pass, false);

    LuGLPass *textured =
        GLPass(effect, u"Textured", 1, model, map, LU_GLSL_TEXTURED_VS, LU_GLSL_TEXTURED_FS);
    textured->Enable(false);
    // There is one stage only: GLTextureObject offers no vertex variant, and so this group has no
    // LuTextureObject_Vertex key.
    LuTextureObject *stage = Add(textured, GLTextureObject(0, texture, u"Texture0"));
    LuLightObject *light = Add(textured, Named(new LuLightObject(0, u"OpenGL"), u"Light0"));
    LuMaterialObject *material =
        Add(textured, Named(new LuMaterialObject(0, u"OpenGL"), u"Material0"));

    Key(group, u"LuGLPass", pass);
    Key(group, u"LuGLShader_Vertex",
        textured->GetFirstChildOfTypeNamed(u"LuGLShader", u"Vertex Shader"));
    // The key says Pixel, as it does for the Direct3D shaders, while the node itself is named
    // Fragment Shader.
    Key(group, u"LuGLShader_Pixel",
        textured->GetFirstChildOfTypeNamed(u"LuGLShader", u"Fragment Shader"));
    Key(group, u"LuTextureObject", stage);
    Key(group, u"LuLightObject", light);
    Key(group, u"LuMaterialObject", material);
    Key(group, u"LuRenderStateBlock", states);
    return group;
}

} // namespace

LuEffectWorkspace *LuBuildDefaultWorkspace()
{
    LuEffectWorkspace *workspace = new LuEffectWorkspace(u"DefaultWorkspace");
    // The starter effects sit in groups named LuEffectGroup_D3D and LuEffectGroup_OpenGL, apart
    // from the template groups D3D and OpenGL added below.
    LuEffectGroup *d3d = workspace->AddEffectGroup(u"LuEffectGroup_D3D");
    d3d->AddEffect(
        D3DTexturedEffect(u"Textured", 50, DEFAULT_BASE_TEXTURE, u"Model", DEFAULT_TORUS_MODEL));
    d3d->AddEffect(D3DColorEffect());
    LuEffectGroup *gl = workspace->AddEffectGroup(u"LuEffectGroup_OpenGL");
    gl->AddEffect(
        GLTexturedEffect(u"Textured", 50, DEFAULT_BASE_TEXTURE, u"Model", DEFAULT_TORUS_MODEL));
    gl->AddEffect(GLColorEffect());
    // Adds its own group and also writes the keys that belong to no API into the workspace, so it
    // is needed even for the variable and camera templates.
    D3DTemplates(workspace);
    GLTemplates(workspace);
    // Unlike the two examples, this workspace sets no active effect.
    return workspace;
}

LuEffectWorkspace *LuBuildTexturedExample()
{
    LuEffectWorkspace *workspace = new LuEffectWorkspace(u"Textured");
    LuEffectGroup *group = workspace->AddEffectGroup(u"Textured");

    // Kept in a variable because it is made the active effect once it is in the group.
    LuDirectXEffect *hlsl =
        D3DTexturedEffect(u"Textured_HLSL", 60, BASE_TEXTURE, u"Cube", CUBE_MODEL);
    group->AddEffect(hlsl);
    // Uses another texture and model than the HLSL effect, so the two can be told apart on screen.
    group->AddEffect(GLTexturedEffect(u"Textured_GLSL", 60, TILES_TEXTURE, u"Torus", TORUS_MODEL));

    workspace->SetActiveEffect(hlsl);
    return workspace;
}

LuEffectWorkspace *LuBuildEnvironmentExample()
{
    LuEffectWorkspace *workspace = new LuEffectWorkspace(u"Environment");
    LuEffectGroup *group = workspace->AddEffectGroup(u"Environment");

    LuDirectXEffect *reflect = new LuDirectXEffect(u"Reflection_HLSL");
    // The effect joins the group before it has variables or passes; they are added through the
    // same pointer afterwards.
    group->AddEffect(WithCamera(reflect, 45));
    Add(reflect, WorldViewProjection());
    // The semantic lets the viewer supply the eye position, so the zeros are only a start value
    // and the vector is not artist editable.
    Add(reflect, Vector(u"viewPosition", 0, 0, 0, 1, u"ViewPosition"));
    Add(reflect, Color(u"tint", 0.9f, 0.8f, 0.6f, 1));
    // Controls how tightly the plain reflection hugs the silhouette. For a cosine of 0.5 the blend
    // factor is about 0.71 at the lower bound 0.5, 0.125 at 3 and about 0.004 at the upper bound
    // 8.
    Add(reflect, Float(u"fresnelPower", 3, 0.5f, 8));
    LuNode *sky = Add(reflect, new LuCubemapVariable(u"environmentMap", CUBE_TEXTURE));
    LuModelData *sphere = Add(reflect, new LuModelData(u"Sphere", SPHERE_MODEL));
    LuStreamMap *map = Add(reflect, StreamMap(false));
    LuPass *pass =
        D3DPass(reflect, u"Pass 0", 0, sphere, map, LU_HLSL_REFLECT_VS, LU_HLSL_REFLECT_PS);
    // The stage takes the name environmentMap from the cube map variable, and stage 0 matches
    // register s0 in the shader.
    Add(pass, D3DTextureObject(0, sky, false));

    LuDirectXEffect *wood = new LuDirectXEffect(u"Wood_HLSL");
    group->AddEffect(WithCamera(wood, 50));
    Add(wood, WorldViewProjection());
    Add(wood, Vector(u"lightDirection", -0.5f, -0.7f, 0.5f, 0));
    // One repeat of the wood spans 1 / woodScale units: 25 at the start value, 200 at the lower
    // bound and 5 at the upper one.
    Add(wood, Float(u"woodScale", 0.04f, 0.005f, 0.2f));
    LuNode *volume = Add(wood, new Lu3DTextureVariable(u"woodMap", VOLUME_TEXTURE));
    LuModelData *torus = Add(wood, new LuModelData(u"Torus", TORUS_MODEL));
    LuStreamMap *woodMap = Add(wood, StreamMap(false));
    LuPass *woodPass =
        D3DPass(wood, u"Pass 0", 0, torus, woodMap, LU_HLSL_WOOD_VS, LU_HLSL_WOOD_PS);
    // The volume texture goes through the same builder as a 2D one; the stage is called woodMap
    // after the variable, as the sampler in the shader is.
    Add(woodPass, D3DTextureObject(0, volume, false));

    // Needs neither matViewProjection nor viewPosition, since the GLSL vertex shader derives both
    // the position and the eye from the built-in matrices. The tint, fresnelPower, model and
    // camera distance equal those of the HLSL effect, so the two can be compared.
    LuOpenGLEffect *glsl = new LuOpenGLEffect(u"Reflection_GLSL");
    group->AddEffect(WithCamera(glsl, 45));
    Add(glsl, Color(u"tint", 0.9f, 0.8f, 0.6f, 1));
    Add(glsl, Float(u"fresnelPower", 3, 0.5f, 8));
    LuNode *glSky = Add(glsl, new LuCubemapVariable(u"environmentMap", CUBE_TEXTURE));
    LuModelData *glSphere = Add(glsl, new LuModelData(u"Sphere", SPHERE_MODEL));
    LuStreamMap *glMap = Add(glsl, StreamMap(false));
    LuGLPass *glPass =
        GLPass(glsl, u"Pass 0", 0, glSphere, glMap, LU_GLSL_REFLECT_VS, LU_GLSL_REFLECT_FS);
    Add(glPass, GLTextureObject(0, glSky));

    // Called after the effect has been added to its group and filled.
    workspace->SetActiveEffect(reflect);
    return workspace;
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. It holds function pointers: no workspace is built until a caller invokes an entry,
// and each such call builds a new tree.
const std::vector<LuExampleWorkspaceFile> &LuExampleWorkspaceFiles()
{
    static const std::vector<LuExampleWorkspaceFile> files = {
        {"UserData/DefaultWorkspace.luw", LuBuildDefaultWorkspace},
        {"Examples/Textured.luw", LuBuildTexturedExample},
        {"Examples/Environment.luw", LuBuildEnvironmentExample},
    };
    return files;
}

// Lists the group and name of each key, in the order in which AddTemplateVariables, D3DTemplates
// and GLTemplates write them. Entries marked D3D or OpenGL belong to the group of that name, the
// others to the workspace itself. The list is kept by hand, so a Key call added or renamed above
// needs the same change here.
const std::vector<LuExampleTemplateKey> &LuExampleTemplateKeys()
{
    static const std::vector<LuExampleTemplateKey> keys = {
        {u"", u"LuFloatVariable"},
        {u"", u"LuIntegerVariable"},
        {u"", u"LuBooleanVariable"},
        {u"", u"LuVectorVariable"},
        {u"", u"LuColorVariable"},
        {u"", u"LuMatrixVariable"},
        {u"", u"LuLightVariable"},
        {u"", u"LuMaterialVariable"},
        {u"D3D", u"LuPass"},
        {u"D3D", u"LuHLSLShader_Vertex"},
        {u"D3D", u"LuHLSLShader_Pixel"},
        {u"D3D", u"LuShader_Vertex"},
        {u"D3D", u"LuShader_Pixel"},
        {u"D3D", u"LuTextureObject"},
        {u"D3D", u"LuTextureObject_Vertex"},
        {u"D3D", u"LuLightObject"},
        {u"D3D", u"LuMaterialObject"},
        {u"D3D", u"LuRenderStateBlock"},
        {u"", u"LuRenderTarget"},
        {u"", u"LuStreamMap"},
        {u"", u"LuRenderableTexture"},
        {u"", u"LuCamera"},
        {u"OpenGL", u"LuGLPass"},
        {u"OpenGL", u"LuGLShader_Vertex"},
        {u"OpenGL", u"LuGLShader_Pixel"},
        {u"OpenGL", u"LuTextureObject"},
        {u"OpenGL", u"LuLightObject"},
        {u"OpenGL", u"LuMaterialObject"},
        {u"OpenGL", u"LuRenderStateBlock"},
    };
    return keys;
}
