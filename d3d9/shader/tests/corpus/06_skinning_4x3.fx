// vs: VS vs_2_0
// ps: PS ps_2_0
// expect: 1 1 1 1
float4x4 ViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
float4x3 Bones[4] = {1,0,0, 0,1,0, 0,0,1, 0,0,0,
                      1,0,0, 0,1,0, 0,0,1, 0,0,0,
                      1,0,0, 0,1,0, 0,0,1, 0,0,0,
                      1,0,0, 0,1,0, 0,0,1, 0,0,0};
struct VS_OUT { float4 Pos : POSITION; float4 Col : COLOR0; };
VS_OUT VS(float4 pos : POSITION, float4 w : BLENDWEIGHT, float4 idx : BLENDINDICES)
{
    VS_OUT o;
    float3 p = mul(pos, Bones[(int)idx.x]) * w.x + mul(pos, Bones[(int)idx.y]) * w.y;
    o.Pos = mul(float4(p, 1), ViewProj);
    o.Col = float4(w.x + w.y, 1, 1, 1);
    return o;
}
float4 PS(float4 col : COLOR0) : COLOR0
{
    return col;
}
