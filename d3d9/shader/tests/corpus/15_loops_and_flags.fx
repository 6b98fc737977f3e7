// vs: VS vs_3_0
// ps: PS ps_3_0
// expect: 0.6 0.3 0.15 1
float4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
int LightCount = 3;
bool UseLights = true;
float4 LightColors[4] = {0.1,0.05,0.025,0, 0.2,0.1,0.05,0, 0.3,0.15,0.075,0, 9,9,9,9};
float4 VS(float4 pos : POSITION) : POSITION
{
    return mul(pos, WorldViewProj);
}
float4 PS() : COLOR0
{
    float4 c = float4(0, 0, 0, 1);
    if (UseLights)
    {
        for (int i = 0; i < LightCount; i++)
            c.rgb += LightColors[i].rgb;
    }
    return c;
}
