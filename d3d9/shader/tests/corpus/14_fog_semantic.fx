// vs: VS vs_3_0
// ps: PS ps_3_0
// expect: 0.6875 0.59375 0.5 1
float4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
float FogDensity = 0.25;
float4 FogColor = {0.5, 0.5, 0.5, 1};
struct VS_OUT { float4 Pos : POSITION; float Fog : FOG; float4 Col : COLOR0; };
VS_OUT VS(float4 pos : POSITION)
{
    VS_OUT o;
    o.Pos = mul(pos, WorldViewProj);
    o.Fog = 1 - FogDensity;
    o.Col = float4(1, 0.75, 0.5, 1);
    return o;
}
float4 PS(float fog : FOG, float4 col : COLOR0) : COLOR0
{
    return float4(lerp(FogColor.rgb, col.rgb, fog * 0.5), 1);
}
