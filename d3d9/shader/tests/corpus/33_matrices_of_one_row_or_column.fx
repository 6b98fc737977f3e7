// vs: VS vs_2_0
// ps: PS ps_2_0
// expect: 0.3 0.5 0.9 0.65
// Matrices of one column or one row, in the registers Direct3D 9 gives them: a column_major
// float3x1 takes one register, a row_major one three, a float1x3 three; their swizzles and
// indices reach the scalars the defaults put there.
float3x1 Column = {0.1, 0.2, 0.3};
row_major float3x1 Rows = {0.4, 0.5, 0.6};
matrix<float, 3, 1> Template = {0.7, 0.8, 0.9};
float1x3 Row = {0.15, 0.25, 0.35};

float4 VS(float4 pos : POSITION) : POSITION
{
    return pos;
}

float4 PS() : COLOR0
{
    float3x1 local = Column;
    local._21 = 1;
    return float4(Column._31, Rows._m10, Template[2], Row[0][1] + mul(float3(1, 0, 1), Column).x);
}
