// vs: VS vs_2_0
// ps: PS ps_2_0
// expect: 0.5 0.5 0.5 1
float4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
float3 LightPos = {0, 0, -10};
sampler2D NormalMap;
struct VS_OUT { float4 Pos : POSITION; float2 Tex : TEXCOORD0; float3 L : TEXCOORD1; };
VS_OUT VS(float4 pos : POSITION, float2 tex : TEXCOORD0, float3 n : NORMAL, float3 t : TANGENT, float3 b : BINORMAL)
{
    VS_OUT o;
    o.Pos = mul(pos, WorldViewProj);
    o.Tex = tex;
    float3x3 toTangent = float3x3(t, b, n);
    o.L = mul(toTangent, LightPos - pos.xyz);
    return o;
}
float4 PS(float2 tex : TEXCOORD0, float3 L : TEXCOORD1) : COLOR0
{
    float3 N = tex2D(NormalMap, tex).rgb * 2 - 1;
    float d = saturate(dot(normalize(float3(0, 0, 1)), normalize(L)));
    return float4(d * 0.5, d * 0.5, d * 0.5, 1);
}
