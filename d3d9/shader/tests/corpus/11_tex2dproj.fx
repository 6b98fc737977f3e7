// vs: VS vs_2_0
// ps: PS ps_2_0
// expect: 1 0.5 0.25 1
float4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
float4x4 TextureMatrix = {0.5,0,0,0, 0,-0.5,0,0, 0,0,1,0, 0.5,0.5,0,1};
sampler2D Projected;
struct VS_OUT { float4 Pos : POSITION; float4 Proj : TEXCOORD0; };
VS_OUT VS(float4 pos : POSITION)
{
    VS_OUT o;
    o.Pos = mul(pos, WorldViewProj);
    o.Proj = mul(o.Pos, TextureMatrix) * 2;
    return o;
}
float4 PS(float4 proj : TEXCOORD0) : COLOR0
{
    return tex2Dproj(Projected, proj);
}
