// vs: VS vs_2_0
// ps: PS ps_2_a
// expect: 0.5 0.25 0.75 1
half4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
half3x3 Swizzle = {0,1,0, 0,0,1, 1,0,0};
half3 Color = {0.25, 0.75, 0.5};
half4 VS(half4 pos : POSITION) : POSITION
{
    return mul(pos, WorldViewProj);
}
half4 PS() : COLOR0
{
    return half4(mul(Color, Swizzle), 1);
}
