// vs: VS vs_1_1
// ps: PS ps_1_4
// expect: 0.75 0.375 0.625 1
float4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
float Blend = 0.5;
sampler2D Base;
sampler2D Detail : register(s1);
struct VS_OUT { float4 Pos : POSITION; float2 T0 : TEXCOORD0; float2 T1 : TEXCOORD1; };
VS_OUT VS(float4 pos : POSITION, float2 t0 : TEXCOORD0, float2 t1 : TEXCOORD1)
{
    VS_OUT o;
    o.Pos = mul(pos, WorldViewProj);
    o.T0 = t0;
    o.T1 = t1;
    return o;
}
float4 PS(float2 t0 : TEXCOORD0, float2 t1 : TEXCOORD1) : COLOR0
{
    float4 a = tex2D(Base, t0);
    float4 b = tex2D(Detail, t1).gbra;
    return lerp(a, b, Blend);
}
