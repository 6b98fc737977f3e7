// vs: VS vs_2_0
// ps: PS ps_2_b
// expect: 0.5 1 0.25 1
float4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
float4 Values = {0.25, 2.0, -1.0, 4.0};
float4 VS(float4 pos : POSITION) : POSITION
{
    return mul(pos, WorldViewProj);
}
float4 PS() : COLOR0
{
    float r = smoothstep(0, 1, 0.5) * saturate(Values.y);
    float g = saturate(length(float2(3, 4)) / 5) * step(0, Values.x);
    float b = lerp(0, 0.5, 0.5) * abs(Values.z);
    float s, c;
    sincos(0, s, c);
    return float4(r, g * c, b + s + frac(Values.w), 1);
}
