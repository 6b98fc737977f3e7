// vs: VS vs_2_0
// ps: PS ps_3_0
// expect: 0.25 0.5 0.75 1
float4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
float4 Grid[2][3] = {0,0,0,0, 0,0,0,0, 0,0,0,0,
                     0,0,0,0, 0.125,0.25,0.375,0, 0.125,0.25,0.375,1};
float4 VS(float4 pos : POSITION) : POSITION
{
    return mul(pos, WorldViewProj);
}
float4 PS() : COLOR0
{
    return Grid[1][1] + Grid[1][2];
}
