// vs: VS vs_2_0
// ps: PS ps_2_0
// expect: 0.5 0.25 1 1
float4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
float4 Tint = {0.5, 0.25, 1, 1};
void VS(float4 pos : POSITION, float4 col : COLOR0, out float4 oPos : POSITION, out float4 oCol : COLOR0)
{
    oPos = mul(pos, WorldViewProj);
    oCol = col;
}
float4 PS(float4 col : COLOR0) : COLOR
{
    return col * Tint;
}
