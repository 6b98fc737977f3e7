/*
 * Holds the fur shaders' source as UTF-16 text, once in HLSL and once in GLSL, with the same
 * arithmetic in both, so a change to one belongs in the other too. The skin's vertex shader places
 * the surface and its shells: with fFurLength 10 and 16 shells, pass index 1 lies 0.625 out and
 * pass index 16 lies 10 out, while max() keeps a shell count of 0 from dividing by zero. The shell
 * and fin pixel shaders then turn texture alpha into strands. Uniform and sampler names are part
 * of the contract, since the template binds its variables and texture objects by those names.
 */
#include "LuFurShaders.h"

// --- Direct3D: HLSL for vs_3_0 / ps_3_0 ---

const char16_t *const LU_HLSL_FUR_SKIN_VS =
    uR"(// Skin and shells: every vertex pushed out along its normal by fFurLength x fPassIndex /
// nNumShellPasses, so shell pass k (pass index k + 1) lies at that fraction of the fur.
float4x4 matViewProjection;
float4 vLightPosition;
float4 vEyePosition;
float fFurLength;
float fPassIndex;
int nNumShellPasses;

struct VS_INPUT
{
   float4 Position : POSITION0;
   float2 TexCoord : TEXCOORD0;
   float3 Normal   : NORMAL0;
   float3 Binormal : BINORMAL0;
   float3 Tangent  : TANGENT0;
};

struct VS_OUTPUT
{
   float4 Position : POSITION0;
   float2 TexCoord : TEXCOORD0;
   float3 Normal   : TEXCOORD1;
   float3 Tangent  : TEXCOORD2;
   float3 Binormal : TEXCOORD3;
   float3 Light    : TEXCOORD4;
   float3 View     : TEXCOORD5;
   float  Shell    : TEXCOORD6;
};

VS_OUTPUT vs_main(VS_INPUT input)
{
   VS_OUTPUT output;
   float shell = fPassIndex / max((float)nNumShellPasses, 1.0);
   float3 position = input.Position.xyz + input.Normal * (fFurLength * shell);
   output.Position = mul(matViewProjection, float4(position, 1.0));
   output.TexCoord = input.TexCoord;
   output.Normal = input.Normal;
   output.Tangent = input.Tangent;
   output.Binormal = input.Binormal;
   output.Light = vLightPosition.xyz - position;
   output.View = vEyePosition.xyz - position;
   output.Shell = shell;
   return output;
}
)";

// Brightness runs from 0.25 where the surface faces away from the light to 0.75 where it faces it;
// a cosine of 0.5 gives 0.5. Alpha is 1, so the skin is an opaque base for the shells blended over
// it. The input struct repeats the vertex shader's whole output, although the body reads just
// Normal and Light, so that the semantics of the two stages stay paired.
const char16_t *const LU_HLSL_FUR_SKIN_PS = uR"(// The skin under the fur: its colour, lit.
float4 vSkinColor;

struct PS_INPUT
{
   float2 TexCoord : TEXCOORD0;
   float3 Normal   : TEXCOORD1;
   float3 Tangent  : TEXCOORD2;
   float3 Binormal : TEXCOORD3;
   float3 Light    : TEXCOORD4;
   float3 View     : TEXCOORD5;
   float  Shell    : TEXCOORD6;
};

float4 ps_main(PS_INPUT input) : COLOR0
{
   float diffuse = saturate(dot(normalize(input.Normal), normalize(input.Light)));
   return float4(vSkinColor.rgb * (0.25 + 0.5 * diffuse), 1.0);
}
)";

// With aniso.a 0.8, offset.a 1 and Shell 0.5, alpha is 0.8 x 0.75 = 0.6; the outermost shell keeps
// half its opacity. The red and green of the offset texture store a shift around 0.5: 0.5 means
// none, and 0.75 moves the lookup back by 0.5, so one strand keeps its root's colour through all
// shells however far it leans. Thinning sets alpha to 0 where the offset's blue exceeds the root's
// density. That must come before the return but may precede the lighting, which leaves alpha
// alone.
const char16_t *const LU_HLSL_FUR_SHELL_PS =
    uR"(// One shell of fur: the layer's strands from the aniso-opacity and offset-threshold textures.
bool bAnisotropic;
bool bColorSourcing;
bool bFurThinning;
float4 vSkinColor;
float4 vFurTexCoordScaling;
sampler2D FurColor;
sampler2D FurAnisoStrand;
sampler2D FurAnisoOpacity;
sampler2D FurOffsetThresh;
sampler2D FurDensity;

struct PS_INPUT
{
   float2 TexCoord : TEXCOORD0;
   float3 Normal   : TEXCOORD1;
   float3 Tangent  : TEXCOORD2;
   float3 Binormal : TEXCOORD3;
   float3 Light    : TEXCOORD4;
   float3 View     : TEXCOORD5;
   float  Shell    : TEXCOORD6;
};

float4 ps_main(PS_INPUT input) : COLOR0
{
   float2 uv = input.TexCoord * vFurTexCoordScaling.xy;
   float4 aniso = tex2D(FurAnisoOpacity, uv);
   float4 offset = tex2D(FurOffsetThresh, uv);
   // Opacity times the length threshold, fading towards the outer shells.
   float alpha = aniso.a * offset.a * (1.0 - 0.5 * input.Shell);
   // The strand's colour and density are those at its root.
   float2 root = uv - (offset.rg - 0.5) * 2.0;
   float3 color = vSkinColor.rgb;
   if (bColorSourcing)
      color = tex2D(FurColor, root).rgb;
   if (bFurThinning && offset.b > tex2D(FurDensity, root).r)
      alpha = 0.0;
   float3 normal = normalize(input.Normal);
   float3 light = normalize(input.Light);
   float3 lit = color * (0.3 + 0.7 * saturate(dot(normal, light)));
   if (bAnisotropic) {
      float3 strand = aniso.rgb * 2.0 - 1.0;
      float3 tangent = normalize(strand.x * input.Tangent + strand.y * input.Binormal +
                                 strand.z * normal);
      float2 lookup = float2(dot(tangent, light), dot(tangent, normalize(input.View)));
      float4 shade = tex2D(FurAnisoStrand, lookup * 0.5 + 0.5);
      lit = color * shade.rgb + shade.a;
   }
   return float4(lit, alpha);
}
)";

// FinCoord.y is 0 at the root, which stays on the surface, and 1 at the tip, which rises by the
// whole fFurLength; with length 10, a point at 0.5 rises by 5. No pass index takes part, as one
// pass draws the fins at full height. TEXCOORD0 is the place on the fin and TEXCOORD1 the place on
// the skin, so the vertex stream must supply both sets in that order.
const char16_t *const LU_HLSL_FUR_FIN_VS =
    uR"(// Fins: the upper edge of each fin raised along the normals by the fur's length.
float4x4 matViewProjection;
float4 vLightPosition;
float4 vEyePosition;
float fFurLength;

struct VS_INPUT
{
   float4 Position : POSITION0;
   float2 FinCoord : TEXCOORD0;
   float2 TexCoord : TEXCOORD1;
   float3 Normal   : NORMAL0;
   float3 Binormal : BINORMAL0;
   float3 Tangent  : TANGENT0;
};

struct VS_OUTPUT
{
   float4 Position : POSITION0;
   float2 FinCoord : TEXCOORD0;
   float2 TexCoord : TEXCOORD1;
   float3 Normal   : TEXCOORD2;
   float3 Light    : TEXCOORD3;
   float3 View     : TEXCOORD4;
};

VS_OUTPUT vs_main(VS_INPUT input)
{
   VS_OUTPUT output;
   float3 position = input.Position.xyz + input.Normal * (fFurLength * input.FinCoord.y);
   output.Position = mul(matViewProjection, float4(position, 1.0));
   output.FinCoord = input.FinCoord;
   output.TexCoord = input.TexCoord;
   output.Normal = input.Normal;
   output.Light = vLightPosition.xyz - position;
   output.View = vEyePosition.xyz - position;
   return output;
}
)";

// The edge term is 1 where the normal is at right angles to the view and 0 where it points along
// it; a cosine of 0.5 leaves 0.5 x 0.5 = 0.25 of the opacity. The absolute value treats normals
// facing to and from the eye alike. Two lookups are kept apart: finUV, repeated by the scaling's
// z, picks the strand picture, while uv, scaled by x and y, picks the skin's colour and density.
const char16_t *const LU_HLSL_FUR_FIN_PS =
    uR"(// Fins show along the silhouette, where the surface turns away from the view.
bool bColorSourcing;
bool bFurThinning;
float4 vSkinColor;
float4 vFurTexCoordScaling;
sampler2D FurColor;
sampler2D FurAnisoOpacity;
sampler2D FurOffsetThresh;
sampler2D FurDensity;

struct PS_INPUT
{
   float2 FinCoord : TEXCOORD0;
   float2 TexCoord : TEXCOORD1;
   float3 Normal   : TEXCOORD2;
   float3 Light    : TEXCOORD3;
   float3 View     : TEXCOORD4;
};

float4 ps_main(PS_INPUT input) : COLOR0
{
   // The fin texture's first row holds the roots, at the bottom of the picture.
   float2 finUV = float2(input.FinCoord.x * vFurTexCoordScaling.z, 1.0 - input.FinCoord.y);
   float4 aniso = tex2D(FurAnisoOpacity, finUV);
   float4 offset = tex2D(FurOffsetThresh, finUV);
   float3 normal = normalize(input.Normal);
   float edge = 1.0 - abs(dot(normal, normalize(input.View)));
   float alpha = aniso.a * offset.a * edge * edge;
   float2 uv = input.TexCoord * vFurTexCoordScaling.xy;
   float3 color = vSkinColor.rgb;
   if (bColorSourcing)
      color = tex2D(FurColor, uv).rgb;
   if (bFurThinning && offset.b > tex2D(FurDensity, uv).r)
      alpha = 0.0;
   float diffuse = saturate(dot(normal, normalize(input.Light)));
   return float4(color * (0.3 + 0.7 * diffuse), alpha);
}
)";

// --- OpenGL: GLSL 1.10 with the compatibility built-ins ---

const char16_t *const LU_GLSL_FUR_SKIN_VS =
    uR"(// Skin and shells: every vertex pushed out along its normal by fFurLength x fPassIndex /
// nNumShellPasses, so shell pass k (pass index k + 1) lies at that fraction of the fur.
uniform vec4 vLightPosition;
uniform vec4 vEyePosition;
uniform float fFurLength;
uniform float fPassIndex;
uniform int nNumShellPasses;
attribute vec3 lu_Tangent;
attribute vec3 lu_Binormal;
varying vec3 normal;
varying vec3 tangent;
varying vec3 binormal;
varying vec3 light;
varying vec3 view;
varying float shell;

void main(void)
{
   shell = fPassIndex / max(float(nNumShellPasses), 1.0);
   vec3 position = gl_Vertex.xyz + gl_Normal * (fFurLength * shell);
   gl_Position = gl_ModelViewProjectionMatrix * vec4(position, 1.0);
   gl_TexCoord[0] = gl_MultiTexCoord0;
   normal = gl_Normal;
   tangent = lu_Tangent;
   binormal = lu_Binormal;
   light = vLightPosition.xyz - position;
   view = vEyePosition.xyz - position;
}
)";

// GLSL 1.10 joins the stages by varying name and type, so these declarations must agree with those
// of the skin's vertex shader or the program does not link. The clamp to 0..1 does the work of
// HLSL's saturate and stops surfaces turned from the light from going below the 0.25 base.
const char16_t *const LU_GLSL_FUR_SKIN_FS = uR"(// The skin under the fur: its colour, lit.
uniform vec4 vSkinColor;
varying vec3 normal;
varying vec3 tangent;
varying vec3 binormal;
varying vec3 light;
varying vec3 view;
varying float shell;

void main(void)
{
   float diffuse = clamp(dot(normalize(normal), normalize(light)), 0.0, 1.0);
   gl_FragColor = vec4(vSkinColor.rgb * (0.25 + 0.5 * diffuse), 1.0);
}
)";

// This links with the skin's vertex shader, whose varyings it repeats. The locals n, l and t hold
// renormalised copies, because interpolation shortens unit vectors and a fragment shader may not
// write to a varying. A strand texel of (1, 0.5, 0.5) decodes to (1, 0, 0), a strand along the
// tangent. Its cosines with light and view, from -1 to 1, are mapped to 0..1 for the lookup, so a
// strand at right angles to both reads the texture's middle. There rgb scales the colour and alpha
// is added as a highlight.
const char16_t *const LU_GLSL_FUR_SHELL_FS =
    uR"(// One shell of fur: the layer's strands from the aniso-opacity and offset-threshold textures.
uniform bool bAnisotropic;
uniform bool bColorSourcing;
uniform bool bFurThinning;
uniform vec4 vSkinColor;
uniform vec4 vFurTexCoordScaling;
uniform sampler2D FurColor;
uniform sampler2D FurAnisoStrand;
uniform sampler2D FurAnisoOpacity;
uniform sampler2D FurOffsetThresh;
uniform sampler2D FurDensity;
varying vec3 normal;
varying vec3 tangent;
varying vec3 binormal;
varying vec3 light;
varying vec3 view;
varying float shell;

void main(void)
{
   vec2 uv = gl_TexCoord[0].st * vFurTexCoordScaling.xy;
   vec4 aniso = texture2D(FurAnisoOpacity, uv);
   vec4 offset = texture2D(FurOffsetThresh, uv);
   // Opacity times the length threshold, fading towards the outer shells.
   float alpha = aniso.a * offset.a * (1.0 - 0.5 * shell);
   // The strand's colour and density are those at its root.
   vec2 root = uv - (offset.rg - 0.5) * 2.0;
   vec3 color = vSkinColor.rgb;
   if (bColorSourcing)
      color = texture2D(FurColor, root).rgb;
   if (bFurThinning && offset.b > texture2D(FurDensity, root).r)
      alpha = 0.0;
   vec3 n = normalize(normal);
   vec3 l = normalize(light);
   vec3 lit = color * (0.3 + 0.7 * clamp(dot(n, l), 0.0, 1.0));
   if (bAnisotropic) {
      vec3 strand = aniso.rgb * 2.0 - 1.0;
      vec3 t = normalize(strand.x * tangent + strand.y * binormal + strand.z * n);
      vec2 lookup = vec2(dot(t, l), dot(t, normalize(view)));
      vec4 shade = texture2D(FurAnisoStrand, lookup * 0.5 + 0.5);
      lit = color * shade.rgb + shade.a;
   }
   gl_FragColor = vec4(lit, alpha);
}
)";

// Texture coordinate set 0 carries the place on the fin and its t drives the height; set 1 carries
// the place on the skin. Both are passed on because the fragment shader needs each. Light and view
// are taken from the raised position, so they differ between a fin's root and its tip. Tangent and
// binormal are not needed here, since fins are lit by the normal alone.
const char16_t *const LU_GLSL_FUR_FIN_VS =
    uR"(// Fins: the upper edge of each fin raised along the normals by the fur's length.
uniform vec4 vLightPosition;
uniform vec4 vEyePosition;
uniform float fFurLength;
varying vec3 normal;
varying vec3 light;
varying vec3 view;

void main(void)
{
   vec3 position = gl_Vertex.xyz + gl_Normal * (fFurLength * gl_MultiTexCoord0.t);
   gl_Position = gl_ModelViewProjectionMatrix * vec4(position, 1.0);
   gl_TexCoord[0] = gl_MultiTexCoord0;
   gl_TexCoord[1] = gl_MultiTexCoord1;
   normal = gl_Normal;
   light = vLightPosition.xyz - position;
   view = vEyePosition.xyz - position;
}
)";

// The flip of t sends a root at t = 0 to v = 1 and a tip at t = 1 to v = 0. Thinning compares the
// strand's blue value with the density under the fin: at density 0.3 a strand of 0.2 stays and one
// of 0.4 vanishes. Unlike the shells, colour and density are read at the skin coordinate itself,
// without a root shift.
const char16_t *const LU_GLSL_FUR_FIN_FS =
    uR"(// Fins show along the silhouette, where the surface turns away from the view.
uniform bool bColorSourcing;
uniform bool bFurThinning;
uniform vec4 vSkinColor;
uniform vec4 vFurTexCoordScaling;
uniform sampler2D FurColor;
uniform sampler2D FurAnisoOpacity;
uniform sampler2D FurOffsetThresh;
uniform sampler2D FurDensity;
varying vec3 normal;
varying vec3 light;
varying vec3 view;

void main(void)
{
   // The fin texture's first row holds the roots, at the bottom of the picture.
   vec2 finUV = vec2(gl_TexCoord[0].s * vFurTexCoordScaling.z, 1.0 - gl_TexCoord[0].t);
   vec4 aniso = texture2D(FurAnisoOpacity, finUV);
   vec4 offset = texture2D(FurOffsetThresh, finUV);
   vec3 n = normalize(normal);
   float edge = 1.0 - abs(dot(n, normalize(view)));
   float alpha = aniso.a * offset.a * edge * edge;
   vec2 uv = gl_TexCoord[1].st * vFurTexCoordScaling.xy;
   vec3 color = vSkinColor.rgb;
   if (bColorSourcing)
      color = texture2D(FurColor, uv).rgb;
   if (bFurThinning && offset.b > texture2D(FurDensity, uv).r)
      alpha = 0.0;
   float diffuse = clamp(dot(n, normalize(light)), 0.0, 1.0);
   gl_FragColor = vec4(color * (0.3 + 0.7 * diffuse), alpha);
}
)";
