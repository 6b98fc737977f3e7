/*
 * Holds the shader sources as UTF-16 raw strings, in pairs of a vertex and a pixel shader. The
 * uniform names in the HLSL and GLSL code, such as baseMap or fresnelPower, are the names the
 * effect builders give their variable nodes, so a rename has to be made on both sides. Within a
 * pair the outputs of the first shader must match the inputs of the second, by semantic or
 * register for Direct3D and by varying name for GLSL. Normals are passed on untransformed, so
 * lighting and reflection are computed in the model's own space.
 */
#include "LuExampleShaders.h"

// The Direct3D viewer hands each predefined matrix to the shaders transposed (the variable
// "WorldViewProjection" holds the transpose of the row-vector matrix), so a position goes on
// the right of mul.
const char16_t *const LU_HLSL_TEXTURED_VS = uR"(float4x4 matViewProjection : WorldViewProjection;

struct VS_INPUT
{
   float4 Position : POSITION0;
   float3 Normal   : NORMAL0;
   float2 TexCoord : TEXCOORD0;
};

struct VS_OUTPUT
{
   float4 Position : POSITION0;
   float2 TexCoord : TEXCOORD0;
   float3 Normal   : TEXCOORD1;
};

VS_OUTPUT vs_main(VS_INPUT Input)
{
   VS_OUTPUT Output;
   Output.Position = mul(matViewProjection, Input.Position);
   Output.TexCoord = Input.TexCoord;
   Output.Normal   = Input.Normal;
   return Output;
}
)";

// lightDirection is the way the light travels, hence the minus sign; it must not have zero length,
// because it is normalised. With an ambient red of 0.25, a face turned away from the light gets
// 0.25 of the texture's red and one facing it 1.25.
const char16_t *const LU_HLSL_TEXTURED_PS = uR"(sampler2D baseMap : register(s0);
float4 lightDirection;
float4 ambientColor;

struct PS_INPUT
{
   float2 TexCoord : TEXCOORD0;
   float3 Normal   : TEXCOORD1;
};

float4 ps_main(PS_INPUT Input) : COLOR0
{
   float3 normal  = normalize(Input.Normal);
   float  diffuse = saturate(dot(normal, -normalize(lightDirection.xyz)));
   float4 base    = tex2D(baseMap, Input.TexCoord);
   return float4(base.rgb * (ambientColor.rgb + diffuse), base.a);
}
)";

// ViewDir runs from the eye to the vertex and needs viewPosition in the same space as Position. It
// is left unnormalised so that it interpolates linearly; the pixel shader normalises it.
const char16_t *const LU_HLSL_REFLECT_VS = uR"(float4x4 matViewProjection : WorldViewProjection;
float4 viewPosition : ViewPosition;

struct VS_OUTPUT
{
   float4 Position : POSITION0;
   float3 Normal   : TEXCOORD0;
   float3 ViewDir  : TEXCOORD1;
};

VS_OUTPUT vs_main(float4 Position : POSITION0, float3 Normal : NORMAL0)
{
   VS_OUTPUT Output;
   Output.Position = mul(matViewProjection, Position);
   Output.Normal   = Normal;
   Output.ViewDir  = Position.xyz - viewPosition.xyz;
   return Output;
}
)";

// Blends from the tinted to the plain reflection towards the silhouette. With fresnelPower 3, a
// surface seen head-on gives 0 (tinted), a cosine of 0.5 gives 0.125 and a grazing view gives 1
// (plain). The saturate keeps the base of pow within 0 to 1.
const char16_t *const LU_HLSL_REFLECT_PS = uR"(samplerCUBE environmentMap : register(s0);
float4 tint;
float  fresnelPower;

float4 ps_main(float3 Normal : TEXCOORD0, float3 ViewDir : TEXCOORD1) : COLOR0
{
   float3 normal    = normalize(Normal);
   float3 view      = normalize(ViewDir);
   float3 reflected = reflect(view, normal);
   float  fresnel   = pow(1.0 - saturate(dot(-view, normal)), fresnelPower);
   float4 sky       = texCUBE(environmentMap, reflected);
   return float4(lerp(tint.rgb * sky.rgb, sky.rgb, fresnel), 1.0);
}
)";

// The offset of 0.5 puts the model's origin in the middle of the volume texture. At a woodScale of
// 0.04, x = 12.5 maps to 1 and x = -12.5 to 0.
const char16_t *const LU_HLSL_WOOD_VS = uR"(float4x4 matViewProjection : WorldViewProjection;
float  woodScale;

struct VS_OUTPUT
{
   float4 Position : POSITION0;
   float3 Grain    : TEXCOORD0;
   float3 Normal   : TEXCOORD1;
};

VS_OUTPUT vs_main(float4 Position : POSITION0, float3 Normal : NORMAL0)
{
   VS_OUTPUT Output;
   Output.Position = mul(matViewProjection, Position);
   Output.Grain    = Position.xyz * woodScale + 0.5;
   Output.Normal   = Normal;
   return Output;
}
)";

// The weights 0.3 and 0.7 add up to 1, so a fully lit face shows the wood colour unchanged and no
// face falls below 0.3 of it.
const char16_t *const LU_HLSL_WOOD_PS = uR"(sampler3D woodMap : register(s0);
float4 lightDirection;

float4 ps_main(float3 Grain : TEXCOORD0, float3 Normal : TEXCOORD1) : COLOR0
{
   float  diffuse = saturate(dot(normalize(Normal), -normalize(lightDirection.xyz)));
   float4 wood    = tex3D(woodMap, Grain);
   return float4(wood.rgb * (0.3 + 0.7 * diffuse), 1.0);
}
)";

const char16_t *const LU_HLSL_COLOR_VS = uR"(float4x4 matViewProjection : WorldViewProjection;

float4 vs_main(float4 Position : POSITION0) : POSITION0
{
   return mul(matViewProjection, Position);
}
)";

const char16_t *const LU_HLSL_COLOR_PS = uR"(float4 color;

float4 ps_main() : COLOR0
{
   return color;
}
)";

// m4x4 takes four dot products of v0 with c0 to c3, which is why the matrix has to lie there
// transposed.
const char16_t *const LU_ASM_TEXTURED_VS = uR"(vs_2_0
// c0 - c3: the world-view-projection matrix, transposed.
dcl_position v0
dcl_texcoord v1
m4x4 oPos, v0, c0
mov oT0.xy, v1
)";

// Writes the texel unlit, so the vertex shader passes on no normal.
const char16_t *const LU_ASM_TEXTURED_PS = uR"(ps_2_0
dcl t0.xy
dcl_2d s0
texld r0, t0, s0
mov oC0, r0
)";

// ftransform takes its matrices from the OpenGL state, so an effect with this shader needs no
// matViewProjection variable.
const char16_t *const LU_GLSL_TEXTURED_VS = uR"(varying vec2 texCoord;
varying vec3 normal;

void main(void)
{
   gl_Position = ftransform();
   texCoord    = gl_MultiTexCoord0.xy;
   normal      = gl_Normal;
}
)";

const char16_t *const LU_GLSL_TEXTURED_FS = uR"(uniform sampler2D baseMap;
uniform vec4 lightDirection;
uniform vec4 ambientColor;

varying vec2 texCoord;
varying vec3 normal;

void main(void)
{
   float diffuse = max(dot(normalize(normal), -normalize(lightDirection.xyz)), 0.0);
   vec4  base    = texture2D(baseMap, texCoord);
   gl_FragColor  = vec4(base.rgb * (ambientColor.rgb + diffuse), base.a);
}
)";

// The eye is the origin of eye space; the inverse model-view matrix brings it into model space,
// which replaces the viewPosition variable of the HLSL code.
const char16_t *const LU_GLSL_REFLECT_VS = uR"(varying vec3 normal;
varying vec3 viewDir;

void main(void)
{
   vec4 eye    = gl_ModelViewMatrixInverse * vec4(0.0, 0.0, 0.0, 1.0);
   gl_Position = ftransform();
   normal      = gl_Normal;
   viewDir     = gl_Vertex.xyz - eye.xyz;
}
)";

// The clamp also keeps the base of pow from turning negative through rounding, where GLSL leaves
// the result undefined.
const char16_t *const LU_GLSL_REFLECT_FS = uR"(uniform samplerCube environmentMap;
uniform vec4 tint;
uniform float fresnelPower;

varying vec3 normal;
varying vec3 viewDir;

void main(void)
{
   vec3  n         = normalize(normal);
   vec3  view      = normalize(viewDir);
   vec3  reflected = reflect(view, n);
   float fresnel   = pow(1.0 - clamp(dot(-view, n), 0.0, 1.0), fresnelPower);
   vec4  sky       = textureCube(environmentMap, reflected);
   gl_FragColor    = vec4(mix(tint.rgb * sky.rgb, sky.rgb, fresnel), 1.0);
}
)";

const char16_t *const LU_GLSL_COLOR_VS = uR"(void main(void)
{
   gl_Position = ftransform();
}
)";

// The colour variable may sit in the effect, as in the default Color effect, or in the pass
// itself, as in the templates.
const char16_t *const LU_GLSL_COLOR_FS = uR"(uniform vec4 color;

void main(void)
{
   gl_FragColor = color;
}
)";
