// vs: VS vs_3_0
// ps: PS ps_3_0
// expect: 0.25 0.75 0 1
row_major float4x4 Palette[8];
float4x4 ViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
struct VS_OUT { float4 Pos : POSITION; float4 W : TEXCOORD2; };
VS_OUT VS(float4 pos : POSITION, float4 w : BLENDWEIGHT, float4 idx : BLENDINDICES)
{
    VS_OUT o;
    float4 p = 0;
    for (int i = 0; i < 2; i++)
        p += mul(pos, Palette[(int)idx[i]]) * w[i];
    o.Pos = mul(p, ViewProj);
    o.W = float4(w.xy, 0, 1);
    return o;
}
float4 PS(float4 w : TEXCOORD2) : COLOR0
{
    return w;
}
