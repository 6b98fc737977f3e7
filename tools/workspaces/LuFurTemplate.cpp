/*
 * Builds one fur effect twice, for Direct3D and for OpenGL, and hands both back in a single
 * workspace tree. The templates take the effect and pass classes as arguments, and a d3d flag
 * picks the matching shader text, states and texture objects, so the flag and the classes must
 * agree. Within an effect the order counts: variables, stream maps and models come first, because
 * the passes refer to them. The passes also lean on one another, as a pass without shaders of its
 * own uses those of the passes before it.
 */
#include "LuFurTemplate.h"

#include "Lu2DTextureVariable.h"
#include "LuBooleanVariable.h"
#include "LuCamera.h"
#include "LuColorVariable.h"
#include "LuDynamicVariable.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuExampleNodes.h"
#include "LuFloatVariable.h"
#include "LuFurParameters.h"
#include "LuFurShaders.h"
#include "LuGLPass.h"
#include "LuGLShader.h"
#include "LuHLSLShader.h"
#include "LuMatrixVariable.h"
#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuPass.h"
#include "LuRenderStateBlock.h"
#include "LuState.h"
#include "LuStream.h"
#include "LuStreamChannel.h"
#include "LuStreamMap.h"
#include "LuStreamMapReference.h"
#include "LuTextureObject.h"
#include "LuVectorVariable.h"

namespace {

// Render states of the shell passes (data/DX9RenderStates.txt, data/OpenGL2RenderStates.txt).
constexpr uint32_t D3DRS_ZWRITEENABLE = 14, D3DRS_ALPHATESTENABLE = 15, D3DRS_SRCBLEND = 19,
                   D3DRS_DESTBLEND = 20, D3DRS_ALPHAREF = 24, D3DRS_ALPHAFUNC = 25,
                   D3DRS_ALPHABLENDENABLE = 27, D3DBLEND_SRCALPHA = 5, D3DBLEND_INVSRCALPHA = 6,
                   D3DCMP_GREATER = 5;
// These are numbers of the project's own state tables, not the enumerants of the OpenGL headers.
// Those headers define names such as GL_BLEND as macros, so they cannot be included here. The
// _VALUE suffix sets values apart from the states they are given to.
constexpr uint32_t GL_ALPHA_TEST = 41, GL_ALPHA_TEST_FUNC = 42, GL_BLEND = 46,
                   GL_BLEND_SRC_RGB = 48, GL_BLEND_DST_RGB = 49, GL_DEPTH_WRITEMASK = 54,
                   GL_GREATER_VALUE = 5, GL_SRC_ALPHA_VALUE = 7, GL_ONE_MINUS_SRC_ALPHA_VALUE = 8;
// Stream channel usages and data types (D3DDECLUSAGE, D3DDECLTYPE).
constexpr unsigned USAGE_POSITION = 0, USAGE_NORMAL = 3, USAGE_TEXCOORD = 5, USAGE_TANGENT = 6,
                   USAGE_BINORMAL = 7;
constexpr unsigned TYPE_FLOAT2 = 1, TYPE_FLOAT3 = 2;

// The fur media, relative to the examples' folder where workspaces using them lie; the set-up
// looks for them under the default effect folder when a workspace lies elsewhere.
const char16_t *const FUR_FOLDER = u".\\Media\\Textures\\Fur\\";
const char16_t *const FUR_MODEL = u".\\Media\\Models\\FurBall.x";
// Fins need their own mesh: its vertices carry two texture coordinate sets, the place on the fin
// and the place on the skin, as Fin_StreamMap lays out.
const char16_t *const FUR_FIN_MODEL = u".\\Media\\Models\\FurBall_Fins.x";

// The folder constant ends in a separator, so the bare file name is simply appended. Callers take
// c_str() of the temporary, which is valid until the end of that statement and must not be kept in
// a pointer beyond it.
std::u16string FurFile(const char16_t *name)
{
    return std::u16string(FUR_FOLDER) + name;
}

LuBooleanVariable *Flag(const char16_t *name, bool value)
{
    LuBooleanVariable *flag = Named(new LuBooleanVariable(value), name);
    flag->SetIsArtistEditable(true);
    return flag;
}

// The identity is a starting value. The shaders find a matrix by its variable name, such as
// matViewProjection; the semantic, ViewProjection, is a separate string and renaming one does not
// rename the other.
LuMatrixVariable *Matrix(const char16_t *name, const char16_t *semantic)
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    LuMatrixVariable *matrix = Named(new LuMatrixVariable(identity), name);
    matrix->SetVariableSemantic(semantic);
    return matrix;
}

LuVectorVariable *Vector(const char16_t *name, float x, float y, float z, float w,
                         const char16_t *semantic)
{
    LuVectorVariable *vector = Named(new LuVectorVariable(x, y, z, w), name);
    vector->SetVariableSemantic(semantic);
    // A vector with a semantic is not left to the artist: vEyePosition, with ViewPosition, is
    // locked. The first character is read directly, so semantic must not be null.
    vector->SetIsArtistEditable(semantic[0] == 0);
    return vector;
}

// The variables both templates share, in their order.
void AddVariables(LuEffect *effect)
{
    Add(effect, Flag(u"bAnisotropic", false));
    Add(effect, Flag(u"bColorSourcing", false));
    Add(effect, Flag(u"bFurThinning", false));
    Add(effect, Flag(u"bShowShells", true));
    Add(effect, Flag(u"bShowFins", true));
    Add(effect, Matrix(u"matViewInverse", u"ViewInverse"));
    Add(effect, Matrix(u"matView", u"View"));
    Add(effect, Matrix(u"matViewProjection", u"ViewProjection"));
    Add(effect, Vector(u"vLightPosition", 120, 160, -200, 1, u""));
    Add(effect, Vector(u"vEyePosition", 0, 0, 0, 1, u"ViewPosition"));
    // x and y repeat the fur textures over the skin, and z repeats the strands along a fin. With 2
    // and 2, the coordinate (0.25, 0.5) samples at (0.5, 1).
    Add(effect, Vector(u"vFurTexCoordScaling", 2, 2, 1, 1, u""));
    // The shaders declare this as an int, which is bound to an integer table, not to a float
    // variable. The table has a fixed size and its limits are set before the value 16 goes in. At
    // 16 the template's two shells lie at 1/16 and 2/16 of the fur length, 0.625 and 1.25 for
    // length 10.
    LuDynamicVariable *shells = Named(new LuDynamicVariable, u"nNumShellPasses");
    shells->SetDynamicVariableType(LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER);
    shells->SetIsFixedSize(true);
    shells->SetIntegerMinMax(LU_FUR_MIN_SHELL_PASSES, LU_FUR_MAX_SHELL_PASSES);
    shells->SetIntegerData(0, 0, 16);
    Add(effect, shells);
    LuFloatVariable *length = Named(new LuFloatVariable(10.0f, false, 0.0f, 10.0f), u"fFurLength");
    length->SetIsArtistEditable(true);
    Add(effect, length);
    // Has to follow the pass being drawn, hence the PassIndex semantic. Left at 0 it would put
    // every shell on the skin, since the offset is fPassIndex divided by the shell count.
    LuFloatVariable *passIndex = Named(new LuFloatVariable(0.0f), u"fPassIndex");
    passIndex->SetVariableSemantic(u"PassIndex");
    Add(effect, passIndex);
    LuColorVariable *skin = new LuColorVariable(u"vSkinColor", 0.72f, 0.5f, 0.3f, 1.0f);
    skin->SetIsArtistEditable(true);
    Add(effect, skin);
    // These three textures belong to the effect because all passes share them. AddStages looks
    // them up by these exact names, so a rename must be made in both places.
    Add(effect, new Lu2DTextureVariable(u"FurColorTexture", FurFile(u"FurColor.tga").c_str()));
    Add(effect, new Lu2DTextureVariable(u"FurDensityTexture", FurFile(u"FurDensity.tga").c_str()));
    Add(effect,
        new Lu2DTextureVariable(u"FurAnisoStrandTexture", FurFile(u"FurAnisoStrand.tga").c_str()));
}

// Positions, normals, binormals and tangents as three floats, texture coordinates as two.
LuStreamMap *StreamMap(const char16_t *name, bool fins)
{
    LuStreamMap *map = new LuStreamMap(name, false);
    LuStream *stream = new LuStream(u"Stream0", false);
    unsigned slot = 0;
    stream->AddChannel(new LuStreamChannel(USAGE_POSITION, 0, slot++, TYPE_FLOAT3));
    stream->AddChannel(new LuStreamChannel(USAGE_TEXCOORD, 0, slot++, TYPE_FLOAT2));
    // The extra set goes in the middle, and slot++ moves the rest along: normal, binormal and
    // tangent take slots 2, 3 and 4 for the shells but 3, 4 and 5 for the fins. The usage index 1
    // makes it TEXCOORD1 in the fin vertex shader.
    if (fins)
        stream->AddChannel(new LuStreamChannel(USAGE_TEXCOORD, 1, slot++, TYPE_FLOAT2));
    stream->AddChannel(new LuStreamChannel(USAGE_NORMAL, 0, slot++, TYPE_FLOAT3));
    stream->AddChannel(new LuStreamChannel(USAGE_BINORMAL, 0, slot++, TYPE_FLOAT3));
    stream->AddChannel(new LuStreamChannel(USAGE_TANGENT, 0, slot++, TYPE_FLOAT3));
    map->AddStream(stream);
    return map;
}

// The five texture stages every fur pass samples: colour, strand lookup, the pass's own
// aniso-opacity and offset-threshold textures, density.
void AddStages(LuPass *pass, LuEffect *effect, LuNode *anisoOpacity, LuNode *offsetThresh, bool d3d)
{
    LuNode *textures[5] = {
        effect->GetFirstChildOfTypeNamed(u"Lu2DTextureVariable", u"FurColorTexture"),
        effect->GetFirstChildOfTypeNamed(u"Lu2DTextureVariable", u"FurAnisoStrandTexture"),
        anisoOpacity, offsetThresh,
        effect->GetFirstChildOfTypeNamed(u"Lu2DTextureVariable", u"FurDensityTexture")};
    // Runs parallel to textures, with the array position as the stage number. Each name must equal
    // the sampler's name in the shaders, which is how a sampler finds its texture.
    const char16_t *names[5] = {u"FurColor", u"FurAnisoStrand", u"FurAnisoOpacity",
                                u"FurOffsetThresh", u"FurDensity"};
    for (int stage = 0; stage < 5; ++stage)
        Add(pass, d3d ? D3DTextureObject(stage, textures[stage], false, names[stage])
                      : GLTextureObject(stage, textures[stage], names[stage]));
}

// The pass's own pair of fur textures.
void AddPassTextures(LuPass *pass, const char16_t *anisoName, const char16_t *anisoFile,
                     const char16_t *offsetName, const char16_t *offsetFile, LuNode **aniso,
                     LuNode **offset)
{
    *aniso = Add(pass, new Lu2DTextureVariable(anisoName, FurFile(anisoFile).c_str()));
    *offset = Add(pass, new Lu2DTextureVariable(offsetName, FurFile(offsetFile).c_str()));
}

// Shells are blended over what is already drawn by their own alpha: at 0.6, a strand gives 0.6 of
// the colour and the background 0.4. The alpha test drops the texels between strands.
LuRenderStateBlock *ShellStates(bool d3d)
{
    LuRenderStateBlock *block = Named(new LuRenderStateBlock, u"Render States");
    if (d3d) {
        block->AddRenderState(
            State(u"D3DRS_ALPHABLENDENABLE", D3DRS_ALPHABLENDENABLE, 1, u"RENDER_STATE"));
        block->AddRenderState(
            State(u"D3DRS_SRCBLEND", D3DRS_SRCBLEND, D3DBLEND_SRCALPHA, u"RENDER_STATE"));
        block->AddRenderState(
            State(u"D3DRS_DESTBLEND", D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA, u"RENDER_STATE"));
        block->AddRenderState(
            State(u"D3DRS_ALPHATESTENABLE", D3DRS_ALPHATESTENABLE, 1, u"RENDER_STATE"));
        // The reference is on a scale of 0 to 255 and the test is "greater", so alpha 4 is dropped
        // and 5 is drawn. Strands thinned to alpha 0 therefore never reach the blend.
        block->AddRenderState(State(u"D3DRS_ALPHAREF", D3DRS_ALPHAREF, 4, u"RENDER_STATE"));
        block->AddRenderState(
            State(u"D3DRS_ALPHAFUNC", D3DRS_ALPHAFUNC, D3DCMP_GREATER, u"RENDER_STATE"));
        // With depth writes on, a nearly clear strand would hide fur drawn later behind it.
        block->AddRenderState(State(u"D3DRS_ZWRITEENABLE", D3DRS_ZWRITEENABLE, 0, u"RENDER_STATE"));
    } else {
        block->AddRenderState(State(u"GL_BLEND", GL_BLEND, 1, u"RENDER_STATE"));
        block->AddRenderState(
            State(u"GL_BLEND_SRC_RGB", GL_BLEND_SRC_RGB, GL_SRC_ALPHA_VALUE, u"RENDER_STATE"));
        block->AddRenderState(State(u"GL_BLEND_DST_RGB", GL_BLEND_DST_RGB,
                                    GL_ONE_MINUS_SRC_ALPHA_VALUE, u"RENDER_STATE"));
        block->AddRenderState(State(u"GL_ALPHA_TEST", GL_ALPHA_TEST, 1, u"RENDER_STATE"));
        block->AddRenderState(
            State(u"GL_ALPHA_TEST_FUNC", GL_ALPHA_TEST_FUNC, GL_GREATER_VALUE, u"RENDER_STATE"));
        block->AddRenderState(State(u"GL_DEPTH_WRITEMASK", GL_DEPTH_WRITEMASK, 0, u"RENDER_STATE"));
    }
    return block;
}

template <class Pass>
Pass *FurPass(LuEffect *effect, const char16_t *name, int index, LuModelData *model,
              LuStreamMap *map)
{
    Pass *pass = new Pass(name, index);
    if (!effect->AddPass(pass))
        return nullptr;
    // The model is referred to by name and the stream map by the node itself, so both must exist
    // before a pass is made.
    pass->AddModelReference(new LuModelReference(model->GetName().GetBuffer()));
    pass->AddStreamMappingReference(new LuStreamMapReference(map));
    return pass;
}

// Direct3D passes take their shaders through the pass's own calls, OpenGL passes as children.
template <class Pass> void AddShaders(Pass *pass, LuShader *vertex, LuShader *pixel, bool d3d)
{
    for (LuShader *shader : {vertex, pixel}) {
        // A null shader means the pass brings none of that kind and relies on an earlier pass; the
        // first shell gives null for its vertex shader.
        if (!shader)
            continue;
        if (!d3d)
            Add(pass, shader);
        else if (shader == vertex)
            pass->AddVertexShader(shader);
        else
            pass->AddPixelShader(shader);
    }
}

// The passes by index: the skin (0), two shells (1, 2) and the fins (3).
template <class Pass>
void AddPasses(LuEffect *effect, LuModelData *model, LuModelData *finModel, LuStreamMap *shellMap,
               LuStreamMap *finMap, bool d3d)
{
    // Both texts of a shader are given side by side and the flag picks one. The casts give the two
    // branches a common type, which the conditional operator needs for unrelated pointer classes.
    auto vertex = [d3d](const char16_t *hlsl, const char16_t *glsl) -> LuShader * {
        return d3d ? static_cast<LuShader *>(Hlsl(u"Vertex Shader", false, hlsl, 3))
                   : static_cast<LuShader *>(Glsl(u"Vertex Shader", false, glsl));
    };
    auto pixel = [d3d](const char16_t *hlsl, const char16_t *glsl) -> LuShader * {
        return d3d ? static_cast<LuShader *>(Hlsl(u"Pixel Shader", true, hlsl, 3))
                   : static_cast<LuShader *>(Glsl(u"Fragment Shader", true, glsl));
    };
    // Pass index 0 makes the shell offset 0, so the shared vertex shader leaves the skin where the
    // model has it.
    Pass *skin = FurPass<Pass>(effect, u"Skin Pass", 0, model, shellMap);
    AddShaders(skin, vertex(LU_HLSL_FUR_SKIN_VS, LU_GLSL_FUR_SKIN_VS),
               pixel(LU_HLSL_FUR_SKIN_PS, LU_GLSL_FUR_SKIN_FS), d3d);

    // The shells reuse the skin's vertex shader; the second shell (and every copy the set-up
    // makes of it) also reuses the first shell's states and pixel shader.
    LuNode *aniso = nullptr, *offset = nullptr;
    Pass *shell0 = FurPass<Pass>(effect, u"Shell Pass_0", 1, model, shellMap);
    shell0->AddRenderStateBlock(ShellStates(d3d));
    AddShaders(shell0, nullptr, pixel(LU_HLSL_FUR_SHELL_PS, LU_GLSL_FUR_SHELL_FS), d3d);
    // aniso and offset are reused by each textured pass, so AddStages must read them before the
    // next AddPassTextures call overwrites them.
    AddPassTextures(shell0, u"FurShellAnisoOpacityTexture", u"FurTexAniso-e00.tga",
                    u"FurShellOffsetThreshTexture", u"FurTexOffset-e00.tga", &aniso, &offset);
    AddStages(shell0, effect, aniso, offset, d3d);
    // Gets neither states nor shaders, so it must stay behind the first shell in pass order. Its
    // textures may bear the same names as the first shell's because they are children of different
    // passes and reach the stages as pointers.
    Pass *shell1 = FurPass<Pass>(effect, u"Shell Pass_1", 2, model, shellMap);
    AddPassTextures(shell1, u"FurShellAnisoOpacityTexture", u"FurTexAniso-e15.tga",
                    u"FurShellOffsetThreshTexture", u"FurTexOffset-e15.tga", &aniso, &offset);
    AddStages(shell1, effect, aniso, offset, d3d);

    // Brings both shaders, as it would otherwise draw with the skin's vertex shader and the
    // shells' pixel shader, which know nothing of fin coordinates.
    Pass *fin = FurPass<Pass>(effect, u"Fin Pass", 3, finModel, finMap);
    AddShaders(fin, vertex(LU_HLSL_FUR_FIN_VS, LU_GLSL_FUR_FIN_VS),
               pixel(LU_HLSL_FUR_FIN_PS, LU_GLSL_FUR_FIN_FS), d3d);
    AddPassTextures(fin, u"FurFinAnisoOpacityTexture", u"FurTexAnisoFin.tga",
                    u"FurFinOffsetThreshTexture", u"FurTexOffsetFin.tga", &aniso, &offset);
    AddStages(fin, effect, aniso, offset, d3d);
}

template <class Effect, class Pass> Effect *FurEffect(bool d3d)
{
    Effect *effect = new Effect(u"Fur Effect Template");
    if (d3d) {
        // The fur parameters at their defaults; the output folder is the program's fur media
        // folder, and a sheet replaces the node when it next stores its own parameters.
        LuFurParameters parameters = LuDefaultFurParameters();
        parameters.directory = u".\\Examples\\Media\\Textures\\Fur";
        LuStoreFurParameters(effect, parameters);
    }
    // Must run before AddPasses, whose stages look up the colour, strand and density textures
    // among the effect's children.
    AddVariables(effect);
    LuStreamMap *finMap = Add(effect, StreamMap(u"Fin_StreamMap", true));
    LuStreamMap *shellMap = Add(effect, StreamMap(u"Shell_StreamMap", false));
    LuModelData *model = Add(effect, new LuModelData(u"Model", FUR_MODEL));
    LuModelData *finModel = Add(effect, new LuModelData(u"Model_FurFin", FUR_FIN_MODEL));
    AddPasses<Pass>(effect, model, finModel, shellMap, finMap, d3d);
    effect->SetActiveCamera(Add(effect, Camera(110)));
    return effect;
}

} // namespace

LuEffectWorkspace *LuBuildFurTemplate()
{
    LuEffectWorkspace *workspace = new LuEffectWorkspace(u"Effect Workspace");
    LuEffectGroup *d3d = workspace->AddEffectGroup(u"D3D");
    // The flag true goes with LuPass and false with LuGLPass; crossing them would put HLSL in an
    // OpenGL pass or GLSL in a Direct3D one. The pointer is kept because this effect is made the
    // active one below, once it is in its group.
    LuDirectXEffect *d3dEffect = FurEffect<LuDirectXEffect, LuPass>(true);
    d3d->AddEffect(d3dEffect);
    LuEffectGroup *gl = workspace->AddEffectGroup(u"OpenGL");
    gl->AddEffect(FurEffect<LuOpenGLEffect, LuGLPass>(false));
    workspace->SetActiveEffect(d3dEffect);
    return workspace;
}
