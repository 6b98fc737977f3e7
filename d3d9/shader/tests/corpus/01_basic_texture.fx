// vs: VS vs_1_1
// ps: PS ps_2_0
// expect: 1 0.5 0.25 1
float4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
sampler2D Diffuse;
struct VS_OUT { float4 Pos : POSITION; float2 Tex : TEXCOORD0; };
VS_OUT VS(float4 pos : POSITION, float2 tex : TEXCOORD0)
{
    VS_OUT o;
    o.Pos = mul(pos, WorldViewProj);
    o.Tex = tex;
    return o;
}
float4 PS(float2 tex : TEXCOORD0) : COLOR0
{
    return tex2D(Diffuse, tex);
}
