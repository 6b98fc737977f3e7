// vs: VS vs_2_0
// ps: PS ps_2_0
// expect: 0.25 0.5 0.75 1
// Typedefs (of a matrix with its packing too), a structure variable declared apart from the
// structure's body, and a packing pragma inside a body: every constant keeps its value.
typedef row_major float4x4 RowMatrix;
typedef float4 Colour;
RowMatrix Transform = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
struct Material
{
    Colour Base;
#pragma pack_matrix(row_major)
    float2x4 Mix;
    float4 Extra;
};
uniform struct Material Surface = {0, 1, 1.5, 2, 0.5, 0, 0, 0, 0, 0, 0, 0, 0.25, 0, 0, 0};
float4 VS(float4 pos : POSITION) : POSITION
{
    return mul(pos, Transform);
}
float4 PS() : COLOR0
{
    Colour c = Surface.Base * Surface.Mix[0].x + Surface.Extra;
    return float4(c.xyz, 1);
}
