// vs: VS vs_2_0
// ps: PS ps_2_0
// expect: 0.25 0.5 0.75 1
#pragma pack_matrix(row_major)
float4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
column_major float3x3 ColorMix = {0,0,1, 0,1,0, 1,0,0};
float3 Base = {0.75, 0.5, 0.25};
float4 VS(float4 pos : POSITION) : POSITION
{
    return mul(pos, WorldViewProj);
}
float4 PS() : COLOR0
{
    return float4(mul(Base, ColorMix), 1);
}
