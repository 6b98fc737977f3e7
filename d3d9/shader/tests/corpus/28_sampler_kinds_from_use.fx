// vs: VS vs_2_0
// ps: PS ps_2_0
// expect: 0.5 1 0.25 1
// Samplers declared without a kind take the kind their uses give them: a cube map here, so the
// sampler reads the cube texture, not a 2D one.
sampler Environment;
SamplerState Volume;
struct VS_OUT { float4 Pos : POSITION; float3 Dir : TEXCOORD0; };
VS_OUT VS(float4 pos : POSITION, float3 n : NORMAL)
{
    VS_OUT o;
    o.Pos = pos;
    o.Dir = n;
    return o;
}
float4 PS(float3 dir : TEXCOORD0) : COLOR0
{
    float4 volume = tex3D(Volume, dir * 0.5 + 0.5);
    return texCUBE(Environment, dir) * (volume.b == 1 ? 1 : 0);
}
