// vs: VS vs_3_0
// ps: PS ps_3_0
// expect: 1 0.5 0.25 1
float4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
sampler2D HeightMap;
struct VS_OUT { float4 Pos : POSITION; float4 Col : COLOR0; };
VS_OUT VS(float4 pos : POSITION, float2 tex : TEXCOORD0)
{
    VS_OUT o;
    float4 h = tex2Dlod(HeightMap, float4(tex, 0, 0));
    o.Pos = mul(pos + float4(0, 0, h.r * 0.1, 0), WorldViewProj);
    o.Col = h;
    return o;
}
float4 PS(float4 col : COLOR0) : COLOR0
{
    return col;
}
