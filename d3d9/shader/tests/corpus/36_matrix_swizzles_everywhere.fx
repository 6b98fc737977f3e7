// vs: VS vs_2_0
// ps: PS ps_3_0
// expect: 0.5 0.25 0.75 1
// Matrix swizzles (_11 and _m00 forms, one to four elements) read and written wherever a
// matrix stands: a global, a local hiding a global of another type, a structure member, an
// array element of a typedef, a parameter, a call's result, a cast; on 4x4, 3x3, 2x2 and the
// matrices of one row or column.
typedef row_major float2x2 Pair;
struct Frame
{
    float3x3 d;
    float3x1 c;
};
float4x4 Grid = {0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08,
                 0.09, 0.075, 0.11, 0.12, 0.13, 0.14, 0.15, 0.16};
Pair P[2] = {0, 0, 0, 0, 0.1, 0.2, 0.3, 0.4};
float4 Shadowed = {1, 1, 1, 1};

float Second(float3x1 v)
{
    return v._21;
}

float1x3 Row(float a)
{
    return float1x3(a, a * 2, a * 4);
}

float4 VS(float4 pos : POSITION) : POSITION
{
    return pos;
}

float4 PS() : COLOR0
{
    Frame f;
    f.d = float3x3(0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9);
    f.c = float3x1(0.25, 0.5, 0.125);
    float3x1 Shadowed = f.c;
    Shadowed._31 = 0.25;
    float4x4 g = Grid;
    g._m00_m11 = float2(0.2, 0.1);
    float2x2 q = P[1];
    q._12_21 = q._21_12;
    float r = g._11 + g._22 + q._21;
    float gr = Shadowed._31 + f.d._22 - Second(Shadowed);
    float b = q._12 + Row(0.125)[0][1] + ((float1x3)float3(0.5, 0.25, 0.125))._m02 + Grid._m21;
    float a = 1 + Grid._11_44.y - Grid._m33;
    return float4(r, gr, b, a);
}
