// vs: VS vs_2_0
// ps: PS ps_2_0
// expect: 0.5 0.25 0.75 1
// Array sizes folded from constant expressions, doubles computing as floats (declared before
// their body, called by a double literal), and static globals initialised by calls, in order.
float Weights[2.5 * 2] = {0.1, 0.2, 0.25, 0.3, 0.4};
float One[true] = {0.75};
static const float Scale = 0.5;

float HalfOf(float x)
{
    return x * Scale;
}

double Twice(double x);
double Twice(double x)
{
    return x * 2.0lf;
}

static float FromCall = HalfOf(1.0);
static float Chained = FromCall * 0.5;

float4 VS(float4 pos : POSITION) : POSITION
{
    return pos;
}

float4 PS() : COLOR0
{
    float local[1.5] = {Twice(0.3lf)};
    return float4(FromCall, Chained, One[0], Weights[4] + local[0]);
}
