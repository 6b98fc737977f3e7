// vs: VS vs_3_0
// ps: PS ps_3_0
// expect: 1 0 0 1
// The corpus quad runs counter-clockwise on screen: a back face by Direct3D's rule.
float4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
float4 VS(float4 pos : POSITION) : POSITION
{
    return mul(pos, WorldViewProj);
}
float4 PS(float face : VFACE) : COLOR0
{
    return face > 0 ? float4(0, 1, 0, 1) : float4(1, 0, 0, 1);
}
