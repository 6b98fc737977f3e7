// vs: VS vs_2_0
// ps: PS ps_2_0
// expect: 0.75 0.75 0.75 1
float4x4 WorldViewProj = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
float3 LightDir = {0, 0, 1};
float3 EyeDir = {0, 0, 1};
float4 Diffuse = {0.5, 0.5, 0.5, 1};
float4 Specular = {0.25, 0.25, 0.25, 0};
float Power = 16;
struct VS_OUT { float4 Pos : POSITION; float3 N : TEXCOORD1; };
VS_OUT VS(float4 pos : POSITION, float3 n : NORMAL)
{
    VS_OUT o;
    o.Pos = mul(pos, WorldViewProj);
    o.N = n;
    return o;
}
float4 PS(float3 n : TEXCOORD1) : COLOR0
{
    float3 N = normalize(n);
    float3 L = -LightDir;
    float3 H = normalize(L - EyeDir);
    float d = saturate(dot(N, L));
    float s = pow(saturate(dot(N, H)), Power);
    float4 c = Diffuse * d + Specular * s;
    c.a = 1;
    return c;
}
