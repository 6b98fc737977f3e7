// vs: VS vs_2_0
// ps: PS ps_2_0
// expect: 0.5 1 0.25 1
float4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
float3 EyePos = {0, 0, -5};
samplerCUBE Environment;
struct VS_OUT { float4 Pos : POSITION; float3 R : TEXCOORD0; };
VS_OUT VS(float4 pos : POSITION, float3 n : NORMAL)
{
    VS_OUT o;
    o.Pos = mul(pos, WorldViewProj);
    o.R = reflect(normalize(pos.xyz - EyePos), n);
    return o;
}
float4 PS(float3 r : TEXCOORD0) : COLOR0
{
    return texCUBE(Environment, r);
}
