// vs: VS vs_2_0
// ps: PS ps_2_0
// expect: 1 0.5 0.25 1
// Effect-file syntax the native compiler tolerates in a plain shader: texture objects, sampler
// blocks with states, sampler_state blocks, SamplerState with tex2D and Texture2D.Sample.
texture2D DiffuseTexture < string ResourceName = "diffuse.png"; >;
Texture2D Detail;
sampler DiffuseSampler { Texture = <DiffuseTexture>; MinFilter = Linear; MagFilter = Linear; };
sampler2D WrapSampler = sampler_state { Texture = (DiffuseTexture); AddressU = Wrap; AddressV = Wrap; };
SamplerState PlainState;
SamplerState DetailState;
struct VS_OUT { float4 Pos : POSITION; float2 Tex : TEXCOORD0; };
VS_OUT VS(float4 pos : POSITION, float2 tex : TEXCOORD0)
{
    VS_OUT o;
    o.Pos = pos;
    o.Tex = tex;
    return o;
}
float4 PS(float2 tex : TEXCOORD0) : COLOR0
{
    float4 a = tex2D(DiffuseSampler, tex);
    float4 b = tex2D(WrapSampler, tex);
    float4 c = tex2D(PlainState, tex);
    float4 d = Detail.Sample(DetailState, tex);
    return (a + b + c + d) / 4;
}
