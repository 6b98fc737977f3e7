// vs: VS vs_2_0
// ps: PS ps_2_0
// expect: 1 0.5 0.25 1
// A sampler parameter of the entry point is a sampler constant ($Diffuse) without "uniform".
struct VS_OUT { float4 Pos : POSITION; float2 Tex : TEXCOORD0; };
VS_OUT VS(float4 pos : POSITION, float2 tex : TEXCOORD0)
{
    VS_OUT o;
    o.Pos = pos;
    o.Tex = tex;
    return o;
}
float4 PS(float2 tex : TEXCOORD0, sampler2D Diffuse) : COLOR0
{
    return tex2D(Diffuse, tex);
}
