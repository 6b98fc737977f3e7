// vs: VS vs_2_0
// ps: PS ps_2_0
// expect: 0.25 0.5 0.75 1
// Overloads told apart by float, half and double: a call picks the one of its argument's
// declared type (a literal's suffix, a constant's type), and each computes in float.
float Pick(float x)
{
    return 0.25;
}
float Pick(half x)
{
    return 0.5;
}
float Pick(double x)
{
    return x * 0.375;
}
half Small = 1;
uniform double Level = 2;

float4 VS(float4 pos : POSITION) : POSITION
{
    return pos;
}

float4 PS() : COLOR0
{
    return float4(Pick(1.0), Pick(Small), Pick(Level), Pick(1.0h) + Pick(2.0lf) - 0.25);
}
