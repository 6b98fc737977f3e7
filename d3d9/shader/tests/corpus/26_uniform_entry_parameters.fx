// vs: VS vs_2_0
// ps: PS ps_2_0
// expect: 0.5 0.25 0.75 1
// Uniform parameters of the entry points are constants ($Transform, $tint, $steps) with their
// defaults; the pixel stage changes its copy of one like a local.
float4 VS(float4 pos : POSITION, uniform float4x4 Transform = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1})
    : POSITION
{
    return mul(pos, Transform);
}
float4 PS(float2 uv : TEXCOORD0, uniform float4 tint = {1, 0.5, 1.5, 2}, uniform float steps = 3)
    : COLOR0
{
    steps--;
    tint.w = 1;
    return float4(tint.xyz / steps, tint.w);
}
