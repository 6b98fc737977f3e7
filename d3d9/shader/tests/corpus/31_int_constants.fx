// vs: VS vs_2_0
// ps: PS ps_3_0
// expect: 0.5 0.75 0.25 1
// An int that counts a loop lives in an integer register, other ints in float registers; both
// read their values.
int Count = 3;
int2 Scale = {2, 4};
float4 VS(float4 pos : POSITION) : POSITION
{
    return pos;
}
float4 PS() : COLOR0
{
    float sum = 0;
    for (int i = 0; i < Count; i++)
        sum += 0.25;
    return float4(1.0 / Scale.x, sum, 1.0 / Scale.y, 1);
}
