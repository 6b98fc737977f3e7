// vs: VS vs_2_0
// ps: PS ps_2_0
// expect: 0.75 0.5 0.25 1
// Arrays of vectors and matrices filled from flat lists of scalars, as post-processing kernels
// write them: a static table, a constant with its default, a local.
static const float2 Offsets[3] =
{
    0.25, 0.5,
    1, 1,
    0.75, 0.125
};
float2x2 Blend[2] = { 1, 0, 0, 1,  0.5, 0, 0, 0.25 };
float4 VS(float4 pos : POSITION) : POSITION
{
    return pos;
}
float4 PS() : COLOR0
{
    float3 local[2] = { 0, 0, 0, 0.25, 0.5, 1 };
    return float4(Offsets[2].x, Blend[1][0].x, local[1].x, 1);
}
