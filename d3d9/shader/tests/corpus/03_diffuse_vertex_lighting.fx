// vs: VS vs_1_1
// ps: PS ps_1_1
// expect: 0.6 0.6 0.6 1
float4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
float4x4 World = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
float3 LightDir = {0, 0, 1};
float4 LightColor = {0.5, 0.5, 0.5, 1};
float4 Ambient = {0.1, 0.1, 0.1, 0};
struct VS_OUT { float4 Pos : POSITION; float4 Diff : COLOR0; };
VS_OUT VS(float4 pos : POSITION, float3 n : NORMAL)
{
    VS_OUT o;
    o.Pos = mul(pos, WorldViewProj);
    float3 wn = normalize(mul(n, (float3x3)World));
    o.Diff = Ambient + LightColor * max(0, dot(wn, -LightDir));
    o.Diff.a = 1;
    return o;
}
float4 PS(float4 diff : COLOR0) : COLOR0
{
    return diff;
}
