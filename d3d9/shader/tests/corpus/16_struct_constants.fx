// vs: VS vs_2_0
// ps: PS ps_2_0
// expect: 0.3 0.45 0.5 1
float4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
struct Material
{
    float4 Diffuse;
    float4 Specular;
    float Power;
};
Material Mat = {0.2, 0.4, 0.5, 1, 0.1, 0.05, 0, 0, 1};
float4 VS(float4 pos : POSITION) : POSITION
{
    return mul(pos, WorldViewProj);
}
float4 PS() : COLOR0
{
    return float4(Mat.Diffuse.rgb + Mat.Specular.rgb * Mat.Power, 1);
}
