// vs: VS vs_3_0
// ps: PS ps_3_0
// expect: 0.5 0.75 0.7 1
// Arrays and matrices as inputs and outputs take consecutive semantic indices (a matrix a row
// per index), a bool input comes from its attribute, and a helper may be named main.
struct VS_OUT
{
    float4 Pos : POSITION;
    float4 Pair[2] : TEXCOORD2;
    float2x4 Frame : TEXCOORD4;
};

float4 main(float4 x)
{
    return x * 0.5;
}

VS_OUT VS(float4 pos : POSITION, float2x2 tex : TEXCOORD0, float4 colors[1] : COLOR0,
          bool flag : BLENDINDICES)
{
    VS_OUT o;
    o.Pos = pos;
    o.Pair[0] = float4(tex._21, colors[0].g * 0.5, 0, 1);
    o.Pair[1] = float4(flag ? 1 : 0.75, 0, 0, 0);
    o.Frame = float2x4(0.1, 0.2, 0.3, 0.4, 0.6, 0.7, 0.8, 0.9);
    return o;
}

float4 PS(float4 pair[2] : TEXCOORD2, float2x4 frame : TEXCOORD4) : COLOR0
{
    return float4(pair[0].x, pair[1].x, frame._22, main(frame[0]).w * 5);
}
