// vs: VS vs_1_1
// ps: PS ps_1_1
// expect: 0.5 0.25 0.125 1
float4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
float4 Modulate = {0.5, 0.5, 0.5, 1};
sampler2D Diffuse;
struct VS_OUT { float4 Pos : POSITION; float2 Tex : TEXCOORD0; float4 Col : COLOR0; };
VS_OUT VS(float4 pos : POSITION, float2 tex : TEXCOORD0, float4 col : COLOR0)
{
    VS_OUT o;
    o.Pos = mul(pos, WorldViewProj);
    o.Tex = tex;
    o.Col = col * Modulate;
    return o;
}
float4 PS(float2 tex : TEXCOORD0, float4 col : COLOR0) : COLOR0
{
    float4 c = tex2D(Diffuse, tex) * col;
    c.a = 1;
    return c;
}
