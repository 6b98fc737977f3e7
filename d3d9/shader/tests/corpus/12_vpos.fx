// vs: VS vs_3_0
// ps: PS ps_3_0
// expect: 0.75 0.5 0 1
float4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
float2 TargetSize = {64, 64};
float4 VS(float4 pos : POSITION) : POSITION
{
    return mul(pos, WorldViewProj);
}
float4 PS(float2 vpos : VPOS) : COLOR0
{
    return float4(vpos / TargetSize, 0, 1);
}
