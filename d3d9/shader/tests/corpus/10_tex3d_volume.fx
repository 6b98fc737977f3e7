// vs: VS vs_2_0
// ps: PS ps_2_0
// expect: 0.25 0.5 1 1
float4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
float Depth = 0.5;
sampler3D Volume;
struct VS_OUT { float4 Pos : POSITION; float3 Tex : TEXCOORD0; };
VS_OUT VS(float4 pos : POSITION, float2 tex : TEXCOORD0)
{
    VS_OUT o;
    o.Pos = mul(pos, WorldViewProj);
    o.Tex = float3(tex, Depth);
    return o;
}
float4 PS(float3 tex : TEXCOORD0) : COLOR0
{
    return tex3D(Volume, tex);
}
