// vs: VS vs_2_0
// ps: PS ps_2_0
// expect: 1 0.5 0.25 1
// expect1: 0 0 -1 1
// targets: 2
float4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
sampler2D Diffuse;
struct VS_OUT { float4 Pos : POSITION; float2 Tex : TEXCOORD0; float3 N : TEXCOORD1; };
VS_OUT VS(float4 pos : POSITION, float2 tex : TEXCOORD0, float3 n : NORMAL)
{
    VS_OUT o;
    o.Pos = mul(pos, WorldViewProj);
    o.Tex = tex;
    o.N = n;
    return o;
}
struct PS_OUT { float4 Color : COLOR0; float4 Normal : COLOR1; };
PS_OUT PS(float2 tex : TEXCOORD0, float3 n : TEXCOORD1)
{
    PS_OUT o;
    o.Color = tex2D(Diffuse, tex);
    o.Normal = float4(n, 1);
    return o;
}
